// The public commands whose facts live above the command layer: the edition record, the account's
// crash report, the placemark model, the device's position and Wi-Fi, and the edition's position
// names. Those facts come through TDXLAPIPublic::sources().
#include <cmath>
#include <limits>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataEntity.h"
#include "client/core/TDXLAPIPublic.h"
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

}  // namespace

void TDXLAPIPublic::getGridList(
    uint32_t kind, double lon, double lat,
    std::function<void(TDXList<TDXDataGrid>, const TDXDataErrorPtr&)> block) {
    auto& src = sources();
    auto locate = src.locate ? src.locate() : nullptr;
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
        auto& make = sources().makeAddress;
        if (e->succeed() && make) {
            TDXAddressFacts f;
            f.bssid = bssid;
            f.longitude = lon;
            f.latitude = lat;
            TDXTLV& r = *e->tlvResult;
            f.country = r.seekString(_Tag_Country);
            f.province = r.seekString(_Tag_Province);
            f.city = r.seekString(_Tag_City);
            f.desc = r.seekString(_Tag_Address);
            a = make(f);
        }
        if (block) block(a, e);
    });
}

void TDXLAPIPublic::setLocalAddress(const TDXLModeAddress& address, TDXResultBlock block) {
    auto& facts = sources().addressFacts;
    TDXAddressFacts a = facts ? facts(address) : TDXAddressFacts{};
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
    t->addTagWithLargeInt(_Tag_Issuer, issuerApp());
    post(_Cmd_Entity_Get_Issuer, t, [block](const TDXDataErrorPtr& e) {
        cmdMonitor("发行商配置获取完成");
        TDXSharedBytes bytes;
        if (e->succeed() && e->tlvResult)
            if (auto b = e->tlvResult->seekData(_Tag_Data))
                bytes = std::make_shared<const TDXBytes>(std::move(*b));
        auto account = TDXClientEnv::loginAccount();
        auto& src = sources();
        std::shared_ptr<TDXDataEntityIssuer> issuer;
        if (src.makeIssuer) issuer = src.makeIssuer(bytes, account ? account->issuerCode : 0);
        if (issuer && src.installIssuer) src.installIssuer(issuer);
        if (block) block(issuer, e);
    });
}

void TDXLAPIPublic::uploadLog(TDXResultBlock) {
    auto& source = sources().crashReport;
    auto report = source ? source() : std::nullopt;
    if (!report) return;
    auto t = std::make_shared<TDXTLV>();
    t->addTagWithLargeInt(_Tag_Code, TDXClientEnv::loginAccountCode());
    t->addTagWithInt(_Tag_P1, 2);
    t->addTagWithString(_Tag_Phone, deviceVersion());
    t->addTagWithString(_Tag_P2, pf::Device::systemVersion());
    t->addTagWithString(_Tag_Text, report->body);
    t->addTagWithString(_Tag_Version, report->version);
    t->addTagWithString(_Tag_Time, report->time);
    post(_Cmd_Phone_Collapse, t, [forget = report->forget](const TDXDataErrorPtr& e) {
        // Kept until the server has it.
        if (e->succeed() && forget) forget();
    });
}

void TDXLAPIPublic::saveLog() {
    auto& source = sources().crashReport;
    auto report = source ? source() : std::nullopt;
    if (!report) return;
    std::string text = report->appName + " " + report->body;
    std::string path =
        report->folder + "/Exception_(" + report->version + ")" + report->time + ".txt";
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

TDXPublicSources& TDXLAPIPublic::sources() {
    static TDXPublicSources s;
    return s;
}

std::optional<std::string> TDXDataEntity::getWorkRoleName(uint16_t role, uint8_t comType) {
    auto& source = TDXLAPIPublic::sources().roleNames;
    std::vector<std::string> names = source ? source(comType) : std::vector<std::string>{};
    if (role >= names.size()) return std::nullopt;
    return names[role];
}
