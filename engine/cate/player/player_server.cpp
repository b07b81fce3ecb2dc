// The player module's server requests and its direct path.
#include "engine/cate/player/player_main.h"
#include "engine/main/engine_packet.h"

namespace {

// Adds a tag of the command as a value of `width` bytes: 0 when the command lacks it.
void Copy_Tag(CDriveTLV& from, CDriveTLV& to, uint16_t tag, uint32_t width, bool always) {
    if (!always && !from.SeekTLV(tag)) return;
    switch (width) {
        case 1:
            to.AddChar(tag, from.SeekChar(tag));
            break;
        case 2:
            to.AddShort(tag, from.SeekShort(tag));
            break;
        case 4:
            to.AddInt(tag, from.SeekInt(tag));
            break;
        default:
            to.AddLargeInt(tag, from.SeekLargeInt(tag));
            break;
    }
}

}  // namespace

void CPlayerServer::Start_Ask(uint32_t ins, uint64_t target, uint32_t param) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(target);
    m_pAsk->Set_Param(param);
}

uint32_t CPlayerServer::Send_Read(bool allowUdp, const CEngRspHandler& step) {
    return Send_Ask(allowUdp, nullptr,
                    [this, step](uint32_t status, CEngRetPacket* ret, void* ctx) -> CEngRspData {
                        mRsp.Reset();
                        mRsp.m_nStatus = status;
                        if (step) return step(status, ret, ctx);
                        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
                        return mRsp;
                    });
}

uint32_t CPlayerServer::Send_Set(bool allowUdp, const CEngRspHandler& step) {
    return Send_Ask(allowUdp, nullptr,
                    [this, step](uint32_t status, CEngRetPacket* ret, void* ctx) -> CEngRspData {
                        mRsp.Clear();
                        mRsp.m_nStatus = status;
                        return step ? step(status, ret, ctx) : mRsp;
                    });
}

uint32_t CPlayerServer::Ins_Player_Get_Omen(const CEngRspHandler& step) {
    Start_Ask(_Ins_Omen_Ins_Public, mAsk.SeekLargeInt(_Tag_Player), mAsk.SeekInt(_Tag_Mode));
    return Send_Read(true, step);
}

uint32_t CPlayerServer::Ins_Player_Set_OmenFood(const CEngRspHandler& step) {
    Start_Ask(_Ins_Omen_Ins_SetFood, 0, 0);
    for (uint16_t tag : {uint16_t{54}, uint16_t{_Tag_Data}}) {
        uint32_t len = 0;
        if (const unsigned char* v = mAsk.SeekData(tag, &len)) m_pAsk->AddTLV(tag, v, len);
    }
    return Send_Read(true, step);
}

uint32_t CPlayerServer::Ins_Player_Get_OmenRank(const CEngRspHandler& step) {
    Start_Ask(_Ins_Omen_Ins_Rank, mAsk.SeekLargeInt(_Tag_Player), mAsk.SeekInt(_Tag_Mode));
    return Send_Read(true, step);
}

uint32_t CPlayerServer::Ins_Player_Get_OmenUp(const CEngRspHandler& step) {
    Start_Ask(_Ins_Omen_Ins_Up, 0, mAsk.SeekInt(_Tag_Mode));
    Copy_Tag(mAsk, *m_pAsk, _Tag_Friend, 8, true);
    Copy_Tag(mAsk, *m_pAsk, _Tag_Type, 1, true);
    Copy_Tag(mAsk, *m_pAsk, _Tag_Time, 4, true);
    return Send_Read(true, step);
}

uint32_t CPlayerServer::Ins_Fish_Ins_SetInfo(const CEngRspHandler& step) {
    Start_Ask(_Ins_Fish_Ins_SetInfo, 0, 0);
    if (uint32_t v = mAsk.SeekInt(_Tag_Birthday)) m_pAsk->AddInt(_Tag_Birthday, v);
    for (uint16_t tag : {uint16_t{_Tag_Gender}, uint16_t{_Tag_Zodiac}, uint16_t{_Tag_Horoscope}})
        if (uint32_t v = mAsk.SeekInt(tag)) m_pAsk->AddChar(tag, static_cast<uint8_t>(v));
    if (uint32_t v = mAsk.SeekInt(_Tag_Surname))
        m_pAsk->AddShort(_Tag_Surname, static_cast<uint16_t>(v));
    return Send_Set(true, step);
}

uint32_t CPlayerServer::Ins_Fish_Ins_GetInfo(const CEngRspHandler& step) {
    Start_Ask(_Ins_Fish_Ins_GetInfo, mAsk.SeekLargeInt(_Tag_Code), mAsk.SeekInt(_Tag_Mode));
    return Send_Read(true, step);
}

