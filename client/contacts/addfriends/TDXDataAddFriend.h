// One phone-book entry: the number and name as read from the address book or matched by the
// phone-book module, its owner's player code and the marks the screens keep on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/core/TDXData.h"
#include "platform/base/utf16.h"

class TDXDataText;

class TDXDataAddFriend : public TDXDataKind<TDXDataAddFriend> {
public:
    static constexpr uint16_t kTagPhone = 4;
    static constexpr uint16_t kTagName = 256;
    static constexpr uint16_t kTagIndex = 647;
    static constexpr uint16_t kTagRegist = 51;
    static constexpr uint16_t kTagFriend = 1536;
    static constexpr uint16_t kTagUpdate = 1288;
    static constexpr uint16_t kTagPhoneCode = 48;
    static constexpr uint16_t kTagCode = 55;
    static constexpr uint16_t kTagSended = 649;
    static constexpr uint16_t kTagFrom = 290;

    void updateWithTlv(const TDXTLV* tlv) override;
    // The owner's name, bound to `code`; made on first read.
    std::shared_ptr<TDXDataText> textName();
    void setTextName(std::shared_ptr<TDXDataText> t) { textName_ = std::move(t); }

    std::string phone;
    std::string name;
    int32_t index = 0;
    bool isRegist = false;
    bool isFriend = false;
    int32_t Update = 0;
    uint64_t phoneCode = 0;
    uint64_t code = 0;
    bool isSended = false;
    int8_t from = 0;
    uint64_t phoneCode86 = 0;
    // 0 not asked, 1 application sent, anything else added.
    int32_t addState = 0;
    pf::Range rangeName{0, 0};
    pf::Range rangeContent{0, 0};

private:
    std::shared_ptr<TDXDataText> textName_;
};
