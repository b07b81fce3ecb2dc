#include "client/core/TDXDataText.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXRichText.h"
#include "platform/base/utf16.h"
#include "platform/graphics/attributed_string.h"

namespace {

// ---- caches ----

struct CacheList {
    std::recursive_mutex lock;
    std::vector<TDXCacheEntry> entries;
};

enum ListId { kIcons, kPlayers, kDisplay, kRoomMembers, kWorkers, kSeals, kOthers, kListCount };

struct Caches {
    CacheList lists[kListCount];
    std::mutex sealLock;
    std::vector<TDXDataSign> seals;
    std::mutex noIconLock;
    std::vector<std::pair<uint64_t, uint32_t>> noIcon;
};

Caches& caches() {
    static Caches c;
    return c;
}

ListId listFor(uint32_t type, bool isName) {
    if (!isName) return kIcons;
    switch (type) {
        case TDXDataPartion::kPlayer:
        case TDXDataPartion::kPlayerPlain:
            return kPlayers;
        case TDXDataPartion::kDisplayName:
            return kDisplay;
        case TDXDataPartion::kRoomMember:
            return kRoomMembers;
        case TDXDataPartion::kWorkMember:
            return kWorkers;
        case TDXDataPartion::kFishSeal:
        case TDXDataPartion::kEntitySeal:
            return kSeals;
        default:
            return kOthers;
    }
}

bool playerLike(uint32_t t) {
    return t == 1 || t == 17 || t == 30 || t == 31 || t == 32 || t == 33;
}

uint32_t keyType(uint32_t type, bool isName) {
    if (!isName && playerLike(type)) return 1;
    return type;
}

// REQUIRES: the list's lock is held.
TDXCacheEntry* findEntry(CacheList& l, uint64_t code, uint32_t key, uint64_t ele, bool isName) {
    for (auto& e : l.entries)
        if (e.code == code && e.pType == key && (!isName || e.ele == ele)) return &e;
    return nullptr;
}

}  // namespace

// ---- settings and defaults ----

TDXFontSpec& TDXDataText::defaultFont() {
    static TDXFontSpec f{"", 15.0, false};
    return f;
}
TDXColor& TDXDataText::defaultColor() {
    static TDXColor c = 0xFF000000;
    return c;
}
double& TDXDataText::chatTitlePointSize() {
    static double s = 15.0;
    return s;
}
TDXNameSources& TDXDataText::sources() {
    static TDXNameSources s;
    return s;
}

TDXDataText::TDXDataText() : font(defaultFont()), color(defaultColor()) {}

TDXText TDXDataText::initWithText(const std::string& text, std::optional<TDXColor> color) {
    auto t = init();
    t->addText(text, color);
    return t;
}

TDXText TDXDataText::initWithCode(uint64_t code, const std::string& text,
                                  std::optional<TDXColor> color) {
    auto t = init();
    t->addCode(code, text, color);
    return t;
}

TDXText TDXDataText::initWithCode(uint64_t code, uint32_t pType, uint64_t eleCode,
                                  const std::string& text, std::optional<TDXColor> color) {
    auto t = init();
    t->addCode(code, pType, eleCode, text, color);
    return t;
}

TDXText TDXDataText::initWithDataText(const TDXText& from) {
    auto t = init();
    if (!from) return t;
    t->addDataText(from);
    t->hideAllSpecial = from->hideAllSpecial;
    t->showPrex = from->showPrex;
    t->font = from->font;
    t->color = from->color;
    t->dataIcon = from->dataIcon;
    t->numberOfline = from->numberOfline;
    t->showNameType = from->showNameType;
    t->parseType = from->parseType;
    t->imgStyle = from->imgStyle;
    t->getType = from->getType;
    return t;
}

// ---- builders ----

void TDXDataText::addText(const std::string& text, std::optional<TDXColor> color) {
    if (text.empty()) return;
    auto p = std::make_shared<TDXDataPartion>();
    p->setName(text);
    p->color = color;
    array.push_back(p);
}

