#include "client/feeds/brush/TDXJudgeRecords.h"

#include "client/feeds/brush/TDXBrushBlock.h"
#include "client/feeds/brush/TDXBrushTags.h"

using brush_block::bitsOf;
using brush_block::fullBlock;

namespace {

// The list records are read from their whole buffer.
std::span<const uint8_t> wholeOf(const TDXTLV* tlv) {
    return tlv ? std::span<const uint8_t>(tlv->data()) : std::span<const uint8_t>();
}

// The single-record answers carry their block in the first list element.
TDXBytes firstListOf(const TDXTLV* tlv) {
    if (!tlv) return {};
    TDXTLV t(tlv->data());
    return t.seekData(brush_tags::kTagList).value_or(TDXBytes());
}

uint32_t field(uint32_t word, unsigned first, unsigned last) {
    return static_cast<uint32_t>(bitsOf(word, first, last));
}

}  // namespace

void TDXDataReportLists::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    reporter = fullBlock<kSize>(wholeOf(tlv));
    TDXPacked p(reporter);
    code = p.u64(0);
    const uint32_t w = p.u32(8);
    ext = field(w, 0, 0);
    fish = field(w, 1, 8);
    reportClass = field(w, 9, 12);
    type = field(w, 13, 15);
    re = field(w, 18, 31);
    reportTime = p.u32(12);
    messageCode = p.u64(16);
    createrCode = p.u64(24);
}

void TDXDataReportedLists::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    beporter = fullBlock<kSize>(wholeOf(tlv));
    TDXPacked p(beporter);
    code = p.u64(0);
    const uint32_t w = p.u32(8);
    ext = field(w, 0, 0);
    count = field(w, 1, 16);
    appeal = field(w, 17, 19);
    dispose = field(w, 20, 20);
    reportClass = field(w, 21, 24);
    re = field(w, 25, 31);
    reportTime = p.u32(12);
    messageCode = p.u64(16);
    re2 = p.u64(24);
}

void TDXDataGetjobHistory::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    checked = fullBlock<kSize>(wholeOf(tlv));
    TDXPacked p(checked);
    code = p.u64(0);
    const uint32_t w = p.u32(8);
    ext = field(w, 0, 0);
    judge = field(w, 1, 4);
    result = field(w, 5, 7);
    final = field(w, 8, 11);
    type = field(w, 12, 14);
    re = field(w, 15, 31);
    createTime = p.u32(12);
    token = p.u32(16);
}

void TDXDataBeportedDetail::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    beported = fullBlock<kSize>(firstListOf(tlv));
    TDXPacked p(beported);
    messageCode = p.u64(0);
    createrCode = p.u64(8);
    where = p.u64(16);
    reserved = p.u64(24);
}

void TDXDataMyPoliceInfo::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    policeInfo = fullBlock<kSize>(firstListOf(tlv));
    TDXPacked p(policeInfo);
    policeCode = p.u64(0);
    judgeClass = p.u16(8);
    const uint16_t w = p.u16(10);
    level = static_cast<uint16_t>(bitsOf(w, 0, 2));
    re = static_cast<uint16_t>(bitsOf(w, 3, 15));
    policeMonth = p.u32(12);
    policeTotal = p.u32(16);
    policeCount = p.u32(20);
    policeError = p.u32(24);
    policeLock = p.u32(28);
    policeDayPoint = p.u32(32);
    policeMonthPoint = p.u32(36);
    policeTotalPoint = p.u32(40);
    reportCount = p.u32(44);
    reportError = p.u32(48);
    breportCount = p.u32(52);
    breportError = p.u32(56);
    reportDaily = p.u32(60);
    reportLock = p.u32(64);
    reportPoint = p.u32(68);
}
