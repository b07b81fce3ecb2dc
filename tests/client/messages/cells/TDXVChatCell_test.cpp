// Row heights and the placing of a chat row's parts.
#include "CellsFixture.h"
#include "client/messages/chat/TDXBoardMedia.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

namespace {

TDXMsg giftCard(TDXMsg m) {
    // A fish-cub event of a one-to-one chat: an event card (display kind 2) that the one-to-one
    // board draws empty, so only the row's own parts give its height.
    m->msgClass = 10;
    m->msgType = 33;
    m->media()->msgClass = 10;
    m->media()->msgType = 33;
    return m;
}

TDXMsg smallRoomCard(TDXMsg m) {
    // A pond event with a card of its own but nothing drawn: the bare 23 points.
    m->isBigFish = true;
    return m;
}

}  // namespace

TEST_F(CellsTest, RowHeightIsCachedOnTheMessageAndNotMeasuredAgain) {
    auto m = textMsg(kOther, "第一行");
    m->cellHeight = 12.5;
    m->media()->text = std::string(400, 'x');
    EXPECT_DOUBLE_EQ(TDXVChatCell::getCellHeight(*m, peer()), 12.5);
    EXPECT_DOUBLE_EQ(m->boardHeight, 0);
}

TEST_F(CellsTest, RowHeightsOfCardsNoticesTimestampsAndFromLines) {
    const double L = TDXChatMetrics::lineText();
    ASSERT_EQ(L, 18);
    struct Case {
        const char* what;
        TDXMsg msg;
        std::shared_ptr<TDXData> receiver;
        double expected;
    };
    auto stamped = giftCard(mediaMsg(kOther, TDXDataMedia::kText));
    stamped->isShowTimestamp = true;
    auto tall = textMsg(kOther, std::string(300, 'w'));
    const double tallCard = TDXBoardMedia::needHeightForBoard(*tall, peer());
    tall->cellHeight = 0;
    auto fromLine = giftCard(mediaMsg(kOther, TDXDataMedia::kText));
    fromLine->txtFrom = TDXDataText::initWithText("来自 潮码");
    std::vector<Case> cases = {
        {"small card, avatar column sets the minimum", giftCard(mediaMsg(kOther, 21)), peer(),
         20 + 56},
        {"room member with name line, still the avatar minimum",
         smallRoomCard(roomMsg(kOther, 6, 42, "x")), room(), 20 + 56},
        {"time line adds L + 5", stamped, peer(), L + 5 + 20 + 56},
        {"tall text grows past the avatar", tall, peer(), 20 + tallCard},
        {"one-line notice", noticeMsg("消息已撤回"), peer(), 23 + 20},
        {"two-line notice stays 37", noticeMsg(std::string(600, 'n')), peer(), 37 + 20},
    };
    for (auto& c : cases) {
        c.msg->cellHeight = 0;
        // Heights are kept as floats on the record.
        EXPECT_NEAR(TDXVChatCell::getCellHeight(*c.msg, c.receiver), c.expected, 1e-3) << c.what;
        EXPECT_NEAR(c.msg->contentHeight, c.expected, 1e-3) << c.what;
    }
    const double bare = TDXVChatCell::getCellHeight(*giftCard(mediaMsg(kOther, 21)), peer());
    auto probe = TDXDataText::initWithText("来自 潮码");
    TDXRichTextView::sizeOfTDXDataText(*probe, 195);
    EXPECT_NEAR(TDXVChatCell::getCellHeight(*fromLine, peer()), bare + probe->heightUsed + 5, 1e-3);
}

TEST_F(CellsTest, CardClassFollowsDisplayKindAndConversation) {
    auto text = textMsg(kOther, "hi");
    auto gift = giftCard(mediaMsg(kOther, 21));
    auto roomEvent = roomMsg(kOther, 16, 32, "x");
    EXPECT_STREQ(TDXVChatCell::getBoardClass(*text, peer()).name, "TDXBoardMedia");
    EXPECT_STREQ(TDXVChatCell::getBoardClass(*gift, peer()).name, "TDXBoardPlayer");
    EXPECT_STREQ(TDXVChatCell::getBoardClass(*roomEvent, room()).name, "TDXBoardRoom");
    EXPECT_STREQ(TDXVChatCell::getBoardClass(*gift, room()).name, "TDXBoardBase");
}

