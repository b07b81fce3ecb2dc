// The residence circle's server requests: header, body by the request's table, and the
// answer wrapper every request shares.
#include <cstring>

#include "engine/cate/home/home_main.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"

namespace {

// Server fields of the requests that are not bound to a land.
constexpr uint32_t kSearch_Server = 137;
constexpr uint32_t kMessage_Server = 259;
constexpr bool kUdp = true;
constexpr bool kTcpOnly = false;

}  // namespace

uint64_t CHomeServer::Random_Server_Code(uint32_t server) {
    CTDCode code;
    code.SetServer(server);
    code.SetGate(static_cast<uint64_t>(Get_Random() % 64));
    return code.GetData();
}

void CHomeServer::Begin_Ask(uint32_t ins, uint64_t target, uint32_t param) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(target);
    m_pAsk->Set_Param(param);
}

uint32_t CHomeServer::Send(bool allowUdp, const CEngRspHandler& step, bool keepBody) {
    return Send_Ask(allowUdp, nullptr,
                    [this, step, keepBody](uint32_t status, CEngRetPacket* ret, void* ctx) {
                        mRsp.Reset();
                        mRsp.m_nStatus = status;
                        if ((!step || keepBody) && ret && ret->GetLen())
                            mRsp.SetData(ret->GetBuf(), ret->GetLen());
                        if (!step) return mRsp;
                        return step(status, ret, ctx);
                    });
}

void CHomeServer::On_Ins() {
    using Builder = uint32_t (CHomeServer::*)(const CEngRspHandler&);
    static const std::pair<uint32_t, Builder> kTable[] = {
        {_Cmd_Home_Resident_Accept, &CHomeServer::Ins_Resident_Ins_Accept},
        {_Cmd_Home_Resident_Ask, &CHomeServer::Ins_Resident_Ins_Ask},
        {_Cmd_Home_Resident_Reply, &CHomeServer::Ins_Resident_Ins_Reply},
        {_Cmd_Home_Resident_Role, &CHomeServer::Ins_Resident_Ins_Role},
        {_Cmd_Home_Resident_Info, &CHomeServer::Ins_Resident_Ins_Info},
        {_Cmd_Home_Resident_SetInfo, &CHomeServer::Ins_Resident_Ins_SetInfo},
        {_Cmd_Home_Resident_GetInfo, &CHomeServer::Ins_Resident_Ins_GetInfo},
        {_Cmd_Home_Resident_SearchLand, &CHomeServer::Ins_Brief_Ins_SearchLand},
        {_Cmd_Home_Resident_SetPlayer, &CHomeServer::Ins_Resident_Ins_SetPlayer},
        {_Cmd_Home_Resident_SetEntity, &CHomeServer::Ins_Resident_Ins_SetEntity},
        {_Cmd_Home_Resident_SetBranch, &CHomeServer::Ins_Resident_Ins_SetBranch},
        {_Cmd_Home_Resident_GetBranch, &CHomeServer::Ins_Resident_Ins_GetBranch},
        {_Cmd_Home_Resident_Reset, &CHomeServer::Ins_Resident_Ins_Reset},
        {_Cmd_Home_Resident_SetMsg, &CHomeServer::Ins_Resident_Ins_SetMessage},
        {_Cmd_Home_Resident_GetMsg, &CHomeServer::Ins_Resident_Ins_GetMessage},
        {_Cmd_Home_Resident_SetJoin, &CHomeServer::Ins_Resident_Ins_Join},
        {_Cmd_Home_Resident_GetJoin, &CHomeServer::Ins_Resident_Ins_GetJoin},
        {_Cmd_Home_Resident_Inform, &CHomeServer::Ins_Resident_Ins_Inform},
        {_Cmd_Home_Resident_Rolework, &CHomeServer::Ins_Resident_Ins_RoleWork},
        {_Cmd_Home_Resident_Vote, &CHomeServer::Ins_Resident_Ins_Vote},
        {_Cmd_Home_Resident_GetReReconment, &CHomeServer::Ins_Entity_Get_Activity},
        {_Cmd_Home_Resident_SetReReconment, &CHomeServer::Ins_Resident_Ins_SetReconment},
        {_Cmd_Home_Resident_ActivityShow, &CHomeServer::Ins_Resident_Ins_ActivityShow},
        {_Cmd_Home_Resident_SetActivity, &CHomeServer::Ins_Resident_Ins_SetActivity},
        {_Cmd_Home_Resident_SetOrder, &CHomeServer::Ins_Resident_Ins_SetOrder},
    };
    for (auto& [cmd, builder] : kTable) {
        if (cmd == mAsk.m_nCmd) {
            (this->*builder)(nullptr);
            return;
        }
    }
    Not_Support_Cmd();
}

