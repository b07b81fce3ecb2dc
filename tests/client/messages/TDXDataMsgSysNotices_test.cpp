#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MsgFixture.h"
#include "client/core/TDXClientEnv.h"
#include "client/messages/model/TDXDataMsg.h"
#include "platform/base/defaults.h"
#include "platform/base/json.h"

namespace {

constexpr uint64_t kNoticeSender = 0x2000000008;

TDXMsg notice(uint8_t msgClass, uint8_t msgType, const TDXTLV& ext = TDXTLV()) {
    TDXTLV t = messageTlv(
        {.code = 9, .flags = flagsOf(msgClass, msgType), .sender = kNoticeSender, .from = 0x55},
        ext);
    return TDXDataMsg::parseSystemMsg(TDXDataMsg::initWithTlv(&t));
}

template <class T>
std::shared_ptr<T> noticeAs(uint8_t msgClass, uint8_t msgType, const TDXTLV& ext = TDXTLV()) {
    auto n = std::dynamic_pointer_cast<T>(notice(msgClass, msgType, ext));
    EXPECT_NE(n, nullptr) << int(msgClass);
    return n;
}

std::string lineOf(const TDXMsg& m) {
    return m && m->hasText() ? m->text()->showText() : std::string();
}

std::vector<uint64_t> partCodes(TDXDataText& t) {
    std::vector<uint64_t> out;
    for (auto& p : t.array)
        if (p->code) out.push_back(p->code);
    return out;
}

TDXTLV noticeTags(std::initializer_list<std::tuple<uint16_t, uint64_t, int>> values) {
    TDXTLV t;
    for (auto [tag, v, width] : values) {
        if (width == 1) t.addTagWithByte(tag, static_cast<uint8_t>(v));
        if (width == 2) t.addTagWithShort(tag, static_cast<uint16_t>(v));
        if (width == 4) t.addTagWithInt(tag, static_cast<uint32_t>(v));
        if (width == 8) t.addTagWithLargeInt(tag, v);
    }
    return t;
}

}  // namespace

using MsgSysNotices = MsgTest;

TEST_F(MsgSysNotices, PurchasesNameTheirItems) {
    struct Case {
        uint8_t type;
        TDXTLV ext;
        const char* title;
        const char* icon;
        const char* text;
    };
    const Case cases[] = {
        {32, noticeTags({{0x296, 0, 1}, {0x29D, 3, 4}}), "鱼章购买", "ic_msg_shop_seal",
         "您成功购买海螺章3个"},
        {32, noticeTags({{0x296, 7, 1}, {0x29D, 1, 4}}), "鱼章购买", "ic_msg_shop_seal",
         "您成功购买鱼帝章1个"},
        {32, noticeTags({{0x296, 8, 1}, {0x29D, 1, 4}}), "鱼章购买", "ic_msg_shop_seal",
         "您成功购买章1个"},
        {33, noticeTags({{0x296, 1, 1}, {0x29D, 2, 4}}), "鱼符购买", "ic_msg_shop_symbol",
         "您已成功购买鱼缘符2个"},
        {33, noticeTags({{0x296, 0, 1}, {0x29D, 2, 4}}), "鱼符购买", "ic_msg_shop_symbol",
         "您已成功购买2个"},
        {34, noticeTags({{0x29D, 4, 4}}), "鱼鳞购买", "", "您成功购买鱼鳞4组"},
        {35, noticeTags({{0x2B4, 0, 1}, {0x29D, 1, 4}}), "鱼竿购买", "ic_msg_shop_pod",
         "您已成功购买一级鱼竿1根"},
        {35, noticeTags({{0x2B4, 8, 1}, {0x29D, 1, 4}}), "鱼竿购买", "ic_msg_shop_pod",
         "您已成功购买日煞竿1根"},
        {35, noticeTags({{0x2B4, 9, 1}, {0x29D, 1, 4}}), "鱼竿购买", "ic_msg_shop_pod",
         "您已成功购买1根"},
        {36, noticeTags({{0x2B4, 3, 1}, {0x29D, 2, 4}}), "鱼网购买", "ic_msg_shop_net",
         "您已成功购买3级鱼网2张"},
        {37, noticeTags({{0x170, 0x99, 8}, {0x2BA, 500, 4}}), "充鱼成功", "ic_msg_shop_recharge",
         "您为此商户充鱼500g，已成功到账"},
        {39, noticeTags({{0x2BA, 60, 4}}), "金鳞鱼购买", "ic_msg_shop_fish",
         "您已成功购买金鳞鱼60g"},
        {40, noticeTags({{0x500, 0x88, 8}}), "鱼车购买", "ic_msg_shop_car", "一辆"},
        {38, {}, "", "", ""},
    };
    for (const auto& c : cases) {
        auto n = noticeAs<TDXDataMsgSysShop>(5, c.type, c.ext);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->typeName, c.title) << int(c.type);
        EXPECT_EQ(n->imgIcon, c.icon) << int(c.type);
        if (*c.text)
            EXPECT_NE(lineOf(n).find(c.text), std::string::npos) << int(c.type) << lineOf(n);
        else
            EXPECT_FALSE(n->hasText()) << int(c.type);
    }
    auto topUp = noticeAs<TDXDataMsgSysShop>(5, 37, noticeTags({{0x170, 0x99, 8}}));
    EXPECT_EQ(topUp->productID, 0x99u);
    auto name = topUp->nameText();
    EXPECT_EQ(partCodes(*name), std::vector<uint64_t>{0x99});
    EXPECT_NE(name->showText().find("*0"), std::string::npos);
    topUp->count = 4;
    EXPECT_EQ(topUp->nameText(), name) << "built once";
}