void TDXDataText::insertText(const std::string& text, std::optional<TDXColor> color) {
    if (text.empty()) return;
    auto p = std::make_shared<TDXDataPartion>();
    p->setName(text);
    p->color = color;
    array.insert(array.begin(), p);
}

void TDXDataText::addCode(uint64_t code, uint32_t pType, uint64_t eleCode, const std::string& text,
                          std::optional<TDXColor> color) {
    if (eleCode != 0) elementCode = eleCode;
    auto p = std::make_shared<TDXDataPartion>();
    p->type = pType;
    p->code = code;
    p->elementCode = eleCode;
    p->color = color;
    if (text.empty()) {
        getCacheData(p, true);
        if (!p->textDecode && !p->hasTextShow()) p->setTextShow(std::to_string(code));
    } else {
        p->setName(text);
    }
    array.push_back(p);
}

void TDXDataText::addCode(uint64_t code, const std::string& text, std::optional<TDXColor> color) {
    addCode(code, getTypeFromCode(code), 0, text, color);
}

void TDXDataText::addFish(uint64_t code, const std::string& text, std::optional<TDXColor> color) {
    auto p = std::make_shared<TDXDataPartion>();
    p->type = TDXDataPartion::kProduct;
    p->code = code;
    p->color = color;
    if (!text.empty()) {
        p->setName(text);
    } else {
        getCacheData(p, true);
        if (!p->textDecode) p->setTextShow("鱼");
    }
    array.push_back(p);
}

void TDXDataText::addCodeCompany(uint64_t code, const std::string& text,
                                 std::optional<TDXColor> color) {
    if (TDXCode::bits(code, 34, 5) == 2 && code != 0) {
        addCode(code, text, color);
        return;
    }
    auto p = std::make_shared<TDXDataPartion>();
    p->type = TDXDataPartion::kCompany;
    p->code = code;
    p->color = color;
    if (!text.empty())
        p->setName(text);
    else
        getCacheData(p, true);
    array.push_back(p);
}

void TDXDataText::addCodeWorkRole(uint64_t org, uint32_t role, std::optional<TDXColor> color) {
    auto p = std::make_shared<TDXDataPartion>();
    p->type = TDXDataPartion::kWorkRole;
    p->code = org;
    p->code2 = role;
    p->color = color;
    getCacheData(p, true);
    array.push_back(p);
}

void TDXDataText::addLocationLon(int32_t lon, int32_t lat, bool needDetail, const std::string& text,
                                 std::optional<TDXColor> color) {
    auto p = std::make_shared<TDXDataPartion>();
    p->type = needDetail ? TDXDataPartion::kLocationDetail : TDXDataPartion::kLocation;
    p->code = static_cast<uint64_t>(static_cast<int64_t>(lon));
    p->code2 = static_cast<uint64_t>(static_cast<int64_t>(lat));
    p->color = color;
    // Whole degrees within the ranges location services accept.
    const bool valid = std::abs(lat / 1000000) <= 90 && std::abs(lon / 1000000) <= 180;
    if (!text.empty()) {
        p->setName(text);
    } else if (lon >= 1 && lat >= 1 && valid) {
        auto& src = sources();
        std::optional<std::string> cached =
            src.cachedAddress ? src.cachedAddress(lon, lat) : std::nullopt;
        if (cached && !cached->empty()) {
            p->setName(*cached);
        } else if (src.runingMode && src.runingMode() != 0) {
            p->setTextShow("正在获取位置信息...");
        } else {
            char buf[96];
            std::snprintf(buf, sizeof buf, "经度:%.2f, 纬度:%.2f",
                          static_cast<double>(static_cast<float>(lon / 1000000.0)),
                          static_cast<double>(static_cast<float>(lat / 1000000.0)));
            p->setTextShow(std::string(buf));
        }
    } else {
        p->setName("未设置地址");
    }
    array.push_back(p);
}

