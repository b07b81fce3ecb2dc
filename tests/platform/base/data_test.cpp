#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/archive.h"
#include "platform/base/defaults.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/plist.h"
#include "temp_dir.h"

namespace {

using pf::Json;

std::string fromHex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

std::vector<uint8_t> bytesOf(const Json& v) {
    const std::vector<uint8_t>& b = v.get_binary();
    return b;
}

TEST(Json, ParsingUntrustedTextNeverThrows) {
    auto ok = pf::parseJson(R"({"a": 1, "s": "x", "n": null})");
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)["a"], 1);
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "nul", "\"\\ud800", "1 2"}) {
        EXPECT_FALSE(pf::parseJson(bad).has_value()) << bad;
    }
    std::string deep(100000, '[');
    EXPECT_FALSE(pf::parseJson(deep + std::string(100000, ']')).has_value());
    EXPECT_EQ(pf::dumpJson(Json("a\xFF")), "\"a\xEF\xBF\xBD\"");
}

TEST(Json, TypedAccessorsConvertLeniently) {
    Json j = {{"i", 42},       {"big", 18446744073709551615ull},
              {"f", 3.9},      {"s", "17abc"},
              {"b", true},     {"yes", "YES"},
              {"arr", {1, 2}}, {"whole", 12.0}};
    EXPECT_EQ(pf::jsonInt(j, "i"), 42);
    EXPECT_EQ(pf::jsonInt(j, "big"), INT64_MAX);
    EXPECT_EQ(pf::jsonInt(j, "f"), 3);
    EXPECT_EQ(pf::jsonInt(j, "s"), 17);
    EXPECT_EQ(pf::jsonInt(j, "arr", -1), -1);
    EXPECT_EQ(pf::jsonInt(j, "missing", 9), 9);
    EXPECT_EQ(pf::jsonInt(Json::array(), "i", 5), 5);
    EXPECT_EQ(pf::jsonString(j, "i"), "42");
    EXPECT_EQ(pf::jsonString(j, "whole"), "12");
    EXPECT_EQ(pf::jsonString(j, "arr", "d"), "d");
    EXPECT_DOUBLE_EQ(pf::jsonDouble(j, "s"), 17.0);
    EXPECT_TRUE(pf::jsonBool(j, "b"));
    EXPECT_TRUE(pf::jsonBool(j, "yes"));
    EXPECT_FALSE(pf::jsonBool(j, "missing"));
}

TEST(Plist, ReadsBinaryWrittenElsewhere) {
    const std::string bin = fromHex(
        "62706c6973743030d70102030405060708090a0d0e0f10536269675464617461546c697374516e54"
        "6e616d65526f6b547768656e130000010000000000420001a20b0c100123400400000000000013ff"
        "fffffffffffffb619c7c0933402400000000000008171b2025272c2f343d4043454e575a5b000000"
        "0000000101000000000000001100000000000000000000000000000064");
    auto v = pf::readPlist(bin);
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["name"], "鱼");
    EXPECT_EQ((*v)["n"], -5);
    EXPECT_EQ((*v)["big"], 1LL << 40);
    EXPECT_EQ((*v)["ok"], true);
    EXPECT_EQ(bytesOf((*v)["data"]), (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ((*v)["list"], Json({1, 2.5}));
    EXPECT_DOUBLE_EQ((*v)["when"].get<double>(), 978307210.0);
    // Every truncation is refused or read, never a crash.
    for (size_t n = 0; n < bin.size(); ++n) (void)pf::readPlist(bin.substr(0, n));
}

TEST(Plist, ReadsXmlAndWritesItBack) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>TidemarFeature</key><integer>261</integer>
  <key>hosts</key><array><string>a.example</string><string>渔港</string></array>
  <key>debug</key><false/>
  <key>ratio</key><real>0.5</real>
  <key>blob</key><data>AAEC</data>
</dict>
</plist>)";
    auto v = pf::readPlist(xml);
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["TidemarFeature"], 261);
    EXPECT_EQ((*v)["hosts"][1], "渔港");
    EXPECT_EQ((*v)["debug"], false);
    EXPECT_EQ(bytesOf((*v)["blob"]), (std::vector<uint8_t>{0, 1, 2}));
    auto written = pf::writePlistXml(*v);
    ASSERT_TRUE(written);
    EXPECT_EQ(pf::readPlist(*written), v);
    EXPECT_FALSE(pf::readPlist("<plist><dict><key>a</key>").has_value());
    EXPECT_FALSE(pf::writePlistXml(Json{{"a", nullptr}}).has_value());
}

// A binary property list of the given objects (marker and body each), one-byte
// offsets and references, the first object at the top.
std::string binaryPlist(const std::vector<std::string>& objects) {
    std::string out = "bplist00";
    std::string table;
    for (const std::string& o : objects) {
        table.push_back(static_cast<char>(out.size()));
        out += o;
    }
    size_t tableAt = out.size();
    out += table;
    std::string trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = static_cast<char>(objects.size());
    trailer[31] = static_cast<char>(tableAt);
    return out + trailer;
}

