// A user's message and user stores over a host that records what the store posts to its
// looper and sends to the client, with builders for message records.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_user.h"
#include "share/drive/drive_mem.h"
#include "tests/engine/grive/grive_fixture.h"

using Bytes = std::vector<uint8_t>;

struct RecordingHost : GTDMessage_Host {
    struct Event {
        uint32_t nKind;
        Bytes tlv;  // as handed to the looper's notification entry
    };
    GTDUser* pUser = nullptr;
    std::vector<Event> events;
    std::vector<Event> cmds;
    int pushes = 0;
    uint32_t relateMark = 0;

    GTDUser* User() override { return pUser; }
    void Post_Cmd(uint32_t nCmd, const CDriveTLV* p) override {
        cmds.push_back({nCmd, p ? Bytes(p->GetBuf(), p->GetBuf() + p->GetLen()) : Bytes()});
    }
    void Notify(uint32_t nKind, CDriveTLV* p) override {
        events.push_back({nKind, p ? Bytes(p->GetBuf(), p->GetBuf() + p->GetLen()) : Bytes()});
    }
    void Dispatch_Push(const void*, uint32_t, int) override { ++pushes; }
    bool Is_Active() override { return true; }
    bool Relate_Notify() override { return true; }
    uint32_t& Relate_Mark() override { return relateMark; }
};

// Codes: the type field is bits 34-38, the number field bits 22-33.
constexpr uint64_t kUser = (uint64_t{1} << 40) | 0x1000;
constexpr uint64_t kPeer = (uint64_t{1} << 40) | 0x2000;
constexpr uint64_t kPeer2 = (uint64_t{1} << 40) | 0x3000;
inline uint64_t Room_Code(uint64_t n, uint64_t type = 5) {
    return (type << 34) | (n << 6);
}

struct Csg {
    Record_Cessage h{};
    CDriveTLV ext;

    Csg(uint64_t code, uint8_t cls, uint8_t type, uint64_t sender, uint64_t from) {
        h.nCode = code;
        h.nFlag = (uint64_t{cls} << 48) | (uint64_t{type} << 56);
        h.nSender = sender;
        h.nFrom = from;
    }
    Csg& Rank(uint32_t r) {
        h.nFlag = (h.nFlag & ~(uint64_t{3} << 6)) | (uint64_t{r} << 6);
        return *this;
    }
    Csg& Cycle(uint32_t c) {
        h.nFlag = (h.nFlag & ~(uint64_t{7} << 19)) | (uint64_t{c} << 19);
        return *this;
    }
    Csg& Flag(uint64_t bits) {
        h.nFlag |= bits;
        return *this;
    }
    Csg& Linker(uint64_t c) {
        h.nLinker = c;
        return *this;
    }
    Csg& Receiver(uint64_t c) {
        h.nReceiver = c;
        return *this;
    }
    Csg& SendID(uint64_t id) {
        h.nSendID = id;
        return *this;
    }
    Csg& Status(uint32_t s) {
        ext.AddInt(_Tag_Msg_Status, s);
        return *this;
    }
    Csg& Text(const char* s) {
        ext.AddString(_Tag_SubmitText, s);
        return *this;
    }
    Csg& Int(uint16_t tag, uint32_t v) {
        ext.AddInt(tag, v);
        return *this;
    }
    Csg& Short(uint16_t tag, uint16_t v) {
        ext.AddShort(tag, v);
        return *this;
    }
    Csg& Large(uint16_t tag, uint64_t v) {
        ext.AddLargeInt(tag, v);
        return *this;
    }
    Csg& Char(uint16_t tag, uint8_t v) {
        ext.AddChar(tag, v);
        return *this;
    }
    Csg& Data(uint16_t tag, const Bytes& v) {
        ext.AddTLV(tag, v.data(), static_cast<uint32_t>(v.size()));
        return *this;
    }
    Bytes Build() const {
        Bytes b(sizeof h + ext.GetLen());
        std::memcpy(b.data(), &h, sizeof h);
        if (ext.GetLen()) std::memcpy(b.data() + sizeof h, ext.GetBuf(), ext.GetLen());
        return b;
    }
};

inline Record_Cessage Head_Of(const Bytes& b) {
    Record_Cessage h;
    std::memcpy(&h, b.data(), sizeof h);
    return h;
}
// The first word of a record: a message's code, a dialog's target.
inline uint64_t Key_Of(const Bytes& b) {
    uint64_t k = 0;
    if (b.size() >= 8) std::memcpy(&k, b.data(), 8);
    return k;
}
inline CDriveTLV Ext_Of(const Bytes& b) {
    return CDriveTLV(b.data() + sizeof(Record_Cessage),
                     static_cast<int>(b.size() - sizeof(Record_Cessage)));
}
inline Bytes Tlv_Bytes(const CDriveTLV& t) {
    return Bytes(t.GetBuf(), t.GetBuf() + t.GetLen());
}

class MsgProcTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        user_ = std::make_unique<GTDUser>(nullptr, kUser);
        host_.pUser = user_.get();
        store_ = std::make_unique<GTDMessage>(&host_, kUser);
    }
    void TearDown() override {
        store_.reset();
        user_.reset();
        StoreTest::TearDown();
    }

    // Through the store's entry, as the messaging module calls it.
    uint32_t Recv(const Csg& c, uint32_t bNotify = 1) { return Enter(c.Build(), 1, bNotify); }
    uint32_t Send(const Csg& c, uint32_t bNotify = 1) { return Enter(c.Build(), 0, bNotify); }
    uint32_t Enter(const Bytes& b, uint32_t bRecv, uint32_t bNotify) {
        uint32_t n = static_cast<uint32_t>(b.size());
        auto* p = static_cast<uint8_t*>(Drive_Malloc(n));
        std::memcpy(p, b.data(), n);
        uint32_t r = store_->msgFromCsg(p, n, bRecv, bNotify);
        last_.assign(p, p + n);
        Drive_Free(p);
        return r;
    }

    // The stored record of a chat message (kind 0 table of its conversation); empty when absent.
    Bytes Stored(uint64_t nFrom, uint64_t nCode) {
        Bytes out;
        store_->Read_Cessage(0, nFrom, nCode, 0, out);
        return out;
    }
    std::vector<uint32_t> Kinds() const {
        std::vector<uint32_t> k;
        for (auto& e : host_.events) k.push_back(e.nKind);
        return k;
    }
    // The data (tag 651) of each event of a kind.
    std::vector<Bytes> Events(uint32_t nKind) const {
        std::vector<Bytes> out;
        for (auto& e : host_.events) {
            if (e.nKind != nKind) continue;
            CDriveTLV t(e.tlv.data(), static_cast<int>(e.tlv.size()));
            uint32_t n = 0;
            const unsigned char* v = t.SeekData(_Tag_Data, &n);
            out.emplace_back(v, v + n);
        }
        return out;
    }
    std::vector<uint32_t> Cmds() const {
        std::vector<uint32_t> k;
        for (auto& e : host_.cmds) k.push_back(e.nKind);
        return k;
    }
    void Clear() {
        host_.events.clear();
        host_.cmds.clear();
    }

    RecordingHost host_;
    std::unique_ptr<GTDUser> user_;
    std::unique_ptr<GTDMessage> store_;
    Bytes last_;
};