TEST_F(CellsTest, RoomMemberRowShowsNameAndStartsTheCardOneLineLower) {
    auto m = roomMsg(kOther, 100, 32, "大家好");
    m->media()->msgClass = 100;
    auto cell = showRow(m, room());
    ASSERT_TRUE(cell->txtName());
    EXPECT_FALSE(cell->txtName()->isHidden());
    EXPECT_DOUBLE_EQ(cell->vIcon()->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(cell->vBoard()->frame().origin.y - cell->vIcon()->frame().origin.y,
                     TDXChatMetrics::lineText());
    // Others' cards start after the avatar column and the bubble's 5-point arrow.
    EXPECT_DOUBLE_EQ(cell->vBubble()->frame().origin.x, 59);
    EXPECT_DOUBLE_EQ(cell->vBoard()->frame().origin.x, 64);
}

TEST_F(CellsTest, NoticeRowShowsOnlyTheInfoLineOverItsBubble) {
    auto m = noticeMsg("你撤回了一条消息");
    m->txtFrom = TDXDataText::initWithText("来自 潮码");
    auto cell = showRow(m, peer());
    EXPECT_FALSE(cell->vInfo()->isHidden());
    EXPECT_TRUE(cell->vIcon()->isHidden());
    EXPECT_FALSE(cell->vBoard());
    EXPECT_TRUE(cell->btnFrom()->isHidden());
    EXPECT_DOUBLE_EQ(cell->vInfo()->frame().size.width, m->contentWidth);
    EXPECT_DOUBLE_EQ(cell->vInfo()->frame().origin.x, (W() - m->contentWidth) / 2);
    EXPECT_GT(cell->cellHeight(), 23 + 20);
}

TEST_F(CellsTest, StatusMarksOfOwnMessages) {
    auto sending = textMsg(kSelf, "在路上");
    sending->msgStatus = 0x100;
    auto cell = showRow(sending, peer());
    const CGRect card = cell->vBoard()->frame();
    EXPECT_FALSE(cell->activity()->isHidden());
    EXPECT_TRUE(cell->activity()->isAnimating());
    EXPECT_DOUBLE_EQ(cell->activity()->frame().origin.x, card.origin.x - 20);
    EXPECT_DOUBLE_EQ(cell->activity()->frame().origin.y,
                     card.origin.y + (card.size.height - 15) / 2);

    auto picture = mediaMsg(kSelf, TDXDataMedia::kPicture);
    picture->msgStatus = 0x100;
    picture->media()->width = picture->media()->height = 100;
    EXPECT_TRUE(showRow(picture, peer(), 200)->activity()->isHidden());

    auto failed = textMsg(kSelf, "没发出去");
    failed->msgStatus = TDXDataMsg::kStatusFailed;
    failed->statusWord = 5;
    auto failedRow = showRow(failed, peer(), 330);
    ASSERT_FALSE(failedRow->imgVInfo()->isHidden());
    EXPECT_TRUE(failedRow->imgVInfo()->isUserInteractionEnabled());
    ASSERT_TRUE(driver->tap(failedRow->imgVInfo().get()));
    settle();
    ASSERT_FALSE(chat->calls.empty());
    EXPECT_EQ(chat->calls.back(), "menu 8");
    EXPECT_EQ(chat->last, failed);
}

TEST_F(CellsTest, UnplayedVoiceOfOthersShowsADotUntilPlayed) {
    auto voice = mediaMsg(kOther, TDXDataMedia::kVoice);
    voice->media()->timeSpan = 3;
    auto cell = showRow(voice, peer());
    const CGRect card = cell->vBoard()->frame();
    EXPECT_FALSE(cell->imgVInfo()->isHidden());
    EXPECT_EQ(cell->imgVInfo()->frame(), CGRect(card.maxX() + 5, card.origin.y, 6, 6));
    voice->flagOperated = 1;
    cell->update();
    EXPECT_TRUE(cell->imgVInfo()->isHidden());
}

TEST_F(CellsTest, StickersHaveNoBubbleAndSitTwelvePointsInward) {
    auto other = mediaMsg(kOther, TDXDataMedia::kSticker);
    other->msgType = 35;
    other->media()->msgType = 35;
    auto cell = showRow(other, peer());
    EXPECT_TRUE(cell->vBubble()->isHidden());
    EXPECT_DOUBLE_EQ(cell->vBoard()->frame().origin.x, 59 + 12);
    auto own = mediaMsg(kSelf, TDXDataMedia::kSticker);
    own->msgType = 35;
    own->media()->msgType = 35;
    auto ownRow = showRow(own, peer(), 200);
    EXPECT_DOUBLE_EQ(ownRow->vBoard()->frame().origin.x, W() - 56 - 3 - 75 - 12);
}

TEST_F(CellsTest, FromLineSitsUnderTheCardAndIsRebuiltOnce) {
    auto m = textMsg(kOther, "转发的消息");
    m->txtFrom = TDXDataText::initWithText("来自 潮码");
    auto cell = showRow(m, peer());
    ASSERT_FALSE(cell->btnFrom()->isHidden());
    EXPECT_DOUBLE_EQ(cell->btnFrom()->frame().origin.y, m->topHeight + m->boardHeight);
    cell->update();
    cell->update();
    int views = 0;
    for (auto& v : cell->btnFrom()->subviews()) views += v->tag() == TDXVChatCell::kFromTextTag;
    EXPECT_EQ(views, 1);
    cell->btnFrom()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(chat->calls.back(), "board 39");
}

TEST_F(CellsTest, ProgressReachesOnlyTheCardOfItsOwnMessage) {
    auto doc = mediaMsg(kOther, TDXDataMedia::kDocument);
    doc->msgCode = 900;
    doc->media()->documentName = "报表.xlsx";
    auto other = mediaMsg(kOther, TDXDataMedia::kDocument);
    other->msgCode = 901;
    auto cell = showRow(doc, peer());
    auto otherCell = showRow(other, peer(), 200);
    auto cardBefore = cell->vBoard();
    auto otherBefore = otherCell->vBoard();

    auto progress = TDXDataMedia::initWithMediaClass(TDXDataMedia::kDocument, 0);
    progress->msgCode = 900;
    progress->progress = 40;
    pf::NotificationCenter::defaultCenter().post(TDXVChatCell::kProgressChanged, nullptr,
                                                 {{"object", progress}});
    // Running progress goes to the card in place; the other row is untouched.
    EXPECT_EQ(cell->vBoard(), cardBefore);
    EXPECT_EQ(otherCell->vBoard(), otherBefore);
    progress->progress = 0;
    pf::NotificationCenter::defaultCenter().post(TDXVChatCell::kProgressChanged, nullptr,
                                                 {{"object", progress}});
    // Completion lays out only that row again: it gets a new card.
    EXPECT_NE(cell->vBoard(), cardBefore);
    EXPECT_EQ(otherCell->vBoard(), otherBefore);

    auto changed = cell->vBoard();
    pf::NotificationCenter::defaultCenter().post(TDXVChatCell::kMessageChanged, nullptr,
                                                 {{"object", TDXMsg(other)}});
    EXPECT_EQ(cell->vBoard(), changed);
}

TEST_F(CellsTest, NeedUpdateReloadsUnlessTheMediaJustLoaded) {
    auto m = mediaMsg(kOther, TDXDataMedia::kPicture);
    m->media()->width = m->media()->height = 80;
    auto cell = showRow(m, peer());
    m->media()->isMediaLoaded = true;
    cell->needUpdate();
    EXPECT_FALSE(m->media()->isMediaLoaded);
    EXPECT_TRUE(chat->calls.empty());
    cell->needUpdate();
    ASSERT_EQ(chat->calls.size(), 1u);
    EXPECT_EQ(chat->calls.back(), "update");
}

TEST_F(CellsTest, FullBoardOfAPictureStoresTheBubbleFrame) {
    auto m = mediaMsg(kOther, TDXDataMedia::kPicture);
    m->media()->width = 120;
    m->media()->height = 90;
    auto cell = showRow(m, peer());
    cell->actionWithFullBoard();
    ASSERT_TRUE(m->mDicCache.count("imgFrame"));
    const auto frame = std::any_cast<CGRect>(m->mDicCache["imgFrame"]);
    EXPECT_DOUBLE_EQ(frame.size.width, cell->vBubble()->frame().size.width);
    EXPECT_EQ(chat->calls.back(), "full");
}

TEST_F(CellsTest, TimeLineShowsTheMessageTimeAboveTheRow) {
    auto m = textMsg(kOther, "早");
    m->isShowTimestamp = true;
    auto cell = showRow(m, peer());
    ASSERT_FALSE(cell->vTimestamp()->isHidden());
    const std::string text = cell->vTimestamp()->timeText();
    EXPECT_EQ(text.size(), 5u) << text;  // today: "%02d:%02d"
    EXPECT_TRUE(driver->isVisible(cell->vTimestamp().get()));
    EXPECT_DOUBLE_EQ(cell->vBubble()->frame().origin.y, 10 + 18 + 5);
}
