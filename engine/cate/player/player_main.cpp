// The player module's command path, its push handler and the local save of pushed rankings
// and roles.
#include "engine/cate/player/player_main.h"

#include <cinttypes>
#include <cstring>
#include <map>

#include "engine/cate/home/home_main.h"
#include "engine/cate/player/player_handover.h"
#include "engine/cate/room/room_main.h"
#include "engine/cate/work/work_main.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_task.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kPushHead = 56;
constexpr uint8_t kTypeSaltDelete = 51;
constexpr uint8_t kTypeSaltSet = 50;
constexpr uint8_t kTypeRoleChanged = 43;
constexpr uint8_t kTypeLike = 34;
constexpr uint8_t kTypeYesterday = 33;
constexpr uint8_t kTypeRealTime = 32;

constexpr uint8_t kLocalFiveRank = 0;
constexpr uint8_t kLocalLike = 1;
constexpr uint8_t kLocalRole = 2;
constexpr uint32_t kNoticeLike = 56;
constexpr uint16_t kTagRoleOperation = 678;
// The player code of a phone number or account string; the command list has no name for it.
constexpr uint32_t kCmdPlayerCodeOfPhone = 0x30B;
// The brush profile's photo switch, likewise without a name.
constexpr uint32_t kCmdWaveTripSet = 0x32E;

uint64_t Push_U64(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

}  // namespace

uint64_t CPlayerMain::User_Code() {
    return Looper() ? Looper()->Code() : 0;
}

void CPlayerMain::Answer_Local_First(const CEngRspData& local) {
    if (mRsp.m_bPost) return;
    mRsp = local;
    mRsp.m_nStatus = kStatusLocal;
    mRsp.m_bPost = 1;
}

void CPlayerMain::On_Cmd() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Player_Get_Omen:
            Cmd_Player_Get_Omen();
            break;
        case _Cmd_Player_Set_PlayerInfo:
            Cmd_Player_Set_PlayerInfo();
            break;
        case _Cmd_Player_Get_PlayerInfo:
            Player_Get_PlayerInfo(nullptr);
            break;
        case _Cmd_Player_Get_PlayerSystemRole:
            Cmd_Player_Get_PlayerSystemRole();
            break;
        case _Cmd_Player_Get_PlayerEntityRole:
            Cmd_Operator_Ins_OperatorRole(nullptr);
            break;
        case _Cmd_Player_Get_License:
            Cmd_Player_Get_License(nullptr);
            break;
        case _Cmd_Get_PlayerInfo:
            Cmd_Get_PlayerInfo();
            break;
        case _Cmd_Player_Get_Pame:
            Cmd_Player_Get_Pame();
            break;
        case kCmdPlayerCodeOfPhone:
            Get_PlayerCode_Phone(nullptr);
            break;
        case _Cmd_Player_Set_Step:
            Cmd_Player_Set_Step();
            break;
        case _Cmd_Player_Get_Step:
            Cmd_Player_Get_Step();
            break;
        case _Cmd_Set_PlayerInfo:
            Cmd_Set_PlayerInfo();
            break;
        // The client's account-protection switch reaches the settings-switch instruction.
        case _Cmd_Player_Get_PlayerSafe:
            Cmd_Player_Get_PlayerSafe();
            break;
        case _Cmd_Player_Set_Safe:
            mAsk.AddInt(_Tag_Mode, kSafeParam);
            Ins_Player_Set_Safe(nullptr);
            break;
        case _Cmd_Player_Set_OmeFood:
            Cmd_Player_Set_OmenFood();
            break;
        case _Cmd_Player_Set_Vest:
            Cmd_Player_Set_Vest();
            break;
        case _Cmd_Operaor_SetInfo:
            Cmd_Operator_Ins_SetInfo();
            break;
        case _Cmd_Player_Vest_Info_Remind:
            Cmd_Player_Vest_Info_Remind();
            break;
        case _Cmd_Player_Get_MyBusinessList:
            Cmd_Player_Get_MyBusinessList();
            break;
        case _Cmd_Player_Get_OmenRank:
            Cmd_Player_Get_OmenRank();
            break;
        case _Cmd_Player_Get_OmenUp:
            Cmd_Player_Get_OmenUp();
            break;
        case _Cmd_Player_Get_FiveRank:
            Cmd_Player_Get_FiveRank();
            break;
        case _Cmd_Player_MsgDoLocal:
            Cmd_Player_MsgDoLocal();
            break;
        case _Cmd_Player_Get_FiveRank_Up:
            Cmd_Player_Get_FiveRank_Up();
            break;
        case _Cmd_Player_Get_Fish:
            Cmd_Player_Get_nSeal();
            break;
        case _Cmd_Wave_Trip_Wind:
            Cmd_Wave_Relay(_Ins_Wave_Trip_Wind, 0);
            break;
        case _Cmd_Wave_Trip_Water:
            Cmd_Wave_Trip_Water();
            break;
        case _Cmd_Wave_Trip_Fish:
            Cmd_Wave_Relay(_Ins_Wave_Trip_Fish, 0);
            break;
        case _Cmd_Fish_Trip_Accept:
            Cmd_Wave_Relay(_Ins_Fish_Trip_Accept, _Tag_Code);
            break;
        case kCmdWaveTripSet:
            Cmd_Wave_Relay(_Ins_Wave_Trip_Set, _Tag_Mode);
            break;
        case _Cmd_Player_Get_Moto:
            Cmd_Player_Get_Moto();
            break;
        case _Cmd_Player_Get_HamletList:
            Cmd_Player_Get_HamletList();
            break;
        case _Cmd_Player_Annual_Gas:
            Cmd_Player_Annual_Gas();
            break;
        case _Cmd_Player_Get_Famous:
            Cmd_Player_Annual_Famous();
            break;
        case _Cmd_Player_Food_Friend:
        case _Cmd_Player_Collect_GetHello:
        case _Cmd_Player_Food_Steal:
        case _Cmd_Player_Food_Bail:
        case _Cmd_Player_Food_Bonus:
        case _Cmd_Player_Food_StealShare:
        case _Cmd_Player_Food_BailRecycle:
            Cmd_Player_Food(mAsk.m_nCmd);
            break;
        case _Cmd_Player_Food_Cookie:
            Cmd_Player_Food_Cookie();
            break;
        case _Cmd_Player_Food_Face:
            Cmd_Player_Food_Face();
            break;
        case _Cmd_Player_Food_Rob:
            Cmd_Player_Food_Rob();
            break;
        case _Cmd_Player_Collect_Task:
            Cmd_Player_Collect_Task();
            break;
        case _Cmd_Player_Licenselist:
            Cmd_Player_Licenselist();
            break;
        case _Cmd_Player_Eg_GetSystemRoles:
            Cmd_Player_Eg_GetSystemRoles();
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

