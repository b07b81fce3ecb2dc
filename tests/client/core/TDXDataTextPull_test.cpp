#include <gtest/gtest.h>

#include "FakeEngine.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "platform/graphics/attributed_string.h"

namespace {

uint64_t player(uint64_t n) {
    return n;
}  // type 0

TDXBytes basicAnswer(uint64_t code, const std::string& name) {
    TDXBytes rec(104, 0);
    for (int k = 0; k < 8; ++k) rec[k] = static_cast<uint8_t>(code >> (8 * k));
    rec[33] = 4;
    std::copy(name.begin(), name.end(), rec.begin() + 44);
    TDXTLV t;
    t.addTagWithData(651, rec);
    return t.data();
}

struct Pull : ::testing::Test {
    fake::World world;
    int dispCalls = 0;
    int memberCalls = 0;
    std::map<uint64_t, std::string> dispNames;
    std::map<uint64_t, std::string> memberNames;
    std::vector<std::pair<bool, TDXText>> notified;

    Pull() {
        TDXClientEnv::setOffline(false);
        TDXDataText::cleanSelf();
        auto& src = TDXDataText::sources();
        src = {};
        auto q = TDXClientEnv::mainQueue();
        src.playerDispName = [this, q](uint64_t code, uint8_t, TDXNameSources::Found found) {
            ++dispCalls;
            auto it = dispNames.find(code);
            std::optional<std::string> name;
            if (it != dispNames.end()) name = it->second;
            q([found, name] { found(nullptr, name); });
        };
        src.roomMemberName = [this, q](uint64_t code, uint64_t, uint32_t, uint8_t,
                                       TDXNameSources::Found found) {
            ++memberCalls;
            auto it = memberNames.find(code);
            std::optional<std::string> name;
            if (it != memberNames.end()) name = it->second;
            q([found, name] { found(nullptr, name); });
        };
    }
    ~Pull() override {
        TDXDataText::cleanSelf();
        TDXDataText::sources() = {};
    }
    TDXDataText::PullBlock collect() {
        return [this](bool ok, const TDXText& t) { notified.emplace_back(ok, t); };
    }
};

TEST_F(Pull, NothingToDo) {
    auto t = TDXDataText::initWithCode(player(5), "");
    TDXDataText::setCacheData(
        [] {
            auto p = std::make_shared<TDXDataPartion>();
            p->type = 1;
            p->code = 5;
            p->setName("缓存名");
            return p;
        }(),
        true);
    t->pullDataWithConfig(nullptr);
    EXPECT_FALSE(t->array[0]->textDecode);  // not even a cache lookup

    auto named = TDXDataText::initWithCode(player(6), "有名字");
    named->pullDataWithConfig(collect());
    world.runUntilIdle();
    EXPECT_TRUE(notified.empty());
    EXPECT_EQ(dispCalls, 0);

    t->pullDataWithConfig(collect());
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_TRUE(notified[0].first);
    EXPECT_EQ(t->showText(), "缓存名");
}

TEST_F(Pull, DisplayNameIsCachedForLaterTexts) {
    dispNames[7] = "小明";
    auto t = TDXDataText::init();
    t->addText("来自 ");
    t->addCode(player(7), "");
    t->attString = std::make_shared<pf::NSMutableAttributedString>("x");
    t->pullDataWithConfig(collect());
    world.runUntilIdle();
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(t->showText(), "来自 小明");
    EXPECT_FALSE(t->hadAnalyzed());
    EXPECT_EQ(dispCalls, 1);
    EXPECT_TRUE(world.posted.empty());

    auto later = TDXDataText::initWithCode(player(7), "");
    EXPECT_EQ(*later->array[0]->textDecode, "小明");
}

TEST_F(Pull, PlayerFallsBackToTheBasicRecord) {
    world.script(33, {{0, basicAnswer(8, "老李"), 0}});
    auto t = TDXDataText::initWithCode(player(8), "");
    t->pullDataWithConfig(collect());
    world.runUntilIdle();
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(t->showText(), "老李");
    ASSERT_EQ(world.posted.size(), 1u);
    EXPECT_EQ(world.posted[0].cmd, 33);
    // The player's seals were learnt with the name.
    auto seals = TDXDataText::init();
    seals->addFishSeal(8, "");
    EXPECT_EQ(*seals->array[0]->textDecode, "4,0,0,0,0,0,0");
}

TEST_F(Pull, RoomMemberNicknameWithoutBasicRecord) {
    memberNames[9] = "群里的名字";
    auto t = TDXDataText::initWithCode(9, TDXDataPartion::kRoomMember, 100, "");
    t->pullDataWithConfig(collect());
    world.runUntilIdle();
    EXPECT_EQ(t->showText(), "群里的名字");
    EXPECT_EQ(memberCalls, 1);
    EXPECT_TRUE(world.posted.empty());
    auto again = TDXDataText::initWithCode(9, TDXDataPartion::kRoomMember, 100, "");
    EXPECT_EQ(again->showText(), "群里的名字");
}

TEST_F(Pull, FailedPullsCallNothing) {
    world.script(33, {{0x10066, {}, 0}});
    auto t = TDXDataText::initWithCode(player(10), "");
    t->pullDataWithConfig(collect());
    world.runUntilIdle();
    EXPECT_TRUE(notified.empty());
    EXPECT_TRUE(t->needPullText());
}

TEST_F(Pull, PlainPartWithoutDecodeNeverCompletes) {
    dispNames[11] = "甲";
    auto t = TDXDataText::initWithCode(player(11), "");
    auto plain = std::make_shared<TDXDataPartion>();
    plain->setTextShow("x");
    t->addTextPartion(plain);
    t->pullDataWithConfig(collect());
    world.runUntilIdle();
    EXPECT_TRUE(notified.empty());
    EXPECT_EQ(*t->array[0]->textDecode, "甲");
}

TEST_F(Pull, IconsAreCachedOrMarkedMissing) {
    auto& src = TDXDataText::sources();
    std::map<uint64_t, size_t> sizes{{20, 200000}};
    int imageCalls = 0;
    src.elementImage =
        [&](uint64_t code, uint8_t, uint32_t, bool, uint8_t,
            std::function<void(std::optional<TDXNameSources::Image>, const TDXDataErrorPtr&)>
                done) {
            ++imageCalls;
            std::optional<TDXNameSources::Image> img;
            TDXTLV server;
            server.addTagWithByte(35105, 1);
            if (sizes.count(code))
                img = TDXNameSources::Image{nullptr, "",
                                            std::make_shared<const TDXBytes>(sizes[code], 7)};
            auto e = TDXDataError::errWithStatus(0, server.data().data(), server.length(), nullptr);
            TDXClientEnv::mainQueue()([done, img, e] { done(img, e); });
        };
    auto t = TDXDataText::initWithCode(player(20), "甲");
    EXPECT_TRUE(t->needPullIcon());
    t->pullIconWithConfig(collect());
    EXPECT_FALSE(t->needPullIcon());  // while pulling
    world.runUntilIdle();
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(t->dataIcon->size(), 200000u);
    auto other = TDXDataText::initWithCode(20, TDXDataPartion::kRoomMember, 5, "甲");
    EXPECT_FALSE(other->needPullIcon());
    EXPECT_EQ(other->dataIcon->size(), 200000u);

    auto none = TDXDataText::initWithCode(player(21), "乙");
    none->pullIconWithConfig(collect());
    world.runUntilIdle();
    EXPECT_EQ(notified.size(), 1u);
    auto again = TDXDataText::initWithCode(player(21), "乙");
    EXPECT_FALSE(again->needPullIcon());
    EXPECT_EQ(again->defaultIconName(), "ic_default_player");
    EXPECT_EQ(imageCalls, 2);
}

TEST_F(Pull, DefaultIconNames) {
    TDXLoginAccount a;
    a.familyCode = 30;
    TDXClientEnv::setLoginAccount(a);
    auto fam = TDXDataText::initWithCode(player(30), "家");
    fam->iconSize = 3;
    EXPECT_EQ(fam->defaultIconName([](const std::string& n) { return n == "ic_default_af_80"; }),
              "ic_default_af_80");
    EXPECT_EQ(fam->defaultIconName([](const std::string&) { return false; }), "ic_default_af");
    EXPECT_EQ(TDXDataText::initWithCode((5ull << 34) | 1, "群")->defaultIconName(),
              "ic_default_room");
    EXPECT_EQ(TDXDataText::initWithText("x")->defaultIconName(), "ic_default_c");
}

}  // namespace
