#include "engine/grive/grive_msgproc.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc_util.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "share/drive/drive_mem.h"
#include "share/drive/drive_store_log.h"

TDMsg::TDMsg(GTDMessage* pStore, const void* pCsg, uint32_t nLen) : m_pStore(pStore) {
    Set_Csg(pCsg, nLen);
}

TDMsg::~TDMsg() {
    Drive_Free(m_pCsg);
}

void TDMsg::Set_Csg(const void* pCsg, uint32_t nLen) {
    if (!pCsg || !nLen) return;
    if (nLen < kCessage_Head || nLen > kGable_Max_Body) {
        DRIVE_LOG("错误：消息长度不对 %u", nLen);
        return;
    }
    auto* p = static_cast<uint8_t*>(Drive_Malloc(nLen));
    if (!p) {
        DRIVE_LOG("错误：内存不足");
        return;
    }
    std::memcpy(p, pCsg, nLen);
    Drive_Free(m_pCsg);
    m_pCsg = p;
    m_nLen = nLen;
}

void TDMsg::Get_TLV(CDriveTLV& out) const {
    if (m_pCsg)
        out.SetData(m_pCsg + kCessage_Head, m_nLen - kCessage_Head);
    else
        out.Clear();
}

int TDMsg::Set_TLV(const CDriveTLV& tlv) {
    if (!m_pCsg) return 0;
    uint32_t n = tlv.GetLen();
    if (n > kGable_Max_Body - kCessage_Head) {
        DRIVE_LOG("错误：消息太长 %u", n);
        return 0;
    }
    auto* p = static_cast<uint8_t*>(Drive_Malloc(kCessage_Head + n));
    if (!p) {
        DRIVE_LOG("错误：内存不足");
        return 0;
    }
    std::memcpy(p, m_pCsg, kCessage_Head);
    if (n) std::memcpy(p + kCessage_Head, tlv.GetBuf(), n);
    Drive_Free(m_pCsg);
    m_pCsg = p;
    m_nLen = kCessage_Head + n;
    return 1;
}

uint32_t TDMsg::Get_Status() const {
    return m_pCsg ? Csg_Ext_Int(m_pCsg, m_nLen, _Tag_Msg_Status) : 0;
}

bool TDMsg::Is_Self() const {
    return m_pCsg && Head()->nSender == User_Code();
}

TDMsg* TDMsg::Clone() const {
    GTDMessage* s = Store();
    return s && m_pCsg ? s->New_Msg(m_pCsg, m_nLen) : nullptr;
}

void TDMsg::Attach_Names() {
    if (!m_pCsg) return;
    GTDPublic* pub = GTD_Public();
    if (!pub) return;
    std::string sender = pub->Get_Brief_Name(Head()->nSender);
    std::string receiver =
        Head()->nReceiver ? pub->Get_Brief_Name(Head()->nReceiver) : std::string();
    if (sender.empty() && receiver.empty()) return;
    CDriveTLV names;
    if (!sender.empty()) names.AddString(_Tag_P1, sender.c_str());
    if (!receiver.empty()) names.AddString(_Tag_P2, receiver.c_str());
    CDriveTLV ext;
    Get_TLV(ext);
    ext.AddTLV(_Tag_Names, names.GetBuf(), names.GetLen());
    Set_TLV(ext);
}

// ---- looper services

GTDUser* TDMsg::User() const {
    return m_pStore ? m_pStore->User_Store() : nullptr;
}
uint64_t TDMsg::User_Code() const {
    return m_pStore ? m_pStore->User_Code() : 0;
}

void TDMsg::Post_Cmd(uint32_t nCmd, const CDriveTLV& tlv) const {
    if (m_pStore) m_pStore->Post_Cmd(nCmd, tlv);
}

void TDMsg::Notify(uint32_t nKind, const void* data, uint32_t nLen, uint32_t nFlag) const {
    if (GTDMessage* s = Store()) s->Msg_Notify(nKind, data, nLen, nFlag);
}