namespace {
std::string controlMark(const char* kind) {
    return std::string("[") + kind + std::to_string(TDXClientEnv::timeMicro()) + "]";
}
}  // namespace

void TDXDataText::addView(std::shared_ptr<void> view) {
    auto p = std::make_shared<TDXDataPartion>();
    p->type = TDXDataPartion::kView;
    p->view = std::move(view);
    p->textDecode = controlMark("view");
    array.push_back(p);
}

void TDXDataText::addButton(int64_t tag, const std::string& title, std::optional<TDXColor> txtColor,
                            std::optional<TDXFontSpec> f, std::optional<TDXColor> bgColor,
                            double corner, std::optional<TDXColor> borderColor,
                            double borderWidth) {
    auto p = std::make_shared<TDXDataPartion>();
    p->type = TDXDataPartion::kButton;
    p->tag = tag;
    p->containTitle = title;
    p->color = txtColor;
    p->font = f;
    p->colorBg = bgColor;
    p->corner = corner;
    p->colorBorder = borderColor;
    p->borderWidth = borderWidth;
    p->textDecode = controlMark("button");
    array.push_back(p);
}

void TDXDataText::addLabel(int64_t tag, const std::string& title, std::optional<TDXColor> txtColor,
                           std::optional<TDXFontSpec> f, std::optional<TDXColor> bgColor,
                           double corner, std::optional<TDXColor> borderColor, double borderWidth) {
    addButton(tag, title, txtColor, f, bgColor, corner, borderColor, borderWidth);
    array.back()->type = TDXDataPartion::kLabel;
    array.back()->textDecode = controlMark("label");
}

void TDXDataText::addImage(const std::string& name, TDXSize size, uint8_t alignment) {
    auto p = std::make_shared<TDXDataPartion>();
    p->type = TDXDataPartion::kImage;
    p->imgName = name;
    p->size = size;
    p->alignment = alignment;
    p->textDecode = controlMark("image");
    array.push_back(p);
}

void TDXDataText::addTextPartion(const TDXPartion& part) {
    if (part) array.push_back(part);
}

void TDXDataText::addDataText(const TDXText& text) {
    if (!text) return;
    for (const auto& p : text->array) array.push_back(p->copySelf());
}

void TDXDataText::updateWithMsgText(const TDXText& text) {
    if (!text) return;
    array.clear();
    addDataText(text);
}

void TDXDataText::removeAllText() {
    array.clear();
    attString.reset();
}

uint32_t TDXDataText::getTypeFromCode(uint64_t code) {
    static constexpr uint32_t kMap[] = {1, 4, 2, 5, 3, 14, 12, 15, 13};
    uint64_t t = TDXCode::bits(code, 34, 5);
    return t <= 8 ? kMap[t] : 0;
}

// ---- display strings and layout state ----

std::string TDXDataText::getDisplayText(bool noPlace) {
    std::string s;
    uint64_t len = 0;
    for (const auto& p : array) {
        if (noPlace && p->isReplaced) continue;
        std::string piece = p->textDecode ? *p->textDecode : p->textShow();
        uint64_t n = pf::utf16Length(piece);
        p->range = {len, n};
        len += n;
        s += piece;
    }
    return s;
}

TDXPartion TDXDataText::partion(TDXRange r) const {
    for (const auto& p : array)
        if (r.location >= p->range.location && r.location < p->range.location + p->range.length)
            return p;
    return nullptr;
}

bool TDXDataText::isSpecialView() const {
    for (const auto& p : array)
        if (p->type >= 34 && p->type <= 38) return true;
    return false;
}

bool TDXDataText::hideSpecial() const {
    if (hideAllSpecial) return true;
    for (const auto& p : array)
        if (p->color) return false;
    for (const auto& r : mArrRichTextRuns)
        if (r->textType == TDXRichTextBase::kHtml || r->textType == TDXRichTextBase::kNumber)
            return false;
    return color.has_value() || font.has_value();
}

