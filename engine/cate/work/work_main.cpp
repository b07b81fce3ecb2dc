// The work module's command dispatcher, the choice between stored and server data, and the
// module's registration.
#include "engine/cate/work/work_main.h"

#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

GTDUser* CWorkMain::User() {
    return m_pLooper->m_pUser;
}

void CWorkMain::On_Cmd() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Work_Work_Action:
            Cmd_Work_Action();
            break;
        case _Cmd_Work_Work_List:
            Cmd_Work_List();
            break;
        case _Cmd_Work_DownLoad:
            Cmd_Work_DownLoad(CEngRspHandler());
            break;
        case _Cmd_Entity_Work_PlayerDownload:
            Cmd_Entity_Work_PlayerDownload(CEngRspHandler());
            break;
        case _Cmd_Download_MyCompanies:
            Cmd_Download_MyCompanies(CEngRspHandler());
            break;
        case _Cmd_Entity_Work_Merit:
            Cmd_Entity_Work_Merit();
            break;
        case _Cmd_Work_CompayiesType:
            Cmd_Work_CompayiesType();
            break;
        case _Cmd_Work_Down_CompanyData:
            Cmd_Work_Down_CompanyData();
            break;
        case _Cmd_Work_HavedCompanies:
            Cmd_Work_HavedCompanies();
            break;
        case _Cmd_Work_MeritRank:
            Cmd_Work_MeritRank();
            break;
        case _Cmd_Work_Contacts:
            Cmd_Work_Contacts();
            break;
        case _Cmd_Work_DeleteCompanyData:
            Cmd_Work_DeleteCompanyData();
            break;
        case _Cmd_Work_GetScoreRankData:
            Cmd_Work_GetScoreRankData();
            break;
        case _Cmd_Work_GetRank:
            Cmd_Work_GetRank();
            break;
        case _Cmd_Work_Location:
            Cmd_Work_Location();
            break;
        case _Cmd_Work_GetBranchAndWorker:
            Cmd_Work_GetBranchAndWorker();
            break;
        case _Cmd_Work_Lookup:
            Cmd_Work_Lookup();
            break;
        case _Cmd_Work_Lucky:
            Cmd_Work_Lucky();
            break;
        case _Cmd_Work_History:
            Cmd_Work_History();
            break;
        case _Cmd_Work_Late:
            Cmd_Work_Late();
            break;
        case _Cmd_Work_GetLuckyState:
            Cmd_Work_GetLuckyState();
            break;
        case _Cmd_Work_GetlocalEmployee:
            // Employees reach the player module through its direct call only.
            break;
        case _Cmd_Work_Vote_Rank:
            Cmd_Work_Vote_Rank();
            break;
        case _Cmd_Work_Manage_Power:
            Cmd_Work_Manage_Power();
            break;
        case _Cmd_Work_Get_Authority:
            Cmd_Work_Get_Authority();
            break;
        case _Cmd_Entity_Work_SendMsg:
            Cmd_Entity_Work_SendMsg();
            break;
        case _Cmd_Work_SetFlag:
            Cmd_Work_SetFlag();
            break;
        case _Cmd_Work_Set_Wall:
            Cmd_Work_Set_Wall();
            break;
        case _Cmd_Work_GetVolunteer:
            Cmd_Work_DownloadVolunteer();
            break;
        case _Cmd_Work_Ins_PlayerOut:
            Cmd_Work_Ins_PlayerOut();
            break;
        case _Cmd_Work_Ins_SetEata:
            Cmd_Work_Ins_SetEata();
            break;
        case _Cmd_Work_Ins_GetEata:
            Cmd_Work_Ins_GetEata();
            break;
        case _Cmd_Work_Accept:
            Cmd_Work_Accept();
            break;
        case _Cmd_Work_Task_List:
            Cmd_Work_Task_List();
            break;
        case _Cmd_Work_Task_Submit:
            Cmd_Work_Task_Submit();
            break;
        case _Cmd_Work_Task_Set:
            Cmd_Work_Task_Set();
            break;
        case _Cmd_Work_Task_Get:
            Cmd_Work_Task_Get();
            break;
        case _Cmd_Work_Timer_ClearData:
            Cmd_Work_Timer_ClearData();
            break;
        case _Cmd_Work_Task_Ask:
            Cmd_Work_Task_Ask();
            break;
        case _Cmd_Work_Task_Accept:
            Cmd_Work_Task_Accept();
            break;
        case _Cmd_Work_Task_Score:
            Cmd_Work_Task_Score();
            break;
        case _Cmd_Work_Ins_Trace:
            Cmd_Work_Ins_Trace();
            break;
        case _Cmd_Work_Task_Up:
            Cmd_Work_Task_Plain(&CWorkServer::Ins_Work_Task_Up, "上报消息到高级群成功");
            break;
        case _Cmd_Work_Task_Rob:
            Cmd_Work_Task_Plain(&CWorkServer::Ins_Work_Task_Rob, "抢任务模式成功");
            break;
        case _Cmd_Work_Ins_TaskRewardEx:
            Cmd_Work_Task_Plain(&CWorkServer::Ins_Work_Ins_TaskRewardEx, "任务额外加分");
            break;
        case _Cmd_Work_Task_Share:
            Cmd_Work_Task_Plain(&CWorkServer::Ins_Work_Task_Share, nullptr);
            break;
        case _Cmd_Work_Ins_Show:
            Ins_Work_Ins_Show([this](uint32_t status, CEngRetPacket* ret, void*) {
                if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
                return mRsp;
            });
            break;
        case _Cmd_Work_Diary_Today:
            Cmd_Work_Diary_Today();
            break;
        case _Cmd_Work_Diary_History:
            Cmd_Work_Diary_History();
            break;
        case _Cmd_Work_MoreBranchPer:
            Cmd_Work_MoreBranchPer();
            break;
        case _Cmd_Work_Ins_Target:
            Cmd_Work_Ins_Target();
            break;
        case _Cmd_Work_Task_TargetReport:
            Cmd_Work_Task_TargetReport();
            break;
        case _Cmd_Work_Task_TargetReport_DownLoad:
            Cmd_Work_Task_TargetReport_DownLoad();
            break;
        case _Cmd_Work_Timer_ClearWrkTgtData:
            Cmd_Work_Timer_ClearWrkTgtData();
            break;
        case _Cmd_Work_Diary_Submit:
            Cmd_Work_Diary_Submit();
            break;
        case _Cmd_Work_Diary_Note:
            Cmd_Work_Diary_Note();
            break;
        case _Cmd_Work_Diary_Check:
            Cmd_Work_Diary_Check();
            break;
        case _Cmd_Work_Diary_Del:
            Cmd_Work_Diary_Plain(&CWorkServer::Ins_Work_Diary_Del);
            break;
        case _Cmd_Work_Diary_Reward:
            Cmd_Work_Diary_Plain(&CWorkServer::Ins_Work_Diary_Reward);
            break;
        case _Cmd_Work_Vote_Merit:
            Cmd_Work_Diary_Plain(&CWorkServer::Ins_Work_Vote_Merit);
            break;
        case _Cmd_Work_Vote_Vote:
            Cmd_Work_Diary_Plain(&CWorkServer::Ins_Work_Vote_Vote);
            break;
        case _Cmd_Work_Vote_Dislike:
            Cmd_Work_Diary_Plain(&CWorkServer::Ins_Work_Vote_Dislike);
            break;
        case _Cmd_Work_Dairy_NoteManage:
            Cmd_Work_Dairy_NoteManage();
            break;
        case _Cmd_Work_Fire_Device:
            Cmd_Work_Fire_Device();
            break;
        case _Cmd_Work_Fire_DeviceRepair:
            Cmd_Work_Fire_DeviceRepair();
            break;
        case _Cmd_Work_Fire_DeviceType:
            Cmd_Work_Fire_List(kFire_Types);
            break;
        case _Cmd_Work_Fire_DeviceList:
            Cmd_Work_Fire_List(kFire_Devices);
            break;
        case _Cmd_Work_Fire_FiremanList:
            Cmd_Work_Fire_List(kFire_Records);
            break;
        case _Cmd_Work_Fire_UIMessageList:
            Cmd_Work_Fire_List(kFire_Messages);
            break;
        case _Cmd_Work_Fire_License:
        case _Cmd_Work_Fire_Ask:
        case _Cmd_Work_Fire_DeviceQR:
        case _Cmd_Work_Fire_DeviceScan:
        case _Cmd_Work_Fire_Public:
        case _Cmd_Work_Fire_CreateShow:
        case _Cmd_Work_Fire_JoinShow:
        case _Cmd_Work_Fire_OutFire:
        case _Cmd_Land_Fire_Get:
        case _Cmd_Work_Fire_Member:
            Cmd_Work_Fire_Plain();
            break;
        case _Cmd_Work_Ins_Lesson:
            Cmd_Work_Ins_Lesson();
            break;
        case _Cmd_Work_Ins_Statistics:
            Cmd_Work_Ins_Statistics();
            break;
        case _Cmd_Work_Diary_LessonPower:
            Cmd_Work_Diary_LessonPower();
            break;
        case _Cmd_Work_Study_Submit:
            Cmd_Work_Study_Submit();
            break;
        case _Cmd_Work_Study_List:
            Cmd_Work_Study_List();
            break;
        case _Cmd_Work_Eg_LastEntity:
            Cmd_Work_Eg_LastEntity();
            break;
        case _Cmd_Work_Timer_ClearTaskData:
            if (GTDUser* user = User())
                user->Delete_Work_Task_OverTime(Drive_Now_Sec(), kWork_Task_Age);
            break;
        default:
            Not_Support_Cmd();
    }
}

void CWorkMain::By_Mode(uint32_t mode, const std::function<bool()>& local,
                        const std::function<void()>& server) {
    switch (mode) {
        case kWork_Local:
            local();
            return;
        case kWork_Server:
            server();
            return;
        case kWork_Fallback:
            if (!local()) server();
            return;
        default:
            local();
            server();
            // The local answer goes first. A request that could not leave has already
            // answered 0x10066 in its place and left the post flag set.
            if (!mRsp.m_bPost) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
    }
}

void Work_Install() {
    Engine_Register_Cate(19, [](uint32_t n, CEngLooper* l) { return new CWorkMain(n, l); });
}
