// Salt fish operations, the fish tank with its growth records, and the sales server's daily
// figures, pools and ports.
#include <array>
#include <cstring>
#include <vector>

#include "engine/cate/weel/weel_main.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_bytes.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint16_t kTag_Schedule = 0x313;
constexpr uint16_t kTag_Salt_Fish = 0x2A5;
constexpr uint16_t kTag_Salt_Code = 0x32;
constexpr uint16_t kTag_Receiver = 0x7C;
constexpr uint16_t kTag_Presenter = 0x800A;
constexpr uint16_t kTag_Tank_Op = 0x2C0;
constexpr uint16_t kTag_Code = 0x33;
constexpr uint16_t kTag_Fresh_Server = kTagWeel_From_Server;  // 0x8921

constexpr uint32_t kSalt_Place = 1;
constexpr uint32_t kSalt_Present = 4;

enum : uint32_t { kTank_Send = 1, kTank_View = 2, kTank_Growth = 3, kTank_Harvest = 4 };
constexpr uint32_t kGrowth_Size = 32;
constexpr uint32_t kTank_Fish_Size = 48;

// The element's first `n` bytes, zero-filled when it is shorter.
template <size_t N>
std::array<uint8_t, N> Head_Of(const unsigned char* v, uint32_t len) {
    std::array<uint8_t, N> out{};
    if (v) std::memcpy(out.data(), v, len < N ? len : N);
    return out;
}

}  // namespace

// Salt fish.

uint32_t CWeelServer::Ins_Fish_Ins_SaltEx(const CEngRspHandler& step) {
    const uint32_t op = mAsk.SeekInt(kTagWeel_Kind);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_SaltEx);
    m_pAsk->Set_Param(op);
    if (op == kSalt_Present) {
        m_pAsk->AddLargeInt(kTagWeel_Msg_Codes, mAsk.SeekLargeInt(kTagWeel_Msg_Codes));
        m_pAsk->AddLargeInt(kTag_Salt_Code, mAsk.SeekLargeInt(kTag_Salt_Code));
        m_pAsk->AddLargeInt(kTag_Receiver, mAsk.SeekLargeInt(kTag_Receiver));
    } else if (op == kSalt_Place) {
        m_pAsk->AddLargeInt(kTagWeel_Friend, mAsk.SeekLargeInt(kTagWeel_Friend));
        m_pAsk->AddInt(kTag_Schedule, mAsk.SeekInt(kTag_Schedule));
        for (int ok = mAsk.SeekTLV(kTag_Salt_Fish); ok; ok = mAsk.NextTLV()) {
            uint64_t fish = mAsk.GetLargeInt();
            if (!fish) break;
            m_pAsk->AddLargeInt(kTag_Salt_Fish, fish);
        }
    }
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Fish_Ins_SaltGet(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_SaltGet);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTag_Presenter));
    m_pAsk->AddInt(kTagWeel_Time, mAsk.SeekInt(kTagWeel_Time));
    m_pAsk->AddLargeInt(kTagWeel_Linker, mAsk.SeekLargeInt(kTagWeel_Linker));
    return Send_Weel(true, step);
}

void CWeelMain::Cmd_Fish_Ins_SaltEx() {
    const uint32_t op = mAsk.SeekInt(kTagWeel_Kind);
    const uint64_t salt = mAsk.SeekLargeInt(kTag_Salt_Code);
    Ins_Fish_Ins_SaltEx([this, op, salt](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0) return mRsp;
        GTDUser* user = m_pLooper->m_pUser;
        if (op == kSalt_Present && user) user->Delete_Salt(salt);
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CWeelMain::Cmd_Fish_SaltReceive() {
    Ins_Fish_Ins_SaltGet(Server_Tlv_On_Success());
}

CEngRspHandler CWeelServer::Server_Tlv_On_Success() {
    return [this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    };
}

// The fish tank.

uint32_t CWeelServer::Ins_Fish_Ins_Tank(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Ins_Tank);
    m_pAsk->AddInt(kTagWeel_Record, mAsk.SeekInt(kTagWeel_Record));
    m_pAsk->AddLargeInt(kTagWeel_Friend, mAsk.SeekLargeInt(kTagWeel_Friend));
    m_pAsk->AddInt(kTagWeel_Fish_Number, mAsk.SeekInt(kTagWeel_Fish_Number));
    return Send_Weel(true, step ? step : Status_Only());
}

uint32_t CWeelServer::Ins_Fish_Tank_Fish(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Tank_Fish);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Fish_Tank_List(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Tank_List);
    m_pAsk->AddLargeInt(kTagWeel_Fish, mAsk.SeekLargeInt(kTagWeel_Fish));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Fish_Tank_Harvest(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Fish_Tank_Harvest);
    m_pAsk->AddLargeInt(kTagWeel_Fish, mAsk.SeekLargeInt(kTagWeel_Fish));
    m_pAsk->AddInt(kTagWeel_Record, mAsk.SeekInt(kTagWeel_Record));
    return Send_Weel(true, step ? step : Status_Only());
}

