// The account module's command table and how each family of commands joins
// it. The table says which codes the module accepts and what each entry does
// with them; the families (one file each) bind handlers to codes. A code the
// table accepts but no family binds yet answers kStatusNotSupport.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/cate/account/account_main.h"

// What the command entry does with a code.
enum class Acct_Cmd : uint8_t {
    None,     // kStatusNotSupport
    Handler,  // the bound handler
    Step,     // the bound handler, given an empty answer step
    Zero,     // answered at once with status 0 and no data
};

// What the request-only entry does with a code.
enum class Acct_Ins : uint8_t {
    None,     // kStatusNotSupport
    Builder,  // the bound builder, given an empty answer step
};

struct Account_Command {
    uint16_t code;
    Acct_Cmd cmd;
    Acct_Ins ins;
};

// The accepted command, or null.
const Account_Command* Account_Find_Command(uint32_t code);
// Every accepted command, in code order.
const Account_Command* Account_Commands(size_t* count);

struct Account_Bind {
    uint16_t code;
    void (CAccountMain::*cmd)();                              // Acct_Cmd::Handler
    void (CAccountMain::*step)(const CEngRspHandler& step);   // Acct_Cmd::Step
    void (CAccountServer::*ins)(const CEngRspHandler& step);  // Acct_Ins::Builder
};

struct Account_Family {
    const Account_Bind* rows;
    size_t count;
};

template <size_t N>
constexpr Account_Family Account_Rows(const Account_Bind (&rows)[N]) {
    return Account_Family{rows, N};
}

// The binding of a code across all families, or null.
const Account_Bind* Account_Find_Bind(uint32_t code);

// One family per file; an empty one is {nullptr, 0}.
extern const Account_Family g_acctFrame;     // account_main.cpp
extern const Account_Family g_acctHome;      // account_home.cpp
extern const Account_Family g_acctSync;      // account_sync.cpp
extern const Account_Family g_acctLogin;     // account_login.cpp
extern const Account_Family g_acctState;     // account_state.cpp
extern const Account_Family g_acctVerify;    // account_verify.cpp
extern const Account_Family g_acctGuest;     // account_guest.cpp
extern const Account_Family g_acctRoot;      // account_root.cpp
extern const Account_Family g_acctWeb;       // account_web.cpp
extern const Account_Family g_acctLand;      // account_land.cpp
extern const Account_Family g_acctLandReq;   // account_land_req.cpp
extern const Account_Family g_acctPaper;     // account_paper.cpp
extern const Account_Family g_acctPolice;    // account_police.cpp
extern const Account_Family g_acctRole;      // account_role.cpp
extern const Account_Family g_acctOperator;  // account_operator.cpp
