#include "client/core/TDXLAPIPublic.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "engine/bridge/TDEngineNames.h"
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

constexpr uint16_t kStyleTag[] = {_Tag_Thumb, _Tag_Media, _Tag_Raw};

void addStyle(TDXTLV& t, uint8_t style) {
    if (style < 3) t.addTagWithByte(kStyleTag[style], 1);
}

void addPictures(TDXTLV& t, const std::vector<TDXUploadImage>& imgs) {
    for (const auto& m : imgs) {
        t.addTagWithInt(_Tag_Type, m.mediaSubType);
        if (m.mediaFlag < 3) t.addTagWithData(kStyleTag[m.mediaFlag], m.mediaData);
    }
}

std::function<void(const TDXDataErrorPtr&)> uploadAnswer(
    std::function<void(uint64_t, const TDXDataErrorPtr&)> block) {
    return [block](const TDXDataErrorPtr& e) {
        uint64_t v = e->succeed() ? e->tlvResult->seekLargeInt(_Tag_Upload) : 0;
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
    auto t = request(_Cmd_Public_Brief_Download);
    t->addTagWithInt(_Tag_Get_Type, getType);
    for (uint64_t c : codes) t->addTagWithLargeInt(_Tag_Code, c);
    post(t, [block](const TDXDataErrorPtr& e) {
        TDXList<TDXData5Element> list;
        if (e->succeed()) {
            list = newList<TDXData5Element>();
            TDXTLV& r = *e->tlvResult;
            for (uint16_t tag : {_Tag_Data, _Tag_Entity, _Tag_Product}) {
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
                                if (auto b = t->seekData(_Tag_Entity))
                                    brief = std::make_shared<const TDXBytes>(std::move(*b));
                            entity = TDXData::initWithData<TDXDataEntity>(brief);
                        }
                        if (block) block(entity, e);
                    });
}

void TDXLAPIPublic::get5ElementSelf(
    int8_t kind,
    std::function<void(int8_t, TDXList<TDXData5Element>, const TDXDataErrorPtr&)> block) {
    auto t = request(_Cmd_Public_Brief_List);
    t->addTagWithInt(_Tag_Type, static_cast<uint32_t>(kind));
    post(t, [block, kind](const TDXDataErrorPtr& e) {
        TDXList<TDXData5Element> list;
        if (e->succeed()) list = listFromTlv<TDXData5Element>(*e->tlvResult, 651);
        if (block) block(kind, list, e);
    });
}

void TDXLAPIPublic::delete5ElementData(
    int8_t kind, const std::vector<std::shared_ptr<TDXData5Element>>& elements,
    TDXResultBlock block) {
    auto t = request(_Cmd_Public_Brief_Delete);
    t->addTagWithInt(_Tag_Type, static_cast<uint32_t>(kind));
    for (const auto& r : elements)
        if (r && r->isSelected) t->addTagWithLargeInt(_Tag_Room, r->code);
    post(t, std::move(block));
}

void TDXLAPIPublic::getEntityList(
    const std::string& name,
    std::function<void(TDXList<TDXDataEntitySponsor>, const TDXDataErrorPtr&)> block) {
    auto t = request(_Cmd_Public_Brief_SearchEntity);
    t->addTagWithString(_Tag_NickName, name);
    post(t, [block](const TDXDataErrorPtr& e) {
        TDXList<TDXDataEntitySponsor> list;
        if (e->succeed()) list = listFromData<TDXDataEntitySponsor>(*e->tlvResult, 651);
        if (block) block(list, e);
    });
}

void TDXLAPIPublic::getRankWithType(
    uint8_t kind,
    std::function<void(uint32_t, TDXList<TDXDataRank>, const TDXDataErrorPtr&)> block) {
    auto t = request(_Cmd_Rank_GetData);
    t->addTagWithInt(_Tag_Start, kind);
    t->addTagWithLargeInt(_Tag_Account, TDXClientEnv::loginAccountCode());
    post(t, [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed()) {
            block(0, nullptr, e);
            return;
        }
        TDXTLV& r = *e->tlvResult;
        std::vector<uint32_t> values;
        std::vector<uint64_t> codes;
        for (bool ok = r.seekTag(_Tag_Data); ok; ok = r.nextTLV()) values.push_back(r.getAsInt());
        for (bool ok = r.seekTag(_Tag_P1); ok; ok = r.nextTLV()) codes.push_back(r.getAsLargeInt());
        auto list = newList<TDXDataRank>();
        for (size_t i = 0; i < 10; ++i) {
            auto rank = TDXData::init<TDXDataRank>();
            rank->rankData = i < values.size() ? values[i] : 0;
            rank->code = i < codes.size() ? codes[i] : 0;
            if (rank->code != 0) list->push_back(rank);
        }
        block(r.seekInt(_Tag_P2), list, e);
    });
}

void TDXLAPIPublic::getFishWeight(
    uint32_t fish,
    std::function<void(std::shared_ptr<TDXDataFishMap>, const TDXDataErrorPtr&)> block) {
    auto t = request(_Cmd_Weel_GetFishNumSize);
    t->addTagWithInt(_Tag_FishCode, fish);
    post(t, [block](const TDXDataErrorPtr& e) {
        std::shared_ptr<TDXDataFishMap> r;
        if (e->succeed() && e->tlvResult->seekTag(_Tag_Data))
            r = TDXData::initWithData<TDXDataFishMap>(e->tlvResult->currentValue());
        if (block) block(r, e);
    });
}

namespace {
std::shared_ptr<TDXTLV> paperRequest(uint8_t kind, uint64_t owner, uint64_t paperCode) {
    auto t = request(_Cmd_Acct_Paper_Ins_PublicGetList);
    t->addTagWithInt(_Tag_Get_Type, kind);
    t->addTagWithLargeInt(_Tag_Element, owner);
    t->addTagWithLargeInt(_Tag_Paper, paperCode);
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
    auto t = request(_Cmd_Player_Get_Famous);
    t->addTagWithLargeInt(_Tag_Code, code);
    t->addTagWithInt(_Tag_Mode, TDXCode::dataWithCode(code)->type() == 2 ? 1 : 2);
    post(t, [block, code](const TDXDataErrorPtr& e) {
        if (!e->succeed() || !e->tlvResult->seekTag(_Tag_P1)) {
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
    auto t = request(_Cmd_Public_Get_SystemTime);
    t->addTagWithLargeInt(_Tag_Code, TDXClientEnv::loginAccountCode());
    t->addTagWithLargeInt(_Tag_MicroTime, sent);
    post(t, [block, sent](const TDXDataErrorPtr& e) {
        if (!e->succeed()) return;
        const uint64_t now = static_cast<uint64_t>(TDXClientEnv::deviceTimeMicro());
        const uint64_t server = e->tlvResult->seekLargeInt(_Tag_MicroTime);
        const uint8_t flag = e->tlvResult->seekByte(_Tag_Flag);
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
    t->addTagWithLargeInt(_Tag_Element, TDXClientEnv::loginAccountCode());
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
    if (keyword) t->addTagWithString(_Tag_Web_Page, keyword);
    return t;
}

std::shared_ptr<TDXTLV> TDXLAPIPublic::getWorkCircleWebData(uint8_t kind, uint64_t code,
                                                            uint64_t elementCode, uint64_t linkCode,
                                                            uint8_t type, uint64_t entityCode) {
    auto t = std::make_shared<TDXTLV>();
    switch (kind) {
        case 1:
            t->addTagWithByte(_Tag_Type, type);
            t->addTagWithString(_Tag_Web_Page, "paper");
            t->addTagWithByte(_Tag_Status, 2);
            t->addTagWithLargeInt(_Tag_Element, elementCode);
            break;
        case 2:
            t->addTagWithString(_Tag_Web_Page, "workCircle");
            t->addTagWithByte(_Tag_Type, type);
            t->addTagWithLargeInt(_Tag_Element, code);
            break;
        case 5:
            t->addTagWithString(_Tag_Web_Page, "giftDetail");
            t->addTagWithLargeInt(_Tag_Gift, code);
            break;
        case 6:
            t->addTagWithString(_Tag_Web_Page, "store");
            break;
        case 8:
            t->addTagWithString(_Tag_Web_Page, "auditPaper");
            t->addTagWithLargeInt(_Tag_Paper, code);
            t->addTagWithLargeInt(_Tag_Element, elementCode);
            t->addTagWithByte(_Tag_Type, 7);
            break;
        case 9:
            t->addTagWithString(_Tag_Web_Page, "studyPaper");
            t->addTagWithLargeInt(_Tag_Link, linkCode);
            t->addTagWithLargeInt(_Tag_Paper, code);
            t->addTagWithLargeInt(_Tag_Element, elementCode);
            t->addTagWithLargeInt(_Tag_EntityCode, entityCode);
            break;
        case 10:
            t->addTagWithString(_Tag_Web_Page, "historyPaper");
            t->addTagWithLargeInt(_Tag_Element, elementCode);
            break;
        case 12:
            t->addTagWithString(_Tag_Web_Page, "license");
            t->addTagWithByte(_Tag_Kind, type);
            break;
        case 13:
            t->addTagWithString(_Tag_Web_Page, "livingCircle");
            t->addTagWithLargeInt(_Tag_Element, code);
            break;
        case 19:
            t->addTagWithString(_Tag_Web_Page, "logistics");
            t->addTagWithLargeInt(_Tag_Logistics, code);
            break;
        default:
            break;
    }
    return t;
}

std::shared_ptr<TDXTLV> TDXLAPIPublic::getSenceData(uint8_t kind, int64_t id, int64_t category) {
    auto t = std::make_shared<TDXTLV>();
    t->addTagWithString(_Tag_Web_Page, "caseScene");
    t->addTagWithByte(_Tag_Type, kind);
    t->addTagWithInt(_Tag_Name, static_cast<uint32_t>(id));
    if (kind == 1) t->addTagWithInt(_Tag_Category, static_cast<uint32_t>(category));
    return t;
}

void TDXLAPIPublic::encryptTlvData(const std::shared_ptr<TDXTLV>& tlv, TDXResultBlock block) {
    tlv->setCmd(_Cmd_Acct_WebData_Crypto);
    tlv->addTagWithLargeInt(_Tag_Issuer, issuerEntityCode());
    tlv->addTagWithLargeInt(_Tag_IssuerApp, issuerApp());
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
            t->addTagWithString(_Tag_Web_Page, "taskTrack");
            t->addTagWithLargeInt(_Tag_MsgCode, msgCode);
            t->addTagWithLargeInt(_Tag_From, fromCode);
            break;
        case 1:
            t->addTagWithString(_Tag_Web_Page, "vegetealBail");
            t->addTagWithLargeInt(_Tag_Entity, msgCode);
            t->addTagWithLargeInt(_Tag_Code, fromCode);
            t->addTagWithInt(_Tag_Token, token);
            break;
        case 2:
            t->addTagWithString(_Tag_Web_Page, "dragonBoat");
            t->addTagWithLargeInt(_Tag_Entity, msgCode);
            break;
        case 3:
            t->addTagWithString(_Tag_Web_Page, "policeCar");
            break;
        case 4:
            t->addTagWithString(_Tag_Web_Page, "paperInfo");
            t->addTagWithLargeInt(_Tag_Paper, msgCode);
            t->addTagWithLargeInt(_Tag_Element, fromCode);
            break;
        case 5:
            t->addTagWithString(_Tag_Web_Page, "annualHonor");
            t->addTagWithLargeInt(_Tag_Element, msgCode);
            t->addTagWithLargeInt(_Tag_Code, fromCode);
            t->addTagWithInt(_Tag_Time, token);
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
    t->addTagWithString(_Tag_Web_Page, "caseScene");
    t->addTagWithByte(_Tag_Type, 4);
    t->addTagWithInt(_Tag_Name, static_cast<uint32_t>(scene));
    t->addTagWithLargeInt(_Tag_Entity, entityCode);
    t->addTagWithInt(_Tag_Fish, static_cast<uint32_t>(fish));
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
    auto t = request(_Cmd_Acct_Player_Get_System);
    t->addTagWithLargeInt(_Tag_Account, code);
    t->addTagWithInt(_Tag_Get_Type, getType);
    if (dlType != 0) t->addTagWithInt(_Tag_Eg_Key, dlType);
    t->addTagWithByte(_Tag_Start, 0);
    if (sign) t->addTagWithByte(_Tag_Text, 1);
    addStyle(*t, imgStyle);
    post(t, imageAnswer(std::move(block)));
}

void TDXLAPIPublic::getNavigationPic(
    uint64_t code, uint8_t getType, uint16_t pxType, uint8_t index, uint8_t imgStyle,
    std::function<void(std::shared_ptr<const TDXBytes>, const TDXDataErrorPtr&)> block) {
    auto t = request(_Cmd_Acct_Player_Get_System);
    t->addTagWithLargeInt(_Tag_Account, code);
    t->addTagWithInt(_Tag_Get_Type, getType);
    t->addTagWithInt(_Tag_Eg_Key, pxType);
    t->addTagWithByte(_Tag_Start, index);
    addStyle(*t, imgStyle);
    post(t, imageAnswer(std::move(block)));
}

namespace {
void addUploadBody(TDXTLV& t, const std::string& nickname, const std::string& sign,
                   const std::vector<TDXUploadImage>& imgs) {
    bool blankName = std::all_of(nickname.begin(), nickname.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    });
    if (!blankName) t.addTagWithString(_Tag_NickName, nickname);
    // An empty sign beside a new name or picture means "no sign given": sending it would wipe
    // the stored sign. Alone it is the user clearing the sign.
    if (!sign.empty() || (blankName && imgs.empty())) t.addTagWithString(_Tag_Sign, sign);
    addPictures(t, imgs);
}
}  // namespace

void TDXLAPIPublic::setElementImage(uint64_t code, uint32_t dlType, const std::string& nickname,
                                    const std::string& sign,
                                    const std::vector<TDXUploadImage>& imgs,
                                    std::function<void(uint64_t, const TDXDataErrorPtr&)> block) {
    auto t = request(_Cmd_Acct_Player_Set_System);
    t->addTagWithLargeInt(_Tag_Account, code);
    t->addTagWithInt(_Tag_Eg_Key, dlType);
    addUploadBody(*t, nickname, sign, imgs);
    post(t, uploadAnswer(std::move(block)));
}

void TDXLAPIPublic::setElementImageWithType(
    uint32_t type, uint64_t role, uint64_t imageCode, uint32_t dlType, const std::string& nickname,
    const std::string& sign, const std::vector<TDXUploadImage>& imgs,
    std::function<void(uint64_t, const TDXDataErrorPtr&)> block) {
    auto t = request(_Cmd_Acct_Player_RoleSet_SystemEX);
    t->addTagWithLargeInt(_Tag_Account, imageCode);
    t->addTagWithLargeInt(_Tag_Role, role);
    t->addTagWithInt(_Tag_Mode, type);
    t->addTagWithInt(_Tag_Eg_Key, dlType);
    addUploadBody(*t, nickname, sign, imgs);
    post(t, uploadAnswer(std::move(block)));
}

void TDXLAPIPublic::deleteElementImage(uint64_t code, uint8_t deleteType, uint32_t dlType,
                                       TDXResultBlock block) {
    auto t = request(_Cmd_Acct_Player_Set_Del);
    t->addTagWithLargeInt(_Tag_Account, code);
    t->addTagWithInt(_Tag_Get_Type, deleteType);
    if (dlType != 0) t->addTagWithInt(_Tag_Eg_Key, dlType);
    post(t, std::move(block));
}

void TDXLAPIPublic::setWorkBg(uint64_t code, uint8_t role, const std::vector<TDXUploadImage>& imgs,
                              std::function<void(uint64_t, const TDXDataErrorPtr&)> block) {
    auto t = request(_Cmd_Work_Set_Wall);
    t->addTagWithLargeInt(_Tag_Account, code);
    t->addTagWithByte(_Tag_Rights, role);
    t->addTagWithInt(_Tag_Eg_Key, 1536);
    addPictures(*t, imgs);
    post(t, uploadAnswer(std::move(block)));
}

void TDXLAPIPublic::getImageLaunchAds(
    uint32_t slot, uint16_t pxType,
    std::function<void(std::optional<TDXBytes>, const TDXDataErrorPtr&)> block) {
    auto t = request(_Cmd_Get_Start_Photo);
    t->addTagWithLargeInt(_Tag_Account, issuerApp());
    t->addTagWithInt(_Tag_Eg_Key, pxType);
    t->addTagWithByte(_Tag_Start, static_cast<uint8_t>(slot));
    t->addTagWithByte(_Tag_Media, 1);
    post(t, [block](const TDXDataErrorPtr& e) {
        std::optional<TDXBytes> bytes;
        if (e->succeed()) bytes = e->tlvResult->seekData(_Tag_Media);
        if (block) block(bytes, e);
    });
}

// ---- settings and housekeeping ----

namespace {
void settingRequest(TDXTLV& t, const std::vector<std::shared_ptr<TDXKeyValue>>& list, bool write) {
    for (const auto& kv : list) {
        if (!kv) continue;
        TDXTLV entry;
        entry.addTagWithInt(_Tag_Eg_Key, kv->aKey);
        entry.addTagWithInt(_Tag_Mode, kv->valueType == 0 ? 1 : 0);
        if (write) {
            if (kv->valueType == 0)
                entry.addTagWithString(_Tag_Eg_Value, kv->sValue);
            else
                entry.addTagWithLargeInt(_Tag_Eg_Value, kv->lValue);
        }
        t.addTagWithData(_Tag_Data, entry.data());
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
    auto t = request(_Cmd_Public_Setting);
    t->addTagWithByte(_Tag_Type, isPlayer);
    t->addTagWithInt(_Tag_Access, 0);
    settingRequest(*t, list, true);
    post(t, settingAnswer(std::move(block)));
}

void TDXLAPIPublic::getPublicSetting(
    const std::vector<std::shared_ptr<TDXKeyValue>>& list, uint8_t isPlayer, uint8_t,
    std::function<void(TDXList<TDXKeyValue>, const TDXDataErrorPtr&)> block) {
    auto t = request(_Cmd_Public_Setting);
    t->addTagWithByte(_Tag_Type, isPlayer);
    t->addTagWithInt(_Tag_Access, 1);
    settingRequest(*t, list, false);
    post(t, settingAnswer(std::move(block)));
}

void TDXLAPIPublic::cleanRedDot_Circle(uint32_t key, TDXResultBlock block) {
    auto t = request(_Cmd_Public_Clean_RedDot);
    t->addTagWithInt(_Tag_Eg_Key, key);
    post(t, std::move(block));
}

void TDXLAPIPublic::appNoticicationConfigWithToken(const TDXBytes& token, uint8_t msgRemind,
                                                   uint8_t deviceType, uint8_t voiceRemind,
                                                   TDXResultBlock block) {
    auto t = request(_Cmd_Msg_Push_Set);
    t->addTagWithData(_Tag_Token, token);
    t->addTagWithByte(_Tag_P1, msgRemind);
    t->addTagWithByte(_Tag_P2, deviceType);
    t->addTagWithByte(_Tag_P3, voiceRemind);
    post(t, std::move(block));
}

void TDXLAPIPublic::cleanMsgInSetting(TDXResultBlock block) {
    post(request(_Cmd_Msg_Clear), std::move(block));
}
void TDXLAPIPublic::cleanCacheInSetting(TDXResultBlock block) {
    post(request(_Cmd_Msg_Media_Clear), std::move(block));
}

void TDXLAPIPublic::getResourceData(
    std::function<void(uint32_t, uint32_t, uint32_t, const TDXDataErrorPtr&)> block) {
    cmdMonitor("开始下载基础数据");
    post(request(_Cmd_Acct_Init), [block](const TDXDataErrorPtr& e) {
        uint32_t cmd = 0, status = 0, progress = 0;
        if (e->succeed()) {
            cmd = e->tlvResult->seekInt(_Tag_Step_Cmd);
            status = e->tlvResult->seekInt(_Tag_Status);
            progress = e->tlvResult->seekInt(_Tag_Level);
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
    auto t = request(_Cmd_Operator_Ins_GetVersion);
    t->addTagWithInt(_Tag_Type, 1);
    t->addTagWithInt(_Tag_Version, packedVersion);
    t->addTagWithInt(_Tag_Data, 256);
    t->addTagWithLargeInt(_Tag_Issuer, issuerApp());
    post(t, [block, packedVersion](const TDXDataErrorPtr& e) {
        if (!e->succeed()) {
            if (block) block(nullptr, e);
            return;
        }
        std::shared_ptr<TDXDataVersion> r;
        if (e->tlvResult->seekTag(_Tag_Version))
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
    auto t = request(_Cmd_Operator_Ins_GetUrl);
    t->addTagWithInt(_Tag_Type, 256);
    t->addTagWithInt(_Tag_Version, packedVersion);
    t->addTagWithLargeInt(_Tag_Issuer, issuerApp());
    post(t, [block](const TDXDataErrorPtr& e) {
        std::optional<std::string> desc;
        uint32_t size = 0;
        if (e->succeed()) {
            if (e->tlvResult->seekTag(_Tag_Text)) desc = e->tlvResult->getAsString();
            size = e->tlvResult->seekInt(_Tag_Size);
        }
        if (block) block(desc, size, e);
    });
}