void CPlayerMain::On_Push(const void* record, uint32_t len) {
    if (!record || len < kPushHead || !Looper()) return;
    const auto* head = static_cast<const unsigned char*>(record);
    uint32_t time = 0;
    std::memcpy(&time, head, 4);
    uint8_t cls = head[14], type = head[15];
    uint64_t sender = Push_U64(head + 24), conversation = Push_U64(head + 40);
    CDriveTLV body(head + kPushHead, static_cast<int>(len - kPushHead));
    GTDUser* user = Looper()->m_pUser;

    if (cls == kPushSystem) {
        if (type == kTypeSaltDelete && user) {
            for (int ok = body.SeekTLV8(_Tag_Data); ok; ok = body.NextTLV8()) {
                uint32_t n = 0;
                const unsigned char* v = body.GetData(&n);
                if (v && n >= 8) user->Delete_Salt(Push_U64(v));
            }
        } else if (type == kTypeSaltSet && user) {
            for (int ok = body.SeekTLV8(_Tag_Data); ok; ok = body.NextTLV8()) {
                uint32_t n = 0;
                const unsigned char* v = body.GetData(&n);
                if (!v || n < 32) {
                    TD_LOG("player: salt element of %u bytes skipped", n);
                    continue;
                }
                Record_Salt salt{};
                unsigned char* s = reinterpret_cast<unsigned char*>(&salt);
                std::memcpy(s, v + 24, 8);
                uint32_t word = 0;
                std::memcpy(&word, v + 8, 4);
                word &= 0x01FFFFFEu;
                std::memcpy(s + 8, &word, 4);
                std::memcpy(s + 12, v + 20, 4);
                uint32_t secs = 0;
                std::memcpy(&secs, v + 16, 4);
                uint64_t ms = uint64_t{secs} * 1000;
                std::memcpy(s + 16, &ms, 8);
                user->Insert_Salt(s);
            }
        } else if (type == kTypeRoleChanged) {
            // A role change names the merchant a user may act for: only a server may say so.
            if (!Player_Is_System_Sender(sender)) {
                TD_LOG("player: role push from a player sender ignored");
                return;
            }
            CDriveTLV post(body);
            post.AddChar(_Tag_Get_Type, kLocalRole);
            Looper()->Post_Cmd_TLV(_Cmd_Player_MsgDoLocal, &post);
        }
        return;
    }
    if (cls != kPushRank) return;
    if (type == kTypeLike) {
        CDriveTLV post(body);
        post.AddChar(_Tag_Get_Type, kLocalLike);
        post.AddLargeInt(_Tag_Relate, sender);
        post.AddInt(_Tag_Rank, time);
        Looper()->Post_Cmd_TLV(_Cmd_Player_MsgDoLocal, &post);
    } else if (type == kTypeYesterday || type == kTypeRealTime) {
        uint32_t& latest = type == kTypeYesterday ? m_nTemp_Y_Time : m_nTempTime;
        if (time <= latest) return;
        latest = time;
        CDriveTLV post(body);
        post.AddChar(_Tag_Get_Type, kLocalFiveRank);
        post.AddLargeInt(_Tag_Index, time);
        post.AddLargeInt(_Tag_From, conversation);
        Looper()->Post_Cmd_TLV(_Cmd_Player_MsgDoLocal, &post);
    }
}