void CWeelMain::Cmd_Fish_Tank_All() {
    const uint32_t op = mAsk.SeekInt(kTag_Tank_Op);
    const uint32_t source = mAsk.SeekInt(kTagWeel_Source);
    TD_LOG("1223nMode = %d  nType = %d", static_cast<int>(op), static_cast<int>(source));
    switch (op) {
        case kTank_Send:
            Ins_Fish_Ins_Tank(Server_Tlv_On_Success());
            return;
        case kTank_View:
            Cmd_Fish_Tank_Fish();
            return;
        case kTank_Harvest:
            Ins_Fish_Tank_Harvest(Server_Tlv_On_Success());
            return;
        case kTank_Growth:
            break;
        default:
            mRsp.Reset();
            return;
    }
    switch (source) {
        case kSource_Local:
            Cmd_Fish_Tank_List_Local();
            return;
        case kSource_Server:
            Cmd_Fish_Tank_List();
            return;
        case kSource_Fallback:
            if (!Cmd_Fish_Tank_List_Local()) Cmd_Fish_Tank_List();
            return;
        default:
            Cmd_Fish_Tank_List_Local();
            if (Cmd_Fish_Tank_List()) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
    }
}

bool CWeelMain::Cmd_Fish_Tank_List_Local() {
    mRsp.Reset();
    GTDUser* user = m_pLooper->m_pUser;
    if (!user) return false;
    auto fish = static_cast<uint32_t>(mAsk.SeekLargeInt(kTagWeel_Fish));
    return user->Select_TankFecord(fish, &mRsp) != 0;
}

uint32_t CWeelMain::Cmd_Fish_Tank_List() {
    return Ins_Fish_Tank_List([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        GTDUser* user = m_pLooper->m_pUser;
        GTDBase::Batch batch(user);
        for (int ok = ret->SeekTLV8(kTagWeel_Item); ok; ok = ret->NextTLV8()) {
            uint32_t len = 0;
            const unsigned char* v = ret->GetData(&len);
            auto rec = Head_Of<kGrowth_Size>(v, len);
            TD_LOG("地址code：%llu ,发送者：%llu",
                   static_cast<unsigned long long>(TD_Get64(rec.data())),
                   static_cast<unsigned long long>(TD_Get64(rec.data() + 24)));
            mRsp.AddChar(kTag_Fresh_Server, 1);
            if (user) user->Insert_TankFecord(rec.data());
        }
        if (ret->GetLen()) {
            std::vector<uint8_t> all(mRsp.GetBuf(), mRsp.GetBuf() + mRsp.GetLen());
            all.insert(all.end(), ret->GetBuf(), ret->GetBuf() + ret->GetLen());
            mRsp.SetData(all.data(), static_cast<uint32_t>(all.size()));
        }
        return mRsp;
    });
}

void CWeelMain::Cmd_Fish_Tank_Fish() {
    const uint64_t owner = mAsk.SeekLargeInt(kTagWeel_Account);
    Ins_Fish_Tank_Fish([this, owner](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        for (int ok = ret->SeekTLV8(kTagWeel_Item); ok; ok = ret->NextTLV8()) {
            uint32_t len = 0;
            const unsigned char* v = ret->GetData(&len);
            std::array<uint8_t, kTank_Fish_Size> rec{};
            TD_Put64(rec.data(), owner);
            auto body = Head_Of<kGrowth_Size>(v, len);
            std::memcpy(rec.data() + 16, body.data(), body.size());
            TD_LOG("地址code：%llu ,新长的鱼：%d 克",
                   static_cast<unsigned long long>(TD_Get64(body.data())),
                   static_cast<int>(TD_Get32(body.data() + 8) >> 1));
            mRsp.AddTLV(kTagWeel_Item, rec.data(), kTank_Fish_Size);
        }
        mRsp.AddChar(kTag_Fresh_Server, 1);
        return mRsp;
    });
}

// Daily sales, pools and ports.

uint32_t CWeelServer::Sale_Request(uint32_t ins, uint32_t param) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    m_pAsk->Set_Param(param);
    return ins != 0;
}

