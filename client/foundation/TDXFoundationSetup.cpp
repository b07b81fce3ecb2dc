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
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXLModeAddress.h"
#include "client/foundation/TDXThemeConfig.h"

namespace TDXFoundationSetup {

void installCommandSources() {
    TDXLAPIPublic::setIssuerAppSource([] { return TDXThemeConfig::sharedInstance().issuerApp(); });
    TDXClientEnv::setPathException(TDXThemeConfig::path_Exception());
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
