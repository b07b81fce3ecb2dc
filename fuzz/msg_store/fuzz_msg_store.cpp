// Message records arriving for a user, and what the user's store reads back: records of
// every conversation type with fuzzed headers and extensions through the receive and
// send entries, acknowledgements, marks, tides and actions; now and then the store is
// closed, bytes of its files are damaged, and it is opened and read again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/grive/grive_message.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_user.h"
#include "fuzz/common/fuzz_input.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_mem.h"
#include "share/drive/drive_store_log.h"

namespace {

// Codes: the type field is bits 34-38.
constexpr uint64_t kUser = (uint64_t{1} << 40) | 0x1000;
const uint64_t kFroms[] = {(uint64_t{1} << 40) | 0x2000, (uint64_t{5} << 34) | (7 << 6),
                           (uint64_t{6} << 34) | (9 << 6), uint64_t{31} << 34, kUser};

struct Host : GTDMessage_Host {
    GTDUser* user = nullptr;
    uint32_t mark = 0;
    GTDUser* User() override { return user; }
    void Post_Cmd(uint32_t, const CDriveTLV*) override {}
    void Notify(uint32_t, CDriveTLV*) override {}
    void Dispatch_Push(const void*, uint32_t, int) override {}
    bool Is_Active() override { return true; }
    bool Relate_Notify() override { return true; }
    uint32_t& Relate_Mark() override { return mark; }
};

struct Store {
    Host host;
    std::unique_ptr<GTDUser> user;
    std::unique_ptr<GTDMessage> msg;
    void Open() {
        user = std::make_unique<GTDUser>(nullptr, kUser);
        host.user = user.get();
        msg = std::make_unique<GTDMessage>(&host, kUser);
    }
    void Close() {
        msg.reset();
        user.reset();
    }
};

Store& The_Store() {
    static Store* s = [] {
        Drive_Set_Root(Fuzz_Scratch_Dir("msg").c_str());
        Drive_Store_Log_Hook([](const std::string&) {});
        GTDPublic::Set_Device_Key_Provider([](GTDPublic::Device_Key& k) {
            for (size_t i = 0; i < k.size(); ++i) k[i] = static_cast<uint8_t>(0xA0 + i);
            return true;
        });
        auto* st = new Store;
        st->Open();
        return st;
    }();
    return *s;
}

uint64_t Pick_From(FuzzInput& in) {
    uint8_t b = in.u8();
    return b < 200 ? kFroms[b % 5] : (uint64_t(in.u32()) << 32 | in.u32());
}

std::vector<uint8_t> Record(FuzzInput& in) {
    Record_Cessage h{};
    h.nCode = in.u32() | uint64_t(in.u16() & 0xFFFFF) << 32;
    h.nFlag = uint64_t(in.u32()) | uint64_t(in.u32()) << 32;
    h.nReceiver = kUser;
    h.nSender = in.u8() & 1 ? kUser : Pick_From(in);
    h.nLinker = in.u8() & 1 ? h.nCode : in.u32();
    h.nFrom = Pick_From(in);
    h.nSendID = in.u16();
    std::vector<uint8_t> b(sizeof h);
    std::memcpy(b.data(), &h, sizeof h);
    std::vector<uint8_t> ext = in.run(1024);
    b.insert(b.end(), ext.begin(), ext.end());
    return b;
}

// Flips bytes of the store's files at fuzzed places while it is closed.
void Damage(FuzzInput& in) {
    std::string dir = Drive_Full_Path(GTDBase::Data_Dir(kUser));
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
        auto size = std::filesystem::file_size(e.path(), ec);
        if (!f || ec || size == 0) continue;
        for (int n = in.u8() & 7; n > 0; --n) {
            f.seekp(static_cast<std::streamoff>(in.u32() % size));
            char c = static_cast<char>(in.u8());
            f.write(&c, 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    Store& st = The_Store();
    FuzzInput in(data, size);
    for (int steps = 0; !in.empty() && steps < 64; ++steps) {
        uint8_t op = in.u8();
        GTDMessage& m = *st.msg;
        switch (op % 9) {
            case 0:
            case 1: {
                std::vector<uint8_t> r = Record(in);
                uint32_t n = static_cast<uint32_t>(r.size());
                auto* p = static_cast<uint8_t*>(Drive_Malloc(n));
                std::memcpy(p, r.data(), n);
                m.msgFromCsg(p, n, op % 9 == 0, op >> 7);
                Drive_Free(p);
                break;
            }
            case 2: {
                std::vector<uint8_t> item = in.run();
                m.Deal_Ack_Logic(item.data(), static_cast<uint32_t>(item.size()));
                break;
            }
            case 3: {
                auto mark = in.record<Cecord_Cycle_Mark>();
                m.Deal_Mark(&mark, sizeof mark, op >> 7, (op >> 6) & 1);
                break;
            }
            case 4: {
                auto tide = in.record<Cecord_Tide>();
                m.Deal_Tide(&tide, op >> 7, (op >> 6) & 1);
                break;
            }
            case 5: {
                auto act = in.record<Record_AessageEx>();
                m.Asg_Process(&act, sizeof act, (op >> 6) & 1, op >> 7);
                break;
            }
            case 6: {
                std::vector<uint8_t> out;
                uint64_t from = Pick_From(in);
                m.Read_Cessage(op >> 6, from, in.u32(), 0, out);
                m.Read_Cessage_By_Code(op >> 6, from, out);
                m.Throw_Dialog_List(op >> 6);
                break;
            }
            case 7: {
                CDriveTLV answer;
                m.Select_Mark(&answer, in.u8() % 8, in.u8() & 1, Pick_From(in), in.u32(), 1, 20, 0);
                m.Select_Tide(&answer, in.u8() % 8, Pick_From(in), in.u32(), 1, 20);
                m.Select_SendBox(&answer, in.u32(), 1, 20, in.u8() % 8, in.u8() & 1);
                m.Select_Msg_Task(&answer);
                break;
            }
            default:
                st.Close();
                Damage(in);
                st.Open();
                break;
        }
    }
    return 0;
}
