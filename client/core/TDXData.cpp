#include "client/core/TDXData.h"

void TDXData::updateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    tlvData = std::make_shared<TDXTLV>(tlv->data());
}

void TDXData::updateWithData(const TDXSharedBytes& data) {
    aData = data;
}

std::shared_ptr<TDXData> TDXData::copy() const {
    auto r = makeEmpty();
    r->setDefaultValue();
    if (tlvData) {
        // Re-read from a snapshot so the copy does not share the source's buffer.
        TDXTLV source(tlvData->data());
        r->updateWithTlv(&source);
    } else if (aData) {
        r->updateWithData(aData);
    }
    return r;
}

std::string TDXPacked::text(size_t off, size_t width) const {
    std::string s;
    for (size_t k = 0; k < width; ++k) {
        uint8_t c = u8(off + k);
        if (c == 0) break;
        s.push_back(static_cast<char>(c));
    }
    return s;
}