double TDXDataText::lineSpace() const {
    if (lineSpace_ > 0) return lineSpace_;
    double size = font ? font->pointSize : defaultFont().pointSize;
    return size / chatTitlePointSize() * 4.0;
}

double TDXDataText::widthSupport() const {
    if (widthSupport_ > 0) return widthSupport_;
    if (widthUsed > 0) return widthUsed;
    return 10.0;
}

void TDXDataText::setRFrame(double x, double y, double width, double height) {
    if (width < 0 || height < 0)
        std::fprintf(stderr,
                     "****ERROR*** %s TDXRichTextView 怎么出现绘制范围<0情况：width-%f,height-%f\n",
                     showText().c_str(), width, height);
    original = {x, y};
    widthSupport_ = std::fabs(width);
    heightSupport = std::fabs(height);
}

void TDXDataText::cleanPullTag() {
    widthSupport_ = 0;
    widthUsed = 0;
    heightSupport = 0;
    heightUsed = 0;
    attString.reset();
}

// ---- caches ----

uint32_t TDXDataText::getCachePartionType(const TDXPartion& part, bool isName) {
    return keyType(part->type, isName);
}

void TDXDataText::setCacheData(const TDXPartion& p, bool isName) {
    if (!p || p->code == 0) return;
    CacheList& l = caches().lists[listFor(p->type, isName)];
    std::lock_guard g(l.lock);
    const uint32_t key = keyType(p->type, isName);
    TDXCacheEntry* e = findEntry(l, p->code, key, p->elementCode, isName);
    const bool clear = isName ? (!p->textDecode || p->textDecode->empty()) : !p->dataIcon;
    if (clear) {
        if (e) l.entries.erase(l.entries.begin() + (e - l.entries.data()));
        return;
    }
    TDXCacheEntry entry{p->code, key, {}, p->elementCode};
    if (isName)
        entry.value = *p->textDecode;
    else
        entry.value = std::make_shared<const TDXBytes>(*p->dataIcon);
    if (e)
        *e = std::move(entry);
    else
        l.entries.push_back(std::move(entry));
}

namespace {
std::optional<std::string> lookupName(ListId id, uint64_t code, uint32_t key, uint64_t ele) {
    CacheList& l = caches().lists[id];
    std::lock_guard g(l.lock);
    if (auto* e = findEntry(l, code, key, ele, true))
        if (auto* s = std::get_if<std::string>(&e->value)) return *s;
    return std::nullopt;
}
}  // namespace

void TDXDataText::getCacheData(const TDXPartion& p, bool isName) {
    if (!p || p->code == 0) return;
    if (!isName) {
        CacheList& l = caches().lists[kIcons];
        std::lock_guard g(l.lock);
        if (auto* e = findEntry(l, p->code, keyType(p->type, false), 0, false))
            if (auto* b = std::get_if<std::shared_ptr<const TDXBytes>>(&e->value)) p->dataIcon = *b;
        return;
    }
    const ListId own = listFor(p->type, true);
    CacheList& l = caches().lists[own];
    std::lock_guard g(l.lock);
    std::optional<std::string> name;
    if (p->type == TDXDataPartion::kPlayer || p->type == TDXDataPartion::kRoomMember) {
        // A display name wins over a member name in a room, which wins over the plain name.
        name = lookupName(kDisplay, p->code, TDXDataPartion::kDisplayName, 0);
        if (!name) name = lookupName(own, p->code, p->type, p->elementCode);
        if (!name) name = lookupName(kPlayers, p->code, TDXDataPartion::kPlayer, 0);
    } else {
        name = lookupName(own, p->code, p->type, p->elementCode);
    }
    if (name) p->setName(*name);
}

