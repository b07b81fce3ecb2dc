// Route commands: starts and ends pass the server's route fields on, uploads keep the points
// that could not be delivered, and version-2 downloads are kept and refreshed incrementally.
#include "engine/cate/tower/tower_main.h"

#include <cstring>
#include <vector>

#include "engine/gable/gable_game.h"
#include "engine/gable/gable_msg.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

enum : uint32_t {
    kFetch_Local = 1,
    kFetch_Server = 2,
    kFetch_Both = 3,
    kFetch_Fallback = 4,
    kFetch_Whole = 5,
};

constexpr uint16_t kRoute_U32[] = {kTagTower_Time, kTagTower_Distance, kTagTower_Duration,
                                   kTagTower_Status};
constexpr uint16_t kRoute_More[] = {kTagTower_Speed, kTagTower_End, 696, 697, 737, 738, 825, 645};

// The whole points of a value; a trailing part of a point is ignored.
std::vector<const uint8_t*> Points(const unsigned char* v, uint32_t n) {
    std::vector<const uint8_t*> out;
    for (uint32_t o = 0; v && o + kTower_Point <= n; o += kTower_Point) out.push_back(v + o);
    return out;
}

bool Placed(const uint8_t* p) {
    uint32_t lng, lat;
    std::memcpy(&lng, p + 4, 4);
    std::memcpy(&lat, p + 8, 4);
    return lng || lat;
}

Cecord_Trail Trail(uint64_t key, uint64_t second, const uint8_t* point) {
    Cecord_Trail r{};
    r.nCode = key;
    r.nSecond = second;
    std::memcpy(r.aData, point, kTower_Point);
    return r;
}

Cecord_DownLoadSetting Route_Mark(uint32_t route, uint64_t player, uint32_t last) {
    Cecord_DownLoadSetting d{};
    d.nKind = kTower_Mark;
    d.nSecond = route;
    d.nCode = player;
    d.nData1 = last;
    return d;
}

}  // namespace

void CTowerMain::On_Cmd() {
    TD_LOG("Cmd:%d", static_cast<int>(mAsk.m_nCmd));
    switch (mAsk.m_nCmd) {
        case _Cmd_Game_Trace_Start:
            Cmd_Game_Trace_Start(&CTowerServer::Ins_Game_Trace_Start);
            break;
        case kCmd_Game_Trail_Start:
            Cmd_Game_Trace_Start(&CTowerServer::Ins_Game_Trail_Start);
            break;
        case _Cmd_Game_Trace_Final:
            Cmd_Game_Trace_Final(&CTowerServer::Ins_Game_Trace_Final);
            break;
        case kCmd_Game_Trail_Final:
            Cmd_Game_Trace_Final(&CTowerServer::Ins_Game_Trail_Final);
            break;
        case _Cmd_Game_Trace_Data:
            Cmd_Game_Trace_Data(false);
            break;
        case kCmd_Game_Trail_Data:
            Cmd_Game_Trace_Data(true);
            break;
        case _Cmd_Game_Trace_Get:
            Cmd_Game_Trace_Server(CEngRspHandler());
            break;
        case _Cmd_Game_Trace_Share:
            Cmd_Game_Trace_Share();
            break;
        case _Cmd_Game_Trace_GetFtecord:
            Cmd_Game_Trace_GetFtecord();
            break;
        case kCmd_Game_Trail_Fetch:
            Cmd_Game_Trail_Fetch();
            break;
        case _Cmd_Game_Trace_GetAtecord:
            Cmd_Game_Trace_GetAtecord();
            break;
        case _Cmd_Game_Trail_Status:
            Cmd_Game_Trail_Status();
            break;
        default:
            Not_Support_Cmd();
    }
}

void CTowerMain::On_Push(const void*, uint32_t) {
    TD_LOG("**********消息CB***");
}

void CTowerMain::Copy_Route_Fields(CEngRetPacket* ret, bool withLast) {
    for (uint16_t tag : kRoute_U32) mRsp.AddInt(tag, ret->SeekInt(tag));
    mRsp.AddLargeInt(kTagTower_Room, ret->SeekLargeInt(kTagTower_Room));
    for (uint16_t tag : kRoute_More) mRsp.AddInt(tag, ret->SeekInt(tag));
    if (withLast) mRsp.AddInt(701, ret->SeekInt(701));
}

