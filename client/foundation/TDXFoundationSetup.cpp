#include "client/foundation/TDXFoundationSetup.h"

#include <map>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataEntity.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXRichText.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXLModeAddress.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/device/device.h"

namespace {

// The crash of the account's settings as the report carries it; nullopt when nobody is logged
// in or there is none to report.
std::optional<TDXCrashReport> crashReport() {
    auto s = TDXAppSettings::sharedInstance();
    if (!s) return std::nullopt;
    auto& theme = TDXThemeConfig::sharedInstance();
    if (theme.runingMode() == 0 || isNilOrEmpty(s->cacheCrashLog) || s->cacheCrashTime == 0)
        return std::nullopt;
    auto& hooks = TDXFoundationHooks::shared();
    std::string nick = hooks.accountNickName ? hooks.accountNickName() : "";
    TDXCrashReport r;
    r.body =
        "版本号:" +
        std::to_string(static_cast<int32_t>(TDXDataVersion::getSendVersion(theme.versionNum()))) +
        " [bundleID:" + theme.identifier() + "] 昵称:" + nick + "(手机名:" + pf::Device::name() +
        ") " + *s->cacheCrashLog;
    r.version = theme.versionStr() + "." + theme.versionBuild();
    r.time = TDXDate::date2StringWithInterval(s->cacheCrashTime, int8_t(3));
    auto issuer = theme.issuer();
    r.appName = issuer ? issuer->nameApp : std::string();
    r.folder = TDXThemeConfig::path_Exception();
    // Only the settings of the account that sent it, and only while they are the loaded ones.
    std::weak_ptr<TDXAppSettings> sent = s;
    r.forget = [sent] {
        auto held = sent.lock();
        if (!held || held != TDXAppSettings::sharedInstanceIfLoaded()) return;
        held->cacheCrashLog.reset();
        held->cacheCrashTime = 0;
        held->save();
    };
    return r;
}

}  // namespace

namespace TDXFoundationSetup {

void installCommandSources() {
    TDXLAPIPublic::setIssuerAppSource([] { return TDXThemeConfig::sharedInstance().issuerApp(); });
    TDXClientEnv::setPathException(TDXThemeConfig::path_Exception());
    auto& src = TDXLAPIPublic::sources();
    src.locate = [] { return TDXLModeAddress::currentLocation(); };
    src.makeAddress = [](const TDXAddressFacts& f) {
        auto a = std::make_shared<TDXLModeAddress>();
        a->bssid = f.bssid;
        a->longitude = f.longitude;
        a->latitude = f.latitude;
        a->country = f.country;
        a->province = f.province;
        a->city = f.city;
        a->desc = f.desc;
        return a;
    };
    src.addressFacts = [](const TDXLModeAddress& a) {
        return TDXAddressFacts{a.bssid,    a.longitude, a.latitude, a.country,
                               a.province, a.city,      a.desc};
    };
    src.makeIssuer = [](const TDXSharedBytes& bytes, uint64_t code) {
        auto issuer = TDXData::initWithData<TDXDataEntityIssuer>(bytes);
        issuer->setEntityCode(code);
        return issuer;
    };
    src.installIssuer = [](std::shared_ptr<TDXDataEntityIssuer> issuer) {
        if (auto& install = TDXFoundationHooks::shared().setAccountIssuer) install(issuer);
    };
    src.crashReport = crashReport;
    src.roleNames = [](uint8_t comType) {
        auto& theme = TDXThemeConfig::sharedInstance();
        return comType == 7   ? theme.arrRoleNameParty()
               : comType == 6 ? theme.arrRoleNamePolice()
                              : theme.arrRoleName();
    };
}

void installExpressionSources() {
    TDXRichTextExpression::expPlistLoader() = [](const std::string& name) {
        std::map<std::string, std::string> dict;
        pf::Json plist = TDXAppSettings::getExpPlistInfo(name);
        for (const auto& [image, code] : plist.items())
            if (code.is_string()) dict[image] = code.get<std::string>();
        return dict;
    };
    TDXRichTextExpression::imageDrawer() = [](pf::CGContext& ctx, const std::string& name,
                                              const pf::CGRect& rect) {
        // The sticker pictures ship in the expression bundle; a main-bundle picture of the
        // same name wins.
        auto image = imageWithFileName(name);
        if (!image) image = imageWithBundleName("Expression", name, "Expression", "@2x");
        if (!image) return false;
        image->drawInRect(ctx, rect);
        return true;
    };
}

void applyThemeToDisplayTexts() {
    auto& t = TDXThemeConfig::sharedInstance();
    TDXDataText::defaultFont() = TDXFontSpec{"", t.fontSize_14(), false};
    auto c = t.color_Text();
    TDXDataText::defaultColor() = uint32_t(c.alpha * 255) << 24 | uint32_t(c.red * 255) << 16 |
                                  uint32_t(c.green * 255) << 8 | uint32_t(c.blue * 255);
    TDXDataText::chatTitlePointSize() = t.fontSize_16();
}

void installDisplayTextSources() {
    auto& src = TDXDataText::sources();
    src.cachedAddress = [](int32_t lon, int32_t lat) -> std::optional<std::string> {
        auto r = TDXLModeAddress::getCacheAddress(lon, lat);
        if (!r) return std::nullopt;
        return r->desc;
    };
    src.storeAddress = [](int32_t lon, int32_t lat, uint64_t land, const TDXPlace& place) {
        auto r = std::make_shared<TDXLModeAddress>();
        r->longitude = lon;
        r->latitude = lat;
        r->landCode = land;
        r->desc = place.desc;
        r->country = place.country;
        r->province = place.province;
        r->city = place.city;
        r->subLocality = place.subLocality;
        r->countryCode = place.countryCode;
        TDXLModeAddress::setCacheAddress(r);
    };
    src.hideSign = [] {
        if (auto& hook = TDXFoundationHooks::shared().accountIssuer)
            if (auto account = hook()) return account->hideSign;
        auto plist = TDXThemeConfig::sharedInstance().issuer();
        return plist && plist->hideSign;
    };
    src.runingMode = [] { return int(TDXThemeConfig::sharedInstance().runingMode()); };
    src.entity = [](uint64_t code, uint8_t getType,
                    std::function<void(std::optional<TDXNameSources::Entity>)> done) {
        TDXLAPIPublic::getEntityInfo(
            code, getType, [done](std::shared_ptr<TDXDataEntity> e, const TDXDataErrorPtr&) {
                if (!e) return done(std::nullopt);
                done(TDXNameSources::Entity{e, e->name, e->sealString, e->comType()});
            });
    };
    src.workRoleName = [](uint16_t role, uint8_t comType) {
        return TDXDataEntity::getWorkRoleName(role, comType).value_or("");
    };
}

}  // namespace TDXFoundationSetup
