// System notices (code type 31, the kind in the code's number): friend requests and
// replies, recommendations, purchases, rankings, wallet and device notices, join requests.
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_msgproc_util.h"
#include "engine/grive/grive_user.h"
#include "share/drive/drive_store_log.h"

namespace {

// A notice header for the group operations: class, type, sender, receiver, conversation.
Record_Cessage Notice_Head(uint8_t nClass, uint8_t nType, uint64_t nSender, uint64_t nFrom,
                           uint64_t nReceiver = 0) {
    Record_Cessage h{};
    h.nFlag = (uint64_t{nClass} << 48) | (uint64_t{nType} << 56);
    h.nSender = nSender;
    h.nFrom = nFrom;
    h.nReceiver = nReceiver;
    return h;
}

// {0x30 sender, 0x2CE text}: one entry of a notice's text list.
CDriveTLV Text_Entry(uint64_t nSender, CDriveTLV& ext) {
    CDriveTLV entry;
    entry.AddLargeInt(_Tag_Code, nSender);
    uint32_t n = 0;
    const unsigned char* text = ext.SeekData(_Tag_Detail, &n);
    entry.AddTLV(_Tag_Detail, text, n);
    return entry;
}

struct Stored_Body {
    uint64_t nCode;
    std::vector<uint8_t> rec;
};

// Bodies of the stored notices of `h`'s conversation that pass `take` (stage 0), newest first.
template <class P>
std::vector<Stored_Body> Collect(Gable_Message* t, uint64_t nFrom, P take) {
    std::vector<Stored_Body> out;
    t->Set_Cache_Code(nFrom);
    t->Select_Cessage(1, 0, 0, [&](uint8_t stage, uint8_t* data, uint32_t len) -> int {
        if (stage == 0) return len >= kStored_Size && take(TDStored::Read(data)) ? 1 : 0;
        if (len >= kCessage_Head)
            out.push_back({Read_Head(data).nCode, std::vector<uint8_t>(data, data + len)});
        return 0;
    });
    return out;
}

// The entries {0x30 code, 0x294 state} of a recommendation list; `edit` may change or drop
// each (returns false to drop). True when the list exists.
template <class F>
bool Edit_List(CDriveTLV& ext, F edit) {
    uint32_t n = 0;
    const unsigned char* v = ext.SeekData(_Tag_Data, &n);
    if (!ext.SeekTLV(_Tag_Data)) return false;
    CDriveTLV list(v, static_cast<int>(n)), rebuilt;
    for (int ok = list.SeekTLV(_Tag_P1); ok; ok = list.NextTLV()) {
        if (list.GetTag() != _Tag_P1) continue;
        uint32_t en = 0;
        const unsigned char* ev = list.GetData(&en);
        CDriveTLV entry(ev, static_cast<int>(en));
        if (edit(entry)) rebuilt.AddTLV(_Tag_P1, entry.GetBuf(), entry.GetLen());
    }
    Tlv_Replace(ext, _Tag_Data, rebuilt.GetBuf(), rebuilt.GetLen());
    return true;
}

}  // namespace

Gable_Message* TDMsgSystem::getCurTable() {
    return m_pStore ? m_pStore->Chat_Table(0) : nullptr;
}

