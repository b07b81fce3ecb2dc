// The account records: the logged-in account and its configuration record with the account's own
// folder. Below the shell, so the shell and every feature can hold the logged-in account.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXDataPlayer.h"
#include "client/foundation/TDXLModeBase.h"

class TDXDataEntityIssuer;

class TDXLModeAccount : public TDXLModeBase {
public:
    const char* className() const override { return "TDXLModeAccount"; }
    // "<client root>/Tidemar/<account code>".
    std::string configPath_Full() const override;

    uint64_t accountCode = 0;
    bool isTester = false;
};

class TDXDataAccount : public TDXDataKind<TDXDataAccount, TDXDataPlayer> {
public:
    void setDefaultValue() override;
    // The player fields, then the privacy and reminder switches when tag 739 holds 1.
    void updateWithTlv(const TDXTLV* tlv) override;

    uint64_t accountCode() const { return account ? account->accountCode : 0; }

    std::shared_ptr<TDXLModeAccount> account;
    uint64_t hostAccountCode = 0;
    std::vector<uint64_t> mArrVestAccountCode;
    uint8_t accountMode = 0;
    uint64_t issuerCode = 0;
    std::shared_ptr<TDXDataEntityIssuer> issuer;
    uint64_t familyCode = 0;
    bool isVisitor = false;
    bool isFirstTime = false;
    bool isInitialized = true;
    std::string strAccount;
    uint32_t loginTimeStap = 0;
    std::vector<std::shared_ptr<TDXData>> mArrEntity;
    // Kept in memory only, for the requests of a login; never logged or stored.
    std::string strPassword;

    uint8_t enableCycleInfo = 0, enableNews = 0, enableNight = 0, enableMsgDetail = 0,
            enablePhoneBook = 0, enablePhoneCheck = 0, enablePullGoup = 0, enableSound = 0,
            enableStranger = 0, enableVibrate = 0, enableWave = 0, enableCarBubble = 0,
            enableCircleSend = 0, enableCircleReply = 0, enableCirclePraise = 0, enablePartSend = 0,
            enablePartReply = 0, enablePartPraise = 0, enableZoneShare = 0;
};
