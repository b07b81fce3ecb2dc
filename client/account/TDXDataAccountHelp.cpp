#include "client/account/TDXDataAccountHelp.h"

#include "platform/base/regex.h"
#include "platform/base/utf16.h"

namespace {

bool empty(const std::optional<std::string>& s) {
    return !s || s->empty();
}

bool matches(const char* pattern, const std::string& text) {
    auto re = pf::Regex::compile(pattern);
    return re && re->matchesWhole(text);
}

// Optional leading blanks and sign, then digits only, of any length (isPureInt stops at the
// int range, which would let a long all-digit name through as a Velto number).
bool wholeInteger(const std::string& s) {
    size_t i = s.find_first_not_of(" \t\n\r");
    if (i == std::string::npos) return false;
    if (s[i] == '+' || s[i] == '-') ++i;
    return i < s.size() && s.find_first_not_of("0123456789", i) == std::string::npos;
}

bool isMobileFor(const std::optional<std::string>& area, const std::string& number) {
    if (area == "+86")
        return matches("^(13[0-9]|15[012356789]|17[678]|18[0-9]|14[57])[0-9]{8}([/*]?)$", number);
    if (area == "+852" || area == "+886") return matches("^([1-9])[0-9]{7}$", number);
    // No screen offers another area; a number that cannot be checked is not accepted.
    return false;
}

}  // namespace

std::optional<std::string> TDXDataAccountHelp::errorPhoneNumber() const {
    switch (accountType) {
        case kMobile:
            if (empty(strPhoneNumber)) return "请输入手机号码";
            if (!isMobileFor(strLocation, *strPhoneNumber)) return "请输入正确手机号码";
            return std::nullopt;
        case kEmail:
            if (empty(strPhoneNumber)) return "请输入邮箱号码";
            if (!matches("[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}", *strPhoneNumber))
                return "请输入正确邮箱号码";
            return std::nullopt;
        case kVelto: {
            if (empty(strPhoneNumber)) return "请输入Velto号";
            std::string rest;
            for (char c : *strPhoneNumber)
                if (c != '*') rest += c;
            if (wholeInteger(rest)) return "请输入正确Velto号";
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::string> TDXDataAccountHelp::errorVerifyCode() const {
    if (empty(strVerifyCode)) return "请输入验证码";
    if (!wholeInteger(*strVerifyCode) || pf::utf16Length(*strVerifyCode) != 6)
        return "验证码格式不对";
    return std::nullopt;
}

std::optional<std::string> TDXDataAccountHelp::errorNickName() const {
    if (empty(strNiceName)) return "昵称不能为空";
    if (strNiceName->find(' ') != std::string::npos) return "昵称不能包含空格";
    if (pf::utf16Length(*strNiceName) >= 9) return "昵称最大长度8";
    return std::nullopt;
}

std::optional<std::string> TDXDataAccountHelp::errorPassword() const {
    if (empty(strPassword)) return "密码不能为空";
    return std::nullopt;
}

std::optional<std::string> TDXDataAccountHelp::errorPassword2() const {
    if (empty(strPassword)) return "密码不能为空";
    if (strPassword->find(' ') != std::string::npos) return "密码不能包含空格";
    size_t n = pf::utf16Length(*strPassword);
    if (n >= 17 || n <= 5) return "密码长度为6-16个字符";
    if (!strPassword2 || *strPassword2 != *strPassword) return "两次输入密码不一样";
    return std::nullopt;
}

std::optional<std::string> TDXDataAccountHelp::errorAgreeTerm() const {
    if (!agreeTerm) return "请同意服务条款";
    return std::nullopt;
}
