// The route-trace module's request level: one builder per route instruction and the direct
// table that sends a command's instruction without local work.
#include "engine/cate/tower/tower_main.h"

uint32_t CTowerServer::Ins_Game_Trace_Start(const CEngRspHandler& step) {
    return Send_Tower(_Ins_Game_Trace_Start, 0, true, step);
}

uint32_t CTowerServer::Ins_Game_Trace_Final(const CEngRspHandler& step) {
    return Send_Tower(_Ins_Game_Trace_Final, 0, true, step);
}

uint32_t CTowerServer::Ins_Game_Trace_Data(const CEngRspHandler& step) {
    return Send_Tower(_Ins_Game_Trace_Data, mAsk.SeekLargeInt(kTagTower_Player), true, step);
}

uint32_t CTowerServer::Ins_Game_Trace_Get(const CEngRspHandler& step) {
    return Send_Tower(_Ins_Game_Trace_Get, mAsk.SeekLargeInt(kTagTower_Player), false, step);
}

uint32_t CTowerServer::Ins_Game_Trace_Share(const CEngRspHandler& step) {
    return Send_Tower(_Ins_Game_Trace_Share, 0, true, step);
}

uint32_t CTowerServer::Ins_Game_Trail_Start(const CEngRspHandler& step) {
    return Send_Tower(_Ins_Game_Trail_Start, 0, true, step);
}

uint32_t CTowerServer::Ins_Game_Trail_Final(const CEngRspHandler& step) {
    return Send_Tower(_Ins_Game_Trail_Final, 0, true, step);
}

uint32_t CTowerServer::Ins_Game_Trail_Data(const CEngRspHandler& step) {
    return Send_Tower(_Ins_Game_Trail_Data, mAsk.SeekLargeInt(kTagTower_Player), true, step);
}

uint32_t CTowerServer::Ins_Game_Trail_Get(const CEngRspHandler& step) {
    return Send_Tower(_Ins_Game_Trail_Get, mAsk.SeekLargeInt(kTagTower_Player), false, step);
}

uint32_t CTowerServer::Ins_Game_Trail_Status(const CEngRspHandler& step) {
    return Send_Tower(_Ins_Game_Trail_Status, mAsk.SeekLargeInt(kTagTower_Player), false, step);
}

void CTowerServer::On_Ins() {
    using Builder = uint32_t (CTowerServer::*)(const CEngRspHandler&);
    Builder ins = nullptr;
    switch (mAsk.m_nCmd) {
        case _Cmd_Game_Trace_Start:
            ins = &CTowerServer::Ins_Game_Trace_Start;
            break;
        case _Cmd_Game_Trace_Final:
            ins = &CTowerServer::Ins_Game_Trace_Final;
            break;
        case _Cmd_Game_Trace_Data:
            ins = &CTowerServer::Ins_Game_Trace_Data;
            break;
        case _Cmd_Game_Trace_Get:
            ins = &CTowerServer::Ins_Game_Trace_Get;
            break;
        case _Cmd_Game_Trace_Share:
            ins = &CTowerServer::Ins_Game_Trace_Share;
            break;
        case kCmd_Game_Trail_Start:
            ins = &CTowerServer::Ins_Game_Trail_Start;
            break;
        case kCmd_Game_Trail_Final:
            ins = &CTowerServer::Ins_Game_Trail_Final;
            break;
        case kCmd_Game_Trail_Data:
            ins = &CTowerServer::Ins_Game_Trail_Data;
            break;
        case kCmd_Game_Trail_Fetch:
            ins = &CTowerServer::Ins_Game_Trail_Get;
            break;
        case _Cmd_Game_Trail_Status:
            ins = &CTowerServer::Ins_Game_Trail_Status;
            break;
        default:
            Not_Support_Cmd();
            return;
    }
    (this->*ins)(CEngRspHandler());
}