void TDMsg::Looper_Notify(uint32_t nKind, CDriveTLV* tlv) const {
    if (m_pStore) m_pStore->Host().Notify(nKind, tlv);
}

bool TDMsg::Is_Friend(uint64_t nCode) const {
    GTDUser* u = User();
    return u && u->Get_Friend(nCode) != nullptr;
}

// ---- table forwarders

Gable_Message* TDMsg::getCurTable() {
    DRIVE_LOG("TDMsg::getCurTable");
    return nullptr;
}

Gable_Message* TDMsg::Paged_Table() {
    if (!m_pCsg) return nullptr;
    Gable_Message* t = getCurTable();
    if (t) t->Set_Cache_Code(Head()->nFrom);
    return Keyed(t);
}

uint32_t TDMsg::insertMsg() {
    Gable_Message* t = Paged_Table();
    return t ? t->Insert_Cessage(Head(), m_nLen) : 0;
}

uint32_t TDMsg::deleteMsg(int) {
    Gable_Message* t = Paged_Table();
    if (!t) return 0;
    const Record_Cessage* h = Head();
    return t->Delete_Cessage(h->nCode, h->nLinker, h->Rank()) ? 1 : 0;
}

uint32_t TDMsg::updateMsg(int body) {
    Gable_Message* t = Paged_Table();
    if (!t) return 0;
    const Record_Cessage* h = Head();
    bool found = (h->nFlag & 0x80) ? t->SelectEx(h->nLinker, h->nCode, 0) != 0
                                   : t->Get_Record(h->nCode) != 0;
    if (!found) {
        DRIVE_LOG("Update_Cessage 找不到 要更新的code");
        return 0;
    }
    return t->Update_Cessage(Head(), m_nLen, body ? 1 : 0) ? 1 : 0;
}

bool TDMsg::Keyed_Stored() {
    Gable_Message* t = Paged_Table();
    if (!t) return false;
    const Record_Cessage* h = Head();
    return h->Keyed_By_Linker() ? t->SelectEx(h->nLinker, h->nCode, 0) != 0
                                : t->Get_Record(h->nCode) != 0;
}

uint32_t TDMsg::saveMsg(int body) {
    Gable_Message* t = Paged_Table();
    return t ? (t->Set_Cessage(Head(), m_nLen, body ? 1 : 0) ? 1 : 0) : 0;
}

template <class P>
bool TDMsg::Find_Own(Gable_Message* t, P statusOk) {
    const Record_Cessage h = *Head();
    uint64_t self = User_Code();
    bool sub = h.nFlag & 0x80;
    bool found = false;
    uint64_t key = 0, other = 0;
    t->Select_Cessage(1, sub ? h.nLinker : 0, sub ? 2 : 0,
                      [&](uint8_t stage, uint8_t* data, uint32_t len) -> int {
                          if (stage != 0 || len < kStored_Size) return 0;
                          TDStored s = TDStored::Read(data);
                          if (s.nFrom != h.nFrom || s.nSender != self || s.nSendID != h.nSendID ||
                              !statusOk(s.nStatus))
                              return 0;
                          found = true;
                          key = s.nKey;
                          other = s.nOther;
                          return 2;
                      });
    if (!found) return false;
    // Leave the table positioned on the record found.
    return sub ? t->SelectEx(key, other, 0) != 0 : Keyed(t)->Get_Record(key) != 0;
}

// The server's copy of an own message removes its echo when it is stored, so while the
// echo waits under its local code the copy cannot be there: no need to walk the table.
bool TDMsg::Echo_Waiting(Gable_Message* t) {
    const Record_Cessage& h = *Head();
    if (h.Rank() != 0 || !h.nSendID || h.nSender != User_Code()) return false;
    if (!Keyed(t)->Get_Record(Gable_Local_Code(h.nSendID))) return false;
    TDStored s = TDStored::Read(t->Record());
    return s.nFrom == h.nFrom && s.nSender == h.nSender && s.nSendID == h.nSendID &&
           (s.nStatus == kMsg_Status_Sending || s.nStatus == kMsg_Status_Failed);
}

