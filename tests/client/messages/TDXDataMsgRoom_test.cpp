#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/core/TDXCode.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMsg.h"

namespace {

uint64_t roomCode() {
    TDXCode c;
    c.setType(5);
    c.setNumber(3);
    return static_cast<uint64_t>(c.data());
}

std::shared_ptr<TDXDataMsgRoom> roomEvent(uint8_t type, const TDXTLV& ext, uint8_t cls = 200) {
    TDXTLV t = messageTlv({.code = 10,
                           .flags = flagsOf(cls, type),
                           .receiver = 0x71,
                           .sender = 0x70,
                           .from = roomCode()},
                          ext);
    return TDXDataMsg::initWithTlv<TDXDataMsgRoom>(&t);
}

// The literal words of a line, and the codes of its name parts in order.
std::string words(const std::shared_ptr<TDXDataText>& t) {
    std::string s;
    for (auto& p : t->array)
        if (p->code == 0) s += p->textShow();
    return s;
}
std::vector<uint64_t> codes(const std::shared_ptr<TDXDataText>& t) {
    std::vector<uint64_t> c;
    for (auto& p : t->array)
        if (p->code != 0) c.push_back(p->code);
    return c;
}

}  // namespace

using RoomEvent = MsgTest;

TEST_F(RoomEvent, LinesOfRoomEvents) {
    struct Case {
        uint8_t type;
        std::function<void(TDXTLV&)> tags;
        std::string words;
        std::vector<uint64_t> names;
    };
    const Case cases[] = {
        {34, [](TDXTLV& e) { e.addTagWithLargeInt(0x33, 0x72); }, "邀请了进群", {0x70, 0x72}},
        {36,
         [](TDXTLV& e) { e.addTagWithInt(0x2C0, 1), e.addTagWithLargeInt(0x33, 0x72); },
         "取消了管理员 ",
         {0x70, 0x72}},
        {36, [](TDXTLV& e) { e.addTagWithLargeInt(0x33, 0x72); }, "被设置为群管理员", {0x72}},
        {38, [](TDXTLV& e) { e.addTagWithLargeInt(0x33, 0x72); }, "已离开群", {0x72}},
        {39, [](TDXTLV&) {}, "退出了聊天室", {0x70}},
        {40, [](TDXTLV& e) { e.addTagWithString(0x100, "新名"); }, "修改群昵称‘新名’", {0x70}},
        {42, [](TDXTLV& e) { e.addTagWithInt(0x2BA, 500); }, "向聊天室捐鱼500g", {0x70}},
        {45, [](TDXTLV&) {}, "您被设为群主", {0x70}},
        {47, [](TDXTLV& e) { e.addTagWithInt(0x2CA, 3); }, "加入聊天室，角色为:3", {0x70}},
        {48, [](TDXTLV& e) { e.addTagWithInt(0x2CA, 4); }, "角色修改为:4", {0x70}},
        {50, [](TDXTLV& e) { e.addTagWithLargeInt(0x291, 0x73); }, "邀请了", {0x73, 0x71}},
        {52, [](TDXTLV&) {}, "进入群", {0x70}},
        {54,
         [](TDXTLV& e) { e.addTagWithString(0x100, "店"); },
         "欢迎您的光临，祝您用餐愉快！",
         {}},
        {55, [](TDXTLV& e) { e.addTagWithString(0x2CE, "服务器的话"); }, "服务器的话", {}},
        {56, [](TDXTLV& e) { e.addTagWithLargeInt(0x2BA, 9); }, "[比特鱼]", {}},
        {57,
         [](TDXTLV& e) { e.addTagWithLargeInt(0x2BA, 30), e.addTagWithLargeInt(0x33, 0x74); },
         "获得了30g比特鱼",
         {0x74}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        TDXTLV ext;
        c.tags(ext);
        auto m = roomEvent(c.type, ext);
        EXPECT_TRUE(m->isSessionSpecial);
        EXPECT_EQ(words(m->text()), c.words);
        EXPECT_EQ(codes(m->text()), c.names);
        EXPECT_EQ(m->text()->elementCode, roomCode());
    }
    TDXThemeConfig::sharedInstance().setRuningMode(0);
    auto quiet = roomEvent(37, TDXTLV());
    EXPECT_EQ(words(quiet->text()), "class:200 type:37") << "no event line: the base text";
    auto blank = roomEvent(55, TDXTLV());
    EXPECT_TRUE(blank->text()->array.empty() || words(blank->text()).rfind("class:", 0) == 0);
}

TEST_F(RoomEvent, SettingChangesShowTheFirstSetting) {
    struct Case {
        std::function<void(TDXTLV&)> tags;
        std::string words;
    };
    const Case cases[] = {
        {[](TDXTLV& e) { e.addTagWithByte(0x902, 1), e.addTagWithByte(0x901, 0); },
         "修改群设置:禁止自由进入群"},
        {[](TDXTLV& e) { e.addTagWithByte(0x904, 1); }, "修改群设置:群主和管理可邀请群成员"},
        {[](TDXTLV& e) { e.addTagWithString(0x903, "新群名"); }, "修改群设置:新群名"},
        {[](TDXTLV& e) { e.addTagWithByte(0x906, 20); }, "修改群设置:设置冒泡鱼克数为:20"},
        {[](TDXTLV& e) { e.addTagWithLargeInt(0x907, 0); }, "修改群设置:取消赞助商"},
        {[](TDXTLV& e) { e.addTagWithByte(0x908, 1); }, "修改群设置:永久禁言"},
        {[](TDXTLV& e) { e.addTagWithString(0x103, "签名"); }, "修改群设置:群签名”签名“"},
        {[](TDXTLV&) {}, "修改群设置:"},
    };
    for (const auto& c : cases) {
        TDXTLV ext;
        c.tags(ext);
        EXPECT_EQ(words(roomEvent(35, ext)->text()), c.words);
    }
    TDXTLV silence;
    silence.addTagWithByte(0x908, 2);
    EXPECT_EQ(words(roomEvent(35, silence)->text()).rfind("修改群设置:暂时禁言至:", 0), 0u);
}

TEST_F(RoomEvent, DonationsAndCarsMakeTheirCompanionCards) {
    TDXTLV bombs;
    bombs.addTagWithInt(0x2BA, 100);
    bombs.addTagWithInt(0x517, 3);
    auto donation = roomEvent(42, bombs);
    EXPECT_EQ(donation->bombCount, 3u);
    EXPECT_EQ(donation->poolImage, "ic_board_pool_bomb");
    EXPECT_EQ(words(donation->media()->dataText), "随机获得3份炸药");
    ASSERT_TRUE(donation->mDicCache.count("msg"));
    auto plain = roomEvent(42, TDXTLV());
    EXPECT_FALSE(plain->mDicCache.count("msg"));
    EXPECT_EQ(plain->media()->dataText, nullptr);

    TDXTLV car;
    car.addTagWithLargeInt(0x30, 0x55);
    car.addTagWithByte(0x125, 1);
    car.addTagWithLargeInt(0x907, 0x66);
    car.addTagWithLargeInt(0x2EB, 0x77);
    auto arrival = roomEvent(44, car);
    EXPECT_EQ(words(arrival->text()), "开着闪亮出场");
    EXPECT_TRUE(arrival->carComming);
    ASSERT_TRUE(arrival->mDicCache.count("msg"));
    auto companion =
        std::dynamic_pointer_cast<TDXDataMsgRoom>(std::any_cast<TDXMsg>(arrival->mDicCache["msg"]));
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->paperCode, 0x77u);
    EXPECT_EQ(companion->media()->entityCode(), 0x66u);

    car.addTagWithByte(0x8B03, 1);  // the drop was already shown
    EXPECT_FALSE(roomEvent(44, car)->carComming);

    auto bubble = roomEvent(44, TDXTLV());
    EXPECT_EQ(words(bubble->text()), "获得冒泡鱼");
    EXPECT_EQ(bubble->media()->fishName()->array.at(0)->code, TDXCode::getFishCode(265));
    EXPECT_FALSE(bubble->mDicCache.count("msg"));
}

TEST_F(RoomEvent, FishDropIsDoneOnceEverybodyGrabbed) {
    TDXTLV fish;
    fish.addTagWithInt(0x29D, 3);
    TDXTLV ext;
    ext.addTagWithData(0x304, fish.data());
    auto drop = roomEvent(36, ext, 16);
    ASSERT_EQ(drop->media()->fishCount, 3u);
    EXPECT_EQ(drop->flagOperated, 0);
    auto server = TDXData::init<TDXDataMsgRoom>();
    server->msgCode = server->msgSendID = 9;
    server->joinCount = 3;
    drop->updateServer(*server);
    EXPECT_EQ(drop->flagOperated, 0) << "no server code yet";
    server->msgCode = 10;
    drop->updateServer(*server);
    EXPECT_EQ(drop->joinCount, 3u);
    EXPECT_EQ(drop->flagOperated, 1);
}
