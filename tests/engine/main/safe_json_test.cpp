#include "engine/main/safe_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(SafeJson, WrongTypesReadAsAbsent) {
    auto d = nlohmann::json::parse(
        R"({"s":"42","n":7,"f":2.5,"a":[1],"o":{"k":1},"z":null,"t":"abc","neg":" -3x"})");
    EXPECT_EQ("42", SafeJSON::stringForKey(d, "s").value());
    EXPECT_FALSE(SafeJSON::stringForKey(d, "n"));
    EXPECT_FALSE(SafeJSON::stringForKey(d, "z"));
    EXPECT_FALSE(SafeJSON::stringForKey(d, "missing"));
    EXPECT_NE(nullptr, SafeJSON::arrayForKey(d, "a"));
    EXPECT_EQ(nullptr, SafeJSON::arrayForKey(d, "o"));
    EXPECT_NE(nullptr, SafeJSON::dictionaryForKey(d, "o"));
    EXPECT_EQ(nullptr, SafeJSON::dictionaryForKey(d, "s"));
    EXPECT_EQ(42, SafeJSON::integerForKey(d, "s"));
    EXPECT_EQ(7, SafeJSON::integerForKey(d, "n"));
    EXPECT_EQ(0, SafeJSON::integerForKey(d, "o"));
    EXPECT_EQ(0, SafeJSON::integerForKey(d, "t"));
    EXPECT_EQ(0, SafeJSON::integerForKey(d, "z"));
    EXPECT_EQ(-3, SafeJSON::integerForKey(d, "neg"));
    EXPECT_DOUBLE_EQ(2.5, SafeJSON::doubleForKey(d, "f"));
    EXPECT_FLOAT_EQ(42.0f, SafeJSON::floatForKey(d, "s"));
    EXPECT_EQ(0, SafeJSON::integerForKey(nlohmann::json::array(), "s"));
}

}  // namespace
