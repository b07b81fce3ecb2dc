// Message processors: one short-lived object per message record (56-byte header and its
// extension TLV) that decides what the user's message store keeps of it and what the
// client hears. The store makes them (GTDMessage::New_Msg); loads and deletions use them
// too, over a hand-built header. They run on the store's looper thread only.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/gable/gable_message.h"
#include "engine/main/engine_code.h"
#include "share/drive/drive_tlv.h"

class GTDMessage;
class GTDUser;

constexpr uint8_t MsgTypeDelete = 2;
constexpr uint8_t MsgTypeNormal = 32;
constexpr uint8_t MsgClassEngine = 22;
constexpr uint8_t MsgClassDummy = 101;

inline uint64_t Csg_With_Type(uint64_t f, uint8_t t) {
    return (f & ~(uint64_t{0xFF} << 56)) | (uint64_t{t} << 56);
}
inline uint64_t Csg_With_Class(uint64_t f, uint8_t c) {
    return (f & ~(uint64_t{0xFF} << 48)) | (uint64_t{c} << 48);
}
// The user's system conversation of a kind: type 31, number = kind.
inline uint64_t Csg_System_Code(uint64_t nUser, uint32_t nKind) {
    CTDCode c(nUser);
    c.SetType(31);
    c.SetNumber(nKind);
    return c.GetData();
}

class TDMsg {
public:
    TDMsg(GTDMessage* pStore, const void* pCsg, uint32_t nLen);
    virtual ~TDMsg();
    TDMsg(const TDMsg&) = delete;
    TDMsg& operator=(const TDMsg&) = delete;

    // The record as the client sees it (names attached); changes no store, posts nothing.
    virtual uint32_t uiProcess();
    // A record from the server: 1 stored and to be shown, 2 the user's own chat message
    // stored already, 0 nothing for the client (dropped, duplicate, or stored silently).
    virtual uint32_t recvProcess();
    // A record of the user's own sending path (local echo or confirmed copy): 1 stored, 0 not.
    virtual uint32_t sendProcess();
    // ui 0: the storing-time step, ui 1: presentation. 0 when the step removed or replaced
    // the record itself, so that it must not be stored again.
    virtual uint32_t msgProcess(uint32_t ui);
    virtual uint32_t insertMsg();
    virtual uint32_t deleteMsg(int keep_mark);
    virtual uint32_t updateMsg(int body);
    virtual uint32_t saveMsg(int body);
    virtual Gable_Message* getCurTable();
    // Sends a page of the conversation nFrom as kind 51: bNew 1 newer than nTime (message
    // time in microseconds), 0 older, other values unfiltered. Returns the page's size.
    virtual uint32_t loadMsg(uint64_t nTime, uint8_t bNew, uint32_t nCount);

    // A copy of the record (56 bytes at least); null record, short record or length 0 change
    // nothing.
    void Set_Csg(const void* pCsg, uint32_t nLen);
    void Get_TLV(CDriveTLV& out) const;
    // Keeps the header and replaces the extension; the old record stays when memory is short.
    int Set_TLV(const CDriveTLV& tlv);
    uint32_t Get_Status() const;
    bool Is_Self() const;
    TDMsg* Clone() const;
    void Attach_Names();

    const uint8_t* Csg() const { return m_pCsg; }
    uint32_t Length() const { return m_nLen; }
    Record_Cessage* Head() { return reinterpret_cast<Record_Cessage*>(m_pCsg); }
    const Record_Cessage* Head() const { return reinterpret_cast<const Record_Cessage*>(m_pCsg); }
    GTDMessage* Store() const { return m_pStore; }

protected:
    // What the processors need of their looper, through the store's host.
    GTDUser* User() const;
    uint64_t User_Code() const;
    void Post_Cmd(uint32_t nCmd, const CDriveTLV& tlv) const;
    void Notify(uint32_t nKind, const void* data, uint32_t nLen, uint32_t nFlag) const;
    void Looper_Notify(uint32_t nKind, CDriveTLV* tlv) const;
    bool Is_Friend(uint64_t nCode) const;

