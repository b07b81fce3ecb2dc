// The module's server requests: each turns the current command into one request packet and
// sends it; on the direct server path (no continuation) the answer goes to the client as built
// here.
#include <cstring>

#include "engine/cate/weel/weel_main.h"
#include "engine/main/engine_packet.h"

namespace {

// Reads a little-endian field of a raw record.
template <class T>
T Get(const unsigned char* p, uint32_t at) {
    T v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

}  // namespace

void CWeelServer::On_Ins() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Weel_List:
            Ins_Weel_List(nullptr);
            break;
        case _Cmd_Weel_Harvest:
            Ins_Weel_Harvet(nullptr);
            break;
        case _Cmd_Weel_GetFecord:
            Ins_Weel_GetFecord(nullptr);
            break;
        case _Cmd_Weel_GetSettle:
            Ins_Weel_GetSettle(nullptr);
            break;
        case _Cmd_Weel_Recycle:
            Ins_Weel_Recycle(nullptr);
            break;
        case _Cmd_Weel_GetRoamFecord:
            Ins_Weel_GetRoamFecord(nullptr);
            break;
        case _Cmd_Weel_Captured:
            Ins_Fish_Ins_Captrued(nullptr);
            break;
        case _Cmd_Weel_SetCaptured:
            Ins_Fish_Ins_SetCaptured(nullptr);
            break;
        case _Cmd_Weel_GetSalt:
            Ins_Weel_Ins_Salt(nullptr);
            break;
        case _Cmd_Weel_Chat_GetSeal:
            Ins_Weel_Chat_GetSeal(nullptr);
            break;
        case _Cmd_Fish_ModifySettle:
            Ins_Fish_Ins_ModifySettle(nullptr);
            break;
        case _Cmd_Record_Stats:
            Ins_Record_Ins_Stats(nullptr);
            break;
        case _Cmd_Weel_SettleGetEntity:
            Ins_Settle_Get_Entity(nullptr);
            break;
        case _Cmd_Weel_SettleGetRoamEntity:
            Ins_Settle_Get_RoamEntity(nullptr);
            break;
        case _Cmd_Weel_SendFish:
            Ins_Fish_Ins_Send(nullptr);
            break;
        case _Cmd_Fish_Ins_SendSafty:
            Ins_Fish_Ins_SendSafty(nullptr);
            break;
        case _Cmd_Weel_KnockFish:
            Ins_Fish_Ins_Knock(nullptr);
            break;
        case _Cmd_Fish_Ins_CleanMoto:
            Ins_Fish_Ins_CleanMoto(nullptr);
            break;
        case _Cmd_Fish_NoFish:
            Ins_Fish_Ins_NoFish(nullptr);
            break;
        case _Cmd_Fish_SignUp:
            Ins_Fish_Ins_SignUp(nullptr);
            break;
        case _Cmd_Weel_FishMove:
            Ins_Fish_Ins_Move(nullptr);
            break;
        case _Cmd_Fish_Ins_GetDaily:
            Ins_Fish_Ins_GetDaily(nullptr);
            break;
        case _Cmd_Weel_GetSetPhoto:
            Ins_Fish_Ins_SetPhone(nullptr);
            break;
        case _Cmd_Fish_Ins_GetBitList:
            Ins_Chain_Bit_List(nullptr);
            break;
        case _Cmd_Fish_Ins_SaltEx:
            Ins_Fish_Ins_SaltEx(nullptr);
            break;
        case _Cmd_Fish_SaltReceive:
            Ins_Fish_Ins_SaltGet(nullptr);
            break;
        case _Cmd_Weel_Tank:
            Ins_Fish_Ins_Tank(nullptr);
            break;
        case _Cmd_Weel_TankFish:
            Ins_Fish_Tank_Fish(nullptr);
            break;
        case _Cmd_Weel_TankList:
            Ins_Fish_Tank_List(nullptr);
            break;
        case _Cmd_Weel_TankHarvest:
            Ins_Fish_Tank_Harvest(nullptr);
            break;
        case _Cmd_weel_SetDaily:
            Ins_Pall_Sale_SetDaily(nullptr);
            break;
        case _Cmd_weel_GetDaily:
            Ins_Pall_Sale_GetDaily(nullptr);
            break;
        case _Cmd_Weel_GetUserDaily:
            Ins_Pall_Sale_GetUserDaily(nullptr);
            break;
        case _Cmd_Weel_GetPoolAndPort:
            Ins_Pall_Sale_GetPoolAndPort(nullptr);
            break;
        case _Cmd_Weel_SetPoolAndPort:
            Ins_Pall_Sale_SetPoolAndPort(nullptr);
            break;
        case _Cmd_Weel_GetSysPool_Port_Profit:
            Ins_Pall_Sale_GetSysPool_Port_Profit(nullptr);
            break;
        case kCmd_Chain_Bit_EntityList:
            Ins_Chain_Bit_EntityList(nullptr);
            break;
        case kCmd_Chain_Bit_Merge:
            Ins_Chain_Bit_Merge(nullptr);
            break;
        case kCmd_Chain_Bit_Send:
            Ins_Chain_Bit_Send(nullptr);
            break;
        case _Cmd_Weel_Payment_Entry:
            Ins_Payment_Entry(nullptr);
            break;
        case _Cmd_Weel_Payment_FriendInfo:
            Ins_Payment_FriendInfo(nullptr);
            break;
        case _Cmd_Weel_Payment_SetPasswd:
            Ins_Payment_SetPasswd(nullptr);
            break;
        case _Cmd_Weel_Payment_ForgotPasswd:
            Ins_Payment_ForgotPasswd(nullptr);
            break;
        case _Cmd_Weel_Payment_VerifySms:
            Ins_Payment_VerifySms(nullptr);
            break;
        case _Cmd_Weel_Payment_SignBankAcc:
            Ins_Payment_SignBankAcc(nullptr);
            break;
        case _Cmd_Weel_Payment_UnSignBankAcc:
            Ins_Payment_UnSignBankAcc(nullptr);
            break;
        case _Cmd_Weel_Payment_AccountRecharge:
            Ins_Payment_AccountRecharge(nullptr);
            break;
        case _Cmd_Weel_Payment_AccountToBank:
            Ins_Payment_AccountToBank(nullptr);
            break;
        case _Cmd_Weel_Payment_AccountTransfer:
            Ins_Payment_AccountTransfer(nullptr);
            break;
        case _Cmd_Weel_Payment_AccountConsumer:
            Ins_Payment_AccountConsumer(nullptr);
            break;
        case _Cmd_Weel_Payment_RealName:
            Ins_Payment_RealName(nullptr);
            break;
        case _Cmd_Weel_Payment_QueryBank:
            Ins_Payment_QueryBank(nullptr);
            break;
        case _Cmd_Weel_Payment_QueryBranch:
            Ins_Payment_QueryBranch(nullptr);
            break;
        case _Cmd_Weel_Payment_QueryArea:
            Ins_Payment_QueryArea(nullptr);
            break;
        case _Cmd_Weel_Payment_QuerySignBankAcct:
            Ins_Payment_QuerySignBankAcct(nullptr);
            break;
        case _Cmd_Weel_Payment_Upload:
            Ins_Payment_FileUpload(nullptr);
            break;
        case _Cmd_Weel_Payment_QueryTradeList:
            Ins_Payment_QueryTradeList(nullptr);
            break;
        case _Cmd_Weel_Payment_QueryTradeDetail:
            Ins_Payment_QueryTradeDetail(nullptr);
            break;
        case _Cmd_Weel_Cash_SetOrder:
            Ins_Cash_Cart_VeltoSetOrder(nullptr);
            break;
        case _Cmd_Weel_Payment_ValidatePasswd:
            Ins_Payment_ValidatePasswd(nullptr);
            break;
        case _Cmd_Weel_Payment_GesturePasswd:
            Ins_Payment_SetGesturePasswd(nullptr);
            break;
        case _Cmd_Weel_Payment_ChangePhone:
            Act_Payment_ChangePhone(nullptr);
            break;
        case _Cmd_Weel_Payment_GetFile:
            Ins_Payment_GetFile(nullptr);
            break;
        default:
            Not_Support_Cmd();
    }
}

