#include "client/core/TDXLAPIPublic.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "platform/base/http.h"

namespace {

std::shared_ptr<TDXTLV> request(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

void post(const std::shared_ptr<TDXTLV>& t, TDXResultBlock handler) {
    TDXLAPIPublic::cmdPost(t, TDXClientEnv::mainQueue(), std::move(handler));
}

template <class T>
TDXList<T> newList() {
    return std::make_shared<std::vector<std::shared_ptr<T>>>();
}

// Each element of a tag read as packed bytes.
template <class T>
TDXList<T> listFromData(TDXTLV& t, uint16_t tag) {
    auto list = newList<T>();
    for (bool ok = t.seekTag(tag); ok; ok = t.nextTLV())
        list->push_back(TDXData::initWithData<T>(t.currentValue()));
    return list;
}

// Each element of a tag read as a nested TLV.
template <class T>
TDXList<T> listFromTlv(TDXTLV& t, uint16_t tag) {
    auto list = newList<T>();
    for (bool ok = t.seekTag(tag); ok; ok = t.nextTLV()) {
        TDXTLV inner(t.currentValue());
        list->push_back(TDXData::initWithTlv<T>(&inner));
    }
    return list;
}

constexpr uint16_t kStyleTag[] = {264, 32775, 286};

void addStyle(TDXTLV& t, uint8_t style) {
    if (style < 3) t.addTagWithByte(kStyleTag[style], 1);
}

void addPictures(TDXTLV& t, const std::vector<TDXUploadImage>& imgs) {
    for (const auto& m : imgs) {
        t.addTagWithInt(662, m.mediaSubType);
        if (m.mediaFlag < 3) t.addTagWithData(kStyleTag[m.mediaFlag], m.mediaData);
    }
}

std::function<void(const TDXDataErrorPtr&)> uploadAnswer(
    std::function<void(uint64_t, const TDXDataErrorPtr&)> block) {
    return [block](const TDXDataErrorPtr& e) {
        uint64_t v = e->succeed() ? e->tlvResult->seekLargeInt(262) : 0;
        if (block) block(v, e);
    };
}

std::function<void(const TDXDataErrorPtr&)> imageAnswer(
    std::function<void(std::shared_ptr<const TDXBytes>, const TDXDataErrorPtr&)> block) {
    return [block](const TDXDataErrorPtr& e) {
        std::shared_ptr<const TDXBytes> bytes;
        if (e->succeed()) bytes = std::make_shared<const TDXBytes>(e->tlvResult->data());
        if (block) block(bytes, e);
    };
}

}  // namespace

// ---- queries ----

void TDXLAPIPublic::get5ElementInfo(
    const std::vector<uint64_t>& codes, uint8_t getType,
    std::function<void(TDXList<TDXData5Element>, const TDXDataErrorPtr&)> block) {
    auto t = request(33);
    t->addTagWithInt(35104, getType);
    for (uint64_t c : codes) t->addTagWithLargeInt(48, c);
    post(t, [block](const TDXDataErrorPtr& e) {
        TDXList<TDXData5Element> list;
        if (e->succeed()) {
            list = newList<TDXData5Element>();
            TDXTLV& r = *e->tlvResult;
            for (uint16_t tag : {651, 50, 10}) {
                if (!r.seekTag(tag)) continue;
                for (bool ok = true; ok; ok = r.nextTLV()) {
                    TDXTLV one;
                    one.addTagWithData(tag, r.currentValue());
                    list->push_back(TDXData::initWithTlv<TDXData5Element>(&one));
                }
                break;
            }
        }
        if (block) block(list, e);
    });
}

void TDXLAPIPublic::getEntityInfo(
    uint64_t code, uint8_t getType,
    std::function<void(std::shared_ptr<TDXDataEntity>, const TDXDataErrorPtr&)> block) {
    get5ElementInfo({code}, getType,
                    [block](TDXList<TDXData5Element> list, const TDXDataErrorPtr& e) {
                        std::shared_ptr<TDXDataEntity> entity;
                        if (list && !list->empty()) {
                            // A record that came under another tag has no brief: the entity keeps
                            // its defaults.
                            std::shared_ptr<const TDXBytes> brief;
                            if (const auto& t = list->front()->tlvData)
                                if (auto b = t->seekData(50))
                                    brief = std::make_shared<const TDXBytes>(std::move(*b));
                            entity = TDXData::initWithData<TDXDataEntity>(brief);
                        }
                        if (block) block(entity, e);
                    });
}

void TDXLAPIPublic::get5ElementSelf(
    int8_t kind,
    std::function<void(int8_t, TDXList<TDXData5Element>, const TDXDataErrorPtr&)> block) {
    auto t = request(34);
    t->addTagWithInt(662, static_cast<uint32_t>(kind));
    post(t, [block, kind](const TDXDataErrorPtr& e) {
        TDXList<TDXData5Element> list;
        if (e->succeed()) list = listFromTlv<TDXData5Element>(*e->tlvResult, 651);
        if (block) block(kind, list, e);
    });
}

void TDXLAPIPublic::delete5ElementData(
    int8_t kind, const std::vector<std::shared_ptr<TDXData5Element>>& elements,
    TDXResultBlock block) {
    auto t = request(35);
    t->addTagWithInt(662, static_cast<uint32_t>(kind));
    for (const auto& r : elements)
        if (r && r->isSelected) t->addTagWithLargeInt(2048, r->code);
    post(t, std::move(block));
}

void TDXLAPIPublic::getEntityList(
    const std::string& name,
    std::function<void(TDXList<TDXDataEntitySponsor>, const TDXDataErrorPtr&)> block) {
    auto t = request(36);
    t->addTagWithString(256, name);
    post(t, [block](const TDXDataErrorPtr& e) {
        TDXList<TDXDataEntitySponsor> list;
        if (e->succeed()) list = listFromData<TDXDataEntitySponsor>(*e->tlvResult, 651);
        if (block) block(list, e);
    });
}

void TDXLAPIPublic::getRankWithType(
    uint8_t kind,
    std::function<void(uint32_t, TDXList<TDXDataRank>, const TDXDataErrorPtr&)> block) {
    auto t = request(48);
    t->addTagWithInt(647, kind);
    t->addTagWithLargeInt(5, TDXClientEnv::loginAccountCode());
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed()) {
            block(0, nullptr, e);
            return;
        }
        TDXTLV& r = *e->tlvResult;
        std::vector<uint32_t> values;
        std::vector<uint64_t> codes;
        for (bool ok = r.seekTag(651); ok; ok = r.nextTLV()) values.push_back(r.getAsInt());
        for (bool ok = r.seekTag(696); ok; ok = r.nextTLV()) codes.push_back(r.getAsLargeInt());
        auto list = newList<TDXDataRank>();
        for (size_t i = 0; i < 10; ++i) {
            auto rank = TDXData::init<TDXDataRank>();
            rank->rankData = i < values.size() ? values[i] : 0;
            rank->code = i < codes.size() ? codes[i] : 0;
            if (rank->code != 0) list->push_back(rank);
        }
        block(r.seekInt(697), list, e);
    });
}

