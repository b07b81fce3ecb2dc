#include "client/contacts/addfriends/TDXDataAddFriend.h"

#include "client/core/TDXDataText.h"

void TDXDataAddFriend::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlv) return;
    TDXTLV t(tlv->data());
    phone = t.seekString(kTagPhone);
    name = t.seekString(kTagName);
    index = static_cast<int32_t>(t.seekInt(kTagIndex));
    isRegist = t.seekByte(kTagRegist) != 0;
    isFriend = t.seekByte(kTagFriend) != 0;
    Update = t.seekByte(kTagUpdate);
    phoneCode = t.seekLargeInt(kTagPhoneCode);
    code = t.seekLargeInt(kTagCode);
    isSended = t.seekByte(kTagSended) != 0;
    from = static_cast<int8_t>(t.seekByte(kTagFrom));
}

std::shared_ptr<TDXDataText> TDXDataAddFriend::textName() {
    if (!textName_) textName_ = TDXDataText::initWithCode(code, std::string());
    return textName_;
}