// Basket.

uint32_t CWeelServer::Ins_Weel_List(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_Weel);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    m_pAsk->AddInt(kTagWeel_Time, mAsk.SeekInt(kTagWeel_Time));
    m_pAsk->AddInt(kTagWeel_Index, mAsk.SeekInt(kTagWeel_Index));
    m_pAsk->AddInt(kTagWeel_Count, mAsk.SeekInt(kTagWeel_Count));
    if (step) return Send_Weel(false, step);
    return Send_Weel(false, [this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        mRsp.AddInt(kTagWeel_More, ret->SeekInt(kTagWeel_More));
        mRsp.AddInt(kTagWeel_Time, ret->SeekInt(kTagWeel_Time));
        for (int ok = ret->SeekTLV8(kTagWeel_Record); ok; ok = ret->NextTLV8()) {
            uint32_t len = 0;
            const unsigned char* f = ret->GetData(&len);
            if (!f || len < kWeel_Fish_Size) continue;
            uint32_t w8 = Get<uint32_t>(f, 8);
            uint64_t w88 = Get<uint64_t>(f, 88);
            CDriveTLV t;
            t.AddLargeInt(_Tag_Code, Get<uint64_t>(f, 0));
            t.AddInt(_Tag_Type, w8 >> 8);
            t.AddInt(0x1300, (w8 >> 4) & 0xF);
            t.AddInt(_Tag_Kind, (w8 >> 2) & 3);
            t.AddInt(0x1301, static_cast<uint32_t>(w88 >> 62));
            t.AddInt(0x1305, (w8 >> 1) & 1);
            t.AddInt(0x1302, Get<uint32_t>(f, 16));
            t.AddInt(_Tag_Time, Get<uint32_t>(f, 20));
            t.AddInt(0x1304, static_cast<uint32_t>(w88 & 3));
            t.AddLargeInt(_Tag_EntityCode, Get<uint64_t>(f, 24));
            t.AddLargeInt(0x1306, Get<uint64_t>(f, 40));
            t.AddLargeInt(_Tag_Player, Get<uint64_t>(f, 48));
            t.AddLargeInt(_Tag_Product, Get<uint64_t>(f, 56));
            t.AddLargeInt(_Tag_Dialog_Last, Get<uint64_t>(f, 64));
            t.AddLargeInt(_Tag_Room, Get<uint64_t>(f, 72));
            mRsp.AddTLV(kTagWeel_Item, t.GetBuf(), t.GetLen());
        }
        return mRsp;
    });
}

