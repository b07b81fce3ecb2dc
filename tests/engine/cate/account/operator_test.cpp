// Operator services: the fish-number maps and the version check, the step
// upload for the timer module, and the shapes of the operator requests.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/timer/timer_main.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_crypto.h"
#include "tests/engine/cate/account/user_fixture.h"

namespace {

class OperatorTest : public AccountUserTest {
protected:
    Answer Version(uint8_t type, uint32_t current = 0, uint32_t index = 0) {
        CDriveTLV t;
        t.AddChar(_Tag_Type, type);
        t.AddInt(_Tag_Version, current);
        t.AddInt(_Tag_Index, index);
        return Cmd(_Cmd_Operator_Ins_GetVersion, User(), &t);
    }
    size_t RedDots() {
        size_t n = 0;
        for (auto& e : Events())
            if (e.kind == 104) ++n;
        return n;
    }
};

TEST_F(OperatorTest, MapDownloadStoresWholeEntriesAndStampsTheTime) {
    CDriveTLV b;
    uint64_t entries[2] = {0x1111, 0x2222};
    std::string v(reinterpret_cast<const char*>(entries), 16);
    v += "four";  // a remainder under 8 bytes is no entry
    b.AddTLV(_Tag_P1, v.data(), static_cast<uint32_t>(v.size()));
    uint64_t one = 0x3333;
    b.AddTLV(_Tag_P2, &one, 8);
    uint64_t extra = 0x4444;
    b.AddTLV(_Tag_P3, &extra, 8);
    Reply(_Ins_Operator_Ins_GetVersion, 0, b);
    Answer a = Version(2, 0, 9);
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(a.body.empty());
    EXPECT_TRUE(Only(_Ins_Operator_Ins_GetVersion).bTcp);
    EXPECT_EQ(Only(_Ins_Operator_Ins_GetVersion).nParam, 2u);
    GTDPublic* pub = GTD_Public();
    ASSERT_NE(pub, nullptr);
    EXPECT_EQ(pub->Get_FishNum_Map(0, 0), 0x1111u);
    EXPECT_EQ(pub->Get_FishNum_Map(1, 0), 0x2222u);
    EXPECT_EQ(pub->Get_FishNum_Map(2, 0), 0u);
    EXPECT_EQ(pub->Get_FishNum_Map(0, 1), 0x3333u);
    EXPECT_EQ(pub->Get_FishNum_Map(9, 0), 0x4444u);
    EXPECT_NE(pub->Select_Setting(8), 0u);
}

TEST_F(OperatorTest, ANewerVersionAnswersItsRecordAndLightsTheRedDotOnce) {
    std::string record(24, '\0');
    uint32_t now = 7;
    std::memcpy(record.data() + 4, &now, 4);
    CDriveTLV b;
    b.AddTLV(_Tag_Version, record.data(), 24);
    Reply(_Ins_Operator_Ins_GetVersion, 0, b);

    Answer same = Version(1, 7);
    EXPECT_EQ(same.status, 0u);
    EXPECT_TRUE(same.body.empty());
    EXPECT_EQ(RedDots(), 0u);
    EXPECT_FALSE(Sent(_Ins_Operator_Ins_GetVersion).back().bTcp);

    Answer newer = Version(1, 6);
    EXPECT_EQ(Value(newer.Tlv(), 663), record);
    ASSERT_EQ(RedDots(), 1u);
    for (auto& e : Events())
        if (e.kind == 104) {
            CDriveTLV t(reinterpret_cast<const unsigned char*>(e.body.data()),
                        static_cast<int>(e.body.size()));
            EXPECT_EQ(t.SeekInt(_Tag_Eg_Key), 8233u);
            EXPECT_EQ(t.SeekLargeInt(_Tag_Eg_Value), 1u);
        }
}

TEST_F(OperatorTest, TimerStepUploadGoesThroughThisModule) {
    Reply(_Ins_Operator_Ins_Roads, 0);
    CDriveTLV t;
    t.AddInt(_Tag_Count, 4321);  // the timer command's step count
    g_nMainAccountCode = User();
    Timer_Install();
    EXPECT_EQ(Cmd(_Cmd_Timer_Roads, User(), &t).status, 0u);
    Engine_Register_Cate(14, nullptr);
    PeerRequest r = Only(_Ins_Operator_Ins_Roads);
    EXPECT_EQ(r.nCode, User());
    CDriveTLV body(r.body);
    EXPECT_EQ(body.SeekInt(_Tag_Count), 4321u);
    EXPECT_TRUE(r.bCheckOk);
}

TEST_F(OperatorTest, RequestShapes) {
    peer.OnAny([](const PeerRequest&) { return PeerReply::Status(0); });
    // An account number registration sends the digest of the password, empty or not.
    CDriveTLV reg;
    reg.AddString(_Tag_Name, "10086");
    reg.AddString(_Tag_Password, "");
    EXPECT_EQ(Cmd(_Cmd_Operator_Ins_Tidemar, User(), &reg).status, 0u);
    uint8_t empty[16];
    CTDCrypto().MD5("", 0, empty);
    EXPECT_EQ(Value(Only(_Ins_Operator_Ins_Tidemar).body, 125), Bytes(empty, 16));

    // Work roles are request-only; the target is the code of tag 48.
    CDriveTLV add;
    add.AddLargeInt(_Tag_Code, Code(4, 12));
    EXPECT_EQ(Cmd(_Cmd_Operator_Ins_Add, User(), &add).status, 0x10068u);
    EXPECT_EQ(Cmd(0x135 | kServerBit, User(), &add).status, 0u);
    PeerRequest r = Only(_Ins_Operator_Ins_Add);
    EXPECT_EQ(r.nCode, Code(4, 12));
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{714, 656, 48, 51, 256, 662}));

    // The allocation list sends each optional tag at its own width.
    CDriveTLV list;
    list.AddInt(_Tag_Kind, 1);    // 4 bytes where 1 is expected: sent as 0
    list.AddInt(_Tag_Player, 9);  // 4 bytes where 8 are expected: taken as they are
    EXPECT_EQ(Cmd(0x144 | kServerBit, User(), &list).status, 0u);
    CDriveTLV sent(Only(_Ins_Control_License_GetList).body);
    EXPECT_EQ(Tags(sent), (std::vector<uint16_t>{647, 706, 51, 692}));
    EXPECT_EQ(sent.SeekLargeInt(_Tag_Player), 9u);
    EXPECT_EQ(Value(sent, 692), std::string(1, '\0'));
}

}  // namespace
