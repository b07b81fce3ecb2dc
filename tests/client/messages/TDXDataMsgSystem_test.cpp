#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MsgFixture.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataPlayer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataCircleRecords.h"
#include "client/messages/model/TDXDataMediaTag.h"
#include "client/messages/model/TDXDataMsg.h"

namespace {

constexpr uint64_t kSender = 0x2000000007;

std::shared_ptr<TDXDataMsgSystem> systemNotice(uint8_t msgClass, uint8_t msgType,
                                               const TDXTLV& ext = TDXTLV(), uint64_t code = 9) {
    TDXTLV t = messageTlv(
        {.code = code, .flags = flagsOf(msgClass, msgType), .sender = kSender, .from = 0x55}, ext);
    auto generic = TDXDataMsg::initWithTlv(&t);
    return std::dynamic_pointer_cast<TDXDataMsgSystem>(TDXDataMsg::parseSystemMsg(generic));
}

std::string shown(const std::shared_ptr<TDXDataMsg>& m) {
    return m && m->hasText() ? m->text()->showText() : std::string();
}

std::vector<uint64_t> codesOf(TDXDataText& t) {
    std::vector<uint64_t> out;
    for (auto& p : t.array)
        if (p->code) out.push_back(p->code);
    return out;
}

TDXBytes packedLE(std::initializer_list<std::pair<uint64_t, int>> fields) {
    TDXBytes b;
    for (auto [v, width] : fields)
        for (int k = 0; k < width; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
    return b;
}

// An item of a picture: the media record in 0x8408 and its MD5 in 0x860F.
TDXBytes photoItem(uint64_t mediaCode, const std::string& md5) {
    TDXTLV item;
    item.addTagWithData(0x8408, mediaRecord(mediaCode, 1, 0, 0, 100, 3, 2));
    item.addTagWithString(0x860F, md5);
    return item.data();
}

}  // namespace

using MsgSystem = MsgTest;

TEST_F(MsgSystem, TitlesAndTextsByClassAndType) {
    TDXTLV role;
    role.addTagWithString(0x2CE, "船长");
    TDXTLV recycled;
    recycled.addTagWithInt(0x29D, 120);
    TDXTLV caught;
    caught.addTagWithLargeInt(0x152, 0x71);
    caught.addTagWithLargeInt(0x328, 0x72);
    TDXTLV caughtAll = caught;
    caughtAll.addTagWithByte(0x2A8, 1);
    TDXTLV refused;
    refused.addTagWithByte(0x2AA, 0);
    refused.addTagWithString(0x292, "照片模糊");
    TDXTLV dissolved;
    dissolved.addTagWithInt(0x2BA, 30);
    TDXTLV audit;
    audit.addTagWithByte(0x1438, 9);
    audit.addTagWithString(0x1437, "缺少材料");
    TDXTLV auditOpen;
    auditOpen.addTagWithByte(0x1438, 0);
    TDXTLV auditOdd;
    auditOdd.addTagWithByte(0x1438, 5);
    TDXTLV transfer;
    transfer.addTagWithLargeInt(0x30, 0x91);
    transfer.addTagWithInt(0x1453, 1234);
    TDXTLV obstacle;
    obstacle.addTagWithInt(0x2B8, 40);
    obstacle.addTagWithByte(0x296, 51);
    TDXTLV noObstacle;
    noObstacle.addTagWithInt(0x2B8, 40);
    noObstacle.addTagWithByte(0x296, 7);
    TDXTLV bail;
    bail.addTagWithInt(0xA0A, 1);
    struct Case {
        uint8_t cls, type;
        TDXTLV ext;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {12, 41, {}, "系统消息", "个人资料更新成功"},
        {12, 42, role, "角色分配", "船长"},
        {12, 45, recycled, "回收消息", "系统为您回收了120g鱼"},
        {12, 46, caught, "被捞提醒", "的"},
        {12, 46, caughtAll, "被捞提醒", "被钓光了"},
        {12, 47, refused, "审核结果", "营业执照审核未通过：照片模糊"},
        {12, 49, {}, "身份变更", "您被取消鱼网消息接收者身份"},
        {2, 32, {}, "", "您投放的物品被捞了"},
        {200, 37, dissolved, "解散群", "该群已被解散,您获得30克散伙鱼"},
        {200, 37, {}, "解散群", "该群已被解散"},
        {200, 45, {}, "群主变更", "您已被设置为群主"},
        {23, 32, {}, "新手礼包", "恭喜您获得新手礼包道具"},
        {27, 35, bail, "游戏消息", "您被朋友保释成功~\n为表示祝贺在您的鱼缸放了一条保释鱼!"},
        {27, 35, {}, "游戏消息", "虽没有保释成功但恭喜您刑满释放，下次可别再被抓啦!"},
        {27, 34, {}, "游戏消息", "今日偷菜失败~\n且被御膳房总管抓了个正着!"},
        {28, 32, audit, "", "审核状态：未提交审核\n描述：缺少材料"},
        {28, 32, auditOpen, "", "审核状态：待审核"},
        {28, 32, auditOdd, "", "审核状态：未知"},
        {28, 33, transfer, "", "给你转账:￥12.34元"},
        {28, 37, {}, "", "收到了钱包充值消息"},
        {30, 35, {}, "", "您已被移除该居住圈"},
        {33, 34, obstacle, "", "前方40m有加油站"},
        {33, 34, noObstacle, "", "前方40m有"},
        {33, 35, noObstacle, "", "前方40m发生事故"},
        {33, 60, {}, "", "分享拉力赛"},
        {14, 40, {}, "日记栏消息", "让每天都成为有收获的一天"},
    };
    for (const auto& c : cases) {
        auto n = systemNotice(c.cls, c.type, c.ext);
        ASSERT_NE(n, nullptr) << int(c.cls);
        EXPECT_EQ(n->typeName, c.title) << int(c.cls) << "/" << int(c.type);
        EXPECT_NE(shown(n).find(c.text), std::string::npos)
            << int(c.cls) << "/" << int(c.type) << ": " << shown(n);
    }

    auto wallet = systemNotice(28, 33, transfer);
    EXPECT_EQ(codesOf(*wallet->msgSenderName()), std::vector<uint64_t>{0x91});
    auto land = systemNotice(12, 46, caught);
    EXPECT_EQ(codesOf(*land->text()), (std::vector<uint64_t>{0x71, 0x72}));
    EXPECT_EQ(shown(land).find("被钓光了"), std::string::npos);
    // A refusal without a reason ends at the verdict.
    EXPECT_EQ(shown(systemNotice(12, 47)), "营业执照审核未通过");
    EXPECT_EQ(systemNotice(12, 47, refused)->msgSender, 0u) << "the sender becomes tag 0x32";
}

TEST_F(MsgSystem, NoticesWithoutTextOfTheirOwnFallBackToTheMessageParse) {
    // Type 2 is a revoke, whose line the message record builds.
    for (auto [cls, type] : std::vector<std::pair<uint8_t, uint8_t>>{
             {12, 42}, {12, 50}, {26, 2}, {200, 46}, {30, 34}, {12, 2}}) {
        auto n = systemNotice(cls, type);
        ASSERT_NE(n, nullptr);
        const std::string text = shown(n);
        if (type == 2)
            EXPECT_NE(text.find("撤回了一条消息"), std::string::npos) << int(cls);
        else
            EXPECT_EQ(text, "") << int(cls) << "/" << int(type);
    }
    EXPECT_EQ(systemNotice(12, 42)->typeName, "角色分配");
    EXPECT_TRUE(systemNotice(12, 50)->mArrSaltSend.empty());
    // A diary notice never builds the message record's own line, revoke or not.
    EXPECT_EQ(shown(systemNotice(14, 2)), "让每天都成为有收获的一天");
}

TEST_F(MsgSystem, RunningModeZeroShowsUnexpectedNotices) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const uint8_t was = theme.runingMode();
    TDXTLV noRoom;
    noRoom.addTagWithLargeInt(0x33, 0x66);
    theme.setRuningMode(0);
    EXPECT_EQ(shown(systemNotice(28, 40)), "收到了钱包未处理消息:28->40");
    auto failed = systemNotice(200, 53, noRoom);
    EXPECT_EQ(shown(failed), "0:怎么会有空数据过来");
    EXPECT_EQ(failed->dataRoom->code, 0x66u);
    theme.setRuningMode(1);
    EXPECT_EQ(shown(systemNotice(28, 40)), "");
    EXPECT_EQ(shown(systemNotice(200, 53, noRoom)), "");
    theme.setRuningMode(was);
}

