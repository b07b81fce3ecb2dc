// The client's tag-length-value buffer: request arguments going to the engine and answers
// coming back. Element: u16 tag (LE, 0 invalid), length field (one byte below 128, else
// 0x80+n and n LE bytes), value. Readers never leave the buffer and give 0, "" or nothing
// for an absent or damaged element.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using TDXBytes = std::vector<uint8_t>;

class TDXTLV {
public:
    // Largest element, header included, a writer may produce.
    static constexpr uint32_t kMaxElement = 0x1000000;

    TDXTLV() = default;
    explicit TDXTLV(std::span<const uint8_t> bytes);
    explicit TDXTLV(TDXBytes&& bytes) : tlvData_(std::move(bytes)) {}
    static std::shared_ptr<TDXTLV> initWithData(std::span<const uint8_t> bytes);

    // Replaces the contents; metadata and cursor fields are untouched.
    void updateData(std::span<const uint8_t> bytes);
    void reset();
    const TDXBytes& data() const { return tlvData_; }
    const TDXBytes& tlvData() const { return tlvData_; }
    void setTlvData(TDXBytes bytes) { tlvData_ = std::move(bytes); }
    uint32_t length() const { return static_cast<uint32_t>(tlvData_.size()); }
    void setLength(uint32_t length) { storedLength_ = length; }

    uint32_t cmd() const { return cmd_; }
    void setCmd(uint32_t cmd) { cmd_ = cmd; }
    // The stored code, or the logged-in account's code when the stored one is 0.
    uint64_t code() const;
    uint64_t storedCode() const { return code_; }
    void setCode(uint64_t code) { code_ = code; }
    uint64_t lParam() const { return lParam_; }
    void setLParam(uint64_t v) { lParam_ = v; }
    uint32_t nParam() const { return nParam_; }
    void setNParam(uint32_t v) { nParam_ = v; }
    uint64_t timeSend() const { return timeSend_; }

    // A new buffer with the same bytes and request metadata; the code is the effective one.
    std::shared_ptr<TDXTLV> copy() const;

    // Writers: append one element; false (buffer unchanged) on tag 0, missing value or an
    // element over kMaxElement.
    bool addTagWithData(uint16_t tag, std::span<const uint8_t> value);
    bool addTagWithData(uint16_t tag, const TDXBytes* value);
    bool addTagWithByte(uint16_t tag, uint8_t v);
    bool addTagWithShort(uint16_t tag, uint16_t v);
    bool addTagWithInt(uint16_t tag, uint32_t v);
    bool addTagWithLargeInt(uint16_t tag, uint64_t v);
    bool addTagWithString(uint16_t tag, std::string_view text);
    bool addTagWithString(uint16_t tag, const char* text);  // nullptr is refused

    // Cursor.
    bool seekTag(uint16_t tag, uint32_t fromIndex = 0);
    bool nextTLV();
    std::optional<TDXBytes> getAsData() const;
    uint64_t getAsCValue() const;
    uint8_t getAsByte() const { return static_cast<uint8_t>(getAsCValue()); }
    uint16_t getAsShort() const { return static_cast<uint16_t>(getAsCValue()); }
    uint32_t getAsInt() const { return static_cast<uint32_t>(getAsCValue()); }
    uint64_t getAsLargeInt() const { return getAsCValue(); }
    std::string getAsString() const;
    std::optional<std::string> getAsStringEx() const;
    // The selected value in place; empty when nothing is selected. Valid until the bytes change.
    std::span<const uint8_t> currentValue() const;
    bool hasSelection() const { return selected_; }

    // One-step seeks from offset 0.
    std::optional<TDXBytes> seekData(uint16_t tag);
    std::optional<std::string> seekCharArray(uint16_t tag);
    uint8_t seekByte(uint16_t tag);
    uint16_t seekShort(uint16_t tag);
    uint32_t seekInt(uint16_t tag);
    uint64_t seekLargeInt(uint16_t tag);
    std::string seekString(uint16_t tag);

    // Removing: every element with the tag (kept elements are rewritten in the writer's form and
    // bytes after a damaged element are dropped), or the index-th one in place.
    void delTag(uint16_t tag);
    bool delTag(uint16_t tag, uint32_t index);

    // Reads the length field at an offset; returns its size in bytes, 0 when it does not fit.
    uint32_t getLength(uint32_t offset, uint32_t* dataLength) const;
    static uint32_t sizeOfLengthFiled(uint32_t length);

    // Stamps timeSend with the current time and returns the bytes for the hand-off.
    const uint8_t* dataChar();
    // True once the request has waited longer than the network allows (3 s good, 6 s else).
    bool isBadTask() const;

private:
    struct Element {
        uint16_t tag;
        uint64_t start, valuePos, valueLen, next;
    };
    // Reads the element at pos; false when it is damaged or does not fit.
    bool elementAt(uint64_t pos, Element* out) const;
    bool appendElement(uint16_t tag, const uint8_t* value, size_t len);

    TDXBytes tlvData_;
    uint32_t storedLength_ = 0;
    uint32_t cmd_ = 0;
    uint64_t code_ = 0;
    uint64_t lParam_ = 0;
    uint32_t nParam_ = 0;
    uint64_t timeSend_ = 0;

    bool selected_ = false;
    uint16_t curTag_ = 0;
    uint64_t curValuePos_ = 0;
    uint64_t curValueLen_ = 0;
    uint64_t elementStart_ = 0;
    uint64_t elementSize_ = 0;
    uint64_t posAfter_ = 0;
};
