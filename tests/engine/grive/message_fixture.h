// A message store over a fake looper that records every command posted and every event
// sent to the client, with helpers that build message packets, marks and actions.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_user.h"
#include "share/drive/drive_tlv.h"
#include "tests/engine/grive/grive_fixture.h"

struct Recorded {
    uint32_t nWhat;  // command or event kind
    std::vector<uint8_t> tlv;
    CDriveTLV Tlv() const { return CDriveTLV(tlv.data(), static_cast<int>(tlv.size())); }
};

class FakeLooper : public GTDMessage_Host {
public:
    explicit FakeLooper(uint64_t nUser) : m_pUser(GTDUser_Open(nullptr, nUser)) {}
    GTDUser* User() override { return m_pUser.get(); }
    void Post_Cmd(uint32_t nCmd, const CDriveTLV* t) override { posts.push_back(Copy(nCmd, t)); }
    void Notify(uint32_t nKind, CDriveTLV* t) override { events.push_back(Copy(nKind, t)); }
    void Dispatch_Push(const void*, uint32_t nLen, int nKind) override {
        pushes.push_back({static_cast<uint32_t>(nKind), std::vector<uint8_t>(nLen)});
    }
    bool Is_Active() override { return active; }
    bool Relate_Notify() override { return relate; }
    uint32_t& Relate_Mark() override { return mark; }

    std::vector<uint32_t> Kinds() const {
        std::vector<uint32_t> k;
        for (auto& e : events) k.push_back(e.nWhat);
        return k;
    }
    std::vector<uint32_t> Cmds() const {
        std::vector<uint32_t> k;
        for (auto& e : posts) k.push_back(e.nWhat);
        return k;
    }

    std::unique_ptr<GTDUser> m_pUser;
    std::vector<Recorded> posts, events, pushes;
    bool active = true, relate = true;
    uint32_t mark = 0;

private:
    static Recorded Copy(uint32_t n, const CDriveTLV* t) {
        Recorded r{n, {}};
        if (t && t->GetLen()) r.tlv.assign(t->GetBuf(), t->GetBuf() + t->GetLen());
        return r;
    }
};

// Element codes by type and number.
inline uint64_t Code_Of(uint32_t nType, uint32_t nNumber, uint64_t nLow = 0) {
    return (uint64_t{nType} << 34) | (uint64_t{nNumber} << 22) | nLow;
}

inline std::vector<uint8_t> Packet(const Record_Cessage& h, uint32_t nStatus = 0,
                                   const char* text = nullptr) {
    CDriveTLV ext;
    if (nStatus) ext.AddInt(_Tag_Msg_Status, nStatus);
    if (text) ext.AddString(_Tag_SubmitText, text);
    std::vector<uint8_t> p(sizeof h + ext.GetLen());
    std::memcpy(p.data(), &h, sizeof h);
    if (ext.GetLen()) std::memcpy(p.data() + sizeof h, ext.GetBuf(), ext.GetLen());
    return p;
}

// Flag word of a circle item: rank, zone, class and type.
inline uint64_t Circle_Flag(uint32_t nRank, uint32_t nZone, uint8_t nClass = 0,
                            uint8_t nType = 32) {
    return (uint64_t{nRank} << 6) | (uint64_t{nZone} << 19) | (uint64_t{nClass} << 48) |
           (uint64_t{nType} << 56);
}

inline Cecord_Cycle_Mark Mark(uint64_t nCode, uint32_t nCycle, uint64_t nOrder,
                              uint64_t nFrom = 0) {
    Cecord_Cycle_Mark m{};
    m.nCode = nCode;
    m.Set_Cycle(nCycle);
    m.nSecond = static_cast<uint32_t>(nCode);
    m.nOrderTime = nOrder;
    m.nRecvTime = m.nUpdateTime = Gable_Code_Us(nCode);
    m.nFrom = nFrom;
    return m;
}

class MessageStoreTest : public StoreTest {
protected:
    static constexpr uint64_t kUser = 0x1234;
    void SetUp() override {
        StoreTest::SetUp();
        host_ = std::make_unique<FakeLooper>(kUser);
        store_ = std::make_unique<GTDMessage>(host_.get(), kUser);
    }
    void TearDown() override {
        store_.reset();
        host_.reset();
        StoreTest::TearDown();
    }
    // Values of tag 651 in a TLV.
    static std::vector<std::vector<uint8_t>> Records(CDriveTLV& t, uint16_t tag = 651) {
        std::vector<std::vector<uint8_t>> out;
        for (int ok = t.SeekTLV(tag); ok; ok = t.NextTLV()) {
            uint32_t n = 0;
            const uint8_t* v = t.GetData(&n);
            out.emplace_back(v, v + n);
        }
        return out;
    }
    std::unique_ptr<FakeLooper> host_;
    std::unique_ptr<GTDMessage> store_;
};
