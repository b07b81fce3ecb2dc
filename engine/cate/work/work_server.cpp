// The work module's request builders, one per server instruction, and the direct table that
// sends a command's instruction without any local work.
#include <cstring>
#include <ctime>

#include "engine/cate/work/work_main.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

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
    {_Cmd_Entity_Work_SendMsg, &CWorkServer::Ins_Entity_Work_SendMsg},
    {_Cmd_Work_FishOp, &CWorkServer::Ins_Entity_Work_FishOp},
    {_Cmd_Work_SetFlag, &CWorkServer::Ins_Work_SetFlag},
    {_Cmd_Work_GetVolunteer, &CWorkServer::Ins_Work_DownloadVolunteer},
    {_Cmd_Work_Ins_PlayerOut, &CWorkServer::Ins_Work_Ins_PlayerOut},
    {_Cmd_Work_Ins_SetEata, &CWorkServer::Ins_Work_Ins_SetEata},
    {_Cmd_Work_Ins_GetEata, &CWorkServer::Ins_Work_Ins_GetEata},
    {_Cmd_Work_Ins_RepaireTest, &CWorkServer::Ins_Work_Ins_RepaireTest},
    {_Cmd_Work_Accept, &CWorkServer::Ins_Work_Ins_Accept},
    {_Cmd_Work_Task_List, &CWorkServer::Ins_Work_Task_List},
    {_Cmd_Work_Task_Submit, &CWorkServer::Ins_Work_Task_Submit},
    {_Cmd_Work_Task_Set, &CWorkServer::Ins_Work_Task_Set},
    {_Cmd_Work_Task_Get, &CWorkServer::Ins_Work_Task_Get},
    {_Cmd_Work_Task_Ask, &CWorkServer::Ins_Work_Task_Ask},
    {_Cmd_Work_Task_Accept, &CWorkServer::Ins_Work_Task_Accept},
    {_Cmd_Work_Task_Up, &CWorkServer::Ins_Work_Task_Up},
    {_Cmd_Work_Task_Rob, &CWorkServer::Ins_Work_Task_Rob},
    {_Cmd_Work_Task_Score, &CWorkServer::Ins_Work_Task_Score},
    {_Cmd_Work_Ins_Trace, &CWorkServer::Ins_Work_Ins_Trace},
    {_Cmd_Work_Ins_Show, &CWorkServer::Ins_Work_Ins_Show},
    {_Cmd_Work_Ins_TaskRewardEx, &CWorkServer::Ins_Work_Ins_TaskRewardEx},
    {_Cmd_Work_Task_Share, &CWorkServer::Ins_Work_Task_Share},
    {_Cmd_Work_Diary_Today, &CWorkServer::Ins_Work_Diary_Today},
    {_Cmd_Work_Diary_History, &CWorkServer::Ins_Work_Diary_History},
    {_Cmd_Work_Ins_Target, &CWorkServer::Ins_Work_Ins_Target},
    {_Cmd_Work_Task_TargetReport, &CWorkServer::Ins_Work_Task_TargetReport},
    {_Cmd_Work_Diary_Submit, &CWorkServer::Ins_Work_Diary_Submit},
    {_Cmd_Work_Diary_Note, &CWorkServer::Ins_Work_Diary_Note},
    {_Cmd_Work_Diary_Del, &CWorkServer::Ins_Work_Diary_Del},
    {_Cmd_Work_Diary_Check, &CWorkServer::Ins_Work_Diary_Check},
    {_Cmd_Work_Diary_Reward, &CWorkServer::Ins_Work_Diary_Reward},
    {_Cmd_Work_Vote_Merit, &CWorkServer::Ins_Work_Vote_Merit},
    {_Cmd_Work_Vote_Vote, &CWorkServer::Ins_Work_Vote_Vote},
    {_Cmd_Work_Vote_Dislike, &CWorkServer::Ins_Work_Vote_Dislike},
    {_Cmd_Work_Study_Submit, &CWorkServer::Ins_Work_Study_Submit},
    {_Cmd_Work_Study_Answer, &CWorkServer::Ins_Work_Study_Answer},
    {_Cmd_Work_Study_List, &CWorkServer::Ins_Work_Study_List},
    {_Cmd_Work_Ins_Lesson, &CWorkServer::Ins_Work_Ins_Lesson},
    {_Cmd_Work_Ins_Statistics, &CWorkServer::Ins_Work_Ins_Statistics},
};

}  // namespace

