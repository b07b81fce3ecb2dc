#include "client/core/TDXLAPIMsg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "MsgFixture.h"
#include "client/messages/api/TDXMsgVoice.h"
#include "client/messages/model/TDXDataMsg.h"
#include "platform/base/files.h"

namespace {

std::string textFor(int32_t cmd, int32_t status) {
    auto req = std::make_shared<TDXTLV>();
    req->setCmd(static_cast<uint32_t>(cmd));
    auto e = TDXDataError::errWithStatus(status, req);
    e->apiClass = apiClassOf<TDXLAPIMsg>();
    return TDXLAPIMsg::parseMoreError(*e).value_or("<none>");
}

}  // namespace

using MsgAPI = MsgTest;

TEST_F(MsgAPI, FailureTextsByCommandAndStatus) {
    struct Case {
        int32_t cmd, status;
        const char* text;
    };
    const Case cases[] = {
        {0x1005, 527, "已经领取过了"},
        {0x1014, 527, "已经参与过了"},
        {0x80D, 527, "之前已经阅读过"},
        {0x1728, 527, "已经加入过了"},
        {0x172A, 527, "已出牌"},
        {0x172F, 527, "存在旧牌局"},
        {0x802, 1186, "对方不是好友"},
        {0x80F, 1199, "不是群成员或群已解散"},
        {0x809, 1186, "检测好友失败"},
        {0x80E, 1187, "_Tag_Msg_Time 找不到"},
        {0x1005, 564, "已抢光"},
        {0xA1B, 522, "已抢完"},
        {0x805, -1, "参数错误 _Tag_Msg_Media没传递"},
        {0x805, 1, "<none>"},
        {0x1014, 521, "<none>"},
        {0x1014, 1794, "<none>"} /* never falls through to the poker table */,
        {0x172C, 527, "<none>"},
        {0x1729, 532, "不是同一个牌局"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textFor(c.cmd, c.status), c.text) << c.cmd << "/" << c.status;
}

TEST_F(MsgAPI, MinusOneFailsForMessageCommandsWithItsText) {
    auto req = std::make_shared<TDXTLV>();
    req->setCmd(0x805);
    auto e = TDXDataError::errWithStatus(-1, req);
    EXPECT_TRUE(e->succeed()) << "without a class, -1 stays the engine's success";
    e->apiClass = apiClassOf<TDXLAPIMsg>();
    EXPECT_FALSE(e->succeed());
    EXPECT_EQ(e->errDesc(), "参数错误 _Tag_Msg_Media没传递");
}

TEST_F(MsgAPI, SendPostsTheEncodedMessageAndReturnsItsEcho) {
    auto m = TDXDataMsg::init();
    m->msgFrom = 0x77;
    m->media()->setMediaClass(21);
    m->media()->text = "hi";
    TDXDataErrorPtr result;
    auto echo = TDXLAPIMsg::msgSend(m, [&](const TDXDataErrorPtr& e) { result = e; });
    ASSERT_EQ(echo, m);
    ASSERT_EQ(world.posted.size(), 1u);
    EXPECT_EQ(world.posted[0].cmd, 0x802);
    EXPECT_EQ(lastPosted().seekLargeInt(0x8902), m->msgSendID);
    EXPECT_EQ(m->msgCode, m->msgSendID);
    EXPECT_EQ(m->msgSender, kSelf);

    world.script(0x802, {{1186, {}, 0}});
    auto circle = TDXData::init<TDXDataMsgCircle>();
    EXPECT_EQ(TDXLAPIMsg::msgSend(circle, nullptr), nullptr) << "circle posts are not echoed";
    EXPECT_EQ(world.posted.size(), 2u);
    world.runUntilIdle();
    ASSERT_NE(result, nullptr);

    auto other = TDXDataMsg::init();
    other->msgClass = 7;
    EXPECT_EQ(TDXLAPIMsg::msgSend(other, nullptr), nullptr);
    EXPECT_EQ(world.posted.size(), 2u);
}

TEST_F(MsgAPI, SplitSendsNeverShareAnIdentifier) {
    std::set<uint64_t> ids;
    for (int i = 0; i < 9; ++i) {
        auto m = TDXDataMsg::init();
        m->media()->setMediaClass(1);
        TDXLAPIMsg::msgSend(m, nullptr);
        ids.insert(m->msgSendID);
    }
    EXPECT_EQ(ids.size(), 9u);
}

TEST_F(MsgAPI, GiftKindsWithoutACommandAnswerMinus100AndPostNothing) {
    for (uint8_t type : {33, 37, 46}) {
        auto gift = TDXDataMsg::init();
        gift->msgClass = 16;
        gift->msgType = type;
        TDXDataErrorPtr result;
        TDXLAPIMsg::msgSend(gift, [&](const TDXDataErrorPtr& e) { result = e; });
        world.runUntilIdle();
        ASSERT_NE(result, nullptr) << int(type);
        EXPECT_EQ(result->errStatus, -100);
        EXPECT_FALSE(result->succeed());
    }
    EXPECT_TRUE(world.posted.empty());
}

TEST_F(MsgAPI, GiftToPersonsCarriesOneIdentifierEach) {
    auto gift = TDXDataMsg::init();
    gift->msgClass = 16;
    gift->msgType = 32;
    gift->msgFrom = 0x55;
    gift->media()->fishType = 12;
    gift->media()->fishWeight = 250;
    gift->media()->mentions = {{1, "", "", false}, {2, "", "", false}, {3, "", "", false}};
    TDXLAPIMsg::msgSend(gift, nullptr);
    ASSERT_EQ(world.posted.size(), 1u);
    EXPECT_EQ(world.posted[0].cmd, 0x1004);
    TDXTLV t = lastPosted();
    auto persons = t.seekData(0x123);
    auto ids = t.seekData(0x8417);
    ASSERT_TRUE(persons && ids);
    ASSERT_EQ(ids->size(), 24u);
    EXPECT_EQ(persons->size(), 24u);
    TDXPacked p(*ids);
    EXPECT_EQ(p.u64(8), p.u64(0) + 1);
    EXPECT_EQ(p.u64(16), p.u64(0) + 2);
    EXPECT_EQ(t.seekInt(0x29D), 3u);

    auto drop = TDXDataMsg::init();
    drop->msgClass = 16;
    drop->msgType = 35;
    drop->media()->fishCount = 4;
    drop->media()->fishWeight = 250;
    TDXLAPIMsg::msgSend(drop, nullptr);
    EXPECT_EQ(lastPosted().seekInt(0x29D), 1000u);
}

TEST_F(MsgAPI, ExtensionUpdatesAndHistoryPages) {
    auto m = TDXDataMsg::init();
    m->msgCode = 5;
    m->msgFrom = 6;
    TDXTLV values;
    values.addTagWithLargeInt(0x8B00, 1);
    TDXLAPIMsg::msgUpdateExt(m, {}, values, nullptr);
    EXPECT_TRUE(world.posted.empty());
    TDXLAPIMsg::msgUpdateExt(m, {0x8B00, 0x8B03}, values, nullptr);
    ASSERT_EQ(world.posted.size(), 1u);
    EXPECT_EQ(world.posted[0].cmd, 0x81C);
    TDXTLV t = lastPosted();
    EXPECT_EQ(t.seekLargeInt(0x8012), 5u);
    EXPECT_EQ(t.seekLargeInt(0x11), 6u);
    EXPECT_EQ(*t.seekData(0x8908), values.data());
    ASSERT_TRUE(t.seekTag(0x8907));
    EXPECT_EQ(t.getAsShort(), 0x8B00);
    ASSERT_TRUE(t.nextTLV());
    EXPECT_EQ(t.getAsShort(), 0x8B03);

    TDXLAPIMsg::msgRecord(0x99, nullptr, 0, true, nullptr);
    TDXTLV page = lastPosted();
    EXPECT_EQ(world.posted.back().cmd, 0x809);
    EXPECT_EQ(page.seekByte(0x294), 0);
    EXPECT_EQ(page.seekLargeInt(0x11), 0x99u);
    EXPECT_EQ(page.seekInt(0x290), 0u);
    EXPECT_EQ(page.seekInt(0x29D), 10u);
    TDXLAPIMsg::msgRecord(0x99, nullptr, 1, false, nullptr);
    EXPECT_EQ(lastPosted().seekInt(0x29D), 50u);
    EXPECT_EQ(lastPosted().seekByte(0x294), 1);
}

TEST_F(MsgAPI, MediaPullWritesTheMainVariantAndReadsALocalHitAsFound) {
    TDXTLV ext;
    ext.addTagWithData(0x8408, mediaRecord(1, 1, 1, 0, 10, 5, 5));
    ext.addTagWithString(0x860F, "0123456789abcdef0123456789abcdef");
    TDXTLV rec = messageTlv({.code = 44, .flags = flagsOf(100, 32, 1)}, ext);
    auto m = TDXDataMsg::initWithTlv(&rec);
    TDXTLV answer;
    answer.addTagWithData(0x28B, TDXBytes{'J', 'P', 'G'});
    world.script(0x805, {{1, answer.data(), 0}});
    TDXDataErrorPtr result;
    TDXLAPIMsg::msgMediaPull(m, nullptr, 0, [&](const TDXDataErrorPtr& e) { result = e; });
    EXPECT_EQ(m->media()->progress, 1u);
    TDXTLV sent = lastPosted();
    EXPECT_EQ(sent.seekData(0x8408)->size(), 18u);
    EXPECT_EQ(sent.seekByte(0x296), 0);
    world.runUntilIdle();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->succeed());
    EXPECT_EQ(m->media()->progress, 0u);
    EXPECT_EQ(pf::readFile(*m->media()->fileName()), "JPG");

    TDXTLV bareRec = messageTlv({.code = 45, .flags = flagsOf(100, 32, 1)});
    auto bare = TDXDataMsg::initWithTlv(&bareRec);
    world.script(0x805, {{-1, {}, 0}});
    TDXLAPIMsg::msgMediaPull(bare, nullptr, 0, [&](const TDXDataErrorPtr& e) { result = e; });
    EXPECT_FALSE(lastPosted().seekTag(0x8408)) << "a bare record has no media record to send";
    world.runUntilIdle();
    EXPECT_FALSE(result->succeed());
    EXPECT_EQ(bare->media()->progress, 1u) << "a failed pull keeps its mark";
}

TEST_F(MsgAPI, VoicePullIsDecodedFromItsAmrFile) {
    TDXTLV rec = messageTlv({.code = 4294967297, .flags = flagsOf(100, 32, 1)});
    rec.addTagWithByte(0x8900, 2);
    auto m = TDXDataMsg::initWithTlv(&rec);
    std::string decodedFrom;
    TDXMsgVoice::decoder() = [&](const std::string& amr, const std::string& target) {
        decodedFrom = amr;
        return pf::writeFileAtomic(target, "WAV");
    };
    TDXTLV answer;
    answer.addTagWithData(0x28B, TDXBytes{'A', 'M', 'R'});
    world.script(0x805, {{0, answer.data(), 0}});
    TDXLAPIMsg::msgMediaPull(m, nullptr, 0, nullptr);
    world.runUntilIdle();
    TDXMsgVoice::decoder() = nullptr;
    EXPECT_EQ(decodedFrom, *m->media()->filePath() + "/4294967297.amr");
    EXPECT_FALSE(std::filesystem::exists(decodedFrom));
    EXPECT_EQ(pf::readFile(*m->media()->fileName()), "WAV");
}