uint32_t CPlayerServer::Ins_Collect_Get_List(const CEngRspHandler& step) {
    Start_Ask(_Ins_Collect_Get_List, 0, mAsk.SeekInt(_Tag_Mode));
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Read(false, step);
}

uint32_t CPlayerServer::Ins_Collect_Set_Square(const CEngRspHandler& step) {
    Start_Ask(_Ins_Collect_Set_Square, 0, 0);
    Copy_Tag(mAsk, *m_pAsk, 178, 4, true);
    Copy_Tag(mAsk, *m_pAsk, 177, 4, true);
    Copy_Tag(mAsk, *m_pAsk, _Tag_Code, 8, true);
    return Send_Set(true, step);
}

uint32_t CPlayerServer::Ins_Operator_Ins_OperatorRole(const CEngRspHandler& step) {
    Start_Ask(_Ins_Operator_Ins_OperatorRole, 0, 0);
    Copy_Tag(mAsk, *m_pAsk, _Tag_Type, 1, false);
    return Send_Read(false, step);
}

uint32_t CPlayerServer::Ins_Operator_Ins_GetLicense(const CEngRspHandler& step) {
    Start_Ask(_Ins_Operator_Ins_GetLicense, 0, 0);
    Copy_Tag(mAsk, *m_pAsk, 692, 1, false);
    Copy_Tag(mAsk, *m_pAsk, _Tag_Flag, 1, false);
    return Send_Read(false, step);
}

uint32_t CPlayerServer::Ins_Operator_Ins_List(const CEngRspHandler& step) {
    Start_Ask(_Ins_Operator_Ins_List, mAsk.SeekLargeInt(_Tag_Code), 0);
    return Send_Read(false, step);
}

uint32_t CPlayerServer::Ins_Operator_Ins_Public(const CEngRspHandler& step) {
    Start_Ask(_Ins_Operator_Ins_Public, mAsk.SeekLargeInt(_Tag_Code), mAsk.SeekInt(_Tag_Mode));
    return Send_Ask(true, nullptr,
                    [this, step](uint32_t status, CEngRetPacket* ret, void* ctx) -> CEngRspData {
                        mRsp.Reset();
                        mRsp.m_nStatus = status;
                        if (step) return step(status, ret, ctx);
                        if (status == 0 && ret) {
                            if (const char* s = ret->SeekString(_Tag_Name))
                                mRsp.AddString(_Tag_Name, s);
                            mRsp.AddInt(_Tag_Time, ret->SeekInt(_Tag_Time));
                            mRsp.AddLargeInt(_Tag_Region, ret->SeekLargeInt(_Tag_Region));
                        }
                        return mRsp;
                    });
}

uint32_t CPlayerServer::Ins_Operator_Ins_SetInfo(const CEngRspHandler& step) {
    Start_Ask(_Ins_Operator_Ins_SetInfo, 0, mAsk.SeekInt(_Tag_Mode));
    Copy_Tag(mAsk, *m_pAsk, _Tag_Region, 8, true);
    return Send_Ask(true, nullptr,
                    [this, step](uint32_t status, CEngRetPacket* ret, void* ctx) -> CEngRspData {
                        mRsp.Reset();
                        mRsp.m_nStatus = status;
                        if (step) return step(status, ret, ctx);
                        if (status == 0 && ret)
                            if (const char* s = ret->SeekString(_Tag_Phone))
                                mRsp.AddString(_Tag_Phone, s);
                        return mRsp;
                    });
}

uint32_t CPlayerServer::Ins_Operator_Ins_SetLicense(const CEngRspHandler& step) {
    Start_Ask(_Ins_Operator_Ins_SetLicense, 0, mAsk.SeekInt(_Tag_Mode));
    Copy_Tag(mAsk, *m_pAsk, _Tag_Time, 4, true);
    Copy_Tag(mAsk, *m_pAsk, 692, 1, true);
    Copy_Tag(mAsk, *m_pAsk, _Tag_Code, 8, true);
    Copy_Tag(mAsk, *m_pAsk, _Tag_Player, 8, true);
    return Send_Set(true, step);
}

uint32_t CPlayerServer::Ins_Operator_Ins_SetIssuer(const CEngRspHandler& step) {
    Start_Ask(_Ins_Operator_Ins_SetIssuer, mAsk.SeekLargeInt(_Tag_Code), 0);
    Copy_Tag(mAsk, *m_pAsk, _Tag_Issuer, 8, true);
    return Send_Read(true, step);
}

