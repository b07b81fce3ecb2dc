// The texts of a post's sub-records, the picture block height, and the fish-cost confirmation.
#include "client/feeds/zone/TDXVCircleHelper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

std::string plain(const TDXDataText& t) {
    std::string s;
    for (auto& p : t.array) s += p->textShow();
    return s;
}

TDXCircle sub(uint8_t type, const std::string& name, uint32_t actCount = 1) {
    auto c = TDXDataMsgCircle::init();
    c->circleType = type;
    c->actCount = actCount;
    c->setMsgSenderName(TDXDataText::initWithText(name));
    c->setMedia(TDXDataMedia::init());
    return c;
}

TDXCircle prop(uint16_t waveType, uint32_t held, uint32_t added) {
    auto c = sub(TDXDataMsgCircle::kCircleWave, "");
    c->waveType = waveType;
    c->waveCountHistory = held;
    c->waveCount = added;
    return c;
}

class CircleHelperTest : public ShellTest {};

TEST_F(CircleHelperTest, LikesListNamesWithCountsAndCommas) {
    auto a = sub(10, "Ann"), b = sub(10, "Bo", 3), c = sub(10, "Cy");
    auto t = TDXVCircleHelper::analyzeTextObj({a, b, c}, 10, false);
    EXPECT_EQ(plain(*t), "Ann,Bo(3),Cy");
    const TDXColor blue = tdxColorFromColor(TDXThemeConfig::sharedInstance().color_16a8ef());
    const TDXColor orange = tdxColorFromColor(TDXThemeConfig::sharedInstance().color_ff9800());
    ASSERT_EQ(t->array.size(), 6u);
    EXPECT_EQ(t->array[3]->color, orange) << "the count";
    EXPECT_EQ(a->msgSenderName()->array[0]->color, blue) << "the name keeps its colour";

    EXPECT_TRUE(TDXVCircleHelper::analyzeTextObj({}, 10, false)->array.empty());
    auto main = sub(1, "Dee");
    EXPECT_TRUE(TDXVCircleHelper::analyzeTextObj({main}, 3, false)->array.empty());
}

TEST_F(CircleHelperTest, CommentsAndRepliesFollowTheSeparatorsOfThePage) {
    auto c = sub(TDXDataMsgCircle::kCircleComment, "Ann");
    c->media()->text = "nice";
    EXPECT_EQ(plain(*TDXVCircleHelper::analyzeTextObj({c}, 3, false)), "Ann：nice");
    EXPECT_EQ(plain(*TDXVCircleHelper::analyzeTextObj({c}, 3, true)), "Ann：\nnice");
    c->msgReceiver = 5;
    c->setReplyToName(TDXDataText::initWithText("Bo"));
    EXPECT_EQ(plain(*TDXVCircleHelper::analyzeTextObj({c}, 3, false)), "Ann回复Bo：nice");

    auto gift = sub(17, "Cy");
    gift->media()->fishDesc = TDXDataText::initWithText("一条鱼");
    EXPECT_EQ(plain(*TDXVCircleHelper::analyzeTextObj({gift}, 17, false)), "Cy一条鱼");
}

TEST_F(CircleHelperTest, PropsAreNamedCappedAndHidden) {
    TDXBundle::setMainScreenBounds({375, 667});
    TDXBundle::setMainScreenScale(2);
    struct Case {
        TDXCircle item;
        std::string text;
    } cases[] = {
        {prop(25, 3, 1), ""},
        {prop(19, 1, 0), "未知1     "},
        {prop(17, 1000, 150), "[风]999(+99)     "},
        {prop(44, 2, 0), "[鱼饵]2     "},
    };
    for (auto& c : cases)
        EXPECT_EQ(plain(*TDXVCircleHelper::analyzeTextObj({c.item}, 30, false)), c.text);

    auto brought = prop(18, 1, 0);
    brought->waveTxt = TDXDataText::initWithText("Ann");
    EXPECT_EQ(plain(*TDXVCircleHelper::analyzeTextObj({prop(25, 1, 0), brought}, 30)),
              "带给我道具的好友们\n[水] Ann\n");
}

