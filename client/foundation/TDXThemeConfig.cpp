#include "client/foundation/TDXThemeConfig.h"

#include <cstdio>
#include <mutex>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "platform/base/approot.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/number.h"

struct TDXThemeConfig::Edition {
    std::shared_ptr<TDXDataEntityIssuer> issuer;
    uint64_t issuerTD = 0, issuerTDDebug = 0, issuerApp = 0;
    std::map<std::string, std::pair<uint64_t, uint64_t>> orgCodes;
    std::string imgCagetory = "Images";
    std::vector<std::string> arrRoleName, arrRoleNameParty, arrRoleNamePolice;
    bool hideApp_ChatFish = false, hideApp_ChatSence = false, hideApp_ChatGame = false,
         hideApp_ZoneFish = false, hideApp_ZoneFishCast = false;
    std::string issuerKeyGaode, issuerKeyWeChat, issuerKeyGoogle;
    bool hideExpense = false, hideNew = false, showWorkMore = false;
    std::vector<std::string> colorFeature;
    std::string issuerNameLaw, issuerWorkInvite, issuerWorkCard, issuerWorkLesson,
        issuerNameSelComp, issuerNameSearchComp, issuerNameQRComp, issuerNameZonePublish,
        issuerNamePlaceLocation;
};

struct TDXThemeConfig::Shared {
    mutable std::mutex lock;
    std::shared_ptr<const Edition> edition = std::make_shared<Edition>();
};

namespace {

// Plist value readers: absent or of another type reads as nothing, NO or 0.
std::string pStr(const pf::Json& d, const char* key) {
    const pf::Json* v = pf::jsonMember(d, key);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number_integer()) return std::to_string(v->get<int64_t>());
    if (v->is_number_float()) {
        char buf[64];
        snprintf(buf, sizeof buf, "%g", v->get<double>());
        return buf;
    }
    return {};
}
bool pBool(const pf::Json& d, const char* key) {
    return pf::jsonBool(d, key, false);
}
uint64_t pU64(const pf::Json& d, const char* key) {
    const pf::Json* v = pf::jsonMember(d, key);
    if (!v) return 0;
    if (v->is_number_unsigned()) return v->get<uint64_t>();
    if (v->is_number_integer()) return uint64_t(v->get<int64_t>());
    if (v->is_string()) return uint64_t(pf::longLongValue(v->get<std::string>()));
    return 0;
}
int8_t pI8(const pf::Json& d, const char* key) {
    const pf::Json* v = pf::jsonMember(d, key);
    return v && v->is_number() ? int8_t(v->get<int64_t>()) : 0;
}
std::vector<std::string> pStrings(const pf::Json& d, const char* key) {
    std::vector<std::string> out;
    const pf::Json* v = pf::jsonMember(d, key);
    if (!v || !v->is_array()) return out;
    for (const auto& e : *v) out.push_back(e.is_string() ? e.get<std::string>() : std::string());
    return out;
}

pf::Json bundlePlist(const std::string& name) {
    std::string dir = TDXBundle::pathForResource("Issuer", "bundle");
    if (dir.empty()) return pf::Json::object();
    auto v = TDXBundle::plistDictionary(pf::pathJoin(dir, name + ".plist"));
    return v ? *v : pf::Json::object();
}

std::string accountPath(const char* sub) {
    std::string acc = TDXThemeConfig::path_Account();
    return acc.empty() ? std::string() : pf::pathJoin(acc, sub);
}

std::string globalPath(const char* sub) {
    return pf::pathJoin(TDXThemeConfig::path_Globle(), sub);
}

}  // namespace

TDXThemeConfig::TDXThemeConfig() : shared_(std::make_shared<Shared>()) {}

TDXThemeConfig& TDXThemeConfig::sharedInstance() {
    static TDXThemeConfig* instance = [] {
        auto* t = new TDXThemeConfig();
        t->initStatic();
        return t;
    }();
    return *instance;
}

