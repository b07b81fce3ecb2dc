// Fire safety: a company's fire devices, device types, drill and fire-fighting records and
// fire messages pass through to the fire servers; the four lists are also kept per company on
// the device, answered from there when asked, and edited when the server confirms a change.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/cate/work/work_main.h"
#include "engine/gable/gable_worktask.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint16_t kTagFire_Abnormal = 55;  // abnormality record of a repair
constexpr uint16_t kTagFire_Manager = 706;
constexpr uint16_t kTagFire_SubType = 712;
constexpr uint16_t kTagFire_Status = 682;
constexpr uint16_t kTagFire_Fish = 698;
constexpr uint16_t kTagFire_People = kTagWork_Count;  // 669
constexpr uint32_t kFire_Filter = 1;
constexpr uint32_t kFire_Of_Type = 128;
constexpr uint32_t kFire_Delete = 3;
constexpr uint32_t kFire_Edit = 4;
constexpr uint32_t kFire_Message_Kind = 0;
// Bytes kept per item of each list; messages keep their own length.
constexpr uint32_t kFire_Sizes[] = {128, 64, 32, 0};

struct Fire_Route {
    uint32_t cmd, ins;
    bool udp, param;
};

const Fire_Route kFire_Routes[] = {
    {_Cmd_Work_Fire_Device, _Ins_Work_Fire_Device, true, true},
    {_Cmd_Work_Fire_License, _Ins_Work_Fire_License, true, true},
    {_Cmd_Work_Fire_Ask, _Ins_Work_Fire_Ask, true, false},
    {_Cmd_Work_Fire_DeviceType, _Ins_Work_Fire_DeviceType, false, true},
    {_Cmd_Work_Fire_DeviceRepair, _Ins_Work_Fire_DeviceRepair, false, true},
    {_Cmd_Work_Fire_DeviceList, _Ins_Work_Fire_DeviceList, false, true},
    {_Cmd_Work_Fire_DeviceQR, _Ins_Work_Fire_DeviceQR, true, true},
    {_Cmd_Work_Fire_DeviceScan, _Ins_Work_Fire_DeviceScan, true, true},
    {_Cmd_Work_Fire_Public, _Ins_Work_Fire_Public, true, true},
    {_Cmd_Work_Fire_CreateShow, _Ins_Work_Fire_CreateShow, true, true},
    {_Cmd_Work_Fire_JoinShow, _Ins_Work_Fire_JoinShow, true, true},
    {_Cmd_Work_Fire_OutFire, _Ins_Work_Fire_OutFire, true, true},
    {_Cmd_Work_Fire_FiremanList, _Ins_Work_Fire_FireManList, true, true},
    {_Cmd_Land_Fire_Get, _Ins_Land_Fire_Get, true, true},
    {_Cmd_Work_Fire_UIMessageList, _Ins_Work_Fire_UIMessageList, false, true},
    {_Cmd_Work_Fire_Member, _Ins_Work_Fire_Member, true, false},
    {_Cmd_Work_Fire_Detail, _Ins_Work_Fire_Detail, true, false},
};

template <class T>
T Fire_Get(const uint8_t* p, uint32_t o) {
    T v;
    std::memcpy(&v, p + o, sizeof v);
    return v;
}

template <class T>
void Fire_Put(uint8_t* p, uint32_t o, T v) {
    std::memcpy(p + o, &v, sizeof v);
}

// Replaces `bits` bits of the word at offset 8 from bit `at` on.
void Fire_Bits(uint8_t* block, uint32_t at, uint32_t bits, uint32_t value) {
    uint32_t mask = ((1u << bits) - 1) << at;
    uint32_t w = Fire_Get<uint32_t>(block, 8);
    Fire_Put<uint32_t>(block, 8, (w & ~mask) | ((value << at) & mask));
}

}  // namespace

bool CWorkServer::Is_Fire(uint32_t cmd) {
    return std::any_of(std::begin(kFire_Routes), std::end(kFire_Routes),
                       [cmd](const Fire_Route& r) { return r.cmd == cmd; });
}

uint32_t CWorkServer::Ins_Work_Fire(const CEngRspHandler& step) {
    for (const Fire_Route& r : kFire_Routes)
        if (r.cmd == mAsk.m_nCmd) {
            if (!mAsk.SeekLargeInt(kTagWork_Entity)) return Refuse_No_Company(step);
            return Forward(r.ins, r.udp, {}, r.param, Work_Form::Copy, step);
        }
    Not_Support_Cmd();
    return 0;
}

Gable_WorkDevice* CWorkMain::Fire_Table(uint32_t list) {
    GTDUser* user = User();
    return user && list < 4 ? user->m_pWorkDevice[list] : nullptr;
}

