#include <atomic>

#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "platform/dispatch/run_loop.h"
#include "tests/client/foundation/Fixture.h"

class ChatPanelTest : public FoundationTest {
protected:
    void config(const std::string& entries) {
        std::string b = root + "/bundle";
        if (!std::filesystem::exists(b)) copyBundle();
        writePlist(b + "/exp_fish_config_cn.plist", entries);
        TDXBundle::setMainBundlePath(b);
    }
    template <class T>
    std::vector<std::shared_ptr<T>> read(const TDXLModeChatMore& m, bool global) {
        auto l = readModeList<T>(global ? m.fileNameConfigGloble_Full() : m.fileNameConfig_Full());
        return l ? *l : std::vector<std::shared_ptr<T>>{};
    }
};

TEST_F(ChatPanelTest, OwnExpressionPagesEndWithDeleteKeys) {
    struct Case {
        const char* entries;
        std::vector<size_t> deletes;  // positions of delete keys
        size_t total;
    } cases[] = {
        {"1~45", {20, 41, 47}, 48}, {"1~10,11~12", {12}, 13}, {"1~20,21~25", {20, 26}, 27}};
    for (auto& c : cases) {
        config(std::string("<key>2002</key><string>") + c.entries + "</string>");
        FileHelper::createdAnimate(true);
        TDXLModeChatMoreSub own;
        own.fileName = "Tidemar";
        auto items = read<TDXLModeChatMoreAnimate>(own, true);
        ASSERT_EQ(items.size(), c.total) << c.entries;
        std::vector<size_t> deletes;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->title == "D") deletes.push_back(i);
        EXPECT_EQ(deletes, c.deletes) << c.entries;
        EXPECT_EQ(items[0]->imageName, "df1");
    }
}

TEST_F(ChatPanelTest, FishEntriesRangesAndPairs) {
    config("<key>1001</key><string>5,7~9,3:12</string>");
    FileHelper::createdFishModel(true);
    TDXLModeChatMoreSub common;
    common.fileName = "Common";
    std::vector<uint32_t> types;
    for (auto& f : read<TDXLModeChatMoreFish>(common, true)) types.push_back(f->fishType);
    EXPECT_EQ(types, (std::vector<uint32_t>{5, 7, 8, 9, 12}));
    TDXLModeChatMoreSub cate;
    cate.fileName = "Cate";
    EXPECT_FALSE(FileHelper::isFileExist(cate.fileNameConfigGloble_Full()))
        << "a missing type writes no file";
    auto groups = read<TDXLModeChatMoreFish>(*FileHelper::getModeWithChatExpType(54), true);
    ASSERT_EQ(groups.size(), 3u) << "but its group is still listed";
    EXPECT_EQ(groups[1]->fishType, 1002u);
    EXPECT_EQ(FileHelper::getModeWithChatExpType(90)->eType, 54);
    EXPECT_EQ(FileHelper::getModeWithChatExpType(77)->fileName, "");
}

TEST_F(ChatPanelTest, RebuildWritesGlobalAndAccountFilesOnce) {
    login(321);
    std::atomic<bool> done{false};
    FileHelper::checkExpressionData([&] { done = true; });
    ASSERT_TRUE(pf::RunLoop::main().runUntil(done, pf::fromSeconds(20)));
    auto more = FileHelper::getModeWithChatExpType(1);
    auto account = read<TDXLModeChatMoreSub>(*more, false);
    ASSERT_EQ(account.size(), 9u);
    EXPECT_EQ(account[4]->fileName, "Fish");
    EXPECT_EQ(account[0]->title, "照片");
    EXPECT_EQ(read<TDXLModeChatMoreSub>(*more, true).size(), 9u);
    EXPECT_TRUE(FileHelper::isFileExist(TDXLModeChatMore::globalExpressionFolder() + "/df1@2x.png"))
        << "the expression pictures are copied";
    std::filesystem::remove(TDXLModeChatMore::globalExpressionFolder() + "/df1@2x.png");
    bool again = false;
    FileHelper::checkExpressionData([&] { again = true; });
    EXPECT_TRUE(again) << "both files exist: nothing is rebuilt";
    EXPECT_FALSE(
        FileHelper::isFileExist(TDXLModeChatMore::globalExpressionFolder() + "/df1@2x.png"));
}
