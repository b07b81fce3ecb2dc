// Reading a command's answer into records without touching the answer itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/core/TDXData.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXTLV.h"

namespace TDXAnswerRead {

// A reading copy of the answer, so parsing never moves the caller's cursor.
inline TDXTLV answerOf(const TDXDataErrorPtr& e) {
    return e && e->tlvResult ? TDXTLV(e->tlvResult->data()) : TDXTLV();
}

// One record per repeated element of `tag`, in answer order.
template <class R>
std::vector<std::shared_ptr<R>> recordsOf(TDXTLV& t, uint16_t tag) {
    std::vector<std::shared_ptr<R>> out;
    for (bool ok = t.seekTag(tag); ok; ok = t.nextTLV()) {
        TDXTLV element(t.currentValue());
        out.push_back(TDXData::initWithTlv<R>(&element));
    }
    return out;
}

}  // namespace TDXAnswerRead
