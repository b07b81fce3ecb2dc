// Operator roles, licences, the account number and the region.
#include <cinttypes>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/cate/player/player_handover.h"
#include "engine/cate/player/player_main.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kRoleSize = 32;
constexpr uint32_t kLicenseSize = 64;
constexpr int32_t kRoleMarkKind = 1;
constexpr uint32_t kRoleCompany = 3;
constexpr uint32_t kRoleMember = 1;
constexpr uint32_t kRoleResident = 0x61;
constexpr uint32_t kElementCompany = 2;
constexpr uint32_t kElementLand = 4;
constexpr uint32_t kSystemRolesKind = 4;

// The stored form: the link code first, the download time last.
Cecord_Operator Stored_Role(const unsigned char* v, uint32_t now) {
    unsigned char b[kRoleSize];
    std::memcpy(b, v, kRoleSize);
    std::memmove(b, v + 24, 8);
    uint64_t t = now;
    std::memcpy(b + 24, &t, 8);
    Cecord_Operator r;
    std::memcpy(&r, b, kRoleSize);
    return r;
}

void Write_Role_Mark(GTDUser* user, uint32_t now) {
    Cecord_DownLoadSetting mark{};
    mark.nKind = kRoleMarkKind;
    mark.nSecond = now;
    user->Insert_DownLoadSetting(&mark);
}

}  // namespace

uint32_t CPlayerMain::Store_Roles(const CDriveTLV& answer, uint32_t now, bool handOver,
                                  CDriveTLV* echo) {
    GTDUser* user = Looper() ? Looper()->m_pUser : nullptr;
    std::vector<Player_Company> companies;
    std::map<uint64_t, Player_Company> residents;
    uint32_t seen = 0;
    CDriveTLV list(answer);
    for (int ok = list.SeekTLV(_Tag_Data); ok; ok = list.NextTLV()) {
        uint32_t len = 0;
        const unsigned char* v = list.GetData(&len);
        if (!v || len == 0) continue;
        if (len < kRoleSize) {
            TD_LOG("player: role element of %u bytes skipped", len);
            continue;
        }
        if (!user) {
            TD_LOG("player: roles without a user store skipped");
            continue;
        }
        ++seen;
        if (echo) echo->AddTLV(_Tag_Data, v, len);
        Cecord_Operator stored = Stored_Role(v, now);
        user->Insert_OperatorRole(&stored);
        uint32_t word = 0, expiry = 0;
        uint64_t link = 0;
        std::memcpy(&word, v + 8, 4);
        std::memcpy(&expiry, v + 20, 4);
        std::memcpy(&link, v + 24, 8);
        uint32_t type = word >> 16;
        uint32_t element = CTDCode(link).GetType();
        bool live = expiry == 0 || expiry >= now;
        if (type == kRoleCompany && link) {
            companies.push_back({link, 2, 0});
        } else if (type == kRoleMember && link && element == kElementCompany) {
            if (live) companies.push_back({link, 2, 0});
        } else if (type == kRoleMember && link && element == kElementLand) {
            if (live) residents[link] = {link, 10, 0};
        } else if (type == kRoleResident) {
            residents[link] = {link, 18, 0};
        }
    }
    if (seen && user) Write_Role_Mark(user, now);
    if (seen && handOver) {
        Player_Hand_Companies(Looper(), companies);
        Player_Hand_Residents(Looper(), residents, false);
    }
    return seen;
}

void CPlayerMain::Cmd_Operator_Ins_OperatorRole(const CEngRspHandler& callback) {
    Ins_Operator_Ins_OperatorRole(
        [this, callback](uint32_t status, CEngRetPacket* ret, void* ctx) -> CEngRspData {
            if (status == 0 && ret && ret->GetLen())
                Store_Roles(*ret, Drive_Now_Sec(), true, nullptr);
            return callback ? callback(status, ret, ctx) : mRsp;
        });
}

void CPlayerMain::Cmd_Player_Get_License(const CEngRspHandler& callback) {
    Ins_Operator_Ins_GetLicense(
        [this, callback](uint32_t status, CEngRetPacket* ret, void* ctx) -> CEngRspData {
            if (status == 0 && ret && ret->GetLen()) {
                GTDUser* user = Looper()->m_pUser;
                for (int ok = ret->SeekTLV(_Tag_Data); ok && user; ok = ret->NextTLV()) {
                    uint32_t len = 0;
                    const unsigned char* v = ret->GetData(&len);
                    if (!v || len < kLicenseSize) {
                        TD_LOG("player: licence element of %u bytes skipped", len);
                        continue;
                    }
                    Record_License lic;
                    std::memcpy(&lic, v, kLicenseSize);
                    user->Insert_License(&lic);
                }
                mRsp.SetData(ret->GetBuf(), ret->GetLen());
            }
            return callback ? callback(status, ret, ctx) : mRsp;
        });
}