void TDXLAPIPublic::getFishWeight(
    uint32_t fish,
    std::function<void(std::shared_ptr<TDXDataFishMap>, const TDXDataErrorPtr&)> block) {
    auto t = request(4122);
    t->addTagWithInt(786, fish);
    post(t, [block](const TDXDataErrorPtr& e) {
        std::shared_ptr<TDXDataFishMap> r;
        if (e->succeed() && e->tlvResult->seekTag(651))
            r = TDXData::initWithData<TDXDataFishMap>(e->tlvResult->currentValue());
        if (block) block(r, e);
    });
}

namespace {
std::shared_ptr<TDXTLV> paperRequest(uint8_t kind, uint64_t owner, uint64_t paperCode) {
    auto t = request(413);
    t->addTagWithInt(35104, kind);
    t->addTagWithLargeInt(49, owner);
    t->addTagWithLargeInt(59, paperCode);
    return t;
}
}  // namespace

void TDXLAPIPublic::getPaperWithType(
    uint8_t kind, uint64_t owner, uint64_t paperCode,
    std::function<void(std::shared_ptr<TDXDataPaper>, const TDXDataErrorPtr&)> block) {
    post(paperRequest(kind, owner, paperCode), [block](const TDXDataErrorPtr& e) {
        std::shared_ptr<TDXDataPaper> first;
        if (e->succeed()) {
            auto list = listFromTlv<TDXDataPaper>(*e->tlvResult, 688);
            if (!list->empty()) first = list->front();
        }
        if (block) block(first, e);
    });
}

