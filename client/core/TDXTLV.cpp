#include "client/core/TDXTLV.h"

#include <cstring>

#include "client/core/TDXClientEnv.h"

namespace {

// Strict UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool validUtf8(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        uint8_t c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

TDXTLV::TDXTLV(std::span<const uint8_t> bytes) : tlvData_(bytes.begin(), bytes.end()) {}

std::shared_ptr<TDXTLV> TDXTLV::initWithData(std::span<const uint8_t> bytes) {
    return std::make_shared<TDXTLV>(bytes);
}

void TDXTLV::updateData(std::span<const uint8_t> bytes) {
    tlvData_.assign(bytes.begin(), bytes.end());
    selected_ = false;
}

void TDXTLV::reset() {
    tlvData_.clear();
    selected_ = false;
}

uint64_t TDXTLV::code() const {
    return code_ != 0 ? code_ : TDXClientEnv::loginAccountCode();
}

std::shared_ptr<TDXTLV> TDXTLV::copy() const {
    auto c = std::make_shared<TDXTLV>(tlvData_);
    c->cmd_ = cmd_;
    c->lParam_ = lParam_;
    c->nParam_ = nParam_;
    c->code_ = code();
    return c;
}

uint32_t TDXTLV::sizeOfLengthFiled(uint32_t length) {
    if (length < 0x80) return 1;
    if (length < 0x100) return 2;
    if (length < 0x10000) return 3;
    if (length < 0x1000000) return 4;
    return 5;
}

bool TDXTLV::appendElement(uint16_t tag, const uint8_t* value, size_t len) {
    if (tag == 0) return false;
    if (len >= kMaxElement) return false;
    uint8_t header[7];
    size_t h = 0;
    header[h++] = static_cast<uint8_t>(tag);
    header[h++] = static_cast<uint8_t>(tag >> 8);
    uint32_t l = static_cast<uint32_t>(len);
    uint32_t field = sizeOfLengthFiled(l);
    if (field == 1) {
        header[h++] = static_cast<uint8_t>(l);
    } else {
        uint32_t n = field - 1;
        header[h++] = static_cast<uint8_t>(0x80 + n);
        for (uint32_t k = 0; k < n; ++k) header[h++] = static_cast<uint8_t>(l >> (8 * k));
    }
    if (h + len > kMaxElement) return false;
    tlvData_.insert(tlvData_.end(), header, header + h);
    if (len) tlvData_.insert(tlvData_.end(), value, value + len);
    selected_ = false;
    return true;
}

bool TDXTLV::addTagWithData(uint16_t tag, std::span<const uint8_t> value) {
    return appendElement(tag, value.data(), value.size());
}

bool TDXTLV::addTagWithData(uint16_t tag, const TDXBytes* value) {
    if (!value) return false;
    return appendElement(tag, value->data(), value->size());
}

bool TDXTLV::addTagWithByte(uint16_t tag, uint8_t v) {
    return appendElement(tag, &v, 1);
}

bool TDXTLV::addTagWithShort(uint16_t tag, uint16_t v) {
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    return appendElement(tag, b, 2);
}

bool TDXTLV::addTagWithInt(uint16_t tag, uint32_t v) {
    uint8_t b[4];
    for (int k = 0; k < 4; ++k) b[k] = static_cast<uint8_t>(v >> (8 * k));
    return appendElement(tag, b, 4);
}

bool TDXTLV::addTagWithLargeInt(uint16_t tag, uint64_t v) {
    uint8_t b[8];
    for (int k = 0; k < 8; ++k) b[k] = static_cast<uint8_t>(v >> (8 * k));
    return appendElement(tag, b, 8);
}

bool TDXTLV::addTagWithString(uint16_t tag, std::string_view text) {
    std::vector<uint8_t> v(text.begin(), text.end());
    v.push_back(0);
    return appendElement(tag, v.data(), v.size());
}

bool TDXTLV::addTagWithString(uint16_t tag, const char* text) {
    if (!text) return false;
    return addTagWithString(tag, std::string_view(text));
}

uint32_t TDXTLV::getLength(uint32_t offset, uint32_t* dataLength) const {
    if (dataLength) *dataLength = 0;
    const uint64_t size = tlvData_.size();
    const uint64_t p = offset;
    if (p >= size) return 0;
    uint8_t b = tlvData_[p];
    if (b < 0x80) {
        if (dataLength) *dataLength = b;
        return 1;
    }
    uint32_t k = b & 0x0F;
    if (p + k + 1 > size) return 0;
    uint32_t len = 0;
    if (k >= 1 && k <= 4) {
        for (uint32_t i = 0; i < k; ++i)
            len |= static_cast<uint32_t>(tlvData_[p + 1 + i]) << (8 * i);
    }
    if (dataLength) *dataLength = len;
    return k + 1;
}

bool TDXTLV::elementAt(uint64_t pos, Element* out) const {
    const uint64_t size = tlvData_.size();
    if (pos > size || size - pos < 3) return false;
    uint16_t tag = static_cast<uint16_t>(tlvData_[pos] | (tlvData_[pos + 1] << 8));
    if (tag == 0) return false;
    uint32_t len = 0;
    uint32_t field = getLength(static_cast<uint32_t>(pos + 2), &len);
    if (field == 0) return false;
    uint64_t valuePos = pos + 2 + field;
    // A length larger than what remains is refused rather than clipped.
    if (valuePos > size || len > size - valuePos) return false;
    *out = Element{tag, pos, valuePos, len, valuePos + len};
    return true;
}

bool TDXTLV::seekTag(uint16_t tag, uint32_t fromIndex) {
    selected_ = false;
    curTag_ = 0;
    curValueLen_ = 0;
    uint64_t pos = fromIndex;
    Element e;
    while (elementAt(pos, &e)) {
        if (e.tag == tag) {
            selected_ = true;
            curTag_ = tag;
            curValuePos_ = e.valuePos;
            curValueLen_ = e.valueLen;
            elementStart_ = e.start;
            elementSize_ = e.next - e.start;
            posAfter_ = e.next;
            return true;
        }
        pos = e.next;
    }
    posAfter_ = 0;
    return false;
}

bool TDXTLV::nextTLV() {
    if (!selected_) return false;
    if (posAfter_ > UINT32_MAX) return false;
    return seekTag(curTag_, static_cast<uint32_t>(posAfter_));
}

std::span<const uint8_t> TDXTLV::currentValue() const {
    if (!selected_ || curValuePos_ > tlvData_.size() ||
        curValueLen_ > tlvData_.size() - curValuePos_)
        return {};
    return {tlvData_.data() + curValuePos_, static_cast<size_t>(curValueLen_)};
}

std::optional<TDXBytes> TDXTLV::getAsData() const {
    if (!selected_) return std::nullopt;
    auto v = currentValue();
    return TDXBytes(v.begin(), v.end());
}

uint64_t TDXTLV::getAsCValue() const {
    auto v = currentValue();
    size_t m = v.size();
    if (m == 0) return 0;
    size_t width = m < 2 ? 1 : m < 4 ? 2 : m < 8 ? 4 : 8;
    uint64_t r = 0;
    for (size_t k = 0; k < width; ++k) r |= static_cast<uint64_t>(v[k]) << (8 * k);
    return r;
}

std::string TDXTLV::getAsString() const {
    auto s = getAsStringEx();
    return s ? *s : std::string();
}

std::optional<std::string> TDXTLV::getAsStringEx() const {
    if (!selected_) return std::nullopt;
    auto v = currentValue();
    const void* nul = v.empty() ? nullptr : std::memchr(v.data(), 0, v.size());
    size_t n = nul ? static_cast<const uint8_t*>(nul) - v.data() : v.size();
    if (!validUtf8(v.data(), n)) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(v.data()), n);
}