void CWorkMain::Cmd_Work_Fire_Plain() {
    Ins_Work_Fire([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Fire_List(uint32_t list) {
    uint32_t type = mAsk.SeekInt(kTagWork_Get_Type);
    while (mAsk.SeekTLV(kTagWork_Get_Type)) mAsk.DeleteTag(kTagWork_Get_Type);
    if (list == kFire_Messages) {
        if (type == 0) {
            Fire_UIMessage_Delete();
            return;
        }
        if ((type == kWork_Both || type > kWork_Fallback) && !mAsk.SeekTLV(kTagWork_Time)) {
            GTDUser* user = User();
            uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
            uint32_t last = user && user->m_pTargetTime2
                                ? user->m_pTargetTime2->Get_Time(company, kFire_Message_Kind)
                                : 0;
            mAsk.AddInt(kTagWork_Time, last);
        }
    }
    By_Mode(
        type, [this, list] { return Fire_Local(list) == 0; }, [this, list] { Fire_Server(list); });
}

uint32_t CWorkMain::Fire_Local(uint32_t list) {
    mRsp.Reset();
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    uint32_t mode = mAsk.SeekInt(kTagWork_Mode);
    uint64_t manager = mAsk.SeekLargeInt(kTagFire_Manager);
    uint32_t kind = mAsk.SeekInt(kTagWork_Type);
    uint32_t found = 0;
    Gable_WorkDevice* table = Fire_Table(list);
    if (table && company)
        table->Select_Device_List(company, [&](int part, uint8_t* p, uint32_t n) -> uint32_t {
            if (part == 0) {
                Cecord_WorkDevice r;
                std::memcpy(&r, p, sizeof r);
                if (list == kFire_Devices && mode == kFire_Filter && manager)
                    return r.n24 == static_cast<uint32_t>(manager);
                if (list == kFire_Types && mode == kFire_Filter) return r.n28 != 0;
                if (list == kFire_Records && mode == kFire_Of_Type) return r.n28 == kind;
                return 1;
            }
            mRsp.AddTLV(kTagWork_Item, p, n);
            ++found;
            return 1;
        });
    return found ? 0 : 1;
}

void CWorkMain::Fire_Server(uint32_t list) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    Ins_Work_Fire([this, list, company](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        Gable_WorkDevice* table = Fire_Table(list);
        if (!table || !company) return mRsp;
        for (int ok = ret->SeekTLV(kTagWork_Item); ok; ok = ret->NextTLV()) {
            uint32_t len = ret->GetTagLen();
            uint32_t size = kFire_Sizes[list] ? kFire_Sizes[list] : len;
            // A short item is kept padded so the fields read from it stay inside the block.
            std::vector<uint8_t> block(size);
            std::memcpy(block.data(), ret->GetValue(), std::min(len, size));
            table->Set_Device(company, block.data(), size);
        }
        if (list == kFire_Messages) {
            uint32_t t = ret->SeekInt(kTagWork_Time);
            GTDUser* user = User();
            if (t && user && user->m_pTargetTime2)
                user->m_pTargetTime2->Set_Time(company, t, kFire_Message_Kind);
        }
        return mRsp;
    });
}

void CWorkMain::Fire_UIMessage_Delete() {
    mRsp.Reset();
    if (Gable_WorkDevice* table = Fire_Table(kFire_Messages))
        table->Delete_Device(mAsk.SeekLargeInt(kTagWork_Entity), mAsk.SeekLargeInt(kTagWork_Code));
}

// Changes one stored item of a company; `edit` gets its block.
void CWorkMain::Fire_Edit(uint32_t list, uint64_t company, uint64_t code,
                          const std::function<void(uint8_t*, uint32_t)>& edit) {
    Gable_WorkDevice* table = Fire_Table(list);
    if (!table || !company || !code) return;
    table->Select_Device_List(company, [&](int part, uint8_t* p, uint32_t n) -> uint32_t {
        if (part == 0) {
            Cecord_WorkDevice r;
            std::memcpy(&r, p, sizeof r);
            return r.nDevice == code;
        }
        if (n < 17) return 0;
        edit(p, n);
        return n;
    });
}

void CWorkMain::Cmd_Work_Fire_Device() {
    CEngAskData kept = mAsk;
    Ins_Work_Fire([this, kept](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        CEngAskData ask = kept;
        uint64_t company = ask.SeekLargeInt(kTagWork_Entity);
        uint64_t device = ask.SeekLargeInt(kTagWork_Code);
        uint32_t op = ask.SeekInt(kTagWork_Mode);
        Gable_WorkDevice* table = Fire_Table(kFire_Devices);
        if (op == kFire_Delete && table && company) table->Delete_Device(company, device);
        if (op != kFire_Edit) return mRsp;
        Fire_Edit(kFire_Devices, company, device, [&](uint8_t* b, uint32_t n) {
            auto has = [&](uint16_t tag) { return ask.SeekTLV(tag) != 0; };
            auto value = [&](uint16_t tag) { return ask.SeekInt(tag); };
            if (n < 12) return;
            if (has(kTagWork_Type)) Fire_Bits(b, 1, 7, value(kTagWork_Type) & 127);
            if (has(kTagFire_SubType)) Fire_Bits(b, 8, 5, value(kTagFire_SubType) & 31);
            if (has(kTagFire_Status)) Fire_Bits(b, 13, 3, value(kTagFire_Status) & 7);
            if (has(kTagFire_Fish)) Fire_Bits(b, 21, 4, value(kTagFire_Fish) & 15);
            if (n < 80) return;
            if (has(kTagWork_Lat)) Fire_Put<uint32_t>(b, 56, value(kTagWork_Lat));
            if (has(kTagWork_Lng)) Fire_Put<uint32_t>(b, 52, value(kTagWork_Lng));
            if (has(kTagFire_People))
                Fire_Put<uint16_t>(b, 16, static_cast<uint16_t>(value(kTagFire_People)));
            uint32_t len = 0;
            if (const unsigned char* v = ask.SeekData(kTagWork_Worker, &len)) {
                std::memset(b + 64, 0, 16);
                std::memcpy(b + 64, v, std::min(len, 16u));
            }
        });
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Fire_DeviceRepair() {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    uint64_t device = mAsk.SeekLargeInt(kTagWork_Code);
    uint64_t message = mAsk.SeekLargeInt(kTagFire_Abnormal);
    Ins_Work_Fire([this, company, device, message](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        Fire_Edit(kFire_Devices, company, device,
                  [](uint8_t* b, uint32_t n) { Fire_Bits(b, 13, 3, 1); });
        Fire_Edit(kFire_Messages, company, message,
                  [](uint8_t* b, uint32_t n) { Fire_Bits(b, 3, 2, 2); });
        return mRsp;
    });
}
