// The public-data module through the engine, against the loopback peer.
#include <gtest/gtest.h>

#include "engine/cate/public/public_main.h"
#include "tests/engine/cate/account/account_fixture.h"
#include "tests/peer/peer_public.h"

namespace {

class PublicTest : public AccountEngineTest {
protected:
    void SetUp() override {
        Public_Install();
        AccountEngineTest::SetUp();
        publicData = std::make_unique<CPeerPublic>(peer);
    }
    void TearDown() override {
        AccountEngineTest::TearDown();
        Engine_Register_Cate(0, nullptr);
    }
    static CDriveTLV Setting(uint32_t key, uint32_t kind, const std::string& text, uint64_t n) {
        CDriveTLV e;
        e.AddInt(35079, key);
        e.AddInt(739, kind);
        if (kind == 1)
            e.AddString(35080, text.c_str());
        else
            e.AddLargeInt(35080, n);
        return e;
    }
    std::unique_ptr<CPeerPublic> publicData;
};

TEST_F(PublicTest, SettingsAreWrittenAndReadByKindAndScope) {
    uint64_t code = accounts->Add_Account("pia", "pw");
    ASSERT_EQ(Login("pia", "pw").status, 0u);
    CDriveTLV write;
    write.AddChar(662, 0);
    write.AddChar(35094, 0);
    for (const CDriveTLV& e :
         {Setting(901, 1, "鱼塘", 0), Setting(902, 0, "", 77), Setting(0, 0, "", 5)})
        write.AddTLV(651, e.GetBuf(), e.GetLen());
    ASSERT_EQ(Cmd(_Cmd_Public_Setting, code, &write).status, 0u);
    EXPECT_EQ(GTD_Public()->Select_Setting(902), 77u);

    auto read = [&](uint8_t scope) {
        CDriveTLV r;
        r.AddChar(662, scope);
        r.AddChar(35094, 1);
        for (uint32_t key : {901u, 902u, 903u}) {
            CDriveTLV e;
            e.AddInt(35079, key);
            r.AddTLV(651, e.GetBuf(), e.GetLen());
        }
        Answer a = Cmd(_Cmd_Public_Setting, code, &r);
        EXPECT_EQ(a.status, 0u);
        return a.Tlv();
    };
    CDriveTLV shared = read(0);
    ASSERT_EQ(shared.CountTag(651), 2u);  // nothing for a key that was never written
    uint32_t len = 0;
    const unsigned char* v = shared.SeekData(651, &len);
    CDriveTLV first(v, static_cast<int>(len));
    EXPECT_STREQ(first.SeekString(35080), "鱼塘");
    EXPECT_EQ(first.SeekInt(739), 1u);
    ASSERT_TRUE(shared.NextTLV());
    v = shared.GetData(&len);
    CDriveTLV second(v, static_cast<int>(len));
    EXPECT_EQ(second.SeekLargeInt(35080), 77u);
    EXPECT_EQ(second.SeekInt(739), 0u);
    // The user's own store is another store.
    EXPECT_EQ(read(1).CountTag(651), 0u);
}

// Names found on the device go out at once; only the missing ones are asked for.
TEST_F(PublicTest, SurnamesByIndexAnswerLocalFirstThenTheServer) {
    Cecord_Surname_Item wang{1, "王"};
    ASSERT_TRUE(GTD_Public()->Insert_Surname(&wang));
    CDriveTLV ask;
    ask.AddInt(739, 1);
    ask.AddInt(647, 1);
    ask.AddInt(647, 3);
    std::vector<Answer> partial;
    Answer last = Cmd(_Cmd_Public_Down_Surname_Name, 0, &ask, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, 0x10065u);
    EXPECT_EQ(partial[0].Tlv().CountTag(651), 1u);
    EXPECT_EQ(last.status, 0u);
    EXPECT_EQ(last.Tlv().CountTag(651), 1u);
    int asked = 0;
    for (auto& r : peer.Requests()) {
        if (r.nIns != _Ins_Down_Surname_Name) continue;
        ++asked;
        CDriveTLV body(r.body);
        EXPECT_EQ(body.CountTag(647), 1u);
        EXPECT_EQ(body.SeekInt(647), 3u);
    }
    EXPECT_EQ(asked, 1);
    Cecord_Surname_Item zhang{3, ""};
    ASSERT_TRUE(GTD_Public()->Get_Surname(&zhang));
    EXPECT_STREQ(zhang.aName, "张");
}

}  // namespace
