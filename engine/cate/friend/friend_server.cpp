// The friend module's server requests and the direct (server-level) dispatcher.
#include "engine/cate/friend/friend_main.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_store_log.h"

void CFriendServer::Begin_Ins(uint32_t ins, uint64_t target, uint32_t param) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(target);
    m_pAsk->Set_Param(param);
}

uint32_t CFriendServer::Send(bool udp, const CEngRspHandler& cb, bool body) {
    return Send_Ask(udp, nullptr, [this, cb, body](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (cb) return cb(status, ret, ctx);
        if (body && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CFriendServer::On_Ins() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Friend_List_Friend:
            Ins_Friend_List_Friend(nullptr);
            break;
        case _Cmd_Friend_Ask:
            Ins_Friend_Ask(nullptr);
            break;
        case _Cmd_Friend_Ack:
            Ins_Friend_Ack(nullptr);
            break;
        case _Cmd_Friend_Reply:
            Ins_Friend_Reply(nullptr);
            break;
        case _Cmd_Friend_Del:
            Ins_Friend_Del(nullptr);
            break;
        case _Cmd_Friend_List_Note:
            Ins_Friend_List_Note(nullptr);
            break;
        case _Cmd_Friend_Set:
            Ins_Friend_Set(nullptr);
            break;
        case _Cmd_Friend_Get_Friend:
            Ins_Friend_Get_Friend(nullptr);
            break;
        case _Cmd_Friend_Get_Note:
            Ins_Friend_Get_Note(nullptr);
            break;
        case _Cmd_Friend_Get_Link:
        case _Cmd_Friend_List_Link:
            break;
        case _Cmd_Friend_Set_Team:
            Ins_Friend_Set_Team(nullptr);
            break;
        case _Cmd_Friend_Team_Join:
            Ins_Friend_Team_Join(nullptr);
            break;
        case _Cmd_Friend_List_Team:
            Ins_Friend_List_Team(nullptr);
            break;
        case _Cmd_Friend_Get_Team:
            Ins_Friend_Get_Team(nullptr);
            break;
        case _Cmd_Friend_Symbol:
            Ins_Friend_Symbol(nullptr);
            break;
        case _Cmd_Friend_List_Symbol:
            Ins_Friend_List_Symbol(nullptr);
            break;
        case _Cmd_Friend_Send_Seal:
            Ins_Friend_Seal(nullptr);
            break;
        case _Cmd_Friend_Correct_Seal:
            Ins_Friend_Correct_Seal(nullptr);
            break;
        case _Cmd_Friend_Check:
            Ins_Friend_Check(nullptr);
            break;
        case _Cmd_Friend_Buy_Seal:
            Ins_Friend_Buy_Seal(nullptr);
            break;
        case _Cmd_Friend_Reset_Rank:
            Ins_Friend_Reset_Rank(nullptr);
            break;
        case _Cmd_Friend_List_Code:
            Ins_Friend_List_Code(nullptr);
            break;
        case _Cmd_Friend_Max:
            Ins_Friend_Max(nullptr);
            break;
        case _Cmd_Friend_UpdateTime:
            Ins_Friend_UpdateTime(nullptr);
            break;
        case _Cmd_Friend_Seal_Detail:
            Ins_Friend_Seal_Detail(nullptr);
            break;
        case _Cmd_Friend_Del_All:
            Ins_Friend_Del_All(nullptr);
            break;
        case _Cmd_Friend_Symbol_Public:
            Ins_Friend_Symbol_Public(nullptr);
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

uint32_t CFriendServer::Ins_Friend_Ask(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Ask, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    m_pAsk->AddString(_Tag_Detail, mAsk.SeekString(_Tag_Detail));
    m_pAsk->AddChar(friend_tag::Request_Extra1, mAsk.SeekChar(friend_tag::Request_Extra1));
    // The user's own index letter rides along when the name answer gave one.
    if (mAsk.SeekTLV(_Tag_By)) m_pAsk->AddInt(_Tag_By, mAsk.GetInt());
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Ack(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Ack, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    m_pAsk->AddChar(friend_tag::Request_Extra1, mAsk.SeekChar(friend_tag::Request_Extra1));
    m_pAsk->AddChar(friend_tag::Request_Extra2, mAsk.SeekChar(friend_tag::Request_Extra2));
    if (mAsk.SeekTLV(_Tag_My)) m_pAsk->AddInt(_Tag_My, mAsk.GetInt());
    if (mAsk.SeekTLV(_Tag_By)) m_pAsk->AddInt(_Tag_By, mAsk.GetInt());
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Set(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Set, mAsk.SeekLargeInt(_Tag_Account), mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    if (mAsk.SeekTLV(_Tag_NickName)) {
        m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
        // The note's index letter goes only when the name had a spelling to take it from.
        if (mAsk.SeekTLV(_Tag_My)) m_pAsk->AddInt(_Tag_My, mAsk.GetInt());
    }
    for (uint16_t tag : {uint16_t(friend_tag::Score_Sent), uint16_t(friend_tag::Notice_Off),
                         uint16_t(friend_tag::Score_Received), uint16_t(friend_tag::Black_Value),
                         uint16_t(friend_tag::Sound_Off), uint16_t(friend_tag::Vibrate_Off)})
        if (mAsk.SeekTLV(tag)) m_pAsk->AddChar(tag, mAsk.SeekChar(tag));
    return Send(false, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Del(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Del, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Reply(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Reply, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    m_pAsk->AddString(_Tag_Detail, mAsk.SeekString(_Tag_Detail));
    m_pAsk->AddLargeInt(_Tag_My, mAsk.SeekLargeInt(_Tag_My));
    m_pAsk->AddLargeInt(_Tag_By, mAsk.SeekLargeInt(_Tag_By));
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Check(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Check, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Max(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Max, mAsk.SeekLargeInt(_Tag_Code), mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddShort(_Tag_Limit, mAsk.SeekShort(_Tag_Limit));
    return Send_Ask(true, nullptr, [this, cb](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        if (status == 0 && ret)
            DRIVE_LOG("friend limit %u, count %u", ret->SeekShort(_Tag_Limit),
                      ret->SeekShort(_Tag_Count));
        return cb ? cb(status, ret, ctx) : mRsp;
    });
}

uint32_t CFriendServer::Ins_Friend_UpdateTime(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_UpdateTime, mAsk.SeekLargeInt(_Tag_Account), mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_List_Friend(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_List_Friend, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddInt(_Tag_Time, mAsk.SeekInt(_Tag_Time));
    m_pAsk->AddInt(_Tag_Start, mAsk.SeekInt(_Tag_Start));
    return Send(false, cb, true);
}

uint32_t CFriendServer::Ins_Friend_List_Note(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_List_Note, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddInt(_Tag_Time, mAsk.SeekInt(_Tag_Time));
    m_pAsk->AddInt(_Tag_Start, mAsk.SeekInt(_Tag_Start));
    return Send(false, cb, true);
}

uint32_t CFriendServer::Ins_Friend_Get_Friend(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Get_Friend, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Get_Note(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Get_Note, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_List_Code(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_List_Code, mAsk.SeekLargeInt(_Tag_Account));
    return Send_Ask(false, nullptr, [this, cb](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return cb ? cb(status, ret, ctx) : mRsp;
    });
}

uint32_t CFriendServer::Ins_Friend_Del_All(const CEngRspHandler& cb) {
    Begin_Ins(_Dat_Friend_Del_All, mAsk.SeekLargeInt(_Tag_Account));
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Set_Team(const CEngRspHandler& cb) {
    uint32_t op = mAsk.SeekInt(_Tag_Mode);
    Begin_Ins(_Ins_Friend_Set_Team, mAsk.SeekLargeInt(_Tag_Account), op);
    if (op == 1) {
        m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    } else if (op == 2) {
        m_pAsk->AddInt(_Tag_Friend_Team, mAsk.SeekInt(_Tag_Friend_Team));
        m_pAsk->AddString(friend_tag::Team_Rename, mAsk.SeekString(friend_tag::Team_Rename));
    } else if (op == 3) {
        m_pAsk->AddInt(_Tag_Friend_Team, mAsk.SeekInt(_Tag_Friend_Team));
    }
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Team_Join(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Team_Join, mAsk.SeekLargeInt(_Tag_Account), mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddInt(_Tag_Friend_Team, mAsk.SeekInt(_Tag_Friend_Team));
    for (int ok = mAsk.SeekTLV(_Tag_Friend); ok; ok = mAsk.NextTLV()) {
        uint32_t len = 0;
        const unsigned char* v = mAsk.GetData(&len);
        m_pAsk->AddTLV(_Tag_Friend, v, v ? len : 0);
    }
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_List_Team(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_List_Team, mAsk.SeekLargeInt(_Tag_Account));
    return Send(false, cb, true);
}

uint32_t CFriendServer::Ins_Friend_Get_Team(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Get_Team, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddInt(_Tag_Friend_Team, mAsk.SeekInt(_Tag_Friend_Team));
    return Send(true, cb, true);
}

uint32_t CFriendServer::Ins_Friend_Symbol(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Symbol, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    m_pAsk->AddShort(friend_tag::Symbol_Type, mAsk.SeekShort(friend_tag::Symbol_Type));
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_List_Symbol(const CEngRspHandler& cb) {
    uint32_t op = mAsk.SeekInt(_Tag_Mode);
    Begin_Ins(_Ins_Friend_List_Symbol, mAsk.SeekLargeInt(_Tag_Account), op);
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    if (op == 2 || op == 3)
        m_pAsk->AddShort(friend_tag::Symbol_Type, mAsk.SeekShort(friend_tag::Symbol_Type));
    return Send(false, cb, true);
}

uint32_t CFriendServer::Ins_Friend_Symbol_Public(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Symbol_Public, mAsk.SeekLargeInt(_Tag_Player));
    return Send(false, cb, true);
}

uint32_t CFriendServer::Ins_Friend_Seal(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Seal, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    m_pAsk->AddChar(friend_tag::Seal_Day, mAsk.SeekChar(friend_tag::Seal_Day));
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Correct_Seal(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Correct_Seal, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    m_pAsk->AddChar(friend_tag::Seal_Day, mAsk.SeekChar(friend_tag::Seal_Day));
    m_pAsk->AddChar(_Tag_Flag, mAsk.SeekChar(_Tag_Flag));
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Buy_Seal(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Buy_Seal, mAsk.SeekLargeInt(_Tag_Account), mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    m_pAsk->AddInt(_Tag_Count, mAsk.SeekInt(_Tag_Count));
    m_pAsk->AddInt(friend_tag::Buy_Price, mAsk.SeekInt(friend_tag::Buy_Price));
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Reset_Rank(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Reset_Rank, mAsk.SeekLargeInt(_Tag_Account));
    return Send(true, cb, false);
}

uint32_t CFriendServer::Ins_Friend_Seal_Detail(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Friend_Seal_Detail, mAsk.SeekLargeInt(_Tag_Account), mAsk.SeekInt(_Tag_Mode));
    return Send(true, cb, true);
}