void CTowerMain::Cmd_Game_Trace_Start(uint32_t (CTowerServer::*ins)(const CEngRspHandler&)) {
    (this->*ins)([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        uint32_t created = ret->SeekInt(kTagTower_Time);
        uint32_t distance = ret->SeekInt(kTagTower_Distance);
        uint32_t duration = ret->SeekInt(kTagTower_Duration);
        uint64_t fresh = ret->SeekLargeInt(kTagTower_New_Msg);
        uint64_t replaced = ret->SeekLargeInt(kTagTower_Old_Msg);
        if (created) mRsp.AddInt(kTagTower_Time, created);
        mRsp.AddInt(kTagTower_Distance, distance);
        mRsp.AddInt(kTagTower_Duration, duration);
        mRsp.AddLargeInt(kTagTower_New_Msg, fresh);
        mRsp.AddLargeInt(kTagTower_Old_Msg, replaced);
        TD_LOG("轨迹创建时间: %d,行程距离: %d, 行程耗时:%d,新消息号: %lld ,覆盖原面板消息号:%lld",
               static_cast<int>(created), static_cast<int>(distance), static_cast<int>(duration),
               static_cast<long long>(fresh), static_cast<long long>(replaced));
        return mRsp;
    });
}

void CTowerMain::Cmd_Game_Trace_Final(uint32_t (CTowerServer::*ins)(const CEngRspHandler&)) {
    CEngAskData kept = mAsk;
    (this->*ins)([this, kept](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        uint32_t v[4];
        const uint16_t tags[4] = {kTagTower_Time, kTagTower_Distance, kTagTower_Duration,
                                  kTagTower_End};
        for (int i = 0; i < 4; ++i) mRsp.AddInt(tags[i], v[i] = ret->SeekInt(tags[i]));
        uint64_t replaced = ret->SeekLargeInt(kTagTower_Old_Msg);
        mRsp.AddLargeInt(kTagTower_Old_Msg, replaced);
        TD_LOG(
            "轨迹更新时间: %d,行程距离: %d, 行程耗时:%d,辅助任务完成标识:%d "
            ",覆盖原面板消息号:%lld",
            static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
            static_cast<int>(v[3]), static_cast<long long>(replaced));
        // A finished mission route closes the mission's task; its answer is the work
        // module's own.
        CEngAskData ask = kept;
        if (ask.SeekLargeInt(kTagTower_Entity) && ask.SeekInt(kTagTower_End) == kTower_End_Mission)
            m_pLooper->Post_Cmd_TLV(_Cmd_Work_Task_Set, &ask);
        return mRsp;
    });
}

void CTowerMain::Cmd_Game_Trace_Data(bool keepUploaded) {
    GTDUser* user = m_pLooper->m_pUser;
    uint32_t route = mAsk.SeekInt(kTagTower_Time);
    uint32_t n = 0;
    const unsigned char* v = mAsk.SeekData(kTagTower_Points, &n);
    std::vector<uint8_t> points(v, v ? v + n : v);
    if (keepUploaded && user)
        for (const uint8_t* p : Points(points.data(), n))
            if (Placed(p)) {
                Cecord_Trail r = Trail(route, 0, p);
                user->Insert_Game_Atecord(&r);
            }
    auto ins =
        keepUploaded ? &CTowerServer::Ins_Game_Trail_Data : &CTowerServer::Ins_Game_Trace_Data;
    (this->*ins)([this, route, points, keepUploaded](uint32_t status, CEngRetPacket*, void*) {
        switch (status) {
            case 0:
                TD_LOG("上传成功");
                return mRsp;
            case kTower_Bad_Input:
            case kTower_Wrong_Time:
            case kTower_No_Route:
            case kTower_Stopped:
            case kTower_Full:
                return mRsp;
            default:
                break;
        }
        // Undelivered points wait for the client to send them again.
        if (GTDUser* u = m_pLooper->m_pUser)
            for (const uint8_t* p : Points(points.data(), static_cast<uint32_t>(points.size())))
                if (Placed(p)) {
                    Cecord_Trail r = Trail(route, 0, p);
                    u->Insert_Game_Ftecord(&r);
                    if (keepUploaded) TD_LOG("进来\n");
                }
        return mRsp;
    });
}

void CTowerMain::Cmd_Game_Trace_Server(const CEngRspHandler&) {
    Ins_Game_Trace_Get([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        uint32_t n = 0;
        const unsigned char* v = ret->SeekData(kTagTower_Points, &n);
        for (const uint8_t* p : Points(v, n)) mRsp.AddTLV(kTagTower_Points, p, kTower_Point);
        Copy_Route_Fields(ret, false);
        return mRsp;
    });
}