void TDXThemeConfig::initStatic() {
    sizeIncrement_ = TDXBundle::mainScreenScale() > 2.0 ? 1.0 : 0.0;
    static const char* kSlots[][2] = {
        {"21292c", "#21292c"}, {"16a8ef", "#16a8ef"}, {"ffffff", "#ffffff"}, {"666666", "#666666"},
        {"999999", "#999999"}, {"333333", "#000000"}, {"d7d7d7", "#d7d7d7"}, {"e7e7e7", "#e7e7e7"},
        {"1fa4ff", "#1fa4ff"}, {"f44336", "#f44336"}, {"eeeeee", "#eeeeee"}, {"f8f8f8", "#f8f8f8"},
        {"ff9800", "#ff9800"}, {"77c8f0", "#77c8f0"}, {"7d94f4", "#7d94f4"}, {"81c026", "#81c026"},
        {"cdf6fd", "#cdf6fd"}, {"f3e14f", "#f3e14f"}, {"f7dc26", "#f7dc26"}, {"69d0d0", "#69d0d0"},
        {"ff8381", "#ff8381"}, {"ff7573", "#ff7573"}, {"59d7a9", "#59d7a9"}, {"ffae20", "#ffae20"},
        {"43c6f3", "#43c6f3"}, {"e5e5e5", "#e5e5e5"}, {"e28701", "#e28701"}, {"fab91c", "#fab91c"}};
    slots_.clear();
    for (auto& s : kSlots) slots_[s[0]] = colorWithARGBString(s[1]);
    heightSeparate_ = TDXBundle::mainScreenScale() > 2.0 ? 0.35 : 0.5;
    identifier_ = TDXBundle::infoString("CFBundleIdentifier");
    runingMode_ = uint8_t(TDXBundle::infoInteger("TidemarRunningModel"));
    versionStr_ = TDXBundle::infoString("CFBundleShortVersionString");
    versionBuild_ = TDXBundle::infoString("CFBundleVersion");
    std::string digits;
    for (char c : versionStr_)
        if (c != '.') digits += c;
    int64_t n = pf::longLongValue(digits);
    if (n < 0) n = 0;
    versionNum_ = uint32_t(n);
    if (versionNum_ <= 99) versionNum_ *= 10;
    versionClient_ = TDXDataVersion::getSendVersion(versionNum_);
    initPlist();
}

