// Keyed archiving of display texts: only the part list is kept, under "array"; each part is
// written field by field. Inline views belong to the running app and are not archived.
#include <cmath>

#include "client/core/TDXDataText.h"
#include "platform/base/archive.h"
#include "platform/base/json.h"

namespace {

uint64_t u64(const pf::Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<uint64_t>() : 0;
}
double real(const pf::Json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return 0;
    double v = it->get<double>();
    return std::isfinite(v) ? v : 0;
}
std::optional<std::string> text(const pf::Json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}
std::optional<TDXColor> colour(const pf::Json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return std::nullopt;
    return static_cast<TDXColor>(it->get<uint64_t>());
}

void putText(pf::Json& o, const char* key, const std::optional<std::string>& v) {
    if (v) o[key] = *v;
}
void putColour(pf::Json& o, const char* key, const std::optional<TDXColor>& v) {
    if (v) o[key] = *v;
}

pf::Json encodePart(const TDXDataPartion& p) {
    pf::Json o = pf::Json::object();
    o["type"] = p.type;
    o["alignment"] = p.alignment;
    o["fontSize"] = p.fontSize;
    o["landCode"] = p.landCode;
    o["code"] = p.code;
    o["code2"] = p.code2;
    o["elementCode"] = p.elementCode;
    o["isReplaced"] = p.isReplaced;
    if (p.hasTextShow()) o["textShow"] = p.textShow();
    putText(o, "textDecode", p.textDecode);
    putText(o, "textTag", p.textTag);
    if (!p.textConfig.empty()) o["textConfig"] = p.textConfig;
    if (p.dataIcon) o["dataIcon"] = pf::Json::binary(std::vector<uint8_t>(*p.dataIcon));
    putColour(o, "color", p.color);
    putText(o, "containTitle", p.containTitle);
    putText(o, "imgName", p.imgName);
    putColour(o, "colorBg", p.colorBg);
    o["tag"] = p.tag;
    o["corner"] = p.corner;
    putColour(o, "colorBorder", p.colorBorder);
    o["borderWidth"] = p.borderWidth;
    if (p.font)
        o["font"] = {
            {"family", p.font->family}, {"pointSize", p.font->pointSize}, {"bold", p.font->bold}};
    o["width"] = p.size.width;
    o["height"] = p.size.height;
    return o;
}

TDXPartion decodePart(const pf::Json& o) {
    auto p = std::make_shared<TDXDataPartion>();
    p->type = static_cast<uint32_t>(u64(o, "type"));
    p->alignment = static_cast<uint8_t>(u64(o, "alignment"));
    p->fontSize = static_cast<int32_t>(u64(o, "fontSize"));
    p->landCode = u64(o, "landCode");
    p->code = u64(o, "code");
    p->code2 = u64(o, "code2");
    p->elementCode = u64(o, "elementCode");
    if (auto it = o.find("isReplaced"); it != o.end() && it->is_boolean())
        p->isReplaced = it->get<bool>();
    p->setTextShow(text(o, "textShow"));
    p->textDecode = text(o, "textDecode");
    p->textTag = text(o, "textTag");
    if (auto it = o.find("textConfig"); it != o.end() && it->is_object())
        for (const auto& [k, v] : it->items())
            if (v.is_string()) p->textConfig[k] = v.get<std::string>();
    if (auto it = o.find("dataIcon"); it != o.end() && it->is_binary())
        p->dataIcon =
            std::make_shared<const TDXBytes>(it->get_binary().begin(), it->get_binary().end());
    p->color = colour(o, "color");
    p->containTitle = text(o, "containTitle");
    p->imgName = text(o, "imgName");
    p->colorBg = colour(o, "colorBg");
    p->tag = static_cast<int64_t>(u64(o, "tag"));
    p->corner = real(o, "corner");
    p->colorBorder = colour(o, "colorBorder");
    p->borderWidth = real(o, "borderWidth");
    if (auto it = o.find("font"); it != o.end() && it->is_object())
        p->font = TDXFontSpec{
            text(*it, "family").value_or(""), real(*it, "pointSize"),
            it->contains("bold") && (*it)["bold"].is_boolean() && (*it)["bold"].get<bool>()};
    p->size = {real(o, "width"), real(o, "height")};
    return p;
}

}  // namespace

void TDXDataText::encodeWithCoder(pf::Json& coder) const {
    pf::Json parts = pf::Json::array();
    for (const auto& p : array)
        if (p) parts.push_back(encodePart(*p));
    coder["array"] = std::move(parts);
}

std::shared_ptr<TDXDataText> TDXDataText::initWithCoder(const pf::Json& coder) {
    auto t = init();
    if (!coder.is_object()) return t;
    if (auto it = coder.find("array"); it != coder.end() && it->is_array())
        for (const auto& o : *it)
            if (o.is_object()) t->array.push_back(decodePart(o));
    return t;
}

std::optional<std::string> TDXDataText::archivedData() const {
    pf::Json coder = pf::Json::object();
    encodeWithCoder(coder);
    return pf::archive(coder);
}

std::shared_ptr<TDXDataText> TDXDataText::unarchiveData(std::string_view bytes) {
    auto coder = pf::unarchive(bytes);
    if (!coder || !coder->is_object()) return nullptr;
    return initWithCoder(*coder);
}
