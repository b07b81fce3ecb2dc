// The fish-letter zone against a scripted engine: the guide until a letter is shown, confirming
// (and expiring) letters, deleting and revoking, the unconfirmed list, one voice at a time, and
// the earpiece setting given back when the screen closes.
#include "client/feeds/circle/TDXVCZoneBarb.h"

#include <gtest/gtest.h>

#include "../../feeds/zone/ZoneFixture.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXTLV.h"
#include "client/feeds/circle/TDXCirclePages.h"
#include "client/feeds/circle/TDXFishLetter.h"
#include "client/feeds/circle/TDXFishLetterVoice.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/messages/input/VoicePlayer.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationController.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/media/audio/amr.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

namespace {

class BarbZone : public ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        TDXCirclePages::registerScreens();
        engine->script(_Cmd_Msg_LoadMsgs, {{0, {}, 0.05}});
    }
    void TearDown() override {
        if (barbZone) barbZone->cleanSelf();
        barbZone.reset();
        nav.reset();
        VoicePlayer::resetForTesting();
        ZoneTest::TearDown();
    }
    void open() {
        barbZone = std::dynamic_pointer_cast<TDXVCZoneBarb>(
            TDXScreenRegistry::create(TDXVCZoneBarb::kClassName));
        ASSERT_TRUE(barbZone);
        nav = TDXNavigationController::withRoot(barbZone);
        driver->showRoot(nav);
        settle();
    }
    TDXCircle letter(uint64_t sender, const std::string& text = "今晚鱼塘见") {
        auto l = post(sender, text);
        l->setZoneType(TDXDataMsgCircle::kZoneBarb);
        l->isBarb = true;
        l->msgFrom = sender;
        l->media()->fishWeight = 50;
        l->setMsgSenderName(TDXDataText::initWithCode(sender, sender == kSelf ? "我" : "渔友"));
        return l;
    }
    void show(const TDXCircle& l) {
        barbZone->feed->deelPrepared(l, TDXZoneFeed::kOprInsert);
        advance(1.0);
    }
    int64_t rows() {
        auto tv = barbZone->tableView.lock();
        return tv ? tv->numberOfRows(0) : -1;
    }
    std::string hud() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    // A two-second clip of a steady level, named by its own digest; kept on the letter only
    // when at hand.
    void addVoice(const TDXCircle& l, int16_t level, bool atHand) {
        const std::string clip = pf::encodeAmr(std::vector<int16_t>(16000, level));
        auto bytes = std::make_shared<const TDXBytes>(clip.begin(), clip.end());
        auto m = TDXDataMedia::initWithMediaClass(TDXDataMedia::kVoice, 0);
        m->mediaMD5 = TDXDataMedia::getMediaMD5(*bytes);
        m->timeSpan = 2;
        if (atHand) m->mediaData = bytes;
        l->media()->mArrObj.push_back(TDXFishLetter::item(m));
    }
    std::shared_ptr<TDXVCZoneBarb> barbZone;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(BarbZone, GuideStaysUntilTheFirstLetterThenNeverReturns) {
    open();
    EXPECT_EQ(barbZone->zoneType, TDXDataMsgCircle::kZoneBarb);
    EXPECT_TRUE(driver->findByText("体验一下"));
    EXPECT_TRUE(barbZone->footer.expired()) << "no older page is offered on an empty list";
    render("barb_guide");
    show(letter(kOther));
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(driver->findByText("体验一下"));
    EXPECT_FALSE(barbZone->footer.expired());
    EXPECT_TRUE(TDXAppSettings::sharedInstance()->hasShowHelpBardGuide);
    render("barb_zone");

    barbZone->cleanSelf();
    barbZone.reset();
    open();
    EXPECT_FALSE(driver->findByText("体验一下")) << "also with an empty list";
}

TEST_F(BarbZone, ConfirmationOpensExpiresOrKeepsTheLetter) {
    struct Case {
        int32_t status;
        uint8_t state;
        bool hudShown;
    } cases[] = {{0, TDXFishLetter::kConfirmed, false},
                 {TDXFishLetter::kStatusExpired, TDXFishLetter::kExpired, true},
                 {0x10067, TDXFishLetter::kUnconfirmed, true}};
    open();
    for (const auto& c : cases) {
        auto l = letter(kOther);
        show(l);
        engine->script(_Cmd_Msg_Barb_Read, {{c.status, {}, 0.05}});
        auto cell = std::make_shared<TDXVZoneBarbCell>(pf::UITableViewCellStyle::Default, "x");
        barbZone->cellDidClickedToConfirm(*cell, l);
        advance(0.1);
        EXPECT_EQ(l->flagOperated, c.state) << c.status;
        EXPECT_EQ(!hud().empty(), c.hudShown) << c.status;
        advance(3);
    }
}

TEST_F(BarbZone, LateConfirmationAfterTheScreenIsGoneTouchesOnlyTheLetter) {
    open();
    auto l = letter(kOther);
    show(l);
    engine->script(_Cmd_Msg_Barb_Read, {{0, {}, 1.0}});
    auto cell = std::make_shared<TDXVZoneBarbCell>(pf::UITableViewCellStyle::Default, "x");
    barbZone->cellDidClickedToConfirm(*cell, l);
    barbZone->cleanSelf();
    barbZone.reset();
    nav.reset();
    advance(2);
    EXPECT_EQ(l->flagOperated, TDXFishLetter::kConfirmed);
}

