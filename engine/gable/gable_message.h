// The message record tables of a user's message store: chat and circle messages with
// their pooled bodies, actions on posts, code-times, dialogs (the conversation list),
// the send box, related-to-self items, message tasks, circle marks and tide marks.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/gable/gable_table.h"

// One data version for every message table that carries it: raising it drops them all.
constexpr int kGable_Msg_Version = 3;

// The longest body a message record's length field (21 bits) can describe.
constexpr uint32_t kGable_Max_Body = 0x1FFFFF;

// Message status (extension tag 0x8904).
enum : uint32_t {
    kMsg_Status_Server = 16,
    kMsg_Status_Sending = 256,
    kMsg_Status_Sent = 4096,
    kMsg_Status_Failed = 8192,
};

// The 56-byte header of a message record; the extension TLV follows it.
struct Record_Cessage {
    uint64_t nCode;  // bits 0-31 seconds, bits 32-51 microseconds
    uint64_t nFlag;  // see the accessors below
    uint64_t nReceiver;
    uint64_t nSender;
    uint64_t nLinker;  // the main post of a circle sub item or comment
    uint64_t nFrom;    // conversation (or circle page) code
    uint64_t nSendID;

    uint32_t Rank() const { return static_cast<uint32_t>(nFlag >> 6) & 3; }
    bool Barb() const { return (nFlag >> 8) & 1; }
    uint32_t Local() const { return static_cast<uint32_t>(nFlag >> 9) & 3; }
    uint32_t Zone() const { return static_cast<uint32_t>(nFlag >> 19) & 7; }
    uint8_t Class() const { return static_cast<uint8_t>(nFlag >> 48); }
    uint8_t Type() const { return static_cast<uint8_t>(nFlag >> 56); }
    // A circle sub item or comment: stored under its main post.
    bool Keyed_By_Linker() const { return (nFlag >> 7) & 1; }
};
constexpr uint32_t kCessage_Head = 56;
GABLE_SIZE(Record_Cessage, 56);

// Microseconds of a message-code style time (seconds in bits 0-31, microseconds in 32-51).
inline uint64_t Gable_Code_Us(uint64_t nCode) {
    return (nCode & 0xFFFFFFFFu) * 1000000ull + ((nCode >> 32) & 0xFFFFF);
}
// The local code of an own item: a send identifier (microseconds) as seconds in bits 0-31
// and microseconds in bits 32-63.
inline uint64_t Gable_Local_Code(uint64_t nSendID) {
    return (nSendID / 1000000) | ((nSendID % 1000000) << 32);
}
// The status (tag 0x8904) of a whole message record; 0 when absent or too short.
uint32_t Gable_Cessage_Status(const uint8_t* pMsg, uint32_t nLen);

// Walk callbacks with a stage: answer per table.
using Gable_Stage_Fn = std::function<int(uint8_t nStage, uint8_t* pData, uint32_t nLen)>;

// ---- messages ----

struct Cecord_Message {
    uint64_t nKey;
    uint32_t nFlag;   // bit 7 stored revoke notice; bits 5-6 rank; 9-10 local; 11-31 body length
    uint32_t nAddr;   // body chunk
    uint64_t nOther;  // msgRelated for chat, msgCode for circle items
    uint64_t nFrom;
    uint64_t nSendID;
    uint64_t nSender;
    uint32_t nStatus;
    uint32_t nBits;  // isAT, isSecret, gift, attrib(2), barb, zone(3), bit 22, workLucky
    uint8_t nClass;
    uint8_t nType;
    uint8_t aReserved[2];
    uint32_t nAccess;  // last access time (Unix seconds)

    uint32_t Body_Len() const { return nFlag >> 11; }
    uint32_t Rank() const { return (nFlag >> 5) & 3; }
};
GABLE_SIZE(Cecord_Message, 64);
GABLE_AT(Cecord_Message, nStatus, 48);
GABLE_AT(Cecord_Message, nAccess, 60);