void TDXLAPIPublic::getPaperWithType(
    uint8_t kind, uint64_t owner,
    std::function<void(TDXList<TDXDataPaper>, const TDXDataErrorPtr&)> block) {
    post(paperRequest(kind, owner, 0), [block](const TDXDataErrorPtr& e) {
        TDXList<TDXDataPaper> list;
        if (e->succeed()) {
            list = listFromTlv<TDXDataPaper>(*e->tlvResult, 688);
            std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) {
                return a->createTime > b->createTime;
            });
        }
        if (block) block(list, e);
    });
}

void TDXLAPIPublic::getFamousInfo(
    uint64_t code,
    std::function<void(std::shared_ptr<TDXDataFamous>, const TDXDataErrorPtr&)> block) {
    auto t = request(834);
    t->addTagWithLargeInt(48, code);
    t->addTagWithInt(739, TDXCode::dataWithCode(code)->type() == 2 ? 1 : 2);
    post(t, [block, code](const TDXDataErrorPtr& e) {
        if (!e->succeed() || !e->tlvResult->seekTag(696)) {
            if (block) block(nullptr, e);
            return;
        }
        auto famous = TDXData::initWithData<TDXDataFamous>(e->tlvResult->currentValue());
        getEntityInfo(
            code, 4,
            [famous, block](std::shared_ptr<TDXDataEntity> entity, const TDXDataErrorPtr& e2) {
                if (entity && entity->sealString) {
                    const std::string& s = *entity->sealString;
                    for (size_t from = 0; from <= s.size();) {
                        size_t comma = std::min(s.find(',', from), s.size());
                        famous->mArrSign.push_back(static_cast<int32_t>(
                            std::strtol(s.substr(from, comma - from).c_str(), nullptr, 10)));
                        from = comma + 1;
                    }
                }
                if (block) block(famous, e2);
            });
    });
}

void TDXLAPIPublic::getServerTime(std::function<void(int64_t)> block) {
    // Measured on the device clock: the corrected clock would fold the old offset into the new.
    const uint64_t sent = static_cast<uint64_t>(TDXClientEnv::deviceTimeMicro());
    auto t = request(57);
    t->addTagWithLargeInt(48, TDXClientEnv::loginAccountCode());
    t->addTagWithLargeInt(813, sent);
    post(t, [block, sent](const TDXDataErrorPtr& e) {
        if (!e->succeed()) return;
        const uint64_t now = static_cast<uint64_t>(TDXClientEnv::deviceTimeMicro());
        const uint64_t server = e->tlvResult->seekLargeInt(813);
        const uint8_t flag = e->tlvResult->seekByte(660);
        if ((server > now) != (flag == 0)) return;
        const uint64_t offset = (server - now) + ((now - sent) >> 1);
        if (block) block(static_cast<int64_t>(offset));
    });
}

// ---- portal pages and share links ----

std::string& TDXLAPIPublic::portalServer() {
    static std::string s = "https://portal.tidemar.example";
    return s;
}
std::string& TDXLAPIPublic::portalTestServer() {
    static std::string s = "https://portal-test.tidemar.example";
    return s;
}
uint64_t& TDXLAPIPublic::issuerEntityCode() {
    static uint64_t v = 0;
    return v;
}
namespace {
std::mutex g_issuerAppLock;
std::function<uint64_t()>& issuerAppSource() {
    static std::function<uint64_t()> source;
    return source;
}
}  // namespace
uint64_t TDXLAPIPublic::issuerApp() {
    std::function<uint64_t()> source;
    {
        std::lock_guard g(g_issuerAppLock);
        source = issuerAppSource();
    }
    return source ? source() : 0;
}
void TDXLAPIPublic::setIssuerAppSource(std::function<uint64_t()> source) {
    std::lock_guard g(g_issuerAppLock);
    issuerAppSource() = std::move(source);
}