template <size_t N>
std::string withNul(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// Damaged property lists are refused: none may reach the library's assertions or
// recurse without end.
TEST(Plist, DamagedInputIsRefused) {
    std::string deepXml = "<plist>";
    for (int i = 0; i < 100000; ++i) deepXml += "<array>";
    const std::pair<const char*, std::string> cases[] = {
        {"NUL inside an XML key", withNul("<key>\0</key>")},
        {"NUL inside an XML string",
         withNul("<plist><dict><key>a</key><string>x\0y</string></dict></plist>")},
        {"bad UTF-8 in an XML string", "<plist><string>\xC3\x28</string></plist>"},
        {"XML nested past the limit", deepXml},
        {"NUL inside an ASCII string", binaryPlist({std::string("\x53x\0y", 4)})},
        {"NUL inside a UTF-16 key",
         binaryPlist({"\xD1\x01\x02", std::string("\x62\0a\0\0", 5), "\x08"})},
        {"broken surrogate pair", binaryPlist({std::string("\x61\xD8\x00", 3)})},
        {"array holding itself", binaryPlist({"\xA1\x00"})},
        {"reference past the objects", binaryPlist({"\xA1\x05"})},
        {"dictionary keyed by a number", binaryPlist({"\xD1\x01\x01", "\x10\x07"})},
        {"length past the end", binaryPlist({"\x4F\x13\x7f\xff\xff\xff\xff\xff\xff\xff"})},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(pf::readPlist(bytes).has_value()) << name;

    // Objects shared along every path: a small file that would unfold without end.
    std::vector<std::string> shared;
    for (int i = 0; i < 60; ++i) shared.push_back({'\xA2', char(i + 1), char(i + 1)});
    shared.push_back("\x09");
    EXPECT_FALSE(pf::readPlist(binaryPlist(shared)).has_value());
    EXPECT_EQ(pf::readPlist(binaryPlist({"\xA2\x01\x01", "\x61\x6E\x14"})), Json({"渔", "渔"}));
}

TEST(Archive, RoundTripsSimpleValuesAndRefusesForeignBytes) {
    TempDir dir;
    Json value = {{"array", {"text", 1, -2, 2.5, true}},
                  {"data", Json::binary({0, 255, 7})},
                  {"nested", {{"k", "中文 \xF0\x9F\x98\x80"}}},
                  {"empty", Json::object()}};
    ASSERT_TRUE(pf::archiveToFile(dir / "a.archive", value));
    EXPECT_EQ(pf::unarchiveFromFile(dir / "a.archive"), value);
    EXPECT_FALSE(pf::archive(Json{nullptr}).has_value());
    EXPECT_FALSE(pf::unarchive("not an archive").has_value());
    EXPECT_FALSE(pf::unarchive(*pf::writePlistBinary(Json{{"$top", 1}})).has_value());
    EXPECT_FALSE(pf::unarchiveFromFile(dir / "missing").has_value());
}

TEST(UserDefaults, RoundTripThroughTheFile) {
    TempDir dir;
    const std::string path = dir / "Preferences/defaults.plist";
    {
        pf::UserDefaults d(path);
        EXPECT_FALSE(d.stringForKey("localIP").has_value());
        EXPECT_TRUE(d.setString("localIP", "10.0.0.1"));
        EXPECT_TRUE(d.setInteger("localPort", 8000));
        EXPECT_TRUE(d.setBool("cacheNewFeature", true));
        EXPECT_TRUE(d.setDouble("ratio", 0.75));
        EXPECT_TRUE(d.setObject("list", Json{1, "two"}));
        EXPECT_TRUE(d.setString("gone", "x"));
        EXPECT_TRUE(d.remove("gone"));
        EXPECT_FALSE(d.setObject("bad", Json{1, nullptr}));
    }
    pf::UserDefaults d(path);
    EXPECT_EQ(d.stringForKey("localIP"), "10.0.0.1");
    EXPECT_EQ(d.integerForKey("localPort"), 8000);
    EXPECT_EQ(d.stringForKey("localPort"), "8000");
    EXPECT_TRUE(d.boolForKey("cacheNewFeature"));
    EXPECT_DOUBLE_EQ(d.doubleForKey("ratio"), 0.75);
    EXPECT_EQ(d.objectForKey("list"), (Json{1, "two"}));
    EXPECT_FALSE(d.objectForKey("gone").has_value());
    EXPECT_FALSE(d.objectForKey("bad").has_value());
    EXPECT_EQ(d.integerForKey("missing", -1), -1);
}

TEST(UserDefaults, ADamagedFileIsSetAsideAndStartsEmpty) {
    const std::string damaged[] = {"<plist><dict><key>a", withNul("<key>\0</key>"),
                                   std::string(17u << 20, ' ')};
    for (const std::string& bytes : damaged) {
        TempDir dir;
        const std::string path = dir / "defaults.plist";
        ASSERT_TRUE(pf::writeFileAtomic(path, bytes));
        pf::UserDefaults d(path);
        EXPECT_FALSE(d.objectForKey("a").has_value());
        EXPECT_EQ(pf::readFile(path + ".bad", 32u << 20), bytes);
        EXPECT_TRUE(d.setInteger("a", 1));
        EXPECT_EQ(pf::UserDefaults(path).integerForKey("a"), 1);
    }
}

}  // namespace