class Gable_Message : public Gable_Table<Cecord_Message> {
public:
    Gable_Message(Drive_Cell* pCell, int nType);

    // Appends the message; its length, or 0 (table full, body too large, no pool space).
    uint32_t Insert_Cessage(const Record_Cessage* pMsg, uint32_t nLen);
    int Set_Cessage(const Record_Cessage* pMsg, uint32_t nLen, uint32_t nRewrite);
    int Update_Cessage(const Record_Cessage* pMsg, uint32_t nLen, uint32_t nRewrite);
    int SelectEx(uint64_t nKey, uint64_t nOther, uint32_t nReverse);
    int Read_CessageExt();
    // The stored body of the message in the table's buffer (valid until the next call), or null.
    const Record_Cessage* GetCessage(uint64_t nCode, uint64_t nKey, uint32_t nKind);
    int Select_Cessage(uint32_t nReverse, uint64_t nKey, uint32_t nKind, const Gable_Stage_Fn& fn);
    int Delete_Cessage(uint64_t nCode, uint64_t nLinker, uint32_t nKind);
    uint32_t Delete_Cessage_From(uint64_t nFrom, uint64_t nKey, uint32_t nKind);

    const uint8_t* Body() const { return m_body.data(); }
    uint32_t Body_Size() const { return static_cast<uint32_t>(m_body.size()); }

protected:
    void Release(Cecord_Message& r) override;

private:
    void Fill(const Record_Cessage* pMsg, uint32_t nLen);
    // Saves the current record, with `pMsg` as its new body when bit 0 of nRewrite is set.
    int Save_Current(const Record_Cessage* pMsg, uint32_t nLen, uint32_t nRewrite);
    bool Find(uint64_t nCode, uint64_t nKey, uint32_t nKind);
    std::vector<uint8_t> m_body;
};

// ---- actions on posts ----

struct Record_AessageEx {
    uint64_t nCode;  // the main post
    uint32_t nFlag;  // bits 1-7 kind, bits 12-31 repeat counter
    uint32_t nWord12;
    uint64_t nSender;
    uint64_t nActCode;  // message-code format
    uint32_t nWord32;   // bits 16-23 pending, 24-26 cycle, 27 hook, 28 a request flag
    uint32_t nStatus;
    uint64_t nSendID;
    uint64_t nFrom;    // the circle's page code
    uint64_t nTarget;  // the target account of a kind-1 action

    uint32_t Kind() const { return (nFlag >> 1) & 0x7F; }
    uint32_t Counter() const { return nFlag >> 12; }
    void Set_Counter(uint32_t n) { nFlag = (nFlag & 0xFFFu) | (n << 12); }
    uint8_t Pending() const { return static_cast<uint8_t>(nWord32 >> 16); }
    uint32_t Cycle() const { return (nWord32 >> 24) & 7; }
    bool Barb() const { return (nWord32 >> 27) & 1; }
};
GABLE_SIZE(Record_AessageEx, 64);
GABLE_AT(Record_AessageEx, nStatus, 36);
GABLE_AT(Record_AessageEx, nFrom, 48);

class Gable_Aessage : public Gable_Table<Record_AessageEx> {
public:
    Gable_Aessage(Drive_Cell* pCell, int nType)
        : Gable_Table(pCell, nType, 64, kGable_Msg_Version) {}

    uint32_t Insert_Aessage(const Record_AessageEx* p, uint32_t nLen);
    uint32_t Update_Aessage(const Record_AessageEx* p, uint32_t nLen);
    int Delete_Aessage(const Record_AessageEx* p);
    int Select_Aessage(uint64_t nKey, uint32_t nReverse, const Gable_Stage_Fn& fn);
    int SelectEx(uint64_t nKey, uint64_t nActCode, uint32_t nReverse);

private:
    // Copies `p` over the current record; its own flag bit 0 and word 12 stay.
    void Write_Current(const Record_AessageEx* p);
};