std::shared_ptr<TDXTLV> TDXLAPIPublic::getWebData(uint8_t kind) {
    auto t = std::make_shared<TDXTLV>();
    t->addTagWithLargeInt(49, TDXClientEnv::loginAccountCode());
    const char* keyword = nullptr;
    switch (kind) {
        case 3:
            keyword = "entityPersonWork";
            break;
        case 4:
            keyword = "gift";
            break;
        case 6:
            keyword = "store";
            break;
        case 14:
            keyword = "investment";
            break;
        case 15:
            keyword = "fishWork";
            break;
        default:
            break;
    }
    if (keyword) t->addTagWithString(281, keyword);
    return t;
}

std::shared_ptr<TDXTLV> TDXLAPIPublic::getWorkCircleWebData(uint8_t kind, uint64_t code,
                                                            uint64_t elementCode, uint64_t linkCode,
                                                            uint8_t type, uint64_t entityCode) {
    auto t = std::make_shared<TDXTLV>();
    switch (kind) {
        case 1:
            t->addTagWithByte(662, type);
            t->addTagWithString(281, "paper");
            t->addTagWithByte(682, 2);
            t->addTagWithLargeInt(49, elementCode);
            break;
        case 2:
            t->addTagWithString(281, "workCircle");
            t->addTagWithByte(662, type);
            t->addTagWithLargeInt(49, code);
            break;
        case 5:
            t->addTagWithString(281, "giftDetail");
            t->addTagWithLargeInt(4352, code);
            break;
        case 6:
            t->addTagWithString(281, "store");
            break;
        case 8:
            t->addTagWithString(281, "auditPaper");
            t->addTagWithLargeInt(59, code);
            t->addTagWithLargeInt(49, elementCode);
            t->addTagWithByte(662, 7);
            break;
        case 9:
            t->addTagWithString(281, "studyPaper");
            t->addTagWithLargeInt(691, linkCode);
            t->addTagWithLargeInt(59, code);
            t->addTagWithLargeInt(49, elementCode);
            t->addTagWithLargeInt(368, entityCode);
            break;
        case 10:
            t->addTagWithString(281, "historyPaper");
            t->addTagWithLargeInt(49, elementCode);
            break;
        case 12:
            t->addTagWithString(281, "license");
            t->addTagWithByte(692, type);
            break;
        case 13:
            t->addTagWithString(281, "livingCircle");
            t->addTagWithLargeInt(49, code);
            break;
        case 19:
            t->addTagWithString(281, "logistics");
            t->addTagWithLargeInt(693, code);
            break;
        default:
            break;
    }
    return t;
}

std::shared_ptr<TDXTLV> TDXLAPIPublic::getSenceData(uint8_t kind, int64_t id, int64_t category) {
    auto t = std::make_shared<TDXTLV>();
    t->addTagWithString(281, "caseScene");
    t->addTagWithByte(662, kind);
    t->addTagWithInt(3, static_cast<uint32_t>(id));
    if (kind == 1) t->addTagWithInt(741, static_cast<uint32_t>(category));
    return t;
}

void TDXLAPIPublic::encryptTlvData(const std::shared_ptr<TDXTLV>& tlv, TDXResultBlock block) {
    tlv->setCmd(280);
    tlv->addTagWithLargeInt(815, issuerEntityCode());
    tlv->addTagWithLargeInt(838, issuerApp());
    post(tlv, std::move(block));
}

std::string TDXLAPIPublic::shareLink(const TDXBytes& sealed) {
    auto account = TDXClientEnv::loginAccount();
    std::string link = (account && account->accountMode != 0) ? portalTestServer() : portalServer();
    link += "/portal/public/open?token=";
    static const char kHex[] = "0123456789ABCDEF";
    for (uint8_t b : sealed) {
        link.push_back(kHex[b >> 4]);
        link.push_back(kHex[b & 0xF]);
    }
    return link;
}

namespace {
void sealToLink(const std::shared_ptr<TDXTLV>& t,
                std::function<void(const std::string&, const TDXDataErrorPtr&)> block) {
    TDXLAPIPublic::encryptTlvData(t, [block](const TDXDataErrorPtr& e) {
        std::string link = e->succeed() ? TDXLAPIPublic::shareLink(e->tlvResult->data()) : "";
        if (block) block(link, e);
    });
}
}  // namespace

