#include "client/foundation/FileHelper.h"

#include "client/foundation/TDXLModeBase.h"
#include "platform/dispatch/clock.h"
#include "tests/client/foundation/Fixture.h"

namespace {

class Sample : public TDXLModeBase {
public:
    std::string dir;
    std::string configPath_Full() const override { return dir; }
    std::string fileNameConfig_Full() const override { return dir + "/sample.txt"; }
    void toJson(pf::Json& o) const override {
        TDXLModeBase::toJson(o);
        TDXModeJson::put(o, "name", name);
        o["count"] = count;
    }
    void fromJson(const pf::Json& o) override {
        TDXLModeBase::fromJson(o);
        TDXModeJson::get(o, "name", name);
        TDXModeJson::get(o, "count", count);
    }
    std::string name;
    int32_t count = 5;
};

}  // namespace

using FileHelperTest = FoundationTest;

TEST_F(FileHelperTest, DeleteEmptiesOrRemovesFolders) {
    std::string d = root + "/a/b";
    ASSERT_TRUE(pf::makeDirectories(d));
    ASSERT_TRUE(pf::writeFileAtomic(d + "/f", "x"));
    FileHelper::deleteFileAtPath(d);
    EXPECT_TRUE(pf::isDirectory(d));
    EXPECT_FALSE(FileHelper::isFileExist(d + "/f"));
    FileHelper::deleteFileAtPath(d, true);
    EXPECT_FALSE(FileHelper::isFileExist(d));
    FileHelper::deleteFileAtPath(root + "/missing", true);
}

TEST_F(FileHelperTest, AppendCreatesThenAppends) {
    std::string f = root + "/log.txt";
    EXPECT_TRUE(FileHelper::AppendString("一", f));
    EXPECT_TRUE(FileHelper::AppendString("二", f));
    EXPECT_EQ(pf::readFile(f).value_or(""), "一二");
    EXPECT_FALSE(FileHelper::writeString("x", root + "/no/such/folder/f.txt"));
    EXPECT_FALSE(FileHelper::isFileExist(root + "/no"));
}

TEST_F(FileHelperTest, ModelFilesRoundTripAndReplaceAtomically) {
    Sample s;
    s.dir = root + "/models/deep";
    s.name = "鱼";
    s.count = 9;
    ASSERT_TRUE(FileHelper::writeModeToFile(s));
    std::string text = pf::readFile(s.fileNameConfig_Full()).value_or("");
    EXPECT_NE(text.find('\n'), std::string::npos) << "single models are pretty-printed";
    Sample back;
    back.fromJson(*pf::parseJson(text));
    EXPECT_EQ(back.name, "鱼");
    EXPECT_EQ(back.count, 9);
    // A write that cannot land keeps the old file whole.
    std::filesystem::permissions(
        s.dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    s.count = 10;
    bool wrote = FileHelper::writeModeToFile(s);
    std::filesystem::permissions(s.dir, std::filesystem::perms::owner_all);
    if (!wrote) {
        EXPECT_EQ(pf::readFile(s.fileNameConfig_Full()).value_or(""), text);
    }
    Sample unknown;
    unknown.fromJson(*pf::parseJson(R"({"other":1,"name":"x"})"));
    EXPECT_EQ(unknown.count, 5) << "missing keys keep the class default";
    EXPECT_TRUE(FileHelper::writeArrayToFile({}, s));
    EXPECT_EQ(pf::readFile(s.fileNameConfig_Full()).value_or(""), "[]");
}

using LinkCacheTest = FoundationTest;

TEST_F(LinkCacheTest, PreviewsAreFoundIgnoringCaseAndPicturesGetUniqueNames) {
    pf::ManualClock clock(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
    ASSERT_TRUE(
        TDXLModeUrl::addPreview("HTTP://Fish.example/a", "标题", "描述", std::string("png1")));
    ASSERT_TRUE(
        TDXLModeUrl::addPreview("http://fish.example/a", "second", "", std::string("png2")));
    TDXLModeUrl probe;
    probe.urlLink = "http://FISH.example/a";
    auto pic = probe.getImage();
    ASSERT_TRUE(pic);
    EXPECT_EQ(*pic, "png1") << "the first entry in file order wins";
    EXPECT_EQ(probe.urlTitle, "标题");
    EXPECT_EQ(probe.desc, "描述");
    // Same millisecond: the second picture did not overwrite the first.
    auto list = readModeList<TDXLModeUrl>(probe.fileNameConfig_Full());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_NE((*list)[0]->imgNameUrl, (*list)[1]->imgNameUrl);
}

TEST_F(LinkCacheTest, SetNameNeverReadsTheFileAndBadFilesGiveNothing) {
    TDXLModeUrl r;
    r.urlLink = "x";
    r.imgNameUrl = "given";
    EXPECT_EQ(r.imgName(), "given");
    ASSERT_TRUE(pf::makeDirectories(r.configPath_Full()));
    ASSERT_TRUE(pf::writeFileAtomic(r.fileNameConfig_Full(), ""));
    TDXLModeUrl s;
    s.urlLink = "x";
    EXPECT_EQ(s.imgName(), "");
    EXPECT_FALSE(s.saveImage(""));
    EXPECT_TRUE(s.imgNameNew().empty());
}

TEST_F(LinkCacheTest, FailedPictureWriteIsReported) {
    TDXLModeUrl r;  // the Url folder does not exist yet
    EXPECT_FALSE(r.saveImage("bytes"));
    EXPECT_TRUE(r.imgNameNew().empty());
}
