// The work module's request builders, one per server instruction, and the direct table that
// sends a command's instruction without any local work.
#include <ctime>

#include "engine/cate/work/work_main.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"

namespace {

using Builder = uint32_t (CWorkServer::*)(const CEngRspHandler&);

struct Work_Direct {
    uint32_t cmd;
    Builder ins;
};

// Commands the direct table sends; every other code is not handled there.
const Work_Direct kDirect[] = {
    {_Cmd_Work_Work_Action, &CWorkServer::Ins_Work_Action},
    {_Cmd_Work_Work_List, &CWorkServer::Ins_Work_List},
    {_Cmd_Entity_Work_PlayerDownload, &CWorkServer::Ins_Entity_Work_PlayerDownload},
    {_Cmd_Entity_Work_Merit, &CWorkServer::Ins_Entity_Work_Merit},
    {_Cmd_Work_GetRank, &CWorkServer::Ins_Work_GetRank},
    {_Cmd_Work_Location, &CWorkServer::Ins_Work_Location},
    {_Cmd_Work_Lookup, &CWorkServer::Ins_Work_Lookup},
    {_Cmd_Work_Lucky, &CWorkServer::Ins_Work_Lucky},
    {_Cmd_Work_History, &CWorkServer::Ins_Work_History},
    {_Cmd_Work_Late, &CWorkServer::Ins_Work_Late},
    {_Cmd_Work_Vote_Rank, &CWorkServer::Ins_Work_Vote_Rank},
};

}  // namespace

void CWorkServer::On_Ins() {
    for (const Work_Direct& d : kDirect)
        if (d.cmd == mAsk.m_nCmd) {
            (this->*d.ins)(CEngRspHandler());
            return;
        }
    Not_Support_Cmd();
}

uint32_t CWorkServer::Refuse_No_Company(const CEngRspHandler& step) {
    mRsp.Reset();
    mRsp.m_nStatus = kStatusNotSupport;
    if (step) mRsp = step(kStatusNotSupport, nullptr, nullptr);
    return 0;
}

uint32_t CWorkServer::Ins_Entity_Work_PlayerDownload(const CEngRspHandler& step) {
    uint32_t kind = mAsk.SeekInt(kTagWork_Mode);
    Start_Work(_Ins_Work_Ins_PlayerDownload, mAsk.SeekLargeInt(kTagWork_Company), kind);
    if (kind & kDown_Branches) Put_Int(kTagWork_Branch, 4);
    if (kind & kDown_Employees) {
        Put_Int(kTagWork_Branch, 4);
        Put_Int(kTagWork_Count, 4);
        Put_Int(kTagWork_Start, 4);
        Put_Int(kTagWork_Time, 4);
    }
    if (kind & kDown_One_Employee) Put_Int(kTagWork_Employee, 8);
    if (kind & kDown_One_Branch) Put_Int(kTagWork_Branch, 4);
    return Send_Work(false, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Action(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Ins_Action, company);
    Put_Int(kTagWork_Lng, 4);
    Put_Int(kTagWork_Lat, 4);
    Put_Text(kTagWork_Desc);
    Put_Int(kTagWork_Type, 1);
    Put_Text(kTagWork_Text);
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_List(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Ins_List, company);
    Put_Int(kTagWork_Type, 1);
    Put_Int(kTagWork_Time, 4);
    return Send_Work(false, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_GetRank(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Ins_GetRank, company);
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Location(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Ins_Location, company);
    Put_Int(kTagWork_Lng, 4);
    Put_Int(kTagWork_Lat, 4);
    Put_Text(kTagWork_Text);
    Put_Text(kTagWork_Message);
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Lookup(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Ins_Lookup, company);
    Put_Int(kTagWork_Start, 4);
    Put_Int(kTagWork_End, 4);
    Put_Int(kTagWork_Search, 1);
    Put_Int(kTagWork_Type, 1);
    Put_Int(kTagWork_With_Workers, 1);
    if (mAsk.SeekTLV(kTagWork_WorkType)) Put_Int(kTagWork_WorkType, 1);
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Lucky(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Ins_Lucky, company);
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Late(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Ins_Late, company);
    Put_Int(kTagWork_Worker, 8);
    Put_Int(kTagWork_Time, 4);
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Entity_Work_Merit(const CEngRspHandler& step) {
    uint32_t op = mAsk.SeekInt(kTagWork_Mode);
    Start_Work(_Ins_Work_Ins_Merit, mAsk.SeekLargeInt(kTagWork_Company), op);
    switch (op) {
        case 1:
            Put_Text(kTagWork_Text);
            Put_Int(kTagWork_Type, 1);
            break;
        case 2:
            Put_Int(kTagWork_Worker, 8);
            Put_Int(kTagWork_Summary, 8);
            Put_Int(kTagWork_Summary_Extra, 8);
            break;
        case 3:
            Put_Int(kTagWork_Worker, 8);
            Put_Int(kTagWork_Type, 1);
            Put_Int(kTagWork_Summary, 8);
            Put_Int(kTagWork_Summary_Extra, 8);
            break;
        case 4: {
            // A download starts at a message code's time, or now when none is given.
            auto from = static_cast<uint32_t>(mAsk.SeekLargeInt(kTagWork_MsgCode));
            m_pAsk->AddInt(kTagWork_Rank, from ? from : Drive_Now_Sec());
            Put_Int(kTagWork_Branch, 4);
            Put_Int(kTagWork_Type, 1);
            break;
        }
        default:
            break;
    }
    return Send_Work(false, Work_Form::Copy_Always, step);
}

uint32_t CWorkServer::Ins_Work_History(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Ins_Achieve, company);
    Put_Int(kTagWork_Worker, 8);
    return Send_Work(false, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Vote_Rank(const CEngRspHandler& step) {
    Start_Work(_Ins_Work_Vote_Rank, mAsk.SeekLargeInt(kTagWork_Code), mAsk.SeekInt(kTagWork_Mode));
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Work(true, Work_Form::Copy, step);
}