// Members, roles and land data.

uint32_t CHomeServer::Ins_Resident_Ins_Accept(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_Accept, mAsk.SeekLargeInt(kHome_Tag_Land), 0);
    m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    m_pAsk->AddString(_Tag_Phone, mAsk.SeekString(_Tag_Phone));
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    for (uint16_t tag : {kHome_Tag_Selector, kHome_Tag_Floor, kHome_Tag_Unit, kHome_Tag_Room,
                         kHome_Tag_Person_Kind})
        if (mAsk.SeekTLV(tag)) m_pAsk->AddInt(tag, mAsk.GetInt());
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_Ask(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_Ask, mAsk.SeekLargeInt(kHome_Tag_Land), 0);
    m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    m_pAsk->AddString(_Tag_Phone, mAsk.SeekString(_Tag_Phone));
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    m_pAsk->AddString(_Tag_Detail, mAsk.SeekString(_Tag_Detail));
    for (uint16_t tag : {kHome_Tag_Selector, kHome_Tag_Floor, kHome_Tag_Unit, kHome_Tag_Room,
                         kHome_Tag_Person_Kind})
        if (mAsk.SeekTLV(tag)) m_pAsk->AddInt(tag, mAsk.GetInt());
    for (int ok = mAsk.SeekTLV(_Tag_Msg_Media); ok; ok = mAsk.NextTLV())
        m_pAsk->AddTLV(_Tag_Msg_Media, mAsk.GetValue(), mAsk.GetTagLen());
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_Reply(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_Reply, mAsk.SeekLargeInt(kHome_Tag_Land), 0);
    m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    m_pAsk->AddString(_Tag_Detail, mAsk.SeekString(_Tag_Detail));
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_Role(const CEngRspHandler& step) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    Begin_Ask(_Ins_Resident_Ins_Role, mAsk.SeekLargeInt(kHome_Tag_Land), mode);
    if (mode != 2) {
        m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
        m_pAsk->AddString(_Tag_Phone, mAsk.SeekString(_Tag_Phone));
        m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
        uint8_t kind = mAsk.SeekChar(_Tag_Role);
        m_pAsk->AddChar(_Tag_Role, kind);
        if (kind == 2) {
            m_pAsk->AddString(_Tag_Index, mAsk.SeekString(_Tag_Index));
            m_pAsk->AddString(_Tag_Text, mAsk.SeekString(_Tag_Text));
        }
    }
    m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_Info(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_Info, mAsk.SeekLargeInt(kHome_Tag_Land), mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddLargeInt(kHome_Tag_Person, mAsk.SeekLargeInt(kHome_Tag_Person));
    if (mAsk.SeekTLV(kHome_Tag_Selector))
        m_pAsk->AddLargeInt(kHome_Tag_Selector, mAsk.GetLargeInt());
    if (mAsk.SeekTLV(_Tag_Time)) m_pAsk->AddInt(_Tag_Time, mAsk.GetInt());
    return Send(kTcpOnly, step, true);
}