uint32_t CWeelServer::Ins_Weel_Harvet(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_Harvest);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    m_pAsk->AddLargeInt(kTagWeel_Fish, mAsk.SeekLargeInt(kTagWeel_Fish));
    m_pAsk->AddInt(kTagWeel_Option, mAsk.SeekInt(kTagWeel_Option));
    if (step) return Send_Weel(true, step);
    return Send_Weel(true, [this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret || !ret->SeekTLV8(kTagWeel_Item)) return mRsp;
        uint32_t len = 0;
        const unsigned char* b = ret->GetData(&len);
        if (!b || len < 48) return mRsp;
        mRsp.AddLargeInt(_Tag_Player, Get<uint64_t>(b, 0));
        const uint16_t tags[] = {kTagWeel_More, 0x2A0, 0x2A1, kTagWeel_Record, _Tag_Size};
        for (uint32_t i = 0; i < 5; ++i)
            mRsp.AddInt(tags[i], static_cast<uint32_t>(Get<uint64_t>(b, 8 * (i + 1))));
        return mRsp;
    });
}

uint32_t CWeelServer::Ins_Weel_GetSettle(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Settle_Ins_GetSettle);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Weel_Recycle(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_Recycle);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    if (step) return Send_Weel(true, step);
    return Send_Weel(true, [this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret) mRsp.AddInt(kTagWeel_More, ret->SeekInt(kTagWeel_More));
        return mRsp;
    });
}

