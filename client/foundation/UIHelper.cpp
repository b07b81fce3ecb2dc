#include "client/foundation/UIHelper.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPI.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXBundle.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/strings.h"
#include "platform/device/device.h"
#include "platform/dispatch/queue.h"
#include "platform/dispatch/timer.h"
#include "platform/ui/UIWindow.h"

namespace {

int64_t dicInt(const pf::Json& d, const char* key) {
    return d.is_object() ? pf::jsonInt(d, key, 0) : 0;
}

std::string joinList(const pf::Json& d, const char* key) {
    const pf::Json* v = d.is_object() ? pf::jsonMember(d, key) : nullptr;
    if (!v) return {};
    if (!v->is_array()) return pf::jsonString(d, key);
    std::string out;
    for (const auto& e : *v) {
        if (!out.empty()) out += ",";
        if (e.is_string())
            out += e.get<std::string>();
        else if (e.is_number_integer())
            out += std::to_string(e.get<int64_t>());
        else if (e.is_number())
            out += pf::dumpJson(e);
    }
    return out;
}

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, f);
    vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// Sound ids of the files played, so a later stop reaches the same sound.
std::mutex gSoundLock;
std::map<std::string, uint32_t> gSounds;

}  // namespace

std::string UIHelper::getUrlPrefix() {
    const auto& bs = TDXBuildSettings::shared();
    bool tester = TDXClientEnv::loginAccount() && TDXFoundationHooks::shared().isTester &&
                  TDXFoundationHooks::shared().isTester();
    return tester ? bs.portalTest : bs.portalProduction;
}

std::string UIHelper::staticResourceBase() {
    return TDXBuildSettings::shared().staticResourceHost + "/rsc/static/" +
           pf::percentEncode("Fenot表情-动画表情") + "/";
}

std::string UIHelper::getUrlWithType(int8_t type) {
    return getUrlWithType(type, pf::Json());
}

