// The resource import and the first synchronisation after a login.
#include <gtest/gtest.h>

#include <set>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/chain/chain_main.h"
#include "engine/cate/public/public_main.h"
#include "engine/gable/gable_msg.h"
#include "engine/gable/gable_public.h"
#include "engine/gable/gable_wallet.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_clock.h"
#include "tests/engine/cate/account/account_fixture.h"
#include "tests/peer/peer_chain.h"
#include "tests/peer/peer_public.h"

namespace {

struct Seen {
    std::mutex m;
    std::vector<std::pair<uint32_t, std::string>> cmds;
    int Count(uint32_t cmd) {
        std::lock_guard<std::mutex> g(m);
        int n = 0;
        for (auto& c : cmds) n += c.first == cmd;
        return n;
    }
};
Seen* g_seen = nullptr;
constexpr uint32_t kCmdPayment = 0x3F1;

// Stands in for the modules the first synchronisation addresses; the friends
// module stores the time of its list as the real one does.
class StandIn : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        {
            std::lock_guard<std::mutex> g(g_seen->m);
            g_seen->cmds.emplace_back(
                mAsk.m_nCmd,
                std::string(reinterpret_cast<const char*>(mAsk.GetBuf()), mAsk.GetLen()));
        }
        GTDUser* user = Looper()->m_pUser;
        if (mAsk.m_nCmd == kCmdPayment && user) {
            // Tag 1 present: store that flags word; the answer is the stored one.
            Cecord_Payment_AccountInfo r{};
            if (mAsk.SeekTLV(1)) {
                r.nCode = Looper()->Code();
                r.nFlag = mAsk.SeekInt(1);
                user->Insert_Payment_AccountInfo(reinterpret_cast<const uint8_t*>(&r));
            }
            if (user->m_pAccountInfo->Get_AccountInfo(Looper()->Code(),
                                                      reinterpret_cast<uint8_t*>(&r)))
                mRsp.AddInt(1, r.nFlag);
        }
        if (mAsk.m_nCmd == 0xF01 && Looper()->m_pUser) {
            uint64_t now = Drive_Now_Sec();
            Looper()->m_pUser->Set_Setting(8195, 0, &now, 8);
        }
    }
};

class SyncTest : public AccountEngineTest {
protected:
    void SetUp() override {
        g_seen = &seen;
        for (uint32_t n : {3u, 15u})
            Engine_Register_Cate(n, [](uint32_t k, CEngLooper* l) { return new StandIn(k, l); });
        AccountEngineTest::SetUp();
    }
    void TearDown() override {
        AccountEngineTest::TearDown();
        for (uint32_t n : {3u, 15u}) Engine_Register_Cate(n, nullptr);
        g_seen = nullptr;
    }
    Seen seen;
};

TEST_F(SyncTest, TheFirstSynchronisationRunsOnTheAccountsLooperAndRespectsTheHour) {
    uint64_t code = accounts->Add_Account("jack", "pw");
    ASSERT_EQ(Login("jack", "pw").status, 0u);
    ASSERT_TRUE(peer.Wait_For([&] {
        return seen.Count(0x306) == 1 && seen.Count(0x307) == 1 && seen.Count(0xF01) == 1;
    }));
    {
        std::lock_guard<std::mutex> g(seen.m);
        for (auto& [cmd, args] : seen.cmds)
            if (cmd == 0xF01) {
                CDriveTLV t(reinterpret_cast<const unsigned char*>(args.data()),
                            static_cast<int>(args.size()));
                EXPECT_EQ(t.SeekInt(_Tag_Mode), 6u);
                EXPECT_EQ(t.SeekInt(_Tag_Type), 0u);
                EXPECT_EQ(t.SeekLargeInt(_Tag_Account), code);
            }
    }
    // Within the hour the friend list is not fetched again; the rest is.
    ASSERT_EQ(Login("jack", "pw").status, 0u);
    ASSERT_TRUE(peer.Wait_For([&] { return seen.Count(0x306) == 2 && seen.Count(0x307) == 2; }));
    EXPECT_EQ(seen.Count(0xF01), 1);
    // The first login of the account on this device also fetched every friend code.
    EXPECT_EQ(seen.Count(0xF17), 1);
}