namespace {

// A bill page re-encoded for a caller without a continuation.
void Bills_Direct(CEngRspData& out, CEngRetPacket* ret) {
    out.AddInt(kTagWeel_More, ret->SeekInt(kTagWeel_More));
    out.AddInt(kTagWeel_Time, ret->SeekInt(kTagWeel_Time));
    for (int ok = ret->SeekTLV8(kTagWeel_Item); ok; ok = ret->NextTLV8()) {
        uint32_t len = 0;
        const unsigned char* b = ret->GetData(&len);
        if (!b || len < kWeel_Bill_Size) continue;
        uint32_t flags = Get<uint32_t>(b, 8);
        CDriveTLV t;
        t.AddLargeInt(_Tag_Code, Get<uint64_t>(b, 0));
        t.AddInt(_Tag_Type, (flags >> 1) & 0xFFFF);
        t.AddLargeInt(_Tag_From, Get<uint64_t>(b, 24));
        t.AddLargeInt(_Tag_Taker, Get<uint64_t>(b, 24));
        t.AddInt(kTagWeel_More, static_cast<uint32_t>(Get<uint64_t>(b, 32)));
        t.AddInt(_Tag_P1, (flags >> 25) & 0xF);
        t.AddInt(kTagWeel_Time, Get<uint32_t>(b, 12));
        out.AddTLV(kTagWeel_Item, t.GetBuf(), t.GetLen());
    }
}

}  // namespace

uint32_t CWeelServer::Ins_Weel_GetFecord(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Record_Ins_Fecord);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    m_pAsk->AddInt(kTagWeel_Begin, mAsk.SeekInt(kTagWeel_Begin));
    m_pAsk->AddInt(kTagWeel_End, mAsk.SeekInt(kTagWeel_End));
    m_pAsk->AddInt(kTagWeel_Index, mAsk.SeekInt(kTagWeel_Index));
    m_pAsk->AddInt(kTagWeel_Fish, mAsk.SeekInt(kTagWeel_Fish));
    m_pAsk->AddLargeInt(kTagWeel_Party, mAsk.SeekLargeInt(kTagWeel_Party));
    m_pAsk->AddInt(_Tag_From, mAsk.SeekInt(_Tag_From));
    m_pAsk->AddInt(kTagWeel_Count, mAsk.SeekInt(kTagWeel_Count));
    if (step) return Send_Weel(false, step);
    return Send_Weel(false, [this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret) Bills_Direct(mRsp, ret);
        return mRsp;
    });
}

uint32_t CWeelServer::Ins_Weel_GetRoamFecord(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Record_Ins_RomaFecord);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    m_pAsk->AddInt(kTagWeel_Begin, mAsk.SeekInt(kTagWeel_Begin));
    m_pAsk->AddInt(kTagWeel_End, mAsk.SeekInt(kTagWeel_End));
    m_pAsk->AddInt(kTagWeel_Index, mAsk.SeekInt(kTagWeel_Index));
    m_pAsk->AddInt(kTagWeel_Fish, mAsk.SeekInt(kTagWeel_Fish));
    m_pAsk->AddLargeInt(kTagWeel_Party, mAsk.SeekLargeInt(kTagWeel_Party));
    m_pAsk->AddInt(kTagWeel_Count, mAsk.SeekInt(kTagWeel_Count));
    if (step) return Send_Weel(false, step);
    return Send_Weel(false, [this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret) Bills_Direct(mRsp, ret);
        return mRsp;
    });
}

