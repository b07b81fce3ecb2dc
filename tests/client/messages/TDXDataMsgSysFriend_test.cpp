#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/core/TDXDataPlayer.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"

namespace {

// One request or interaction of a friend notice.
TDXBytes friendEntry(uint64_t code, const std::string& words) {
    TDXTLV e;
    e.addTagWithLargeInt(0x30, code);
    e.addTagWithString(0x2CE, words);
    return e.data();
}

std::shared_ptr<TDXDataMsgSysFriend> friendNotice(uint8_t msgClass, uint8_t msgType,
                                                  const TDXTLV& ext) {
    TDXTLV t = messageTlv({.code = 9, .flags = flagsOf(msgClass, msgType), .from = 0x55}, ext);
    return TDXDataMsg::initWithTlv<TDXDataMsgSysFriend>(&t);
}

// The recommendation list: 0x2B8 entries of code and flag inside 0x28B.
TDXTLV recommendations(std::initializer_list<std::pair<uint64_t, uint8_t>> entries) {
    TDXTLV list;
    for (auto [code, flag] : entries) {
        TDXTLV e;
        e.addTagWithLargeInt(0x30, code);
        e.addTagWithByte(0x294, flag);
        list.addTagWithData(0x2B8, e.data());
    }
    TDXTLV ext;
    ext.addTagWithData(0x28B, list.data());
    return ext;
}

}  // namespace

using MsgSysFriend = MsgTest;

TEST_F(MsgSysFriend, FriendMessagesByType) {
    TDXTLV twoAsks;
    twoAsks.addTagWithData(0x2CE, friendEntry(0x11, "你好"));
    twoAsks.addTagWithData(0x2CE, friendEntry(0x12, ""));
    twoAsks.addTagWithLargeInt(0x2CF, 0x77);
    twoAsks.addTagWithLargeInt(0x2E0, 0x78);
    TDXTLV seal;
    seal.addTagWithLargeInt(0x33, 0x21);
    seal.addTagWithByte(0x296, 3);
    seal.addTagWithByte(0x602, 2);
    seal.addTagWithLargeInt(0x291, 0x22);
    struct Case {
        uint8_t type;
        TDXTLV ext;
        const char* typeName;
        std::string text;
    };
    const Case cases[] = {
        {32, twoAsks, "好友请求", "请求添加您为好友"},
        {32, TDXTLV(), "好友请求", "请求添加您为好友"},
        {33, TDXTLV(), "好友确认", "已同意了好友请求"},
        {34, TDXTLV(), "好友删除", "删除好友"},
        {35, TDXTLV(), "好友临时互动", "临时好友互动消息内容为空"},
        {36, TDXTLV(), "贴章消息", "您的鱼章赠送失败"},
        {37, seal, "盖章成功", "盖上3章"},
        {38, seal, "鱼章被覆盖", "的2级章被"},
        {40, TDXTLV(), "出错啦", "40没被解析"},
    };
    for (const auto& c : cases) {
        auto n = friendNotice(1, c.type, c.ext);
        EXPECT_EQ(n->typeName, c.typeName) << int(c.type);
        ASSERT_TRUE(n->hasText()) << int(c.type);
        EXPECT_NE(n->text()->showText().find(c.text), std::string::npos)
            << int(c.type) << ": " << n->text()->showText();
    }

    auto ask = friendNotice(1, 32, twoAsks);
    EXPECT_EQ(ask->applyCount, 2u);
    EXPECT_EQ(ask->myPreCode, 0x77u);
    EXPECT_EQ(ask->otherPreCode, 0x78u);
    const std::string his = ask->textHis->showText();
    EXPECT_NE(his.find("：你好\n"), std::string::npos) << his;
    EXPECT_EQ(his.substr(his.size() - std::string("：请求添加您为好友\n").size()),
              "：请求添加您为好友\n")
        << "empty words stand as a request";

    // The covered seal names both players.
    auto covered = friendNotice(1, 38, seal);
    std::vector<uint64_t> named;
    for (auto& p : covered->text()->array)
        if (p->code) named.push_back(p->code);
    EXPECT_EQ(named, (std::vector<uint64_t>{0x21, 0x22}));

    TDXTLV chat;
    chat.addTagWithData(0x2CE, friendEntry(0x11, "来钓鱼"));
    auto interaction = friendNotice(1, 35, chat);
    EXPECT_NE(interaction->text()->showText().find("：来钓鱼"), std::string::npos);
}

TEST_F(MsgSysFriend, RecommendationsCarryPlayersAndGroups) {
    TDXTLV book;
    book.addTagWithLargeInt(0x30, 0x31);
    book.addTagWithLargeInt(4, 13800138000);
    auto phone = friendNotice(4, 32, book);
    EXPECT_EQ(phone->typeName, "电话本推荐");
    ASSERT_NE(phone->player, nullptr);
    EXPECT_EQ(phone->player->playerCode, 0x31u);
    EXPECT_EQ(phone->player->phone, "13800138000");
    EXPECT_EQ(phone->player->isAdded, 2);

    TDXTLV nearby = recommendations({{0x41, 1}, {0x42, 0}});
    auto people = friendNotice(4, 34, nearby);
    ASSERT_EQ(people->mArrPlayers.size(), 2u);
    auto second = std::dynamic_pointer_cast<TDXDataPlayer>(people->mArrPlayers[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->playerCode, 0x42u);
    EXPECT_EQ(second->isAdded, 2);
    EXPECT_EQ(std::dynamic_pointer_cast<TDXDataPlayer>(people->mArrPlayers[0])->isAdded, 0);
    // Parsed again into the same record, the players are appended; groups start anew.
    TDXTLV again = messageTlv({.code = 9, .flags = flagsOf(4, 34)}, nearby);
    people->updateWithTlv(&again);
    EXPECT_EQ(people->mArrPlayers.size(), 4u);

    auto groups = friendNotice(21, 32, recommendations({{0x51, 1}}));
    TDXTLV groupAgain =
        messageTlv({.code = 9, .flags = flagsOf(21, 32)}, recommendations({{0x51, 1}}));
    groups->updateWithTlv(&groupAgain);
    ASSERT_EQ(groups->mArrPlayers.size(), 1u);
    auto room = std::dynamic_pointer_cast<TDXDataRoom>(groups->mArrPlayers[0]);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->code, 0x51u);
    EXPECT_EQ(room->flag, 1);
    EXPECT_EQ(groups->typeName, "周围群组推荐");
}