void TDXLAPIPublic::getWeChatUrl(
    uint8_t kind, uint64_t msgCode, uint64_t fromCode, uint32_t token,
    std::function<void(const std::string&, const TDXDataErrorPtr&)> block) {
    auto t = std::make_shared<TDXTLV>();
    switch (kind) {
        case 0:
            t->addTagWithString(281, "taskTrack");
            t->addTagWithLargeInt(32786, msgCode);
            t->addTagWithLargeInt(290, fromCode);
            break;
        case 1:
            t->addTagWithString(281, "vegetealBail");
            t->addTagWithLargeInt(50, msgCode);
            t->addTagWithLargeInt(48, fromCode);
            t->addTagWithInt(713, token);
            break;
        case 2:
            t->addTagWithString(281, "dragonBoat");
            t->addTagWithLargeInt(50, msgCode);
            break;
        case 3:
            t->addTagWithString(281, "policeCar");
            break;
        case 4:
            t->addTagWithString(281, "paperInfo");
            t->addTagWithLargeInt(59, msgCode);
            t->addTagWithLargeInt(49, fromCode);
            break;
        case 5:
            t->addTagWithString(281, "annualHonor");
            t->addTagWithLargeInt(49, msgCode);
            t->addTagWithLargeInt(48, fromCode);
            t->addTagWithInt(656, token);
            break;
        default:
            break;
    }
    sealToLink(t, std::move(block));
}

void TDXLAPIPublic::getWeChatForScene(
    int64_t scene, uint64_t entityCode, int64_t fish,
    std::function<void(const std::string&, const TDXDataErrorPtr&)> block) {
    auto t = std::make_shared<TDXTLV>();
    t->addTagWithString(281, "caseScene");
    t->addTagWithByte(662, 4);
    t->addTagWithInt(3, static_cast<uint32_t>(scene));
    t->addTagWithLargeInt(50, entityCode);
    t->addTagWithInt(698, static_cast<uint32_t>(fish));
    sealToLink(t, std::move(block));
}

// ---- plain web requests ----

void TDXLAPIPublic::requestData(
    const std::string& url, bool isPost, bool, uint32_t timeout,
    std::function<void(std::optional<TDXBytes>, std::optional<std::string>)> block) {
    pf::HttpRequest req;
    req.method = isPost ? "POST" : "GET";
    req.url = url;
    req.headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"Content-Length", "0"}};
    req.timeoutSeconds = timeout;
    // Addresses come from pages and answers: nothing but http and https, redirects included.
    req.httpOnly = true;
    pf::httpSend(std::move(req), TDXClientEnv::mainQueue(), [block](pf::HttpResponse r) {
        if (!block) return;
        if (!r.ok()) {
            block(std::nullopt, r.error);
            return;
        }
        block(TDXBytes(r.body.begin(), r.body.end()), std::nullopt);
    });
}

// ---- element images ----

void TDXLAPIPublic::getElementImage(
    uint64_t code, uint8_t getType, uint32_t dlType, bool sign, uint8_t imgStyle,
    std::function<void(std::shared_ptr<const TDXBytes>, const TDXDataErrorPtr&)> block) {
    auto t = request(2314);
    t->addTagWithLargeInt(5, code);
    t->addTagWithInt(35104, getType);
    if (dlType != 0) t->addTagWithInt(35079, dlType);
    t->addTagWithByte(647, 0);
    if (sign) t->addTagWithByte(658, 1);
    addStyle(*t, imgStyle);
    post(t, imageAnswer(std::move(block)));
}

void TDXLAPIPublic::getNavigationPic(
    uint64_t code, uint8_t getType, uint16_t pxType, uint8_t index, uint8_t imgStyle,
    std::function<void(std::shared_ptr<const TDXBytes>, const TDXDataErrorPtr&)> block) {
    auto t = request(2314);
    t->addTagWithLargeInt(5, code);
    t->addTagWithInt(35104, getType);
    t->addTagWithInt(35079, pxType);
    t->addTagWithByte(647, index);
    addStyle(*t, imgStyle);
    post(t, imageAnswer(std::move(block)));
}

