#include "client/account/TDXAccountTool.h"

#include "client/widgets/TDXHUD.h"
#include "platform/base/regex.h"

bool TDXAccountTool::isMainlandMobile(const std::string& text) {
    static const auto kMobile = pf::Regex::compile(
        "^([/+]?)(0|86|17951)?(13[0-9]|15[012356789]|17[678]|18[0-9]|14[57])[0-9]{8}([/*|/＊]?)$");
    return kMobile && kMobile->matchesWhole(text);
}

std::optional<std::string> TDXAccountTool::normalise(const std::optional<std::string>& name,
                                                     std::string* why) {
    if (!name || name->empty()) {
        if (why) *why = "请输入账号";
        return std::nullopt;
    }
    std::string s = *name;
    bool star = false;
    static const std::string kWideStar = "\xEF\xBC\x8A";  // ＊
    if (s.back() == '*') {
        s.pop_back();
        star = true;
    } else if (s.size() >= kWideStar.size() && s.ends_with(kWideStar)) {
        s.resize(s.size() - kWideStar.size());
        star = true;
    } else if (s.front() == '+') {
        s.erase(0, 1);
    }
    if (isMainlandMobile(s)) {
        if (s.size() == 11) s = "+86" + s;
    } else {
        static const auto kVelto = pf::Regex::compile("^[A-Za-z][A-Za-z0-9_-]+$");
        if (!kVelto || !kVelto->matchesWhole(s)) {
            if (why) *why = "不是有效的Velto号";
            return std::nullopt;
        }
    }
    if (star) s += "*";
    return s;
}

std::optional<std::string> TDXAccountTool::isValidAccount(
    const std::optional<std::string>& name) const {
    std::string why;
    auto r = normalise(name, &why);
    if (!r) TDXHUD::showWithText(why);
    return r;
}