    // Whether the local echo of this own chat message is still stored, unconfirmed.
    bool Echo_Waiting(Gable_Message* t);
    // Whether the record is stored (a revoke or claim may have removed it again).
    bool Keyed_Stored();
    // The current table paged by the record's conversation code, or null.
    Gable_Message* Paged_Table();
    // The newest stored message of this conversation from the user with this send
    // identifier whose status passes `statusOk`; positions the table on it. Walks from
    // the linked post for circle items.
    template <class P>
    bool Find_Own(Gable_Message* t, P statusOk);
    // Stores `rec`'s header with `ext` over the stored message and sends it as kind 50:
    // 1 done, 0 not stored, -1 no memory.
    int Rewrite_Stored(const uint8_t* rec, uint32_t nLen, const CDriveTLV& ext);
    bool Empty() const { return !m_pCsg; }

    uint8_t* m_pCsg = nullptr;
    uint32_t m_nLen = 0;
    GTDMessage* m_pStore;
};

class TDMsgPlayer : public TDMsg {
public:
    using TDMsg::TDMsg;
    uint32_t msgProcess(uint32_t ui) override;
    Gable_Message* getCurTable() override;
};

class TDMsgRoom : public TDMsg {
public:
    using TDMsg::TDMsg;
    uint32_t msgProcess(uint32_t ui) override;
    Gable_Message* getCurTable() override;

private:
    void Grab_Scan();
    void Drop_Scan();
    uint32_t Update_Referred(bool bClaim);
};

class TDMsgSystem : public TDMsg {
public:
    using TDMsg::TDMsg;
    uint32_t msgProcess(uint32_t ui) override;
    Gable_Message* getCurTable() override;

    // Over a hand-built header (class, type, sender, receiver): marks every stored notice of
    // that class, type and sender handled and sends it again; join requests only of the room
    // or entity in nReceiver.
    void Update_Cessage_Group();
    // Over a header (class, type, sender, conversation): removes the user's own recommendation
    // notices and the sender's entries from recommendation lists.
    void delete_Cessage();
    // On a processor without record: records nStatus for nFriend in notice msgCode and sends it.
    void Throw_Cessage(uint64_t nFriend, uint64_t msgCode, uint64_t nFrom, uint8_t nStatus);
    // Appends `entry` to the notice's texts, keeping the three newest.
    static void Merge_Cessage_Text(const CDriveTLV& entry, CDriveTLV& ext);

private:
    uint32_t Reply_Merge();
    void Friend_Accepted();
    void List_Rewrite();
    void Purchase_Summary();
};

class TDMsgCycle : public TDMsg {
public:
    using TDMsg::TDMsg;
    uint32_t msgProcess(uint32_t ui) override;
    uint32_t deleteMsg(int keep_mark) override;
    Gable_Message* getCurTable() override;
    uint32_t loadMsg(uint64_t nTime, uint8_t bNew, uint32_t nCount) override;

    // Over a header naming a circle (type, hook flag, page code): deletes every post of that
    // target with what hangs on it. 0 when the target has no marks.
    uint32_t targetMsgDelete();
    // Appends one feed element for the post `code` to `out`; nothing when it has no mark.
    void GetMsgDetail(CDriveTLV* out, uint64_t code);

private:
    void Delete_Dependants(uint64_t nPost, uint64_t nPage);
    // One feed element for a mark; `bDetail` selects the detail's variant.
    void Build_Element(CDriveTLV& elem, const uint8_t* mark, uint32_t nMarkLen, bool bDetail);
};

class TDMsgCycleSub : public TDMsg {
public:
    using TDMsg::TDMsg;
    uint32_t msgProcess(uint32_t ui) override;
    uint32_t deleteMsg(int keep_mark) override;
    Gable_Message* getCurTable() override;
};
