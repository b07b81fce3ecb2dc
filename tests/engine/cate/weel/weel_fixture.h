// The basket and wallet module in front of the loopback peer's basket and wallet side: two
// users whose loopers open with their first command, each with a seeded wallet, and readers
// of the users' stored wallet records, cards and fish.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/cate/weel/weel_main.h"
#include "engine/gable/gable_wallet.h"
#include "engine/grive/grive_user.h"
#include "tests/engine/cate/account/user_fixture.h"
#include "tests/peer/peer_weel.h"

class WeelTest : public AccountUserTest {
protected:
    static constexpr const char* kVeltoPassword = "147258";
    static constexpr const char* kMarloPassword = "369258";
    static constexpr const char* kVeltoCard = "6222020000000001";

    void SetUp() override {
        AccountUserTest::SetUp();
        Weel_Install();
        weel = std::make_unique<CPeerWeel>(peer);
        weel->Seed_Wallet(velto, 100000, kVeltoPassword, kVeltoCard);
        weel->Seed_Wallet(marlo, 5000, kMarloPassword, "6222020000000002");
    }
    void TearDown() override {
        AccountUserTest::TearDown();
        Engine_Register_Cate(16, nullptr);
        weel.reset();
    }

    GTDUser* Store(uint64_t user) {
        CEngLooper* l = CEngLooper::Find_Looper(user);
        return l ? l->m_pUser : nullptr;
    }
    // The user's stored wallet record; false when none.
    bool Record(uint64_t user, Cecord_Payment_AccountInfo& rec) {
        std::memset(&rec, 0, sizeof rec);
        GTDUser* s = Store(user);
        return s && s->m_pAccountInfo->Get_AccountInfo(user, reinterpret_cast<uint8_t*>(&rec));
    }
    static CDriveTLV Source(uint32_t source) {
        CDriveTLV t;
        t.AddInt(kTagWeel_Source, source);
        return t;
    }
    Answer Entry(uint64_t user, uint32_t source) {
        CDriveTLV t = Source(source);
        return Cmd(_Cmd_Weel_Payment_Entry, user, &t);
    }
    static std::vector<CDriveTLV> Elements(const Answer& a, uint16_t tag) {
        std::vector<CDriveTLV> out;
        CDriveTLV t = a.Tlv();
        for (int ok = t.SeekTLV(tag); ok; ok = t.NextTLV()) {
            uint32_t n = 0;
            const unsigned char* v = t.GetData(&n);
            CDriveTLV e;
            if (v && n) e.SetData(v, n);
            out.push_back(e);
        }
        return out;
    }
    Answer Transfer(uint64_t from, uint64_t to, uint32_t amount, const char* password) {
        CDriveTLV t;
        t.AddString(kTagPay_Password, password);
        t.AddInt(kTagPay_Amount, amount);
        t.AddLargeInt(kTagPay_To_Account, to);
        t.AddString(kTagPay_To_Card_No, "W");
        t.AddString(kTagPay_Legal_Name, "收款人");
        return Cmd(_Cmd_Weel_Payment_AccountTransfer, from, &t);
    }

    const uint64_t velto = User(1);
    const uint64_t marlo = User(2);
    std::unique_ptr<CPeerWeel> weel;
};