// Show-off fish, salt fish, seals and merchant accounts.

uint32_t CWeelServer::Ins_Fish_Ins_Captrued(const CEngRspHandler& step) {
    uint32_t kind = mAsk.SeekInt(kTagWeel_Kind);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_Captrued);
    m_pAsk->Set_Param(kind);
    if (kind == 1) {
        m_pAsk->AddInt(kTagWeel_Index, mAsk.SeekInt(kTagWeel_Index));
        m_pAsk->AddInt(kTagWeel_Count, mAsk.SeekInt(kTagWeel_Count));
    }
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Fish_Ins_SetCaptured(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_SetCaptured);
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    m_pAsk->AddLargeInt(kTagWeel_Fish, mAsk.SeekLargeInt(kTagWeel_Fish));
    m_pAsk->AddChar(kTagWeel_Op, mAsk.SeekChar(kTagWeel_Op));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Weel_Ins_Salt(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_Salt);
    m_pAsk->AddInt(kTagWeel_Time, mAsk.SeekInt(kTagWeel_Time));
    m_pAsk->AddInt(kTagWeel_Index, mAsk.SeekInt(kTagWeel_Index));
    m_pAsk->AddInt(kTagWeel_Count, mAsk.SeekInt(kTagWeel_Count));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Weel_Chat_GetSeal(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Friend_Get_Seal);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Settle_Get_Entity(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Settle_Get_Entity);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Settle_Get_RoamEntity(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Settle_Get_RoamEntity);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Fish_Ins_ModifySettle(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_ModifySettle);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    m_pAsk->AddInt(kTagWeel_Op, mAsk.SeekInt(kTagWeel_Op));
    m_pAsk->AddInt(kTagWeel_Record, mAsk.SeekInt(kTagWeel_Record));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Record_Ins_Stats(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Record_Ins_Stats);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    return Send_Weel(true, step);
}

// Wallet: every request but the friend's information goes over TCP.

uint32_t CWeelServer::Ins_Payment_Entry(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_Entry);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_FriendInfo(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_FriendInfo);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Fish));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Payment_SetPasswd(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_SetPasswd);
    Add_Digest(kTagPay_Password);
    Add_Digest(kTagPay_New_Password);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_ForgotPasswd(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_ForgotPasswd);
    Add_Digest(kTagPay_New_Password);
    Copy_Text(kTagPay_Sms_Serial);
    Copy_Text(kTagPay_Sms_Code);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_VerifySms(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_VerifySms);
    Copy_Text(kTagPay_Sms_Business);
    Add_Digest(kTagPay_Password);
    Copy_Element(kTagPay_Bank_Card);
    Copy_Element(kTagPay_Phone);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_ValidatePasswd(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_ValidatePasswd);
    Add_Digest(kTagPay_Password);
    return Send_Weel(false, step);
}

