// The engine with the account, message and timer modules against the loopback peer with its
// message side: two seeded accounts, one logged in here with its message channel open. Every
// channel event is kept, decoded.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/cate/timer/timer_main.h"
#include "engine/gable/gable_message.h"
#include "engine/main/engine_looper.h"
#include "tests/engine/cate/account/account_fixture.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_msg_circle.h"
#include "tests/support/looper_store.h"

struct MsgEvent {
    uint32_t kind = 0;
    std::string body;
    CDriveTLV Tlv() const {
        return CDriveTLV(reinterpret_cast<const unsigned char*>(body.data()),
                         static_cast<int>(body.size()));
    }
    // The message records the event carries: the whole 0x28B value for one record (kind 50),
    // the 0x28B elements of that value for a list (kind 51).
    std::vector<std::string> Records() const {
        std::vector<std::string> out;
        CDriveTLV t = Tlv();
        uint32_t n = 0;
        const unsigned char* v = t.SeekData(kTagMsg_Record, &n);
        if (!v) return out;
        if (kind != kNotify_History) {
            out.emplace_back(reinterpret_cast<const char*>(v), n);
            return out;
        }
        CDriveTLV list(v, static_cast<int>(n));
        for (int ok = list.SeekTLV(kTagMsg_Record); ok; ok = list.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* r = list.GetData(&len);
            out.emplace_back(reinterpret_cast<const char*>(r), len);
        }
        return out;
    }
};

// Fields of a message record.
inline uint64_t Rec64(const std::string& rec, size_t at) {
    uint64_t v = 0;
    if (rec.size() >= at + 8) std::memcpy(&v, rec.data() + at, 8);
    return v;
}
inline CDriveTLV Rec_Ext(const std::string& rec) {
    if (rec.size() <= kCessage_Head) return CDriveTLV();
    return CDriveTLV(reinterpret_cast<const unsigned char*>(rec.data()) + kCessage_Head,
                     static_cast<int>(rec.size() - kCessage_Head));
}

inline std::string Rec_Text(const std::string& rec) {
    return Rec_Ext(rec).SeekString(kTagMsg_Text);
}

class MsgPeerTest : public AccountEngineTest {
protected:
    // Requests the peer saw, by instruction (the protection bits aside).
    static constexpr uint32_t kProtection = 7u << 21;
    int Count(uint32_t ins) {
        int n = 0;
        for (const PeerRequest& r : peer.Requests())
            if ((r.nIns & ~kProtection) == (ins & ~kProtection)) ++n;
        return n;
    }
    PeerRequest Last(uint32_t ins) {
        auto all = peer.Requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((it->nIns & ~kProtection) == (ins & ~kProtection)) return *it;
        ADD_FAILURE() << "no request " << std::hex << ins;
        return {};
    }

    void SetUp() override {
        Msg_Install();
        Timer_Install();
        AccountEngineTest::SetUp();
        // Events take the real road: the channel command's answers.
        Engine_Set_Notify_Hook(&CMsgDriver::MsgNotify);
        CTestPeer::KeyLookup keys = [this](uint64_t c, auto& a, auto& b) {
            return accounts && accounts->Keys(c, a, b);
        };
        messages = std::make_unique<CPeerMsg>(peer, keys);
        peer.SetKeyLookup(keys);
        velto = accounts->Add_Account("velto2026", "tide2026");
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        messages->Seed({velto, marlo});
        circles = std::make_unique<CPeerMsgCircle>(peer, keys);
        circles->Seed({velto, marlo});
    }
    void TearDown() override {
        Engine_Shut();
        peer.SetKeyLookup(nullptr);
        AccountEngineTest::TearDown();
        messages.reset();
        circles.reset();
        Engine_Register_Cate(8, nullptr);
        Engine_Register_Cate(14, nullptr);
        gnNotifySerial = 0;
    }

    // Logs in, opens the channel and waits until the peer knows the heartbeat's socket.
    void Login_And_Open(const std::string& name, uint64_t code) {
        ASSERT_EQ(Login(name, "tide2026").status, 0u);
        Engine_Cmd(_Cmd_Msg_RegisterCB, nullptr, 0, code, 0, 0, [this](TDEngineAnswer&& a) {
            std::lock_guard<std::mutex> g(m);
            CDriveTLV t(a.data.data(), static_cast<int>(a.data.size()));
            if (a.status == kStatusLocal && t.SeekTLV(_Tag_Kind))
                channel.push_back(
                    MsgEvent{t.SeekInt(_Tag_Kind), std::string(a.data.begin(), a.data.end())});
            cv.notify_all();
        });
        ASSERT_TRUE(Advance_Until(*clock, [&] { return messages->Heartbeat_Port(code) != 0; }));
    }

    // Waits (moving the clock) for a channel event of `kind` that `pred` accepts.
    // `real`: without moving the clock, for what needs no timer (chunks follow their answers).
    bool Wait_Event(uint32_t kind, const std::function<bool(const MsgEvent&)>& pred,
                    MsgEvent* out = nullptr, bool real = false) {
        auto found = [&] {
            std::lock_guard<std::mutex> g(m);
            for (const MsgEvent& e : channel)
                if (e.kind == kind && pred(e)) {
                    if (out) *out = e;
                    return true;
                }
            return false;
        };
        return real ? Real_Wait_For(found, std::chrono::seconds(10)) : Advance_Until(*clock, found);
    }
    std::vector<MsgEvent> Channel_Events(uint32_t kind) {
        std::lock_guard<std::mutex> g(m);
        std::vector<MsgEvent> out;
        for (const MsgEvent& e : channel)
            if (e.kind == kind) out.push_back(e);
        return out;
    }

    // Runs `fn` with the user's message store on its looper's thread, where its writers run;
    // false when the looper or its store is missing or does not answer.
    bool On_Looper(uint64_t code, const std::function<void(GTDMessage&)>& fn) {
        return ::On_Looper(code, fn);
    }

    // A send command for one receiver with a text.
    static CDriveTLV Text_To(uint64_t to, const std::string& text, uint64_t sendId) {
        CDriveTLV t;
        t.AddTLV(kTagMsg_Targets, &to, 8);
        t.AddLargeInt(kTagMsg_SendId, sendId);
        t.AddChar(kTagMsg_Class, 100);
        t.AddChar(kTagMsg_Type, 32);
        CDriveTLV ext;
        ext.AddString(kTagMsg_Text, text.c_str());
        t.AddTLV(kTagMsg_Ext, ext.GetBuf(), ext.GetLen());
        return t;
    }

    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerMsgCircle> circles;
    uint64_t velto = 0, marlo = 0;
    std::vector<MsgEvent> channel;
};
