#include <gtest/gtest.h>

#include <optional>

#include "FakeEngine.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXFoundationSetup.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/foundation/Fixture.h"

namespace {

class ChatMoreEntry : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        login(77);
    }
    std::string acc() { return root + "/tidemar2.0/TDXUI/Tidemar/77/Expression"; }
    std::string glob() { return root + "/tidemar2.0/TDXUI/Expression"; }
};

TEST_F(ChatMoreEntry, PathsFollowTheEntryKind) {
    TDXLModeChatMore more;
    more.fileName = "More";
    EXPECT_EQ(more.fileNameConfig(), "exp_More.txt");
    EXPECT_EQ(more.fileNameConfig_Full(), acc() + "/exp_More.txt");
    EXPECT_EQ(more.fileNameConfigGloble_Full(), glob() + "/exp_More.txt");

    // The basic board's tab list and the animated pack's items share a name, one folder apart.
    TDXLModeChatMore tabs;
    tabs.fileName = "Animate";
    TDXLModeChatMoreSub pack;
    pack.fileName = "Animate";
    EXPECT_EQ(tabs.fileNameConfig_Full(), acc() + "/exp_Animate.txt");
    EXPECT_EQ(pack.fileNameConfig_Full(), acc() + "/Animate/exp_Animate.txt");

    TDXLModeChatMoreSub cate;
    cate.fileName = "Cate";
    EXPECT_EQ(cate.fileNameConfig_Full(), acc() + "/Cate/exp_Cate.txt");
    EXPECT_EQ(cate.iconPath_Full(), glob() + "/Cate");

    TDXLModeChatMoreAnimate sticker;
    sticker.eType = 101;
    sticker.fileName = "Animate";
    sticker.imageName = "ic_animate001";
    EXPECT_EQ(sticker.iconName_Full(), glob() + "/Animate/PNG/ic_animate001");
    EXPECT_EQ(sticker.gifPath_Full(), glob() + "/Animate/GIF");

    auto byName = TDXLModeChatMoreAnimate::initWithName("Animate");
    byName->imageName = "x";
    EXPECT_EQ(byName->gifName_Full(), glob() + "/Animate/GIF/x");

    // A panel item without a folder of its own keeps its picture in the Expression folder.
    TDXLModeChatMoreSub pic;
    pic.eType = 50;
    pic.imageName = "ic_chat_more_pic";
    EXPECT_EQ(pic.iconName_Full(), glob() + "/ic_chat_more_pic");
}

TEST_F(ChatMoreEntry, FishLabelAsksForUnknownWeightsOnce) {
    TDXFoundationSetup::installCommandSources();
    fake::World world;
    TDXClientEnv::setOffline(false);
    auto count = [&] {
        int n = 0;
        for (auto& p : world.posted) n += p.cmd == _Cmd_Weel_GetFishNumSize;
        return n;
    };
    struct Case {
        uint32_t weight;
        int requests;
    } cases[] = {{9, 1}, {10, 0}, {0, 1}};
    for (auto& c : cases) {
        world.posted.clear();
        auto fish = std::make_shared<TDXLModeChatMoreFish>();
        fish->fishType = 173;
        fish->fishWeight = c.weight;
        fish->title = "金鱼";
        auto label = fish->nameText();
        EXPECT_EQ(fish->nameText(), label);
        world.runUntilIdle();
        EXPECT_EQ(count(), c.requests) << c.weight;
    }
}

}  // namespace
