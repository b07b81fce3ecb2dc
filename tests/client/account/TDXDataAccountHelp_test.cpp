#include "client/account/TDXDataAccountHelp.h"

#include <gtest/gtest.h>

namespace {

using HelpAnswer = std::optional<std::string>;

TEST(AccountHelp, AccountByKind) {
    struct Case {
        int8_t type;
        const char* area;
        HelpAnswer number;
        HelpAnswer want;
    } cases[] = {
        {0, "+86", std::nullopt, "请输入手机号码"},
        {0, "+86", "13800138000", std::nullopt},
        {0, "+86", "13800138000*", std::nullopt},
        {0, "+86", "12800138000", "请输入正确手机号码"},
        {0, "+852", "91234567", std::nullopt},
        {0, "+886", "01234567", "请输入正确手机号码"},
        {0, "+1", "2025550100", "请输入正确手机号码"},
        {1, nullptr, "", "请输入邮箱号码"},
        {1, nullptr, "fisher@tide.com", std::nullopt},
        {1, nullptr, "fisher@tide", "请输入正确邮箱号码"},
        {2, nullptr, "", "请输入Velto号"},
        {2, nullptr, "velto9", std::nullopt},
        {2, nullptr, "12345", "请输入正确Velto号"},
        {2, nullptr, "123*45*", "请输入正确Velto号"},
        {2, nullptr, "13800138000123", "请输入正确Velto号"},
        {3, nullptr, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        TDXDataAccountHelp f;
        f.accountType = c.type;
        if (c.area) f.strLocation = c.area;
        f.strPhoneNumber = c.number;
        EXPECT_EQ(f.errorPhoneNumber(), c.want) << int(c.type) << " " << c.number.value_or("(nil)");
    }
}

TEST(AccountHelp, CodeNicknameAndPasswords) {
    TDXDataAccountHelp f;
    EXPECT_EQ(f.errorVerifyCode(), "请输入验证码");
    for (const char* bad : {"12345", "12a456", "1234567"}) {
        f.strVerifyCode = bad;
        EXPECT_EQ(f.errorVerifyCode(), "验证码格式不对") << bad;
    }
    f.strVerifyCode = "123456";
    EXPECT_EQ(f.errorVerifyCode(), std::nullopt);

    struct Nick {
        HelpAnswer name;
        HelpAnswer want;
    } nicks[] = {{std::nullopt, "昵称不能为空"},
                 {"a b", "昵称不能包含空格"},
                 {"12345678", std::nullopt},
                 {"123456789", "昵称最大长度8"},
                 {"1234567\U0001F41F", "昵称最大长度8"},
                 {"a\tb", std::nullopt}};
    for (const auto& n : nicks) {
        f.strNiceName = n.name;
        EXPECT_EQ(f.errorNickName(), n.want) << n.name.value_or("(nil)");
    }

    struct Pwd {
        HelpAnswer password, again;
        HelpAnswer want;
    } pwds[] = {{std::nullopt, std::nullopt, "密码不能为空"},
                {"abc", "abc", "密码长度为6-16个字符"},
                {"abc defg", "abc defg", "密码不能包含空格"},
                {"abcdef", "abcdef", std::nullopt},
                {std::string(16, 'p'), std::string(16, 'p'), std::nullopt},
                {std::string(17, 'p'), std::string(17, 'p'), "密码长度为6-16个字符"},
                {"abcdef", std::nullopt, "两次输入密码不一样"},
                {"abcdef", "abcdeg", "两次输入密码不一样"}};
    for (const auto& p : pwds) {
        f.strPassword = p.password;
        f.strPassword2 = p.again;
        EXPECT_EQ(f.errorPassword2(), p.want) << p.password.value_or("(nil)");
    }
    f.strPassword = "x";
    EXPECT_EQ(f.errorPassword(), std::nullopt) << "presence only";
    EXPECT_EQ(f.errorAgreeTerm(), "请同意服务条款");
    f.agreeTerm = true;
    EXPECT_EQ(f.errorAgreeTerm(), std::nullopt);
}

}  // namespace