TEST_F(SyncTest, TheFirstSynchronisationClearsOnlyThePaymentFlagItOwns) {
    uint64_t code = accounts->Add_Account("liam", "pw");
    ASSERT_EQ(Login("liam", "pw").status, 0u);
    CDriveTLV set;
    set.AddInt(1, 0x2002);
    ASSERT_EQ(Cmd(kCmdPayment, code, &set).Tlv().SeekInt(1) & 0x2002u, 0x2002u);
    ASSERT_EQ(Login("liam", "pw").status, 0u);
    ASSERT_TRUE(peer.Wait_For([&] { return seen.Count(0x306) == 2; }));
    EXPECT_EQ(Cmd(kCmdPayment, code).Tlv().SeekInt(1) & 0x2002u, 0x0002u);
}

TEST_F(SyncTest, AnImportWithNothingToFetchAnswersOnceAndMarksTheVersion) {
    uint8_t one = 1;
    GTD_Public()->Set_Setting(11, 0, &one, 1);
    GTD_Public()->Set_Setting(5, 0, &one, 1);
    std::vector<Answer> partial;
    Answer a = Cmd(_Cmd_Acct_Init, 0, nullptr, &partial);
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_Status), 0u);
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_Level), 100u);
    EXPECT_FALSE(a.Tlv().SeekTLV(_Tag_Step_Cmd));
    EXPECT_EQ(GTD_Public()->Select_Setting(8215), kClientVersion);

    accounts->Add_Account("kate", "pw");
    EXPECT_EQ(Login("kate", "pw").Tlv().SeekChar(_Tag_P2), 1u);
}

// The import against the local service, with the modules whose downloads it runs.
class ImportTest : public AccountEngineTest {
protected:
    void SetUp() override {
        Public_Install();
        Chain_Install();
        AccountEngineTest::SetUp();
        publicData = std::make_unique<CPeerPublic>(peer);
        streets = std::make_unique<CPeerChain>(peer);
    }
    void TearDown() override {
        AccountEngineTest::TearDown();
        Engine_Register_Cate(0, nullptr);
        Engine_Register_Cate(31, nullptr);
    }
    uint64_t LoggedIn(const std::string& name) {
        uint64_t code = accounts->Add_Account(name, "pw");
        EXPECT_EQ(Login(name, "pw").status, 0u);
        return code;
    }
    // The stored street table: its version and entries; version 0 when none is stored.
    std::pair<uint32_t, std::vector<uint32_t>> Street_Table() {
        std::pair<uint32_t, std::vector<uint32_t>> out;
        GTD_Public()->Get_VariableSetting(1, [&](Cecord_Setting_Variable* rec, void* data, int) {
            if (!rec) return;
            out.first = rec->nWord;
            out.second.resize(rec->nLen / 4);
            std::memcpy(out.second.data(), data, out.second.size() * 4);
        });
        return out;
    }
    std::unique_ptr<CPeerPublic> publicData;
    std::unique_ptr<CPeerChain> streets;
};

