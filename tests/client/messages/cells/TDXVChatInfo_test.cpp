// The notice line: its cached style and size, the room-event extras and its taps.
#include "client/messages/chat/TDXVChatInfo.h"

#include "CellsFixture.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/chat/TDXChatMetrics.h"

using namespace pf;
using namespace TDXChatMetrics;

namespace {

TDXMsg withCompanion(TDXMsg m) {
    m->mDicCache["msg"] = TDXMsg(TDXData::init<TDXDataMsgRoom>());
    return m;
}

}  // namespace

TEST_F(CellsTest, NoticeSizes) {
    auto one = noticeMsg("撤回");
    EXPECT_DOUBLE_EQ(TDXVChatInfo::needHeightForInfo(*one, peer()), 23);
    EXPECT_DOUBLE_EQ(one->contentWidth, 50) << "a short notice is at least 50 wide";
    EXPECT_EQ(cacheInt(*one, TDXVChatInfo::kLineCount), 1);
    auto many = noticeMsg(std::string(900, 'n'));
    EXPECT_DOUBLE_EQ(TDXVChatInfo::needHeightForInfo(*many, peer()), 37);
    EXPECT_GE(cacheInt(*many, TDXVChatInfo::kLineCount), 3);
    EXPECT_LE(many->contentWidth, screenWidth() - 24);
}

TEST_F(CellsTest, NoticeStylesByEvent) {
    auto& t = TDXThemeConfig::sharedInstance();
    struct Case {
        uint8_t msgClass, msgType;
        int64_t act;
        bool canTap, canTouch, hasImage, hasBorder;
    };
    const std::vector<Case> cases = {
        {10, 42, 7, false, true, true, false},    {16, 39, 11, false, true, false, false},
        {200, 34, 32, false, true, false, false}, {2, 36, 18, true, true, true, true},
        {6, 41, 14, true, true, true, true},      {6, 35, 14, true, true, false, true},
        {29, 33, 28, true, true, false, true},    {200, 60, 0, false, false, false, false},
    };
    for (auto& c : cases) {
        auto m = roomMsg(kOther, c.msgClass, c.msgType, "事件");
        TDXVChatInfo::needHeightForInfo(*m, room());
        const std::string what = std::to_string(c.msgClass) + "/" + std::to_string(c.msgType);
        EXPECT_EQ(cacheInt(*m, TDXVChatInfo::kActType), c.act) << what;
        EXPECT_EQ(cacheBool(*m, TDXVChatInfo::kCanTap), c.canTap) << what;
        EXPECT_EQ(cacheBool(*m, TDXVChatInfo::kCanTouch), c.canTouch) << what;
        EXPECT_EQ(cacheBool(*m, TDXVChatInfo::kHasImage), c.hasImage) << what;
        EXPECT_EQ(cacheBool(*m, TDXVChatInfo::kHasBorder), c.hasBorder) << what;
        EXPECT_TRUE(cacheBool(*m, TDXVChatInfo::kIsLeft));
    }
    // Two or more fish of a fish-cub event get the green border; a plain notice keeps the dark
    // pill with white text.
    auto cub = roomMsg(kOther, 10, 42, "鱼苗");
    cub->media()->fishCount = 2;
    TDXVChatInfo::needHeightForInfo(*cub, room());
    EXPECT_EQ(cacheColor(*cub, TDXVChatInfo::kColorBorder), t.color_Btn_Green());
    EXPECT_EQ(cacheColor(*cub, TDXVChatInfo::kColorBg), t.color_ffffff());
    auto plain = noticeMsg("x");
    TDXVChatInfo::needHeightForInfo(*plain, peer());
    EXPECT_EQ(cacheColor(*plain, TDXVChatInfo::kColorBg), t.color_Chat_Info_Bg());
    EXPECT_EQ(cacheColor(*plain, TDXVChatInfo::kColorText), t.color_ffffff());
}

TEST_F(CellsTest, RoomEventExtrasAddTheirCardHeights) {
    auto bomb =
        std::static_pointer_cast<TDXDataMsgRoom>(withCompanion(roomMsg(kOther, 200, 42, "炸弹")));
    EXPECT_DOUBLE_EQ(TDXVChatInfo::needHeightForInfo(*bomb, room()), 23) << "no bombs, no card";
    bomb->bombCount = 3;
    EXPECT_DOUBLE_EQ(TDXVChatInfo::needHeightForInfo(*bomb, room()), 22 + 56 + 1);
    EXPECT_DOUBLE_EQ(cacheMsg(*bomb)->boardHeight, 56);

    auto car =
        std::static_pointer_cast<TDXDataMsgRoom>(withCompanion(roomMsg(kSelf, 200, 44, "来车了")));
    car->carCode = 77;
    EXPECT_DOUBLE_EQ(TDXVChatInfo::needHeightForInfo(*car, room()), 36 + 1)
        << "without an entity no merchant card";
    car->media()->setEntityCode(0x300000001);
    EXPECT_DOUBLE_EQ(TDXVChatInfo::needHeightForInfo(*car, room()), 36 + 134 + 1);
    EXPECT_DOUBLE_EQ(cacheMsg(*car)->boardHeight, 134);
    EXPECT_TRUE(cacheBool(*car, TDXVChatInfo::kHasCar));
    EXPECT_EQ(cacheInt(*car, TDXVChatInfo::kActType), 38);
}

TEST_F(CellsTest, CarEventShowsTheSafetyButtonOnlyForOthersCars) {
    for (uint64_t sender : {kSelf, kOther}) {
        auto car = std::static_pointer_cast<TDXDataMsgRoom>(roomMsg(sender, 200, 44, "来车了"));
        car->carCode = 77;
        auto row = showRow(car, room(), sender == kSelf ? 64 : 300);
        auto* safety = row->vInfo()->viewWithTag(37);
        EXPECT_EQ(safety != nullptr, sender == kOther);
        // The water mark shows until the car was operated.
        size_t before = row->vInfo()->subviews().size();
        car->flagOperated = 1;
        row->vInfo()->updateWidthMsg(car, room());
        row->vInfo()->layoutIfNeeded();
        EXPECT_EQ(row->vInfo()->subviews().size(), sender == kOther ? before - 1 : before);
    }
}

TEST_F(CellsTest, NoticeTaps) {
    auto plain = noticeMsg("撤回");
    auto row = showRow(plain, peer());
    row->vInfo()->handleSingleTap();
    EXPECT_TRUE(chat->calls.empty()) << "neither tappable nor touchable";

    auto pond = roomMsg(kOther, 6, 35, "池塘");
    auto pondRow = showRow(pond, room(), 200);
    pondRow->vInfo()->handleSingleTap();
    pondRow->vInfo()->handleSingleTap();
    EXPECT_EQ(chat->calls, (std::vector<std::string>{"light on", "board 14"}))
        << "a second tap while the first action runs does nothing";
    driver->advance(0.2);
    EXPECT_EQ(chat->calls.back(), "light off");

    chat->calls.clear();
    auto gap = noticeMsg("加载更多");
    gap->setIsDummy(true);
    gap->isPulling = true;
    gap->msgStatus = 0;
    auto gapRow = showRow(gap, peer(), 400);
    gapRow->vInfo()->handleSingleTap();
    EXPECT_TRUE(chat->calls.empty()) << "a gap that is already pulling";
    gap->isPulling = false;
    gapRow->vInfo()->handleSingleTap();
    EXPECT_EQ(chat->calls.back(), "board 1");
}
