// The basket, tank and wallet module (module 16): the catch basket with its harvests, bills and
// settlement figures, show-off fish, salt fish, seals, merchant accounts and the wallet. Commands
// answer from the user's tables, from the fish, record, settle and payment servers, or from both;
// server answers keep the tables current.
#pragma once

#include <cstdint>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"

// Instructions the name table has no row for.
constexpr uint32_t _Ins_Settle_Get_Entity = 0x041E8082;
constexpr uint32_t _Ins_Fish_Ins_ModifySettle = 0x031E800D;
constexpr uint32_t _Ins_Fish_Ins_Move = 0x0402001C;
constexpr uint32_t _Ins_Chain_Bit_EntityList = 0x01170184;
constexpr uint32_t _Ins_Chain_Bit_Merge = 0x04170182;
constexpr uint32_t _Ins_Chain_Bit_Send = 0x04170183;

// Chain-bit commands the command table has no row for; the direct server path reaches them.
constexpr uint32_t kCmd_Chain_Bit_EntityList = 0x1044;
constexpr uint32_t kCmd_Chain_Bit_Merge = 0x1045;
constexpr uint32_t kCmd_Chain_Bit_Send = 0x1046;

// The module's tags beyond the shared table.
enum : uint16_t {
    kTagWeel_Account = _Tag_Account,          // 0x05 target account
    kTagWeel_Fish = _Tag_Code,                // 0x30 fish code; friend code of the wallet
    kTagWeel_Index = _Tag_Start,              // 0x287
    kTagWeel_Item = _Tag_Data,                // 0x28B one record of a list
    kTagWeel_Time = _Tag_Time,                // 0x290
    kTagWeel_Count = _Tag_Limit,              // 0x293 at most this many
    kTagWeel_Fresh = _Tag_Flag,               // 0x294
    kTagWeel_More = _Tag_Count,               // 0x29D further pages follow; gesture failures
    kTagWeel_Begin = _Tag_Begin,              // 0x29E
    kTagWeel_End = _Tag_End,                  // 0x29F
    kTagWeel_Record = _Tag_Fish,              // 0x2BA one fish record
    kTagWeel_Start = _Tag_Offset,             // 0x2BC start of a bill window
    kTagWeel_Until = 0x2A8,                   // end of a bill window
    kTagWeel_Party = 0x2A0,                   // other party of a bill
    kTagWeel_Kind = _Tag_Mode,                // 0x2E3 parameter word, kind or operation
    kTagWeel_Option = _Tag_Bssid,             // 0x311 harvest option
    kTagWeel_Source = _Tag_Get_Type,          // 0x8920
    kTagWeel_From_Server = _Tag_From_Server,  // 0x8921
    kTagWeel_Range = _Tag_Eg_Key,             // 0x8907 catalogue range of the show-off list
    kTagWeel_Entry = _Tag_Eg_Value,           // 0x8908 one catalogue entry
    kTagWeel_Groups = _Tag_Access,            // 0x8916 show-off groups wanted
    kTagWeel_Group_A = _Tag_P1,               // 0x2B8
    kTagWeel_Group_B = _Tag_P2,               // 0x2B9
    kTagWeel_Op = _Tag_Type,                  // 0x296 operation or value, per command
    kTagWeel_Fish_Number = _Tag_FishCode,     // 0x312
    kTagWeel_Amount = 0xA02,                  // collected seal income
    kTagWeel_Seal_Byte = _Tag_Status,         // 0x2AA
    kTagWeel_Seal_Answer = 0x507,
    kTagWeel_Msg_Codes = 0x8417,  // message codes, 8 bytes each
    kTagWeel_Friend = 0x600,      // the other user of a gift or tank
    kTagWeel_Linker = 0x2B3,      // the message an action refers to
    kTagWeel_Port = 0x91,

