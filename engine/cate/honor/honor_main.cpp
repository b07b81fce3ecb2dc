// The honor module's commands: certificate lists and likes with their local cache,
// templates, and the server-only operations that make stored copies stale.
#include "engine/cate/honor/honor_main.h"

#include <cstring>
#include <vector>

#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

// Sub-operations of the certificate command (tag 739).
enum : uint32_t {
    kHonor_Received = 0,
    kHonor_Issued = 2,
    kHonor_Like = 3,
    kHonor_Pass4 = 4,
    kHonor_Pass5 = 5,
    kHonor_Liked = 6,
};
enum : uint32_t { kHonor_Book_Modify = 2, kHonor_Book_Delete = 3 };
constexpr uint32_t kHonor_Gone = 523;       // the certificate no longer exists
constexpr uint32_t kHonor_Known = 522;      // already done (a like), or the template is gone
constexpr uint32_t kHonor_Send_More = 521;  // an award the server answers with data

// A record from the server, cut or zero-filled to its size.
std::vector<uint8_t> Honor_Fit(const unsigned char* v, uint32_t len, uint32_t size) {
    std::vector<uint8_t> out(size, 0);
    if (v) std::memcpy(out.data(), v, std::min(len, size));
    return out;
}

uint32_t Honor_U32(const uint8_t* p, uint32_t at) {
    uint32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}

uint64_t Honor_U64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

}  // namespace

GTDUser* CHonorMain::User() {
    return m_pLooper->m_pUser;
}

void CHonorMain::Local_Then_Server() {
    if (!mRsp.m_bPost) {
        mRsp.m_nStatus = kStatusLocal;
        mRsp.m_bPost = 1;
    }
}

void CHonorMain::On_Cmd() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Annual_Honor_Public:
            Cmd_Annual_Honor_Public();
            break;
        case _Cmd_Annual_Honor_Book:
            Cmd_Annual_Honor_Book();
            break;
        case _Cmd_Annual_Honor_GetBook:
            Cmd_Annual_Honor_GetBook_Local();
            Cmd_Annual_Honor_GetBook_Server();
            Local_Then_Server();
            break;
        case _Cmd_Annual_Honor_Message:
            Cmd_Annual_Honor_Message();
            break;
        case _Cmd_Annual_Honor_Setup:
        case _Cmd_Annual_Honor_Send:
        case _Cmd_Annual_Honor_BindBook:
        case _Cmd_Annual_Honor_Fish:
        case _Cmd_Annual_Honor_BookVIP:
        case _Cmd_Annual_Honor_BookMember:
        case _Cmd_Annual_Honor_SortHonor:
            Cmd_Server_Only();
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

// Certificate lists and likes.

void CHonorMain::Cmd_Annual_Honor_Public() {
    uint32_t sub = mAsk.SeekInt(_Tag_Mode);
    if (sub == kHonor_Liked) {
        Cmd_Annual_Honor_Public_Assist();
        return;
    }
    if (sub == kHonor_Like || sub == kHonor_Pass4 || sub == kHonor_Pass5) {
        Cmd_Annual_Honor_Public_Server();
        return;
    }
    Cmd_Annual_Honor_Public_Local();
    Cmd_Annual_Honor_Public_Server();
    Local_Then_Server();
}

void CHonorMain::Cmd_Annual_Honor_Public_Local() {
    mRsp.Reset();
    GTDUser* u = User();
    if (!u) return;
    uint64_t holder = mAsk.SeekLargeInt(kHonor_Tag_Holder);
    uint32_t sub = mAsk.SeekInt(_Tag_Mode);
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    uint32_t cls = mAsk.SeekInt(kHonor_Tag_Class);
    uint8_t style = mAsk.SeekChar(_Tag_Type);
    bool issued = sub == kHonor_Issued;
    if (!issued && sub != kHonor_Received) return;
    auto add = [&](const Cecord_Honor*, const uint8_t* bytes, uint32_t len) {
        if (!code && style) {
            uint32_t flags = len >= 12 ? Honor_U32(bytes, 8) : 0;
            uint32_t s = issued ? (flags >> 1) & 7 : (flags >> 27) & 7;
            if (s != style) return;
        }
        mRsp.AddTLV(_Tag_Data, bytes, len);
    };
    if (issued)
        u->Select_Record_Honor_2(holder, code, code ? cls : 1, add);
    else
        u->Select_Record_Honor(holder, code, code ? cls : 1, add);
}