namespace {
void addUploadBody(TDXTLV& t, const std::string& nickname, const std::string& sign,
                   const std::vector<TDXUploadImage>& imgs) {
    bool blankName = std::all_of(nickname.begin(), nickname.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    });
    if (!blankName) t.addTagWithString(256, nickname);
    t.addTagWithString(259, sign);
    addPictures(t, imgs);
}
}  // namespace

void TDXLAPIPublic::setElementImage(uint64_t code, uint32_t dlType, const std::string& nickname,
                                    const std::string& sign,
                                    const std::vector<TDXUploadImage>& imgs,
                                    std::function<void(uint64_t, const TDXDataErrorPtr&)> block) {
    auto t = request(2307);
    t->addTagWithLargeInt(5, code);
    t->addTagWithInt(35079, dlType);
    addUploadBody(*t, nickname, sign, imgs);
    post(t, uploadAnswer(std::move(block)));
}

void TDXLAPIPublic::setElementImageWithType(
    uint32_t type, uint64_t role, uint64_t imageCode, uint32_t dlType, const std::string& nickname,
    const std::string& sign, const std::vector<TDXUploadImage>& imgs,
    std::function<void(uint64_t, const TDXDataErrorPtr&)> block) {
    auto t = request(2318);
    t->addTagWithLargeInt(5, imageCode);
    t->addTagWithLargeInt(714, role);
    t->addTagWithInt(739, type);
    t->addTagWithInt(35079, dlType);
    addUploadBody(*t, nickname, sign, imgs);
    post(t, uploadAnswer(std::move(block)));
}

void TDXLAPIPublic::deleteElementImage(uint64_t code, uint8_t deleteType, uint32_t dlType,
                                       TDXResultBlock block) {
    auto t = request(2311);
    t->addTagWithLargeInt(5, code);
    t->addTagWithInt(35104, deleteType);
    if (dlType != 0) t->addTagWithInt(35079, dlType);
    post(t, std::move(block));
}

void TDXLAPIPublic::setWorkBg(uint64_t code, uint8_t role, const std::vector<TDXUploadImage>& imgs,
                              std::function<void(uint64_t, const TDXDataErrorPtr&)> block) {
    auto t = request(4890);
    t->addTagWithLargeInt(5, code);
    t->addTagWithByte(640, role);
    t->addTagWithInt(35079, 1536);
    addPictures(*t, imgs);
    post(t, uploadAnswer(std::move(block)));
}

void TDXLAPIPublic::getImageLaunchAds(
    uint32_t slot, uint16_t pxType,
    std::function<void(std::optional<TDXBytes>, const TDXDataErrorPtr&)> block) {
    auto t = request(2319);
    t->addTagWithLargeInt(5, issuerApp());
    t->addTagWithInt(35079, pxType);
    t->addTagWithByte(647, static_cast<uint8_t>(slot));
    t->addTagWithByte(32775, 1);
    post(t, [block](const TDXDataErrorPtr& e) {
        std::optional<TDXBytes> bytes;
        if (e->succeed()) bytes = e->tlvResult->seekData(32775);
        if (block) block(bytes, e);
    });
}

// ---- settings and housekeeping ----

namespace {
void settingRequest(TDXTLV& t, const std::vector<std::shared_ptr<TDXKeyValue>>& list, bool write) {
    for (const auto& kv : list) {
        if (!kv) continue;
        TDXTLV entry;
        entry.addTagWithInt(35079, kv->aKey);
        entry.addTagWithInt(739, kv->valueType == 0 ? 1 : 0);
        if (write) {
            if (kv->valueType == 0)
                entry.addTagWithString(35080, kv->sValue);
            else
                entry.addTagWithLargeInt(35080, kv->lValue);
        }
        t.addTagWithData(651, entry.data());
    }
}

std::function<void(const TDXDataErrorPtr&)> settingAnswer(
    std::function<void(TDXList<TDXKeyValue>, const TDXDataErrorPtr&)> block) {
    return [block](const TDXDataErrorPtr& e) {
        TDXList<TDXKeyValue> list;
        if (e->succeed()) list = listFromData<TDXKeyValue>(*e->tlvResult, 651);
        if (block) block(list, e);
    };
}
}  // namespace

