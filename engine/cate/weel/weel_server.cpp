// The module's server requests: each turns the current command into one request packet and
// sends it; on the direct server path (no continuation) the answer goes to the client as built
// here.
#include <cstring>
#include <vector>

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

// How a request field comes from the command.
enum class Put : uint8_t {
    Int,        // 4 bytes
    Large,      // 8 bytes
    Char,       // 1 byte
    IntIfSet,   // 4 bytes, left out when zero
    CharIfSet,  // 1 byte, left out when zero
    Digest,     // the MD5 of a password text, when it is not empty
    Text,       // a text, empty when absent
    Element,    // the element byte for byte, when present
};

struct Field {
    Put how;
    uint16_t tag;
};

// One request: its instruction, the command tags that give the request's code and parameter
// (0: none), whether it goes over UDP, and its body in order.
struct Weel_Ask {
    uint32_t nIns;
    uint16_t nCodeTag;
    uint16_t nParamTag;
    bool bUdp;
    std::vector<Field> body;
};

const Weel_Ask* Weel_Ask_Of(uint32_t ins) {
    constexpr uint16_t kAcct = kTagWeel_Account, kKind = kTagWeel_Kind;
    static const Weel_Ask asks[] = {
        // clang-format off
        // Basket and bills.
        {_Ins_Fish_Ins_Weel, kAcct, 0, false, {{Put::Int, kTagWeel_Time},
            {Put::Int, kTagWeel_Index}, {Put::Int, kTagWeel_Count}}},
        {_Ins_Fish_Ins_Harvest, kAcct, 0, true, {{Put::Large, kTagWeel_Fish},
            {Put::Int, kTagWeel_Option}}},
        {_Ins_Settle_Ins_GetSettle, kAcct, kKind, true, {}},
        {_Ins_Fish_Ins_Recycle, kAcct, 0, true, {}},
        {_Ins_Record_Ins_Fecord, kAcct, kKind, false, {{Put::Int, kTagWeel_Begin},
            {Put::Int, kTagWeel_End}, {Put::Int, kTagWeel_Index}, {Put::Int, kTagWeel_Fish},
            {Put::Large, kTagWeel_Party}, {Put::Int, _Tag_From}, {Put::Int, kTagWeel_Count}}},
        {_Ins_Record_Ins_RomaFecord, kAcct, kKind, false, {{Put::Int, kTagWeel_Begin},
            {Put::Int, kTagWeel_End}, {Put::Int, kTagWeel_Index}, {Put::Int, kTagWeel_Fish},
            {Put::Large, kTagWeel_Party}, {Put::Int, kTagWeel_Count}}},
        // Show-off fish, salt fish, seals and merchant accounts.
        {_Ins_Fish_Ins_SetCaptured, 0, kKind, true, {{Put::Large, kTagWeel_Fish},
            {Put::Char, kTagWeel_Op}}},
        {_Ins_Fish_Ins_Salt, 0, 0, true, {{Put::Int, kTagWeel_Time}, {Put::Int, kTagWeel_Index},
            {Put::Int, kTagWeel_Count}}},
        {_Ins_Friend_Get_Seal, kAcct, kKind, true, {}},
        {_Ins_Settle_Get_Entity, kAcct, 0, true, {}},
        {_Ins_Settle_Get_RoamEntity, kAcct, 0, true, {}},
        {_Ins_Fish_Ins_ModifySettle, kAcct, kKind, true, {{Put::Int, kTagWeel_Op},
            {Put::Int, kTagWeel_Record}}},
        {_Ins_Record_Ins_Stats, kAcct, kKind, true, {}},
        // Wallet: every request but the friend's information goes over TCP.
        {_Ins_Payment_Entry, 0, 0, false, {}},
        {_Ins_Payment_FriendInfo, kTagWeel_Fish, 0, true, {}},
        {_Ins_Payment_SetPasswd, 0, 0, false, {{Put::Digest, kTagPay_Password},
            {Put::Digest, kTagPay_New_Password}}},
        {_Ins_Payment_ForgotPasswd, 0, 0, false, {{Put::Digest, kTagPay_New_Password},
            {Put::Text, kTagPay_Sms_Serial}, {Put::Text, kTagPay_Sms_Code}}},
        {_Ins_Payment_VerifySms, 0, 0, false, {{Put::Text, kTagPay_Sms_Business},
            {Put::Digest, kTagPay_Password}, {Put::Element, kTagPay_Bank_Card},
            {Put::Element, kTagPay_Phone}}},
        {_Ins_Payment_ValidatePasswd, 0, 0, false, {{Put::Digest, kTagPay_Password}}},
        {_Ins_Payment_ChangePhone, 0, 0, false, {{Put::Digest, kTagPay_Password},
            {Put::Text, kTagPay_Phone}, {Put::Text, kTagPay_Sms_Serial},
            {Put::Text, kTagPay_Sms_Code}}},
        {_Ins_Payment_SignBankAcc, 0, 0, false, {{Put::Digest, kTagPay_Password},
            {Put::Text, kTagPay_Sms_Serial}, {Put::Text, kTagPay_Sms_Code},
            {Put::Element, kTagPay_Bank_Card}}},
        {_Ins_Payment_UnSignBankAcc, 0, 0, false, {{Put::Digest, kTagPay_Password},
            {Put::Element, kTagPay_Bank_Card}}},
        {_Ins_Payment_QuerySignBankAcct, 0, 0, false, {}},
        {_Ins_Payment_QueryBank, 0, 0, false, {{Put::Element, kTagPay_List_Kind}}},
        {_Ins_Payment_QueryBranch, 0, 0, false, {{Put::Text, kTagPay_Province},
            {Put::Text, kTagPay_City}, {Put::Text, kTagPay_Keyword},
            {Put::Text, kTagPay_Bank_Number}}},
        {_Ins_Payment_QueryArea, 0, 0, false, {{Put::Text, kTagPay_List_Kind},
            {Put::Text, kTagPay_Area_Code}}},
        {_Ins_Payment_AccountRecharge, 0, 0, false, {{Put::Digest, kTagPay_Password},
            {Put::Text, kTagPay_Card_Number}, {Put::Text, kTagPay_Bank_Name},
            {Put::Int, kTagPay_Amount}}},
        {_Ins_Payment_AccountToBank, 0, 0, false, {{Put::Digest, kTagPay_Password},
            {Put::Element, kTagPay_Bank_Card}, {Put::Int, kTagPay_Amount}}},
        {_Ins_Payment_AccountTransfer, 0, 0, false, {{Put::Text, kTagPay_To_Card_No},
            {Put::Digest, kTagPay_Password}, {Put::Text, kTagPay_Card_Number},
            {Put::Int, kTagPay_Amount}, {Put::Large, kTagPay_To_Account},
            {Put::Text, kTagPay_Trade_Text}, {Put::Text, kTagPay_Legal_Name}}},
        {_Ins_Payment_AccountConsumer, 0, 0, false, {{Put::Digest, kTagPay_Password},
            {Put::Large, kTagPay_Order}, {Put::Text, kTagPay_Card_Number},
            {Put::Text, kTagPay_Bank_Name}, {Put::Text, kTagPay_Trade_Text}}},
        {_Ins_Cash_Cart_VeltoSetOrder, 0, 0, false, {{Put::Int, kTagPay_Order_Kind},
            {Put::Large, kTagPay_Order_Player}, {Put::Int, kTagWeel_More},
            {Put::IntIfSet, kTagPay_Discount}, {Put::CharIfSet, kTagPay_Share}}},
        {_Ins_Payment_QueryTradeList, 0, 0, false, {{Put::Text, kTagPay_Trade_From},
            {Put::Text, kTagPay_Trade_To}, {Put::Int, kTagPay_Page_Size}, {Put::Int, kTagPay_Page}}},
        {_Ins_Payment_QueryTradeDetail, 0, 0, false, {{Put::Text, kTagPay_Trade_No}}},
        {_Ins_Payment_RealName, 0, 0, false, {{Put::Element, kTagPay_Real_Name}}},
        {_Ins_Payment_FileUpload, 0, 0, false, {{Put::Text, kTagPay_Upload_Param},
            {Put::Text, kTagPay_File_Type}, {Put::Element, kTagPay_File}}},
        {_Ins_Payment_GetFile, 0, 0, false, {}},
        // clang-format on
    };
    for (const Weel_Ask& a : asks)
        if (a.nIns == ins) return &a;
    return nullptr;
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

uint32_t CWeelServer::Send_Table(uint32_t ins, const CEngRspHandler& step) {
    const Weel_Ask* a = Weel_Ask_Of(ins);
    if (!a) {
        Not_Support_Cmd();
        return 0;
    }
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    if (a->nCodeTag) m_pAsk->Set_Code(mAsk.SeekLargeInt(a->nCodeTag));
    if (a->nParamTag) m_pAsk->Set_Param(mAsk.SeekInt(a->nParamTag));
    for (const Field& f : a->body) {
        switch (f.how) {
            case Put::Int:
                m_pAsk->AddInt(f.tag, mAsk.SeekInt(f.tag));
                break;
            case Put::Large:
                m_pAsk->AddLargeInt(f.tag, mAsk.SeekLargeInt(f.tag));
                break;
            case Put::Char:
                m_pAsk->AddChar(f.tag, mAsk.SeekChar(f.tag));
                break;
            case Put::IntIfSet:
                if (uint32_t v = mAsk.SeekInt(f.tag)) m_pAsk->AddInt(f.tag, v);
                break;
            case Put::CharIfSet:
                if (uint8_t v = mAsk.SeekChar(f.tag)) m_pAsk->AddChar(f.tag, v);
                break;
            case Put::Digest:
                Add_Digest(f.tag);
                break;
            case Put::Text:
                Copy_Text(f.tag);
                break;
            case Put::Element:
                Copy_Element(f.tag);
                break;
        }
    }
    return Send_Weel(a->bUdp, step);
}

// Basket.

uint32_t CWeelServer::Ins_Weel_List(const CEngRspHandler& step) {
    if (step) return Send_Table(_Ins_Fish_Ins_Weel, step);
    return Send_Table(_Ins_Fish_Ins_Weel, [this](uint32_t status, CEngRetPacket* ret, void*) {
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
    if (step) return Send_Table(_Ins_Fish_Ins_Harvest, step);
    return Send_Table(_Ins_Fish_Ins_Harvest, [this](uint32_t status, CEngRetPacket* ret, void*) {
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
    return Send_Table(_Ins_Settle_Ins_GetSettle, step);
}

uint32_t CWeelServer::Ins_Weel_Recycle(const CEngRspHandler& step) {
    if (step) return Send_Table(_Ins_Fish_Ins_Recycle, step);
    return Send_Table(_Ins_Fish_Ins_Recycle, [this](uint32_t status, CEngRetPacket* ret, void*) {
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

uint32_t CWeelServer::Bills_Request(uint32_t ins, const CEngRspHandler& step) {
    if (step) return Send_Table(ins, step);
    return Send_Table(ins, [this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret) Bills_Direct(mRsp, ret);
        return mRsp;
    });
}

uint32_t CWeelServer::Ins_Weel_GetFecord(const CEngRspHandler& step) {
    return Bills_Request(_Ins_Record_Ins_Fecord, step);
}

uint32_t CWeelServer::Ins_Weel_GetRoamFecord(const CEngRspHandler& step) {
    return Bills_Request(_Ins_Record_Ins_RomaFecord, step);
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
    return Send_Table(_Ins_Fish_Ins_SetCaptured, step);
}

uint32_t CWeelServer::Ins_Weel_Ins_Salt(const CEngRspHandler& step) {
    return Send_Table(_Ins_Fish_Ins_Salt, step);
}

uint32_t CWeelServer::Ins_Weel_Chat_GetSeal(const CEngRspHandler& step) {
    return Send_Table(_Ins_Friend_Get_Seal, step);
}

uint32_t CWeelServer::Ins_Settle_Get_Entity(const CEngRspHandler& step) {
    return Send_Table(_Ins_Settle_Get_Entity, step);
}

uint32_t CWeelServer::Ins_Settle_Get_RoamEntity(const CEngRspHandler& step) {
    return Send_Table(_Ins_Settle_Get_RoamEntity, step);
}

uint32_t CWeelServer::Ins_Fish_Ins_ModifySettle(const CEngRspHandler& step) {
    return Send_Table(_Ins_Fish_Ins_ModifySettle, step);
}

uint32_t CWeelServer::Ins_Record_Ins_Stats(const CEngRspHandler& step) {
    return Send_Table(_Ins_Record_Ins_Stats, step);
}

// Wallet.

uint32_t CWeelServer::Ins_Payment_Entry(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_Entry, step);
}

uint32_t CWeelServer::Ins_Payment_FriendInfo(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_FriendInfo, step);
}

uint32_t CWeelServer::Ins_Payment_SetPasswd(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_SetPasswd, step);
}

uint32_t CWeelServer::Ins_Payment_ForgotPasswd(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_ForgotPasswd, step);
}

uint32_t CWeelServer::Ins_Payment_VerifySms(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_VerifySms, step);
}

uint32_t CWeelServer::Ins_Payment_ValidatePasswd(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_ValidatePasswd, step);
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
    return Send_Table(_Ins_Payment_ChangePhone, step);
}

uint32_t CWeelServer::Ins_Payment_SignBankAcc(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_SignBankAcc, step);
}

