// The account module, second level: one builder per server instruction, the
// request-only entry and the pre-login key. A builder clears the looper's
// request packet, fills it from the command arguments and sends it with an
// answer step; given no step of its own it answers the client itself.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/cate/account/account_driver.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_task.h"
#include "engine/main/engine_transport.h"

// The pre-login key from the engine settings (source text and mask tables);
// false when the settings are malformed.
bool Account_PreLogin_Key(uint8_t out[16]);
// The login check block of the settings: 15 characters and a NUL.
void Account_Check_Block(uint8_t out[16]);

class CAccountServer : public CAccountDriver {
public:
    CAccountServer(uint32_t number, CEngLooper* looper);
    ~CAccountServer() override;

    // Request-only entry: the command's request goes out unprocessed.
    void On_Ins() override;

    // ---- frame: sessions opened from outside, closing the user loopers ----
    void Ins_Account_SetWebToken(const CEngRspHandler& step);
    void Ins_Account_Close(const CEngRspHandler& step);

    // ---- home and earth lookups (account_home.cpp) ----
    void Ins_Account_Home(const CEngRspHandler& step);
    void Ins_Element_Ins_Home(const CEngRspHandler& step);
    void Ins_Earth_Get_Land(const CEngRspHandler& step);
    void Ins_Earth_Set_Square_Test(const CEngRspHandler& step);
    void Ins_Earth_Get_Test(const CEngRspHandler& step);
    void Ins_Element_Ins_Search_Test(const CEngRspHandler& step);
    void Ins_Land_Set_Transform_Test(const CEngRspHandler& step);

    // ---- login (account_login.cpp) ----
    void Ins_Account_Random(const CEngRspHandler& step);
    void Ins_Account_Login(const CEngRspHandler& step);

    // ---- account state, logout and re-sync (account_state.cpp) ----
    void Ins_Account_Logout(const CEngRspHandler& step);
    void Ins_Account_SyncAck(const CEngRspHandler& step);

    // ---- verification codes, registration and passwords (account_verify.cpp) ----
    void Ins_Account_Verify(const CEngRspHandler& step);
    void Ins_Account_Register(const CEngRspHandler& step);
    void Ins_Account_QueryVerifyCode(const CEngRspHandler& step);
    void Ins_Account_Request_Verify(const CEngRspHandler& step);
    void Ins_Account_Set_Password(const CEngRspHandler& step);
    void Ins_Account_Forget_Password(const CEngRspHandler& step);
    void Ins_Account_Select_Verify(const CEngRspHandler& step);
    void Ins_Account_CheckCode(const CEngRspHandler& step);
    void Ins_Operator_Ins_ComparePassword(const CEngRspHandler& step);
    void Ins_Element_Ins_ReplacePhone(const CEngRspHandler& step);

    // ---- guest accounts (account_guest.cpp) ----
    void Ins_Tourism_Source(const CEngRspHandler& step);
    void Ins_Tourism_Register(const CEngRspHandler& step);
    void Ins_Tourism_Verify(const CEngRspHandler& step);
    void Ins_Tourism_Recycle(const CEngRspHandler& step);

    // ---- root operator login (account_root.cpp) ----
    void Ins_Root_Random(const CEngRspHandler& step);
    void Ins_Root_Login(const CEngRspHandler& step);
    void Ins_Root_Loginout(const CEngRspHandler& step);

    // ---- web login, web tokens and QR-code login (account_web.cpp) ----
    void Ins_Account_LoginWeb(const CEngRspHandler& step);
    void Ins_Account_WebAddToken(const CEngRspHandler& step);
    void Ins_Account_WebData_Crypto(const CEngRspHandler& step);
    void Ins_Operator_Ins_Scan(const CEngRspHandler& step);
    void Ins_Element_Ins_Insert_Scan(const CEngRspHandler& step);
    void Ins_Element_Ins_Get_Scan(const CEngRspHandler& step);
    void Ins_Operator_Ins_OtherLogout(const CEngRspHandler& step);

    // ---- land data (account_land.cpp) ----
    void Ins_Land_Set_Info(const CEngRspHandler& step);
    void Ins_Land_Get_Load(const CEngRspHandler& step);

    // ---- land requests, poker, grid and pushes (account_land_req.cpp) ----
    void Ins_Server_Data_Test(const CEngRspHandler& step);
    void Ins_Land_Get_Link_Data(const CEngRspHandler& step);
    void Ins_Land_Set_Apply_EntryAsk(const CEngRspHandler& step);
    void Ins_Land_Set_Apply_EntryReply(const CEngRspHandler& step);
    void Ins_Land_Set_Verify(const CEngRspHandler& step);
    void Ins_Land_Fish_Push(const CEngRspHandler& step);
    void Ins_Land_Get_Visitor(const CEngRspHandler& step);
    void Ins_Land_Set_Topic(const CEngRspHandler& step);
    void Ins_Land_Set_Topic_Public(const CEngRspHandler& step);
    void Ins_Game_Net_Push(const CEngRspHandler& step);
    void Ins_Land_Poker_Get(const CEngRspHandler& step);
    void Ins_Land_Poker_Set(const CEngRspHandler& step);
    void Ins_Topic_Grid_Setup(const CEngRspHandler& step);
    void Ins_Topic_Grid_Remove(const CEngRspHandler& step);

