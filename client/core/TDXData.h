// Base of every client record: built from TLV elements or from the raw bytes of a packed
// little-endian record, with defaults set before any parsing. A record keeps its source; a copy
// is parsed again from it. Equality is identity.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/core/TDXTLV.h"

using TDXSharedBytes = std::shared_ptr<const TDXBytes>;

class TDXData : public std::enable_shared_from_this<TDXData> {
public:
    virtual ~TDXData() = default;

    // Defaults; runs once before the first update.
    virtual void setDefaultValue() {}
    // Keeps a copy of the bytes (not the request metadata); a missing buffer changes nothing.
    virtual void updateWithTlv(const TDXTLV* tlv);
    // Keeps the byte object itself (shared).
    virtual void updateWithData(const TDXSharedBytes& data);

    // A new record of this record's class re-read from its source.
    std::shared_ptr<TDXData> copy() const;
    bool isEqual(const TDXData* other) const { return this == other; }

    template <class T>
    static std::shared_ptr<T> initWithTlv(const TDXTLV* tlv) {
        auto r = std::make_shared<T>();
        r->setDefaultValue();
        r->updateWithTlv(tlv);
        return r;
    }
    template <class T>
    static std::shared_ptr<T> initWithTlv(std::span<const uint8_t> bytes) {
        TDXTLV t(bytes);
        return initWithTlv<T>(&t);
    }
    template <class T>
    static std::shared_ptr<T> initWithData(const TDXSharedBytes& data) {
        auto r = std::make_shared<T>();
        r->setDefaultValue();
        r->updateWithData(data);
        return r;
    }
    template <class T>
    static std::shared_ptr<T> initWithData(std::span<const uint8_t> bytes) {
        return initWithData<T>(std::make_shared<const TDXBytes>(bytes.begin(), bytes.end()));
    }
    template <class T>
    static std::shared_ptr<T> init() {
        auto r = std::make_shared<T>();
        r->setDefaultValue();
        return r;
    }

    std::shared_ptr<TDXTLV> tlvData;
    TDXSharedBytes aData;
    bool isSelected = false;

protected:
    // An empty record of the most derived class; TDXDataKind provides it.
    virtual std::shared_ptr<TDXData> makeEmpty() const { return std::make_shared<TDXData>(); }
};

// Gives a record class its own empty instance for copying: class X : public TDXDataKind<X> {}.
template <class Derived, class Base = TDXData>
class TDXDataKind : public Base {
protected:
    std::shared_ptr<TDXData> makeEmpty() const override { return std::make_shared<Derived>(); }
};

// Little-endian reads from a packed record that may be shorter than its layout: missing bytes
// read as zero.
class TDXPacked {
public:
    explicit TDXPacked(std::span<const uint8_t> bytes) : b_(bytes) {}
    uint8_t u8(size_t off) const { return off < b_.size() ? b_[off] : 0; }
    uint16_t u16(size_t off) const { return static_cast<uint16_t>(le(off, 2)); }
    uint32_t u32(size_t off) const { return static_cast<uint32_t>(le(off, 4)); }
    uint64_t u64(size_t off) const { return le(off, 8); }
    // UTF-8 text in a fixed field, ending at its first NUL or the field's end.
    std::string text(size_t off, size_t width) const;
    size_t size() const { return b_.size(); }

private:
    uint64_t le(size_t off, size_t n) const {
        uint64_t r = 0;
        for (size_t k = 0; k < n; ++k) r |= static_cast<uint64_t>(u8(off + k)) << (8 * k);
        return r;
    }
    std::span<const uint8_t> b_;
};
