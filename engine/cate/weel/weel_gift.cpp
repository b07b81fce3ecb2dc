// Fish gifts: sending, knocking, prize fish, sign-ups, the golden arowana and the daily diary,
// with the temporary messages that show a gift in its conversation before the server answers.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/cate/weel/weel_main.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_bytes.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint16_t kTag_To = 0x123;
constexpr uint16_t kTag_From = 0x122;
constexpr uint16_t kTag_Count = 0x29D;
constexpr uint16_t kTag_Size = 0x2C6;
constexpr uint16_t kTag_Number = 0x2C2;
constexpr uint16_t kTag_Wait = 0x294;
constexpr uint16_t kTag_Related = 0x8012;
constexpr uint16_t kTag_Answer_Related = 0x8416;
constexpr uint16_t kTag_State = 0x8904;
constexpr uint16_t kTag_Failed_Cmd = 0x8907;
constexpr uint16_t kTag_Failed_Ask = 0x8908;
constexpr uint16_t kTag_Failed_Status = 0x891B;
constexpr uint16_t kTag_Taken = 0x891A;
constexpr uint16_t kTag_Extra = 0x304;
constexpr uint16_t kTag_Food = 0x296;
constexpr uint16_t kTag_Food_From = 0x800;
constexpr uint16_t kTag_Food_Code = 0x32;
constexpr uint16_t kTag_Target = 0x33;
constexpr uint16_t kTag_Phone_Port = 0x4;
constexpr uint16_t kTag_Phone_Tail = 0x91;
constexpr uint16_t kTag_Conversation = 0x11;

constexpr uint32_t kStatus_Pending = 0x10065;
constexpr uint32_t kState_Sending = 256;
constexpr uint32_t kState_Sent = 4096;
constexpr uint32_t kState_Failed = 8192;
constexpr uint32_t kMsg_Head = 56;
constexpr uint64_t kMsg_Class = 16;

constexpr uint32_t kNumber_Group_A = 173;
constexpr uint32_t kNumber_Group_B = 174;
constexpr uint32_t kNumber_Car_Wash = 619;
constexpr uint32_t kNumber_Sign_Up = 175;

constexpr uint32_t kKind_Send = 32;
constexpr uint32_t kKind_Knock = 34;
constexpr uint32_t kKind_Group = 35;
constexpr uint32_t kKind_No_Fish = 36;
constexpr uint32_t kKind_Sign_Up = 39;
constexpr uint32_t kKind_Safety = 42;
constexpr uint32_t kKind_Car_Wash = 43;
constexpr uint32_t kKind_Food = 45;
constexpr uint32_t kKind_Food_Rob = 46;

// Statuses after which the fish a sign-up refers to counts as taken.
bool Sign_Up_Takes(uint32_t s) {
    return s == 0 || s == 522 || s == 527 || s == 566 || s == 574;
}

void Copy_To(CDriveTLV& out, CDriveTLV& from, uint16_t tag) {
    uint32_t n = 0;
    const unsigned char* v = from.SeekData(tag, &n);
    if (v && n) out.AddTLV(tag, v, n);
}

}  // namespace

// Requests.

CEngRspHandler CWeelServer::Status_Only() {
    return [this](uint32_t, CEngRetPacket*, void*) { return mRsp; };
}

uint32_t CWeelServer::Ins_Fish_Ins_Send(const CEngRspHandler& step) {
    const bool wait = mAsk.SeekTLV(kTag_Wait) != 0;
    mAsk.DeleteTag(kTag_Wait);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(wait ? _Ins_Fish_Ins_SendWait : _Ins_Fish_Ins_Send);
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Weel(true, step ? step : Status_Only());
}

uint32_t CWeelServer::Ins_Fish_Ins_SendSafty(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_SendSafty);
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Weel(true, step ? step : Status_Only());
}

uint32_t CWeelServer::Ins_Fish_Ins_Knock(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_Knock);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Fish));
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Weel(true, step ? step : Status_Only());
}

uint32_t CWeelServer::Ins_Fish_Ins_CleanMoto(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_CleanMoto);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Fish));
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Weel(true, step ? step : Status_Only());
}

uint32_t CWeelServer::Ins_Fish_Ins_NoFish(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_NoFish);
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Fish_Ins_SignUp(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_SignUp);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Fish));
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    mAsk.DeleteTag(kTagWeel_Kind);
    mAsk.DeleteTag(kTagWeel_Fish);
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Fish_Ins_Move(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_Move);
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    m_pAsk->AddLargeInt(kTagWeel_Fish, mAsk.SeekLargeInt(kTagWeel_Fish));
    return Send_Weel(true, step ? step : Status_Only());
}

