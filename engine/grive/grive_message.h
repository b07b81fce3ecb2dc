// The per-user message store: dialogs, chat and circle messages, actions, the send box,
// code-times, circle marks, tide marks, related-to-self items and message tasks in the
// cells "msg0".."msg2" of the user's directory, and the logic that turns acknowledgements,
// marks, tides and actions into stored records and events for the client. Used only on
// its user's looper thread; when it needs the server it posts a command to that looper.
// Sync policy: "msg1" (chats, own messages on their way out) and "msg2" (the send box, own
// actions, circle items) sync every commit; "msg0" (dialogs) at checkpoints. A received batch
// is stored under one GTDBase::Batch: one commit, one sync per cell.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gable/gable_message.h"
#include "engine/grive/grive_base.h"

class CDriveTLV;
class CEngLooper;
class GTDUser;
class TDMsg;

// Red-dot and flag settings of the user store written by the message store.
enum : uint32_t {
    kSetting_Relate_Mark = 8202,
    kSetting_Work_Mark = 8216,
    kSetting_Hook_Mark = 8217,
    kSetting_Friends_Mark = 8218,
    kSetting_Show_Tide = 8220,
    kSetting_Room_Mark = 8240,
    kSetting_Related_Unread = 8241,
    kSetting_Flag_8242 = 8242,
    kSetting_Flag_8243 = 8243,
    kSetting_Home_Mark = 8244,
    kSetting_Hidden_Keep = 8263,
    kSetting_Other_Login = 8274,
    kSetting_Clean_Day = 8288,
};

// Cycle (circle) types.
enum : uint32_t {
    kCycle_Friends = 0,
    kCycle_Show = 1,
    kCycle_Work = 2,
    kCycle_Home = 3,
    kCycle_Room = 6,
    kCycle_Rank = 7,
    kCycle_Hook_Query = 20,
};

// What the store needs of its user's looper: its user store, the internal command and
// notification entries, the push dispatch and the related-account switches.
class GTDMessage_Host {
public:
    virtual ~GTDMessage_Host() = default;
    virtual GTDUser* User() = 0;
    virtual void Post_Cmd(uint32_t nCmd, const CDriveTLV* pTlv) = 0;
    // The looper's notification entry: the channel driver adds the user and the kind.
    virtual void Notify(uint32_t nKind, CDriveTLV* pTlv) = 0;
    virtual void Dispatch_Push(const void* pRecord, uint32_t nLen, int nKind) = 0;
    // Whether this user is the account the client shows.
    virtual bool Is_Active() = 0;
    // Related account: the notify switch and the new-message flag.
    virtual bool Relate_Notify() = 0;
    virtual uint32_t& Relate_Mark() = 0;
};

class GTDMessage : public GTDBase {
public:
    static constexpr int kRelatedTables = 7;

    // Over the user's looper (the engine's way).
    GTDMessage(CEngLooper* pLooper, uint64_t nUserCode);
    // Over another host (kept, not owned).
    GTDMessage(GTDMessage_Host* pHost, uint64_t nUserCode);
    ~GTDMessage() override;

    uint64_t User_Code() const { return m_nUser; }
    GTDUser* User_Store() { return m_pHost->User(); }
    GTDMessage_Host& Host() { return *m_pHost; }
    void Post_Cmd(uint32_t nCmd, const CDriveTLV& tlv) { m_pHost->Post_Cmd(nCmd, &tlv); }

    // ---- tables ----
    // Kind 0: the chat table of the code's type (0/31 persons and system, 5 and 6 rooms);
    // kind 1 main posts, 2 sub items, others comments. Pages the table by the code.
    Gable_Message* Load_Table(uint32_t nKind, uint64_t nCode);
    // The mark table of a cycle (the hook table whenever hook is set); null for the show
    // circle, whose marks are tides.
    Gable_Cycle_Mark* Load_Mark_Table(uint32_t nCycle, int32_t nHook, uint64_t nCode);
    int Timer_Check() { return 0; }

