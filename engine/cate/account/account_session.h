// What the login, guest login and account-state commands share: the
// arguments a login chain keeps between its requests, and the session and
// account records they write.
#pragma once

#include <string.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/main/engine_data.h"
#include "engine/main/engine_looper.h"

class CAccountMain;
class CEngLooper;
class GTDPublic;

// Runs the internal own-work command on the account module of the account's looper.
void Account_Own_Work(CAccountMain& module);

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

class CEngRetPacket;

// The first step of a login chain: the account code the answer names (tag 5),
// kept in `ctx` and on the command being run. 0, with the arguments wiped,
// when the request failed or the answer names no account (then `rsp` fails too,
// since there is nothing to log into).
uint64_t Account_Take_Code(Account_Login_Args& ctx, CEngRspData& rsp, CEngLooper* looper,
                           uint32_t status, CEngRetPacket* ret);

// The account just logged into becomes the main, active and user account.
void Account_Make_Active(GTDPublic* pub, uint64_t code);

// Wipes and empties command arguments that held a secret; the command and
// its serial stay, since an answer made in place still goes out under them.
inline void Account_Wipe(CEngAskData& a) {
    uint32_t cmd = a.m_nCmd, serial = a.m_nSerial;
    if (a.GetBuf() && a.GetLen()) explicit_bzero(a.GetBuf(), a.GetLen());
    a.Clear();
    a.m_nCmd = cmd;
    a.m_nSerial = serial;
}

// Wipes the bytes of the command being run (a password among them) once the
// handler has taken what it needs.
inline void Account_Wipe_Command(CEngLooper* looper) {
    Record_Engine_Ask* r = looper ? looper->Current() : nullptr;
    if (r && r->len) explicit_bzero(r->Data(), r->len);
}

namespace acnt {

constexpr uint32_t kSession = 192;
// Internal: work on an account's own looper that another looper asks for, so
// that the account's stores are used only on its thread. Tags: 791 and 815
// (family and issuer code to store), 8202 (clear the related-account mark),
// 696 (run the first synchronisation).
constexpr uint32_t kCmdOwnWork = 0x120;
constexpr uint16_t kTagOwnRelate = 8202;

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
