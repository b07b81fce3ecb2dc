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

// Every code the module accepts; all others answer 0x10068 on both entries.
// clang-format off
constexpr Account_Command kCommands[] = {
    {0x101, H, B}, {0x102, H, B}, {0x103, H, B}, {0x104, H, B}, {0x105, N, B}, {0x106, N, B}, {0x107, H, B},
    {0x108, S, B}, {0x109, H, B}, {0x10A, H, B}, {0x10B, H, X}, {0x10C, N, B}, {0x10D, H, X}, {0x10E, H, X},
    {0x10F, H, X}, {0x110, N, B}, {0x111, H, X}, {0x112, H, X}, {0x113, H, B}, {0x114, H, B}, {0x115, H, B},
    {0x116, H, X}, {0x117, N, B}, {0x118, H, B}, {0x119, H, B}, {0x11A, H, B}, {0x11B, N, B}, {0x11C, H, B},
    {0x11D, S, B}, {0x11E, H, X}, {0x11F, S, B},
    {0x121, H, B}, {0x122, H, B}, {0x123, H, B}, {0x124, H, B}, {0x125, H, B}, {0x126, S, B}, {0x127, H, B},
    {0x128, S, B}, {0x129, H, B},
    {0x131, S, B}, {0x132, S, B}, {0x133, H, B}, {0x134, S, B}, {0x135, N, B}, {0x136, N, B}, {0x137, N, B},
    {0x138, N, B}, {0x13A, N, B}, {0x13B, S, B}, {0x13C, N, B}, {0x13D, H, B}, {0x13E, N, B}, {0x13F, N, B},
    {0x140, N, B}, {0x141, H, B}, {0x142, H, B}, {0x143, N, B}, {0x144, N, B},
    {0x151, H, B}, {0x152, S, B}, {0x153, H, B}, {0x154, H, B}, {0x155, H, B}, {0x156, H, B}, {0x157, N, B},
    {0x158, H, B}, {0x15C, H, B}, {0x15D, H, B},
    {0x161, S, B}, {0x162, N, B}, {0x163, N, B},
    {0x171, H, B},
    {0x191, Z, B}, {0x192, Z, B}, {0x193, H, B}, {0x194, H, B}, {0x195, H, B}, {0x196, Z, B}, {0x197, H, B},
    {0x198, Z, B}, {0x199, Z, B}, {0x19A, H, B}, {0x19B, Z, B}, {0x19D, H, B}, {0x19F, H, X},
    {0x1B1, N, B}, {0x1B2, N, B}, {0x1B3, H, B}, {0x1B4, H, B}, {0x1B5, H, B}, {0x1B6, H, B}, {0x1B7, H, B},
    {0x1B8, H, B}, {0x1B9, H, B}, {0x1BA, H, B}, {0x1BB, H, B}, {0x1BC, H, X}, {0x1BD, H, X},
    {0x1C0, H, B}, {0x1C1, H, B}, {0x1CA, N, B}, {0x1CB, N, B},
    {0x1D1, S, B}, {0x1D2, N, B}, {0x1D3, N, B}, {0x1D4, S, B}, {0x1D5, H, B}, {0x1D6, H, B},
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
