#include "engine/cate/player/player_record.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "engine/cate/player/player_handover.h"
#include "engine/gable/gable_table.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_code.h"
#include "share/drive/drive_log.h"

void Player_Copy_Bytes(void* field, size_t size, const void* value, size_t len) {
    std::memset(field, 0, size);
    if (value && len) std::memcpy(field, value, std::min(size, len));
}

void Player_Copy_Text(char* field, size_t size, const void* value, size_t len) {
    const char* v = static_cast<const char*>(value);
    std::string text = v ? std::string(v, Gable_Str_Len(v, len)) : std::string();
    std::memset(field, 0, size);
    Gable_Copy_Str(field, size, text.c_str());
}

std::string Player_Field_Text(const char* field, size_t size) {
    return std::string(field, Gable_Str_Len(field, size));
}

CTDMutex& Player_Shared_Lock() {
    static CTDMutex lock;
    return lock;
}

Record_Player_Info Player_Read_Record(uint64_t code) {
    Record_Player_Info r{};
    if (GTDPlayer* store = GTD_Player(); store && code)
        if (!store->Get_Gata(code, 0, 0, &r, sizeof r)) r = Record_Player_Info{};
    return r;
}

bool Player_Update_Record(uint64_t code, const std::function<void(Record_Player_Info&)>& change) {
    GTDPlayer* store = GTD_Player();
    if (!store || !code) return false;
    CTDAutoLock g(Player_Shared_Lock());
    Record_Player_Info r = Player_Read_Record(code);
    change(r);
    r.nCode = code;
    return store->Set_Gata(code, 0, 0, &r, sizeof r) != 0;
}

bool Player_Is_System_Sender(uint64_t code) {
    CTDCode c(code);
    return code != 0 && c.GetType() == 0 && c.GetSerial() == 0 && c.GetCode() == 0 &&
           c.GetServer() != 0;
}

uint32_t Player_Today_Week(uint32_t now) {
    time_t t = now;
    struct tm local {};
    localtime_r(&t, &local);
    // tm_wday counts from Sunday.
    return static_cast<uint32_t>((local.tm_wday + 6) % 7);
}

namespace {

Player_HandOver& Receivers() {
    static Player_HandOver receivers;
    return receivers;
}

}  // namespace

void Player_Set_HandOver(const Player_HandOver& receivers) {
    CTDAutoLock g(Player_Shared_Lock());
    Receivers() = receivers;
}

void Player_Hand_Companies(CEngLooper* looper, const std::vector<Player_Company>& companies) {
    if (companies.empty()) return;
    Player_HandOver r;
    {
        CTDAutoLock g(Player_Shared_Lock());
        r = Receivers();
    }
    if (!r.saveCompanies) {
        TD_LOG("player: no work module for %zu companies", companies.size());
        return;
    }
    r.saveCompanies(looper, companies);
}

void Player_Forget_Company(CEngLooper* looper, uint64_t company) {
    Player_HandOver r;
    {
        CTDAutoLock g(Player_Shared_Lock());
        r = Receivers();
    }
    if (!r.forgetCompany) {
        TD_LOG("player: no work module to forget a company");
        return;
    }
    r.forgetCompany(looper, company);
}

void Player_Hand_Residents(CEngLooper* looper, const std::map<uint64_t, Player_Company>& residents,
                           bool remove) {
    if (residents.empty()) return;
    Player_HandOver r;
    {
        CTDAutoLock g(Player_Shared_Lock());
        r = Receivers();
    }
    if (!r.saveResidents) {
        TD_LOG("player: no home module for %zu residences", residents.size());
        return;
    }
    r.saveResidents(looper, residents, remove);
}