TEST_F(MsgSysNotices, CubNoticesAndAdoptionAnnouncedOnce) {
    auto& defaults = pf::UserDefaults::standard();
    defaults.remove(TDXDataMsgSysGift::kKeyAllMyGifts);
    world.notifications.clear();

    TDXBytes cub(200, 0);
    cub[0] = 0x42;
    TDXTLV adopted;
    adopted.addTagWithData(0x1100, cub);
    auto first = noticeAs<TDXDataMsgSysGift>(10, 35, adopted);
    EXPECT_EQ(first->typeName, "Pombi提醒");
    EXPECT_EQ(first->dataGift->giftCode, 0x42u);
    ASSERT_NE(first->dataGift->aData, nullptr);
    EXPECT_EQ(first->dataGift->aData->size(), 168u);
    EXPECT_EQ(lineOf(first), "恭喜您，已成功领养Pombi");
    noticeAs<TDXDataMsgSysGift>(10, 35, adopted);
    EXPECT_EQ(world.notifications, std::vector<std::string>{"key_gift_success"});
    auto stored = defaults.objectForKey(TDXDataMsgSysGift::kKeyAllMyGifts);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, pf::Json::array({0x42}));

    TDXTLV petted;
    petted.addTagWithLargeInt(0x1100, 0x43);
    petted.addTagWithInt(0x2BA, 259);
    auto pet = noticeAs<TDXDataMsgSysGift>(10, 42, petted);
    EXPECT_EQ(pet->dataGift->giftCode, 0x43u);
    EXPECT_NE(lineOf(pet).find("抚摸了该Pombi25次"), std::string::npos);
    EXPECT_EQ(partCodes(*pet->text()), std::vector<uint64_t>{kNoticeSender});

    TDXTLV shipped;
    shipped.addTagWithData(0x2B5, TDXBytes{0x10, 0x27});
    auto ship = noticeAs<TDXDataMsgSysGift>(10, 38, shipped);
    EXPECT_EQ(ship->typeName, "物流通知");
    EXPECT_EQ(lineOf(ship), "您的订单10000已发货，请查看详情");
    EXPECT_EQ(ship->dataGift->giftCode, 0u) << "a missing cub record reads as zeros";

    auto other = noticeAs<TDXDataMsgSysGift>(10, 33, adopted);
    EXPECT_EQ(other->typeName, "Pombi提醒");
    EXPECT_EQ(other->dataGift->giftCode, 0x42u);
    EXPECT_FALSE(other->hasText());
}