TEST_F(MsgSystem, SilverFishRecordsInElementOrder) {
    TDXTLV sent;
    sent.addTagWithData(0x28B, packedLE({{0x81, 8}, {1999, 4}}));
    sent.addTagWithData(0x28B, packedLE({{0x82, 8}}));  // short: the weight reads 0
    auto back = systemNotice(12, 50, sent);
    ASSERT_EQ(back->mArrSaltSend.size(), 2u);
    EXPECT_EQ(back->mArrSaltSend[0]->code, 0x81u);
    EXPECT_EQ(back->mArrSaltSend[1]->weight, 0u);
    EXPECT_NE(shown(back).find("”1999g的银鱼"), std::string::npos) << shown(back);
    EXPECT_EQ(codesOf(*back->text()), (std::vector<uint64_t>{0x81, 0x82}));

    TDXTLV expired;
    expired.addTagWithData(0x28B, packedLE({{0x83, 8}, {1999, 8}}));
    expired.addTagWithData(0x28B, packedLE({{0x84, 8}, {5000, 8}}));
    auto gone = systemNotice(12, 51, expired);
    ASSERT_EQ(gone->mArrSalt.size(), 2u);
    const std::string lines = shown(gone);
    const size_t first = lines.find("”的1g银鱼已过期\n");
    EXPECT_NE(first, std::string::npos) << lines;
    EXPECT_GT(lines.find("”的5g银鱼已过期\n"), first) << lines;
}

