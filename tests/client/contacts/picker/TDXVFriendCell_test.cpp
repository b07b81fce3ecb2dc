// The person row: the check button by choice mode and record, role badges of room members, and
// the friend row's note and seal requests with their late answers.
#include "client/contacts/friends/TDXVFriendCell.h"

#include <gtest/gtest.h>

#include "client/contacts/TDXDataFriend.h"
#include "client/contacts/TDXFriendTags.h"
#include "client/core/TDXClientEnv.h"
#include "client/rooms/TDXDataRoom.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "tests/client/shell/ShellFixture.h"

using namespace friend_tags;

namespace {

class FriendCellTest : public ShellTest {
protected:
    std::shared_ptr<TDXVFriendCell> cell() {
        return TDXTableViewCellBase::initWithStyle<TDXVFriendCell>(
            pf::UITableViewCellStyle::Default, "cell");
    }
    std::shared_ptr<TDXDataFriend> aFriend(uint64_t code, const std::string& name) {
        auto f = TDXData::init<TDXDataFriend>();
        f->playerCode = code;
        f->setNickName(name);
        return f;
    }
};

TEST_F(FriendCellTest, CheckButtonFollowsModeAndRecord) {
    auto c = cell();
    c->setCellType(TDXVFriendCell::kTypePlayer);
    auto p = TDXData::init<TDXDataPlayer>();
    p->playerCode = 9;
    p->isSelected = true;
    c->setupData(p);
    EXPECT_TRUE(c->checkButton()->isHidden());  // not multi: hidden, though it follows the record
    EXPECT_TRUE(c->checkButton()->isSelected());

    c->setIsMulti(true);
    p->selectDisabled = true;
    p->isSelected = false;
    c->setupData(p);
    EXPECT_FALSE(c->checkButton()->isHidden());
    EXPECT_FALSE(c->checkButton()->isEnabled());
    EXPECT_NE(c->checkButton()->imageForState(pf::UIControlStateNormal), nullptr);
    EXPECT_EQ(c->selectionStyle, pf::UITableViewCellSelectionStyle::None);

    p->selectDisabled = false;
    c->setupData(p);
    EXPECT_TRUE(c->checkButton()->isEnabled());
    EXPECT_EQ(c->checkButton()->imageForState(pf::UIControlStateNormal), nullptr);
    c->buttonClicked(*c->checkButton());
    EXPECT_TRUE(p->isSelected);
}

TEST_F(FriendCellTest, RoomMembersShowTheirRole) {
    const struct {
        uint32_t role;
        const char* badge;
    } cases[] = {{0, nullptr}, {1, nullptr}, {2, "管理员"}, {3, "群主"}, {4, "管理员"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.role);
        auto c = cell();
        c->setCellType(TDXVFriendCell::kTypePlayer);
        auto m = TDXData::init<TDXDataRoomMember>();
        m->playerCode = 5;
        m->roleType = k.role;
        c->setupData(m);
        auto badge = c->btnRightOprIfAny();
        if (!k.badge) {
            EXPECT_TRUE(!badge || badge->isHidden());
        } else {
            ASSERT_TRUE(badge);
            EXPECT_FALSE(badge->isHidden());
            EXPECT_FALSE(badge->isEnabled());
            EXPECT_EQ(badge->titleForState(pf::UIControlStateNormal), k.badge);
        }
    }
}

TEST_F(FriendCellTest, FriendRowsAskForSealsUntilTheyCame) {
    TDXLoginAccount a;
    a.accountCode = 1;
    TDXClientEnv::setLoginAccount(a);
    TDXClientEnv::setOffline(false);
    engine->script(_Cmd_Public_Brief_Download, {{0x10066, {}, 0}});
    auto c = cell();
    c->setCellType(TDXVFriendCell::kTypeFriend);
    ASSERT_NE(c->secondIfAny(), nullptr);
    auto f = aFriend(0x1000000002, "阿海");
    c->setupData(f);
    settle();
    EXPECT_EQ(engine->count(_Cmd_Public_Brief_Download), 1u);
    EXPECT_EQ(engine->count(_Cmd_Friend_Get_Note), 1u);
    c->setupData(f);  // failed: asked again
    settle();
    EXPECT_EQ(engine->count(_Cmd_Public_Brief_Download), 2u);

    TDXBytes brief(104, 0);
    for (int i = 0; i < 7; ++i) brief[33 + i] = uint8_t(i + 1);
    TDXTLV answer;
    answer.addTagWithData(_Tag_Data, brief);
    engine->script(_Cmd_Public_Brief_Download, {{0, answer.data(), 0}});
    c->setupData(f);
    settle();
    EXPECT_EQ(f->reserved, 1u);
    EXPECT_EQ(f->signs, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}));
    c->setupData(f);
    settle();
    EXPECT_EQ(engine->count(_Cmd_Public_Brief_Download), 3u);  // never again for this record
    EXPECT_EQ(engine->count(_Cmd_Friend_Get_Note), 4u);        // the note: on every fill
}

TEST_F(FriendCellTest, ALateNoteAnswerDrawsTheRowsCurrentFriend) {
    TDXLoginAccount a;
    a.accountCode = 1;
    TDXClientEnv::setLoginAccount(a);
    TDXClientEnv::setOffline(false);
    TDXTLV note;
    note.addTagWithString(kNote, "老王");
    engine->script(_Cmd_Friend_Get_Note, {{0, note.data(), 1}});
    auto c = cell();
    c->setCellType(TDXVFriendCell::kTypeFriend);
    auto first = aFriend(2, "甲");
    auto second = aFriend(3, "乙");
    second->reserved = 1;
    first->reserved = 1;
    c->setupData(first);
    c->setupData(second);  // reused before the first answer came
    advance(1.5);
    EXPECT_EQ(c->aData(), second);
    EXPECT_EQ(first->noteName(), "老王");  // the answer is stored in the record it was for
    EXPECT_EQ(c->txtVTitle()->originalMsgText(), second->nickNameText());
}

TEST_F(FriendCellTest, BattleRowShowsLevelOrArrow) {
    auto c = TDXTableViewCellBase::initWithStyle<TDXVFriendsBattleCell>(
        pf::UITableViewCellStyle::Default, "battle");
    c->setData({{"title", std::string("聊天")}, {"lv", std::string("LV3")}}, 1);
    EXPECT_EQ(c->labRightDescIfAny()->text(), "LV3");
    EXPECT_EQ(c->separateBottomX(), 0.5);
    auto d = TDXTableViewCellBase::initWithStyle<TDXVFriendsBattleCell>(
        pf::UITableViewCellStyle::Default, "battle");
    d->setData({{"title", std::string("鱼")}, {"lv", 3}}, 0);
    EXPECT_NE(d->btnRightIfAny(), nullptr);
    EXPECT_EQ(d->separateBottomX(), 0);
}

}  // namespace