void CPlayerMain::Cmd_Operator_Ins_Public(const CEngRspHandler& callback) {
    CEngAskData kept = mAsk;
    Ins_Operator_Ins_Public(
        [this, kept, callback](uint32_t status, CEngRetPacket* ret, void* ctx) -> CEngRspData {
            if (status == 0 && ret) {
                mAsk = kept;
                uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
                uint32_t len = 0;
                const unsigned char* text = ret->SeekData(_Tag_Name, &len);
                uint32_t registered = ret->SeekInt(_Tag_Time);
                bool hasRegion = ret->SeekTLV(_Tag_Region) != 0;
                uint64_t region = ret->SeekLargeInt(_Tag_Region);
                std::string account;
                Player_Update_Record(code ? code : User_Code(), [&](Record_Player_Info& r) {
                    Player_Copy_Text(r.aAccount, sizeof r.aAccount, text, text ? len : 0);
                    r.nRegister = registered;
                    if (hasRegion) r.nRegion = region;
                    account = Player_Field_Text(r.aAccount, sizeof r.aAccount);
                });
                mRsp.AddString(_Tag_Name, account.c_str());
                mRsp.AddInt(_Tag_Time, registered);
                mRsp.AddLargeInt(_Tag_Region, region);
                mRsp.AddChar(_Tag_From_Server, 1);
            }
            return callback ? callback(status, ret, ctx) : mRsp;
        });
}

void CPlayerMain::Cmd_Operator_Ins_SetInfo() {
    CEngAskData kept = mAsk;
    Ins_Operator_Ins_SetInfo(
        [this, kept](uint32_t status, CEngRetPacket* ret, void*) -> CEngRspData {
            if (status != 0) return mRsp;
            uint32_t len = 0;
            const unsigned char* phone = ret ? ret->SeekData(_Tag_Phone, &len) : nullptr;
            CEngAskData ask = kept;
            uint64_t region = ask.SeekLargeInt(_Tag_Region);
            std::string stored;
            Player_Update_Record(User_Code(), [&](Record_Player_Info& r) {
                if (phone)
                    Player_Copy_Text(r.aPhone, sizeof r.aPhone, phone, len);
                else
                    r.nRegion = region;
                stored = Player_Field_Text(r.aPhone, sizeof r.aPhone);
            });
            if (phone) {
                mRsp.AddString(_Tag_Phone, stored.c_str());
                mRsp.AddChar(_Tag_From_Server, 1);
            }
            // Phone numbers are not logged in the clear.
            TD_LOG("player: phone stored, %zu digits", stored.size());
            return mRsp;
        });
}

bool CPlayerMain::Get_MyBusinessList_Local() {
    mRsp.Clear();
    mRsp.m_nStatus = 0;
    GTDUser* user = Looper() ? Looper()->m_pUser : nullptr;
    if (!user) {
        mRsp.m_nStatus = kStatusNoLooper;
        return false;
    }
    Cecord_DownLoadSetting mark{};
    user->Get_DownLoadSetting(kRoleMarkKind, 0, &mark);
    uint64_t account = g_nMainAccountCode.load();
    bool any = false;
    user->Select_OperatorRole(0, [&](const Cecord_Operator* r) {
        any = true;
        const auto* b = reinterpret_cast<const unsigned char*>(r);
        uint64_t time = 0;
        std::memcpy(&time, b + 24, 8);
        if (time != mark.nSecond) return;
        unsigned char wire[kRoleSize];
        std::memcpy(wire, &account, 8);
        std::memcpy(wire + 8, b + 8, 16);
        std::memcpy(wire + 24, b, 8);
        mRsp.AddTLV(_Tag_Data, wire, kRoleSize);
    });
    if (!any) {
        mRsp.m_nStatus = kStatusNoData;
        return false;
    }
    return true;
}

void CPlayerMain::Get_MyBusinessList_Server() {
    Cmd_Operator_Ins_OperatorRole([this](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (status == 0 && ret && ret->GetLen()) Store_Roles(*ret, Drive_Now_Sec(), false, &mRsp);
        return mRsp;
    });
}

void CPlayerMain::Cmd_Player_Get_MyBusinessList() {
    switch (mAsk.SeekInt(_Tag_Get_Type)) {
        case 1:
            Get_MyBusinessList_Local();
            return;
        case 2:
            Get_MyBusinessList_Server();
            return;
        case 3: {
            Get_MyBusinessList_Local();
            CEngRspData local = mRsp;
            Get_MyBusinessList_Server();
            Answer_Local_First(local);
            return;
        }
        default:
            if (!Get_MyBusinessList_Local()) Get_MyBusinessList_Server();
            return;
    }
}

bool CPlayerMain::Get_Licenselist_local() {
    mRsp.Clear();
    mRsp.m_nStatus = 0;
    uint32_t n = 0;
    if (GTDUser* user = Looper()->m_pUser)
        user->Select_License(0, [&](const Record_License* r) {
            mRsp.AddTLV(_Tag_Data, r, sizeof *r);
            ++n;
        });
    if (n == 0) mRsp.m_nStatus = kStatusNoData;
    return n != 0;
}

void CPlayerMain::Cmd_Player_Licenselist() {
    switch (mAsk.SeekChar(_Tag_Get_Type)) {
        case 1:
            Get_Licenselist_local();
            return;
        case 2:
            Cmd_Player_Get_License(nullptr);
            return;
        case 4:
            if (!Get_Licenselist_local()) Cmd_Player_Get_License(nullptr);
            return;
        default: {
            Get_Licenselist_local();
            CEngRspData local = mRsp;
            Cmd_Player_Get_License(nullptr);
            Answer_Local_First(local);
            return;
        }
    }
}

void CPlayerMain::Cmd_Player_Eg_GetSystemRoles() {
    mAsk.AddInt(_Tag_Mode, kSystemRolesKind);
    Ins_Collect_Get_List([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}