std::string UIHelper::getUrlWithType(int8_t type, const pf::Json& dic) {
    std::string p = getUrlPrefix();
    const char* b = p.c_str();
    auto simple = [&](const char* path) { return p + path; };
    switch (type) {
        case 0:
            return simple("giftMobile/hotGifts");
        case 1:
            return simple("s/babyfishhelp.html");
        case 2:
            return simple("s/convertiblenotes.html");
        case 3:
            return simple("s/protocal_phone.html");
        case 4:
            return simple("m/facework/adminWaiter");
        case 5:
            return simple("m/facework/addFamiliar");
        case 6:
            return simple("m/facework/hrAddEmployee");
        case 7:
            return simple("s/gofishing.html");
        case 8:
            return simple("help/task/mobile/nav/new");
        case 9:
            return simple("s/rule_introduction.html");
        case 10:
            return simple("m/iosStore/iosOrderList");
        case 11:
            return simple("m/order/mOrderList");
        case 12:
            return simple("m/iosStore/iosYusiOrderList");
        case 13:
            return simple("m/store/mShoppingCart");
        case 14:
        case 41:
            return simple("m/store/mYusiShoppingCart");
        case 15:
            return simple("m/store/mListGoods");
        case 16:
        case 40:
            return simple("m/store/mListYusiGoods");
        case 17:
            return simple("m/financial/goodsOrder");
        case 18:
            return simple("markMobile/bank/cardInfo");
        case 19:
            return simple("markMobile/markList/1");
        case 20:
            return simple("markMobile/markList/0");
        case 21:
        case 34:
            return simple("s/towerOwner.html");
        case 22:
        case 33:
            return simple("s/towerVistor.html");
        case 23:
            return fmt("%smarkMobile/markList?type=-1&typeTlv=%d", b,
                       int(uint8_t(int8_t(dicInt(dic, "tlv")))));
        case 24:
            return fmt("%s%d_%d.html", staticResourceBase().c_str(), int32_t(dicInt(dic, "type")),
                       int32_t(dicInt(dic, "sub")));
        case 25:
            return fmt("%s%d_%d.mp3", (staticResourceBase() + "mp3/").c_str(),
                       int32_t(dicInt(dic, "type")), int32_t(dicInt(dic, "sub")));
        case 26:
            return staticResourceBase() + "sprite.js";
        case 27:
            return fmt("%sgiftMobile/myGiftTrans/%lld/%lld", b,
                       (long long)dicInt(dic, "playerCode"), (long long)dicInt(dic, "giftCode"));
        case 28:
        case 46: {
            const char* page = type == 28 ? "getPreFishTide" : "getWPreFishTide";
            if (dicInt(dic, "show") != 0)
                return fmt(
                    "%sfishTide/%s?id=%lld&entityCode=%lld&playerCode=%lld&playerStatus=%lld", b,
                    page, (long long)dicInt(dic, "newsCode"), (long long)dicInt(dic, "entityCode"),
                    (long long)dicInt(dic, "playerCode"), (long long)dicInt(dic, "status"));
            return fmt("%sfishTide/%s?id=%lld&entityCode=%lld", b, page,
                       (long long)dicInt(dic, "newsCode"), (long long)dicInt(dic, "entityCode"));
        }
        case 29:
            return fmt("%sfishTide/getPreFishTideList?entityCode=%lld", b,
                       (long long)dicInt(dic, "entityCode"));
        case 30: {
            std::string u = fmt("%sm/ticket/showTicketDetail?ticketCode=%lld", b,
                                (long long)dicInt(dic, "ticketCode"));
            if (dicInt(dic, "show") != 0) u += "&show=" + pf::jsonString(dic, "show");
            return u;
        }
        case 31:
            return simple("m/ticket/getMobileTicket");
        case 32:
            return simple("s/tidemarChart.html");
        case 35: {
            static const char* kWords[] = {"listRealGoods", "listVirtualGoods", "listVirtualCar",
                                           "listYusiGoods"};
            int g = int8_t(dicInt(dic, "goodsType"));
            // Without a known goods type there is no page; the store's first list stands in.
            return p + "m/iosStore/" + kWords[(g >= 0 && g <= 3) ? g : 0];
        }
        case 39:
            return simple("firework/template/mobile/preview");
        case 42:
            return simple("m/order/mYusiOrderList");
        case 43:
            return simple("m/order/yusiShoppingOrder");
        case 44:
            return simple("m/order/viewYusiOrderDetail");
        case 45: {
            std::string u =
                fmt("%s/temple/mobile/visit/page?type=%d&code=", b, int32_t(dicInt(dic, "type"))) +
                joinList(dic, "code") + "&num=" + joinList(dic, "num");
            TDXLAPI::cmdMonitor(u);
            return u;
        }
        default:
            return {};
    }
}

std::string UIHelper::getUrlGiftDetail(uint64_t giftCode) {
    return fmt("%sgiftMobile/giftDetail/%llu", getUrlPrefix().c_str(),
               (unsigned long long)giftCode);
}

std::string UIHelper::getUrlGetSignWithFishType(uint16_t type, uint16_t sub, uint32_t luckyCode) {
    return getUrlPrefix() +
           fmt("fishlot/showLot?type=%d&sub=%d&code=%d", type, sub, int32_t(luckyCode));
}

std::optional<pf::Json> UIHelper::getPlistInfo(const std::string& name) {
    return TDXBundle::plistDictionary(TDXBundle::pathForResource(name + "_cn", "plist"));
}

std::optional<pf::Json> UIHelper::getPlistInfo(const std::string& name, const std::string& bundle) {
    std::string dir = TDXBundle::pathForResource(bundle, "bundle");
    if (dir.empty() || name.empty() || name.find("..") != std::string::npos) return std::nullopt;
    return TDXBundle::plistDictionary(pf::pathJoin(dir, name + ".plist"));
}

std::optional<std::string> UIHelper::getExpressionImage(const std::string& text) {
    auto d = getPlistInfo("exp_extend");
    if (!d) return std::nullopt;
    for (auto it = d->begin(); it != d->end(); ++it)
        if (it->is_string() && it->get<std::string>() == text) return it.key();
    return std::nullopt;
}

void UIHelper::delayDoingWithAsyc(double delay, std::shared_ptr<void> identify,
                                  std::function<void(std::shared_ptr<void>)> block) {
    if (!block) return;
    pf::mainQueue()->after(pf::fromSeconds(delay), [identify = std::move(identify),
                                                    block = std::move(block)] { block(identify); });
}