TEST_F(BarbZone, DeletingOwnLetterRevokesAndReceivedOnlyDeletes) {
    struct Case {
        uint64_t sender;
        const char* title;
        uint8_t revoke;
    } cases[] = {{kSelf, "删除该信息，将退还该信息未被确认的鱼数", 1},
                 {kOther, "删除该信息，后续将不再收到与此条信息有关的任何消息", 0}};
    open();
    engine->script(_Cmd_Msg_Del_Msg, {{0, {}, 0.05}});
    for (const auto& c : cases) {
        auto l = letter(c.sender);
        show(l);
        auto tv = barbZone->tableView.lock();
        auto cell = std::dynamic_pointer_cast<TDXVZoneBarbCell>(tv->cellForRow({0, 0}));
        ASSERT_TRUE(cell);
        barbZone->cellDidClickedToDeleteWithMsg(*cell, l);
        settle();
        EXPECT_TRUE(driver->findByText(c.title)) << c.sender;
        auto* ok = driver->findByTag(TDXAlertView::kButtonTagBase + 1);
        ASSERT_TRUE(ok);
        driver->tap(ok);
        advance(1.5);
        TDXTLV req(engine->last(_Cmd_Msg_Del_Msg)->tlv);
        EXPECT_EQ(req.seekByte(0x2B8), c.revoke);
        EXPECT_EQ(rows(), 0) << "the letter leaves the list";
    }
}

TEST_F(BarbZone, UnconfirmedListShowsTheWaitingReceivers) {
    open();
    auto l = letter(kSelf);
    TDXFishLetter::setReceivers(*l, {kOther, 0x200000003, kSelf, 0x200000004, 0x200000005});
    addSub(l, TDXDataMsgCircle::kCircleBarb, kOther);
    addSub(l, TDXDataMsgCircle::kCircleBarb, 0x200000004);
    show(l);
    auto cell = std::make_shared<TDXVZoneBarbCell>(pf::UITableViewCellStyle::Default, "x");
    barbZone->cellDidClickedToUnConfirm(*cell, l);
    settle();
    auto list = std::dynamic_pointer_cast<TDXVCZoneBarbUnConfirm>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->tableView.lock()->numberOfRows(0), 2);
    render("barb_unconfirmed");
}

TEST_F(BarbZone, OneVoicePlaysAtATimeAndAPulledVoiceWaitsForItsLetter) {
    open();
    auto a = letter(kOther, ""), b = letter(kOther, "");
    a->flagOperated = b->flagOperated = TDXFishLetter::kConfirmed;
    addVoice(a, 800, true);
    addVoice(b, 1600, true);
    show(a);
    show(b);
    barbZone->playAudio(a);
    EXPECT_TRUE(TDXFishLetter::isVoicePlaying(*a));
    EXPECT_EQ(barbZone->voice->msgAudio, a);
    barbZone->playAudio(b);
    EXPECT_FALSE(TDXFishLetter::isVoicePlaying(*a));
    EXPECT_TRUE(TDXFishLetter::isVoicePlaying(*b));
    EXPECT_EQ(hud(), "停止播放上一个，然后播放当前的");
    barbZone->playAudio(b);
    EXPECT_FALSE(TDXFishLetter::isVoicePlaying(*b));
    EXPECT_EQ(hud(), "暂停播放");

    // A voice not on the device is pulled; the answer plays nothing once its letter is gone.
    auto c = letter(kOther, "");
    c->flagOperated = TDXFishLetter::kConfirmed;
    addVoice(c, 2400, false);
    show(c);
    engine->script(_Cmd_Msg_Get_Media, {{0, {}, 1.0}});
    barbZone->playAudio(c);
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Media), 1u);
    barbZone->feed->deelPrepared(c, TDXZoneFeed::kOprDelete);
    advance(2);
    EXPECT_FALSE(TDXFishLetter::isVoicePlaying(*c));
}

TEST_F(BarbZone, EarpieceIsForcedWhileOpenAndGivenBackOnClose) {
    auto settings = TDXAppSettings::sharedInstance();
    for (bool before : {false, true}) {
        settings->setValueForKey("isMicro", before);
        open();
        EXPECT_TRUE(settings->isMicro);
        // The user switches the mode in the screen, then leaves it.
        barbZone->cellDidClickedToChangeVoiceMode(
            *std::make_shared<TDXVZoneBarbCell>(pf::UITableViewCellStyle::Default, "x"), nullptr);
        settle();
        auto* option = driver->findByTag(TDXAlertView::kButtonTagBase);
        ASSERT_TRUE(option);
        driver->tap(option);
        settle();
        barbZone->cleanSelf();
        barbZone.reset();
        nav.reset();
        EXPECT_EQ(settings->isMicro, before);
    }
}

TEST_F(BarbZone, MenuOpenedScreenPostsNoUnreadClean) {
    record("Notification_CleanUnread_Barb");
    open();
    barbZone->cleanSelf();
    EXPECT_TRUE(posted.empty());
    barbZone.reset();
    open();
    barbZone->setSessionCode(42);
    barbZone->cleanSelf();
    EXPECT_EQ(posted.size(), 1u);
}

}  // namespace