uint32_t TDMsgSystem::msgProcess(uint32_t ui) {
    if (!m_pCsg) return 0;
    const Record_Cessage h = *Head();
    const uint32_t kind = CTDCode(h.nFrom).GetNumber() & 0xFF;
    const uint8_t type = h.Type();
    uint32_t result = 1;
    CDriveTLV ext;
    Get_TLV(ext);
    switch (kind) {
        case 1:
            if (type == 39) break;
            if (type == 32 || type == 33 || type == 35 || type == 38) {
                if (ui) break;
                if (type == 32) {
                    CDriveTLV entry = Text_Entry(h.nSender, ext);
                    Tlv_Replace(ext, _Tag_Detail, entry.GetBuf(), entry.GetLen());
                    Set_TLV(ext);
                } else if (type == 33) {
                    Friend_Accepted();
                } else if (type == 35) {
                    result = Reply_Merge();
                } else if (GTDUser* u = User()) {
                    u->Delete_ChatCast(User_Code(), ext.SeekLargeInt(_Tag_Player));
                }
                break;
            }
            TDMsg::msgProcess(ui);
            break;
        case 4:
            if (ui) break;
            if (type == 34)
                List_Rewrite();
            else if (type == 32 && Is_Friend(ext.SeekLargeInt(_Tag_Code)))
                result = 0;
            break;
        case 5:
            if (ui) break;
            DRIVE_LOG("购买消息类型：nType:%d", type);
            if (type == 36) Purchase_Summary();
            break;
        case 9:
            if (type < 32 || type > 34) TDMsg::msgProcess(ui);
            break;
        case 20:
            if (!ui && type == 32) {
                ext.AddChar(_Tag_Read, 1);
                Set_TLV(ext);
            }
            break;
        case 21:
            if (!ui && type == 32) List_Rewrite();
            break;
        // The two notices below reach beyond the store: they act once, when the notice is
        // stored, and not again whenever a history page shows it.
        case 22:
            if (ui) break;
            if (type == 67) {
                CDriveTLV tlv;
                tlv.AddInt(_Tag_Status, 2);
                Looper_Notify(kNotify_Login_Other, &tlv);
            } else if (type == 66 || type == 65) {
                m_pStore->Set_Setting_Cmd(type == 65 ? 1 : 0, static_cast<uint32_t>(h.nCode));
            }
            break;
        case 28:
            if (!ui && type == 33) {
                DRIVE_LOG("钱包初始化");
                CDriveTLV tlv;
                tlv.AddInt(_Tag_Get_Type, 2);
                Post_Cmd(_Cmd_Weel_Payment_Entry, tlv);
            }
            break;
        default:
            break;
    }
    DRIVE_LOG("m_pCsg->nClass %d m_pCsg->nType=%d nNumType=%d \n", h.Class(), type, kind);
    return result;
}

void TDMsgSystem::Friend_Accepted() {
    const Record_Cessage h = *Head();
    const uint64_t self = User_Code();
    Record_Cessage a = Notice_Head(1, 32, h.nSender, h.nFrom);
    TDMsgSystem(m_pStore, &a, sizeof a).Update_Cessage_Group();
    Record_Cessage b = Notice_Head(4, 32, self, Csg_System_Code(self, 4));
    TDMsgSystem(m_pStore, &b, sizeof b).delete_Cessage();
    Record_Cessage c = Notice_Head(4, 34, h.nSender, Csg_System_Code(self, 4));
    TDMsgSystem(m_pStore, &c, sizeof c).delete_Cessage();
}

