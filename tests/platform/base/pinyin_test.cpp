#include "platform/base/pinyin.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Pinyin, SyllablesInitialsAndJoinedForm) {
    struct Case {
        std::string text;
        std::vector<std::string> syllables;
        std::string initials, joined, letter;
    };
    const Case cases[] = {
        {"张三", {"zhang", "san"}, "zs", "zhangsan", "Z"},
        {"钓鱼abc 1", {"diao", "yu", "abc 1"}, "dyabc 1", "diaoyuabc 1", "D"},
        {"Tom李", {"Tom", "li"}, "Toml", "Tomli", "T"},
        // Without tones, ü as u.
        {"绿女", {"lu", "nu"}, "ln", "lunu", "L"},
        // Full-width marks and other scripts are not Chinese and stay as they are.
        {"，！小王", {"，！", "xiao", "wang"}, "，！xw", "，！xiaowang", "#"},
        {"123", {"123"}, "123", "123", "#"},
        {"", {}, "", "", "#"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pf::pinyinSyllables(c.text), c.syllables) << c.text;
        EXPECT_EQ(pf::pinyinInitials(c.text), c.initials) << c.text;
        EXPECT_EQ(pf::pinyinJoined(c.text), c.joined) << c.text;
        EXPECT_EQ(pf::pinyinIndexLetter(c.text), c.letter) << c.text;
    }
}

TEST(Pinyin, DetectsChineseAndSurvivesBadText) {
    EXPECT_TRUE(pf::containsChinese("abc钓"));
    EXPECT_FALSE(pf::containsChinese("abc，。"));
    EXPECT_TRUE(pf::isChineseCharacter(U'\u4E00'));
    EXPECT_TRUE(pf::isChineseCharacter(U'\u9FA5'));
    EXPECT_FALSE(pf::isChineseCharacter(U'\u3007'));
    EXPECT_TRUE(pf::isChineseCharacter(U'\U00020000'));
    // A cut-off character reads as a replacement character, kept as it is.
    const std::string cut = std::string("鱼") + "\xE9\x92";
    EXPECT_EQ(pf::pinyinInitials(cut), "y\xEF\xBF\xBD");
}

TEST(Pinyin, AnswersManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::vector<std::string> out(4);
    for (size_t t = 0; t < out.size(); ++t)
        threads.emplace_back([&out, t] {
            for (int i = 0; i < 50; ++i) out[t] = pf::pinyinJoined("渔场钓友群");
        });
    for (auto& th : threads) th.join();
    for (const auto& s : out) EXPECT_EQ(s, "yuchangdiaoyouqun");
}

}  // namespace
