#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/core/TDXCode.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"

namespace {

std::shared_ptr<TDXDataMsgPlayer> playerEvent(uint8_t msgClass, uint8_t msgType, const TDXTLV& ext,
                                              uint64_t sender, uint64_t channelBits = 0) {
    TDXTLV t = messageTlv({.code = 9,
                           .flags = flagsOf(msgClass, msgType, channelBits << 25),
                           .receiver = 0x66,
                           .sender = sender,
                           .from = 0x66},
                          ext);
    return TDXDataMsg::initWithTlv<TDXDataMsgPlayer>(&t);
}

// The plain texts of a display text, joined; element parts show as "<code>".
std::string plain(TDXDataText& t) {
    std::string out;
    for (auto& p : t.array) out += p->code ? "<" + std::to_string(p->code) + ">" : p->textShow();
    return out;
}

}  // namespace

class MsgPlayerEvents : public MsgTest {
protected:
    void SetUp() override {
        MsgTest::SetUp();
        TDXDataText::sources().signName = [](uint8_t s) { return "章" + std::to_string(s); };
        TDXDataMsgSysFriend::charmName() = [](uint16_t c) { return "符" + std::to_string(c); };
    }
    void TearDown() override {
        TDXDataText::sources().signName = nullptr;
        TDXDataMsgSysFriend::charmName() = nullptr;
        MsgTest::TearDown();
    }
};

TEST_F(MsgPlayerEvents, EventLinesByClassAndType) {
    TDXTLV milligrams;
    milligrams.addTagWithInt(0x2BA, 2500);
    milligrams.addTagWithInt(0x312, 7);
    TDXTLV stuck;
    stuck.addTagWithByte(0x296, 3);
    TDXTLV stuckOver = stuck;
    stuckOver.addTagWithByte(0x602, 1);
    stuckOver.addTagWithLargeInt(0x802, 0x44);
    TDXTLV covered;
    covered.addTagWithLargeInt(0x802, 0x44);
    covered.addTagWithByte(0x602, 2);
    covered.addTagWithLargeInt(0x291, 0x45);
    TDXTLV charmed;
    charmed.addTagWithShort(0x312, 850);
    TDXTLV merchant;
    merchant.addTagWithString(0x2CE, "送您一条鱼");
    merchant.addTagWithInt(0x2BA, 2);
    struct Case {
        uint8_t cls, type;
        TDXTLV ext;
        uint64_t sender;
        uint64_t channel;
        std::string text;
    };
    const Case cases[] = {
        {16, 37, milligrams, kOther, 0, "送我<fish>2g"},
        {1, 33, TDXTLV(), kOther, 0, "你们已是好友了，赶快来聊天吧"},
        {1, 37, stuck, kSelf, 0, "您贴给对方一个“章3”"},
        {1, 37, stuckOver, kOther, 0, "贴给你一个“章3”覆盖了<68>的“章1”"},
        {1, 38, covered, kOther, 0, "<68>的“章2”被<69>覆盖"},
        {1, 40, charmed, kSelf, 0, "您赠给对方一个符850"},
        {12, 65, TDXTLV(), kSelf, 2, "WindowsVelto已登录"},
        {12, 66, TDXTLV(), kSelf, 1, "网页Velto已退出"},
        {202, 34, TDXTLV(), kOther, 0, "回馈您一条[贵宾鱼]"},
        {202, 32, merchant, kOther, 0, "送您一条鱼"},
        {16, 41, TDXTLV(), kSelf, 0, "您赠送给<102>一条银鱼"},
    };
    for (const auto& c : cases) {
        auto m = playerEvent(c.cls, c.type, c.ext, c.sender, c.channel);
        ASSERT_TRUE(m->hasText()) << int(c.cls) << "/" << int(c.type);
        std::string got = plain(*m->text());
        // Fish parts are element parts of the fish's code.
        const std::string fish = "<" + std::to_string(TDXCode::getFishCode(7)) + ">";
        if (auto at = got.find(fish); at != std::string::npos)
            got.replace(at, fish.size(), "<fish>");
        EXPECT_EQ(got, c.text) << int(c.cls) << "/" << int(c.type);
    }
    auto gift = playerEvent(16, 37, milligrams, kOther);
    EXPECT_EQ(gift->media()->fishWeight, 2u);
    EXPECT_EQ(gift->media()->fishReceiver, 0x66u);
}

TEST_F(MsgPlayerEvents, UnknownKindsAndMissingTextsFallBackToTheMessage) {
    TDXTLV text;
    text.addTagWithString(0x8004, "hello");
    auto plainMsg = playerEvent(100, 32, text, kOther);
    auto unknown = playerEvent(1, 36, text, kOther);
    EXPECT_EQ(unknown->hasText(), plainMsg->hasText());
    EXPECT_EQ(unknown->media()->text, "hello");

    TDXTLV food;
    food.addTagWithInt(0x2BA, 3);
    food.addTagWithInt(0x296, 12);
    food.addTagWithLargeInt(0x32, 0x88);
    auto f = playerEvent(27, 36, food, kOther);
    EXPECT_EQ(f->media()->fishCount, 3u);
    EXPECT_EQ(f->media()->fishType, 12u);
    EXPECT_EQ(f->media()->entityCode(), 0x88u);
}

TEST_F(MsgPlayerEvents, SilverFishExpiresAfterSevenDays) {
    TDXTLV salt;
    salt.addTagWithInt(0x290, 1000);
    salt.addTagWithInt(0x314, 500);
    salt.addTagWithByte(0x891A, 1);
    auto m = playerEvent(16, 41, salt, kOther);
    EXPECT_EQ(m->fishSaltSendTime, 1000u);
    EXPECT_EQ(m->flagOperated, 1);
    EXPECT_EQ(m->media()->fishWeight, 500u);
    EXPECT_FALSE(m->isSaltExpired(1000 + 604800));
    EXPECT_TRUE(m->isSaltExpired(1000 + 604801));
}