void CTowerMain::Cmd_Game_Trace_Share() {
    Ins_Game_Trace_Share([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CTowerMain::Cmd_Game_Trace_GetFtecord() {
    mRsp.Reset();
    uint32_t route = mAsk.SeekInt(kTagTower_Time);
    GTDUser* user = m_pLooper->m_pUser;
    uint32_t count =
        user ? user->Select_Game_Ftecord(route,
                                         [this](const Cecord_Trail* r) {
                                             mRsp.AddTLV(kTagTower_Points, r->aData, kTower_Point);
                                             TD_LOG("有数据\n");
                                         })
             : 0;
    TD_LOG("*个数nCount = %d\n", static_cast<int>(count));
    if (!count) {
        mRsp.m_nStatus = kStatusNoData;
        return;
    }
    TD_LOG("个数nCount = %d*\n", static_cast<int>(count));
    // Handed out once: the client sends them again itself.
    user->Select_Game_Ftecord(route, nullptr);
}

void CTowerMain::Cmd_Game_Trace_GetAtecord() {
    mRsp.Reset();
    uint32_t route = mAsk.SeekInt(kTagTower_Time);
    if (GTDUser* user = m_pLooper->m_pUser)
        user->Select_Game_Atecord(route, [this](const Cecord_Trail* r) {
            mRsp.AddTLV(kTagTower_Points, r->aData, kTower_Point);
        });
}

uint32_t CTowerMain::Cmd_Game_Trail_Local() {
    mRsp.Reset();
    uint64_t player = mAsk.SeekLargeInt(kTagTower_Player);
    uint32_t route = mAsk.SeekInt(kTagTower_Duration);
    GTDUser* user = m_pLooper->m_pUser;
    uint32_t n =
        user ? user->Select_Game_Tecord(route, player,
                                        [this](const Cecord_Trail* r) {
                                            mRsp.AddTLV(kTagTower_Points, r->aData, kTower_Point);
                                        })
             : 0;
    mRsp.AddInt(kTagTower_Count, n);
    return n;
}

uint32_t CTowerMain::Cmd_Game_Trail_Get(uint32_t type) {
    uint64_t player = mAsk.SeekLargeInt(kTagTower_Player);
    uint32_t route = mAsk.SeekInt(kTagTower_Duration);
    GTDUser* user = m_pLooper->m_pUser;
    // The last download of this very route by this very player: others' do not count.
    Cecord_DownLoadSetting query = Route_Mark(route, player, 0), mark{};
    if (user) user->Get_DownLoadSetting_Full(&query, &mark, 0);
    mAsk.DeleteTag(kTagTower_Last);
    mAsk.AddInt(kTagTower_Last, mark.nData1);
    return Ins_Game_Trail_Get(
        [this, player, route, type](uint32_t status, CEngRetPacket* ret, void*) {
            if (status != 0 || !ret) return mRsp;
            GTDUser* u = m_pLooper->m_pUser;
            if (type == kFetch_Whole && u)
                u->Select_Game_Tecord(route, player, [this](const Cecord_Trail* r) {
                    mRsp.AddTLV(kTagTower_Points, r->aData, kTower_Point);
                });
            uint32_t created = ret->SeekInt(kTagTower_Time);
            uint32_t n = 0;
            const unsigned char* v = ret->SeekData(kTagTower_Points, &n);
            for (const uint8_t* p : Points(v, n)) {
                mRsp.AddTLV(kTagTower_Points, p, kTower_Point);
                if (!u) continue;
                Cecord_Trail r = Trail(created, player, p);
                u->Insert_Game_Tecord(&r);
            }
            Copy_Route_Fields(ret, true);
            uint32_t last = ret->SeekInt(kTagTower_Last);
            TD_LOG(" 最后一次下载时间: %d", static_cast<int>(last));
            if (u) {
                Cecord_DownLoadSetting d = Route_Mark(created, player, last);
                u->Insert_DownLoadSetting_Full(&d);
            }
            return mRsp;
        });
}

void CTowerMain::Cmd_Game_Trail_Fetch() {
    uint32_t type = mAsk.SeekInt(kTagTower_Get_Type);
    switch (type) {
        case kFetch_Local:
            Cmd_Game_Trail_Local();
            return;
        case kFetch_Server:
        case kFetch_Whole:
            Cmd_Game_Trail_Get(type);
            return;
        case kFetch_Fallback:
            if (!Cmd_Game_Trail_Local()) Cmd_Game_Trail_Get(type);
            return;
        default:
            Cmd_Game_Trail_Local();
            // A server part that could not leave has answered 0x10066 in its place.
            if (Cmd_Game_Trail_Get(type)) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
    }
}

void CTowerMain::Cmd_Game_Trail_Status() {
    Ins_Game_Trail_Status([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret) Copy_Route_Fields(ret, false);
        return mRsp;
    });
}

void Tower_Install() {
    Engine_Register_Cate(22, [](uint32_t n, CEngLooper* l) { return new CTowerMain(n, l); });
}