uint32_t TDMsgSystem::Reply_Merge() {
    Gable_Message* t = Paged_Table();
    if (!t) return 1;
    const Record_Cessage h = *Head();
    CDriveTLV ext;
    Get_TLV(ext);
    uint64_t my = ext.SeekLargeInt(_Tag_My), by = ext.SeekLargeInt(_Tag_By);
    CDriveTLV entry = Text_Entry(h.nSender, ext);

    std::vector<uint8_t> request;
    if (my) {
        Read_Body(t, my, request);
    } else if (by) {
        t->Select_Cessage(1, 0, 0, [&](uint8_t stage, uint8_t* data, uint32_t len) -> int {
            if (stage == 0) {
                if (len < kStored_Size) return 0;
                TDStored s = TDStored::Read(data);
                bool same = s.nFrom == h.nFrom && s.nClass == h.Class() && s.nType == h.Type() &&
                            s.nSender == h.nSender && s.nKey != h.nCode;
                return same ? 1 : 0;
            }
            if (len < kCessage_Head) return 0;
            const Record_Cessage f = Read_Head(data);
            DRIVE_LOG(
                "提示：MsgTypeFriendReply消息，找到一条系统消息,nFrom=%llu,nClass=%d,nType=%d,"
                "nSender=%llu",
                static_cast<unsigned long long>(f.nFrom), f.Class(), f.Type(),
                static_cast<unsigned long long>(f.nSender));
            if (Csg_Ext_Large(data, len, _Tag_By) != by) return 0;
            DRIVE_LOG("提示：找到一条符合条件的系统消息");
            request.assign(data, data + len);
            return 1;
        });
    } else {
        DRIVE_LOG("错误：MsgTypeFriendReply消息，没有tag_my和tag_by，这不可能");
    }

    if (request.size() >= kCessage_Head) {
        uint32_t n = static_cast<uint32_t>(request.size());
        m_pStore->Msg_Notify(kNotify_Chat, request.data(), n, 1);
        const Record_Cessage r = Read_Head(request.data());
        Head()->nFlag = Csg_With_Type(Csg_With_Class(Head()->nFlag, r.Class()), r.Type());
        CDriveTLV merged(request.data() + kCessage_Head, static_cast<int>(n - kCessage_Head));
        merged.DeleteTag(_Tag_My);
        merged.AddLargeInt(_Tag_My, my);
        merged.DeleteTag(_Tag_By);
        merged.AddLargeInt(_Tag_By, by);
        Merge_Cessage_Text(entry, merged);
        ext = merged;
        t->Set_Cache_Code(h.nFrom);
        t->Delete_Cessage(r.nCode, 0, 0);
    } else {
        Tlv_Replace(ext, _Tag_Detail, entry.GetBuf(), entry.GetLen());
    }
    if (!Set_TLV(ext)) return 0;
    return 1;
}

void TDMsgSystem::Merge_Cessage_Text(const CDriveTLV& entry, CDriveTLV& ext) {
    std::vector<std::vector<uint8_t>> texts;
    for (int ok = ext.SeekTLV(_Tag_Detail); ok; ok = ext.NextTLV()) {
        if (ext.GetTag() != _Tag_Detail) continue;
        if (texts.size() == 3) {
            DRIVE_LOG("错误：text的条数不能超过三条");
            break;
        }
        uint32_t n = 0;
        const unsigned char* v = ext.GetData(&n);
        texts.emplace_back(v, v + n);
    }
    if (texts.size() == 3) texts.erase(texts.begin());
    texts.emplace_back(entry.GetBuf(), entry.GetBuf() + entry.GetLen());
    ext.DeleteTag(_Tag_Detail);
    for (const auto& t : texts) ext.AddTLV(_Tag_Detail, t.data(), static_cast<uint32_t>(t.size()));
}

void TDMsgSystem::List_Rewrite() {
    CDriveTLV ext;
    Get_TLV(ext);
    uint32_t n = 0;
    const unsigned char* v = ext.SeekData(_Tag_Data, &n);
    if (!ext.SeekTLV(_Tag_Data)) return;
    CDriveTLV list(v, static_cast<int>(n)), rebuilt;
    for (int ok = list.SeekTLV(_Tag_Code); ok; ok = list.NextTLV()) {
        if (list.GetTag() != _Tag_Code) continue;
        uint64_t code = list.GetLargeInt();
        DRIVE_LOG("friendCode or roomCode = %lld", static_cast<long long>(code));
        CDriveTLV entry;
        entry.AddLargeInt(_Tag_Code, code);
        entry.AddChar(_Tag_Flag, 0);
        rebuilt.AddTLV(_Tag_P1, entry.GetBuf(), entry.GetLen());
    }
    if (!rebuilt.GetLen()) return;
    Tlv_Replace(ext, _Tag_Data, rebuilt.GetBuf(), rebuilt.GetLen());
    Set_TLV(ext);
}

