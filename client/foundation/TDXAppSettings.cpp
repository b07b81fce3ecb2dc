#include "client/foundation/TDXAppSettings.h"

#include <chrono>
#include <climits>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPI.h"
#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "platform/base/defaults.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/number.h"
#include "platform/device/device.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"

namespace {

std::shared_ptr<TDXAppSettings>& held() {
    static std::shared_ptr<TDXAppSettings> s;
    return s;
}

enum class Conv { None, Bool, I32, I64, Byte, Text };

template <class F>
void assignConverted(F& field, Conv conv, const std::string& text) {
    switch (conv) {
        case Conv::Bool:
            if constexpr (std::is_same_v<F, bool>) field = pf::longLongValue(text) > 0;
            break;
        case Conv::I32:
            if constexpr (std::is_integral_v<F>) field = F(pf::intValue(text));
            break;
        case Conv::I64:
        case Conv::Byte:
            if constexpr (std::is_integral_v<F>) field = F(pf::longLongValue(text));
            break;
        case Conv::Text:
            if constexpr (std::is_same_v<F, std::optional<std::string>>) field = text;
            break;
        case Conv::None:
            break;
    }
}

template <class F>
void putField(pf::Json& o, const char* key, const F& v) {
    if constexpr (std::is_same_v<F, std::optional<std::string>>) {
        if (v) o[key] = *v;
    } else if constexpr (std::is_same_v<F, std::vector<pf::Json>>) {
        o[key] = pf::Json(v);
    } else {
        o[key] = v;
    }
}

template <class F>
void getField(const pf::Json& o, const char* key, F& v) {
    if constexpr (std::is_same_v<F, std::optional<std::string>>) {
        const pf::Json* m = pf::jsonMember(o, key);
        if (m && (m->is_string() || m->is_number())) v = pf::jsonString(o, key);
    } else if constexpr (std::is_same_v<F, std::vector<pf::Json>>) {
        const pf::Json* m = pf::jsonMember(o, key);
        if (m && m->is_array()) v = m->get<std::vector<pf::Json>>();
    } else {
        TDXModeJson::get(o, key, v);
    }
}

bool keyIs(const char* k, const std::string& key) {
    return k != nullptr && key == k;
}

double deviceNow() {
    return std::chrono::duration<double>(pf::wallNow().time_since_epoch()).count();
}

}  // namespace

TDXAppSettings::TDXAppSettings() {
    setDefaultValue();
}

void TDXAppSettings::setDefaultValue() {
#define X(name, type, def, key, conv, mem) name = def;
#include "client/foundation/TDXAppSettingsFields.inc"
#undef X
}

std::string TDXAppSettings::configPath_Full() const {
    std::string acc = TDXThemeConfig::path_AccountConfig();
    return acc.empty() ? acc : pf::pathJoin(acc, "Setting");
}

std::string TDXAppSettings::fileNameConfig_Full() const {
    std::string dir = configPath_Full();
    return dir.empty() ? dir : pf::pathJoin(dir, "AppSetting_config.txt");
}

void TDXAppSettings::toJson(pf::Json& obj) const {
    TDXLModeBase::toJson(obj);
#define X(name, type, def, key, conv, mem) putField(obj, #name, name);
#include "client/foundation/TDXAppSettingsFields.inc"
#undef X
    obj["timeServerSpan"] = timeServerSpan();
    obj["timeServer"] = timeServer();
    obj["hasNew_LeftPanel"] = hasNew_LeftPanel();
}

void TDXAppSettings::fromJson(const pf::Json& obj) {
    TDXLModeBase::fromJson(obj);
#define X(name, type, def, key, conv, mem) getField(obj, #name, name);
#include "client/foundation/TDXAppSettingsFields.inc"
#undef X
}

bool TDXAppSettings::save() const {
    return FileHelper::writeModeToFile(*this);
}

std::shared_ptr<TDXAppSettings> TDXAppSettings::sharedInstanceIfLoaded() {
    if (!TDXClientEnv::loginAccount()) return nullptr;
    return held();
}

std::shared_ptr<TDXAppSettings> TDXAppSettings::sharedInstance() {
    if (!TDXClientEnv::loginAccount()) return nullptr;
    if (held()) return held();
    auto fresh = std::make_shared<TDXAppSettings>();
    std::string path = fresh->fileNameConfig_Full();
    if (FileHelper::isFileExist(path)) {
        auto text = pf::readFile(path);
        auto json = text ? pf::parseJson(*text) : std::nullopt;
        if (json && json->is_object()) {
            fresh->fromJson(*json);
        } else {
            // A damaged file is kept aside for inspection; the account starts from defaults.
            pf::setAsideDamaged(path, "the account settings");
            TDXLAPI::cmdMonitor("设置文件无法读取，已另存并恢复默认设置");
            fresh->save();
        }
    } else {
        fresh->save();
    }
    held() = fresh;
    fresh->updateRealtime();
    fresh->lastTaskHourCheekTime = 0;
    TDXThemeConfig::sharedInstance().initPlist();
    if (auto& hook = TDXFoundationHooks::shared().accountIssuer)
        if (auto issuer = hook()) issuer->setEntityCode(issuer->entityCode);
    return fresh;
}

void TDXAppSettings::dispose() {
    auto& h = held();
    if (!h) return;
    h->mArrSubCircles.clear();
    h.reset();
}

void TDXAppSettings::cleanAppSetting() {
    TDXAppSettings probe;
    std::string path = probe.fileNameConfig_Full();
    if (!path.empty() && FileHelper::isFileExist(path)) pf::removeTree(path);
    held().reset();
}

