// Operator services: the fish-number maps and the version check, the step
// upload for the timer module, and the shapes of the operator requests.
#include <gtest/gtest.h>

#include "engine/cate/timer/timer_main.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "share/drive/drive_crypto.h"
#include "tests/engine/cate/account/user_fixture.h"

namespace {

constexpr uint32_t kInsVersion = 0x11b0098;

class OperatorTest : public AccountUserTest {
protected:
    Answer Version(uint8_t type, uint32_t current = 0, uint32_t index = 0) {
        CDriveTLV t;
        t.AddChar(662, type);
        t.AddInt(663, current);
        t.AddInt(706, index);
        return Cmd(0x13B, User(), &t);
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
    b.AddTLV(696, v.data(), static_cast<uint32_t>(v.size()));
    uint64_t one = 0x3333;
    b.AddTLV(697, &one, 8);
    uint64_t extra = 0x4444;
    b.AddTLV(737, &extra, 8);
    Reply(kInsVersion, 0, b);
    Answer a = Version(2, 0, 9);
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(a.body.empty());
    EXPECT_TRUE(Only(kInsVersion).bTcp);
    EXPECT_EQ(Only(kInsVersion).nParam, 2u);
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
    b.AddTLV(663, record.data(), 24);
    Reply(kInsVersion, 0, b);

    Answer same = Version(1, 7);
    EXPECT_EQ(same.status, 0u);
    EXPECT_TRUE(same.body.empty());
    EXPECT_EQ(RedDots(), 0u);
    EXPECT_FALSE(Sent(kInsVersion).back().bTcp);

    Answer newer = Version(1, 6);
    EXPECT_EQ(Value(newer.Tlv(), 663), record);
    ASSERT_EQ(RedDots(), 1u);
    for (auto& e : Events())
        if (e.kind == 104) {
            CDriveTLV t(reinterpret_cast<const unsigned char*>(e.body.data()),
                        static_cast<int>(e.body.size()));
            EXPECT_EQ(t.SeekInt(35079), 8233u);
            EXPECT_EQ(t.SeekLargeInt(35080), 1u);
        }
}

TEST_F(OperatorTest, TimerStepUploadGoesThroughThisModule) {
    Reply(0x41b0090, 0);
    CDriveTLV t;
    t.AddInt(669, 4321);  // the timer command's step count
    g_nMainAccountCode = User();
    Timer_Install();
    EXPECT_EQ(Cmd(_Cmd_Timer_Roads, User(), &t).status, 0u);
    Engine_Register_Cate(14, nullptr);
    PeerRequest r = Only(0x41b0090);
    EXPECT_EQ(r.nCode, User());
    CDriveTLV body(r.body);
    EXPECT_EQ(body.SeekInt(669), 4321u);
    EXPECT_TRUE(r.bCheckOk);
}

TEST_F(OperatorTest, RequestShapes) {
    peer.OnAny([](const PeerRequest&) { return PeerReply::Status(0); });
    // An account number registration sends the digest of the password, empty or not.
    CDriveTLV reg;
    reg.AddString(3, "10086");
    reg.AddString(125, "");
    EXPECT_EQ(Cmd(0x132, User(), &reg).status, 0u);
    uint8_t empty[16];
    CTDCrypto().MD5("", 0, empty);
    EXPECT_EQ(Value(Only(0x41b0087).body, 125), Bytes(empty, 16));

    // Work roles are request-only; the target is the code of tag 48.
    CDriveTLV add;
    add.AddLargeInt(48, Code(4, 12));
    EXPECT_EQ(Cmd(0x135, User(), &add).status, 0x10068u);
    EXPECT_EQ(Cmd(0x135 | kServerBit, User(), &add).status, 0u);
    PeerRequest r = Only(0x41b0085);
    EXPECT_EQ(r.nCode, Code(4, 12));
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{714, 656, 48, 51, 256, 662}));

    // The allocation list sends each optional tag at its own width.
    CDriveTLV list;
    list.AddInt(692, 1);  // 4 bytes where 1 is expected: sent as 0
    list.AddInt(51, 9);   // 4 bytes where 8 are expected: taken as they are
    EXPECT_EQ(Cmd(0x144 | kServerBit, User(), &list).status, 0u);
    CDriveTLV sent(Only(0x3050003).body);
    EXPECT_EQ(Tags(sent), (std::vector<uint16_t>{647, 706, 51, 692}));
    EXPECT_EQ(sent.SeekLargeInt(51), 9u);
    EXPECT_EQ(Value(sent, 692), std::string(1, '\0'));
}

}  // namespace
