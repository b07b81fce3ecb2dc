// The edition ("issuer") record: names of the app, tabs and features, edition pages, service
// phone, centre-tab choice and the hide switches. Built from the edition plists or from the
// service's packed 1,024-byte record, which falls back on the plist-side record.
#pragma once

#include <cstdint>
#include <string>

#include "client/core/TDXData.h"

struct TDXIssuerFields {
    bool hasConfig = false;
    uint64_t entityCode = 0;
    std::string nameApp, nameIssuer, nameMsg, nameWork, nameOcean;
    std::string urlCenter, urlLaw, urlDownload, inviteMsg, issuerNameTDID;
    std::string issuerWorkSearchGroup, issuerNameDiary, issuerNameFrame, issuerNameClock,
        issuerNameLocation, issuerNameTask, issuerNameManage, issuerNameSearch,
        issuerNameZoneFriend, issuerNameCate, issuerNameZonePart, issuerNamePaper;
    std::string nameRally, nameFire, nameBrush, nameBusiness, urlBusiness;
    std::string phoneService;
    bool hidePart = false, hideLive = false, hideFriendZone = false, hideScan = false,
         hideBrush = false, hideGame = false, hideTank = false, hidePond = false, hideNet = false,
         hideBoat = false, hideCate = false, hideOther = false, hidePaper = false, hideMall = false,
         hideBasket = false, hideFishUse = false, hideFishSilver = false, hideFishTool = false,
         hideSignRec = false, hideFishRec = false, hideWallet = false, hideStock = false,
         hideGift = false, hideSign = false, hideSachet = false, hideFamily = false,
         hideTask = false, hideCheck = false, hideBarb = false, hideWorkCreate = false,
         hideChatFish = false, hideChatPath = false, hideChatSence = false, hideChatGame = false,
         hideZoneFish = false, hideRally = false, hideFire = false;
    bool scrollMiddle = false;
    uint8_t centerType = 0;
    uint16_t mergeType = 0;
    uint64_t roomCodeNew = 0;
    uint8_t comType = 0;
    uint8_t issuerMode = 0;
};

class TDXDataEntityIssuer : public TDXDataKind<TDXDataEntityIssuer>, public TDXIssuerFields {
public:
    static constexpr size_t kRecordSize = 1024;
    // Reads the packed service record; absent bytes change nothing.
    void updateWithData(const TDXSharedBytes& data) override;
    // Stores the code (0: the main edition's) and completes the record from the edition
    // configuration.
    void setEntityCode(uint64_t code);
    // The main edition's release or debug code, or 0.
    bool isTidemar() const;
};
