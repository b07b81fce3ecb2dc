#include "client/foundation/TDXDataEntityIssuer.h"

#include <algorithm>
#include <array>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/strings.h"

namespace {

// A NUL-terminated text in a fixed field; invalid UTF-8 reads as absent.
std::string text(const std::array<uint8_t, 1024>& b, size_t off, size_t room) {
    size_t end = off;
    while (end < off + room && end < b.size() && b[end] != 0) ++end;
    std::string s(reinterpret_cast<const char*>(b.data() + off), end - off);
    return pf::isValidUtf8(s) ? s : std::string();
}

}  // namespace

void TDXDataEntityIssuer::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    std::array<uint8_t, kRecordSize> b{};
    std::copy_n(data->begin(), std::min(data->size(), kRecordSize), b.begin());
    auto u = [&](size_t off, size_t n) {
        uint64_t r = 0;
        for (size_t k = 0; k < n; ++k) r |= uint64_t(b[off + k]) << (8 * k);
        return r;
    };
    nameApp = text(b, 0, 32);
    nameIssuer = text(b, 32, 32);
    urlCenter = text(b, 64, 64);
    nameMsg = text(b, 128, 16);
    nameWork = text(b, 144, 16);
    nameOcean = text(b, 160, 16);
    uint16_t a = uint16_t(u(176, 2));
    mergeType = b[178];
    uint64_t fb = u(179, 5);
    urlLaw = text(b, 184, 64);
    roomCodeNew = u(248, 8);
    issuerNameTDID = text(b, 280, 32);
    issuerNameClock = text(b, 312, 16);
    issuerNameDiary = text(b, 328, 16);
    issuerNameLocation = text(b, 344, 16);
    issuerNameFrame = text(b, 360, 16);
    issuerNameManage = text(b, 376, 16);
    issuerNameSearch = text(b, 392, 16);
    issuerWorkSearchGroup = text(b, 408, 16);
    issuerNamePaper = text(b, 424, 16);
    issuerNameZoneFriend = text(b, 440, 256);
    inviteMsg = text(b, 696, 64);
    urlDownload = text(b, 760, 66);
    issuerNameCate = text(b, 826, 16);
    issuerNameZonePart = text(b, 842, 16);
    phoneService = text(b, 858, 20);
    uint8_t c = b[878];
    issuerMode = b[884];
    comType = b[885];
    nameRally = text(b, 886, 16);
    nameFire = text(b, 902, 16);
    issuerNameTask = text(b, 918, 106);

    // A set bit shows the feature.
    auto hideA = [&](int bit) { return !(a >> bit & 1); };
    auto hideB = [&](int bit) { return !(fb >> bit & 1); };
    auto hideC = [&](int bit) { return !(c >> bit & 1); };
    hideGame = hideA(0);
    hideStock = hideA(2);
    hideBasket = hideA(3);
    hideWallet = hideA(4);
    hideGift = hideA(5);
    hidePart = hideA(6);
    hideLive = hideA(7);
    hideFamily = hideA(8);
    scrollMiddle = (a >> 9) & 1;
    centerType = uint8_t((a >> 10) & 7);
    hideSign = hideA(13);
    hideSachet = hideA(14);
    hideBarb = hideA(15);
    hideTank = hideB(0);
    hideNet = hideB(1);
    hidePond = hideB(2);
    hideCate = hideB(3);
    hideBoat = hideB(4);
    hideOther = hideB(8);
    hidePaper = hideB(9);
    hideMall = hideB(10);
    hideFishUse = hideB(16);
    hideFishSilver = hideB(17);
    hideFishTool = hideB(18);
    hideSignRec = hideB(19);
    hideFishRec = hideB(20);
    hideWorkCreate = hideB(24);
    hideTask = hideB(25);
    hideChatPath = hideB(26);
    hideZoneFish = hideB(27);
    hideChatSence = hideB(28);
    hideChatGame = hideB(29);
    hideChatFish = hideB(30);
    hideFriendZone = hideB(32);
    hideScan = hideB(33);
    hideBrush = hideB(34);
    hideFire = hideC(0);
    hideRally = hideC(1);
    hideCheck = hideC(2);

    hasConfig = !isNilOrEmpty(nameApp);
}

void TDXDataEntityIssuer::setEntityCode(uint64_t code) {
    auto& theme = TDXThemeConfig::sharedInstance();
    if (code != 0) {
        entityCode = code;
    } else {
        auto acc = TDXClientEnv::loginAccount();
        entityCode = acc && acc->accountMode != 0 ? theme.issuerTDDebug() : theme.issuerTD();
    }
    std::shared_ptr<TDXDataEntityIssuer> plist = theme.issuer();
    if (!plist) return;
    if (!hasConfig) {
        TDXIssuerFields keep = *this;
        static_cast<TDXIssuerFields&>(*this) = *plist;
        entityCode = keep.entityCode;
        hasConfig = keep.hasConfig;
        comType = keep.comType;
        issuerMode = keep.issuerMode;
        hideRally = keep.hideRally;
        hideFire = keep.hideFire;
    }
    for (auto member : {&TDXIssuerFields::nameFire, &TDXIssuerFields::nameRally,
                        &TDXIssuerFields::nameBrush, &TDXIssuerFields::issuerNameTask,
                        &TDXIssuerFields::nameBusiness, &TDXIssuerFields::urlBusiness})
        if (isNilOrEmpty(this->*member)) this->*member = plist.get()->*member;
    if (theme.hideApp_ChatFish()) hideChatFish = true;
    if (theme.hideApp_ChatSence()) hideChatSence = true;
    if (theme.hideApp_ChatGame()) hideChatGame = true;
    if (theme.hideApp_ZoneFish()) hideZoneFish = true;
    const auto& noFish = TDXBuildSettings::shared().noChatFishBundleIds;
    if (std::find(noFish.begin(), noFish.end(), theme.identifier()) != noFish.end())
        hideChatFish = hideChatSence = hideChatGame = hideZoneFish = true;
}

bool TDXDataEntityIssuer::isTidemar() const {
    auto& theme = TDXThemeConfig::sharedInstance();
    return entityCode == 0 || entityCode == theme.issuerTD() || entityCode == theme.issuerTDDebug();
}