void TDXThemeConfig::initPlist() {
    auto e = std::make_shared<Edition>();
    e->issuer = std::make_shared<TDXDataEntityIssuer>();
    auto& is = *e->issuer;
    is.nameApp = TDXBundle::localizedStringOrEmpty("CFBundleDisplayName", "InfoPlist");

    const auto& bs = TDXBuildSettings::shared();
    pf::Json iss = bundlePlist("Issuer");
    e->arrRoleName = pStrings(iss, "IssuerWorkRole");
    e->arrRoleNameParty = pStrings(iss, "IssuerWorkRoleParty");
    e->arrRoleNamePolice = pStrings(iss, "IssuerWorkRolePolice");
    e->hideApp_ChatFish = pBool(iss, "HideChatFish");
    e->hideApp_ChatSence = pBool(iss, "HideChatSence");
    e->hideApp_ChatGame = pBool(iss, "HideChatGame");
    e->hideApp_ZoneFish = pBool(iss, "HideZoneFish");
    e->hideApp_ZoneFishCast = pBool(iss, "HideZoneFishCast");
    e->issuerTD = pU64(iss, "IssuerCodeTD");
    e->issuerTDDebug = pU64(iss, "IssuerCodeTDDebug");
    std::pair<uint64_t, uint64_t> pair{0, 0};
    if (identifier_ == bs.appStoreBundleId || identifier_ == bs.inhouseBundleId)
        pair = {e->issuerTD, e->issuerTDDebug};
    for (const auto& org : bs.orgEditions) {
        std::string k = "IssuerCode" + org.word;
        auto codes = std::make_pair(pU64(iss, k.c_str()), pU64(iss, (k + "Debug").c_str()));
        e->orgCodes[org.word] = codes;
        if (identifier_ == org.bundleId) pair = codes;
    }
    auto acc = TDXClientEnv::loginAccount();
    e->issuerApp = acc && acc->accountMode != 0 ? pair.second : pair.first;

    uint64_t code = pair.first == e->issuerTD ? 0 : pair.first;
    std::string rootName = "Root", stringName = "String";
    if (code != 0) {
        e->imgCagetory = "Images_" + std::to_string(code);
        rootName += "_" + std::to_string(code);
        stringName += "_" + std::to_string(code);
    }

    pf::Json root = bundlePlist(rootName);
    e->issuerKeyGaode = pStr(root, "IssuerKeyGaode");
    e->issuerKeyWeChat = pStr(root, "IssuerKeyWeChat");
    e->issuerKeyGoogle = pStr(root, "IssuerKeyGoogle");
    e->hideExpense = pBool(root, "HideExpense");
    e->hideNew = pBool(root, "HideNew");
    e->showWorkMore = pBool(root, "ShowWorkMore");
    e->colorFeature = pStrings(root, "ColorFeature");
    e->issuerNameLaw = pStr(root, "IssuerNameLaw");
    is.centerType = uint8_t(pI8(root, "IssuerCenterType"));
    is.mergeType = uint16_t(uint8_t(pI8(root, "IssuerMergeType")));
    is.urlLaw = pStr(root, "IssuerUrlLaw");
    is.urlCenter = pStr(root, "IssuerUrlCenter");
    is.urlDownload = pStr(root, "IssuerUrlDownload");
    is.phoneService = pStr(root, "IssuerPhone");
    is.nameIssuer = pStr(root, "IssuerName");
    is.nameMsg = pStr(root, "IssuerNameMsg");
    is.nameWork = pStr(root, "IssuerNameWork");
    is.nameOcean = pStr(root, "IssuerNameOcean");
    is.issuerNameTDID = pStr(root, "IssuerNameTDID");
    is.inviteMsg = pStr(root, "IssuerInviteMsg");
    is.scrollMiddle = pBool(root, "ScrollMiddle");
    is.roomCodeNew = pU64(root, "RoomNew");
    static const std::pair<const char*, bool TDXIssuerFields::*> kHides[] = {
        {"HideGame", &TDXIssuerFields::hideGame},
        {"HideTank", &TDXIssuerFields::hideTank},
        {"HidePond", &TDXIssuerFields::hidePond},
        {"HideNet", &TDXIssuerFields::hideNet},
        {"HideBoat", &TDXIssuerFields::hideBoat},
        {"HideCate", &TDXIssuerFields::hideCate},
        {"HideOther", &TDXIssuerFields::hideOther},
        {"HidePaper", &TDXIssuerFields::hidePaper},
        {"HideMall", &TDXIssuerFields::hideMall},
        {"HideGift", &TDXIssuerFields::hideGift},
        {"HideLive", &TDXIssuerFields::hideLive},
        {"HidePart", &TDXIssuerFields::hidePart},
        {"HideStock", &TDXIssuerFields::hideStock},
        {"HideBasket", &TDXIssuerFields::hideBasket},
        {"HideFamily", &TDXIssuerFields::hideFamily},
        {"HideWallet", &TDXIssuerFields::hideWallet},
        {"HideTask", &TDXIssuerFields::hideTask},
        {"HideCheck", &TDXIssuerFields::hideCheck},
        {"HideBarb", &TDXIssuerFields::hideBarb},
        {"HideWorkCreate", &TDXIssuerFields::hideWorkCreate},
        {"HideSign", &TDXIssuerFields::hideSign},
        {"HideSachet", &TDXIssuerFields::hideSachet},
        {"HideChatFish", &TDXIssuerFields::hideChatFish},
        {"HideChatPath", &TDXIssuerFields::hideChatPath},
        {"HideChatSence", &TDXIssuerFields::hideChatSence},
        {"HideChatGame", &TDXIssuerFields::hideChatGame},
        {"HideZoneFish", &TDXIssuerFields::hideZoneFish},
        {"HideScan", &TDXIssuerFields::hideScan},
        {"HideBrush", &TDXIssuerFields::hideBrush},
        {"HideRally", &TDXIssuerFields::hideRally},
        {"HideFire", &TDXIssuerFields::hideFire},
        {"HideZoneFriend", &TDXIssuerFields::hideFriendZone}};
    for (auto& [key, member] : kHides) is.*member = pBool(root, key);

    if (identifier_ == bs.appStoreBundleId) {
        e->issuerKeyGaode = bs.mainKeyGaode;
        e->issuerKeyWeChat = bs.mainKeyWeChat;
    }

    pf::Json str = bundlePlist(stringName);
    e->issuerWorkInvite = pStr(str, "IssuerWorkInvite");
    e->issuerWorkCard = pStr(str, "IssuerWorkCard");
    e->issuerWorkLesson = pStr(str, "IssuerWorkLesson");
    e->issuerNameSelComp = pStr(str, "IssuerNameSelComp");
    e->issuerNameSearchComp = pStr(str, "IssuerNameSearchComp");
    e->issuerNameQRComp = pStr(str, "IssuerNameQRComp");
    e->issuerNameZonePublish = pStr(str, "IssuerNameZoneFriendPublish");
    e->issuerNamePlaceLocation = pStr(str, "IssuerNamePlaceLocation");
    static const std::pair<const char*, std::string TDXIssuerFields::*> kNames[] = {
        {"IssuerWorkSearchGroup", &TDXIssuerFields::issuerWorkSearchGroup},
        {"IssuerNameDiary", &TDXIssuerFields::issuerNameDiary},
        {"IssuerNameFrame", &TDXIssuerFields::issuerNameFrame},
        {"IssuerNameClock", &TDXIssuerFields::issuerNameClock},
        {"IssuerNameLocation", &TDXIssuerFields::issuerNameLocation},
        {"IssuerNameManage", &TDXIssuerFields::issuerNameManage},
        {"IssuerNameSearch", &TDXIssuerFields::issuerNameSearch},
        {"IssuerNameTask", &TDXIssuerFields::issuerNameTask},
        {"IssuerNameZoneFriend", &TDXIssuerFields::issuerNameZoneFriend},
        {"IssuerNameZonePart", &TDXIssuerFields::issuerNameZonePart},
        {"IssuerNamePaper", &TDXIssuerFields::issuerNamePaper},
        {"IssuerNameCate", &TDXIssuerFields::issuerNameCate},
        {"NameRally", &TDXIssuerFields::nameRally},
        {"NameFire", &TDXIssuerFields::nameFire},
        {"NameBrush", &TDXIssuerFields::nameBrush},
        {"UrlBusiness", &TDXIssuerFields::urlBusiness},
        {"IssuerNameBusiness", &TDXIssuerFields::nameBusiness}};
    for (auto& [key, member] : kNames) is.*member = pStr(str, key);

    std::lock_guard g(shared_->lock);
    shared_->edition = std::move(e);
}

