// The engine with the account, friend and phone-book modules against the loopback peer,
// logged in as "velto2026", with "marlo2026" seeded as a friend on the peer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/cate/friend/friend_main.h"
#include "engine/cate/phone/phone_main.h"
#include "share/drive/drive_store_log.h"
#include "tests/engine/cate/account/account_fixture.h"
#include "tests/peer/peer_friend.h"
#include "tests/peer/peer_phone.h"

// A player module that answers name look-ups at once with a fixed spelling.
class StubPlayer : public CEngCate, public CEngPlayerNames {
public:
    using CEngCate::CEngCate;
    static inline std::string spelling = "velto";
    void Get_Player_Pame(uint64_t, uint64_t, uint32_t, const CEngRspHandler& cb) override {
        mRsp.Reset();
        mRsp.AddString(_Tag_Spell, spelling.c_str());
        if (cb) cb(0, nullptr, nullptr);
    }
    uint32_t Ins_Collect_Get_List(const CEngRspHandler&) override { return 0; }
};

class FriendEngineTest : public AccountEngineTest {
protected:
    void SetUp() override {
        Friend_Install();
        Phone_Install();
        AccountEngineTest::SetUp();
        friends = std::make_unique<CPeerFriend>(peer);
        phones = std::make_unique<CPeerPhone>(peer);
        velto = accounts->Add_Account("velto2026", "tide2026");
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        friends->Seed({velto, marlo});
        ASSERT_EQ(Login("velto2026", "tide2026").status, 0u);
        // The first login downloads the friend list on its own; it has to be stored first.
        ASSERT_TRUE(peer.Wait_For([&] { return Local_Friend(marlo, 1).status == 0; }));
    }
    void TearDown() override {
        AccountEngineTest::TearDown();
        Engine_Register_Cate(0x0F, nullptr);
        Engine_Register_Cate(0x15, nullptr);
        Engine_Register_Cate(3, nullptr);
        Drive_Store_Log_Hook(nullptr);
    }
    // The elements of a tag as TLVs.
    static std::vector<CDriveTLV> Elements(const Answer& a, uint16_t tag) {
        CDriveTLV t = a.Tlv();
        std::vector<CDriveTLV> out;
        for (int ok = t.SeekTLV(tag); ok; ok = t.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = t.GetData(&len);
            out.emplace_back(v, static_cast<int>(len));
        }
        return out;
    }
    // A player code of the peer's accounts' server, for made-up friends.
    uint64_t Player(uint32_t n) const { return (uint64_t(kServer) << 39) | (uint64_t(n) << 6); }
    Answer Friend_List(uint32_t kind, std::vector<Answer>* partial = nullptr, uint32_t mode = 1) {
        CDriveTLV t;
        t.AddInt(_Tag_Mode, kind);
        t.AddInt(_Tag_Type, mode);
        return Cmd(_Cmd_Friend_List_Friend, velto, &t, partial);
    }
    Answer Set(uint64_t code, uint32_t kind, uint16_t tag, uint8_t value) {
        CDriveTLV t;
        t.AddLargeInt(_Tag_Friend, code);
        t.AddInt(_Tag_Mode, kind);
        if (tag) t.AddChar(tag, value);
        return Cmd(_Cmd_Friend_Set, velto, &t);
    }
    Answer Local_Friend(uint64_t code, uint32_t parts) {
        CDriveTLV t;
        t.AddLargeInt(_Tag_Friend, code);
        t.AddInt(_Tag_Mode, parts);
        return Cmd(_Cmd_Friend_Local_Get_Friend, velto, &t);
    }
    int Count_Ins(uint32_t ins) { return peer.Count_Ins(ins); }
    // The last request of an instruction: the login's own requests may still arrive after it.
    PeerRequest Last(uint32_t ins) {
        constexpr uint32_t kProtection = 7u << 21;
        auto all = peer.Requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((it->nIns & ~kProtection) == (ins & ~kProtection)) return *it;
        ADD_FAILURE() << "no request " << std::hex << ins;
        return {};
    }

    std::unique_ptr<CPeerFriend> friends;
    std::unique_ptr<CPeerPhone> phones;
    uint64_t velto = 0, marlo = 0;
};
