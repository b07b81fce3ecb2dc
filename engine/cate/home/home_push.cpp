// Pushed messages about the user's circles: queued as the internal command 0x1C16, which
// updates the stored records, refreshes members and branches, and tells the client.
#include <cstring>
#include <set>

#include "engine/cate/home/home_main.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint8_t kPush_Class_Circle = 30;
constexpr uint8_t kPush_Class_Member = 22;
constexpr uint8_t kPush_First_Marked = 40;

// Message types the internal command acts on.
enum : uint32_t {
    kPush_Accepted = 33,
    kPush_Removed = 35,
    kPush_Resident_Changed = 40,
    kPush_Resident_Left = 41,
    kPush_Worker_Set = 42,
    kPush_Worker_Left = 43,
    kPush_Dissolved = 44,
    kPush_Merchant_Left = 45,
    kPush_Branch_Changed = 46,
    kPush_Branches_Reset = 47,
};

const int32_t kPush_Land_Marks[] = {27, 21, 22, 23, 24, 25, 26, 30, 31, 32};

}  // namespace

bool Home_Read_Push(const uint8_t* b, uint32_t len, uint8_t pending[8], CDriveTLV& cmd) {
    // Shorter than a header: nothing trustworthy to read.
    if (!b || len < kHome_Push_Head) return false;
    uint8_t cls = b[14], type = b[15];
    cmd.Clear();
    if (len > kHome_Push_Head) cmd.SetData(b + kHome_Push_Head, len - kHome_Push_Head);
    if (cls == kPush_Class_Member) {
        if (type < kPush_First_Marked || type >= kPush_First_Marked + 8) return false;
        uint8_t& mark = pending[type - kPush_First_Marked];
        // One refresh answers a burst of the same change.
        if (mark) return false;
        mark = 1;
        uint64_t receiver, sender;
        std::memcpy(&receiver, b + 16, 8);
        std::memcpy(&sender, b + 24, 8);
        cmd.AddInt(_Tag_Type, type);
        cmd.AddLargeInt(kHome_Tag_Receiver, receiver);
        cmd.AddLargeInt(_Tag_Relate, sender);
        return true;
    }
    if (cls != kPush_Class_Circle) return false;
    if (type == kPush_Dissolved)
        TD_LOG("\n** 居住圈解散消息 \n");
    else if (type == kPush_Removed)
        TD_LOG("\n** 居住圈移除消息 \n");
    else if (type == kPush_Accepted)
        TD_LOG("\n**  居住圈申请成功消息 \n");
    else
        return false;
    cmd.AddInt(_Tag_Type, type);
    return true;
}

void CHomeMain::On_Push(const void* record, uint32_t len) {
    CDriveTLV cmd;
    if (Home_Read_Push(static_cast<const uint8_t*>(record), len, m_aPending, cmd))
        m_pLooper->Post_Cmd_TLV(_Cmd_Home_Eg_DoMsg, &cmd);
}