    Gable_Dialog* Dialog_Table() { return m_pDialog; }
    // 0 persons and system, 1 rooms of type 5, 2 rooms of type 6.
    Gable_Message* Chat_Table(int i) { return m_pChat[i]; }
    // 0 main posts, 1 sub items, 2 comments.
    Gable_Message* Circle_Table(int i) { return m_pCircle[i]; }
    Gable_Aessage* Action_Table() { return m_pAction; }
    Gable_SendBox* SendBox_Table() { return m_pSendBox; }
    Gable_Code_Time* Code_Time_Table() { return m_pCodeTime; }
    Gable_Tide_Mark* Tide_Table() { return m_pTide; }
    Gable_Msg_Task* Task_Table() { return m_pMsgTask; }
    // Cycle 0-4, or kCycle_Hook_Query; null for others.
    Gable_RelatedSelf* Related_Table(uint32_t nCycle);
    uint32_t Table_Count() const { return static_cast<uint32_t>(m_aTables.size()); }

    // ---- events, acknowledgements, settings, tasks ----
    // Sends data (under 651, with 740 = flag when not 0) to the client; 1 passed, 0 filtered.
    int Msg_Notify(uint32_t nKind, const void* pData, uint32_t nLen, uint32_t nFlag);
    int Deal_Ack_Logic(const uint8_t* pItem, uint32_t nLen);
    int Set_Ack_Setting(uint32_t nKey, uint64_t nValue, uint64_t nTime);
    int Set_Ack_Flag(uint32_t nKey, uint64_t nValue);
    int Set_Setting_Cmd(uint8_t nValue, uint32_t nTime);
    void Post_Setting_Cmd();
    // 1 once per code and UTC day (the date is kept in the process and in setting 8288).
    static int Check_Day_Change(uint64_t nCode, GTDUser* pUser);
    void Insert_MsgTask(uint64_t nCode, uint64_t nValueA, uint64_t nValueB);
    uint32_t Select_Msg_Task(CDriveTLV* pAnswer);
    int Delete_MsgTask(uint64_t nCode);
    int Failed_Msg_Task(uint64_t nCode);

    // ---- circle marks and tide marks ----
    int Deal_Mark(Cecord_Cycle_Mark* pMark, int nLen, int bNotify, int bServer);
    int Deal_Tide(Cecord_Tide* pTide, int bNotify, int bServer);
    // Marks for a saved circle message (bAction 0) or a 64-byte action (bAction 1).
    void Deal_Msg_Mark(const uint8_t* pRecord, uint32_t nLen, int bAction);
    int Delete_Mark(const Cecord_Cycle_Mark* pMark);
    int Delete_Tide_Mark(const Cecord_Tide* pTide);
    uint32_t Select_Mark(CDriveTLV* pAnswer, uint32_t nCycle, uint8_t nHook, uint64_t nFrom,
                         uint64_t nTime, int bNew, int nCount, int nMedia);
    uint32_t Select_Mark_For_Clear(CDriveTLV* pAnswer, uint32_t nKeep, uint32_t nCycle,
                                   uint8_t nHook, uint64_t nFrom, uint64_t nTime);
    uint32_t Select_DeleteMark_Friend(CDriveTLV* pAnswer, uint32_t nCycle, uint8_t nHook,
                                      uint64_t nFrom);
    int Update_Mark_DelStatus(uint32_t nCycle, uint8_t nState, uint64_t nFrom);
    uint32_t Select_Tide(CDriveTLV* pAnswer, uint8_t nCycle, uint64_t nCode, uint64_t nTime,
                         int bNew, int nCount);
    uint32_t Select_Tide_For_Clear(CDriveTLV* pAnswer, uint32_t nKeep, uint32_t nCycle,
                                   uint8_t nHook, uint64_t nFrom, uint64_t nTime);

    // ---- related to self ----
    // pItem: a message record for levels 2 and 3, a 64-byte action for level 4.
    int RelatedSelf_Process(const uint8_t* pItem, uint32_t nLen, uint32_t nRank, uint64_t nCodeOld);
    void Get_RelatedSelf_Unread(CDriveTLV* pOut, uint32_t nCycle, uint8_t nHook);
    int Select_Rank_Relate_Self(CDriveTLV* pAnswer, uint32_t nCycle, uint64_t nTime, uint8_t bNew,
                                uint32_t nCount);
    uint64_t Select_Msg_By_RelatedSelf(const Cecord_RelatedSelf* pRecord, CDriveTLV* pAnswer,
                                       Gable_RelatedSelf* pTable);