void CHonorMain::Cmd_Annual_Honor_Public_Server() {
    uint32_t sub = mAsk.SeekInt(_Tag_Mode);
    uint64_t holder = mAsk.SeekLargeInt(kHonor_Tag_Holder);
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    if ((sub == kHonor_Received || sub == kHonor_Issued) && !code) {
        uint8_t rec[16] = {};
        bool have = User() && (sub == kHonor_Received ? User()->Get_Honor_Time(holder, rec)
                                                      : User()->Get_Honor_Time_2(holder, rec));
        uint64_t time = have ? Honor_U64(rec + 8) : 0;
        TD_LOG("honor list of %lld since %lld", static_cast<long long>(holder),
               static_cast<long long>(time));
        mAsk.DeleteTag(_Tag_Time);
        mAsk.AddInt(_Tag_Time, static_cast<uint32_t>(time));
    }
    CEngAskData kept = mAsk;
    Ins_Annual_Honor_Public([this, kept, sub, holder, code](uint32_t status, CEngRetPacket* ret,
                                                            void*) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        CEngAskData command = kept;
        GTDUser* u = User();
        uint32_t created = command.SeekInt(_Tag_Time);
        uint64_t own = m_pLooper->Code();
        if (u && sub == kHonor_Like && status == kHonor_Gone)
            u->Delete_Record_Honor(holder, code, created);
        if (u && sub == kHonor_Like && (status == kHonor_Known || status == 0)) {
            Cecord_Honor_Visitor like{own, holder, code, Drive_Now_Sec(),
                                      status == 0 ? created : (ret ? ret->SeekInt(_Tag_Time) : 0)};
            u->Insert_Honor_Visitor(&like);
        }
        if (status == 0 && ret) {
            if (sub == kHonor_Received || sub == kHonor_Issued) {
                bool issued = sub == kHonor_Issued;
                uint32_t n = 0;
                for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV(), ++n) {
                    std::vector<uint8_t> rec =
                        Honor_Fit(ret->GetValue(), ret->GetTagLen(), kHonor_Record);
                    mRsp.AddTLV(_Tag_Data, rec.data(), kHonor_Record);
                    if (!u) continue;
                    if (issued)
                        u->Insert_Record_Honor_2(holder, Honor_U64(rec.data()),
                                                 Honor_U32(rec.data(), 28), rec.data(),
                                                 kHonor_Record);
                    else
                        u->Insert_Record_Honor(holder, Honor_U64(rec.data()),
                                               Honor_U32(rec.data(), 16), rec.data(),
                                               kHonor_Record);
                }
                TD_LOG("honor list of %lld: %u records", static_cast<long long>(holder), n);
                bool styled = command.SeekChar(_Tag_Type) != 0;
                uint32_t time = ret->SeekInt(_Tag_Time);
                if (u && !code && !issued && !styled) u->Insert_Honor_Time(holder, time);
                if (u && !code && issued) u->Insert_Honor_Time_2(holder, time);
            } else if (sub == kHonor_Like) {
                mRsp.AddInt(_Tag_Fish, ret->SeekInt(_Tag_Fish));
            } else if (sub == kHonor_Pass4 || sub == kHonor_Pass5) {
                if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            }
        }
        mRsp.AddChar(_Tag_From_Server, 1);
        return mRsp;
    });
}

void CHonorMain::Cmd_Annual_Honor_Public_Assist() {
    mRsp.Reset();
    if (!User()) return;
    uint32_t time =
        User()->Get_Honor_Visitor(m_pLooper->Code(), mAsk.SeekLargeInt(kHonor_Tag_Holder),
                                  mAsk.SeekLargeInt(_Tag_Code), mAsk.SeekInt(_Tag_Time));
    mRsp.AddInt(_Tag_Time, time);
}

// Templates.

void CHonorMain::Cmd_Annual_Honor_Book() {
    uint32_t sub = mAsk.SeekInt(_Tag_Mode);
    uint64_t holder = mAsk.SeekLargeInt(kHonor_Tag_Holder);
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    Ins_Annual_Honor_Book([this, sub, holder, code](uint32_t status, CEngRetPacket*, void*) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        GTDUser* u = User();
        if (!u) return mRsp;
        if (status == kHonor_Known) {
            u->Delete_Record_Honor_3(holder, code);
        } else if (status == 0 && sub == kHonor_Book_Delete && code) {
            u->Delete_Record_Honor_3(holder, code);
        } else if (status == 0 && sub == kHonor_Book_Modify && code) {
            // Hidden from lists until the server sends the template's new state.
            std::vector<uint8_t> rec;
            u->Select_Record_Honor_3(holder, code,
                                     [&](const Cecord_Honor*, const uint8_t* b, uint32_t n) {
                                         rec = Honor_Fit(b, n, kHonor_Template);
                                     });
            if (!rec.empty()) {
                uint32_t flags = Honor_U32(rec.data(), 8) | kHonor_Retired;
                std::memcpy(rec.data() + 8, &flags, 4);
                u->Insert_Record_Honor_3(holder, Honor_U64(rec.data()), rec.data(),
                                         kHonor_Template);
            }
        }
        return mRsp;
    });
}