TEST_F(MsgSystem, RoomNoticesCarryTheirRoom) {
    TDXTLV apply;
    apply.addTagWithString(0x2CE, "让我进去");
    apply.addTagWithLargeInt(0x800, 0x501);
    apply.addTagWithString(0x903, "钓友群");
    auto n = systemNotice(200, 51, apply);
    EXPECT_EQ(n->msgDesc, "让我进去");
    EXPECT_EQ(n->dataRoom->code, 0x501u);
    EXPECT_EQ(n->dataRoom->roomName, "钓友群");
    EXPECT_EQ(n->dataPlayer->playerCode, kSender);
    EXPECT_EQ(codesOf(*n->text()), (std::vector<uint64_t>{kSender, 0x501}));
    EXPECT_NE(n->typeNameText()->showText().find("申请加入群 "), std::string::npos);

    TDXTLV invite;
    invite.addTagWithLargeInt(0x291, 0x77);
    auto inv = systemNotice(200, 50, invite);
    EXPECT_EQ(inv->invitorCode, 0x77u);
    EXPECT_EQ(inv->dataRoom->code, kSender);
    EXPECT_EQ(codesOf(*inv->typeNameText()), std::vector<uint64_t>{0x77});

    // The title text is built once from the title and then kept.
    auto owner = systemNotice(200, 45);
    EXPECT_EQ(owner->typeNameText()->showText(), "群主变更");
    owner->typeName = "别的";
    EXPECT_EQ(owner->typeNameText()->showText(), "群主变更");
    EXPECT_EQ(systemNotice(33, 32)->typeNameText(), nullptr);
}

TEST_F(MsgSystem, MeetingGreetingAndLandPokerResult) {
    TDXTLV hello;
    hello.addTagWithInt(0x30B, 800);
    hello.addTagWithInt(0x2C2, 12);
    hello.addTagWithByte(0x10C, 1);
    auto greet = systemNotice(24, 33, hello);
    EXPECT_EQ(greet->tripDistance, 800u);
    EXPECT_EQ(greet->sex, 1);
    EXPECT_EQ(codesOf(*greet->text()).front(), kSender);
    EXPECT_EQ(codesOf(*greet->dataTextDesc).size(), 1u) << "the fish, without the sender";

    auto poker = [&](uint64_t seat2, size_t scoreBytes) {
        TDXTLV ext;
        ext.addTagWithLargeInt(0x152, 0x61);
        TDXBytes scores = packedLE({{uint32_t(-5), 4}, {7, 4}, {9, 4}, {11, 4}});
        scores.resize(scoreBytes);
        ext.addTagWithData(0x2B8, scores);
        ext.addTagWithData(0x28B, packedLE({{0x1, 8}, {0x2, 8}, {seat2, 8}, {0x4, 8}}));
        ext.addTagWithLargeInt(0x30, 0x2);
        return systemNotice(24, 35, ext);
    };
    auto mine = poker(kSelf, 16);
    EXPECT_EQ(shown(mine), "牌局结果");
    EXPECT_EQ(mine->mArrScore, (std::vector<int32_t>{-5, 7, 9, 11}));
    EXPECT_EQ(mine->dataPoker->mArrScore, mine->mArrScore);
    EXPECT_EQ(mine->selfScore, 9u);
    EXPECT_EQ(mine->winnerCode, 0x2u);
    EXPECT_EQ(mine->landCode, 0x61u);
    EXPECT_EQ(poker(0x3, 16)->selfScore, 0u);
    // A short score value reads the missing scores as 0.
    EXPECT_EQ(poker(kSelf, 6)->mArrScore, (std::vector<int32_t>{-5, 7, 0, 0}));
}