void TDXLAPIPublic::setPublicSetting(
    const std::vector<std::shared_ptr<TDXKeyValue>>& list, uint8_t isPlayer,
    std::function<void(TDXList<TDXKeyValue>, const TDXDataErrorPtr&)> block) {
    auto t = request(4);
    t->addTagWithByte(662, isPlayer);
    t->addTagWithInt(35094, 0);
    settingRequest(*t, list, true);
    post(t, settingAnswer(std::move(block)));
}

void TDXLAPIPublic::getPublicSetting(
    const std::vector<std::shared_ptr<TDXKeyValue>>& list, uint8_t isPlayer, uint8_t,
    std::function<void(TDXList<TDXKeyValue>, const TDXDataErrorPtr&)> block) {
    auto t = request(4);
    t->addTagWithByte(662, isPlayer);
    t->addTagWithInt(35094, 1);
    settingRequest(*t, list, false);
    post(t, settingAnswer(std::move(block)));
}

void TDXLAPIPublic::cleanRedDot_Circle(uint32_t key, TDXResultBlock block) {
    auto t = request(53);
    t->addTagWithInt(35079, key);
    post(t, std::move(block));
}

void TDXLAPIPublic::appNoticicationConfigWithToken(const TDXBytes& token, uint8_t msgRemind,
                                                   uint8_t deviceType, uint8_t voiceRemind,
                                                   TDXResultBlock block) {
    auto t = request(2157);
    t->addTagWithData(713, token);
    t->addTagWithByte(696, msgRemind);
    t->addTagWithByte(697, deviceType);
    t->addTagWithByte(737, voiceRemind);
    post(t, std::move(block));
}

void TDXLAPIPublic::cleanMsgInSetting(TDXResultBlock block) {
    post(request(2069), std::move(block));
}
void TDXLAPIPublic::cleanCacheInSetting(TDXResultBlock block) {
    post(request(2099), std::move(block));
}

void TDXLAPIPublic::getResourceData(
    std::function<void(uint32_t, uint32_t, uint32_t, const TDXDataErrorPtr&)> block) {
    cmdMonitor("开始下载基础数据");
    post(request(273), [block](const TDXDataErrorPtr& e) {
        uint32_t cmd = 0, status = 0, progress = 0;
        if (e->succeed()) {
            cmd = e->tlvResult->seekInt(35109);
            status = e->tlvResult->seekInt(682);
            progress = e->tlvResult->seekInt(707);
            if (progress >= 100) cmdMonitor("基础数据下载完成");
        }
        if (block) block(cmd, status, progress, e);
    });
}

std::string TDXLAPIPublic::deviceVersion(const std::string& id) {
    struct Rule {
        const char* id;
        bool prefix;
        const char* name;
    };
    static constexpr Rule kRules[] = {
        {"iPhone1,1", false, "iPhone 1G"},   {"iPhone1,2", false, "iPhone 3G"},
        {"iPhone2,1", false, "iPhone 3GS"},  {"iPhone3", true, "iPhone 4"},
        {"iPhone4,1", false, "iPhone 4S"},   {"iPhone5,1", false, "iPhone 5"},
        {"iPhone5,2", false, "iPhone 5"},    {"iPhone5,3", false, "iPhone 5C"},
        {"iPhone5,4", false, "iPhone 5C"},   {"iPhone6", true, "iPhone 5S"},
        {"iPhone7,2", false, "iPhone 6"},    {"iPhone7,1", false, "iPhone 6 Plus"},
        {"iPhone8,1", false, "iPhone 6s"},   {"iPhone8,2", false, "iPhone 6s Plus"},
        {"iPhone8,4", false, "iPhone SE"},   {"iPod1,1", false, "iPod Touch 1G"},
        {"iPod2,1", false, "iPod Touch 2G"}, {"iPod3,1", false, "iPod Touch 3G"},
        {"iPod4,1", false, "iPod Touch 4G"}, {"iPod5,1", false, "iPod Touch 5G"},
        {"iPod7,1", false, "iPod Touch 6G"}, {"iPad1,1", false, "iPad"},
        {"iPad2,1", false, "iPad 2 (WiFi)"}, {"iPad2,2", false, "iPad 2 (GSM)"},
        {"iPad2,3", false, "iPad 2 (CDMA)"}, {"iPad3,4", false, "iPad 4 (WiFi)"},
        {"iPad4,3", false, "iPad Air"},      {"iPad5,1", false, "iPad Mini4"},
        {"iPad5,3", false, "iPad Air2"},     {"iPad6", true, "iPad Pro"},
        {"i386", false, "Simulator"},        {"x86_64", false, "Simulator"},
    };
    for (const auto& r : kRules)
        if (r.prefix ? id.rfind(r.id, 0) == 0 : id == r.id) return r.name;
    return id;
}

