// The command table and the two entries that run it.
#include <array>
#include <cstring>

#include "engine/cate/account/account_session.h"
#include "engine/cate/account/account_table.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_task.h"
#include "share/drive/drive_log.h"

namespace {

using C = Acct_Cmd;
using I = Acct_Ins;
constexpr C H = C::Handler, S = C::Step, Z = C::Zero, N = C::None;
constexpr I B = I::Builder, X = I::None;

// Every code the module accepts; all others answer kStatusNotSupport on both entries.
// clang-format off
constexpr Account_Command kCommands[] = {
    {_Cmd_Acct_Verify, H, B},
    {_Cmd_Acct_Register, H, B},
    {_Cmd_Acct_Login, H, B},
    {_Cmd_Acct_Logout, H, B},
    {_Cmd_Acct_Home, N, B},
    {_Cmd_Acct_Random, N, B},
    {_Cmd_Acct_QueryVerifyCode, H, B},
    {_Cmd_Acct_Tourism_Source, S, B},
    {_Cmd_Acct_Tourism_Register, H, B},
    {_Cmd_Acct_Tourism_Verify, H, B},
    {_Cmd_Acct_Account_List, H, X},
    {_Cmd_Acct_Tourism_Recycle, N, B},
    {_Cmd_Acct_Tourism_Login, H, X},
    {_Cmd_Acct_Account_Working, H, X},
    {_Cmd_Acct_Account_Entry, H, X},
    {_Cmd_Acct_LoginWeb, N, B},
    {_Cmd_Acct_Init, H, X},
    {_Cmd_Acct_Account_Delete, H, X},
    {_Cmd_Acct_Request_Verify, H, B},
    {_Cmd_Acct_SyncAck, H, B},
    {_Cmd_Acct_Set_Password, H, B},
    {_Cmd_Acct_Account_Switch, H, X},
    {_Cmd_Acct_WebAddToken, N, B},
    {_Cmd_Acct_WebData_Crypto, H, B},
    {_Cmd_Acct_Forget_Password, H, B},
    {_Cmd_Acct_Server_Test, H, B},
    {_Cmd_Account_SetWebToken, N, B},
    {_Cmd_Acct_Select_Verify, H, B},
    {_Cmd_Acct_Close, S, B},
    {_Cmd_Acct_RedPoidCheck, H, X},
    {_Cmd_Acct_CheckCode, S, B},
    {_Cmd_Root_Random, H, B},
    {_Cmd_Root_Login, H, B},
    {_Cmd_Root_Loginout, H, B},
    {_Cmd_Role_Set_Authorize, H, B},
    {_Cmd_Role_Set_Cancel, H, B},
    {_Cmd_Role_Get_Player, S, B},
    {_Cmd_Role_Get_Role, H, B},
    {_Cmd_Role_ManageElement, S, B},
    {_Cmd_Role_AdminDelivery, H, B},
    {_Cmd_Element_Ins_Home, S, B},
    {_Cmd_Operator_Ins_Tidemar, S, B},
    {_Cmd_Operator_Ins_CreateProduct, H, B},
    {_Cmd_Operator_Ins_Roads, S, B},
    {_Cmd_Operator_Ins_Add, N, B},
    {_Cmd_Operator_Ins_Del, N, B},
    {_Cmd_Operator_Ins_UnLock, N, B},
    {_Cmd_Operator_Ins_PlayerSecret, N, B},
    {_Cmd_Operator_Ins_SetVersion, N, B},
    {_Cmd_Operator_Ins_GetVersion, S, B},
    {_Cmd_Operator_Ins_SetUrl, N, B},
    {_Cmd_Operator_Ins_GetUrl, H, B},
    {_Cmd_Element_Ins_Search_Test, N, B},
    {_Cmd_Land_Set_Transform_Test, N, B},
    {_Cmd_Operator_Ins_SystenAddOperatorRole, N, B},
    {_Cmd_Collect_Role_Delivery, H, B},
    {_Cmd_Control_License_Allocate, H, B},
    {_Cmd_Control_License_Square, N, B},
    {_Cmd_Control_License_GetList, N, B},
    {_Cmd_Acct_Land_Set_Info, H, B},
    {_Cmd_Acct_Land_Get_Load, S, B},
    {_Cmd_Acct_Land_Get_Link_Data, H, B},
    {_Cmd_Acct_Land_Set_Apply_EntryAsk, H, B},
    {_Cmd_Acct_Land_Set_Apply_EntryReply, H, B},
    {_Cmd_Acct_Land_Set_Verify, H, B},
    {_Cmd_Acct_Land_Fish_Push, N, B},
    {_Cmd_Acct_Land_Get_Visitor, H, B},
    {_Cmd_Acct_Land_Set_Topic, H, B},
    {_Cmd_Acct_Land_Set_Topic_Public, H, B},
    {_Cmd_Acct_Earth_Get_Land, S, B},
    {_Cmd_Acct_Earth_Set_Square_Test, N, B},
    {_Cmd_Earth_Get_Test, N, B},
    {_Cmd_Acct_Fish_Land_Push, H, B},
    {_Cmd_Acct_Paper_Ins_Edit, Z, B},
    {_Cmd_Acct_Paper_Ins_Delete, Z, B},
    {_Cmd_Acct_Paper_Ins_Operator, H, B},
    {_Cmd_Acct_Paper_Ins_GetList, H, B},
    {_Cmd_Acct_Paper_Ins_GetItem, H, B},
    {_Cmd_Acct_Paper_Ins_Set_UpdateStatus, Z, B},
    {_Cmd_Acct_Paper_Ins_View, H, B},
    {_Cmd_Acct_Paper_Ins_RoleEdit, Z, B},
    {_Cmd_Acct_Paper_Ins_RoleDelete, Z, B},
    {_Cmd_Acct_Paper_Ins_RoleGetList, H, B},
    {_Cmd_Acct_Paper_Ins_Set_RoleUpdateStatus, Z, B},
    {_Cmd_Acct_Paper_Ins_PublicGetList, H, B},
    {_Cmd_Acct_Paper_Eg_ChangeNewType, H, X},
    {_Cmd_Police_Ins_Set, N, B},
    {_Cmd_Police_Ins_GetList, N, B},
    {_Cmd_Chat_Set_Police, H, B},
    {_Cmd_Chat_Set_Report, H, B},
    {_Cmd_Chat_Set_Judge, H, B},
    {_Cmd_Chat_Get_List, H, B},
    {_Cmd_Police_Ins_Reported, H, B},
    {_Cmd_Chat_Get_Police, H, B},
    {_Cmd_Police_Ins_ReportedInfo, H, B},
    {_Cmd_Police_Ins_ReporterList, H, B},
    {_Cmd_Chat_Set_Appeal, H, B},
    {_Cmd_Police_Get_RepoterCode, H, X},
    {_Cmd_Police_Get_AppointRepoterCode, H, X},
    {_Cmd_Land_Poker_Get, H, B},
    {_Cmd_Land_Poker_Set, H, B},
    {_Cmd_Topic_Grid_Setup, N, B},
    {_Cmd_Topic_Grid_Remove, N, B},
    {_Cmd_Operator_Ins_Scan, S, B},
    {_Cmd_Element_Ins_Insert_Scan, N, B},
    {_Cmd_Element_Ins_Get_Scan, N, B},
    {_Cmd_Operator_Ins_OtherLogout, S, B},
    {_Cmd_Operator_Ins_ComparePassword, H, B},
    {_Cmd_Element_Ins_ReplacePhone, H, B},
};
// clang-format on

const Account_Family* const kFamilies[] = {
    &g_acctFrame,   &g_acctHome,  &g_acctSync,   &g_acctLogin, &g_acctState,
    &g_acctVerify,  &g_acctGuest, &g_acctRoot,   &g_acctWeb,   &g_acctLand,
    &g_acctLandReq, &g_acctPaper, &g_acctPolice, &g_acctRole,  &g_acctOperator,
};

struct Index {
    std::array<const Account_Command*, 256> commands{};
    std::array<const Account_Bind*, 256> binds{};
    Index() {
        for (const Account_Command& c : kCommands) commands[c.code & 0xFF] = &c;
        for (const Account_Family* f : kFamilies)
            for (size_t i = 0; i < f->count; ++i) {
                const Account_Bind& b = f->rows[i];
                if ((b.code >> 8) != 1) continue;
                if (binds[b.code & 0xFF]) TD_LOG("account module: code 0x%X bound twice", b.code);
                binds[b.code & 0xFF] = &b;
            }
    }
};

const Index& index() {
    static const Index i;
    return i;
}

}  // namespace