    // ---- actions and the send box ----
    int Asg_Process(Record_AessageEx* pAction, int nLen, int bServer, int bNotify);
    uint32_t Select_SendBox(CDriveTLV* pAnswer, uint64_t nTime, int bNew, uint32_t nCount,
                            int nCycle, uint8_t nHook);
    int Delete_Msg(const Cecord_SendBox* pEntry);
    int DeleteAll_SendBox(uint8_t nHook, uint32_t nCycle);

private:
    void Open(uint64_t nUserCode);
    template <class T>
    T* Make(T*& member, int nSlot, int nType);
    Gable_Message* Chat_By_Type(uint64_t nCode);
    // Notifies kind 104 {35079 key, 35080 value} through the looper entry.
    void Notify_Setting(uint32_t nKey, uint64_t nValue);
    int Store_Ack_Setting(uint32_t nKey, uint64_t nValue, const uint64_t* pTime);
    int Dialog_Ack(uint64_t nCode, const uint8_t* pItem, bool bQuiet, bool bNotify);
    bool Mark_Table_Empty(uint32_t nCircle, bool bHook);
    int Store_Action(Record_AessageEx& act, bool& bStored, uint64_t& nReplaced);
    void Notify_Action(const Record_AessageEx& act);
    int Delete_SendBox_Items(const Cecord_SendBox& e);
    bool Take_SendBox(const Cecord_SendBox& e, uint8_t nHook, uint32_t nCycle) const;
    uint64_t First_Interaction(uint64_t nMain, uint64_t nFrom);
    // A copy of the main post's stored body (main posts table, paged by from); empty when none.
    std::vector<uint8_t> Read_Main_Post(uint64_t nMain, uint64_t nFrom);

    std::unique_ptr<GTDMessage_Host> m_pOwnHost;
    GTDMessage_Host* m_pHost;
    uint64_t m_nUser;
    std::vector<std::unique_ptr<Drive_Table>> m_aTables;

    Gable_Dialog* m_pDialog = nullptr;
    Gable_Message* m_pChat[3] = {};
    Gable_Message* m_pCircle[3] = {};
    Gable_Aessage* m_pAction = nullptr;
    Gable_SendBox* m_pSendBox = nullptr;
    Gable_Code_Time* m_pCodeTime = nullptr;
    Gable_Cycle_Mark* m_pFriendsMark = nullptr;
    Gable_Cycle_Mark* m_pWorkMark = nullptr;
    Gable_Cycle_Mark* m_pHomeMark = nullptr;
    Gable_Cycle_Mark* m_pRoomsMark = nullptr;
    Gable_Cycle_Mark* m_pHookMark = nullptr;
    // Cycles 0-3, cycle 4, the hook circle.
    Gable_RelatedSelf* m_pRelated[6] = {};
    Gable_Tide_Mark* m_pTide = nullptr;
    Gable_Msg_Task* m_pMsgTask = nullptr;
    uint8_t m_bTaskChanged = 0;

    // ---- receiving messages, dialogs and code-time (grive_message_recv.cpp) ----
public:
    // The processor of a message record (the caller deletes it); null for a record shorter
    // than its header, longer than a stored body can be, or of an unknown conversation type.
    TDMsg* New_Msg(const void* pPacket, uint32_t nLen);
    // Stores a received (bRecv) or own message record; with bNotify the client hears of it,
    // without it the processed record is handed back in the caller's Drive_Malloc buffer.
    uint32_t msgFromCsg(uint8_t*& pBuf, uint32_t& nLen, uint32_t bRecv, uint32_t bNotify);
    void Notify_Dialog(const uint8_t* pPacket, uint32_t nLen, uint32_t bNotify, uint32_t nOption);
    int Throw_Dialog_List(uint32_t nClass);
    // A copy of a stored message record; its length, 0 when absent.
    uint32_t Read_Cessage(uint32_t nKind, uint64_t nFrom, uint64_t nKey, uint64_t nOther,
                          std::vector<uint8_t>& out);
    uint32_t Read_Cessage_By_Code(uint32_t nKind, uint64_t nFrom, std::vector<uint8_t>& out);
    int Delete_Cessage(uint32_t nKind, uint64_t nFrom, uint64_t nKey);
    uint32_t Delete_DialogAndCessage(uint64_t nTarget, uint32_t bAll);
    // pPair: microseconds in bits 12-31 of the first word, seconds in the second.
    void Update_Code_Time(const uint32_t* pPair, uint64_t nSender);
    void Update_Code_LastTime(const uint32_t* pPair, uint64_t nSender);
};

// Opens the message store of a looper's user (null for user code 0).
GTDMessage* GTDMessage_Open(CEngLooper* pLooper, uint64_t nUserCode);
void GTDMessage_Close(GTDMessage* pStore);