uint32_t CWeelServer::Ins_Fish_Ins_GetDaily(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_GetDaily);
    return Send_Weel(true, step ? step : Status_Only());
}

uint32_t CWeelServer::Ins_Fish_Ins_SetPhone(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_SetPhone);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTag_Target));
    m_pAsk->AddInt(kTag_Phone_Port, mAsk.SeekInt(kTag_Phone_Port));
    m_pAsk->AddInt(kTag_Phone_Tail, mAsk.SeekInt(kTag_Phone_Tail));
    uint64_t tail = mAsk.SeekLargeInt(kTagWeel_Friend);
    if (tail) m_pAsk->AddLargeInt(kTagWeel_Friend, tail);
    return Send_Weel(true, step ? step : Status_Only());
}

// Message codes.

uint64_t CWeelMain::Next_Msg_Code() {
    // Strictly increasing per user: two gifts in one second must not share a code, or the
    // message store would take the second for the first and replace it.
    uint64_t now = static_cast<uint64_t>(Drive_Now_Sec()) * 1000000;
    m_nLastMsgCode = std::max(now, m_nLastMsgCode + 1);
    return m_nLastMsgCode;
}

void CWeelMain::Add_Msg_Codes(bool per_receiver) {
    if (mAsk.SeekTLV(kTagWeel_Msg_Codes)) return;
    uint32_t n = 0;
    if (per_receiver && mAsk.SeekData(kTag_To, &n))
        n /= 8;
    else
        n = 0;
    std::vector<uint8_t> codes(8 * std::max<uint32_t>(n, 1));
    for (size_t i = 0; i < codes.size() / 8; ++i) TD_Put64(codes.data() + 8 * i, Next_Msg_Code());
    mAsk.AddTLV(kTagWeel_Msg_Codes, codes.data(), static_cast<uint32_t>(codes.size()));
}

// Commands.

void CWeelMain::Cmd_Weel_Fish_Send(uint32_t cmd) {
    Add_Msg_Codes(true);
    CEngAskData copy = mAsk;
    TD_LOG("送鱼入参：to=%llu,From=%llu,linker=%llu，count=%i,size=%i，number=%i",
           static_cast<unsigned long long>(mAsk.SeekLargeInt(kTag_To)),
           static_cast<unsigned long long>(mAsk.SeekLargeInt(kTag_From)),
           static_cast<unsigned long long>(mAsk.SeekLargeInt(kTagWeel_Linker)),
           static_cast<int>(mAsk.SeekInt(kTag_Count)), static_cast<int>(mAsk.SeekInt(kTag_Size)),
           static_cast<int>(mAsk.SeekInt(kTag_Number)));
    auto step = [this, cmd, copy](uint32_t status, CEngRetPacket*, void*) {
        TD_LOG("送鱼返回状态%i", static_cast<int>(status));
        if (cmd == _Cmd_Weel_SendFish || status == 0) Throw_Temp_Msg(copy, cmd, status);
        return mRsp;
    };
    if (cmd == _Cmd_Weel_SendFish) {
        Throw_Temp_Msg(copy, cmd, kStatus_Pending);
        Ins_Fish_Ins_Send(step);
    } else {
        Ins_Fish_Ins_SendSafty(step);
    }
}

void CWeelMain::Cmd_Fish_Knock() {
    Add_Msg_Codes(false);
    CEngAskData copy = mAsk;
    auto step = [this, copy](uint32_t status, CEngRetPacket*, void*) {
        if (status == 0) Throw_Temp_Msg(copy, _Cmd_Weel_KnockFish, 0);
        return mRsp;
    };
    if (mAsk.SeekInt(kTag_Number) == kNumber_Car_Wash)
        Ins_Fish_Ins_CleanMoto(step);
    else
        Ins_Fish_Ins_Knock(step);
}

void CWeelMain::Cmd_Fish_NoFish() {
    Add_Msg_Codes(false);
    CEngAskData copy = mAsk;
    Throw_Temp_Msg(copy, _Cmd_Fish_NoFish, kStatus_Pending);
    Ins_Fish_Ins_NoFish([this, copy](uint32_t status, CEngRetPacket* ret, void*) {
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        Throw_Temp_Msg(copy, _Cmd_Fish_NoFish, status);
        return mRsp;
    });
}

