#include "client/foundation/TDXDataAccount.h"

#include "client/foundation/TDXDataEntityIssuer.h"
#include "engine/bridge/TDEngineNames.h"

std::string TDXLModeAccount::configPath_Full() const {
    return TDXLModeBase::configPath_Full() + "/Tidemar/" + std::to_string(accountCode);
}

void TDXDataAccount::setDefaultValue() {
    isInitialized = true;
}

void TDXDataAccount::updateWithTlv(const TDXTLV* tlv) {
    TDXDataPlayer::updateWithTlv(tlv);
    if (!tlv) return;
    TDXTLV t(tlv->data());
    if ((t.seekByte(_Tag_Mode) & 1) == 0) return;
    struct Switch {
        uint16_t tag;
        uint8_t TDXDataAccount::*field;
    };
    static const Switch kSwitches[] = {
        {292, &TDXDataAccount::enableCycleInfo},    {695, &TDXDataAccount::enableNews},
        {295, &TDXDataAccount::enableNight},        {32777, &TDXDataAccount::enableMsgDetail},
        {660, &TDXDataAccount::enablePhoneBook},    {4, &TDXDataAccount::enablePhoneCheck},
        {2569, &TDXDataAccount::enablePullGoup},    {293, &TDXDataAccount::enableSound},
        {32774, &TDXDataAccount::enableStranger},   {294, &TDXDataAccount::enableVibrate},
        {2579, &TDXDataAccount::enableWave},        {1280, &TDXDataAccount::enableCarBubble},
        {777, &TDXDataAccount::enableCircleSend},   {269, &TDXDataAccount::enableCircleReply},
        {696, &TDXDataAccount::enableCirclePraise}, {643, &TDXDataAccount::enablePartSend},
        {698, &TDXDataAccount::enablePartReply},    {644, &TDXDataAccount::enablePartPraise},
    };
    for (const auto& s : kSwitches) this->*s.field = t.seekByte(s.tag);
}