std::function<bool(const std::string&)>& UIHelper::urlOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

void UIHelper::jumpToSettingPageWithPrefs(const std::string& address) {
    if (auto& o = urlOpener()) o(address);
}

void UIHelper::playSoundWithName(const std::string& name, const std::string& type) {
    std::string path = TDXBundle::pathForResource(name, type);
    if (path.empty()) {
        TDXLAPI::cmdMonitor("Error: audio file not found at path: " +
                            pf::pathJoin(TDXBundle::mainBundlePath(), name + "." + type));
        return;
    }
    uint32_t id;
    {
        std::lock_guard g(gSoundLock);
        auto& slot = gSounds[path];
        if (slot == 0) slot = pf::Device::createSystemSound(path);
        id = slot;
    }
    pf::Device::playSystemSound(id);
}

void UIHelper::stopSoundWithName(const std::string& name, const std::string& type) {
    std::string path = TDXBundle::pathForResource(name, type);
    if (path.empty()) {
        TDXLAPI::cmdMonitor("Error: audio file not found at path: " +
                            pf::pathJoin(TDXBundle::mainBundlePath(), name + "." + type));
        return;
    }
    uint32_t id = 0;
    {
        std::lock_guard g(gSoundLock);
        auto it = gSounds.find(path);
        if (it != gSounds.end()) {
            id = it->second;
            gSounds.erase(it);
        }
    }
    if (id) pf::Device::disposeSystemSound(id);
}

uint32_t UIHelper::getSoundIDWithName(const std::string& name, const std::string& type) {
    std::string path = TDXBundle::pathForResource(name, type);
    return path.empty() ? 0 : pf::Device::createSystemSound(path);
}

void UIHelper::stopSoundWithID(uint32_t soundId) {
    pf::Device::disposeSystemSound(soundId);
}
void UIHelper::playSystemSound(uint32_t soundId) {
    pf::Device::playSystemSound(soundId);
}

void UIHelper::playShake(int64_t count) {
    if (count < 1) return;
    pf::Device::playSystemSound(pf::Device::kVibrate);
    if (count == 1) return;
    auto left = std::make_shared<int64_t>(count - 1);
    pf::Timer::scheduled(
        pf::fromSeconds(0.3), true,
        [left](pf::Timer& t) {
            pf::Device::playSystemSound(pf::Device::kVibrate);
            if (--*left <= 0) t.invalidate();
        },
        pf::TimerMode::Common, pf::mainQueue());
}

namespace {
uint32_t random32() {
    static std::mutex m;
    static std::mt19937 gen{std::random_device{}()};
    std::lock_guard g(m);
    return uint32_t(gen());
}
}  // namespace

int32_t UIHelper::getRandomInt(int32_t from, int32_t to) {
    uint32_t low = uint32_t(std::min(from, to));
    uint32_t span = uint32_t(to) + 1u - low;
    uint32_t r = random32();
    // The full 32-bit range has no span to reduce by: any value will do.
    if (span == 0) return int32_t(r);
    return int32_t(low + r % span);
}

float UIHelper::getRandomFloat(float from, float to) {
    float low = std::min(from, to);
    int32_t n =
        int32_t(uint32_t(int32_t(std::trunc(to))) + 1u - uint32_t(int32_t(std::trunc(low))));
    if (n <= 0) return low;
    return low + float(random32() % uint32_t(n));
}

double UIHelper::getAngleFromBasePoint(Point b, Point p1, Point p2) {
    auto dist = [](Point a, Point c) {
        return std::sqrt(float((a.x - c.x) * (a.x - c.x) + (a.y - c.y) * (a.y - c.y)));
    };
    float a = dist(p1, b), bb = dist(p2, b), c = dist(p2, p1);
    if (a * bb * c == 0) return 3.141592653589793;
    return std::acos((a * a + bb * bb - c * c) / (2 * a * bb));
}

bool UIHelper::openDownloadAddress(const std::string& url) {
    static const std::string scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    const char host = url[scheme.size()];
    if (host == '/' || host == '@' || host == ':') return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == '\\') return false;
    return pf::UIApplication::sharedApplication().openURL(url);
}
