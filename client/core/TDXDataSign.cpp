#include "client/core/TDXDataSign.h"

namespace {

enum : uint16_t {
    kTagCode = 48,
    kTagSignWeek = 1675,
    kTagSignType = 1676,
    kTagSignIncome = 1681,
    kTagUpdateTime = 1687,
    kTagSignStatus = 660,
    kTagKickCount = 706,
};

}  // namespace

void TDXDataSign::updateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    TDXData::updateWithTlv(tlv);
    TDXTLV t(tlv->data());
    code = t.seekLargeInt(kTagCode);
    signWeek = t.seekShort(kTagSignWeek);
    signType = t.seekShort(kTagSignType);
    signIncome = t.seekInt(kTagSignIncome);
    lastUpdateTime = t.seekInt(kTagUpdateTime);
    signStatus = t.seekInt(kTagSignStatus);
    signKickCount = t.seekInt(kTagKickCount);
}
