// The residence circle's command dispatch, the choice between stored and server data, and
// the download marks of the lists downloaded land by land.
#include "engine/cate/home/home_main.h"

#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"

namespace {

// How a read command treats the get type (tag 35104).
enum Home_Get_Kind {
    kHome_Get_Member,  // 0x1C05, 0x1C07, 0x1C08, 0x1C0D: other values mean both
    kHome_Get_Msg,     // 0x1C10: other values mean the server
    kHome_Get_Join,    // 0x1C12: as messages, but 4 never goes to the server
};

}  // namespace

uint8_t Home_Role_Kind(uint32_t flags) {
    switch ((flags >> 2) & 0xFF) {
        case 2:
            return 1;
        case 3:
            return 6;
        case 4:
            return 2;
        case 5:
            return 5;
        case 6:
            return 7;
        case 7:
            return 8;
        case 8:
            return 3;
        case 9:
            return 4;
        default:
            return 0;
    }
}

GTDUser* CHomeMain::User() {
    return m_pLooper->m_pUser;
}

void CHomeMain::Restore(const CEngAskData& copy) {
    mAsk = copy;
}

uint32_t CHomeMain::Mark(int32_t type, uint64_t land) {
    Cecord_DownLoadSetting rec{};
    if (!User() || !land || !User()->Get_DownLoadSetting(type, land, &rec)) return 0;
    return rec.nData1;
}

void CHomeMain::Set_Mark(int32_t type, uint64_t land, uint32_t mark) {
    if (!User() || !land) return;
    Cecord_DownLoadSetting rec{};
    rec.nKind = type;
    rec.nCode = land;
    rec.nData1 = mark;
    User()->Insert_DownLoadSetting(&rec);
}

CEngRspHandler CHomeMain::Step_Plain() {
    return [this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    };
}

void CHomeMain::Get_By_Type(Reader local, Server_Path server, int kind) {
    uint32_t type = mAsk.SeekInt(_Tag_Get_Type);
    bool localOnly = type == 1 || (type == 4 && kind == kHome_Get_Join);
    bool serverOnly =
        type == 2 || (type != 1 && type != 3 && type != 4 && kind != kHome_Get_Member);
    if (localOnly) {
        (this->*local)();
        return;
    }
    if (serverOnly) {
        (this->*server)();
        return;
    }
    bool found = (this->*local)();
    if (type == 4) {
        if (found) return;
        mRsp.Reset();
        (this->*server)();
        return;
    }
    (this->*server)();
    // Sent: the stored answer goes out now and the server's follows. A request that could
    // not be sent has already left its final status.
    if (!mRsp.m_bPost) {
        mRsp.m_nStatus = kStatusLocal;
        mRsp.m_bPost = 1;
    }
}

void CHomeMain::On_Cmd() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Home_Resident_Accept:
            Cmd_Home_Resident_Accept();
            break;
        case _Cmd_Home_Resident_Ask:
            Cmd_With_Photos(1);
            break;
        case _Cmd_Home_Resident_Reply:
            Ins_Resident_Ins_Reply(Step_Plain());
            break;
        case _Cmd_Home_Resident_Role:
            Ins_Resident_Ins_Role(Step_Plain());
            break;
        case _Cmd_Home_Resident_Info:
            Get_By_Type(&CHomeMain::Get_Resident_Info_Local, &CHomeMain::Get_Resident_Info_Server,
                        kHome_Get_Member);
            break;
        case _Cmd_Home_Resident_SetInfo:
            Ins_Resident_Ins_SetInfo(Step_Plain());
            break;
        case _Cmd_Home_Resident_GetInfo:
            Get_By_Type(&CHomeMain::GetInfo_Local, &CHomeMain::GetInfo_Server, kHome_Get_Member);
            break;
        case _Cmd_Home_Eg_ResidentList:
            Get_By_Type(&CHomeMain::Get_ResidentList_Local, &CHomeMain::Get_ResidentList_Server,
                        kHome_Get_Member);
            break;
        case _Cmd_Home_Resident_SearchLand:
            Ins_Brief_Ins_SearchLand(Step_Plain());
            break;
        case _Cmd_Home_Resident_GetBranch:
            Get_By_Type(&CHomeMain::GetBranch_Local, &CHomeMain::GetBranch_Server,
                        kHome_Get_Member);
            break;
        case _Cmd_Home_Resident_SetMsg:
            Cmd_With_Photos(2);
            break;
        case _Cmd_Home_Resident_GetMsg:
            Get_By_Type(&CHomeMain::Resident_GetMsg_Local, &CHomeMain::Resident_GetMsg_Server,
                        kHome_Get_Msg);
            break;
        case _Cmd_Home_Resident_SetJoin:
            Cmd_Home_Resident_SetJoin();
            break;
        case _Cmd_Home_Resident_GetJoin:
            Get_By_Type(&CHomeMain::GetJoin_Local, &CHomeMain::GetJoin_Server, kHome_Get_Join);
            break;
        case _Cmd_Home_Resident_Inform:
            Cmd_With_Photos(3);
            break;
        case _Cmd_Home_Resident_Rolework:
            Ins_Resident_Ins_RoleWork(Step_Plain());
            break;
        case _Cmd_Home_Resident_Vote:
            Ins_Resident_Ins_Vote(Step_Plain());
            break;
        case _Cmd_Home_Eg_DoMsg:
            Cmd_Home_Eg_DoMsg();
            break;
        case _Cmd_Home_Resident_GetReReconment:
            Ins_Entity_Get_Activity(Step_Plain());
            break;
        case _Cmd_Home_Resident_SetReReconment:
            Cmd_Home_Resident_SetReReconment();
            break;
        case _Cmd_Home_Resident_ActivityShow:
            Cmd_With_Photos(4);
            break;
        case _Cmd_Home_Resident_SetActivity:
            Cmd_Home_Resident_SetActivity();
            break;
        case _Cmd_Home_Resident_GetActLands:
            Cmd_Home_Resident_GetActLands();
            break;
        case _Cmd_Home_Resident_SetOrder:
            Ins_Resident_Ins_SetOrder(Step_Plain());
            break;
        default:
            // Setting residents, merchants and branches and resetting a land are only
            // offered on the direct path.
            Not_Support_Cmd();
            break;
    }
}

void Home_Install() {
    Engine_Register_Cate(28, [](uint32_t n, CEngLooper* l) { return new CHomeMain(n, l); });
}