uint32_t CPlayerServer::Ins_Operator_Ins_Vest(const CEngRspHandler& step) {
    Start_Ask(_Ins_Operator_Ins_Vest, 0, mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddString(_Tag_NickName,
                      mAsk.SeekString(_Tag_NickName) ? mAsk.SeekString(_Tag_NickName) : "");
    m_pAsk->AddString(_Tag_Name, mAsk.SeekString(_Tag_Name) ? mAsk.SeekString(_Tag_Name) : "");
    return Send_Read(true, step);
}

uint32_t CPlayerServer::Ins_Player_Set_Phonebook_AllowByPhone(const CEngRspHandler& step) {
    Start_Ask(_Ins_Chat_Set_Phonebook_AllowByPhone, 0, 0);
    Copy_Tag(mAsk, *m_pAsk, _Tag_Flag, 1, true);
    return Send_Set(true, step);
}

uint32_t CPlayerServer::Ins_Player_Set_Phonebook_Enable(const CEngRspHandler& step) {
    Start_Ask(_Ins_Chat_Set_Phonebook_Enable, 0, 0);
    Copy_Tag(mAsk, *m_pAsk, _Tag_Flag, 1, true);
    return Send_Set(true, step);
}

uint32_t CPlayerServer::Ins_Player_Set_Safe(const CEngRspHandler& step) {
    uint32_t param = mAsk.SeekInt(_Tag_Mode);
    Start_Ask(_Ins_Chat_Set_Step, 0, param);
    if (param == kSafeParam) Copy_Tag(mAsk, *m_pAsk, _Tag_Safe, 1, false);
    return Send_Set(true, step);
}

uint32_t CPlayerServer::Ins_Player_Set_Step(const CEngRspHandler& step) {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    Start_Ask(_Ins_Chat_Set_Step, mAsk.SeekLargeInt(_Tag_Account), kind);
    for (const Player_Step_Switch& s : kPlayerSwitches)
        if (s.nKind == kind && kind <= 255 && mAsk.SeekTLV(s.nSet))
            m_pAsk->AddChar(s.nSet, mAsk.SeekChar(s.nSet));
    return Send_Set(true, step);
}

uint32_t CPlayerServer::Ins_Player_Get_InfoA(const CEngRspHandler& step) {
    Start_Ask(_Ins_Chat_Get_Step, mAsk.SeekLargeInt(_Tag_Account), mAsk.SeekInt(_Tag_Mode));
    return Send_Read(true, step);
}

uint32_t CPlayerServer::Ins_Player_Get_General(const CEngRspHandler& step) {
    Start_Ask(_Ins_Chat_Get_General, mAsk.SeekLargeInt(_Tag_Player), mAsk.SeekInt(_Tag_Mode));
    return Send_Read(true, step);
}

uint32_t CPlayerServer::Ins_Relay(uint32_t ins, uint16_t drop, bool allowUdp,
                                  const CEngRspHandler& step) {
    CDriveTLV body(mAsk);
    uint64_t target = 0;
    uint32_t param = 0;
    if (drop && body.SeekTLV(drop)) {
        if (drop == _Tag_Code) target = body.GetLargeInt();
        if (drop == _Tag_Mode) param = body.GetInt();
        body.DeleteValue(body.GetValue(), body.GetTagLen());
    }
    Start_Ask(ins, target, param);
    if (body.GetLen()) m_pAsk->SetData(body.GetBuf(), body.GetLen());
    return Send_Ask(allowUdp, nullptr,
                    [this, step](uint32_t status, CEngRetPacket* ret, void* ctx) -> CEngRspData {
                        mRsp.Reset();
                        mRsp.m_nStatus = status;
                        if (step) return step(status, ret, ctx);
                        if (status == 0 && ret && ret->GetLen())
                            mRsp.SetData(ret->GetBuf(), ret->GetLen());
                        return mRsp;
                    });
}

uint32_t CPlayerServer::Ins_Annual_Ins_Gas(const CEngRspHandler& step) {
    Start_Ask(_Ins_Annual_Ins_Gas, 0, 0);
    Copy_Tag(mAsk, *m_pAsk, _Tag_Entity, 8, true);
    return Send_Set(true, step);
}

uint32_t CPlayerServer::Ins_Annual_Ins_Public(const CEngRspHandler& step) {
    Start_Ask(_Ins_Annual_Ins_Public, mAsk.SeekLargeInt(_Tag_Code), mAsk.SeekInt(_Tag_Mode));
    return Send_Read(true, step);
}

void CPlayerServer::On_Ins() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Player_Get_Omen:
            Ins_Player_Get_Omen(nullptr);
            break;
        case _Cmd_Player_Set_PlayerInfo:
            Ins_Fish_Ins_SetInfo(nullptr);
            break;
        case _Cmd_Player_Get_PlayerInfo:
            Ins_Fish_Ins_GetInfo(nullptr);
            break;
        case _Cmd_Player_Get_PlayerSystemRole:
        case _Cmd_Player_Get_SquareLicense:
        case _Cmd_Player_Get_Phone:
        case _Cmd_Player_Get_HamletList:
            Ins_Collect_Get_List(nullptr);
            break;
        case _Cmd_Player_Get_PlayerEntityRole:
            Ins_Operator_Ins_OperatorRole(nullptr);
            break;
        case _Cmd_Player_Get_License:
            Ins_Operator_Ins_GetLicense(nullptr);
            break;
        case _Cmd_Player_Set_Phonebook_AllowByPhone:
            Ins_Player_Set_Phonebook_AllowByPhone(nullptr);
            break;
        case _Cmd_Player_Set_Square:
            Ins_Collect_Set_Square(nullptr);
            break;
        case _Cmd_Player_Set_Step:
            Ins_Player_Set_Step(nullptr);
            break;
        case _Cmd_Player_Get_Step:
            Ins_Player_Get_InfoA(nullptr);
            break;
        case _Cmd_Player_Get_PlayerID:
            Ins_Operator_Ins_Public(nullptr);
            break;
        case _Cmd_Player_Set_Safe:
            Ins_Player_Set_Safe(nullptr);
            break;
        case _Cmd_Player_Set_OmeFood:
            Ins_Player_Set_OmenFood(nullptr);
            break;
        case _Cmd_Player_Set_Vest:
            Ins_Operator_Ins_Vest(nullptr);
            break;
        case _Cmd_Operaor_SetInfo:
            Ins_Operator_Ins_SetInfo(nullptr);
            break;
        case _Cmd_Player_Set_Phonebook_Enable:
            Ins_Player_Set_Phonebook_Enable(nullptr);
            break;
        case _Cmd_Player_SetLicense:
            Ins_Operator_Ins_SetLicense(nullptr);
            break;
        case _Cmd_Player_Get_OperatorList:
            Ins_Operator_Ins_List(nullptr);
            break;
        case _Cmd_Player_Get_OmenRank:
            Ins_Player_Get_OmenRank(nullptr);
            break;
        case _Cmd_Player_Get_OmenUp:
            Ins_Player_Get_OmenUp(nullptr);
            break;
        case _Cmd_Player_Get_General:
            Ins_Player_Get_General(nullptr);
            break;
        case _Cmd_Player_SetIssuer:
            Ins_Operator_Ins_SetIssuer(nullptr);
            break;
        case _Cmd_Wave_Trip_Wind:
            Ins_Relay(_Ins_Wave_Trip_Wind, 0, true, nullptr);
            break;
        case _Cmd_Wave_Trip_Water:
            Ins_Relay(_Ins_Wave_Trip_Water, 0, true, nullptr);
            break;
        case _Cmd_Wave_Trip_Fish:
            Ins_Relay(_Ins_Wave_Trip_Fish, 0, true, nullptr);
            break;
        case _Cmd_Fish_Trip_Accept:
            Ins_Relay(_Ins_Fish_Trip_Accept, _Tag_Code, true, nullptr);
            break;
        case _Cmd_Player_Annual_Gas:
            Ins_Annual_Ins_Gas(nullptr);
            break;
        case _Cmd_Player_Food_Friend:
        case _Cmd_Player_Food_Cookie:
        case _Cmd_Player_Food_Face:
        case _Cmd_Player_Food_Rob:
        case _Cmd_Player_Food_Steal:
        case _Cmd_Player_Collect_GetHello:
        case _Cmd_Player_Food_Bail:
        case _Cmd_Player_Food_Bonus:
        case _Cmd_Player_Food_BailRecycle:
            Ins_Collect_Food(mAsk.m_nCmd, nullptr);
            break;
        case _Cmd_Player_Collect_Hello:
            Start_Ask(_Ins_Collect_Set_Greet, 0, mAsk.SeekInt(_Tag_Mode));
            Copy_Tag(mAsk, *m_pAsk, _Tag_Flag, 4, true);
            Send_Set(true, nullptr);
            break;
        case _Cmd_Player_Get_Famous:
            Ins_Annual_Ins_Public(nullptr);
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}