std::optional<TDXBytes> TDXTLV::seekData(uint16_t tag) {
    return seekTag(tag) ? getAsData() : std::nullopt;
}
std::optional<std::string> TDXTLV::seekCharArray(uint16_t tag) {
    return seekTag(tag) ? getAsStringEx() : std::nullopt;
}
uint8_t TDXTLV::seekByte(uint16_t tag) {
    return seekTag(tag) ? getAsByte() : 0;
}
uint16_t TDXTLV::seekShort(uint16_t tag) {
    return seekTag(tag) ? getAsShort() : 0;
}
uint32_t TDXTLV::seekInt(uint16_t tag) {
    return seekTag(tag) ? getAsInt() : 0;
}
uint64_t TDXTLV::seekLargeInt(uint16_t tag) {
    return seekTag(tag) ? getAsLargeInt() : 0;
}
std::string TDXTLV::seekString(uint16_t tag) {
    return seekTag(tag) ? getAsString() : std::string();
}

void TDXTLV::delTag(uint16_t tag) {
    TDXTLV kept;
    Element e;
    uint64_t pos = 0;
    while (elementAt(pos, &e)) {
        if (e.tag != tag)
            kept.appendElement(e.tag, tlvData_.data() + e.valuePos,
                               static_cast<size_t>(e.valueLen));
        pos = e.next;
    }
    tlvData_ = std::move(kept.tlvData_);
    selected_ = false;
}

bool TDXTLV::delTag(uint16_t tag, uint32_t index) {
    Element e;
    uint64_t pos = 0;
    uint32_t seen = 0;
    while (elementAt(pos, &e)) {
        if (e.tag == tag && seen++ == index) {
            tlvData_.erase(tlvData_.begin() + static_cast<ptrdiff_t>(e.start),
                           tlvData_.begin() + static_cast<ptrdiff_t>(e.next));
            selected_ = false;
            return true;
        }
        pos = e.next;
    }
    return false;
}

const uint8_t* TDXTLV::dataChar() {
    timeSend_ = static_cast<uint64_t>(TDXClientEnv::timeMicro());
    return tlvData_.data();
}

bool TDXTLV::isBadTask() const {
    if (timeSend_ == 0) return false;
    int64_t allowance = TDXClientEnv::isNetworkWell() ? 3000000 : 6000000;
    return TDXClientEnv::timeMicro() - allowance > static_cast<int64_t>(timeSend_);
}