void CWeelMain::Cmd_Fish_SignUp() {
    Add_Msg_Codes(false);
    CEngAskData copy = mAsk;
    Ins_Fish_Ins_SignUp([this, copy](uint32_t status, CEngRetPacket* ret, void*) {
        CEngAskData ask = copy;
        const uint32_t op = ask.SeekInt(kTagWeel_Kind);
        if (status == 0) {
            if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            if (op == 1) Throw_Temp_Msg(ask, _Cmd_Fish_SignUp, 0);
        }
        if (op == 1 && Sign_Up_Takes(status))
            Update_Temp_Msg(ask.SeekLargeInt(kTag_Related), ask.SeekLargeInt(kTag_From));
        return mRsp;
    });
}

void CWeelMain::Cmd_Weel_FishMove() {
    const uint64_t fish = mAsk.SeekLargeInt(kTagWeel_Fish);
    Ins_Fish_Ins_Move([this, fish](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        GTDUser* user = m_pLooper->m_pUser;
        if (user && (status == 0 || status == kWeel_No_Fish)) user->Delete_Fish(fish, 0);
        return mRsp;
    });
}

void CWeelMain::Cmd_Fish_Ins_GetDaily() {
    Ins_Fish_Ins_GetDaily([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        for (uint16_t tag : {uint16_t{0x83}, uint16_t{kTagWeel_Record}, kTag_Count, kTag_Wait})
            mRsp.AddInt(tag, ret->SeekInt(tag));
        Copy_To(mRsp, *ret, 0x32F);
        Copy_To(mRsp, *ret, kTag_Food_Code);
        return mRsp;
    });
}

// Temporary messages.

