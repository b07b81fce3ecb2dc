// Work messages of the messaging channel: membership events become the module's own internal
// commands, likes and awards of summaries reach the client, and the daily score ranking is
// kept once per message time.
#include <algorithm>
#include <cstring>

#include "engine/cate/work/work_main.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kHead = 56;
constexpr uint8_t kClass_Member = 22;
constexpr uint16_t kTagWork_Rank_Company = 33805;
constexpr uint32_t kRank_Block = 176;

enum : uint8_t {
    kMember_Left = 36,
    kMember_Joined = 37,
};

enum : uint8_t {
    kWork_Summary_Item = 34,
    kWork_Score_Rank = 35,
    kWork_Location = 36,
    kWork_Lookup = 37,
    kWork_Apply = 100,
    kWork_Reply = 101,
    kWork_Entered = 102,
    kWork_Left = 103,
    kWork_Dissolved = 104,
    kWork_Role = 105,
    kWork_Late = 107,
};

}  // namespace

void CWorkMain::On_Push(const void* record, uint32_t len) {
    if (!record || len < 16) return;
    auto* b = static_cast<const uint8_t*>(record);
    uint64_t msg = 0, sender = 0, receiver = 0;
    uint32_t flags = 0;
    if (len >= kHead) {
        std::memcpy(&msg, b, 8);
        std::memcpy(&flags, b + 8, 4);
        std::memcpy(&receiver, b + 16, 8);
        std::memcpy(&sender, b + 24, 8);
    }
    CDriveTLV ext;
    if (len > kHead) ext.SetData(b + kHead, len - kHead);
    uint8_t cls = b[14], type = b[15];
    uint64_t own = m_pLooper->Code();
    auto post = [this](uint32_t cmd, const CDriveTLV& t) { m_pLooper->Post_Cmd_TLV(cmd, &t); };
    if (cls == kClass_Member) {
        uint64_t employee = ext.SeekLargeInt(kTagWork_Employee);
        if ((type != kMember_Joined && type != kMember_Left) || employee == own) return;
        CDriveTLV t;
        t.AddInt(kTagWork_Access, type == kMember_Joined ? 4 : 5);
        t.AddLargeInt(kTagWork_Employee, employee);
        t.AddLargeInt(kTagWork_Entity, ext.SeekLargeInt(kTagWork_Entity));
        post(_Cmd_Work_Down_CompanyData, t);
        return;
    }
    if (cls != kWork_Msg_Class) return;
    TD_LOG("收到工作圈圈消息: code=%lld nType=%d nRank=%d nCycle=%d tlvlen=%d",
           static_cast<long long>(msg), type, static_cast<int>((flags >> 6) & 3),
           static_cast<int>((flags >> 19) & 7), static_cast<int>(ext.GetLen()));
    uint64_t worker = ext.SeekLargeInt(kTagWork_Worker);
    switch (type) {
        case kWork_Apply: {
            TD_LOG("\n**  鱼工申请加入工作圈消息 \n");
            const char* name = ext.SeekString(kTagWork_Name);
            const char* apply = ext.SeekString(kTagWork_Desc);
            uint64_t phone = ext.SeekLargeInt(kTagWork_Phone);
            TD_LOG(
                "\n\n ** nSender = %lld, nReceiver = %lld, nEntityCode = %lld, nPhone = %s, "
                "name = %s, sApply = %s\n",
                static_cast<long long>(sender), static_cast<long long>(receiver),
                static_cast<long long>(ext.SeekLargeInt(kTagWork_Company)),
                Work_Masked(std::to_string(phone)).c_str(), name ? name : "", apply ? apply : "");
            return;
        }
        case kWork_Reply:
            TD_LOG("\n**  鱼工同意或拒绝工作圈消息 \n");
            TD_LOG("\n\n ** nSender = %lld, nReceiver = %lld, nEntityCode = %lld \n",
                   static_cast<long long>(sender), static_cast<long long>(receiver),
                   static_cast<long long>(ext.SeekLargeInt(kTagWork_Company)));
            return;
        case kWork_Entered:
        case kWork_Left: {
            TD_LOG(type == kWork_Entered ? "\n**  鱼工自己进入了工作圈消息 \n"
                                         : "\n**  鱼工离开了工作圈消息 \n");
            if (sender) {
                CDriveTLV t;
                if (type == kWork_Entered) {
                    t.AddInt(kTagWork_Access, 0);
                    t.AddLargeInt(kTagWork_Company, sender);
                    t.AddLargeInt(kTagWork_Member, worker);
                    post(_Cmd_Work_Down_CompanyData, t);
                } else {
                    t.AddInt(kTagWork_Filter, 2);
                    t.AddLargeInt(kTagWork_Company, sender);
                    t.AddLargeInt(kTagWork_Employee, worker);
                    post(_Cmd_Work_DeleteCompanyData, t);
                }
            }
            TD_LOG("\n\n ** nSender = %lld, nEmployee = %lld, nEntityCode = %lld \n",
                   static_cast<long long>(sender), static_cast<long long>(worker),
                   static_cast<long long>(sender));
            return;
        }
        case kWork_Dissolved:
            if (sender) {
                CDriveTLV t;
                t.AddInt(kTagWork_Filter, 3);
                t.AddLargeInt(kTagWork_Company, sender);
                post(_Cmd_Work_DeleteCompanyData, t);
            }
            return;
        case kWork_Role: {
            uint8_t role = ext.SeekChar(kTagWork_Role);
            TD_LOG("\n\n ** 消息更改角色职位 nEmployee = %lld, nRole = %d, nEntityCode = %lld\n",
                   static_cast<long long>(worker), role, static_cast<long long>(sender));
            if (!sender) return;
            CDriveTLV t;
            t.AddInt(kTagWork_Access, 1);
            t.AddLargeInt(kTagWork_Company, sender);
            t.AddLargeInt(kTagWork_Employee, worker);
            t.AddChar(kTagWork_Role, role);
            post(_Cmd_Work_Down_CompanyData, t);
            return;
        }
        case kWork_Late:
            TD_LOG("\n\n ** 鱼工迟到消息\n");
            return;
        case kWork_Summary_Item: {
            TD_LOG("\n\n ** 总结子项,点赞（顶）或授功\n");
            uint8_t item = ext.SeekChar(kTagWork_Mode);
            if (item != 2 && item != 3) return;
            CDriveTLV t(ext);
            t.AddInt(kTagWork_Notice, type);
            t.AddLargeInt(kTagWork_MsgCode, msg);
            m_pLooper->Msg_Notify(kWork_Notify_Kind, &t);
            return;
        }
        case kWork_Score_Rank: {
            uint64_t company = ext.SeekLargeInt(kTagWork_Rank_Company);
            auto time = static_cast<uint32_t>(msg);
            TD_LOG("\n**  鱼工积分排行消息, 公司code = %lld , msgTime = %d\n",
                   static_cast<long long>(company), static_cast<int>(time));
            if (time <= m_nRankTime) return;
            m_nRankTime = time;
            uint8_t block[kRank_Block] = {};
            std::memcpy(block, &company, 8);
            uint32_t n = 0;
            for (int ok = ext.SeekTLV(kTagWork_Rank); ok && n < kWork_Rank_Entries;
                 ok = ext.NextTLV()) {
                if (!ext.GetTagLen()) continue;
                uint8_t* e = block + 16 + n * kWork_Rank_Entry;
                std::memcpy(e, ext.GetValue(), std::min(ext.GetTagLen(), kWork_Rank_Entry));
                uint64_t code, word;
                std::memcpy(&code, e, 8);
                std::memcpy(&word, e + 8, 8);
                TD_LOG("\n\n** nNum = %d, aDayRank  nCode = %lld, nScore = %lld, nType = %lld\n",
                       static_cast<int>(n), static_cast<long long>(code),
                       static_cast<long long>(word & kWork_Score_Mask),
                       static_cast<long long>(word >> 61));
                ++n;
            }
            CDriveTLV t;
            t.AddTLV(kTagWork_Item, block, sizeof block);
            post(_Cmd_Work_GetScoreRankData, t);
            return;
        }
        case kWork_Location: {
            const char* text = ext.SeekString(kTagWork_Message);
            TD_LOG("\n\n ** 工聊定位消息, sText = %s, nLongitude = %d, nLatitude = %d\n",
                   text ? text : "", static_cast<int>(ext.SeekInt(kTagWork_Lng)),
                   static_cast<int>(ext.SeekInt(kTagWork_Lat)));
            return;
        }
        case kWork_Lookup:
            TD_LOG("\n\n ** 鱼工查询消息\n");
            return;
        default:
            return;
    }
}
