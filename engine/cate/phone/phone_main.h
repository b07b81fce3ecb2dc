// The phone-book module (module 0x15): uploads the user's address book, learns which
// numbers belong to players and which of those are friends, keeps what it learned in the
// user's phone-book table, searches one number, recommends players nearby and forwards
// crash reports.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"

struct Record_Phonebook;

// Statuses of the phone-book module besides the common ones.
enum PhoneStatus : uint32_t {
    kStatusPhoneUnchanged = 0x10801,  // every address-book entry equals its stored record
    kStatusPhoneNoOwner = 80,         // a search: no player owns the number
};

class CPhoneDriver : public CEngCate {
public:
    using CEngCate::CEngCate;
};

class CPhoneServer : public CPhoneDriver {
public:
    using CPhoneDriver::CPhoneDriver;
    void On_Ins() override;

    uint32_t Ins_Phone_Phone_Set(const CEngRspHandler& cb);
    uint32_t Ins_Phone_Get_PhoneBook_SearchByPhone(const CEngRspHandler& cb);
    uint32_t Ins_Land_Get_Recommend(const CEngRspHandler& cb);
    uint32_t Ins_Phone_Set(const CEngRspHandler& cb);
    uint32_t Ins_Phone_Test(const CEngRspHandler& cb);
    uint32_t Ins_Phone_Get_Collect(const CEngRspHandler& cb);
    uint32_t Ins_AppLog_Ins_SaveCollapse(const CEngRspHandler& cb);

protected:
    // Clears the request packet and sets instruction and target; `whole` takes the command
    // data as the body.
    void Begin_Ins(uint32_t ins, uint64_t target, bool whole);
    // Sends with an answer step that hands the caller the server's whole body.
    uint32_t Send_Body(bool udp, const CEngRspHandler& cb);
};

class CPhoneMain : public CPhoneServer {
public:
    using CPhoneServer::CPhoneServer;
    void On_Cmd() override;

    void Cmd_Phone_Phone_UpSetNew();
    void Cmd_Phone_Phone_DownGet();
    void Cmd_Phone_Get_PhoneBook_SearchByPhone(const CEngRspHandler& outer);
    void Cmd_Land_Get_Recommend();
    void Cmd_Phone_Check_Register();
    void Cmd_Phone_Check_Friend();
    void Cmd_Phone_Up();
    void Cmd_Phone_Get();
    void Cmd_Phone_Get_Collect();

    // The match step of a list command: stores new entries, asks for every entry that is
    // new or changed in one request. Returns whether a request went out.
    bool Phone_Match_Changed(uint32_t mode);
    // Appends one record as an answer element (tag 651).
    static void Add_Phonebook_Rsp(CDriveTLV& out, const Record_Phonebook& r);

    // A record built from one address-book entry (tags 4, 256, 647 of `entry`).
    static Record_Phonebook Fresh_Record(CDriveTLV& entry);
    // Whether the record is listed under `mode`; in a server answer (`fromServer`) bit 1
    // counts as received, and a friend found in the friend table sets it.
    bool Listed(Record_Phonebook& r, uint32_t mode, bool fromServer,
                const std::unordered_set<uint64_t>& friends);
    // The codes in the user's friend table, looked up once per list rather than per record.
    std::unordered_set<uint64_t> Friend_Codes();

    // The register-check batch (kept across commands until the batch ends).
    int32_t m_nUpTotal = 0;
    uint32_t m_nUpDone = 0;
    CDriveTLV m_UpTlv;

private:
    // Asks the player module's personal list (kind 3) for this command's numbers.
    void Ask_Player_List(uint32_t mode);
    void Finish_Record(const Record_Phonebook& r, const CDriveTLV& command);
    void Finish_Batch(const CDriveTLV& command);
};

// A phone number key with all but its first three and last two digits hidden, for logs.
std::string Phone_Masked(uint64_t number);

// Registers the module under number 0x15.
void Phone_Install();