// ---- the save steps

uint32_t TDMsg::recvProcess() {
    Gable_Message* t = Paged_Table();
    if (!t) {
        DRIVE_LOG("错误：recvProcess 找不到表！");
        return 0;
    }
    const Record_Cessage h = *Head();
    uint32_t rank = h.Rank();
    bool sub = h.nFlag & 0x80;
    if (sub && h.Zone() == 0) {
        DRIVE_LOG("朋友圈过滤不是好友的消息code:%llu", static_cast<unsigned long long>(h.nCode));
        // The user's own comments, and replies addressed to the user, are no stranger's.
        const uint64_t own = User_Code();
        auto stranger = [&](uint64_t c) { return c && c != own && !Is_Friend(c); };
        if (stranger(h.nSender) || stranger(h.nReceiver)) return 0;
    }
    bool stored = sub ? t->SelectEx(h.nLinker, h.nCode, 0) != 0 : t->Get_Record(h.nCode) != 0;
    if (stored) {
        TDStored s = TDStored::Read(t->Record());
        if ((s.nFlag & 0x180) == 0x80 && rank != 0) {
            deleteMsg(0);
            DRIVE_LOG("删除Selka消息msgCode:%lld\n", static_cast<long long>(h.nCode));
        }
        DRIVE_LOG("错误：msgCode:%lld 已经存在的消息了，不需要处理，直接抛弃不处理\n",
                  static_cast<long long>(h.nCode));
        if (rank != 0) return 0;
        return h.nSender == User_Code() ? 2 : 0;
    }
    if (h.nSender == User_Code() && h.nSendID) {
        uint32_t echoStatus = 0;
        if (Find_Own(t, [&](uint32_t st) {
                echoStatus = st;
                return st == kMsg_Status_Sending || st == kMsg_Status_Sent ||
                       st == kMsg_Status_Failed;
            })) {
            t->Erase();
            if (rank != 0 &&
                (echoStatus == kMsg_Status_Sending || echoStatus == kMsg_Status_Failed)) {
                SendBox_Delete(m_pStore, h.nSendID);
            }
        }
    }
    if (m_pStore) m_pStore->Host().Dispatch_Push(m_pCsg, m_nLen, 0);
    if (!insertMsg()) {
        DRIVE_LOG("错误：消息插入错误");
        return 0;
    }
    // Most records leave the message step as they entered it; those are stored already.
    const std::vector<uint8_t> inserted(m_pCsg, m_pCsg + m_nLen);
    uint32_t r = msgProcess(0);
    uint32_t result = r;
    bool same =
        !Empty() && m_nLen == inserted.size() && std::memcmp(m_pCsg, inserted.data(), m_nLen) == 0;
    if (r != 0 && !Empty() && (same ? Keyed_Stored() : updateMsg(1))) {
        result = 1;
    } else {
        DRIVE_LOG("错误：更新失败！");
    }
    if (h.Class() == MsgClassEngine) {
        DRIVE_LOG("过滤消息类型：TD::MsgClassEngine: 保存，但不抛ui");
        return 0;
    }
    return result;
}

uint32_t TDMsg::sendProcess() {
    Gable_Message* t = Paged_Table();
    if (!t) return 0;
    const Record_Cessage h = *Head();
    uint32_t rank = h.Rank();
    uint32_t status = Get_Status();
    if ((status == kMsg_Status_Failed || status == kMsg_Status_Sent) && rank != 1 &&
        !Echo_Waiting(t)) {
        if (Find_Own(t, [](uint32_t st) { return st == kMsg_Status_Server; })) return 0;
    }
    bool local = (h.Local() != 0);
    if (h.Class() == 19 && h.Type() == MsgTypeNormal) {
        if (local) return 0;
        return saveMsg(1) ? 1 : 0;
    }
    GTDMessage* store = Store();
    if (local) {
        if (rank != 0 && store) {
            store->Deal_Msg_Mark(m_pCsg, m_nLen, 0);
            Cecord_SendBox e{};
            e.nSendID = h.nSendID;
            e.nFlag = (rank << 1) | (h.Zone() << 9) | (uint32_t(h.Barb()) << 12);
            e.nSender = h.nSender;
            e.nFrom = h.nFrom;
            e.nRelated = h.nLinker;
            e.nStatus = status;
            SendBox_Write(store, e);
        }
    } else {
        if (h.nSendID && h.nSender == User_Code()) {
            uint64_t local = Gable_Local_Code(h.nSendID);
            if (local != h.nCode) {
                if (TDMsg* c = Clone()) {
                    c->Head()->nCode = local;
                    c->deleteMsg(0);
                    delete c;
                }
            }
        }
        if (rank != 0 && store) {
            store->Deal_Msg_Mark(m_pCsg, m_nLen, 0);
            SendBox_Delete(store, h.nSendID);
        }
    }
    return saveMsg(1) ? 1 : 0;
}