void CPlayerMain::Cmd_Player_MsgDoLocal() {
    mRsp.Reset();
    // Pushed rankings and roles are trusted only as the engine's own post of a push.
    Record_Engine_Ask* current = Looper() ? Looper()->Current() : nullptr;
    if (!current || !current->bInternal) {
        TD_LOG("player: local save refused from outside the engine");
        mRsp.m_nStatus = kStatusNotSupport;
        return;
    }
    if (!mAsk.SeekTLV(_Tag_Get_Type)) return;
    switch (uint8_t kind = mAsk.SeekChar(_Tag_Get_Type)) {
        case kLocalFiveRank:
            MsgDoLocal_FiveRank();
            break;
        case kLocalLike:
            MsgDoLocal_Up();
            break;
        case kLocalRole:
            MsgDoLocal_Role();
            break;
        default:
            TD_LOG("player: local save of unknown kind %u", kind);
            break;
    }
    mRsp.Reset();
}

void CPlayerMain::MsgDoLocal_FiveRank() {
    Cecord_FiveRank rec{};
    rec.nTime = mAsk.SeekLargeInt(_Tag_Index);
    rec.n290 = mAsk.SeekLargeInt(_Tag_From);
    uint32_t len = 0;
    const unsigned char* v = mAsk.SeekData(_Tag_Rank_Day, &len);
    Player_Copy_Bytes(rec.a790, sizeof rec.a790, v, v ? len : 0);
    v = mAsk.SeekData(_Tag_P1, &len);
    Player_Copy_Bytes(rec.a696, sizeof rec.a696, v, v ? len : 0);
    rec.n662 = mAsk.SeekChar(_Tag_Type);
    v = mAsk.SeekData(_Tag_Start, &len);
    Player_Copy_Bytes(rec.a647, sizeof rec.a647, v, v ? len : 0);
    GTDUser* user = Looper()->m_pUser;
    if (!user) return;
    for (uint32_t kind = 0; kind < 5; ++kind) {
        v = mAsk.SeekData(static_cast<uint16_t>(_Tag_Rank_Stamina + kind), &len);
        if (v && len) user->Insert_FiveRank(&rec, v, len, kind);
    }
}

void CPlayerMain::MsgDoLocal_Up() {
    Cecord_FiveRank_Up up{};
    uint8_t type = mAsk.SeekChar(_Tag_Type);
    uint32_t rankTime = mAsk.SeekInt(_Tag_Time);
    uint32_t upTime = mAsk.SeekInt(_Tag_Rank);
    uint64_t sender = mAsk.SeekLargeInt(_Tag_Relate);
    up.nRankTime = rankTime;
    up.nRecesiver = g_nMainAccountCode.load();
    up.nSender = sender;
    up.nUpTime = upTime;
    up.nWord = type;
    if (GTDUser* user = Looper()->m_pUser) user->Insert_FiveRank_Up(&up);
    CDriveTLV notice;
    notice.AddChar(_Tag_Get_Type, 1);
    notice.AddChar(_Tag_Type, type);
    notice.AddLargeInt(_Tag_Relate, sender);
    notice.AddInt(_Tag_Time, upTime);
    notice.AddInt(_Tag_Rank, rankTime);
    Looper()->Msg_Notify(kNoticeLike, &notice);
}