void CWorkServer::On_Ins() {
    for (const Work_Direct& d : kDirect)
        if (d.cmd == mAsk.m_nCmd) {
            (this->*d.ins)(CEngRspHandler());
            return;
        }
    if (Is_Fire(mAsk.m_nCmd)) {
        Ins_Work_Fire(CEngRspHandler());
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

uint32_t CWorkServer::Ins_Entity_Work_SendMsg(const CEngRspHandler& step) {
    CDriveTLV body(mAsk);
    body.DeleteTag(kTagWork_Receiver);
    Start_Work(_Ins_Work_Ins_SendMsg, mAsk.SeekLargeInt(kTagWork_Receiver));
    if (body.GetLen()) m_pAsk->SetData(body.GetBuf(), body.GetLen());
    return Send_Work(false, Work_Form::Copy_Always, step);
}

uint32_t CWorkServer::Ins_Work_SetFlag(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Ins_SetFlag, company);
    Put_Int(kTagWork_Flag, 1);
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_DownloadVolunteer(const CEngRspHandler& step) {
    CTDCode target;
    target.SetServer(132);
    Start_Work(_Ins_Topic_Ins_Volunteer, target.GetData());
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Work(false, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Ins_PlayerOut(const CEngRspHandler& step) {
    Start_Work(_Ins_Work_Ins_PlayerOut, mAsk.SeekLargeInt(kTagWork_Code));
    return Send_Work(true, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Ins_SetEata(const CEngRspHandler& step) {
    CDriveTLV body(mAsk);
    body.DeleteTag(kTagWork_Entity);
    Start_Work(_Ins_Work_Ins_SetEata, mAsk.SeekLargeInt(kTagWork_Entity));
    if (body.GetLen()) m_pAsk->SetData(body.GetBuf(), body.GetLen());
    return Send_Work(false, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Ins_GetEata(const CEngRspHandler& step) {
    CDriveTLV body(mAsk);
    body.DeleteTag(kTagWork_Entity);
    body.DeleteTag(kTagWork_Mode);
    Start_Work(_Ins_Work_Ins_GetEata, mAsk.SeekLargeInt(kTagWork_Entity),
               mAsk.SeekInt(kTagWork_Mode));
    if (body.GetLen()) m_pAsk->SetData(body.GetBuf(), body.GetLen());
    return Send_Work(
        false, Work_Form::Copy, [this, step](uint32_t status, CEngRetPacket* ret, void* user) {
            if (step) return step(status, ret, user);
            if (ret && ret->GetLen()) {
                mRsp.SetData(ret->GetBuf(), ret->GetLen());
                const char* name = ret->SeekString(kTagWork_Name);
                const char* work = ret->SeekString(kTagWork_Receiver);
                const char* phone = ret->SeekString(kTagWork_Phone);
                const char* id = ret->SeekString(kTagWork_Identity);
                TD_LOG("sName:%s, sWork:%s, sPhone:%s, sID:%s, nSex:%u, nAge:%u", name ? name : "",
                       work ? work : "", Work_Masked(phone ? phone : "").c_str(),
                       Work_Masked(id ? id : "").c_str(),
                       static_cast<unsigned>(ret->SeekChar(kTagWork_Sex)),
                       static_cast<unsigned>(ret->SeekChar(kTagWork_Age)));
            }
            return mRsp;
        });
}

uint32_t CWorkServer::Ins_Work_Ins_Accept(const CEngRspHandler& step) {
    Start_Work(_Ins_Work_Ins_Accept, mAsk.SeekLargeInt(kTagWork_Company));
    Put_Int(kTagWork_Employee, 8);
    Put_Int(kTagWork_Player, 8);
    if (mAsk.SeekTLV(kTagWork_Phone)) Put_Int(kTagWork_Phone, 8);
    if (mAsk.SeekTLV(kTagWork_Branch)) Put_Int(kTagWork_Branch, 4);
    if (mAsk.SeekTLV(kTagWork_Role)) Put_Int(kTagWork_Role, 1);
    uint32_t n = 0;
    const unsigned char* name = mAsk.SeekData(kTagWork_Name, &n);
    if (mAsk.SeekTLV(kTagWork_Name)) m_pAsk->AddTLV(kTagWork_Name, name, n);
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Entity_Work_FishOp(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Ins_FishOp, company);
    return Send_Work(true, Work_Form::Copy,
                     [this, step](uint32_t status, CEngRetPacket* ret, void* user) {
                         if (step) return step(status, ret, user);
                         if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
                         if (status == 0 && ret)
                             TD_LOG("nFish: %d", static_cast<int>(ret->SeekInt(kTagWork_Fish)));
                         return mRsp;
                     });
}

uint32_t CWorkServer::Ins_Work_Ins_RepaireTest(const CEngRspHandler& step) {
    Start_Work(_Ins_Work_Ins_RepaireTest, mAsk.SeekLargeInt(kTagWork_Entity),
               mAsk.SeekInt(kTagWork_Mode));
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Forward(uint32_t ins, bool udp, std::initializer_list<uint16_t> drop,
                              bool param, Work_Form form, const CEngRspHandler& step,
                              uint16_t target) {
    CDriveTLV body(mAsk);
    for (uint16_t tag : drop) body.DeleteTag(tag);
    Start_Work(ins, mAsk.SeekLargeInt(target), param ? mAsk.SeekInt(kTagWork_Mode) : 0);
    if (body.GetLen()) m_pAsk->SetData(body.GetBuf(), body.GetLen());
    return Send_Work(udp, form, step);
}

uint32_t CWorkServer::Ins_Work_Task_List(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_List, false, {kTagWork_Entity}, true, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Task_Submit(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_Submit, true, {kTagWork_Entity}, false, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Task_Set(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_Set, false, {kTagWork_Entity, kTagWork_Mode}, true,
                   Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Task_Get(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_Get, false, {kTagWork_Entity, kTagWork_Mode}, true,
                   Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Task_Ask(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_Ask, true, {kTagWork_Entity}, false, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Task_Accept(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_Accept, true, {kTagWork_Entity}, false, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Task_Up(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_Up, false, {kTagWork_Entity}, false, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Task_Rob(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_Rob, false, {kTagWork_Entity}, false, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Task_Score(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_Score, false, {kTagWork_Entity}, false, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Ins_Trace(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_Trace, true, {}, true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Ins_Show(const CEngRspHandler& step) {
    Start_Work(_Ins_Work_Ins_Show, mAsk.SeekLargeInt(kTagWork_Code));
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Ins_TaskRewardEx(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_RewardEx, true, {}, false, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Task_Share(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_Share, true, {}, false, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Ins_Target(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_Target, false, {}, true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Task_TargetReport(const CEngRspHandler& step) {
    return Forward(_Ins_Work_Task_TargetReport, false, {}, true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Diary_Today(const CEngRspHandler& step) {
    Start_Work(_Ins_Work_Diary_Today, mAsk.SeekLargeInt(kTagWork_Code));
    Put_Int(kTagWork_Start, 4);
    Put_Int(kTagWork_Time, 4);
    Put_Int(kTagWork_Branch_Alt, 4);
    return Send_Work(false, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Diary_History(const CEngRspHandler& step) {
    Start_Work(_Ins_Work_Diary_History, mAsk.SeekLargeInt(kTagWork_Code),
               mAsk.SeekInt(kTagWork_Mode));
    Put_Int(kTagWork_Time, 4);
    Put_Int(kTagWork_Employee, 8);
    return Send_Work(false, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Study_Submit(const CEngRspHandler& step) {
    if (!mAsk.SeekLargeInt(kTagWork_Entity)) return Refuse_No_Company(step);
    return Forward(_Ins_Work_Study_Submit, true, {kTagWork_Entity}, false, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Study_Answer(const CEngRspHandler& step) {
    if (!mAsk.SeekLargeInt(kTagWork_Entity)) return Refuse_No_Company(step);
    return Forward(_Ins_Work_Study_Answer, true, {kTagWork_Entity}, false, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Study_List(const CEngRspHandler& step) {
    if (!mAsk.SeekLargeInt(kTagWork_Entity)) return Refuse_No_Company(step);
    return Forward(_Ins_Work_Study_List, false, {kTagWork_Entity}, false, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Ins_Lesson(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    uint8_t mode = mAsk.SeekChar(kTagWork_Mode);
    Start_Work(_Ins_Work_Ins_Lesson, company, mode);
    if (mode == 0) {
        // Setting a subject: its attribute bytes are the server's to read.
        Put_Text(kTagWork_Name);
        Put_Int(679, 1);
        uint8_t checkers[16] = {};
        uint32_t n = 0;
        if (const unsigned char* v = mAsk.SeekData(kTagWork_Worker, &n))
            std::memcpy(checkers, v, n < sizeof checkers ? n : sizeof checkers);
        m_pAsk->AddTLV(kTagWork_Worker, checkers, sizeof checkers);
        Put_Int(kTagWork_Role, 1);
        Put_Int(kTagWork_Count, 1);
        Put_Int(678, 1);
    }
    Put_Int(647, 4);
    return Send_Work(false, Work_Form::Copy_On_Success, step);
}

uint32_t CWorkServer::Ins_Work_Ins_Statistics(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    uint8_t kind = mAsk.SeekChar(kTagWork_Mode);
    Start_Work(_Ins_Work_Ins_Statistics, company, kind);
    if (kind == 1) Put_Int(kTagWork_Worker, 8);
    if (kind == 2) Put_Int(647, 4);
    return Send_Work(false, Work_Form::Copy_On_Success, step);
}

uint32_t CWorkServer::Ins_Work_Diary_Submit(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Diary_Submit, company);
    Put_Data(kTagWork_Item);
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Diary_Note(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    Start_Work(mAsk.SeekChar(kTagWork_Flag) ? _Ins_Work_Diary_Reply : _Ins_Work_Diary_Note,
               company);
    Put_Int(kTagWork_Time, 4);
    Put_Int(689, 4);
    Put_Int(kTagWork_Employee, 8);
    Put_Data(kTagWork_Item);
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Diary_Del(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Diary_Del, company);
    Put_Int(kTagWork_Employee, 8);
    Put_Int(kTagWork_Time, 4);
    Put_Int(689, 4);
    return Send_Work(true, Work_Form::Status, step);
}

uint32_t CWorkServer::Ins_Work_Diary_Check(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Diary_Check, company);
    Put_Int(kTagWork_Time, 4);
    Put_Int(689, 4);
    Put_Int(kTagWork_Employee, 8);
    if (mAsk.SeekTLV(kTagWork_Item)) Put_Data(kTagWork_Item);
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Diary_Reward(const CEngRspHandler& step) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    if (!company) return Refuse_No_Company(step);
    Start_Work(_Ins_Work_Diary_Reward, company);
    Put_Int(kTagWork_Time, 4);
    Put_Int(689, 4);
    Put_Int(kTagWork_Employee, 8);
    Put_Int(kTagWork_Code, 8);
    Put_Int(kTagWork_Count, 4);
    return Send_Work(true, Work_Form::Copy, step);
}

uint32_t CWorkServer::Ins_Work_Vote_Merit(const CEngRspHandler& step) {
    if (!mAsk.SeekLargeInt(kTagWork_Code)) return Refuse_No_Company(step);
    return Forward(_Ins_Work_Vote_Merit, true, {}, false, Work_Form::Status, step, kTagWork_Code);
}

uint32_t CWorkServer::Ins_Work_Vote_Vote(const CEngRspHandler& step) {
    if (!mAsk.SeekLargeInt(kTagWork_Code)) return Refuse_No_Company(step);
    return Forward(_Ins_Work_Vote_Vote, true, {}, false, Work_Form::Status, step, kTagWork_Code);
}

uint32_t CWorkServer::Ins_Work_Vote_Dislike(const CEngRspHandler& step) {
    if (!mAsk.SeekLargeInt(kTagWork_Code)) return Refuse_No_Company(step);
    return Forward(_Ins_Work_Vote_Dislike, true, {}, false, Work_Form::Status, step, kTagWork_Code);
}
