// What the login, guest login and account-state commands share: the
// arguments a login chain keeps between its requests, and the session and
// account records they write.
#pragma once

#include <string.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/main/engine_data.h"

class CEngLooper;
class GTDPublic;

// The command arguments of a login chain (the password among them), kept by
// its answer steps and wiped when the last of them is gone.
struct Account_Login_Args {
    CEngAskData args;
    std::string typed;  // the account text for the account record
    uint64_t code = 0;
    ~Account_Login_Args() { Wipe(); }
    void Wipe() {
        if (args.GetBuf() && args.GetLen()) explicit_bzero(args.GetBuf(), args.GetLen());
        args.Clear();
    }
};
using Account_Login_Ptr = std::shared_ptr<Account_Login_Args>;

// Wipes and empties command arguments that held a secret.
inline void Account_Wipe(CEngAskData& a) {
    if (a.GetBuf() && a.GetLen()) explicit_bzero(a.GetBuf(), a.GetLen());
    a.Clear();
}

namespace acnt {

constexpr uint32_t kSession = 192;
constexpr uint32_t kCmdInitPlayer = 0x120;  // internal: the first synchronisation on the account's looper
constexpr uint32_t kCmdFriendCodes = 0xF17;
constexpr uint32_t kCmdMsgTiming = 0x832;
constexpr uint32_t kCmdAcctInit = 0x111;
constexpr uint32_t kCmdRedPoint = 0x11E;
constexpr uint32_t kCmdClose = 0x11D;

// Public settings.
constexpr uint64_t kSetMode = 6;
constexpr uint64_t kSetTestHost = 7;
constexpr uint64_t kSetActive = 10;
constexpr uint64_t kSetImport = 8215;
// User settings.
constexpr uint64_t kSetFamily = 8263;
constexpr uint64_t kSetIssuer = 8272;
constexpr uint64_t kSetRelateMark = 8202;

// Bits 0-30 of offset 128 follow offset 136 at every login and re-open.
void Refresh_Session(uint8_t* rec);
// The stored record of `code` over a zeroed one (zeros when none is stored).
void Load_Session(GTDPublic* pub, uint64_t code, uint8_t* rec);
// The address mode of the server address list (0 without one).
uint8_t Address_Mode();

}  // namespace acnt
