// The room module's server requests: each turns the current command into one request packet
// and sends it; without a caller's callback the answer goes to the client as it came.
#include <cstdio>

#include "engine/cate/room/room_main.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

// The special-room kind whose admins are set through its owner entity.
constexpr uint32_t kRoom_Type_Special = 16;
constexpr uint32_t kRoom_Setting_Sign = 16;

}  // namespace

bool Room_Code_Valid(uint64_t code) {
    CTDRoomCode c(code);
    return c.GetType() == kRoom_Code_Type && c.GetServer() != 0;
}

uint64_t Room_Owner_Entity(uint64_t room) {
    CTDRoomCode c(room);
    c.SetType(2);
    c.SetRoomType(0);
    c.SetNumber(0);
    return c.GetData();
}

uint64_t Room_Photo_Code(uint64_t room) {
    CTDPhotoCode c(room);
    c.SetType(30);
    c.SetSub(2);
    c.SetIndex(CTDRoomCode(room).GetNumber());
    c.SetKind(0);
    return c.GetData();
}

uint32_t CRoomDriver::Send_Room(bool udp, bool body, const CEngRspHandler& callback,
                                const std::function<void(uint32_t, CEngRetPacket*)>& note) {
    return Send_Ask(udp, nullptr,
                    [this, body, callback, note](uint32_t status, CEngRetPacket* ret,
                                                 void* user) -> CEngRspData {
                        mRsp.Reset();
                        mRsp.m_nStatus = status;
                        if (callback) return callback(status, ret, user);
                        if (body && ret && ret->GetLen())
                            mRsp.SetData(ret->GetBuf(), ret->GetLen());
                        if (note) note(status, ret);
                        return mRsp;
                    });
}

uint32_t CRoomDriver::Edit_SpecialRoom(uint32_t ins, const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Element));
    bool room = mAsk.SeekTLV(_Tag_Room) != 0;
    m_pAsk->Set_Param(room ? 2 : 1);
    if (room) m_pAsk->AddLargeInt(_Tag_Room, mAsk.SeekLargeInt(_Tag_Room));
    m_pAsk->AddLargeInt(_Tag_Entry, mAsk.SeekLargeInt(_Tag_Entry));
    m_pAsk->AddString(_Tag_Room_Name, mAsk.SeekString(_Tag_Room_Name));
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    m_pAsk->AddInt(_Tag_Limit, mAsk.SeekInt(_Tag_Limit));
    return Send_Room(true, true, callback);
}

uint32_t CRoomDriver::Download_SpecialRoom(uint32_t ins, const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Element));
    m_pAsk->Set_Param(mAsk.SeekChar(_Tag_Flag));
    m_pAsk->AddLargeInt(_Tag_Room, mAsk.SeekLargeInt(_Tag_Room));
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    return Send_Room(true, true, callback);
}

void CRoomServer::On_Ins() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Creat_Room:
            Ins_Room_Creat_Room(nullptr);
            break;
        case _Cmd_Invite_Member:
            Ins_Room_Invite_Member(nullptr);
            break;
        case _Cmd_Free_Room:
            Ins_Room_Free_Room(nullptr);
            break;
        case _Cmd_Room_Data:
            Ins_Room_Data(nullptr);
            break;
        case _Cmd_Setup_Room:
            Ins_Chat_Set_Setup(nullptr);
            break;
        case _Cmd_Set_Admin:
            Ins_Room_Ins_Owner_SetAdmin(nullptr);
            break;
        case _Cmd_Set_Personal_Name:
            Ins_Room_Set_Personal_Name(nullptr);
            break;
        case _Cmd_Room_List_Room:
            Ins_Room_List_Room(nullptr);
            break;
        case _Cmd_Exit_Room:
            Ins_Room_Ins_Member_Exit(nullptr);
            break;
        case _Cmd_Enter_Room:
            Ins_Room_Ins_Member_Enter(nullptr);
            break;
        case _Cmd_Edit_SpecialRoom:
            Edit_SpecialRoom(_Ins_Room_Ins_Edit_SpecialRoom, nullptr);
            break;
        case _Cmd_RoleEdit_SpecialRoom:
            Edit_SpecialRoom(_Ins_Room_Ins_RoleEdit_SpecialRoom, nullptr);
            break;
        case _Cmd_Download_SpecialRoom:
            Download_SpecialRoom(_Ins_Room_Ins_Download_SpecialRoom, nullptr);
            break;
        case _Cmd_RoleDownload_SpecialRoom:
            Download_SpecialRoom(_Ins_Room_Ins_RoleDownload_SpecialRoom, nullptr);
            break;
        case _Cmd_Room_DonateFish:
            Ins_Room_DonateFish(nullptr);
            break;
        case _Cmd_Room_Rubbish:
            Ins_Room_Rubbish(nullptr);
            break;
        case _Cmd_Room_Disable_Forbit:
            Ins_Room_Disable_Forbit(nullptr);
            break;
        case _Cmd_Room_Member_Max:
            Ins_Room_Member_Max(nullptr);
            break;
        case _Cmd_Room_UpDate_DelTime:
            Ins_Room_UpDate_DelTime(nullptr);
            break;
        case _Cmd_Room_Create:
            Ins_Room_Create(nullptr);
            break;
        case _Cmd_Entity_Room_Create:
            Ins_Room_Ins_Entity_Create(nullptr);
            break;
        case _Cmd_Room_Entity_Data:
            Ins_Room_Ins_Entity_Data(nullptr);
            break;
        case _Cmd_Change_Entity_Room_Master:
            Ins_Room_Ins_ChangeMaster_SpecialRoom(nullptr);
            break;
        case _Cmd_Room_Bit:
            Ins_Room_Ins_Bit(nullptr);
            break;
        default:
            Not_Support_Cmd();
    }
}

