// The route-trace module (module 22): starts, point uploads and ends of the GPS routes that
// workers walk, the points whose upload failed and the points of downloaded routes kept on
// the device, and route downloads and status queries.
#pragma once

#include <cstdint>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"

// Version-2 route commands the command catalogue has no row for.
constexpr uint32_t kCmd_Game_Trail_Start = 0x1623;
constexpr uint32_t kCmd_Game_Trail_Final = 0x1624;
constexpr uint32_t kCmd_Game_Trail_Data = 0x1625;
constexpr uint32_t kCmd_Game_Trail_Fetch = 0x1626;

// Tags of the module.
enum : uint16_t {
    kTagTower_Player = _Tag_Code,     // 48
    kTagTower_Company = _Tag_Entity,  // 50: company of a mission's task set
    kTagTower_Points = _Tag_Data,     // 651
    kTagTower_Time = _Tag_Time,       // 656: creation time of a route
    kTagTower_End = _Tag_Flag,        // 660: end type; mission completed
    kTagTower_Count = _Tag_Count,     // 669
    kTagTower_Status = 682,
    kTagTower_Link = _Tag_Link,  // 691
    kTagTower_Mode = _Tag_Mode,  // 739
    kTagTower_Last = 713,        // time of the last download
    kTagTower_Distance = 779,
    kTagTower_Entity = 792,  // company of a mission route
    kTagTower_Speed = 804,
    kTagTower_Duration = 816,  // duration; creation time in a download command
    kTagTower_Room = 2048,
    kTagTower_New_Msg = 32777,
    kTagTower_Old_Msg = 32780,
    kTagTower_Get_Type = _Tag_Get_Type,  // 35104
};

// Upload answers that mean the points should not be kept for a retry.
enum : uint32_t {
    kTower_Bad_Input = 517,
    kTower_Wrong_Time = 518,
    kTower_No_Route = 519,
    kTower_Stopped = 557,
    kTower_Full = 566,
};

constexpr uint32_t kTower_Point = 12;
constexpr int32_t kTower_Mark = 8281;  // download-time record of a route
constexpr uint32_t kTower_End_Mission = 3;

class CTowerDriver : public CEngCate {
public:
    using CEngCate::CEngCate;

protected:
    // Sends the command's whole TLV as `ins` to `target` (the user when 0). The answer resets
    // mRsp to the server's status; without a continuation it is the server's TLV.
    uint32_t Send_Tower(uint32_t ins, uint64_t target, bool udp, const CEngRspHandler& step);
};

class CTowerServer : public CTowerDriver {
public:
    using CTowerDriver::CTowerDriver;
    void On_Ins() override;

    uint32_t Ins_Game_Trace_Start(const CEngRspHandler& step);
    uint32_t Ins_Game_Trace_Final(const CEngRspHandler& step);
    uint32_t Ins_Game_Trace_Data(const CEngRspHandler& step);
    uint32_t Ins_Game_Trace_Get(const CEngRspHandler& step);
    uint32_t Ins_Game_Trace_Share(const CEngRspHandler& step);
    uint32_t Ins_Game_Trail_Start(const CEngRspHandler& step);
    uint32_t Ins_Game_Trail_Final(const CEngRspHandler& step);
    uint32_t Ins_Game_Trail_Data(const CEngRspHandler& step);
    uint32_t Ins_Game_Trail_Get(const CEngRspHandler& step);
    uint32_t Ins_Game_Trail_Status(const CEngRspHandler& step);
};

class CTowerMain : public CTowerServer {
public:
    using CTowerServer::CTowerServer;
    void On_Cmd() override;
    void On_Push(const void* record, uint32_t len) override;

private:
    void Cmd_Game_Trace_Start(uint32_t (CTowerServer::*ins)(const CEngRspHandler&));
    void Cmd_Game_Trace_Final(uint32_t (CTowerServer::*ins)(const CEngRspHandler&));
    void Cmd_Game_Trace_Data(bool keepUploaded);
    void Cmd_Game_Trace_Server(const CEngRspHandler& callback);
    void Cmd_Game_Trace_Share();
    void Cmd_Game_Trace_GetFtecord();
    void Cmd_Game_Trace_GetAtecord();
    void Cmd_Game_Trail_Fetch();
    uint32_t Cmd_Game_Trail_Local();
    uint32_t Cmd_Game_Trail_Get(uint32_t type);
    void Cmd_Game_Trail_Status();
    // The route fields of download and status answers, copied from the server's answer.
    void Copy_Route_Fields(CEngRetPacket* ret, bool withLast);
};

// Registers the module under number 22.
void Tower_Install();
