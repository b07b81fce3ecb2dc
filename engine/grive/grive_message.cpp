#include "engine/grive/grive_message.h"

#include <cinttypes>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "share/drive/drive_cell.h"
#include "share/drive/drive_store_log.h"
#include "share/drive/drive_tlv.h"

namespace {

// The engine's host: the user's looper.
class Looper_Host : public GTDMessage_Host {
public:
    explicit Looper_Host(CEngLooper* l) : m_pLooper(l) {}
    GTDUser* User() override { return m_pLooper ? m_pLooper->m_pUser : nullptr; }
    void Post_Cmd(uint32_t nCmd, const CDriveTLV* pTlv) override {
        if (m_pLooper) m_pLooper->Post_Cmd_TLV(nCmd, pTlv);
    }
    void Notify(uint32_t nKind, CDriveTLV* pTlv) override {
        if (m_pLooper) m_pLooper->Msg_Notify(nKind, pTlv);
    }
    void Dispatch_Push(const void* pRecord, uint32_t nLen, int nKind) override {
        if (m_pLooper) m_pLooper->Dispatch_Push(pRecord, nLen, nKind);
    }
    bool Is_Active() override {
        uint64_t a = g_nActiveCode.load();
        // Before any account is marked active the only user is the one shown.
        return !m_pLooper || a == 0 || a == m_pLooper->Code();
    }
    bool Relate_Notify() override { return m_pLooper && m_pLooper->m_nRelate != 0; }
    uint32_t& Relate_Mark() override { return m_pLooper ? m_pLooper->m_nRelateMark : m_nNoMark; }

private:
    CEngLooper* m_pLooper;
    uint32_t m_nNoMark = 0;
};

}  // namespace

GTDMessage::GTDMessage(CEngLooper* pLooper, uint64_t nUserCode)
    : GTDBase(pLooper),
      m_pOwnHost(std::make_unique<Looper_Host>(pLooper)),
      m_pHost(m_pOwnHost.get()),
      m_nUser(nUserCode) {
    Open(nUserCode);
}

GTDMessage::GTDMessage(GTDMessage_Host* pHost, uint64_t nUserCode)
    : GTDBase(nullptr), m_pHost(pHost), m_nUser(nUserCode) {
    Open(nUserCode);
}

GTDMessage::~GTDMessage() {
    // Tables go before the base closes their cells.
    while (!m_aTables.empty()) m_aTables.pop_back();
}

template <class T>
T* GTDMessage::Make(T*& member, int nSlot, int nType) {
    auto p = std::make_unique<T>(Cell(nSlot), nType);
    member = p.get();
    m_aTables.push_back(std::move(p));
    return member;
}

void GTDMessage::Open(uint64_t nUserCode) {
    // Dialogs summarise the chats and the server's lists; chats hold own messages on their
    // way out, the third cell the send box and own actions. The looper makes the commits of
    // the last two durable together before it answers or notifies anything about them.
    Open_Cell("msg0", 0, nUserCode, kGTD_Cell_Version, Drive_Sync::kCheckpoint);
    Open_Cell("msg1", 1, nUserCode, kGTD_Cell_Version, Drive_Sync::kGroup);
    Open_Cell("msg2", 2, nUserCode, kGTD_Cell_Version, Drive_Sync::kGroup);
    Cell(0)->Set_Cache_Code(0);
    Make(m_pDialog, 0, 0);
    for (int i = 0; i < 3; ++i) Make(m_pChat[i], 1, i);
    for (int i = 0; i < 3; ++i) Make(m_pCircle[i], 2, i);
    Make(m_pAction, 2, 3);
    Make(m_pSendBox, 2, 4);
    Make(m_pCodeTime, 2, 5);
    Make(m_pFriendsMark, 2, 6);
    Make(m_pWorkMark, 2, 7);
    Make(m_pHomeMark, 2, 8);
    Make(m_pRoomsMark, 2, 9);
    Make(m_pHookMark, 2, 10);
    for (int i = 0; i < 4; ++i) Make(m_pRelated[i], 2, 11 + i);
    Make(m_pTide, 2, 15);
    Make(m_pMsgTask, 2, 16);
    Make(m_pRelated[4], 2, 17);
    Make(m_pRelated[5], 2, 18);
    m_bTaskChanged = 0;

    Gable_Dialog_Env env;
    env.nUser = m_nUser;
    env.group_word = [this](uint64_t nRoom) -> uint32_t {
        GTDUser* u = User_Store();
        if (!u) return 0;
        const Record_Group* g = u->Get_Group(&nRoom);
        return g ? g->nWord : 0;
    };
    env.kept_code = [this]() -> uint64_t {
        GTDUser* u = User_Store();
        if (!u) return 0;
        CDriveTLV t;
        if (!u->Get_Setting(kSetting_Hidden_Keep, &t)) return 0;
        return t.SeekLargeInt(_Tag_Eg_Value);
    };
    env.notify_assistant = [this](const uint8_t* p, uint32_t n) {
        Msg_Notify(kNotify_Dialog, p, n, 0);
    };
    m_pDialog->Set_Env(std::move(env));
}