void CHonorMain::Cmd_Annual_Honor_GetBook_Local() {
    mRsp.Reset();
    if (!User()) return;
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    uint32_t n = User()->Select_Record_Honor_3(
        mAsk.SeekLargeInt(kHonor_Tag_Holder), code,
        [&](const Cecord_Honor*, const uint8_t* b, uint32_t len) {
            std::vector<uint8_t> rec = Honor_Fit(b, len, kHonor_Template);
            if (code || !(Honor_U32(rec.data(), 8) & kHonor_Retired))
                mRsp.AddTLV(_Tag_Data, b, len);
        });
    TD_LOG("honor templates stored: %u", n);
}

void CHonorMain::Cmd_Annual_Honor_GetBook_Server() {
    uint64_t holder = mAsk.SeekLargeInt(kHonor_Tag_Holder);
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    uint8_t rec[16] = {};
    uint64_t time =
        !code && User() && User()->Get_Honor_Time_3(holder, rec) ? Honor_U64(rec + 8) : 0;
    mAsk.DeleteTag(_Tag_Time);
    mAsk.AddInt(_Tag_Time, static_cast<uint32_t>(time));
    Ins_Annual_Honor_GetBook([this, holder, code](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        GTDUser* u = User();
        if (status == 0 && ret) {
            uint32_t n = 0;
            for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV(), ++n) {
                std::vector<uint8_t> t =
                    Honor_Fit(ret->GetValue(), ret->GetTagLen(), kHonor_Template);
                if (code || !(Honor_U32(t.data(), 8) & kHonor_Retired))
                    mRsp.AddTLV(_Tag_Data, t.data(), kHonor_Template);
                if (u)
                    u->Insert_Record_Honor_3(holder, Honor_U64(t.data()), t.data(),
                                             kHonor_Template);
            }
            TD_LOG("honor templates of %lld: %u", static_cast<long long>(holder), n);
            if (u && !code) u->Insert_Honor_Time_3(holder, ret->SeekInt(_Tag_Time));
        }
        mRsp.AddChar(_Tag_From_Server, 1);
        return mRsp;
    });
}

// Server-only operations.

void CHonorMain::Cmd_Server_Only() {
    uint32_t cmd = mAsk.m_nCmd;
    uint32_t sub = mAsk.SeekInt(_Tag_Mode);
    uint64_t holder = mAsk.SeekLargeInt(kHonor_Tag_Holder);
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    uint64_t second = mAsk.SeekLargeInt(kHonor_Tag_Second);
    uint32_t created = mAsk.SeekInt(_Tag_Time);
    CEngRspHandler step = [this, cmd, sub, holder, code, second, created](
                              uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        GTDUser* u = User();
        if (cmd == _Cmd_Annual_Honor_Send && status == kHonor_Send_More && ret && ret->GetLen())
            mRsp.SetData(ret->GetBuf(), ret->GetLen());
        if (status != 0 || !u) return mRsp;
        if (cmd == _Cmd_Annual_Honor_BindBook && (sub == 1 || sub == 2))
            u->Delete_Record_Honor_3(holder, second);
        // The stored copy is stale now; the next list refresh brings it back.
        if (cmd == _Cmd_Annual_Honor_Fish && (sub == 1 || (sub == 2 && code)) &&
            u->Delete_Record_Honor(holder, code, created))
            TD_LOG("删除本地成功！");
        return mRsp;
    };
    switch (cmd) {
        case _Cmd_Annual_Honor_Setup:
            Ins_Annual_Honor_Setup(step);
            break;
        case _Cmd_Annual_Honor_Send:
            Ins_Annual_Honor_Send(step);
            break;
        case _Cmd_Annual_Honor_BindBook:
            Ins_Annual_Honor_BindBook(step);
            break;
        case _Cmd_Annual_Honor_Fish:
            Ins_Annual_Honor_Fish(step);
            break;
        case _Cmd_Annual_Honor_BookVIP:
            Ins_Annual_Honor_BookVIP(step);
            break;
        case _Cmd_Annual_Honor_BookMember:
            Ins_Annual_Honor_BookMember(step);
            break;
        default:
            Ins_Annual_Honor_SortHonor(step);
            break;
    }
}

void Honor_Install() {
    Engine_Register_Cate(30, [](uint32_t n, CEngLooper* l) { return new CHonorMain(n, l); });
}