    // Wallet.
    kTagPay_Error = 0x1400,
    kTagPay_Error_Text = 0x1401,
    kTagPay_Opened = 0x1402,
    kTagPay_Has_Password = 0x1403,
    kTagPay_Gesture_On = 0x1404,
    kTagPay_Card_No = 0x1410,
    kTagPay_Password = 0x1411,
    kTagPay_New_Password = 0x1412,
    kTagPay_Sms_Business = 0x1413,
    kTagPay_Sms_Serial = 0x1414,
    kTagPay_Sms_Code = 0x1415,
    kTagPay_Phone = 0x1417,
    kTagPay_Balance = 0x1419,
    kTagPay_To_Card_No = 0x141A,
    kTagPay_To_Account = 0x141B,
    kTagPay_Bank_Card = 0x1420,
    kTagPay_Card_Number = 0x1421,
    kTagPay_Bank_Number = 0x1422,
    kTagPay_Branch_Number = 0x1423,
    kTagPay_Holder = 0x1424,
    kTagPay_Account_Type = 0x1425,
    kTagPay_Account_Attr = 0x1426,
    kTagPay_Security_Code = 0x1427,
    kTagPay_Bank_Mobile = 0x1428,
    kTagPay_Bank_Name = 0x1429,
    kTagPay_Real_Name = 0x1430,
    kTagPay_Legal_Name = 0x1431,
    kTagPay_Cert_Type = 0x1432,
    kTagPay_Cert_Number = 0x1433,
    kTagPay_Cert_Expiry = 0x1434,
    kTagPay_Address = 0x1435,
    kTagPay_Profession = 0x1436,
    kTagPay_Check_Text = 0x1437,
    kTagPay_Check_State = 0x1438,
    kTagPay_Upload_Param = 0x143A,
    kTagPay_File_Type = 0x143B,
    kTagPay_File = 0x143C,
    kTagPay_List_Kind = 0x1440,
    kTagPay_Area_Code = 0x1441,
    kTagPay_Keyword = 0x1444,
    kTagPay_List_Item = 0x1445,
    kTagPay_Trade_State = 0x1452,
    kTagPay_Amount = 0x1453,
    kTagPay_Trade_Text = 0x1454,
    kTagPay_Trade_From = 0x1458,
    kTagPay_Trade_To = 0x1459,
    kTagPay_Page_Size = 0x145E,
    kTagPay_Page = 0x145F,
    kTagPay_Trade_No = 0x1451,
    kTagPay_Order = _Tag_Logistics,  // 0x2B5 order code
    kTagPay_Province = 0x97,
    kTagPay_City = 0x96,
    kTagPay_Order_Kind = _Tag_Product,   // 0x0A
    kTagPay_Order_Player = _Tag_Player,  // 0x33
    kTagPay_Discount = 0x30C,
    kTagPay_Share = 0x1205,
};

// Statuses of the payment server.
enum : uint32_t {
    kPay_Unreachable = 3072,   // the payment system cannot be reached
    kPay_Password_Set = 3074,  // a payment password is already set
    kPay_Gesture_Wrong = 82,   // with the failures in a row and the lock time
    kPay_Gesture_Locked = 83,
    kWeel_No_Fish = 522,  // the fish no longer exists on the server
};

// Gesture operations (tag 0x2E3 of 0x1039).
enum : uint32_t {
    kGesture_None = 0,
    kGesture_Set = 1,
    kGesture_Validate = 2,
    kGesture_Change = 3,
    kGesture_Off = 4,
};

// Where a reading command answers from (tag 0x8920).
enum : uint32_t {
    kSource_Local = 1,
    kSource_Server = 2,
    kSource_Both = 3,
    kSource_Fallback = 4,
};

constexpr uint32_t kWeel_Page = 1000;         // the servers' page size
constexpr uint32_t kWeel_Fish_Size = 96;      // a fish record
constexpr uint32_t kWeel_Bill_Size = 64;      // a bill record
constexpr uint32_t kWeel_Bit_Page_Cap = 100;  // server pages one bit-list read follows

// Spelling of a name for other modules' name records; no spelling is computed.
std::string Get_Name_Spell(const char* name);
std::string Get_Note_Spell(const char* note);