void TDMsgSystem::Purchase_Summary() {
    DRIVE_LOG("提示：MsgTypeBuyNetOk消息，开始处理");
    CDriveTLV ext;
    Get_TLV(ext);
    uint32_t n = 0;
    const unsigned char* v = ext.SeekData(_Tag_Data, &n);
    if (!ext.SeekTLV(_Tag_Data)) {
        DRIVE_LOG("错误：MsgTypeBuyNetOk消息，没有tag_data");
        return;
    }
    uint8_t nClass = 0, nCount = 0;
    for (uint32_t i = 0; v && i + 4 <= n; i += 4) {
        if (v[i]) {
            nClass = static_cast<uint8_t>(i / 4);
            nCount = v[i];
            DRIVE_LOG("提示：MsgTypeBuyNetOk消息，找到购买数据，nClass=%d,nCount=%d ", nClass,
                      nCount);
            break;
        }
    }
    ext.DeleteTag(_Tag_Data);
    ext.AddChar(_Tag_Kind, nClass);
    ext.AddInt(_Tag_Count, nCount);
    Set_TLV(ext);
}

void TDMsgSystem::Update_Cessage_Group() {
    if (!m_pCsg || !m_pStore) return;
    Record_Cessage& h = *Head();
    const uint8_t nClass = h.Class(), nType = h.Type();
    h.nFrom = Csg_System_Code(User_Code(), nClass);
    DRIVE_LOG("提示：开始批量更新系统消息，nFrom=%llu,nClass=%d,nType=%d,nSender=%llu",
              static_cast<unsigned long long>(h.nFrom), nClass, nType,
              static_cast<unsigned long long>(h.nSender));
    bool filtered = (nClass == 200 && nType == 51) ||
                    (nClass == 18 && (nType == 100 || nType == 111 || nType == 115));
    const uint64_t key = h.nReceiver, nFrom = h.nFrom, nSender = h.nSender;
    const auto k = static_cast<unsigned long long>(key);
    if (nClass == 200 && nType == 51) DRIVE_LOG("提示：批量修改［请求加群］消息,nRoom=%llu", k);
    if (nClass == 18 && nType == 100)
        DRIVE_LOG("提示：批量修改［申请加入工作圈］消息,nEntity=%llu", k);
    if (nClass == 18 && nType == 111)
        DRIVE_LOG("提示：批量修改［申请加入公益圈］消息,nEntity=%llu", k);
    if (nClass == 18 && nType == 115)
        DRIVE_LOG("提示：批量修改［申请加入警务］消息,nEntity=%llu", k);
    Gable_Message* t = getCurTable();
    if (!t) return;
    auto found = Collect(t, nFrom, [&](const TDStored& s) {
        return s.nFrom == nFrom && s.nClass == nClass && s.nType == nType && s.nSender == nSender;
    });
    for (auto& b : found) {
        uint32_t n = static_cast<uint32_t>(b.rec.size());
        DRIVE_LOG("提示：找到一条系统消息,nFrom=%llu,nClass=%d,nType=%d,nSender=%llu",
                  static_cast<unsigned long long>(nFrom), nClass, nType,
                  static_cast<unsigned long long>(nSender));
        if (filtered) {
            uint64_t v = Csg_Ext_Large(b.rec.data(), n, nClass == 18 ? _Tag_Msg_Entity : _Tag_Room);
            if (v != key) {
                if (nClass == 200)
                    DRIVE_LOG(
                        "提示：请求者一样，不是我们要改的请求加群消息，nRoom=%llu,nRoomCode=%llu",
                        static_cast<unsigned long long>(key), static_cast<unsigned long long>(v));
                continue;
            }
        }
        DRIVE_LOG("提示：找到一条符合条件的系统消息");
        CDriveTLV ext(b.rec.data() + kCessage_Head, static_cast<int>(n - kCessage_Head));
        Tlv_Replace(ext, _Tag_Flag, "\x01", 1);
        if (Rewrite_Stored(b.rec.data(), n, ext) > 0) DRIVE_LOG("提示：修改完毕，向UI抛送消息");
    }
    DRIVE_LOG("提示：结束批量更新系统消息");
}