void CPlayerMain::MsgDoLocal_Role() {
    uint8_t op = mAsk.SeekChar(kTagRoleOperation);
    uint32_t roleType = mAsk.SeekInt(_Tag_Role);
    uint64_t element = mAsk.SeekLargeInt(_Tag_Link);
    Cecord_Operator role{};
    role.nKey = element;
    role.nWord = roleType << 16;
    GTDUser* user = Looper()->m_pUser;
    uint32_t elementType = CTDCode(element).GetType();
    bool company = roleType == 3 || (roleType == 1 && elementType == 2);
    uint32_t residentFlag = roleType == 0x61 ? 18 : (roleType == 1 && elementType == 4 ? 10 : 0);
    if (op == 0) {
        if (user) {
            Cecord_DownLoadSetting mark{};
            if (!user->Get_DownLoadSetting(1, 0, &mark) || mark.nSecond == 0) {
                mark = Cecord_DownLoadSetting{};
                mark.nKind = 1;
                mark.nSecond = Drive_Now_Sec();
                user->Insert_DownLoadSetting(&mark);
            }
            uint64_t t = mark.nSecond;
            std::memcpy(role.aData + 12, &t, 8);
            user->Insert_OperatorRole(&role);
        }
        if (element == 0) return;
        if (company) {
            Player_Hand_Companies(Looper(), {Player_Company{element, 2, 0}});
        } else if (residentFlag) {
            Player_Hand_Residents(Looper(), {{element, Player_Company{element, residentFlag, 0}}},
                                  false);
        }
    } else if (op == 2) {
        if (user) user->Get_OperatorRole(&role, 1, nullptr);
        if (element == 0) return;
        if (company) {
            if (user &&
                user->Select_Work_Employee(element, g_nMainAccountCode.load(), nullptr) >= 1)
                Player_Forget_Company(Looper(), element);
        } else if (residentFlag) {
            Player_Hand_Residents(Looper(), {{element, Player_Company{element, residentFlag, 0}}},
                                  true);
        }
    }
}

void Player_Install() {
    Engine_Register_Cate(3, [](uint32_t n, CEngLooper* l) { return new CPlayerMain(n, l); });
    Room_Set_Photo_Wrapper(&CPlayerMain::Wrap_Photo);
    Player_HandOver receivers;
    receivers.saveResidents = [](CEngLooper* looper,
                                 const std::map<uint64_t, Player_Company>& residents, bool remove) {
        auto* home = looper ? dynamic_cast<CHomeMain*>(looper->Get_Cate(0x1C00)) : nullptr;
        if (!home) {
            TD_LOG("player: no home module for %zu residences", residents.size());
            return;
        }
        Home_Lands lands;
        for (const auto& [land, r] : residents) lands[land] = {r.nCode, r.nFlag, r.nZero};
        home->Save_ResidentList_Local(lands, 1, remove ? 1 : 0);
    };
    receivers.saveCompanies = [](CEngLooper* looper, const std::vector<Player_Company>& companies) {
        auto* work = looper ? dynamic_cast<CWorkMain*>(looper->Get_Cate(0x1300)) : nullptr;
        if (!work) {
            TD_LOG("player: no work module for %zu companies", companies.size());
            return;
        }
        std::vector<Cecord_Work_Company> entries;
        for (const Player_Company& c : companies)
            entries.push_back(Cecord_Work_Company{c.nCode, c.nFlag, 0});
        work->SaveCompanyList(entries);
        for (const Player_Company& c : companies) work->Check_Company_Download(c.nCode);
    };
    receivers.forgetCompany = [](CEngLooper* looper, uint64_t company) {
        auto* work = looper ? dynamic_cast<CWorkMain*>(looper->Get_Cate(0x1300)) : nullptr;
        if (work) work->Delete_Company_Local(company, 0);
    };
    Player_Set_HandOver(receivers);
}