Gable_Message* GTDMessage::Chat_By_Type(uint64_t nCode) {
    switch (CTDCode(nCode).GetType()) {
        case 0:
        case 31:
            return m_pChat[0];
        case 5:
            return m_pChat[1];
        case 6:
            return m_pChat[2];
        default:
            return nullptr;
    }
}

Gable_Message* GTDMessage::Load_Table(uint32_t nKind, uint64_t nCode) {
    Gable_Message* t = nullptr;
    switch (nKind) {
        case 0:
            t = Chat_By_Type(nCode);
            break;
        case 1:
            t = m_pCircle[0];
            break;
        case 2:
            t = m_pCircle[1];
            break;
        default:
            t = m_pCircle[2];
            break;
    }
    if (t) t->Set_Cache_Code(nCode);
    return t;
}

Gable_Cycle_Mark* GTDMessage::Load_Mark_Table(uint32_t nCycle, int32_t nHook, uint64_t nCode) {
    Gable_Cycle_Mark* t = nullptr;
    if (nHook) {
        t = m_pHookMark;
        DRIVE_LOG("加载的是：m_pHookMark表 ");
    } else {
        switch (nCycle) {
            case kCycle_Friends:
            case kCycle_Rank:
                t = m_pFriendsMark;
                DRIVE_LOG("加载的是：m_pFriendsMark表");
                break;
            case kCycle_Work:
                t = m_pWorkMark;
                DRIVE_LOG("加载的是：m_pWorkMark表");
                break;
            case kCycle_Home:
                t = m_pHomeMark;
                DRIVE_LOG("加载的是：m_pHomeMark表");
                break;
            case kCycle_Room:
                m_pRoomsMark->Set_Cache_Code(nCode);
                DRIVE_LOG("加载的是：m_pRoomsMark表,Code:%" PRId64, static_cast<int64_t>(nCode));
                return m_pRoomsMark;
            case kCycle_Show:
                DRIVE_LOG("错误了，消息这边是不能加载的是：m_pShowMark表");
                return nullptr;
            default:
                return nullptr;
        }
    }
    t->Set_Cache_Code(0);
    DRIVE_LOG("Load_Code(0)");
    return t;
}

Gable_RelatedSelf* GTDMessage::Related_Table(uint32_t nCycle) {
    if (nCycle <= 4) return m_pRelated[nCycle];
    if (nCycle == kCycle_Hook_Query) return m_pRelated[5];
    return nullptr;
}

GTDMessage* GTDMessage_Open(CEngLooper* pLooper, uint64_t nUserCode) {
    if (!nUserCode) return nullptr;
    return new GTDMessage(pLooper, nUserCode);
}

void GTDMessage_Close(GTDMessage* pStore) {
    delete pStore;
}