// Changing or switching off a gesture proves the old one: its digest goes with the request.
uint32_t CWeelServer::Ins_Payment_SetGesturePasswd(const CEngRspHandler& step) {
    uint32_t op = mAsk.SeekInt(kTagWeel_Kind);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_SetGesturePasswd);
    m_pAsk->Set_Param(op);
    if (op == kGesture_Set || op == kGesture_Validate || op == kGesture_Change ||
        op == kGesture_Off)
        Add_Digest(kTagPay_Password);
    if (op == kGesture_Change) Add_Digest(kTagPay_New_Password);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Act_Payment_ChangePhone(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_ChangePhone);
    Add_Digest(kTagPay_Password);
    Copy_Text(kTagPay_Phone);
    Copy_Text(kTagPay_Sms_Serial);
    Copy_Text(kTagPay_Sms_Code);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_SignBankAcc(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_SignBankAcc);
    Add_Digest(kTagPay_Password);
    Copy_Text(kTagPay_Sms_Serial);
    Copy_Text(kTagPay_Sms_Code);
    Copy_Element(kTagPay_Bank_Card);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_UnSignBankAcc(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_UnSignBankAcc);
    Add_Digest(kTagPay_Password);
    Copy_Element(kTagPay_Bank_Card);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_QuerySignBankAcct(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_QuerySignBankAcct);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_QueryBank(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_QueryBank);
    Copy_Element(kTagPay_List_Kind);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_QueryBranch(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_QueryBranch);
    Copy_Text(kTagPay_Province);
    Copy_Text(kTagPay_City);
    Copy_Text(kTagPay_Keyword);
    Copy_Text(kTagPay_Bank_Number);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_QueryArea(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_QueryArea);
    Copy_Text(kTagPay_List_Kind);
    Copy_Text(kTagPay_Area_Code);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_AccountRecharge(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_AccountRecharge);
    Add_Digest(kTagPay_Password);
    Copy_Text(kTagPay_Card_Number);
    Copy_Text(kTagPay_Bank_Name);
    m_pAsk->AddInt(kTagPay_Amount, mAsk.SeekInt(kTagPay_Amount));
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_AccountToBank(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_AccountToBank);
    Add_Digest(kTagPay_Password);
    Copy_Element(kTagPay_Bank_Card);
    m_pAsk->AddInt(kTagPay_Amount, mAsk.SeekInt(kTagPay_Amount));
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_AccountTransfer(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_AccountTransfer);
    Copy_Text(kTagPay_To_Card_No);
    Add_Digest(kTagPay_Password);
    Copy_Text(kTagPay_Card_Number);
    m_pAsk->AddInt(kTagPay_Amount, mAsk.SeekInt(kTagPay_Amount));
    m_pAsk->AddLargeInt(kTagPay_To_Account, mAsk.SeekLargeInt(kTagPay_To_Account));
    Copy_Text(kTagPay_Trade_Text);
    Copy_Text(kTagPay_Legal_Name);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_AccountConsumer(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_AccountConsumer);
    Add_Digest(kTagPay_Password);
    m_pAsk->AddLargeInt(kTagPay_Order, mAsk.SeekLargeInt(kTagPay_Order));
    Copy_Text(kTagPay_Card_Number);
    Copy_Text(kTagPay_Bank_Name);
    Copy_Text(kTagPay_Trade_Text);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Cash_Cart_VeltoSetOrder(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Cash_Cart_VeltoSetOrder);
    m_pAsk->AddInt(kTagPay_Order_Kind, mAsk.SeekInt(kTagPay_Order_Kind));
    m_pAsk->AddLargeInt(kTagPay_Order_Player, mAsk.SeekLargeInt(kTagPay_Order_Player));
    m_pAsk->AddInt(kTagWeel_More, mAsk.SeekInt(kTagWeel_More));
    if (uint32_t discount = mAsk.SeekInt(kTagPay_Discount))
        m_pAsk->AddInt(kTagPay_Discount, discount);
    if (uint8_t share = mAsk.SeekChar(kTagPay_Share)) m_pAsk->AddChar(kTagPay_Share, share);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_QueryTradeList(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_QueryTradeList);
    Copy_Text(kTagPay_Trade_From);
    Copy_Text(kTagPay_Trade_To);
    m_pAsk->AddInt(kTagPay_Page_Size, mAsk.SeekInt(kTagPay_Page_Size));
    m_pAsk->AddInt(kTagPay_Page, mAsk.SeekInt(kTagPay_Page));
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_QueryTradeDetail(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_QueryTradeDetail);
    Copy_Text(kTagPay_Trade_No);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_RealName(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_RealName);
    Copy_Element(kTagPay_Real_Name);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_FileUpload(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_FileUpload);
    Copy_Text(kTagPay_Upload_Param);
    Copy_Text(kTagPay_File_Type);
    Copy_Element(kTagPay_File);
    return Send_Weel(false, step);
}

uint32_t CWeelServer::Ins_Payment_GetFile(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Payment_GetFile);
    return Send_Weel(false, step);
}