const Account_Command* Account_Find_Command(uint32_t code) {
    if ((code & ~0xFFu) != 0x100) return nullptr;
    return index().commands[code & 0xFF];
}

const Account_Command* Account_Commands(size_t* count) {
    if (count) *count = sizeof kCommands / sizeof kCommands[0];
    return kCommands;
}

const Account_Bind* Account_Find_Bind(uint32_t code) {
    if ((code & ~0xFFu) != 0x100) return nullptr;
    return index().binds[code & 0xFF];
}

void CAccountMain::On_Cmd() {
    uint32_t code = mAsk.m_nCmd & ~kCmdKeepBit;
    // Posted by the login to the account's looper; no client reaches it.
    Record_Engine_Ask* r = Looper()->Current();
    if (code == acnt::kCmdOwnWork && r && !r->callback) return Account_Own_Work(*this);
    const Account_Command* c = Account_Find_Command(code);
    const Account_Bind* b = Account_Find_Bind(code);
    switch (c ? c->cmd : Acct_Cmd::None) {
        case Acct_Cmd::Zero:
            return;
        case Acct_Cmd::Handler:
            if (b && b->cmd) return (this->*(b->cmd))();
            break;
        case Acct_Cmd::Step:
            if (b && b->step) return (this->*(b->step))(CEngRspHandler());
            break;
        case Acct_Cmd::None:
            break;
    }
    Not_Support_Cmd();
}

void CAccountServer::On_Ins() {
    uint32_t code = mAsk.m_nCmd & ~kCmdKeepBit;
    const Account_Command* c = Account_Find_Command(code);
    const Account_Bind* b = Account_Find_Bind(code);
    if (c && c->ins == Acct_Ins::Builder && b && b->ins) return (this->*(b->ins))(CEngRspHandler());
    Not_Support_Cmd();
}