void TDXDataText::updateCacheData(uint64_t code, uint64_t eleCode, uint32_t pType,
                                  std::optional<std::variant<std::string, TDXBytes>> data,
                                  bool isName) {
    auto p = std::make_shared<TDXDataPartion>();
    p->code = code;
    p->elementCode = eleCode;
    p->type = pType;
    if (data) {
        if (isName) {
            if (auto* s = std::get_if<std::string>(&*data)) p->setName(*s);
        } else if (auto* b = std::get_if<TDXBytes>(&*data)) {
            p->dataIcon = std::make_shared<const TDXBytes>(*b);
        }
    }
    setCacheData(p, isName);
}

void TDXDataText::setCacheData(const std::vector<TDXCacheEntry>& entries, const TDXPartion& part) {
    if (!part) return;
    CacheList& l = caches().lists[listFor(part->type, true)];
    std::lock_guard g(l.lock);
    // A newer entry replaces one with the same key rather than hiding behind it.
    for (const auto& in : entries) {
        if (auto* e = findEntry(l, in.code, in.pType, in.ele, true))
            *e = in;
        else
            l.entries.push_back(in);
    }
}

void TDXDataText::setCacheSealSign(const std::optional<TDXDataSign>& sign) {
    if (!sign) return;
    {
        Caches& c = caches();
        std::lock_guard g(c.sealLock);
        std::erase_if(c.seals, [&](const TDXDataSign& s) { return s.code == sign->code; });
        c.seals.push_back(*sign);
    }
    if (!sign->signStr.empty()) {
        auto p = std::make_shared<TDXDataPartion>();
        p->type = TDXDataPartion::kFishSeal;
        p->code = sign->code;
        p->setName(sign->signStr);
        setCacheData(p, true);
    }
}

std::optional<TDXDataSign> TDXDataText::getSealSign(uint64_t code) {
    Caches& c = caches();
    std::lock_guard g(c.sealLock);
    for (const auto& s : c.seals)
        if (s.code == code) return s;
    return std::nullopt;
}

bool TDXDataText::getNOIcon(const TDXPartion& p) {
    Caches& c = caches();
    std::lock_guard g(c.noIconLock);
    const uint32_t key = keyType(p->type, false);
    for (const auto& [code, type] : c.noIcon)
        if (code == p->code && type == key) return true;
    return false;
}

void TDXDataText::setNOIcon(const TDXPartion& p, bool ext) {
    if (!ext || getNOIcon(p)) return;
    Caches& c = caches();
    std::lock_guard g(c.noIconLock);
    c.noIcon.emplace_back(p->code, keyType(p->type, false));
}

void TDXDataText::cleanCache(uint32_t pType, uint64_t code, uint64_t eleCode, bool isName) {
    CacheList& l = caches().lists[listFor(pType, isName)];
    std::lock_guard g(l.lock);
    const uint32_t key = keyType(pType, isName);
    if (code != 0 && eleCode != 0) {
        for (auto it = l.entries.begin(); it != l.entries.end(); ++it)
            if (it->pType == key && it->code == code && it->ele == eleCode) {
                l.entries.erase(it);
                return;
            }
        return;
    }
    std::erase_if(l.entries, [&](const TDXCacheEntry& e) {
        if (e.pType != key) return false;
        if (code != 0) return e.code == code;
        if (eleCode != 0) return e.ele == eleCode;
        return true;
    });
}

size_t TDXDataText::cacheCount(const TDXPartion& part, bool isName) {
    CacheList& l = caches().lists[listFor(part->type, isName)];
    std::lock_guard g(l.lock);
    return l.entries.size();
}

void TDXDataText::cleanSelf() {
    Caches& c = caches();
    for (auto& l : c.lists) {
        std::lock_guard g(l.lock);
        l.entries.clear();
    }
    {
        std::lock_guard g(c.sealLock);
        c.seals.clear();
    }
    std::lock_guard g(c.noIconLock);
    c.noIcon.clear();
}