// ---- code-time ----

struct Cecord_Code_Time {
    uint64_t nCode;
    uint64_t nTime;  // microseconds << 1
};
GABLE_SIZE(Cecord_Code_Time, 16);

class Gable_Code_Time : public Gable_Table<Cecord_Code_Time> {
public:
    Gable_Code_Time(Drive_Cell* pCell, int nType)
        : Gable_Table(pCell, nType, 16, kGable_Msg_Version) {}
    uint32_t Insert_Code_Time(const Cecord_Code_Time* p, uint32_t nLen);
    uint32_t Set_Current(const Cecord_Code_Time* p, uint32_t nLen);
};

// ---- dialogs ----

struct Cecord_Dialog {
    uint64_t nCode;  // the conversation's target
    uint32_t nFlag;  // bit 1 changed, 3-8 class, 9-10 state, 11-31 body length
    uint32_t nAddr;
    uint32_t nInfo;     // bit 0 msg, 1 circle, 2 game, 3 AT, 4 secret, 5-11 unread, 12-19, 20, 21
    uint32_t nTop;      // pin time
    uint64_t nAckTime;  // microseconds

    uint32_t Class() const { return (nFlag >> 3) & 0x3F; }
    void Set_Class(uint32_t c) { nFlag = (nFlag & ~(0x3Fu << 3)) | ((c & 0x3F) << 3); }
    uint32_t State() const { return (nFlag >> 9) & 3; }
    void Set_State(uint32_t s) { nFlag = (nFlag & ~(3u << 9)) | ((s & 3) << 9); }
    uint32_t Body_Len() const { return nFlag >> 11; }
    bool Changed() const { return (nFlag >> 1) & 1; }
    uint32_t Unread() const { return (nInfo >> 5) & 0x7F; }
    void Set_Unread(uint32_t n) { nInfo = (nInfo & ~(0x7Fu << 5)) | ((n & 0x7F) << 5); }
};
GABLE_SIZE(Cecord_Dialog, 32);

constexpr uint32_t kDialog_Shown = 0, kDialog_Hidden = 1, kDialog_Deleted = 2;

// What the dialog table needs of its store.
struct Gable_Dialog_Env {
    uint64_t nUser = 0;
    // The flag word of the user's group record of a room; 0 when none.
    std::function<uint32_t(uint64_t nRoom)> group_word;
    // The code kept visible when every dialog is hidden (user setting 8263).
    std::function<uint64_t()> kept_code;
    // The room assistant changed: notify it (header and body) as kind 21.
    std::function<void(const uint8_t* pDialog, uint32_t nSize)> notify_assistant;
};

class Gable_Dialog : public Gable_Table<Cecord_Dialog> {
public:
    Gable_Dialog(Drive_Cell* pCell, int nType);

    void Set_Env(Gable_Dialog_Env env) { m_env = std::move(env); }
    // The room assistant: a system code (type 31) of number 102.
    static uint64_t Assistant_Code();

    // Header followed by body in the table's buffer (valid until the next call); null when absent.
    const uint8_t* Get_Dialog(uint64_t nCode);
    const uint8_t* Get_Or_Insert_Dialog(uint64_t nCode);
    uint32_t Dialog_Size() const { return static_cast<uint32_t>(m_dialog.size()); }
    int Read_Body();
    int Write_Dialog(const Cecord_Dialog* pHead, const uint8_t* pBody, uint32_t nBody,
                     uint32_t nRewrite);
    uint32_t Insert_Dialog(const Cecord_Dialog* pHead, const uint8_t* pBody, uint32_t nBody);
    int Update_Dialog(const uint8_t* pDialog, uint32_t nSize, uint32_t nForce);
    int Update_Dialog_Fun(const uint64_t* pCode,
                          const std::function<void(uint8_t* pDialog, uint32_t nSize)>& fn);
    void Select_Dialog_List(const std::function<int(const uint8_t* pDialog, uint32_t nSize)>& fn);
    int Update_With_Ack(const uint8_t* pAck);
    int Update_Group_Dialog(const uint8_t* pDialog, uint32_t nSize, uint32_t nForce);
    int Update_Dialog_Msg(const Record_Cessage* pMsg, uint32_t nLen, uint32_t nOption);
    void Hide_All_Dialogs();
    // Frees the positioned dialog's body and deletes it.
    void Erase_Dialog() { Erase(); }