uint32_t CHomeServer::Ins_Resident_Ins_SetInfo(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_SetInfo, mAsk.SeekLargeInt(kHome_Tag_Land), 0);
    for (uint16_t tag : Home_Tags{kHome_Tag_Profile1, _Tag_PaperCode, kHome_Tag_Profile3})
        if (mAsk.SeekTLV(tag)) m_pAsk->AddLargeInt(tag, mAsk.GetLargeInt());
    for (uint16_t tag : {_Tag_Latitude, _Tag_Longitude})
        if (mAsk.SeekTLV(tag)) m_pAsk->AddInt(tag, mAsk.GetInt());
    for (uint16_t tag : {_Tag_Address, _Tag_Phone, _Tag_Url, _Tag_Detail})
        if (mAsk.SeekTLV(tag)) m_pAsk->AddString(tag, mAsk.GetString());
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_GetInfo(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_GetInfo, mAsk.SeekLargeInt(kHome_Tag_Land), 0);
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Brief_Ins_SearchLand(const CEngRspHandler& step) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    Begin_Ask(_Ins_Brief_Ins_SearchLand, Random_Server_Code(kSearch_Server), mode);
    if (mode == 1) {
        m_pAsk->AddInt(_Tag_Latitude, mAsk.SeekInt(_Tag_Latitude));
        m_pAsk->AddInt(_Tag_Longitude, mAsk.SeekInt(_Tag_Longitude));
        m_pAsk->AddInt(_Tag_Size, mAsk.SeekInt(_Tag_Size));
    } else if (mode == 2) {
        m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    }
    return Send(kTcpOnly, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_SetPlayer(const CEngRspHandler& step) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    uint8_t k = mAsk.SeekChar(_Tag_Type);
    Begin_Ask(_Ins_Resident_Ins_SetPlayer, mAsk.SeekLargeInt(kHome_Tag_Land), mode);
    m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    if (mode == 1) {
        for (uint16_t tag : {_Tag_NickName, _Tag_Phone})
            if (*mAsk.SeekString(tag)) m_pAsk->AddString(tag, mAsk.SeekString(tag));
        if (k != 3)
            for (uint16_t tag :
                 {kHome_Tag_Selector, kHome_Tag_Floor, kHome_Tag_Unit, kHome_Tag_Room})
                if (mAsk.SeekTLV(tag)) m_pAsk->AddInt(tag, mAsk.GetInt());
        m_pAsk->AddChar(_Tag_Type, k);
        if (k != 3) m_pAsk->AddChar(kHome_Tag_Person_Kind, mAsk.SeekChar(kHome_Tag_Person_Kind));
    }
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_SetEntity(const CEngRspHandler& step) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    Begin_Ask(_Ins_Resident_Ins_SetEntity, mAsk.SeekLargeInt(kHome_Tag_Land), mode);
    m_pAsk->AddLargeInt(_Tag_Entity, mAsk.SeekLargeInt(_Tag_Entity));
    if (mode != 3) {
        for (uint16_t tag : {_Tag_NickName, _Tag_Phone})
            if (*mAsk.SeekString(tag)) m_pAsk->AddString(tag, mAsk.SeekString(tag));
        if (uint8_t kind = mAsk.SeekChar(_Tag_Type)) m_pAsk->AddChar(_Tag_Type, kind);
        if (uint64_t value = mAsk.SeekLargeInt(_Tag_Link)) m_pAsk->AddLargeInt(_Tag_Link, value);
    }
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_SetBranch(const CEngRspHandler& step) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    Begin_Ask(_Ins_Resident_Ins_SetBranch, mAsk.SeekLargeInt(kHome_Tag_Land), mode);
    if (mode == 1) {
        m_pAsk->AddInt(_Tag_Parent, mAsk.SeekInt(_Tag_Parent));
        m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    } else if (mode == 2 || mode == 3) {
        m_pAsk->AddLargeInt(kHome_Tag_Selector, mAsk.SeekLargeInt(kHome_Tag_Selector));
        if (mode == 2) {
            if (mAsk.SeekTLV(_Tag_Parent)) m_pAsk->AddInt(_Tag_Parent, mAsk.GetInt());
            if (mAsk.SeekTLV(_Tag_NickName)) m_pAsk->AddString(_Tag_NickName, mAsk.GetString());
        }
    }
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_GetBranch(const CEngRspHandler& step) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    Begin_Ask(_Ins_Resident_Ins_GetBranch, mAsk.SeekLargeInt(kHome_Tag_Land), mode);
    if (mode == 1)
        m_pAsk->AddLargeInt(kHome_Tag_Selector, mAsk.SeekLargeInt(kHome_Tag_Selector));
    else if (mode == 2 && mAsk.SeekTLV(_Tag_Parent))
        m_pAsk->AddLargeInt(_Tag_Parent, mAsk.GetLargeInt());
    return Send(kTcpOnly, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_Reset(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_Reset, mAsk.SeekLargeInt(kHome_Tag_Land), 0);
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_RoleWork(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_RoleWork, mAsk.SeekLargeInt(kHome_Tag_Land),
              mAsk.SeekInt(_Tag_Mode));
    return Send(kUdp, step);
}

// Circle messages, activities, votes and orders.

uint32_t CHomeServer::Ins_Resident_Ins_SetMessage(const CEngRspHandler& step) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    mAsk.DeleteTag(_Tag_Mode);
    Begin_Ask(_Ins_Resident_Ins_SetMessage, Random_Server_Code(kMessage_Server), mode);
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_GetMessage(const CEngRspHandler& step) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    Begin_Ask(_Ins_Resident_Ins_GetMessage, mAsk.SeekLargeInt(kHome_Tag_Land), mode);
    if (mode == 1) {
        m_pAsk->AddLargeInt(kHome_Tag_Person, mAsk.SeekLargeInt(kHome_Tag_Person));
    } else if (mode == 2) {
        if (mAsk.SeekTLV(_Tag_Kind)) m_pAsk->AddChar(_Tag_Kind, mAsk.GetChar());
        if (mAsk.SeekTLV(_Tag_Status)) m_pAsk->AddChar(_Tag_Status, mAsk.GetChar());
        if (mAsk.SeekTLV(_Tag_Player)) m_pAsk->AddLargeInt(_Tag_Player, mAsk.GetLargeInt());
        if (mAsk.SeekTLV(_Tag_Type)) m_pAsk->AddChar(_Tag_Type, mAsk.GetChar());
        if (mAsk.SeekTLV(_Tag_Time)) m_pAsk->AddInt(_Tag_Time, mAsk.GetInt());
    }
    return Send(kTcpOnly, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_Join(const CEngRspHandler& step) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    Begin_Ask(_Ins_Resident_Ins_Join, mAsk.SeekLargeInt(kHome_Tag_Land), mode);
    m_pAsk->AddLargeInt(kHome_Tag_Person, mAsk.SeekLargeInt(kHome_Tag_Person));
    if (mode == 1 || mode == 2) m_pAsk->AddInt(_Tag_Count, mAsk.SeekInt(_Tag_Count));
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_GetJoin(const CEngRspHandler& step) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    Begin_Ask(_Ins_Resident_Ins_GetJoin, mAsk.SeekLargeInt(kHome_Tag_Land), mode);
    if (mode == 1 && mAsk.SeekTLV(_Tag_Status)) m_pAsk->AddChar(_Tag_Status, mAsk.GetChar());
    if (mode == 2) m_pAsk->AddLargeInt(kHome_Tag_Person, mAsk.SeekLargeInt(kHome_Tag_Person));
    if ((mode == 1 || mode == 2) && mAsk.SeekTLV(_Tag_Time))
        m_pAsk->AddInt(_Tag_Time, mAsk.GetInt());
    return Send(kTcpOnly, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_Inform(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_Inform, Random_Server_Code(kMessage_Server), 0);
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_Vote(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_Vote, mAsk.SeekLargeInt(kHome_Tag_Land), 0);
    m_pAsk->AddLargeInt(kHome_Tag_Person, mAsk.SeekLargeInt(kHome_Tag_Person));
    if (mAsk.SeekTLV(_Tag_Name) && mAsk.GetTagLen())
        m_pAsk->AddTLV(_Tag_Name, mAsk.GetValue(), mAsk.GetTagLen());
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Entity_Get_Activity(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Entity_Get_Activity, mAsk.SeekLargeInt(kHome_Tag_Land), 0);
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_SetReconment(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_SetReconment, mAsk.SeekLargeInt(kHome_Tag_Land),
              mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddLargeInt(kHome_Tag_Sponsor, mAsk.SeekLargeInt(kHome_Tag_Sponsor));
    m_pAsk->AddLargeInt(kHome_Tag_Recommend, mAsk.SeekLargeInt(kHome_Tag_Recommend));
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_ActivityShow(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_ActivityShow, mAsk.SeekLargeInt(kHome_Tag_Land), 0);
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_SetActivity(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_SetActivity, mAsk.SeekLargeInt(kHome_Tag_Land),
              mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddLargeInt(kHome_Tag_Person, mAsk.SeekLargeInt(kHome_Tag_Person));
    return Send(kUdp, step);
}

uint32_t CHomeServer::Ins_Resident_Ins_SetOrder(const CEngRspHandler& step) {
    Begin_Ask(_Ins_Resident_Ins_SetOrder, mAsk.SeekLargeInt(kHome_Tag_Land), 0);
    m_pAsk->AddLargeInt(kHome_Tag_Person, mAsk.SeekLargeInt(kHome_Tag_Person));
    m_pAsk->AddLargeInt(_Tag_Phone, mAsk.SeekLargeInt(_Tag_Phone));
    m_pAsk->AddInt(_Tag_Count, mAsk.SeekInt(_Tag_Count));
    return Send(kUdp, step);
}