TEST_F(MsgSysNotices, RankingNotices) {
    EXPECT_EQ(lineOf(notice(20, 32)), "今日榜单");
    EXPECT_EQ(lineOf(notice(20, 33)), "昨日榜单");
    EXPECT_NE(lineOf(notice(20, 34, noticeTags({{0x296, 4, 1}}))).find("赞了你的豪气榜"),
              std::string::npos);
    EXPECT_NE(lineOf(notice(20, 34, noticeTags({{0x296, 5, 1}}))).find("赞了你的榜"),
              std::string::npos);
    EXPECT_FALSE(notice(20, 35)->hasText());
}

TEST_F(MsgSysNotices, PondNoticesAlwaysHaveALine) {
    const uint64_t challenger = 0x71, challenged = 0x72;
    auto duel = [&](uint32_t prop, uint32_t byProp) {
        return noticeTags({{0xC04, challenger, 8},
                           {0xC05, challenged, 8},
                           {0xC06, prop, 4},
                           {0xC07, byProp, 4},
                           {0x2C2, 5, 4}});
    };
    struct Case {
        uint8_t type;
        TDXTLV ext;
        std::vector<std::string> pieces;
        uint64_t named;
    };
    const Case cases[] = {
        {33, noticeTags({{0x515, 14, 4}}), {"您使用锁占座成功"}, 0},
        {33, {}, {"占座成功"}, 0},
        {34, duel(11, 1), {"您的炸弹战胜了", "的工兵,获得5号座位"}, challenged},
        {34, duel(0, 1), {"占座成功"}, 0},
        {35, duel(10, 2), {"您的地雷被", "的排长打败,占座失败"}, challenged},
        {35, duel(0, 0), {"占座失败"}, 0},
        {36, duel(0, 0), {"您和", "战平了"}, challenged},
        {36, duel(11, 0), {"您的炸弹和", "的鱼胶打成平手"}, challenged},
        {37, duel(0, 0), {"您被", "打败"}, challenger},
        {37, duel(16, 12), {"您占据座位的军旗被", "的炸弹鱼打败"}, challenger},
        {38, {}, {"鱼儿已经上钩了，快去收鱼吧"}, 0},
        {32, {}, {"未解析类型:class:6 - type:32"}, 0},
        {39, {}, {"未解析类型:class:6 - type:39"}, 0},
    };
    for (const auto& c : cases) {
        auto n = noticeAs<TDXDataMsgSysPool>(6, c.type, c.ext);
        ASSERT_NE(n, nullptr);
        const std::string line = lineOf(n);
        size_t at = 0;
        for (const auto& piece : c.pieces) {
            const size_t found = line.find(piece, at);
            EXPECT_NE(found, std::string::npos) << int(c.type) << ": " << line;
            if (found != std::string::npos) at = found + piece.size();
        }
        const auto codes = partCodes(*n->text());
        EXPECT_EQ(codes, c.named ? std::vector<uint64_t>{c.named} : std::vector<uint64_t>{})
            << int(c.type);
    }
    auto n = noticeAs<TDXDataMsgSysPool>(6, 34, duel(11, 1));
    EXPECT_EQ(n->seatNumber, 5u);
    EXPECT_EQ(partCodes(*n->textDefier()), std::vector<uint64_t>{challenger});
    EXPECT_EQ(partCodes(*n->textbyDefier()), std::vector<uint64_t>{challenged});
    EXPECT_EQ(TDXPondHelp::getPropName(17), "");
}