TEST_F(ImportTest, OnANewDeviceTheImportRunsItsThreeStepsAndReportsEach) {
    uint64_t code = LoggedIn("nora");
    std::vector<Answer> partial;
    Answer last = Cmd(_Cmd_Acct_Init, code, nullptr, &partial);
    ASSERT_EQ(partial.size(), 3u);
    EXPECT_EQ(partial[0].status, kStatusLocal);
    EXPECT_TRUE(partial[0].body.empty());
    std::set<uint32_t> steps;
    std::vector<uint32_t> percents;
    for (const Answer* a : {&partial[1], &partial[2], &last}) {
        CDriveTLV t = a->Tlv();
        steps.insert(t.SeekInt(_Tag_Step_Cmd));
        EXPECT_EQ(t.SeekInt(_Tag_Status), 0u);
        percents.push_back(t.SeekInt(_Tag_Level));
        EXPECT_EQ(a->status, a == &last ? 0u : uint32_t{kStatusLocal});
    }
    EXPECT_EQ(percents, (std::vector<uint32_t>{33, 66, 100}));
    EXPECT_EQ(steps, (std::set<uint32_t>{_Cmd_Public_Down_CommonFishs,
                                         _Cmd_Public_Down_Surname_Name, _Cmd_Chain_Street_Check}));
    int checks = 0;
    for (auto& r : peer.Requests()) {
        if (r.nIns != _Ins_Chain_Street_Check) continue;
        EXPECT_EQ(r.nParam, 129u);
        ++checks;
    }
    EXPECT_EQ(checks, 1);

    // What the three downloads left in the shared store.
    GTDPublic* pub = GTD_Public();
    EXPECT_EQ(pub->Select_Setting(5), 1u);
    EXPECT_NE(pub->Select_Setting(11), 0u);
    Cecord_Surname_Item li{2, ""};
    ASSERT_TRUE(pub->Get_Surname(&li));
    EXPECT_STREQ(li.aName, "李");
    std::vector<std::pair<uint64_t, uint32_t>> fishes;
    pub->Select_CommonFishs([&](const Cecord_CommonFishs* f) {
        fishes.emplace_back(f->nCode, f->nValue);
        return 1;
    });
    EXPECT_EQ(fishes, (std::vector<std::pair<uint64_t, uint32_t>>{{101, 3}, {102, 2}, {103, 1}}));
    CTDCode bass(102 + 16384);
    bass.SetServer(258);
    bass.SetType(3);
    Cecord_Data_pBrief brief{};
    ASSERT_TRUE(pub->Find_pBrief(1, bass.GetData(), reinterpret_cast<uint8_t*>(&brief)));
    EXPECT_STREQ(reinterpret_cast<const char*>(brief.aData + 12), "鲈鱼");
    EXPECT_EQ(Street_Table(),
              (std::pair<uint32_t, std::vector<uint32_t>>{7, {0x281, 0x282, 0x283}}));

    // Everything is current now: the next import answers at once.
    Answer again = Cmd(_Cmd_Acct_Init, code, nullptr, &partial);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(again.status, 0u);
    EXPECT_EQ(again.Tlv().SeekInt(_Tag_Level), 100u);
}

TEST_F(ImportTest, AStreetCheckThatFindsAnotherVersionDownloadsTheTable) {
    uint64_t code = LoggedIn("olga");
    CDriveTLV download;
    download.AddChar(_Tag_Flag, 129);
    ASSERT_EQ(Cmd(_Cmd_Chain_Street_Check, code, &download).status, 0u);
    ASSERT_EQ(streets->Downloads(), 1);

    // The same version: the comparison is the answer and nothing is fetched again.
    CDriveTLV compare;
    compare.AddChar(_Tag_Flag, 131);
    Answer same = Cmd(_Cmd_Chain_Street_Check, code, &compare);
    EXPECT_EQ(same.status, 0u);
    EXPECT_EQ(same.Tlv().SeekInt(_Tag_Version), 7u);
    EXPECT_EQ(streets->Downloads(), 1);

    // Another version: the table is downloaded and the caller gets that answer.
    streets->Set_Streets(8, {0x290});
    std::vector<Answer> partial;
    Answer changed = Cmd(_Cmd_Chain_Street_Check, code, &compare, &partial);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(changed.status, 0u);
    EXPECT_EQ(changed.Tlv().CountTag(_Tag_Data), 1u);
    EXPECT_EQ(streets->Downloads(), 2);
    EXPECT_EQ(Street_Table(), (std::pair<uint32_t, std::vector<uint32_t>>{8, {0x290}}));
}

}  // namespace