void CWeelMain::Throw_Temp_Msg(const CEngAskData& given, uint32_t cmd, uint32_t status) {
    CEngAskData ask = given;
    CDriveTLV ext;
    uint32_t state = kState_Sending;
    if (status == 0) {
        state = kState_Sent;
    } else if (status != kStatus_Pending) {
        state = kState_Failed;
        ask.AddInt(kTag_Failed_Cmd, cmd);
        ext.AddTLV(kTag_Failed_Ask, ask.GetBuf(), ask.GetLen());
        ext.AddInt(kTag_Failed_Status, status);
    }
    Copy_To(ext, ask, kTag_Extra);
    uint64_t related = ask.SeekLargeInt(kTag_Related);
    uint64_t from = ask.SeekLargeInt(kTag_From);
    const uint32_t number = ask.SeekInt(kTag_Number);
    uint32_t kind = 0;
    switch (cmd) {
        case _Cmd_Weel_SendFish:
            kind =
                (number == kNumber_Group_A || number == kNumber_Group_B) ? kKind_Group : kKind_Send;
            related = ask.SeekLargeInt(kTagWeel_Linker);
            break;
        case _Cmd_Fish_Ins_SendSafty:
            kind = kKind_Safety;
            related = ask.SeekLargeInt(kTagWeel_Linker);
            break;
        case _Cmd_Weel_KnockFish: {
            kind = number == kNumber_Car_Wash ? kKind_Car_Wash : kKind_Knock;
            uint32_t grams = 0;
            if (number == kNumber_Group_B)
                grams = 10;
            else if (number == kNumber_Group_A)
                grams = 20;
            else if (number == kNumber_Car_Wash) {
                GTDPublic* pub = GTD_Public();
                uint64_t v = pub ? pub->Get_FishNum_Map(kNumber_Car_Wash, 0) : 0;
                grams = static_cast<uint32_t>(v) >> 8;
            }
            ext.AddLargeInt(kTag_To, m_pLooper->Code());
            ext.AddInt(kTagWeel_Record, grams);
            ext.AddInt(kTag_Number, number);
            ext.AddLargeInt(kTag_From, ask.SeekLargeInt(kTagWeel_Fish));
            break;
        }
        case _Cmd_Fish_NoFish:
            kind = kKind_No_Fish;
            if (mRsp.SeekTLV(kTag_Related))
                ext.AddLargeInt(kTag_Answer_Related, mRsp.SeekLargeInt(kTag_Related));
            break;
        case _Cmd_Fish_SignUp:
            kind = kKind_Sign_Up;
            ext.AddInt(kTag_Number, kNumber_Sign_Up);
            ext.AddLargeInt(kTagWeel_Fish, ask.SeekLargeInt(kTagWeel_Fish));
            break;
        case _Cmd_Player_Food_Face:
            kind = kKind_Food;
            ext.AddShort(kTag_Food, ask.SeekShort(kTag_Food));
            if (mRsp.SeekTLV(kTag_Food_Code))
                ext.AddLargeInt(kTag_Food_Code, mRsp.SeekLargeInt(kTag_Food_Code));
            from = ask.SeekLargeInt(kTag_Food_From);
            break;
        case _Cmd_Player_Food_Rob:
            kind = kKind_Food_Rob;
            ext.AddShort(kTag_Food, ask.SeekShort(kTag_Food));
            ext.AddLargeInt(kTagWeel_Fish, ask.SeekLargeInt(kTagWeel_Fish));
            ext.AddLargeInt(kTag_Food_Code, ask.SeekLargeInt(kTag_Food_Code));
            from = ask.SeekLargeInt(kTag_Food_From);
            break;
        default:
            break;
    }
    ext.AddInt(kTag_State, state);

    uint64_t flags = uint64_t{1} << 3;
    flags |= uint64_t(ask.SeekChar(0x11A) & 3) << 4;
    flags |= uint64_t(ask.SeekChar(0x309) & 3) << 6;
    flags |= uint64_t(ask.SeekInt(0x8410) & 1) << 8;
    if (state != kState_Sent) flags |= uint64_t{1} << 9;
    flags |= uint64_t(ask.SeekInt(0x124) & 7) << 19;
    flags |= kMsg_Class << 48;
    flags |= uint64_t(kind & 0xFF) << 56;

    std::vector<uint8_t> rec(kMsg_Head + ext.GetLen(), 0);
    TD_Put64(rec.data() + 8, flags);
    TD_Put64(rec.data() + 24, m_pLooper->Code());
    TD_Put64(rec.data() + 32, related);
    TD_Put64(rec.data() + 40, from);
    if (ext.GetLen()) std::memcpy(rec.data() + kMsg_Head, ext.GetBuf(), ext.GetLen());

    uint32_t n_to = 0, n_codes = 0;
    const unsigned char* to_v = ask.SeekData(kTag_To, &n_to);
    std::vector<uint8_t> to(to_v ? to_v : rec.data(), (to_v ? to_v : rec.data()) + n_to);
    const unsigned char* codes_v = ask.SeekData(kTagWeel_Msg_Codes, &n_codes);
    if (!codes_v || n_codes < 8) return;
    std::vector<uint8_t> codes(codes_v, codes_v + n_codes);
    GTDMessage* store = m_pLooper->m_pMessage;
    const uint32_t stored = (state == kState_Sent && kind == kKind_Sign_Up) ? 1 : 0;
    for (uint32_t i = 0; i < n_codes / 8; ++i) {
        uint64_t receiver = 0;
        if (8 * (i + 1) <= to.size()) {
            receiver = TD_Get64(to.data() + 8 * i);
            CDriveTLV post;
            post.AddInt(kTagWeel_Kind, 1);
            post.AddLargeInt(kTagWeel_Friend, receiver);
            post.AddLargeInt(kTagWeel_Account, m_pLooper->Code());
            m_pLooper->Post_Cmd_TLV(_Cmd_Friend_UpdateTime, &post);
        }
        const uint64_t code = TD_Get64(codes.data() + 8 * i);
        TD_Put64(rec.data() + 16, receiver);
        TD_Put64(rec.data() + 48, code);
        TD_Put32(rec.data(), static_cast<uint32_t>(code / 1000000));
        TD_Put32(rec.data() + 4, static_cast<uint32_t>(code % 1000000));
        TD_LOG("抛消息产生临时消息code=%llu",
               static_cast<unsigned long long>(TD_Get64(rec.data())));
        if (!store) continue;
        std::vector<uint8_t> one = rec;
        uint8_t* p = one.data();
        auto len = static_cast<uint32_t>(one.size());
        store->msgFromCsg(p, len, stored, 1);
    }
}

void CWeelMain::Update_Temp_Msg(uint64_t code, uint64_t conversation) {
    CDriveTLV t;
    t.AddLargeInt(kTag_Conversation, conversation);
    t.AddLargeInt(kTag_Related, code);
    t.AddShort(kTag_Failed_Cmd, kTag_Taken);
    CDriveTLV inner;
    inner.AddShort(kTag_Taken, 1);
    t.AddTLV(kTag_Failed_Ask, inner.GetBuf(), inner.GetLen());
    m_pLooper->Post_Cmd_TLV(_Cmd_Msg_Update, &t);
}
