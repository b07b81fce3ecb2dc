#include "engine/cate/public/public_main.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/gable/gable_room.h"
#include "engine/gable/gable_table.h"
#include "engine/grive/grive_media.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "share/drive/drive_log.h"

void CPublicMain::On_Cmd() {
    switch (mAsk.m_nCmd) {
        case kPublic_Cmd_Down_Common:
            Cmd_Public_Down_Common();
            break;
        case _Cmd_Public_Down_Geography:
            Cmd_Public_Down_Geography();
            break;
        case _Cmd_Public_Down_Navi:
            Cmd_Public_Down_Navi();
            break;
        case _Cmd_Public_Setting:
            Cmd_Public_Setting();
            break;
        case _Cmd_Public_Down_Surname_Name:
            Cmd_Public_Down_Surname_Name(nullptr);
            break;
        case _Cmd_Public_Down_Surname_Index:
            Cmd_Public_Down_Surname_Index();
            break;
        case _Cmd_Public_Down_CommonFishs:
            Cmd_Public_Down_CommonFishs(nullptr);
            break;
        case _Cmd_Public_Brief_Download:
            Cmd_Public_Brief_Download(nullptr);
            break;
        case _Cmd_Public_Brief_List:
            Cmd_Public_Brief_List();
            break;
        case _Cmd_Public_Brief_Delete:
            Cmd_Public_Brief_Delete();
            break;
        case _Cmd_Public_Brief_SearchEntity:
            Cmd_Public_Brief_SearchEntity();
            break;
        case _Cmd_Rank_GetData:
            Cmd_Rank_GetData();
            break;
        case _Cmd_Rank_SetTest:
            Cmd_Rank_SetTest();
            break;
        case _Cmd_Public_Down_Knowledge:
            Cmd_Public_Down_Knowledge();
            break;
        case _Cmd_Public_Down_Surname_Add:
            Cmd_Public_Down_Surname_Addname();
            break;
        case _Cmd_Public_Clean_RedDot:
            Cmd_Public_Setting_Reset();
            break;
        case _Cmd_Public_Down_ClientErrorLog:
            Cmd_Down_ClientErrorLog();
            break;
        case _Cmd_Public_Get_LocalGps_Address:
            Cmd_Public_Get_LocalGps_Address();
            break;
        case _Cmd_Public_Set_LocalGps_Address:
            Cmd_Public_Set_LocalGps_Address();
            break;
        case _Cmd_Public_Get_SystemTime:
            Ins_Public_Get_SystemTime(nullptr);
            break;
        case _Cmd_Public_Timer_ClearData:
            Cmd_Timer_ClearData();
            break;
        case _Cmd_Public_Grid_Search:
            Cmd_Public_Grid_Search();
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

bool Public_Read_Setting(const unsigned char* element, uint32_t len, Cecord_Setting* rec) {
    CDriveTLV e(element, static_cast<int>(element ? len : 0));
    // Keys travel as 32 bits and are stored sign-extended.
    int64_t key = static_cast<int32_t>(e.SeekInt(_Tag_Eg_Key));
    *rec = Cecord_Setting{};
    if (key < 1) return false;
    rec->nKey = static_cast<uint64_t>(key);
    uint32_t kind = e.SeekInt(_Tag_Mode);
    rec->nFlag = (kind & 7) << 1;
    if (kind == 0) {
        uint64_t value = e.SeekLargeInt(_Tag_Eg_Value);
        std::memcpy(rec->aValue, &value, 8);
    } else if (kind == 1) {
        // A text longer than the value field is cut, always ending with its NUL.
        Gable_Copy_Str(reinterpret_cast<char*>(rec->aValue), sizeof rec->aValue,
                       e.SeekString(_Tag_Eg_Value));
    }
    return true;
}

void CPublicMain::Cmd_Public_Setting() {
    mRsp.Reset();
    uint32_t scope = mAsk.SeekInt(_Tag_Type);
    bool read = mAsk.SeekInt(_Tag_Access) != 0;
    GTDPublic* pub = scope == 0 ? GTD_Public() : nullptr;
    GTDUser* user = scope == 1 ? Looper()->m_pUser : nullptr;
    std::vector<std::vector<unsigned char>> elements;
    for (int ok = mAsk.SeekTLV(_Tag_Data); ok; ok = mAsk.NextTLV()) {
        uint32_t len = 0;
        const unsigned char* v = mAsk.GetData(&len);
        elements.emplace_back(v, v + (v ? len : 0));
    }
    for (const auto& bytes : elements) {
        if (read) {
            CDriveTLV e(bytes.data(), static_cast<int>(bytes.size()));
            uint64_t key = static_cast<uint64_t>(
                static_cast<int64_t>(static_cast<int32_t>(e.SeekInt(_Tag_Eg_Key))));
            CDriveTLV found;
            if (pub) pub->Get_Setting(key, &found);
            if (user) user->Get_Setting(key, &found);
            if (found.GetLen()) mRsp.AddTLV(_Tag_Data, found.GetBuf(), found.GetLen());
            continue;
        }
        Cecord_Setting rec;
        if (!Public_Read_Setting(bytes.data(), static_cast<uint32_t>(bytes.size()), &rec)) continue;
        if (pub) pub->Insert_Setting(&rec);
        if (user) user->Insert_Setting(&rec);
    }
}

void CPublicMain::Cmd_Public_Setting_Reset() {
    mRsp.Reset();
    GTDUser* user = Looper()->m_pUser;
    uint64_t key = mAsk.SeekInt(_Tag_Eg_Key);
    CDriveTLV found;
    if (!user || !user->Get_Setting(key, &found) || !found.SeekTLV(_Tag_Eg_Value)) {
        mRsp.m_nStatus = kPublic_No_Setting;
        return;
    }
    // The setting stays, of its kind, with a zero value (an empty text).
    Cecord_Setting rec{};
    rec.nKey = key;
    rec.nFlag = (found.SeekInt(_Tag_Mode) & 7) << 1;
    user->Insert_Setting(&rec);
}

void CPublicMain::Cmd_Public_Get_LocalGps_Address() {
    mRsp.Reset();
    int64_t lat = static_cast<int64_t>(mAsk.SeekLargeInt(_Tag_Latitude));
    int64_t lng = static_cast<int64_t>(mAsk.SeekLargeInt(_Tag_Longitude));
    const char* bssid = mAsk.SeekString(_Tag_Bssid);
    if (GTDPublic* pub = GTD_Public()) pub->Get_LocalGps_Address(bssid, lat, lng, &mRsp);
}

void CPublicMain::Cmd_Public_Set_LocalGps_Address() {
    mRsp.Reset();
    int64_t lat = static_cast<int64_t>(mAsk.SeekLargeInt(_Tag_Latitude));
    int64_t lng = static_cast<int64_t>(mAsk.SeekLargeInt(_Tag_Longitude));
    std::string bssid = mAsk.SeekString(_Tag_Bssid);
    std::string texts[4];
    const uint16_t tags[4] = {_Tag_Country, _Tag_Province, _Tag_City, _Tag_Address};
    for (int i = 0; i < 4; ++i) texts[i] = mAsk.SeekString(tags[i]);
    if (GTDPublic* pub = GTD_Public())
        pub->Set_LocalGps_Address(bssid.c_str(), lat, lng, texts[0].c_str(), texts[1].c_str(),
                                  texts[2].c_str(), texts[3].c_str());
}

void CPublicMain::Cmd_Down_ClientErrorLog() {
    Ins_Public_ClientErrorLog([this](uint32_t, CEngRetPacket*, void*) { return mRsp; });
}

void CPublicMain::Cmd_Timer_ClearData() {
    uint64_t interval = mAsk.SeekLargeInt(_Tag_Interval);
    uint32_t age = mAsk.SeekInt(_Tag_Time);
    GTDUser* user = Looper()->m_pUser;
    if (GTDMessage::Check_Day_Change(Looper()->Code(), user)) {
        TD_LOG("Cmd_Timer_ClearData 清理过期nOverTime:%u 清理多媒体数据，五素数据", age);
        {
            GTD_Media_Lock media;
            if (media.Media()) media.Media()->Media_Clear_OverTime(age);
        }
        if (GTDPhoto* photos = GTD_Photo()) photos->Delete_Photo_OverTime(age);
        if (user) {
            constexpr uint32_t kBatch = 500;
            auto post = [&](CDriveTLV& t, uint32_t cmd) {
                if (cmd == _Cmd_Msg_Msg_Obsolete) t.AddInt(_Tag_Count, kBatch);
                t.AddInt(_Tag_Time, age);
                Looper()->Post_Cmd_TLV(cmd, &t);
            };
            std::vector<uint64_t> groups;
            user->Select_Group([&](const Record_Group* g) {
                groups.push_back(g->nCode);
                return 1;
            });
            for (uint64_t g : groups) {
                CDriveTLV t;
                t.AddLargeInt(_Tag_From, g);
                post(t, _Cmd_Msg_Msg_Obsolete);
            }
            CDriveTLV hook;
            hook.AddChar(_Tag_Barb, 1);
            post(hook, _Cmd_Msg_Msg_Obsolete);
            for (uint32_t zone = 0; zone < 4; ++zone) {
                CDriveTLV t;
                t.AddInt(_Tag_Zone, zone);
                post(t, _Cmd_Msg_Msg_Obsolete);
            }
            for (uint32_t cmd : {_Cmd_Work_Timer_ClearData, _Cmd_Work_Timer_ClearTaskData,
                                 _Cmd_Work_Timer_ClearWrkTgtData}) {
                CDriveTLV t;
                post(t, cmd);
            }
        }
    }
    CDriveTLV next;
    next.AddInt(_Tag_Time, age);
    next.AddLargeInt(_Tag_Interval, interval);
    Looper()->Timers()->Add_Timer(interval, _Cmd_Public_Timer_ClearData, &next);
    // An engine task: no one waits for its answer.
    mRsp.m_bPost = 0;
}

void Public_Install() {
    Engine_Register_Cate(0, [](uint32_t n, CEngLooper* l) { return new CPublicMain(n, l); });
}
