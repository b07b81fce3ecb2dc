// A page of a conversation's stored messages for the client (persons, rooms, system).
#include <algorithm>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_msgproc_util.h"
#include "share/drive/drive_store_log.h"

namespace {

uint32_t Csg_Micros(uint64_t nCode) {
    return static_cast<uint32_t>((nCode >> 32) & 0xFFFFF);
}

struct Page_Item {
    uint64_t nCode;
    std::vector<uint8_t> rec;  // after uiProcess; empty when no processor took it
};

// More than `nCount` were taken because messages of the last second are never split by
// the walk: keep the others and, of that second, those next to the rest of the page (the
// latest for an older page, the earliest for a newer one), so that the following page
// resumes where this one stops and skips nothing.
void Trim(std::vector<Page_Item>& items, uint32_t nCount, uint32_t nLastSec, bool bNewer) {
    std::vector<Page_Item> kept, same;
    for (auto& it : items)
        (static_cast<uint32_t>(it.nCode) == nLastSec ? same : kept).push_back(std::move(it));
    DRIVE_LOG("排序开始");
    std::stable_sort(same.begin(), same.end(), [bNewer](const Page_Item& a, const Page_Item& b) {
        uint32_t x = Csg_Micros(a.nCode), y = Csg_Micros(b.nCode);
        return bNewer ? x < y : x > y;
    });
    DRIVE_LOG("排序完毕");
    for (auto& it : same) {
        if (kept.size() >= nCount) break;
        DRIVE_LOG("提示：加入tlv，nMsgTime = %lld",
                  static_cast<long long>(Gable_Code_Us(it.nCode)));
        kept.push_back(std::move(it));
    }
    items = std::move(kept);
}

}  // namespace

uint32_t TDMsg::loadMsg(uint64_t nTime, uint8_t bNew, uint32_t nCount) {
    if (!m_pCsg || !m_pStore) return 0;
    const Record_Cessage h = *Head();
    DRIVE_LOG("提示：开始loadMsg操作,from=%llu,rank=%d,nTime=%llu,bNew=%d,nCount=%d",
              static_cast<unsigned long long>(h.nFrom), h.Rank(),
              static_cast<unsigned long long>(nTime), bNew, nCount);
    if (h.Rank() != 0) {
        DRIVE_LOG(" 错误：基类loadMsg不可以处理Selka");
        return 0;
    }
    Gable_Message* t = Paged_Table();
    if (!t) return 0;

    std::vector<Page_Item> items;
    uint32_t nLastSec = 0;
    // Stage 0 decides on the stored record, stage 1 takes the body; true ends the walk.
    auto stage0 = [&](const uint8_t* data) -> bool {
        TDStored s = TDStored::Read(data);
        if (s.nFrom != h.nFrom) {
            DRIVE_LOG("两个From不同，pCsg->nFrom=%llu,m_pCsg->nFrom=%llu",
                      static_cast<unsigned long long>(s.nFrom),
                      static_cast<unsigned long long>(h.nFrom));
            return false;
        }
        if (s.Deleted()) {
            DRIVE_LOG("提示：loadMsg，本条消息一经删除，nCode=%llu",
                      static_cast<unsigned long long>(s.nKey));
            return false;
        }
        uint64_t tm = Gable_Code_Us(s.nKey);
        DRIVE_LOG("nMsgTime = %lld,nTime=%lld", static_cast<long long>(tm),
                  static_cast<long long>(nTime));
        if (bNew == 1 && tm <= nTime) return false;
        if (bNew == 0 && tm >= nTime) return false;
        return true;
    };
    auto stage1 = [&](const uint8_t* data, uint32_t len) -> bool {
        if (len < kCessage_Head) return false;
        Record_Cessage b = Read_Head(data);
        uint32_t sec = static_cast<uint32_t>(b.nCode);
        if (items.size() >= nCount && sec != nLastSec) {
            DRIVE_LOG("条数大于等于请求条数，停止遍历");
            return true;
        }
        nLastSec = sec;
        Page_Item it{b.nCode, {}};
        if (TDMsg* p = m_pStore->New_Msg(data, len)) {
            p->uiProcess();
            it.rec.assign(p->Csg(), p->Csg() + p->Length());
            delete p;
        }
        items.push_back(std::move(it));
        if (b.Class() == MsgClassDummy) {
            DRIVE_LOG("碰到哑消息的时候，停止遍历");
            return true;
        }
        return false;
    };
    // The walk starts at the block of the asked time instead of the page's first record:
    // the records it passes over would all fail the time test.
    t->Set_Reverse(bNew == 0 ? 1 : 0);
    const uint64_t nSec = nTime / 1000000;
    uint8_t* r = (bNew <= 1 && nSec <= 0xFFFFFFFFu) ? t->Seek_Sort(static_cast<uint32_t>(nSec))
                                                    : t->Seek_First(0);
    for (; r; r = t->Seek_Next()) {
        if (!stage0(t->Record())) continue;
        if (!t->Read_CessageExt()) continue;
        if (stage1(t->Body(), t->Body_Size())) break;
    }
    DRIVE_LOG("loadMsg筛选完毕，count:%d", static_cast<int>(items.size()));
    if (items.size() > nCount) {
        Trim(items, nCount, nLastSec, bNew != 0);
        DRIVE_LOG("loadMsg重新筛选过后，count:%d", static_cast<int>(items.size()));
    }
    uint32_t n = static_cast<uint32_t>(items.size());
    if (n == 0) return 0;
    DRIVE_LOG("给UI抛消息");
    CDriveTLV answer;
    for (const auto& it : items)
        if (!it.rec.empty())
            answer.AddTLV(_Tag_Data, it.rec.data(), static_cast<uint32_t>(it.rec.size()));
    answer.AddInt(_Tag_Count, n);
    answer.AddLargeInt(_Tag_From, h.nFrom);
    answer.AddChar(_Tag_Flag, 2);
    m_pStore->Msg_Notify(kNotify_History, answer.GetBuf(), answer.GetLen(), 0);
    return n;
}