void TDMsgSystem::delete_Cessage() {
    if (!m_pCsg || !m_pStore) return;
    const Record_Cessage h = *Head();
    const uint8_t nClass = h.Class(), nType = h.Type();
    if (nClass == 12 && nType == 51)
        DRIVE_LOG("提示：批量修改［请求加群］消息,nRoom=%llu",
                  static_cast<unsigned long long>(h.nReceiver));
    Gable_Message* t = getCurTable();
    if (!t) return;
    const uint64_t self = User_Code();
    auto found = Collect(t, h.nFrom, [&](const TDStored& s) {
        return s.nFrom == h.nFrom && s.nClass == nClass && s.nType == nType;
    });
    for (auto& b : found) {
        uint32_t n = static_cast<uint32_t>(b.rec.size());
        const Record_Cessage f = Read_Head(b.rec.data());
        DRIVE_LOG("提示：找到一条系统消息,nFrom=%llu,nClass=%d,nType=%d,nSender=%llu",
                  static_cast<unsigned long long>(f.nFrom), nClass, nType,
                  static_cast<unsigned long long>(f.nSender));
        if (nClass == 4 && nType == 32) {
            if (f.nSender == self) {
                t->Set_Cache_Code(h.nFrom);
                t->Delete_Cessage(f.nCode, 0, 0);
            }
            continue;
        }
        if (!((nClass == 4 && nType == 34) || (nClass == 21 && nType == 32))) continue;
        CDriveTLV ext(b.rec.data() + kCessage_Head, static_cast<int>(n - kCessage_Head));
        bool dropped = false;
        Edit_List(ext, [&](CDriveTLV& entry) {
            if (entry.SeekLargeInt(_Tag_Code) != h.nSender) return true;
            dropped = true;
            return false;
        });
        if (!dropped) continue;
        std::vector<uint8_t> out;
        if (!Csg_Build(b.rec.data(), ext, out)) continue;
        t->Set_Cache_Code(h.nFrom);
        if (Keyed(t)->Get_Record(f.nCode))
            t->Update_Cessage(As_Csg(out.data()), static_cast<uint32_t>(out.size()), 1);
    }
}

void TDMsgSystem::Throw_Cessage(uint64_t nFriend, uint64_t msgCode, uint64_t nFrom,
                                uint8_t nStatus) {
    DRIVE_LOG("nFriend = %lld,msgCode = %lld,nFrom = %lld", static_cast<long long>(nFriend),
              static_cast<long long>(msgCode), static_cast<long long>(nFrom));
    if (!nFrom || !m_pStore) return;
    Gable_Message* t = getCurTable();
    if (!t) return;
    t->Set_Cache_Code(nFrom);
    std::vector<uint8_t> rec;
    if (!Read_Body(t, msgCode, rec)) return;
    uint32_t n = static_cast<uint32_t>(rec.size());
    const Record_Cessage f = Read_Head(rec.data());
    CDriveTLV ext(rec.data() + kCessage_Head, static_cast<int>(n - kCessage_Head));
    if (f.Class() == 4 && f.Type() == 32) {
        Tlv_Replace(ext, _Tag_Flag, "\x01", 1);
        if (Rewrite_Stored(rec.data(), n, ext) > 0) DRIVE_LOG("调试Log.好友请求:抛送消息");
        return;
    }
    bool list = (f.Class() == 4 && f.Type() == 34 && f.nSender == User_Code()) ||
                (f.Class() == 21 && f.Type() == 32);
    if (!list) return;
    Edit_List(ext, [&](CDriveTLV& entry) {
        if (entry.SeekLargeInt(_Tag_Code) == nFriend) Tlv_Replace(entry, _Tag_Flag, &nStatus, 1);
        return true;
    });
    Rewrite_Stored(rec.data(), n, ext);
}