uint32_t CRoomServer::Ins_Room_Creat_Room(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Ins_Owner);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    if (mAsk.SeekTLV(_Tag_Room_Name))
        m_pAsk->AddString(_Tag_Room_Name, mAsk.SeekString(_Tag_Room_Name));
    return Send_Room(true, true, callback);
}

uint32_t CRoomServer::Ins_Room_Invite_Member(const CEngRspHandler& callback) {
    uint32_t op = mAsk.SeekInt(_Tag_Mode);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Ins_Member);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Room));
    m_pAsk->Set_Param(op);
    m_pAsk->AddString(_Tag_Room_Name, mAsk.SeekString(_Tag_Operator_Name));
    m_pAsk->AddChar(_Tag_Ack_Record, mAsk.SeekChar(_Tag_Ack_Record));
    if (op == kRoom_Op_Accept) {
        m_pAsk->AddLargeInt(_Tag_Relate, mAsk.SeekLargeInt(_Tag_Relate));
    } else if (op == kRoom_Op_Remove) {
        for (int ok = mAsk.SeekTLV(_Tag_Player); ok; ok = mAsk.NextTLV())
            m_pAsk->AddLargeInt(_Tag_Player, mAsk.GetLargeInt());
    } else if (op == kRoom_Op_Invite) {
        uint32_t n = 0;
        for (int ok = mAsk.SeekTLV(_Tag_Player); ok; ok = mAsk.NextTLV(), ++n)
            m_pAsk->AddTLV(_Tag_Player, mAsk.GetValue(), mAsk.GetTagLen());
        m_pAsk->AddInt(_Tag_Count, n);
    }
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_Free_Room(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Ins_Owner);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddLargeInt(_Tag_Room, mAsk.SeekLargeInt(_Tag_Room));
    m_pAsk->AddString(_Tag_Room_Name, mAsk.SeekString(_Tag_Operator_Name));
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_Data(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Ins_Data);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Room));
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    m_pAsk->AddInt(_Tag_Token, mAsk.SeekInt(_Tag_Token));
    return Send_Room(false, true, callback);
}

uint32_t CRoomServer::Ins_Chat_Set_Setup(const CEngRspHandler& callback) {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    if (mAsk.SeekTLV(_Tag_Mode)) mAsk.DeleteValue(mAsk.GetValue(), mAsk.GetTagLen());
    if (kind == kRoom_Setting_Sign && !mAsk.SeekTLV(_Tag_Sign))
        std::printf("群个性签名 No tag _Tag_Sign!\n");
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Set_Setup);
    m_pAsk->Set_Param(kind);
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_Ins_Owner_SetAdmin(const CEngRspHandler& callback) {
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    bool special = CTDRoomCode(room).GetRoomType() == kRoom_Type_Special;
    m_pAsk->Clear();
    m_pAsk->Set_Ins(special ? _Ins_Room_Ins_Entity_Create : _Ins_Room_Ins_Owner);
    m_pAsk->Set_Code(special ? Room_Owner_Entity(room) : mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddLargeInt(_Tag_Room, room);
    m_pAsk->AddLargeInt(_Tag_Room_Single, mAsk.SeekLargeInt(_Tag_Room_Single));
    m_pAsk->AddInt(_Tag_Part, mAsk.SeekInt(_Tag_Part));
    m_pAsk->AddString(_Tag_Operator_Name, mAsk.SeekString(_Tag_Operator_Name));
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_Set_Personal_Name(const CEngRspHandler& callback) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Set_Group);
    m_pAsk->Set_Param(mode);
    m_pAsk->AddLargeInt(_Tag_Room, mAsk.SeekLargeInt(_Tag_Room));
    if (mode == 1)
        m_pAsk->AddChar(_Tag_Dialog_Last, mAsk.SeekChar(_Tag_Dialog_Last));
    else if (mode == 0)
        m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_List_Room(const CEngRspHandler& callback) {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Room_List);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->Set_Param(kind);
    if (kind == 1) {
        m_pAsk->AddLargeInt(_Tag_Room, mAsk.SeekLargeInt(_Tag_Room));
    } else if (kind == 0) {
        m_pAsk->AddInt(_Tag_Time, mAsk.SeekInt(_Tag_Time));
        m_pAsk->AddInt(_Tag_Start, mAsk.SeekInt(_Tag_Start));
    }
    return Send_Room(false, true, callback,
                     [](uint32_t, CEngRetPacket*) { TD_LOG("list room return end!"); });
}