TEST_F(MsgSystem, FishTicketIsMarkedOnceWhenOlderOrNewerThanTwoHours) {
    const int64_t now = world.now / 1000000;
    TDXTLV ticket;
    ticket.addTagWithInt(0x2BA, 300);
    ticket.addTagWithShort(0x334, 5);
    ticket.addTagWithLargeInt(0x32, 0x31);
    ticket.addTagWithLargeInt(0x30, 0x41);
    ticket.addTagWithLargeInt(0x153, 0x51);
    struct Case {
        int64_t age;
        bool marked;
    };
    for (auto c : {Case{7200, false}, Case{7201, true}, Case{-7201, true}, Case{0, false}}) {
        world.posted.clear();
        auto n = systemNotice(27, 32, ticket, static_cast<uint64_t>(now - c.age));
        EXPECT_EQ(n->flagOperated, c.marked ? 1 : 0) << c.age;
        EXPECT_EQ(world.posted.size(), c.marked ? 1u : 0u) << c.age;
        EXPECT_EQ(n->media()->entityCode(), 0x31u);
        EXPECT_EQ(n->ticketCode, 0x41u);
        EXPECT_NE(shown(n).find("您今日消费获得300g"), std::string::npos);
    }
    // Already marked: nothing is stored again.
    TDXTLV marked = ticket;
    marked.addTagWithLargeInt(0x8B00, 1);
    world.posted.clear();
    auto n = systemNotice(27, 32, marked, static_cast<uint64_t>(now - 9000));
    EXPECT_EQ(n->flagOperated, 1);
    EXPECT_TRUE(world.posted.empty());
}

TEST_F(MsgSystem, ResidentialJoinRequestAndCommunityNotice) {
    TDXTLV join;
    join.addTagWithLargeInt(0x33, 0x21);
    join.addTagWithLargeInt(0x152, 0x22);
    join.addTagWithString(0x100, "阿海");
    join.addTagWithString(0x2CE, "住三楼");
    join.addTagWithByte(0x296, 3);
    join.addTagWithInt(0x1501, 8);
    join.addTagWithData(0x8408, photoItem(0x1, "00112233445566778899aabbccddeeff"));
    auto req = systemNotice(30, 32, join);
    EXPECT_EQ(shown(req), "我是阿海，我想加入社区");
    EXPECT_EQ(req->applyReason, "住三楼");
    EXPECT_EQ(req->dataResident->liveCode, 0x22u);
    EXPECT_EQ(req->dataResident->floor, 0u) << "type 3 carries no address inside the community";
    ASSERT_EQ(req->mArrObject.size(), 1u);
    EXPECT_EQ(codesOf(*req->typeNameText()), std::vector<uint64_t>{0x22});
    TDXTLV owner;
    owner.addTagWithByte(0x296, 1);
    owner.addTagWithInt(0x1501, 8);
    EXPECT_EQ(systemNotice(30, 32, owner)->dataResident->floor, 8u);

    TDXTLV notice;
    notice.addTagWithLargeInt(0x30, 0x44);
    notice.addTagWithString(0x347, "停水");
    notice.addTagWithString(0x2CE, "明天停水");
    for (int i = 0; i < 3; ++i)
        notice.addTagWithData(0x8408, photoItem(0x10 + i, "ffeeddccbbaa99887766554433221100"));
    auto sec = systemNotice(30, 39, notice);
    EXPECT_EQ(shown(sec), "明天停水");
    EXPECT_EQ(sec->landCode, 0x44u);
    ASSERT_EQ(sec->dataSec->mArrPhoto.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto tag = std::dynamic_pointer_cast<TDXDataMediaTag>(sec->dataSec->mArrPhoto[i]);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->code, 0x10u + i);
        EXPECT_EQ(tag->pullTag, 10);
        EXPECT_EQ(tag->mD5_32, "ffeeddccbbaa99887766554433221100");
    }
}

TEST_F(MsgSystem, DiaryNoticeReadsBothCodeLists) {
    TDXTLV ext;
    ext.addTagWithData(0x32, packedLE({{0x1, 8}, {0x2, 8}, {0x3, 3}}));
    ext.addTagWithData(0x32F, packedLE({{0x4, 8}}));
    EXPECT_EQ(systemNotice(14, 32, ext)->mArrCodes, (std::vector<uint64_t>{0x1, 0x2, 0x4}));
    TDXTLV entity;
    entity.addTagWithLargeInt(0x32F, 0x9);
    EXPECT_EQ(systemNotice(14, 34, entity)->media()->entityCode(), 0x9u);
}
