// A power cut at the moment the client hears that a text was sent keeps the text as sent:
// the message store's writes and syncs are recorded while texts go out, and at each answer
// the files as a cut would leave them (each file's writes up to its last sync) are rebuilt
// and opened again.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/grive/grive_message.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_task.h"
#include "share/drive/drive_file.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"

namespace {

// The message store's files, operation by operation.
class Store_Recorder : public Drive_File_Watch {
public:
    struct Op {
        enum Kind { kWrite, kTruncate, kSync } kind;
        std::string path;
        uint64_t offset = 0;
        std::vector<uint8_t> data;
    };
    void On_Write(const std::string& path, uint64_t off, const void* data, uint32_t n) override {
        if (!Mine(path)) return;
        auto* p = static_cast<const uint8_t*>(data);
        std::lock_guard<std::mutex> g(m);
        ops.push_back({Op::kWrite, path, off, {p, p + n}});
    }
    void On_Truncate(const std::string& path, uint64_t len) override {
        if (!Mine(path)) return;
        std::lock_guard<std::mutex> g(m);
        ops.push_back({Op::kTruncate, path, len, {}});
    }
    void On_Sync(const std::string& path) override {
        if (!Mine(path)) return;
        std::lock_guard<std::mutex> g(m);
        ops.push_back({Op::kSync, path, 0, {}});
    }
    size_t Cut() {
        std::lock_guard<std::mutex> g(m);
        return ops.size();
    }
    // Each file as a power cut after the first `cut` operations leaves it.
    std::map<std::string, std::vector<uint8_t>> Images(size_t cut) {
        std::lock_guard<std::mutex> g(m);
        std::map<std::string, size_t> lastSync;
        for (size_t i = 0; i < cut; ++i)
            if (ops[i].kind == Op::kSync) lastSync[ops[i].path] = i;
        std::map<std::string, std::vector<uint8_t>> img;
        for (size_t i = 0; i < cut; ++i) {
            const Op& o = ops[i];
            std::vector<uint8_t>& f = img[o.path];
            auto it = lastSync.find(o.path);
            if (o.kind == Op::kSync || it == lastSync.end() || i > it->second) continue;
            if (o.kind == Op::kTruncate) {
                f.resize(o.offset);
            } else {
                if (f.size() < o.offset + o.data.size()) f.resize(o.offset + o.data.size());
                std::memcpy(f.data() + o.offset, o.data.data(), o.data.size());
            }
        }
        return img;
    }

private:
    static bool Mine(const std::string& path) {
        size_t slash = path.find_last_of('/');
        return path.compare(slash == std::string::npos ? 0 : slash + 1, 3, "msg") == 0;
    }
    std::mutex m;
    std::vector<Op> ops;
};

// Just enough of a looper for a store opened after the engine is gone.
class Quiet_Host : public GTDMessage_Host {
public:
    explicit Quiet_Host(uint64_t user) : m_user(GTDUser_Open(nullptr, user)) {}
    GTDUser* User() override { return m_user.get(); }
    void Post_Cmd(uint32_t, const CDriveTLV*) override {}
    void Notify(uint32_t, CDriveTLV*) override {}
    void Dispatch_Push(const void*, uint32_t, int) override {}
    bool Is_Active() override { return true; }
    bool Relate_Notify() override { return false; }
    uint32_t& Relate_Mark() override { return m_mark; }

private:
    std::unique_ptr<GTDUser> m_user;
    uint32_t m_mark = 0;
};

class MsgDurableTest : public MsgPeerTest {
protected:
    // The message store as a power cut after the first `cut` recorded operations leaves it,
    // opened again; the stored record of `code` in the chat with marlo, empty when none.
    std::string Stored_After_Cut(Store_Recorder& rec, size_t cut, uint64_t code) {
        for (auto& [path, bytes] : rec.Images(cut)) {
            std::ofstream f(path[0] == '/' ? path : Drive_Full_Path(path),
                            std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
        }
        Quiet_Host host(velto);
        GTDMessage store(&host, velto);
        std::vector<uint8_t> kept;
        if (!store.Read_Cessage(0, marlo, code, 0, kept)) return {};
        return std::string(kept.begin(), kept.end());
    }
};

TEST_F(MsgDurableTest, ACutWhenASendIsAnsweredKeepsTheTextAsSent) {
    Store_Recorder rec;
    Drive_Set_File_Watch(&rec);
    Login_And_Open("velto2026", velto);

    // Texts in flight together, so that their steps share syncs; each answer notes where a
    // cut would fall, on the thread that delivers it.
    constexpr int kTexts = 8;
    struct Heard {
        uint32_t status;
        uint64_t code;
        size_t cut;
    };
    std::mutex hm;
    std::condition_variable hcv;
    std::vector<Heard> heard;
    for (int i = 0; i < kTexts; ++i) {
        CDriveTLV t = Text_To(marlo, "durable " + std::to_string(i), 1'700'002'000'000'000ull + i);
        Engine_Cmd(_Cmd_Msg_Set_Letter, t.GetBuf(), t.GetLen(), velto, 0, 0,
                   [&](TDEngineAnswer&& a) {
                       if (!Engine_Status_Final(a.status)) return;
                       CDriveTLV body(a.data.data(), static_cast<int>(a.data.size()));
                       size_t cut = rec.Cut();
                       std::lock_guard<std::mutex> g(hm);
                       heard.push_back({a.status, body.SeekLargeInt(kTagMsg_Code), cut});
                       hcv.notify_all();
                   });
    }
    {
        std::unique_lock<std::mutex> g(hm);
        ASSERT_TRUE(hcv.wait_for(g, std::chrono::seconds(30),
                                 [&] { return heard.size() == static_cast<size_t>(kTexts); }));
    }
    Engine_Shut();
    Drive_Set_File_Watch(nullptr);

    for (const Heard& h : heard) {
        SCOPED_TRACE(h.cut);
        ASSERT_EQ(h.status, 0u);
        ASSERT_NE(h.code, 0u);
        for (auto& [path, bytes] : rec.Images(h.cut)) {
            std::ofstream f(path[0] == '/' ? path : Drive_Full_Path(path),
                            std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
        }
        std::string r = Stored_After_Cut(rec, h.cut, h.code);
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(Rec_Ext(r).SeekInt(kTagMsg_MsgStatus), kMsgSent);
        EXPECT_EQ(Rec64(r, 8) & kFlagLocalBits, 0u);
    }
}

}  // namespace