uint32_t CRoomServer::Ins_Room_Ins_Member_Exit(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Ins_Member);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Room));
    m_pAsk->Set_Param(kRoom_Op_Leave);
    m_pAsk->AddString(_Tag_Room_Name, mAsk.SeekString(_Tag_Operator_Name));
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_Ins_Member_Enter(const CEngRspHandler& callback) {
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Ins_Apply);
    m_pAsk->Set_Code(room);
    m_pAsk->AddLargeInt(_Tag_Room, room);
    m_pAsk->AddString(_Tag_Room_Name, mAsk.SeekString(_Tag_Room_Name));
    m_pAsk->AddString(_Tag_Detail, mAsk.SeekString(_Tag_Detail));
    m_pAsk->AddChar(_Tag_Ack_Record, mAsk.SeekChar(_Tag_Ack_Record));
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_DonateFish(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_DonateFish);
    m_pAsk->AddLargeInt(_Tag_Room, mAsk.SeekLargeInt(_Tag_Room));
    m_pAsk->AddInt(_Tag_Fish, mAsk.SeekInt(_Tag_Fish));
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_Rubbish(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_ClearRubbish);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Room));
    m_pAsk->AddLargeInt(_Tag_Room_Single, mAsk.SeekLargeInt(_Tag_Account));
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_Disable_Forbit(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Disable_Forbit);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Room));
    m_pAsk->AddLargeInt(_Tag_Room_Single, mAsk.SeekLargeInt(_Tag_Account));
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_Member_Max(const CEngRspHandler& callback) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Member_Max);
    if (mode == 1)
        m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Player));
    else if (mode == 0)
        m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Room));
    m_pAsk->Set_Param(mode);
    if (mode == 0) m_pAsk->AddInt(_Tag_Limit, mAsk.SeekInt(_Tag_Limit));
    return Send_Room(true, true, callback, [](uint32_t status, CEngRetPacket* ret) {
        if (status == 0 && ret && ret->SeekTLV(_Tag_Limit))
            TD_LOG("Room Member nMax:%d.", static_cast<int>(ret->GetInt()));
    });
}

uint32_t CRoomServer::Ins_Room_UpDate_DelTime(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Update_DelTime);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddLargeInt(_Tag_Room, mAsk.SeekLargeInt(_Tag_Room));
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_Create(const CEngRspHandler& callback) {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Create);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->Set_Param(kind);
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    m_pAsk->AddChar(_Tag_Index, mAsk.SeekChar(_Tag_Index));
    if ((kind == 1 || kind == 128) && mAsk.SeekTLV(_Tag_Room_Name))
        m_pAsk->AddString(_Tag_Room_Name, mAsk.SeekString(_Tag_Room_Name));
    else if (kind == 129)
        m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_Ins_Entity_Create(const CEngRspHandler& callback) {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Ins_Entity_Create);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Entity));
    m_pAsk->Set_Param(kind);
    if (kind == 2) {
        m_pAsk->AddLargeInt(_Tag_Room, mAsk.SeekLargeInt(_Tag_Room));
        uint32_t n = 0;
        for (int ok = mAsk.SeekTLV(_Tag_Player); ok; ok = mAsk.NextTLV(), ++n)
            m_pAsk->AddTLV(_Tag_Player, mAsk.GetValue(), mAsk.GetTagLen());
        m_pAsk->AddInt(_Tag_Count, n);
    } else if (kind == 1) {
        m_pAsk->AddLargeInt(_Tag_Entry, mAsk.SeekLargeInt(_Tag_Entry));
        m_pAsk->AddString(_Tag_Room_Name, mAsk.SeekString(_Tag_Room_Name));
    }
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_Ins_Entity_Data(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Ins_Entity_Data);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Entity));
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    return Send_Room(false, true, callback);
}

uint32_t CRoomServer::Ins_Room_Ins_ChangeMaster_SpecialRoom(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Ins_ChangeMaster_SpecialRoom);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Entity));
    m_pAsk->AddLargeInt(_Tag_Master, mAsk.SeekLargeInt(_Tag_Master));
    m_pAsk->AddLargeInt(_Tag_Room, mAsk.SeekLargeInt(_Tag_Room));
    return Send_Room(true, false, callback);
}

uint32_t CRoomServer::Ins_Room_Ins_Bit(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Room_Ins_Bit);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Room));
    m_pAsk->AddLargeInt(_Tag_Fish, mAsk.SeekLargeInt(_Tag_Fish));
    m_pAsk->AddInt(_Tag_Token, mAsk.SeekInt(_Tag_Token));
    m_pAsk->AddLargeInt(_Tag_Link, mAsk.SeekLargeInt(_Tag_Link));
    return Send_Room(true, false, callback);
}
