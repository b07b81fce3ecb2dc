// The account module (module 1), command level: one handler per command,
// the command entry and the push entry. Every user's looper, the logged-out
// looper included, holds one; it runs only on that looper's thread.
#pragma once

#include <cstdint>

#include "engine/cate/account/account_server.h"

class CAccountMain : public CAccountServer {
public:
    CAccountMain(uint32_t number, CEngLooper* looper);
    ~CAccountMain() override;

    // Command entry: the command through the module's command table.
    void On_Cmd() override;
    // Server pushes of type 9 (land entry requests and replies).
    void On_Push(const void* record, uint32_t len) override;

    // The push filters of every module, in every running looper.
    static void Register_Push_Filters();
    static void Clear_Push_Filters();

    // ---- frame ----
    void Cmd_Account_List();

    // ---- home and earth lookups (account_home.cpp) ----
    void Cmd_Account_Home(const CEngRspHandler& step);
    void Cmd_Element_Ins_Home(const CEngRspHandler& step);
    void Cmd_Earth_Get_Land(const CEngRspHandler& step);

    // ---- initialisation and first synchronisation (account_sync.cpp) ----
    void Cmd_Account_Init();
    void Cmd_Account_Init_Player();

    // ---- login (account_login.cpp) ----
    void Cmd_Account_Login();

    // ---- account state, start-up entry, switching, logout (account_state.cpp) ----
    void Cmd_Account_Working();
    // The working account record into `record96`; false when none works.
    bool Cmd_Account_Working(uint8_t* record96);
    void Cmd_Account_Entry();
    void Cmd_Account_Delete();
    void Cmd_Account_Switch();
    void Cmd_Account_Logout();
    void Cmd_Account_SyncAck();
    void Cmd_Acct_RedPoidCheck();

    // ---- verification codes, registration and passwords (account_verify.cpp) ----
    void Cmd_Acct_Verify();
    void Cmd_Acct_Register();
    void Cmd_Acct_QueryVerifyCode();
    void Cmd_Acct_Request_Verify();
    void Cmd_Acct_Set_Password();
    void Cmd_Acct_Forget_Password();
    void Cmd_Acct_Select_Verify();
    void Cmd_Operator_Ins_ComparePassword();
    void Cmd_Element_Ins_ReplacePhone();

    // ---- guest accounts (account_guest.cpp) ----
    void Cmd_Acct_Tourism_Register();
    void Cmd_Acct_Tourism_Verify();
    void Cmd_Acct_Tourism_Login();

    // ---- root operator login (account_root.cpp) ----
    void Cmd_Root_Random();
    void Cmd_Root_Login();
    void Cmd_Root_Loginout();

    // ---- web login, web tokens and QR-code login (account_web.cpp) ----
    void Cmd_Acct_WebData_Crypto();

    // ---- land data (account_land.cpp) ----
    void Cmd_Land_Set_Info();
    void Cmd_Land_Get_Load(const CEngRspHandler& step);

    // ---- land requests, poker, grid and pushes (account_land_req.cpp) ----
    void Cmd_Server_Data_Test();
    void Cmd_Land_Get_Link_Data();
    void Cmd_Land_Set_Apply_EntryAsk();
    void Cmd_Land_Set_Apply_EntryReply();
    void Cmd_Land_Set_Verify();
    void Cmd_Land_Get_Visitor();
    void Cmd_Land_Set_Topic();
    void Cmd_Land_Set_Topic_Public();
    void Cmd_Fish_Ins_Push();
    void Cmd_Land_Poker_Get();
    void Cmd_Land_Poker_Set();

    // ---- fish papers (account_paper.cpp) ----
    void Cmd_Paper_Ins_Operator();
    void Cmd_Paper_Ins_GetList();
    void Cmd_Paper_Ins_GetItem();
    void Cmd_Paper_Ins_View();
    void Cmd_Paper_Ins_RoleGetList();
    void Cmd_Paper_Ins_PublicGetList();
    void Cmd_Paper_Eg_ChangeNewType();

    // ---- reports and the fish police (account_police.cpp) ----
    void Cmd_Chat_Set_Police();
    void Cmd_Chat_Set_Report();
    void Cmd_Chat_Set_Judge();
    void Cmd_Chat_Get_List();
    void Cmd_Police_Ins_Reported();
    void Cmd_Chat_Get_Police();
    void Cmd_Police_Ins_ReportedInfo();
    void Cmd_Police_Ins_ReporterList();
    void Cmd_Chat_Set_Appeal();
    void Cmd_Police_Get_RepoterCode();
    void Cmd_Police_Get_AppointRepoterCode();

    // ---- roles and root administration (account_role.cpp) ----
    void Cmd_Role_Set_Authorize();
    void Cmd_Role_Set_Cancel();
    void Cmd_Role_Get_Player(const CEngRspHandler& step);
    void Cmd_Role_Get_Role();
    void Cmd_Role_ManageElement(const CEngRspHandler& step);
    void Cmd_Role_AdminDelivery();
    void Cmd_Collect_Role_Delivery();

    // ---- operator services (account_operator.cpp) ----
    void Cmd_Operator_Ins_Tidemar(const CEngRspHandler& step);
    void Cmd_Operator_Ins_CreateProduct();
    void Cmd_Operator_Ins_Roads(const CEngRspHandler& step);
    void Cmd_Operator_Ins_GetVersion(const CEngRspHandler& step);
    void Cmd_Operator_Ins_GetUrl();
    void Cmd_Control_License_Allocate();
};

// Registers the module under number 1.
void Account_Install();