std::shared_ptr<const TDXThemeConfig::Edition> TDXThemeConfig::edition() const {
    std::lock_guard g(shared_->lock);
    return shared_->edition;
}

pf::UIColor TDXThemeConfig::slot(const char* hex) const {
    auto it = slots_.find(hex);
    return it == slots_.end() ? pf::UIColor::clearColor() : it->second;
}

pf::UIColor TDXThemeConfig::color_Chat_Info_Bg() const {
    return colorWithARGBString("#000000", 0.15);
}

double TDXThemeConfig::fontSize(int n) const {
    return n + sizeIncrement_;
}
pf::UIFont TDXThemeConfig::font(int n) const {
    return fontWithSize_M(fontSize(n));
}
pf::UIFont TDXThemeConfig::font_Title_Big() const {
    return fontWithSize_S(fontSize_19());
}

uint16_t TDXThemeConfig::pxType() const {
    auto b = TDXBundle::mainScreenBounds();
    if (b.tablet) return b.width < 1536 ? 0x0903 : 0x0B03;
    if (b.width < 750) return b.height < 1136 ? 0x0103 : 0x0303;
    if (b.width < 1242) return 0x0503;
    return 0x0703;
}

std::string TDXThemeConfig::path_Globle() {
    return pf::pathJoin(pf::clientFolder(), "TDXFile");
}
std::string TDXThemeConfig::path_Exception() {
    return globalPath("Exception");
}
std::string TDXThemeConfig::path_Location() {
    return globalPath("Location");
}
std::string TDXThemeConfig::path_FishingImg() {
    return globalPath("Fishing");
}
std::string TDXThemeConfig::path_Url() {
    return globalPath("Url");
}
std::string TDXThemeConfig::path_PList() {
    return globalPath("PList");
}
std::string TDXThemeConfig::path_MediaCircle() {
    return globalPath("Media/Circle");
}
std::string TDXThemeConfig::path_MediaCircleMain() {
    return globalPath("Media/CircleMain");
}
std::string TDXThemeConfig::path_MediaChat() {
    return globalPath("Media/Chat");
}
std::string TDXThemeConfig::path_MediaTempSelect() {
    return globalPath("Media/TempSelect");
}

std::string TDXThemeConfig::path_AccountConfig() {
    uint64_t code = TDXClientEnv::loginAccountCode();
    if (code == 0) return {};
    return pf::pathJoin(pf::clientFolder(), "Tidemar/" + std::to_string(code));
}

