// The avatar: where its picture sits, what a tap and a long press report.
#include "client/messages/chat/TDXVChatIcon.h"

#include "CellsFixture.h"
#include "client/foundation/TDXBundle.h"

using namespace pf;

TEST_F(CellsTest, AvatarTapReportsTheSenderNearThePictureOnly) {
    auto row = showRow(textMsg(kOther, "点头像"), peer());
    auto icon = row->vIcon();
    EXPECT_EQ(icon->frameIcon(), CGRect(12, 0, 40, 40));
    icon->handleSingleTap({12 + 40 + 4, 20});
    EXPECT_EQ(chat->calls, std::vector<std::string>{"code " + std::to_string(kOther)});
    icon->handleSingleTap({12 + 40 + 6, 20});
    EXPECT_EQ(chat->calls.size(), 1u);
    auto fresh = TDXVChatIcon::initWithTarget(nullptr);
    fresh->handleSingleTap({0, 0});  // before its first redraw: nothing, and no crash
}

TEST_F(CellsTest, AvatarLongPressMentionsOtherRoomMembersOnly) {
    auto member = roomMsg(kOther, 100, 32, "群聊");
    member->media()->msgClass = 100;
    auto row = showRow(member, room());
    ASSERT_TRUE(driver->longPress(row->vIcon().get()));
    EXPECT_EQ(chat->calls, std::vector<std::string>{"special"});
    chat->calls.clear();
    auto oneToOne = showRow(textMsg(kOther, "私聊"), peer(), 200);
    ASSERT_TRUE(driver->longPress(oneToOne->vIcon().get()));
    auto own = roomMsg(kSelf, 100, 32, "我自己");
    own->media()->msgClass = 100;
    auto ownRow = showRow(own, room(), 330);
    ASSERT_TRUE(driver->longPress(ownRow->vIcon().get()));
    EXPECT_TRUE(chat->calls.empty());
}

TEST_F(CellsTest, OwnAvatarOnLargeScreens) {
    TDXBundle::setMainScreenScale(3);
    auto row = showRow(textMsg(kSelf, "大屏"), peer());
    EXPECT_EQ(row->vIcon()->frame(), CGRect(W() - 59, row->vIcon()->frame().origin.y, 59, 59));
    EXPECT_EQ(row->vIcon()->frameIcon(), CGRect(4, 0, 43, 43));
}