TEST_F(CircleHelperTest, PictureBlockHeightFollowsThePictureCount) {
    auto post = TDXDataMsgCircle::init();
    auto media = TDXDataMedia::init();
    media->setMediaClass(TDXDataMedia::kComposite);
    post->setMedia(media);
    EXPECT_EQ(TDXVCircleHelper::getImageDisplayHeight(*post, 94), 0);
    auto add = [&](double h) {
        auto item = TDXDataMsgCircle::init();
        auto m = TDXDataMedia::init();
        m->setMediaClass(TDXDataMedia::kPicture);
        m->height = h;
        item->setMedia(m);
        media->mArrObj.push_back(item);
    };
    add(150);
    EXPECT_EQ(TDXVCircleHelper::getImageDisplayHeight(*post, 94), 150);
    for (int i = 0; i < 8; ++i) add(10);
    EXPECT_EQ(TDXVCircleHelper::getImageDisplayHeight(*post, 94), 292);
}

class FishCostTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        app = std::make_shared<AppDelegate>();
        pf::UIApplication::sharedApplication().setDelegate(app);
        account = std::make_shared<TDXDataAccount>();
        app->setLoginAccount(account);
        driver->showRoot(std::make_shared<pf::UIViewController>());
    }
    // Shows the confirmation of a like in `zone`; ticks the box when asked and presses a button.
    bool like(uint8_t zone, bool tick, bool confirm) {
        bool ran = false;
        TDXVCircleHelper::confirmFishCost(TDXVCircleHelper::FishCost::Praise, zone,
                                          "表示“赞”将消费您5g鱼", [&] { ran = true; });
        settle();
        if (ran) return true;
        auto* box = driver->findByTag(TDXVCircleHelper::kCheckTag);
        EXPECT_TRUE(box);
        if (!box) return false;
        if (tick) driver->tap(box);
        driver->snapshot((std::filesystem::temp_directory_path() / "zone_fish_cost.png").string());
        auto* button = driver->findByTag(TDXAlertView::kButtonTagBase + (confirm ? 1 : 0));
        EXPECT_TRUE(button);
        if (button) driver->tap(button);
        settle();
        return ran;
    }
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<TDXDataAccount> account;
};

TEST_F(FishCostTest, ATickedConfirmationSkipsLaterLikesOfItsZonesOnly) {
    EXPECT_FALSE(like(3, true, false)) << "cancel runs nothing";
    EXPECT_EQ(account->enableCirclePraise, 0) << "and writes nothing";

    EXPECT_TRUE(like(3, true, true));
    EXPECT_EQ(account->enableCirclePraise, 1);
    bool ran = false;
    TDXVCircleHelper::confirmFishCost(TDXVCircleHelper::FishCost::Praise, 0, "x",
                                      [&] { ran = true; });
    EXPECT_TRUE(ran) << "the friends zone no longer asks";
    EXPECT_TRUE(like(1, false, true)) << "the game-event zone still asks, and runs on confirm";
    EXPECT_EQ(account->enablePartPraise, 0);
}

TEST_F(FishCostTest, TheViewGrowsWithTheMessageAndTheBoxToggles) {
    auto one = TDXVCircleHelper::getCircleAlert("短");
    auto many = TDXVCircleHelper::getCircleAlert(std::string(40, 'x') + " " + std::string(40, 'y') +
                                                 " " + std::string(40, 'z'));
    EXPECT_EQ(one->frame().size.width, 270);
    EXPECT_GT(many->frame().size.height, one->frame().size.height);
    auto* box = dynamic_cast<pf::UIButton*>(one->viewWithTag(TDXVCircleHelper::kCheckTag));
    ASSERT_TRUE(box);
    const auto label = one->subviews()[0]->frame();
    EXPECT_EQ(one->frame().size.height, label.size.height + 75);
    box->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    box->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    EXPECT_FALSE(box->isSelected());
}

}  // namespace