class CWeelDrive : public CEngCate {
public:
    using CEngCate::CEngCate;

protected:
    // Sends the request packet over TCP unless `udp`. The continuation receives the answer
    // with mRsp reset to the server's status; without one (direct path) the answer is the
    // server's TLV unchanged.
    uint32_t Send_Weel(bool udp, const CEngRspHandler& step);
    // Adds the 16-byte MD5 of the command's text `tag` to the request, when it is not empty.
    void Add_Digest(uint16_t tag);
    // Copies the command's text `tag` to the request; an empty string when absent.
    void Copy_Text(uint16_t tag);
    // Copies the command's element `tag` byte for byte, when present.
    void Copy_Element(uint16_t tag);
};

class CWeelServer : public CWeelDrive {
public:
    using CWeelDrive::CWeelDrive;
    void On_Ins() override;

private:
    // The request of `ins` as the request table describes it.
    uint32_t Send_Table(uint32_t ins, const CEngRspHandler& step);
    // A bill page request; without a continuation the bills are re-encoded for the caller.
    uint32_t Bills_Request(uint32_t ins, const CEngRspHandler& step);
    // A bit-list request of `ins`; without a continuation the answer keeps only the page's
    // "more" flag and the server's time.
    uint32_t Bit_List_Request(uint32_t ins, const CEngRspHandler& step);
    // Starts a sales-server request of `ins` for tag 5; false when `ins` is 0.
    uint32_t Sale_Request(uint32_t ins, uint32_t param);
    // Answers a sales command whose tags name no instruction as not supported; sends nothing.
    uint32_t Refuse_Unknown(const CEngRspHandler& step);

public:
    // Basket.
    uint32_t Ins_Weel_List(const CEngRspHandler& step);
    uint32_t Ins_Weel_Harvet(const CEngRspHandler& step);
    uint32_t Ins_Weel_GetSettle(const CEngRspHandler& step);
    uint32_t Ins_Weel_Recycle(const CEngRspHandler& step);
    uint32_t Ins_Weel_GetFecord(const CEngRspHandler& step);
    uint32_t Ins_Weel_GetRoamFecord(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_Captrued(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_SetCaptured(const CEngRspHandler& step);
    uint32_t Ins_Weel_Ins_Salt(const CEngRspHandler& step);
    uint32_t Ins_Weel_Chat_GetSeal(const CEngRspHandler& step);
    uint32_t Ins_Settle_Get_Entity(const CEngRspHandler& step);
    uint32_t Ins_Settle_Get_RoamEntity(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_ModifySettle(const CEngRspHandler& step);
    uint32_t Ins_Record_Ins_Stats(const CEngRspHandler& step);

    // Fish gifts.
    // A continuation that answers with the server's status alone.
    CEngRspHandler Status_Only();
    // A continuation that answers with the status and, on success, the server's TLV.
    CEngRspHandler Server_Tlv_On_Success();
    uint32_t Ins_Fish_Ins_Send(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_SendSafty(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_Knock(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_CleanMoto(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_NoFish(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_SignUp(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_Move(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_GetDaily(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_SetPhone(const CEngRspHandler& step);

    // Salt fish operations.
    uint32_t Ins_Fish_Ins_SaltEx(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_SaltGet(const CEngRspHandler& step);

    // The fish tank.
    uint32_t Ins_Fish_Ins_Tank(const CEngRspHandler& step);
    uint32_t Ins_Fish_Tank_Fish(const CEngRspHandler& step);
    uint32_t Ins_Fish_Tank_List(const CEngRspHandler& step);
    uint32_t Ins_Fish_Tank_Harvest(const CEngRspHandler& step);

    // Daily sales, pools and ports.
    uint32_t Ins_Pall_Sale_SetDaily(const CEngRspHandler& step);
    uint32_t Ins_Pall_Sale_GetDaily(const CEngRspHandler& step);
    uint32_t Ins_Pall_Sale_GetUserDaily(const CEngRspHandler& step);
    uint32_t Ins_Pall_Sale_GetPoolAndPort(const CEngRspHandler& step);
    uint32_t Ins_Pall_Sale_SetPoolAndPort(const CEngRspHandler& step);
    uint32_t Ins_Pall_Sale_GetSysPool_Port_Profit(const CEngRspHandler& step);

    // Chain bits.
    uint32_t Ins_Chain_Bit_List(const CEngRspHandler& step);
    uint32_t Ins_Chain_Bit_EntityList(const CEngRspHandler& step);
    uint32_t Ins_Chain_Bit_Merge(const CEngRspHandler& step);
    uint32_t Ins_Chain_Bit_Send(const CEngRspHandler& step);

    // Wallet.
    uint32_t Ins_Payment_Entry(const CEngRspHandler& step);
    uint32_t Ins_Payment_FriendInfo(const CEngRspHandler& step);
    uint32_t Ins_Payment_SetPasswd(const CEngRspHandler& step);
    uint32_t Ins_Payment_ForgotPasswd(const CEngRspHandler& step);
    uint32_t Ins_Payment_VerifySms(const CEngRspHandler& step);
    uint32_t Ins_Payment_ValidatePasswd(const CEngRspHandler& step);
    uint32_t Ins_Payment_SetGesturePasswd(const CEngRspHandler& step);
    uint32_t Act_Payment_ChangePhone(const CEngRspHandler& step);
    uint32_t Ins_Payment_SignBankAcc(const CEngRspHandler& step);
    uint32_t Ins_Payment_UnSignBankAcc(const CEngRspHandler& step);
    uint32_t Ins_Payment_QuerySignBankAcct(const CEngRspHandler& step);
    uint32_t Ins_Payment_QueryBank(const CEngRspHandler& step);
    uint32_t Ins_Payment_QueryBranch(const CEngRspHandler& step);
    uint32_t Ins_Payment_QueryArea(const CEngRspHandler& step);
    uint32_t Ins_Payment_AccountRecharge(const CEngRspHandler& step);
    uint32_t Ins_Payment_AccountToBank(const CEngRspHandler& step);
    uint32_t Ins_Payment_AccountTransfer(const CEngRspHandler& step);
    uint32_t Ins_Payment_AccountConsumer(const CEngRspHandler& step);
    uint32_t Ins_Cash_Cart_VeltoSetOrder(const CEngRspHandler& step);
    uint32_t Ins_Payment_QueryTradeList(const CEngRspHandler& step);
    uint32_t Ins_Payment_QueryTradeDetail(const CEngRspHandler& step);
    uint32_t Ins_Payment_RealName(const CEngRspHandler& step);
    uint32_t Ins_Payment_FileUpload(const CEngRspHandler& step);
    uint32_t Ins_Payment_GetFile(const CEngRspHandler& step);
};

class CWeelMain : public CWeelServer {
public:
    using CWeelServer::CWeelServer;
    void On_Cmd() override;
    void On_Push(const void* record, uint32_t len) override;

    // Shows a gift in its conversation: pending (0x10065), sent (0) or failed (any other
    // status), one message per code of tag 0x8417; the same codes replace the earlier state.
    void Throw_Temp_Msg(const CEngAskData& ask, uint32_t cmd, uint32_t status);
    // Marks the stored message `code` of `conversation` as taken.
    void Update_Temp_Msg(uint64_t code, uint64_t conversation);
    // The next message code of this user: now in microsecond units, above every earlier one.
    uint64_t Next_Msg_Code();

private:
    // Adds tag 0x8417 when the command has none: one code per whole receiver of tag 0x123
    // when `per_receiver`, else a single one.
    void Add_Msg_Codes(bool per_receiver);
    void Cmd_Weel_Fish_Send(uint32_t cmd);
    void Cmd_Fish_Knock();
    void Cmd_Fish_NoFish();
    void Cmd_Fish_SignUp();
    void Cmd_Weel_FishMove();
    void Cmd_Fish_Ins_GetDaily();

    // Salt fish operations and the fish tank.
    void Cmd_Fish_Ins_SaltEx();
    void Cmd_Fish_SaltReceive();
    void Cmd_Fish_Tank_All();
    // True when it answered at least one stored growth record.
    bool Cmd_Fish_Tank_List_Local();
    uint32_t Cmd_Fish_Tank_List();
    void Cmd_Fish_Tank_Fish();

    // Chain bits.
    void Cmd_Fish_Ins_GetBitList();
    // 1 when it answered no item.
    uint32_t Weel_Get_BitList_Local();
    // `pages` is how many pages this read has followed so far.
    uint32_t Weel_Get_BitList_Server(uint32_t pages);

    // The user's code, with tag 5 added to the command when it has none.
    uint64_t Add_Account();
    // Runs the local part, then the server part, by the source rule; `has` says whether the
    // local answer holds what the fallback source looks for.
    void By_Source(uint32_t source, const std::function<void()>& local,
                   const std::function<uint32_t()>& server, const std::function<bool()>& has);

    // Basket.
    void Cmd_Weel_List();
    void Cmd_Weel_List_Local(int table);
    uint32_t Cmd_Weel_List_Server();
    void Cmd_Weel_Harvet();
    void Cmd_Weel_GetSettle();
    void Cmd_Weel_GetSettle_Local();
    uint32_t Cmd_Weel_GetSettle_Server();
    void Cmd_Weel_Recycle();
    void Cmd_Weel_Fecord(uint32_t cmd);
    void Cmd_Weel_Fecord_Local(uint32_t cmd);
    uint32_t Cmd_Weel_Fecord_Server(uint32_t cmd);

    // Show-off fish and the catalogue.
    void Cmd_Weel_Captured();
    void Cmd_Weel_Captured_Local();
    uint32_t Cmd_Weel_Captured_Server();
    void Cmd_Weel_SetCaptured();
    void Common_Fish_Write_File();
    void Cmd_Weel_Get_FishNumSize();
    // False when a number asked for has no map value.
    bool Weel_FishNumSize_Local();

    // Salt fish, seals and merchant accounts.
    void Cmd_Weel_GetSalt();
    void Weel_Salt_Local();
    uint32_t Weel_Salt_Server();
    void Cmd_Weel_Chat_GetSeal();
    void Cmd_Chat_SealList();
    uint32_t Cmd_Chat_SealList_Server();
    void Weel_Get_Entity(uint32_t cmd);
    void Weel_Get_Entity_Local();
    uint32_t Weel_Get_Entity_Server(uint32_t cmd);

    // Wallet.
    void Cmd_Payment_Entry();
    uint32_t Cmd_Payment_Entry_Server();
    void Cmd_Payment_FriendInfo();
    void Cmd_Payment_SetGesturePasswd();
    uint32_t Cmd_Payment_SetGesturePasswd_Server(uint32_t op);
    void Cmd_Payment_SignBankAcc();
    void Cmd_Payment_UnSignBankAcc();
    void Cmd_Payment_QuerySignBankAcct();
    uint32_t Cmd_Payment_QuerySignBankAcct_Server();
    void Cmd_Payment_Balance(uint32_t (CWeelServer::*ins)(const CEngRspHandler&));
    void Cmd_Payment_RealName();
    void Cmd_Payment_FileUpload();
    void Cmd_Payment_GetFile();
    uint32_t Cmd_Payment_GetFile_Server();
    // Sends a wallet request whose answer passes to the client as it came.
    void Pass_Through(uint32_t (CWeelServer::*ins)(const CEngRspHandler&));
    // Appends the user's wallet record as the client may see it: no gesture digest.
    bool Wallet_Local_Form(CDriveTLV& out);

    // Carried from a handler to its local part.
    uint32_t m_nListFrom = 0;
    uint32_t m_nBillStart = 0;
    uint32_t m_nBillIndex = 0;
    uint32_t m_nBillCount = 0;
    uint64_t m_nLastMsgCode = 0;
};

// Registers the module under number 16.
void Weel_Install();