pf::Json TDXAppSettings::getExpPlistInfo(const std::string& name) {
    if (isNilOrEmpty(name)) {
        TDXLAPI::cmdMonitor("！！！！！获取表情plist配置信息，怎么会传入了空值");
        return pf::Json::object();
    }
    auto v = UIHelper::getPlistInfo(name);
    return v ? *v : pf::Json::object();
}

double TDXAppSettings::timeServer() {
    auto s = sharedInstanceIfLoaded();
    double now = deviceNow();
    return s ? now + double(s->timeServerSpan()) / 1000000.0 : now;
}

void TDXAppSettings::updateRealtime() {
    hasNewSystem = false;
    uint8_t f = uint8_t(TDXBundle::infoInteger("TidemarFeature"));
    if (f != feature) {
        feature = f;
        save();
        pf::UserDefaults::standard().setBool("cacheNewFeature", true);
    }
    setTimeServerSpan(0);
}

void TDXAppSettings::setValueForKey(const std::string& key, const std::string& stringValue) {
    if (isNilOrEmpty(key) || isNilOrEmpty(stringValue)) {
        TDXLAPI::cmdMonitor("key 怎么会没有");
        return;
    }
    auto cur = sharedInstance();
    if (!cur) return;
    bool memoryOnly = false;
    TDXAppSettings& s = *cur;
#define X(name, type, def, k, conv, mem)                  \
    if (keyIs(k, key)) {                                  \
        assignConverted(s.name, Conv::conv, stringValue); \
        memoryOnly = mem;                                 \
    }
#include "client/foundation/TDXAppSettingsFields.inc"
#undef X
    if (!memoryOnly) s.save();
}

void TDXAppSettings::setValueForKey(const std::string& key, bool boolValue) {
    if (isNilOrEmpty(key)) {
        TDXLAPI::cmdMonitor("key 怎么会没有");
        return;
    }
    setValueForKey(key, std::string(boolValue ? "1" : "0"));
}

// Permission checks.

std::function<void(const std::string&, const std::string&)>& TDXAppSettings::alertPresenter() {
    static std::function<void(const std::string&, const std::string&)> p;
    return p;
}

std::string TDXAppSettings::alertWarningTitle(const std::string& r) {
    return "无法使用" + r + "\n请在iPhone的\"设置-隐私-" + r + "\"中允许Velto访问您的" + r;
}

void TDXAppSettings::alertWarning(const std::string& resource) {
    std::string title = alertWarningTitle(resource);
    auto show = [title] {
        if (auto& p = alertPresenter()) p(title, "确定");
    };
    if (pf::isMainThread())
        show();
    else
        pf::mainQueue()->async(show);
}

namespace {

enum class PState { NotDetermined, Denied, Granted, Restricted, Unavailable };

PState stateOf(pf::PermissionKind kind) {
    switch (pf::Device::authorizationStatus(kind)) {
        case pf::AuthorizationStatus::NotDetermined:
            return PState::NotDetermined;
        case pf::AuthorizationStatus::Denied:
            return PState::Denied;
        case pf::AuthorizationStatus::Restricted:
            return PState::Restricted;
        case pf::AuthorizationStatus::Authorized:
            return PState::Granted;
        // Only the authorisation for use at all times counts for location.
        case pf::AuthorizationStatus::AuthorizedWhenInUse:
            return PState::Unavailable;
    }
    return PState::Unavailable;
}

void call(const TDXAppSettings::Completion& c, bool v) {
    if (c) c(v);
}

// Asks the user; both answers hop to the main queue before they act.
void ask(pf::PermissionKind kind, const char* warning, TDXAppSettings::Completion completion) {
    std::string w = warning ? warning : "";
    pf::Device::requestAccess(kind, [w, completion = std::move(completion)](bool granted) {
        pf::mainQueue()->async([w, completion, granted] {
            if (!granted && !w.empty()) TDXAppSettings::alertWarning(w);
            call(completion, granted);
        });
    });
}

void check(pf::PermissionKind kind, const char* warning, bool warnWhenDenied,
           TDXAppSettings::Completion completion) {
    switch (stateOf(kind)) {
        case PState::NotDetermined:
            ask(kind, warning, std::move(completion));
            return;
        case PState::Granted:
            call(completion, true);
            return;
        case PState::Denied:
            if (warnWhenDenied) TDXAppSettings::alertWarning(warning);
            call(completion, false);
            return;
        case PState::Restricted:
        case PState::Unavailable:
            call(completion, false);
            return;
    }
}

}  // namespace

void TDXAppSettings::isAddrassBookAvailable(Completion c) {
    check(pf::PermissionKind::AddressBook, "通讯录", true, std::move(c));
}
void TDXAppSettings::isPhotosAvailable(Completion c) {
    check(pf::PermissionKind::Photos, "相册", true, std::move(c));
}
void TDXAppSettings::isCameraAvailable(Completion c) {
    check(pf::PermissionKind::Camera, "相机", true, std::move(c));
}
void TDXAppSettings::isGPSAvailable(Completion c) {
    check(pf::PermissionKind::Location, nullptr, false, std::move(c));
}
void TDXAppSettings::isMicrophoneAvailable(Completion c) {
    ask(pf::PermissionKind::Microphone, "麦克风", std::move(c));
}
void TDXAppSettings::isBluetoothAvailable(Completion c) {
    call(c, pf::Device::bluetoothState() != pf::BluetoothState::Unknown);
}
void TDXAppSettings::isActivityAvailable(Completion c) {
    pf::Device::queryStepCount([c = std::move(c)](bool error) {
        pf::mainQueue()->async([c, error] { call(c, !error); });
    });
}
void TDXAppSettings::isStepCountingAvailable(Completion c) {
    if (pf::doubleValue(pf::Device::systemVersion()) < 8.0) {
        call(c, false);
        return;
    }
    call(c, pf::Device::isStepCountingAvailable());
}