std::string TDXThemeConfig::path_Account() {
    std::string cfg = path_AccountConfig();
    return cfg.empty() ? cfg : pf::pathJoin(cfg, "TDXFile");
}
std::string TDXThemeConfig::path_TempVideo() {
    return accountPath("Temp/Video");
}
std::string TDXThemeConfig::path_TempAudio() {
    return accountPath("Temp/Audio");
}
std::string TDXThemeConfig::path_TempAudioPlay() {
    return accountPath("Temp/AudioPlay");
}
std::string TDXThemeConfig::path_Weather() {
    return accountPath("Weather");
}
std::string TDXThemeConfig::path_PlayerDetail() {
    return accountPath("PlayerDetail");
}
std::string TDXThemeConfig::path_Document() {
    return accountPath("Temp/Document");
}

std::shared_ptr<TDXDataEntityIssuer> TDXThemeConfig::issuer() const {
    return edition()->issuer;
}
uint64_t TDXThemeConfig::issuerTD() const {
    return edition()->issuerTD;
}
uint64_t TDXThemeConfig::issuerTDDebug() const {
    return edition()->issuerTDDebug;
}
std::pair<uint64_t, uint64_t> TDXThemeConfig::issuerCodes(const std::string& word) const {
    auto e = edition();
    auto it = e->orgCodes.find(word);
    return it == e->orgCodes.end() ? std::make_pair(uint64_t(0), uint64_t(0)) : it->second;
}
uint64_t TDXThemeConfig::issuerApp() const {
    return edition()->issuerApp;
}
std::string TDXThemeConfig::imgCagetory() const {
    return edition()->imgCagetory;
}
std::vector<std::string> TDXThemeConfig::arrRoleName() const {
    return edition()->arrRoleName;
}
std::vector<std::string> TDXThemeConfig::arrRoleNameParty() const {
    return edition()->arrRoleNameParty;
}
std::vector<std::string> TDXThemeConfig::arrRoleNamePolice() const {
    return edition()->arrRoleNamePolice;
}
bool TDXThemeConfig::hideApp_ChatFish() const {
    return edition()->hideApp_ChatFish;
}
bool TDXThemeConfig::hideApp_ChatSence() const {
    return edition()->hideApp_ChatSence;
}
bool TDXThemeConfig::hideApp_ChatGame() const {
    return edition()->hideApp_ChatGame;
}
bool TDXThemeConfig::hideApp_ZoneFish() const {
    return edition()->hideApp_ZoneFish;
}
bool TDXThemeConfig::hideApp_ZoneFishCast() const {
    return edition()->hideApp_ZoneFishCast;
}
std::string TDXThemeConfig::issuerKeyGaode() const {
    return edition()->issuerKeyGaode;
}
std::string TDXThemeConfig::issuerKeyWeChat() const {
    return edition()->issuerKeyWeChat;
}
std::string TDXThemeConfig::issuerKeyGoogle() const {
    return edition()->issuerKeyGoogle;
}
bool TDXThemeConfig::hideExpense() const {
    return edition()->hideExpense;
}
bool TDXThemeConfig::hideNew() const {
    return edition()->hideNew;
}
bool TDXThemeConfig::showWorkMore() const {
    return edition()->showWorkMore;
}
std::vector<std::string> TDXThemeConfig::colorFeature() const {
    return edition()->colorFeature;
}
std::string TDXThemeConfig::issuerNameLaw() const {
    return edition()->issuerNameLaw;
}
std::string TDXThemeConfig::issuerWorkInvite() const {
    return edition()->issuerWorkInvite;
}
std::string TDXThemeConfig::issuerWorkCard() const {
    return edition()->issuerWorkCard;
}
std::string TDXThemeConfig::issuerWorkLesson() const {
    return edition()->issuerWorkLesson;
}
std::string TDXThemeConfig::issuerNameSelComp() const {
    return edition()->issuerNameSelComp;
}
std::string TDXThemeConfig::issuerNameSearchComp() const {
    return edition()->issuerNameSearchComp;
}
std::string TDXThemeConfig::issuerNameQRComp() const {
    return edition()->issuerNameQRComp;
}
std::string TDXThemeConfig::issuerNameZonePublish() const {
    return edition()->issuerNameZonePublish;
}
std::string TDXThemeConfig::issuerNamePlaceLocation() const {
    return edition()->issuerNamePlaceLocation;
}

bool TDXThemeConfig::isInhouse() const {
    return identifier_ != TDXBuildSettings::shared().appStoreBundleId;
}
bool TDXThemeConfig::isCenterLive() const {
    return identifier_ == TDXBuildSettings::shared().centerLiveBundleId;
}