    const std::vector<uint8_t>& Body_Buffer() const { return m_bodyBuf; }

protected:
    void Release(Cecord_Dialog& r) override;

private:
    bool Seek_Dialog(uint64_t nCode);
    bool Assemble();
    std::vector<uint8_t> m_dialog;   // the last assembled dialog
    std::vector<uint8_t> m_bodyBuf;  // the positioned dialog's body
    Gable_Dialog_Env m_env;
};

// ---- send box ----

struct Cecord_SendBox {
    uint64_t nSendID;
    uint32_t nFlag;  // bit 0 head, 1-8 item kind, 9-11 cycle, 12 hook
    uint32_t nAddr;
    uint64_t nSender;
    uint64_t nFrom;
    uint64_t nRelated;
    uint32_t nStatus;
    uint32_t nReserved;

    uint32_t Kind() const { return (nFlag >> 1) & 0xFF; }
    uint32_t Cycle() const { return (nFlag >> 9) & 7; }
    bool Barb() const { return (nFlag >> 12) & 1; }
    // The local code of the item: seconds in bits 0-31, microseconds in 32-63.
    uint64_t Local_Code() const { return Gable_Local_Code(nSendID); }
};
GABLE_SIZE(Cecord_SendBox, 48);

class Gable_SendBox : public Gable_Table<Cecord_SendBox> {
public:
    Gable_SendBox(Drive_Cell* pCell, int nType);
    int Insert_SendBox(const Cecord_SendBox* p, uint32_t nLen);
    int Update_SendBox(const Cecord_SendBox* p, uint32_t nLen);
    int Select_Record(uint32_t nReverse, const Gable_Stage_Fn& fn);
    int Delete_SendBox(uint64_t nSendID);
};

// ---- related to self ----

struct Cecord_RelatedSelf {
    uint64_t nCode;  // the item
    uint32_t nFlag;  // bit 1 read, bits 2-9 the item's level
    uint32_t nReserved;
    uint64_t nMainCycle;
    uint64_t nFrom;

    bool Read() const { return (nFlag >> 1) & 1; }
    uint32_t Rank() const { return (nFlag >> 2) & 0xFF; }
};
GABLE_SIZE(Cecord_RelatedSelf, 32);

class Gable_RelatedSelf : public Gable_Table<Cecord_RelatedSelf> {
public:
    Gable_RelatedSelf(Drive_Cell* pCell, int nType)
        : Gable_Table(pCell, nType, 32, kGable_Msg_Version) {}
    int Insert_Record(const Cecord_RelatedSelf* p, uint32_t nLen);
    int Select_Record(uint32_t nReverse, const Gable_Stage_Fn& fn);
    int Delete_Record(uint64_t nCode, uint64_t nMainCycle, uint64_t nFrom);
};

// ---- message tasks ----

struct Cecord_Msg_Task {
    uint64_t nCode;
    uint32_t nFlag;  // bit 1 taken
    uint32_t nReserved;
    uint64_t nValueA;
    uint64_t nValueB;
};
GABLE_SIZE(Cecord_Msg_Task, 32);

class Gable_Msg_Task : public Gable_Table<Cecord_Msg_Task> {
public:
    Gable_Msg_Task(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0) {}
    int Insert_MsgTask(const Cecord_Msg_Task* p, int32_t nLen);
    int Select_Msg_Task(const Gable_Stage_Fn& fn);
    int Delete_MsgTask(uint64_t nCode);
    int Failed_Msg_Task(uint64_t nCode, const Gable_Stage_Fn& fn);
};

