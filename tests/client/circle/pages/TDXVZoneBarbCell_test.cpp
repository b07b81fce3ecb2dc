// The fish-letter cell: heights and rows of the sender's, the closed and the opened letter, the
// summary counters, the voice bubble's width, and the requests its taps send.
#include "client/feeds/circle/TDXVZoneBarbCell.h"

#include <gtest/gtest.h>

#include "../../feeds/zone/ZoneFixture.h"
#include "client/core/TDXDataText.h"
#include "client/feeds/circle/TDXFishLetter.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXImageView.h"
#include "platform/ui/UILabel.h"

namespace {

struct RecordingBarb : TDXVZoneBarbCellDelegate {
    void cellDidClickedToConfirm(TDXVZoneBarbCell&, const TDXCircle& m) override {
        calls.push_back("confirm");
        last = m;
    }
    void cellDidClickedToUnConfirm(TDXVZoneBarbCell&, const TDXCircle&) override {
        calls.push_back("unconfirm");
    }
    void cellDidClickedToPlayVoice(TDXVZoneBarbCell&, const TDXCircle&) override {
        calls.push_back("play");
    }
    void cellDidClickedToChangeVoiceMode(TDXVZoneBarbCell&, const TDXCircle&) override {
        calls.push_back("mode");
    }
    void cellDidClickedToDeleteWithMsg(TDXVZoneBarbCell&, const TDXCircle&) override {
        calls.push_back("delete");
    }
    std::vector<std::string> calls;
    TDXCircle last;
};

class BarbCell : public ZoneTest {
protected:
    TDXCircle letter(uint64_t sender, const std::string& text = "今晚鱼塘见") {
        auto l = post(sender, text);
        l->setZoneType(TDXDataMsgCircle::kZoneBarb);
        l->isBarb = true;
        l->msgFrom = sender;
        l->media()->fishWeight = 120;
        l->setMsgSenderName(TDXDataText::initWithCode(sender, sender == kSelf ? "我" : "渔友"));
        return l;
    }
    void addVoice(const TDXCircle& l, uint32_t seconds) {
        auto m = TDXDataMedia::initWithMediaClass(TDXDataMedia::kVoice, 0);
        m->mediaMD5 = "0123456789abcdef0123456789abcdef";
        m->timeSpan = seconds;
        l->media()->mArrObj.push_back(TDXFishLetter::item(m));
    }
    std::shared_ptr<TDXVZoneBarbCell> show(const TDXCircle& l, double y = 0) {
        auto cell = showCell<TDXVZoneBarbCell>(l, y);
        cell->barbCellDelegate = barb;
        return cell;
    }
    std::shared_ptr<RecordingBarb> barb = std::make_shared<RecordingBarb>();
};

TEST_F(BarbCell, ClosedLetterShowsOnlySenderTimeAndFish) {
    auto l = letter(kOther);
    // Band, the two-line header and the fish: no time, picture or summary row.
    EXPECT_DOUBLE_EQ(TDXVZoneBarbCell::getCellHeight(*l), 10 + 70 + 79);
    auto cell = show(l);
    EXPECT_FALSE(driver->findByText("今晚鱼塘见")) << "the content stays closed";
    EXPECT_FALSE(driver->findByText("120g"));
    auto* fish =
        cell->viewText()->subviews().empty() ? nullptr : cell->viewText()->subviews()[0].get();
    ASSERT_TRUE(fish);
    EXPECT_TRUE(driver->tap(fish));
    EXPECT_EQ(barb->calls, std::vector<std::string>{"confirm"});
    EXPECT_EQ(barb->last, l);
    render("barb_closed");
}

TEST_F(BarbCell, OpenedLetterShowsItsFishUnlessExpired) {
    auto l = letter(kOther);
    l->flagOperated = TDXFishLetter::kConfirmed;
    auto opened = show(l);
    EXPECT_FALSE(opened->viewText()->subviews().empty()) << "the text is drawn";
    EXPECT_TRUE(driver->findByText("120g"));

    screen->view()->subviews().back()->removeFromSuperview();
    auto expired = letter(kOther, "过期的信");
    expired->flagOperated = TDXFishLetter::kExpired;
    auto shown = show(expired);
    EXPECT_FALSE(shown->viewText()->subviews().empty()) << "its content stays";
    EXPECT_FALSE(driver->findByText("120g")) << "but no fish amount";
}

TEST_F(BarbCell, OwnLetterCountsConfirmedCommentsAndWaitingReceivers) {
    auto l = letter(kSelf);
    TDXFishLetter::setReceivers(*l, {11, 12, 13, 14});
    addSub(l, TDXDataMsgCircle::kCircleBarb, 12);
    addSub(l, TDXDataMsgCircle::kCircleComment, 11, "谢谢");
    addSub(l, TDXDataMsgCircle::kCircleComment, 13, "收到");
    auto cell = show(l);
    EXPECT_TRUE(driver->findByText("1"));
    EXPECT_TRUE(driver->findByText("2"));
    auto* waiting = driver->findByText("3人未确认");
    ASSERT_TRUE(waiting);
    render("barb_own");
    ASSERT_TRUE(driver->tap(waiting));
    EXPECT_EQ(barb->calls, std::vector<std::string>{"unconfirm"});

    // Another account's from-code: never the waiting counter, whatever the counts.
    screen->view()->subviews().back()->removeFromSuperview();
    auto relayed = letter(kSelf);
    relayed->msgFrom = kOther;
    TDXFishLetter::setReceivers(*relayed, {11, 12});
    show(relayed);
    EXPECT_FALSE(driver->findByTextContaining("人未确认"));
}

TEST_F(BarbCell, VoiceBubbleGrowsWithTheClipUpToAMinute) {
    EXPECT_DOUBLE_EQ(TDXVZoneBarbCellVoice::bubbleWidth(375, 30), 225.5);
    EXPECT_DOUBLE_EQ(TDXVZoneBarbCellVoice::bubbleWidth(375, 90), 351);
    EXPECT_DOUBLE_EQ(TDXVZoneBarbCellVoice::bubbleWidth(375, 0), 100);

    auto l = letter(kOther, "");
    l->flagOperated = TDXFishLetter::kConfirmed;
    addVoice(l, 30);
    auto cell = show(l);
    auto voice = cell->voiceView.lock();
    ASSERT_TRUE(voice);
    EXPECT_TRUE(driver->findByText("30s"));
    EXPECT_DOUBLE_EQ(voice->imgV.lock()->frame().size.width, 225.5);
    render("barb_voice");
    ASSERT_TRUE(driver->tap(voice.get()));
    EXPECT_TRUE(driver->longPress(voice.get()));
    EXPECT_EQ(barb->calls, (std::vector<std::string>{"play", "mode"}))
        << "a long press asks once, as it begins";
}

TEST_F(BarbCell, DetailPageDrawsNoArrowAndCommentIconAsksTheZone) {
    auto l = letter(kSelf);
    addSub(l, TDXDataMsgCircle::kCircleComment, 11, "好");
    auto cell = show(l);
    EXPECT_EQ(cell->viewExpand()->subviews().size(), 2u) << "counter and arrow";
    auto icon = cell->imageV.lock();
    ASSERT_TRUE(icon);
    ASSERT_TRUE(driver->tap(icon.get()));
    ASSERT_EQ(zone->calls.size(), 1u);
    EXPECT_EQ(zone->calls[0].substr(0, 2), "14");
    EXPECT_TRUE(zone->lastConfig.count("x") && zone->lastConfig.count("height"));

    screen->view()->subviews().back()->removeFromSuperview();
    l->isDetailPage = true;
    auto onDetail = show(l);
    EXPECT_EQ(onDetail->viewExpand()->subviews().size(), 1u) << "no arrow on a detail page";
}

}  // namespace
