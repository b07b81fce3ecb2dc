// The public commands that need the foundation: the edition record, the account's crash report,
// the placemark model, the device's position and Wi-Fi, and the edition's position names.
#include <cmath>
#include <limits>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataEntity.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXLModeAddress.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/files.h"
#include "platform/device/device.h"

namespace {

void post(uint32_t cmd, const std::shared_ptr<TDXTLV>& t, TDXResultBlock handler) {
    t->setCmd(cmd);
    TDXLAPIPublic::cmdPost(t, TDXClientEnv::mainQueue(), std::move(handler));
}

// Degrees to the unsigned millionths the grid search carries; a negative or unusable value
// gives 0, a too large one the largest value.
uint32_t millionths(double degrees) {
    double v = std::trunc(degrees * 1000000.0);
    if (!(v > 0)) return 0;
    if (v >= double(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(v);
}

bool isValidCoordinate(double lat, double lon) {
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0 &&
           std::fabs(lon) <= 180.0;
}

// The crash of the account's settings as the report carries it; nullopt when there is none to
// report.
struct CrashReport {
    std::string body;     // without the app name
    std::string version;  // "<version>.<build>"
    std::string time;     // local "yyyy-MM-dd HH:mm:ss"
};

std::optional<CrashReport> crashReport(const TDXAppSettings& s) {
    auto& theme = TDXThemeConfig::sharedInstance();
    if (theme.runingMode() == 0 || isNilOrEmpty(s.cacheCrashLog) || s.cacheCrashTime == 0)
        return std::nullopt;
    auto& hooks = TDXFoundationHooks::shared();
    std::string nick = hooks.accountNickName ? hooks.accountNickName() : "";
    CrashReport r;
    r.body =
        "版本号:" +
        std::to_string(static_cast<int32_t>(TDXDataVersion::getSendVersion(theme.versionNum()))) +
        " [bundleID:" + theme.identifier() + "] 昵称:" + nick + "(手机名:" + pf::Device::name() +
        ") " + *s.cacheCrashLog;
    r.version = theme.versionStr() + "." + theme.versionBuild();
    r.time = TDXDate::date2StringWithInterval(s.cacheCrashTime, int8_t(3));
    return r;
}

}  // namespace

void TDXLAPIPublic::getGridList(
    uint32_t kind, double lon, double lat,
    std::function<void(TDXList<TDXDataGrid>, const TDXDataErrorPtr&)> block) {
    auto locate = TDXLModeAddress::currentLocation();
    auto fail = [block] {
        if (block) block(nullptr, TDXDataError::errWithDesc("定位失败"));
    };
    if (!locate) {
        // Without a location service there is no fix to wait for.
        TDXClientEnv::mainQueue()(fail);
        return;
    }
    locate([kind, lon, lat, block, fail](double hereLat, double hereLon) {
        if (!isValidCoordinate(hereLat, hereLon)) {
            fail();
            return;
        }
        const bool useHere = lon == 0.0 && lat == 0.0;
        auto t = std::make_shared<TDXTLV>();
        t->addTagWithInt(_Tag_Longitude, millionths(useHere ? hereLon : lon));
        t->addTagWithInt(_Tag_Latitude, millionths(useHere ? hereLat : lat));
        t->addTagWithInt(_Tag_P1, kind);
        t->addTagWithInt(_Tag_Get_Type, 2);
        post(_Cmd_Public_Grid_Search, t, [block](const TDXDataErrorPtr& e) {
            TDXList<TDXDataGrid> list;
            if (e->succeed()) {
                list = std::make_shared<std::vector<std::shared_ptr<TDXDataGrid>>>();
                TDXTLV& r = *e->tlvResult;
                for (bool ok = r.seekTag(_Tag_Data); ok; ok = r.nextTLV())
                    list->push_back(TDXData::initWithData<TDXDataGrid>(r.currentValue()));
            }
            if (block) block(list, e);
        });
    });
}

void TDXLAPIPublic::getLocalAddress(
    int32_t lon, int32_t lat, const std::string& bssid,
    std::function<void(std::shared_ptr<TDXLModeAddress>, const TDXDataErrorPtr&)> block) {
    auto t = std::make_shared<TDXTLV>();
    t->addTagWithInt(_Tag_Longitude, static_cast<uint32_t>(lon));
    t->addTagWithInt(_Tag_Latitude, static_cast<uint32_t>(lat));
    t->addTagWithString(_Tag_Bssid, bssid);
    post(_Cmd_Public_Get_LocalGps_Address, t, [lon, lat, bssid, block](const TDXDataErrorPtr& e) {
        std::shared_ptr<TDXLModeAddress> a;
        if (e->succeed()) {
            a = std::make_shared<TDXLModeAddress>();
            a->bssid = bssid;
            a->longitude = lon;
            a->latitude = lat;
            TDXTLV& r = *e->tlvResult;
            a->country = r.seekString(_Tag_Country);
            a->province = r.seekString(_Tag_Province);
            a->city = r.seekString(_Tag_City);
            a->desc = r.seekString(_Tag_Address);
        }
        if (block) block(a, e);
    });
}

void TDXLAPIPublic::setLocalAddress(const TDXLModeAddress& a, TDXResultBlock block) {
    auto t = std::make_shared<TDXTLV>();
    t->addTagWithInt(_Tag_Longitude, static_cast<uint32_t>(a.longitude));
    t->addTagWithInt(_Tag_Latitude, static_cast<uint32_t>(a.latitude));
    t->addTagWithString(_Tag_Bssid, a.bssid);
    t->addTagWithString(_Tag_Country, a.country);
    t->addTagWithString(_Tag_Province, a.province);
    t->addTagWithString(_Tag_City, a.city);
    t->addTagWithString(_Tag_Address, a.desc);
    post(_Cmd_Public_Set_LocalGps_Address, t, std::move(block));
}

void TDXLAPIPublic::getEntityIssuer(
    std::function<void(std::shared_ptr<TDXDataEntityIssuer>, const TDXDataErrorPtr&)> block) {
    cmdMonitor("获取发行方数据");
    auto t = std::make_shared<TDXTLV>();
    t->addTagWithLargeInt(_Tag_Issuer, TDXThemeConfig::sharedInstance().issuerApp());
    post(_Cmd_Entity_Get_Issuer, t, [block](const TDXDataErrorPtr& e) {
        cmdMonitor("发行商配置获取完成");
        TDXSharedBytes bytes;
        if (e->succeed() && e->tlvResult)
            if (auto b = e->tlvResult->seekData(_Tag_Data))
                bytes = std::make_shared<const TDXBytes>(std::move(*b));
        auto issuer = TDXData::initWithData<TDXDataEntityIssuer>(bytes);
        auto account = TDXClientEnv::loginAccount();
        issuer->setEntityCode(account ? account->issuerCode : 0);
        if (auto& install = TDXFoundationHooks::shared().setAccountIssuer) install(issuer);
        if (block) block(issuer, e);
    });
}

void TDXLAPIPublic::uploadLog(TDXResultBlock) {
    auto settings = TDXAppSettings::sharedInstance();
    if (!settings) return;
    auto report = crashReport(*settings);
    if (!report) return;
    auto t = std::make_shared<TDXTLV>();
    t->addTagWithLargeInt(_Tag_Code, TDXClientEnv::loginAccountCode());
    t->addTagWithInt(_Tag_P1, 2);
    t->addTagWithString(_Tag_Phone, deviceVersion());
    t->addTagWithString(_Tag_P2, pf::Device::systemVersion());
    t->addTagWithString(_Tag_Text, report->body);
    t->addTagWithString(_Tag_Version, report->version);
    t->addTagWithString(_Tag_Time, report->time);
    std::weak_ptr<TDXAppSettings> sent = settings;
    post(_Cmd_Phone_Collapse, t, [sent](const TDXDataErrorPtr& e) {
        // Kept until the server has it; and only the settings of the account that sent it.
        auto s = sent.lock();
        if (!e->succeed() || !s || s != TDXAppSettings::sharedInstanceIfLoaded()) return;
        s->cacheCrashLog.reset();
        s->cacheCrashTime = 0;
        s->save();
    });
}

void TDXLAPIPublic::saveLog() {
    auto settings = TDXAppSettings::sharedInstance();
    if (!settings) return;
    auto report = crashReport(*settings);
    if (!report) return;
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    std::string text = (issuer ? issuer->nameApp : std::string()) + " " + report->body;
    std::string path = TDXThemeConfig::path_Exception() + "/Exception_(" + report->version + ")" +
                       report->time + ".txt";
    TDXClientEnv::globalQueue()([path, text] { pf::writeFileAtomic(path, text); });
}

void TDXLAPIPublic::getWifiInfo(
    const std::function<void(std::optional<std::string>, std::optional<std::string>)>& block) {
    std::optional<std::string> ssid, bssid;
    for (const auto& iface : pf::Device::supportedInterfaces()) {
        if (auto net = pf::Device::currentNetworkInfo(iface)) {
            ssid = net->ssid;
            bssid = net->bssid;
            break;
        }
    }
    if (block) block(ssid, bssid);
}

std::optional<std::string> TDXDataEntity::getWorkRoleName(uint16_t role, uint8_t comType) {
    auto& theme = TDXThemeConfig::sharedInstance();
    std::vector<std::string> names = comType == 7   ? theme.arrRoleNameParty()
                                     : comType == 6 ? theme.arrRoleNamePolice()
                                                    : theme.arrRoleName();
    if (role >= names.size()) return std::nullopt;
    return names[role];
}