std::string TDXLAPIPublic::deviceVersion() {
    struct utsname u {};
    if (uname(&u) != 0) return "";
    return deviceVersion(u.machine);
}

bool& TDXLAPIPublic::isInhouse() {
    static bool v = false;
    return v;
}

std::function<std::optional<std::string>()>& TDXLAPIPublic::storePageReader() {
    static std::function<std::optional<std::string>()> f;
    return f;
}

std::shared_ptr<TDXDataVersion> TDXLAPIPublic::versionFromStorePage(const std::string& page) {
    const std::string marker = "softwareVersion";
    size_t at = page.find(marker);
    if (at == std::string::npos) return nullptr;
    size_t start = at + marker.size() + 2;
    if (start > page.size()) return nullptr;
    size_t end = page.find('<', start);
    if (end == std::string::npos) return nullptr;
    std::string piece = page.substr(start, end - start);
    if (piece.empty()) return nullptr;
    std::erase(piece, '.');
    uint32_t v = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') break;
        v = v * 10 + static_cast<uint32_t>(c - '0');
        if (v > 100000000) break;  // no real version is this long
    }
    if (v < 100) v *= 10;
    auto r = TDXData::init<TDXDataVersion>();
    r->versionNow = v;
    r->versionStart = v / 100 * 100;
    return r;
}

void TDXLAPIPublic::getNewVersionWithSystem(
    uint32_t packedVersion,
    std::function<void(std::shared_ptr<TDXDataVersion>, const TDXDataErrorPtr&)> block) {
    if (!isInhouse()) {
        auto reader = storePageReader();
        TDXClientEnv::globalQueue()([reader, block] {
            std::shared_ptr<TDXDataVersion> r;
            if (reader)
                if (auto page = reader()) r = versionFromStorePage(*page);
            TDXClientEnv::mainQueue()([r, block] {
                if (block) block(r, TDXDataError::errWithDesc(""));
            });
        });
        return;
    }
    auto t = request(315);
    t->addTagWithInt(662, 1);
    t->addTagWithInt(663, packedVersion);
    t->addTagWithInt(651, 256);
    t->addTagWithLargeInt(815, issuerApp());
    post(t, [block, packedVersion](const TDXDataErrorPtr& e) {
        if (!e->succeed()) {
            if (block) block(nullptr, e);
            return;
        }
        std::shared_ptr<TDXDataVersion> r;
        if (e->tlvResult->seekTag(663))
            r = TDXData::initWithData<TDXDataVersion>(e->tlvResult->currentValue());
        uint32_t asked = r ? TDXDataVersion::getSendVersion(r->versionNow) : 0;
        getNewVersionDesc(
            asked, packedVersion,
            [r, block](std::optional<std::string> desc, uint32_t size, const TDXDataErrorPtr& e2) {
                if (r) {
                    r->versionDesc = desc.value_or("");
                    r->versionSize = size;
                }
                if (block) block(r, e2);
            });
    });
}

void TDXLAPIPublic::getNewVersionDesc(
    uint32_t packedVersion, uint32_t,
    std::function<void(std::optional<std::string>, uint32_t, const TDXDataErrorPtr&)> block) {
    auto t = request(317);
    t->addTagWithInt(662, 256);
    t->addTagWithInt(663, packedVersion);
    t->addTagWithLargeInt(815, issuerApp());
    post(t, [block](const TDXDataErrorPtr& e) {
        std::optional<std::string> desc;
        uint32_t size = 0;
        if (e->succeed()) {
            if (e->tlvResult->seekTag(658)) desc = e->tlvResult->getAsString();
            size = e->tlvResult->seekInt(710);
        }
        if (block) block(desc, size, e);
    });
}