uint32_t CWeelServer::Ins_Payment_UnSignBankAcc(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_UnSignBankAcc, step);
}

uint32_t CWeelServer::Ins_Payment_QuerySignBankAcct(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_QuerySignBankAcct, step);
}

uint32_t CWeelServer::Ins_Payment_QueryBank(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_QueryBank, step);
}

uint32_t CWeelServer::Ins_Payment_QueryBranch(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_QueryBranch, step);
}

uint32_t CWeelServer::Ins_Payment_QueryArea(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_QueryArea, step);
}

uint32_t CWeelServer::Ins_Payment_AccountRecharge(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_AccountRecharge, step);
}

uint32_t CWeelServer::Ins_Payment_AccountToBank(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_AccountToBank, step);
}

uint32_t CWeelServer::Ins_Payment_AccountTransfer(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_AccountTransfer, step);
}

uint32_t CWeelServer::Ins_Payment_AccountConsumer(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_AccountConsumer, step);
}

uint32_t CWeelServer::Ins_Cash_Cart_VeltoSetOrder(const CEngRspHandler& step) {
    return Send_Table(_Ins_Cash_Cart_VeltoSetOrder, step);
}

uint32_t CWeelServer::Ins_Payment_QueryTradeList(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_QueryTradeList, step);
}

uint32_t CWeelServer::Ins_Payment_QueryTradeDetail(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_QueryTradeDetail, step);
}

uint32_t CWeelServer::Ins_Payment_RealName(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_RealName, step);
}

uint32_t CWeelServer::Ins_Payment_FileUpload(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_FileUpload, step);
}

uint32_t CWeelServer::Ins_Payment_GetFile(const CEngRspHandler& step) {
    return Send_Table(_Ins_Payment_GetFile, step);
}