uint32_t TDMsg::uiProcess() {
    return msgProcess(1);
}

uint32_t TDMsg::msgProcess(uint32_t ui) {
    if (!m_pCsg) return 0;
    if (ui) Attach_Names();
    uint8_t type = Head()->Type();
    switch (type) {
        case 32:
        case 33:
        case 34:
        case 35:
        case 1:
            return 1;
        case MsgTypeDelete:
            if (ui) return 1;
            break;
        default:
            DRIVE_LOG(" 未处理的 msgClass:%d msgType:%d\n", Head()->Class(), type);
            return 1;
    }
    // A revoke notice: it only acts on a message of the same conversation and sender.
    DRIVE_LOG("公共消息处理撤销\n");
    const Record_Cessage h = *Head();
    if (h.nSender == User_Code()) {
        deleteMsg(0);
        return 0;
    }
    Gable_Message* t = Paged_Table();
    if (!t) return 1;
    uint64_t revoked = Csg_Ext_Large(m_pCsg, m_nLen, _Tag_Code);
    std::vector<uint8_t> rec;
    if (!Read_Body(t, revoked, rec)) return 1;
    Record_Cessage target = Read_Head(rec.data());
    if (target.nFrom != h.nFrom || target.nSender != h.nSender) {
        DRIVE_LOG("错误：撤销的消息不是同一个会话或发送者，忽略");
        return 1;
    }
    deleteMsg(0);
    target.nFlag = Csg_With_Type(target.nFlag, MsgTypeDelete) & ~uint64_t{1};
    target.nLinker = h.nCode;
    std::memcpy(rec.data(), &target, kCessage_Head);
    GTDMessage* store = Store();
    if (!store) return 0;
    TDMsg* p = store->New_Msg(rec.data(), static_cast<uint32_t>(rec.size()));
    if (!p) return 0;
    CDriveTLV ext;
    p->Get_TLV(ext);
    ext.DeleteTag(_Tag_SubmitText);
    ext.AddString(_Tag_SubmitText, "您撤回了一条消息");
    p->Set_TLV(ext);
    p->updateMsg(1);
    store->Notify_Dialog(p->Csg(), p->Length(), 1, 1);
    store->Msg_Notify(kNotify_Chat, p->Csg(), p->Length(), 0);
    delete p;
    return 0;
}

int TDMsg::Rewrite_Stored(const uint8_t* rec, uint32_t nLen, const CDriveTLV& ext) {
    if (!m_pStore || nLen < kCessage_Head) return 0;
    std::vector<uint8_t> out;
    if (!Csg_Build(rec, ext, out)) {
        DRIVE_LOG("错误：内存不足");
        return -1;
    }
    const Record_Cessage h = Read_Head(out.data());
    Gable_Message* t = Keyed(m_pStore->Load_Table(0, h.nFrom));
    if (!t || !t->Get_Record(h.nCode)) return 0;
    t->Update_Cessage(As_Csg(out.data()), static_cast<uint32_t>(out.size()), 1);
    m_pStore->Msg_Notify(kNotify_Chat, out.data(), static_cast<uint32_t>(out.size()), 0);
    return 1;
}