    // ---- fish papers (account_paper.cpp) ----
    void Ins_Paper_Ins_Edit(const CEngRspHandler& step);
    void Ins_Paper_Ins_Delete(const CEngRspHandler& step);
    void Ins_Paper_Ins_Operator(const CEngRspHandler& step);
    void Ins_Paper_Ins_GetList(const CEngRspHandler& step);
    void Ins_Paper_Ins_GetItem(const CEngRspHandler& step);
    void Ins_Paper_Ins_Set_UpdateStatus(const CEngRspHandler& step);
    void Ins_Paper_Ins_View(const CEngRspHandler& step);
    void Ins_Paper_Ins_RoleEdit(const CEngRspHandler& step);
    void Ins_Paper_Ins_RoleDelete(const CEngRspHandler& step);
    void Ins_Paper_Ins_RoleGetList(const CEngRspHandler& step);
    void Ins_Paper_Ins_Set_RoleUpdateStatus(const CEngRspHandler& step);
    void Ins_Paper_Ins_PublicGetList(const CEngRspHandler& step);

    // ---- reports and the fish police (account_police.cpp) ----
    void Ins_Police_Ins_Set(const CEngRspHandler& step);
    void Ins_Police_Ins_GetList(const CEngRspHandler& step);
    void Ins_Chat_Set_Police(const CEngRspHandler& step);
    void Ins_Chat_Set_Report(const CEngRspHandler& step);
    void Ins_Chat_Set_Judge(const CEngRspHandler& step);
    void Ins_Chat_Get_List(const CEngRspHandler& step);
    void Ins_Police_Ins_Reported(const CEngRspHandler& step);
    void Ins_Chat_Get_Police(const CEngRspHandler& step);
    void Ins_Police_Ins_ReportedInfo(const CEngRspHandler& step);
    void Ins_Police_Ins_ReporterList(const CEngRspHandler& step);
    void Ins_Chat_Set_Appeal(const CEngRspHandler& step);

    // ---- roles and root administration (account_role.cpp) ----
    void Ins_Role_Set_Authorize(const CEngRspHandler& step);
    void Ins_Role_Set_Cancel(const CEngRspHandler& step);
    void Ins_Role_Get_Player(const CEngRspHandler& step);
    void Ins_Role_Get_Role(const CEngRspHandler& step);
    void Ins_Role_ManageElement(const CEngRspHandler& step);
    void Ins_Role_AdminDelivery(const CEngRspHandler& step);
    void Ins_Collect_Role_Delivery(const CEngRspHandler& step);

    // ---- operator services (account_operator.cpp) ----
    void Ins_Operator_Ins_Tidemar(const CEngRspHandler& step);
    void Ins_Operator_Ins_CreateProduct(const CEngRspHandler& step);
    void Ins_Operator_Ins_Roads(const CEngRspHandler& step);
    void Ins_Operator_Ins_Add(const CEngRspHandler& step);
    void Ins_Operator_Ins_Del(const CEngRspHandler& step);
    void Ins_Operator_Ins_UnLock(const CEngRspHandler& step);
    void Ins_Operator_Ins_PlayerSecret(const CEngRspHandler& step);
    void Ins_Operator_Ins_SetVersion(const CEngRspHandler& step);
    void Ins_Operator_Ins_GetVersion(const CEngRspHandler& step);
    void Ins_Operator_Ins_SetUrl(const CEngRspHandler& step);
    void Ins_Operator_Ins_GetUrl(const CEngRspHandler& step);
    void Ins_Operator_Ins_AddOperatorRole(const CEngRspHandler& step);
    void Ins_Control_License_Allocate(const CEngRspHandler& step);
    void Ins_Control_License_Square(const CEngRspHandler& step);
    void Ins_Control_License_GetList(const CEngRspHandler& step);

    // The key number sent with pre-login requests.
    uint8_t Key_Number() const { return m_nKeyNumber; }
    // The last login token (packet key A of the last login; keys the root requests).
    const uint8_t* Token() const { return m_aToken; }

protected:
    // Writes into the module answer what a request's answer carries.
    using Fill = std::function<void(uint32_t status, CEngRetPacket* ret)>;
    // The answer step every builder uses: the module answer starts empty with
    // the server's status; a caller's step then decides, otherwise `fill`
    // writes the answer (no fill: the whole answer TLV).
    CEngRspHandler Step(const CEngRspHandler& caller, Fill fill = nullptr, Fill before = nullptr);
    // Fill that copies nothing: the status alone.
    static Fill Status_Only();
    // Pre-login requests: parameter word, filler to whole blocks, check over
    // the body and encryption, all under the pre-login key (class 0).
    void Protect_PreLogin();
    // The 8-byte check in header bytes 4-11, written by the builder itself.
    void Set_Check(const void* data, uint32_t len, const uint8_t key[16]);
    // `code` with server field 129 (the registration server); texts through String_To_Code.
    static uint64_t Register_Code(const char* text);
    // Drops a trailing "*" (test endpoint) from tag `tag` of the command
    // arguments; in a development run switches the registration endpoint to
    // the test one, otherwise (and in a normal run always) to the built-in one.
    void Test_Endpoint(uint16_t tag);

    uint8_t m_nKeyNumber = 1;
    uint8_t m_aPreKey[16] = {};
    // Login state: the last server random, the code of the last login, its token.
    uint8_t m_aRandom[16] = {};
    uint64_t m_nLoginCode = 0;
    uint8_t m_aToken[16] = {};
    uint32_t m_nLoginWord = 0;
};
