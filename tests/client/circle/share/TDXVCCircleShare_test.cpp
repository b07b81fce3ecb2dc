#include "client/feeds/circle/TDXVCCircleShare.h"

#include "CircleFixture.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataEntity.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXImageName.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

class PondOpener : public TDXVCCircleShareDelegate {
public:
    void shareCircleClick(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class ShareTest : public CircleTest {
protected:
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<TDXDataAccount> account;

    void SetUp() override {
        CircleTest::SetUp();
        app = std::make_shared<AppDelegate>();
        account = TDXData::init<TDXDataAccount>();
        app->setLoginAccount(account);
        pf::UIApplication::sharedApplication().setDelegate(app);
    }
    void TearDown() override {
        app.reset();
        CircleTest::TearDown();
    }
    static TDXCircle linkPost(uint8_t zone, const std::string& title = "钓鱼技巧") {
        auto p = TDXDataMsgCircle::init();
        p->setCircleType(TDXDataMsgCircle::kCircleMain);
        p->setZoneType(zone);
        p->msgFrom = kSelf;
        auto m = TDXDataMedia::initWithMediaClass(20, 0);
        m->urlTitle = title;
        m->urlLink = "https://example.org/tips";
        p->setMedia(m);
        return p;
    }
    std::shared_ptr<TDXVCCircleShare> open(int64_t type, const TDXCircle& post, uint8_t zone = 0) {
        auto vc = TDXVCCircleShare::initWithShareType(type);
        vc->msgCircle = post;
        vc->zoneType = zone;
        show(vc);
        return vc;
    }
    void type(TDXVCCircleShare& vc, const std::string& text) {
        auto in = vc.limitInput.lock();
        driver->tap(in->textView());
        driver->typeText(text, in->textView());
        driver->settle();
    }
    void tapAlertButton(const std::string& title) {
        auto* b = findText(TDXAlertView::sharedView().get(), title);
        ASSERT_TRUE(b) << title;
        driver->tap(b);
        driver->settle();
    }
};

TEST_F(ShareTest, LinkCardShowsTheTitleOrTheAddress) {
    for (const char* title : {"钓鱼技巧", ""}) {
        auto vc = open(TDXVCCircleShare::kShareLink, linkPost(0, title));
        auto header = vc->tableView.lock()->tableHeaderView();
        EXPECT_DOUBLE_EQ(header->frame().size.height, 185);
        EXPECT_TRUE(findText(header.get(), *title ? title : "https://example.org/tips"));
        if (*title) render("share_link");
        vc->cleanSelf();
        nav->popViewController(false);
    }
}

TEST_F(ShareTest, PreparedTextIsReadOnlyAndIsWhatGoesOut) {
    auto post = linkPost(0);
    post->media()->text = "轨迹：12公里";
    engine->script(kCmdCircleSend, {{0, {}, 0}});
    account->enableZoneShare = 1;
    auto vc = open(TDXVCCircleShare::kShareLink, post);
    EXPECT_FALSE(vc->limitInput.lock()->textView()->editable);
    vc->shareClick();
    driver->settle();
    ASSERT_EQ(engine->count(kCmdCircleSend), 1u);
    EXPECT_EQ(post->media()->text, "轨迹：12公里");
}

TEST_F(ShareTest, PondHeaderCountsToThirtyAndNamesTheGroup) {
    auto vc = TDXVCCircleShare::initWithShareType(TDXVCCircleShare::kSharePicture);
    vc->isPoolShare = true;
    vc->poolRoomCode = 0x300000042;
    auto opener = std::make_shared<PondOpener>();
    vc->delegate = opener;
    show(vc);
    auto header = vc->tableView.lock()->tableHeaderView();
    EXPECT_EQ(vc->limitInput.lock()->placeholder(), "加鱼啦,我为鱼塘加鱼...");
    EXPECT_EQ(vc->labCount.lock()->text(), "0/30");
    type(*vc, "加鱼");
    EXPECT_EQ(vc->labCount.lock()->text(), "2/30");
    type(*vc, std::string(40, 'a'));
    EXPECT_EQ(vc->labCount.lock()->text(), "30/30");
    render("share_pond");
    // The text goes back to the opener: no question, no command, the screen stays.
    vc->shareClick();
    driver->settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    ASSERT_EQ(opener->texts.size(), 1u);
    EXPECT_EQ(pf::utf16Length(opener->texts[0]), 30u);
    EXPECT_EQ(engine->count(kCmdCircleSend), 0u);
    EXPECT_EQ(nav->topViewController(), vc);
}

TEST_F(ShareTest, FriendsZoneAsksOnceWhenTheBoxIsTicked) {
    engine->script(kCmdCircleSend, {{0, {}, 0}});
    auto vc = open(TDXVCCircleShare::kShareLink, linkPost(0));
    vc->shareClick();
    driver->settle();
    ASSERT_TRUE(findText(TDXAlertView::sharedView().get(), "分享将扣您5g鱼"));
    auto* box = TDXAlertView::sharedView()->viewWithTag(9);
    ASSERT_TRUE(box);
    driver->tap(box);
    tapAlertButton("确定");
    EXPECT_EQ(engine->count(kCmdCircleSend), 1u);
    EXPECT_EQ(account->enableZoneShare, 1);
    TDXHUD::dismiss();
    driver->settle();
    vc->shareClick();
    driver->settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    EXPECT_EQ(engine->count(kCmdCircleSend), 2u);
}

TEST_F(ShareTest, CancelSendsNothing) {
    auto vc = open(TDXVCCircleShare::kShareLink, linkPost(0));
    vc->shareClick();
    driver->settle();
    tapAlertButton("取消");
    EXPECT_EQ(engine->count(kCmdCircleSend), 0u);
}

TEST_F(ShareTest, WorkPostNeedsACompanyAndNeverAsksForFish) {
    auto vc = open(TDXVCCircleShare::kShareLink, linkPost(2), 2);
    vc->shareClick();
    driver->settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    EXPECT_EQ(hudText().rfind("分享", 0), 0u);
    EXPECT_NE(hudText().find("必须选择商家"), std::string::npos);
    EXPECT_EQ(engine->count(kCmdCircleSend), 0u);

    // Once a company is known the post goes out for it.
    engine->script(kCmdCircleSend, {{0, {}, 0}});
    auto a = TDXData::init<TDXDataEntity>();
    a->entityCode = 0x500000001;
    auto b = TDXData::init<TDXDataEntity>();
    b->entityCode = 0x500000002;
    vc->companiesArrived({a, b, a});
    vc->companiesArrived({b});
    EXPECT_EQ(vc->mArrEntity.size(), 2u);
    EXPECT_EQ(vc->entity, a);
    vc->shareClick();
    driver->settle();
    ASSERT_EQ(engine->count(kCmdCircleSend), 1u);
    EXPECT_EQ(vc->msgCircle->media()->entityCode(), a->entityCode);
}

TEST_F(ShareTest, SuccessClosesAfterHalfASecondFailureStays) {
    account->enableZoneShare = 1;
    engine->script(kCmdCircleSend, {{0x100FF, {}, 0}});
    auto vc = open(TDXVCCircleShare::kShareLink, linkPost(0));
    type(*vc, "好文");
    vc->shareClick();
    driver->settle();
    EXPECT_EQ(hudText(), "未知错误");
    EXPECT_FALSE(vc->isShared);
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_EQ(vc->msgCircle->media()->text, "好文");

    engine->script(kCmdCircleSend, {{0, {}, 0}});
    vc->shareClick();
    driver->runUntilIdle();
    EXPECT_EQ(hudText(), "分享成功");
    EXPECT_TRUE(vc->isShared);
    EXPECT_EQ(nav->topViewController(), vc);
    advance(0.6);
    EXPECT_NE(nav->topViewController(), vc);
}

TEST_F(ShareTest, AnAnswerAfterTheScreenWentChangesNothing) {
    account->enableZoneShare = 1;
    engine->script(kCmdCircleSend, {{0, {}, 1.0}});
    auto vc = open(TDXVCCircleShare::kShareLink, linkPost(0));
    vc->shareClick();
    std::weak_ptr<TDXVCCircleShare> weak = vc;
    vc->cleanSelf();
    nav->popViewController(false);
    vc.reset();
    EXPECT_TRUE(weak.expired());
    // Only the answer's text still shows.
    advance(1.0);
    EXPECT_EQ(hudText(), "分享成功");
    advance(1.0);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ShareTest, BackAsksBeforeSharingOnly) {
    auto vc = open(TDXVCCircleShare::kShareLink, linkPost(0));
    vc->pullBack();
    driver->settle();
    ASSERT_TRUE(findText(TDXAlertView::sharedView().get(), "确定退出此次分享？"));
    tapAlertButton("取消");
    EXPECT_EQ(nav->topViewController(), vc);
    vc->pullBack();
    driver->settle();
    tapAlertButton("确定");
    EXPECT_NE(nav->topViewController(), vc);
    auto again = open(TDXVCCircleShare::kShareLink, linkPost(0));
    again->isShared = true;
    again->pullBack();
    driver->settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    EXPECT_NE(nav->topViewController(), again);
}

TEST_F(ShareTest, StudyFieldsAreDigitsWithinTheirRanges) {
    using S = TDXVCCircleShare;
    struct Case {
        std::string first;
        std::optional<std::string> second;
        std::string error;
        uint32_t fish, score;
    } cases[] = {
        {"", std::string(""), "", 0, 0},
        {"100", std::string("10"), "", 100, 10},
        {"101", std::string("10"), "鱼数只能在0-100之间", 0, 0},
        {"100", std::string("11"), "分数只能在0-10之间", 0, 0},
        {"1a", std::string("5"), "请输入数字", 0, 0},
        {"5", std::string(" 5"), "请输入数字", 0, 0},
        {"-1", std::string("5"), "请输入数字", 0, 0},
        {"99999999999999999999", std::string("1"), "请输入数字", 0, 0},
        {"7", std::nullopt, "", 0, 7},
        {"11", std::nullopt, "分数只能在0-10之间", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + "|" + c.second.value_or("-"));
        auto v = S::studyValues(c.first, c.second);
        EXPECT_EQ(v.error, c.error);
        if (c.error.empty()) {
            EXPECT_EQ(v.fish, c.fish);
            EXPECT_EQ(v.score, c.score);
        }
    }
}

TEST_F(ShareTest, StudyFooterRowsFollowTheSwitchAndTheCompany) {
    auto vc = TDXVCCircleShare::initWithShareType(TDXVCCircleShare::kShareLink);
    vc->msgCircle = linkPost(2);
    vc->zoneType = 2;
    vc->webType = TDXVCCircleShare::kWebStudyPaper;
    show(vc);
    auto footer = vc->tableView.lock()->tableFooterView();
    ASSERT_TRUE(footer);
    EXPECT_DOUBLE_EQ(footer->frame().size.height, 150);
    EXPECT_TRUE(footer->viewWithTag(3));
    auto* sw = dynamic_cast<pf::UISwitch*>(footer->viewWithTag(1));
    ASSERT_TRUE(sw);
    sw->setOn(false);
    sw->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    footer = vc->tableView.lock()->tableFooterView();
    EXPECT_DOUBLE_EQ(footer->frame().size.height, 47);
    EXPECT_FALSE(footer->viewWithTag(2));
    auto party = TDXData::init<TDXDataEntity>();
    party->entityCode = 0x500000003;
    party->setComType(7);
    vc->companiesArrived({party});
    footer = vc->tableView.lock()->tableFooterView();
    EXPECT_DOUBLE_EQ(footer->frame().size.height, 107);
    EXPECT_TRUE(footer->viewWithTag(2));
    EXPECT_FALSE(footer->viewWithTag(3));
    render("share_study");
}

TEST_F(ShareTest, PictureFooterShowsTheSharedPicture) {
    auto vc = TDXVCCircleShare::initWithShareType(TDXVCCircleShare::kSharePicture);
    vc->msgCircle = linkPost(0);
    vc->image = imageWithFileName("ic_circle_temp");
    show(vc);
    auto footer = vc->tableView.lock()->tableFooterView();
    ASSERT_TRUE(footer);
    EXPECT_EQ(vc->imgV.lock()->image(), vc->image);
    render("share_picture");
}

}  // namespace

namespace {

TEST_F(ShareTest, TheBrowserOpensALinkCardOfItsPage) {
    TDXVCCircleShare::openLink(*nav, {"https://example.org/paper", "学习资料", kSelf, 0, 0, 9}, 1);
    driver->settle();
    auto vc = std::dynamic_pointer_cast<TDXVCCircleShare>(nav->topViewController());
    ASSERT_TRUE(vc);
    EXPECT_EQ(vc->shareType, TDXVCCircleShare::kShareLink);
    EXPECT_EQ(vc->zoneType, 1);
    EXPECT_EQ(vc->webType, 9);
    EXPECT_EQ(vc->msgCircle->zoneType, 1);
    EXPECT_EQ(vc->msgCircle->msgFrom, TDXClientEnv::loginAccountCode());
    EXPECT_TRUE(findText(vc->tableView.lock()->tableHeaderView().get(), "学习资料"));
    // Not the work zone: no study footer.
    EXPECT_FALSE(vc->tableView.lock()->tableFooterView());
}

}  // namespace
