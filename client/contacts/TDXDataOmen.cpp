#include "client/contacts/TDXDataOmen.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

constexpr size_t kAtCount = 360;
constexpr size_t kAtSyncTime = 364;
constexpr size_t kAtDays = 44;

}  // namespace

void TDXDataOmen::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    // A fixed work area, so every offset below is inside it whatever the buffer's length.
    std::array<uint8_t, kBlockSize> block{};
    std::copy_n(data->begin(), std::min(data->size(), block.size()), block.begin());
    TDXPacked p(std::span<const uint8_t>(block.data(), block.size()));
    omenCount = p.u32(kAtCount);
    omenSyncTime = p.u32(kAtSyncTime);
    std::vector<std::shared_ptr<TDXDataOmenRank>> entries;
    for (size_t i = 0; i < kEntries; ++i) {
        const size_t at = TDXDataOmenRank::kSize * i;
        auto r = TDXData::init<TDXDataOmenRank>();
        r->rankType = static_cast<int8_t>(i);
        r->rankTopper = p.u64(at);
        r->rankTotal = p.u64(at + 8);
        r->rankToday = p.u32(at + 16);
        r->rankLeft = p.u32(at + 20);
        r->rankUp = p.u32(at + 24);
        r->rankTop = p.u32(at + 28);
        r->rankAverage = p.u32(at + 32);
        r->rankEnvelop = p.u16(at + 36);
        r->rankPosition = p.u16(at + 38);
        r->rankElement = p.u32(at + 40);
        for (size_t d = 0; d < TDXDataOmenRank::kDays; ++d)
            r->mArrDays[d] = static_cast<int32_t>(p.u32(at + kAtDays + 4 * d));
        entries.push_back(std::move(r));
    }
    mArrOmenRank = std::move(entries);
}