uint32_t CWeelServer::Ins_Pall_Sale_SetDaily(const CEngRspHandler& step) {
    Sale_Request(_Ins_Pall_Sale_SetDaily, mAsk.SeekInt(kTagWeel_Kind));
    m_pAsk->AddInt(kTagWeel_Begin, mAsk.SeekInt(kTagWeel_Begin));
    m_pAsk->AddInt(kTagWeel_End, mAsk.SeekInt(kTagWeel_End));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Pall_Sale_GetDaily(const CEngRspHandler& step) {
    Sale_Request(_Ins_Pall_Sale_GetDaily, 0);
    for (uint16_t tag : {kTagWeel_Begin, kTagWeel_End, kTagWeel_Index, kTagWeel_More})
        m_pAsk->AddInt(tag, mAsk.SeekInt(tag));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Pall_Sale_GetUserDaily(const CEngRspHandler& step) {
    static constexpr uint32_t kIns[] = {_Ins_Pall_Sale_GetUserDaily, _Ins_Pall_Sale_GetPoolProfit,
                                        _Ins_Pall_Sale_GetFishPortProfit};
    const uint32_t kind = mAsk.SeekInt(kTagWeel_Kind);
    if (!Sale_Request(kind < 3 ? kIns[kind] : 0, 0)) return Refuse_Unknown(step);
    m_pAsk->AddInt(kTagWeel_Begin, mAsk.SeekInt(kTagWeel_Begin));
    m_pAsk->AddInt(kTagWeel_End, mAsk.SeekInt(kTagWeel_End));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Pall_Sale_GetPoolAndPort(const CEngRspHandler& step) {
    const uint32_t which = mAsk.SeekInt(kTagWeel_Fresh);
    const uint32_t ins = which == 1   ? _Ins_Pall_Sale_GetPort
                         : which == 0 ? _Ins_Pall_Sale_GetPool
                                      : 0;
    if (!Sale_Request(ins, mAsk.SeekInt(kTagWeel_Kind))) return Refuse_Unknown(step);
    if (which == 1) m_pAsk->AddInt(kTagWeel_Port, mAsk.SeekInt(kTagWeel_Port));
    m_pAsk->AddInt(kTagWeel_Time, mAsk.SeekInt(kTagWeel_Time));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Pall_Sale_SetPoolAndPort(const CEngRspHandler& step) {
    // Here 0 selects the port and 1 the pool, the reverse of the reading commands.
    const uint32_t which = mAsk.SeekInt(kTagWeel_Fresh);
    const uint32_t ins = which == 0   ? _Ins_Pall_Sale_SetPort
                         : which == 1 ? _Ins_Pall_Sale_SetPool
                                      : 0;
    if (!Sale_Request(ins, mAsk.SeekInt(kTagWeel_Kind))) return Refuse_Unknown(step);
    if (which == 0)
        m_pAsk->AddInt(kTagWeel_Port, mAsk.SeekInt(kTagWeel_Port));
    else
        m_pAsk->AddInt(kTagWeel_More, mAsk.SeekInt(kTagWeel_More));
    m_pAsk->AddLargeInt(kTag_Code, mAsk.SeekLargeInt(kTag_Code));
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Pall_Sale_GetSysPool_Port_Profit(const CEngRspHandler& step) {
    const uint32_t which = mAsk.SeekInt(kTagWeel_Fresh);
    const uint32_t kind = mAsk.SeekInt(kTagWeel_Kind);
    const uint32_t ins = which == 1   ? _Ins_Pall_Sale_GetSysPort
                         : which == 0 ? _Ins_Pall_Sale_GetSysPool
                                      : 0;
    if (!Sale_Request(ins, kind)) return Refuse_Unknown(step);
    if (which == 1) {
        if (kind == 1 || kind == 2) m_pAsk->AddInt(kTagWeel_Port, mAsk.SeekInt(kTagWeel_Port));
    } else if (kind == 2) {
        m_pAsk->AddLargeInt(kTagWeel_Fish, mAsk.SeekLargeInt(kTagWeel_Fish));
    } else if (kind == 1) {
        m_pAsk->AddInt(kTagWeel_Index, mAsk.SeekInt(kTagWeel_Index));
        m_pAsk->AddInt(kTagWeel_More, mAsk.SeekInt(kTagWeel_More));
    }
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Refuse_Unknown(const CEngRspHandler&) {
    // A figure kind or pool/port choice the sales server has no instruction for is not sent.
    Not_Support_Cmd();
    return 0;
}