// ---- circle marks ----

struct Cecord_Cycle_Mark {
    uint64_t nCode;
    uint32_t nFlag;  // 1 note, 2-4 cycle, 5 hook, 6 time-from-update, 7 kept, 8-9 del, 10 media,
                     // 12-31 usec
    uint32_t nAddr;
    uint32_t nSecond;  // sort value
    uint32_t nShown;
    uint64_t nRecvTime;
    uint64_t nUpdateTime;
    uint64_t nOrderTime;
    uint64_t nFrom;

    bool Note() const { return (nFlag >> 1) & 1; }
    uint32_t Cycle() const { return (nFlag >> 2) & 7; }
    void Set_Cycle(uint32_t c) { nFlag = (nFlag & ~(7u << 2)) | ((c & 7) << 2); }
    bool Barb() const { return (nFlag >> 5) & 1; }
    uint32_t Del() const { return (nFlag >> 8) & 3; }
    bool Media() const { return (nFlag >> 10) & 1; }
    uint32_t Usec() const { return nFlag >> 12; }
    uint64_t Time_Us() const { return nSecond * 1000000ull + Usec(); }
};
GABLE_SIZE(Cecord_Cycle_Mark, 56);
GABLE_AT(Cecord_Cycle_Mark, nSecond, 16);

constexpr uint64_t kMark_No_Message = ~0ull;

class Gable_Cycle_Mark : public Gable_Table<Cecord_Cycle_Mark> {
public:
    Gable_Cycle_Mark(Drive_Cell* pCell, int nType);
    uint32_t Insert_Mark(const Cecord_Cycle_Mark* p, uint32_t nLen);
    int Update_Mark(const Cecord_Cycle_Mark* p, uint32_t nLen);
    int Get_Mark(Cecord_Cycle_Mark* p);
    int Delete_Mark(const uint64_t* pKey);
    int Select_Cycle_Mark(uint32_t nReverse, const Gable_Stage_Fn& fn);
    int Select_Cycle_Mark_From(uint32_t nReverse, uint32_t nSort, const Gable_Stage_Fn& fn);

private:
    void Write(const Cecord_Cycle_Mark* p, bool bKeepShown);
};

// ---- tide marks ----

struct Cecord_Tide {
    uint64_t nCode;
    uint32_t nFlag;  // bit 1 note, bits 2-3 del
    uint32_t nAddr;
    uint64_t nCodeCopy;  // its first word (seconds) is the sort value
    uint64_t nRecvTime;
    uint64_t nUpdateTime;
    uint64_t nContent;
    uint32_t nTimeWord;  // bit 1 has content, bit 2 carried, 12-31 usec
    uint32_t nSecond;
    uint64_t nFrom;
    uint32_t nOwnSecond;
    uint32_t nOwnUsec4;

    bool Note() const { return (nFlag >> 1) & 1; }
    uint32_t Del() const { return (nFlag >> 2) & 3; }
    bool Has_Content() const { return (nTimeWord >> 1) & 1; }
    uint64_t Time_Us() const { return nSecond * 1000000ull + (nTimeWord >> 12); }
};
GABLE_SIZE(Cecord_Tide, 72);
GABLE_AT(Cecord_Tide, nCodeCopy, 16);

class Gable_Tide_Mark : public Gable_Table<Cecord_Tide> {
public:
    Gable_Tide_Mark(Drive_Cell* pCell, int nType);
    int Insert_Tide_Mark(const Cecord_Tide* p);
    int Set_Current(const Cecord_Tide* p);
    int Get_Tide_Mark(Cecord_Tide* p);
    int Delete_Tide_Mark(const uint64_t* pKey);
    int Select_Tide_Mark(uint32_t nReverse, const std::function<int(Cecord_Tide*)>& fn);
};