void CHomeMain::Cmd_Home_Eg_DoMsg() {
    uint32_t type = mAsk.SeekInt(_Tag_Type);
    uint64_t land = mAsk.SeekLargeInt(_Tag_Land);
    uint64_t person = mAsk.SeekLargeInt(kHome_Tag_Person);
    bool me = person && person == g_nMainAccountCode.load();
    bool flag = mAsk.SeekChar(_Tag_Flag) != 0;
    if (type >= kPush_First_Marked && type < kPush_First_Marked + 8u)
        m_aPending[type - kPush_First_Marked] = 0;
    auto notify = [&](uint64_t player, bool withPlayer) {
        CDriveTLV t;
        t.AddInt(kHome_Tag_MsgType, type);
        t.AddLargeInt(_Tag_Land, land);
        if (withPlayer) t.AddLargeInt(_Tag_Player, player);
        m_pLooper->Msg_Notify(kHome_Notify, &t);
    };
    auto post = [&](uint32_t cmd, uint32_t mode, uint16_t codeTag, uint64_t code) {
        CDriveTLV t;
        t.AddInt(_Tag_Get_Type, 2);
        t.AddLargeInt(kHome_Tag_Land, land);
        t.AddInt(_Tag_Mode, mode);
        if (codeTag) t.AddLargeInt(codeTag, code);
        m_pLooper->Post_Cmd_TLV(cmd, &t);
    };
    auto one = [&](uint64_t l, uint32_t flags) {
        Home_Lands m;
        m[l] = Home_Resident_Entry{l, flags, 0};
        return m;
    };
    switch (type) {
        case kPush_Accepted:
            Save_ResidentList_Local(one(land, kHome_Flag_Resident), 1, 0);
            TD_LOG("\n\n ** 成功加入居住圈主动推消息给ui, nLandCode = %lld, tlvLen = %d\n",
                   static_cast<long long>(land), mAsk.GetLen());
            notify(0, false);
            break;
        case kPush_Removed:
            TD_LOG("\n\n ** 移除居住圈主动推消息给ui, nLandCode = %lld, tlvLen = %d\n",
                   static_cast<long long>(land), mAsk.GetLen());
            notify(0, false);
            break;
        case kPush_Resident_Changed:
            post(_Cmd_Home_Resident_Info, 16, kHome_Tag_Person, person);
            break;
        case kPush_Resident_Left:
            if (!me) {
                if (User()) User()->m_pHomePlayer->Find(land, person, 1, nullptr);
            } else if (flag) {
                Save_ResidentList_Local(one(land, kHome_Flag_Resident), 1, 1);
                if (User()) User()->m_pHomePlayer->Find(land, person, 1, nullptr);
            } else {
                Delete_LandData(land);
            }
            break;
        case kPush_Worker_Set:
            post(_Cmd_Home_Resident_Info, 2, kHome_Tag_Person, person);
            if (me) Save_ResidentList_Local(one(land, kHome_Flag_Worker_Pushed), 1, 0);
            break;
        case kPush_Worker_Left:
            if (!me) {
                if (User()) User()->m_pHomeWorker->Find(land, person, 1, nullptr);
            } else if (flag) {
                if (User()) User()->m_pHomeWorker->Find(land, person, 1, nullptr);
                Save_ResidentList_Local(one(land, kHome_Flag_Worker_Pushed), 1, 1);
            } else {
                Delete_LandData(land);
            }
            break;
        case kPush_Dissolved: {
            uint64_t player = mAsk.SeekLargeInt(_Tag_Player);
            Delete_LandData(land);
            TD_LOG(
                "\n\n ** 解散居住圈主动推消息给ui, nLandCode = %lld, tlvLen = %d, nPlayer = %lld\n",
                static_cast<long long>(land), mAsk.GetLen(), static_cast<long long>(player));
            notify(player, true);
            break;
        }
        case kPush_Merchant_Left:
            if (User() && person) User()->m_pHomeEntity->Find(land, person, 1, nullptr);
            break;
        case kPush_Branch_Changed:
            post(_Cmd_Home_Resident_GetBranch, 1, kHome_Tag_Selector, person);
            break;
        case kPush_Branches_Reset:
            if (User() && land) User()->m_pHomeBranch->Find_Branch(land, 0, 1, nullptr);
            post(_Cmd_Home_Resident_GetBranch, 2, 0, 0);
            break;
        default:
            break;
    }
    // Posted by the module itself, the command has no caller to answer.
    if (!mAsk.m_nSerial) mRsp.m_bPost = 0;
}

void CHomeMain::Delete_LandData(uint64_t land) {
    if (!land) return;
    Delete_LivingCode(land, false);
    GTDUser* u = User();
    if (!u) return;
    u->m_pHomeWorker->Find(land, 0, 1, nullptr);
    u->m_pHomeEntity->Find(land, 0, 1, nullptr);
    u->m_pHomePlayer->Find(land, 0, 1, nullptr);
    Cecord_Resident_Info info{};
    info.nLand = land;
    u->Delete_Home_Info(&info);
    u->m_pHomeBranch->Find_Branch(land, 0, 1, nullptr);
    std::set<uint64_t> codes;
    u->m_pHomeLinks->Delete_If(0, [&](const Cecord_Resident_ActP_Sub& r) {
        if (r.nSecond != land) return false;
        codes.insert(r.nParent);
        return true;
    });
    u->m_pHomeActCodes->Delete_If(land, [&](const Cecord_Resident_GetActCodes& r) {
        if (r.nLand != land) return false;
        codes.insert(r.nActivity);
        return true;
    });
    if (!codes.empty()) u->Delete_Home_Message(codes);
    u->m_pHomeJoin->Delete_Join(&land, 0, 0, 0);
    for (int32_t type : kPush_Land_Marks) u->Delete_DownLoadSetting(type, land);
}
