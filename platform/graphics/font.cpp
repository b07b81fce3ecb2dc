#include "platform/graphics/font.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/graphics_internal.h"
#include "platform/graphics/typesetter.h"

namespace pf {

namespace {

// The pinned system font; scripts/setup.sh checks that it is installed.
constexpr const char* kSystemFamily = "Noto Sans CJK SC";
constexpr CGFloat kDefaultSize = 17;

PangoFontMap* fontMap() {
    static PangoFontMap* map = [] {
        PangoFontMap* m = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        if (!m) m = pango_cairo_font_map_new();
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(m), 72.0);
        return m;
    }();
    return map;
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Lower-case family name -> the family's own spelling.
std::map<std::string, std::string>& familyIndex() {
    static std::map<std::string, std::string> index;
    if (index.empty()) {
        PangoFontFamily** families = nullptr;
        int n = 0;
        pango_font_map_list_families(fontMap(), &families, &n);
        for (int i = 0; i < n; ++i) {
            const char* name = pango_font_family_get_name(families[i]);
            index.emplace(lower(name), name);
        }
        g_free(families);
    }
    return index;
}

}  // namespace

struct UIFont::Impl {
    std::string family;
    bool bold = false;
    CGFloat size = kDefaultSize;
    PangoFontDescription* desc = nullptr;
    CGFloat ascent = 0, descent = 0, capHeight = 0, xHeight = 0;
    ~Impl() {
        if (desc) pango_font_description_free(desc);
    }
};

namespace gfx {

std::recursive_mutex& textLock() {
    static std::recursive_mutex m;
    return m;
}

PangoContext* textContext() {
    static PangoContext* ctx = [] {
        PangoContext* c = pango_font_map_create_context(fontMap());
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, o);
        cairo_font_options_destroy(o);
        pango_cairo_context_set_resolution(c, 72.0);
        pango_context_set_round_glyph_positions(c, FALSE);
        pango_context_set_language(c, pango_language_from_string("zh-cn"));
        return c;
    }();
    return ctx;
}

const PangoFontDescription* fontDescription(const UIFont& font) {
    return font.impl().desc;
}

}  // namespace gfx

namespace {

std::shared_ptr<const UIFont::Impl> loadFont(const std::string& family, bool bold, CGFloat size) {
    if (!(size > 0) || size > 4096) size = kDefaultSize;
    std::lock_guard lock(gfx::textLock());
    static std::map<std::tuple<std::string, bool, CGFloat>, std::shared_ptr<const UIFont::Impl>>
        cache;
    auto key = std::make_tuple(family, bold, size);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    auto impl = std::make_shared<UIFont::Impl>();
    impl->family = family;
    impl->bold = bold;
    impl->size = size;
    impl->desc = pango_font_description_new();
    pango_font_description_set_family(impl->desc, family.c_str());
    pango_font_description_set_weight(impl->desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(impl->desc, size * PANGO_SCALE);
    PangoContext* ctx = gfx::textContext();
    if (PangoFont* f = pango_context_load_font(ctx, impl->desc)) {
        PangoFontMetrics* m = pango_font_get_metrics(f, pango_context_get_language(ctx));
        impl->ascent = pango_font_metrics_get_ascent(m) / double(PANGO_SCALE);
        impl->descent = pango_font_metrics_get_descent(m) / double(PANGO_SCALE);
        pango_font_metrics_unref(m);
        // Cap and x heights from the ink of "H" and "x".
        PangoLayout* l = pango_layout_new(ctx);
        pango_layout_set_font_description(l, impl->desc);
        PangoRectangle ink;
        pango_layout_set_text(l, "H", 1);
        pango_layout_get_extents(l, &ink, nullptr);
        int base = pango_layout_get_baseline(l);
        impl->capHeight = (base - ink.y) / double(PANGO_SCALE);
        pango_layout_set_text(l, "x", 1);
        pango_layout_get_extents(l, &ink, nullptr);
        impl->xHeight = (base - ink.y) / double(PANGO_SCALE);
        g_object_unref(l);
        g_object_unref(f);
    }
    // Shrinking labels ask for many odd sizes; fonts in use live on in their handles.
    if (cache.size() >= 512) cache.clear();
    cache.emplace(key, impl);
    return impl;
}

const std::string& systemFamily() {
    static std::string family = [] {
        std::lock_guard lock(gfx::textLock());
        auto& idx = familyIndex();
        auto it = idx.find(lower(kSystemFamily));
        if (it != idx.end()) return it->second;
        gfx::logLine(std::string("the system font \"") + kSystemFamily +
                     "\" is not installed; text falls back to Sans");
        return std::string("Sans");
    }();
    return family;
}

}  // namespace

UIFont::UIFont() : impl_(loadFont(systemFamily(), false, kDefaultSize)) {}

UIFont UIFont::systemFontOfSize(CGFloat size) {
    return UIFont(loadFont(systemFamily(), false, size));
}
UIFont UIFont::boldSystemFontOfSize(CGFloat size) {
    return UIFont(loadFont(systemFamily(), true, size));
}
UIFont UIFont::systemFontOfSize(CGFloat size, UIFontWeight w) {
    return UIFont(loadFont(systemFamily(), w == UIFontWeight::Bold, size));
}

namespace {

// The phone's own faces are not on this machine; their names stand for the
// system font, so layouts measured by name match on every machine.
std::optional<bool> platformFaceIsBold(std::string_view name) {
    std::string n = lower(name);
    static const char* const kPrefixes[] = {"helvetica", "arial",   "pingfang", "stheiti",
                                            "heiti",     ".sfui",   "sfui",     "sf pro",
                                            "avenir",    "hiragino"};
    bool known = false;
    for (const char* p : kPrefixes) known |= n.rfind(p, 0) == 0;
    if (!known) return std::nullopt;
    for (const char* w : {"bold", "semibold", "heavy", "black"})
        if (n.find(w) != std::string::npos) return true;
    return false;
}

}  // namespace

std::optional<UIFont> UIFont::fontWithName(std::string_view name, CGFloat size) {
    if (auto bold = platformFaceIsBold(name)) return UIFont(loadFont(systemFamily(), *bold, size));
    std::string n(name);
    bool bold = false;
    for (const char* suffix : {"-Bold", " Bold", "-bold"}) {
        size_t len = std::char_traits<char>::length(suffix);
        if (n.size() > len && n.compare(n.size() - len, len, suffix) == 0) {
            n.resize(n.size() - len);
            bold = true;
            break;
        }
    }
    std::string family;
    {
        std::lock_guard lock(gfx::textLock());
        auto& idx = familyIndex();
        auto it = idx.find(lower(n));
        if (it == idx.end()) return std::nullopt;
        family = it->second;
    }
    return UIFont(loadFont(family, bold, size));
}

bool UIFont::registerFontFile(const std::string& path) {
    std::lock_guard lock(gfx::textLock());
    if (!FcConfigAppFontAddFile(FcConfigGetCurrent(),
                                reinterpret_cast<const FcChar8*>(path.c_str()))) {
        gfx::logLine("cannot load the font file " + path);
        return false;
    }
    if (PANGO_IS_FC_FONT_MAP(fontMap())) {
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap()));
    }
    familyIndex().clear();
    return true;
}

std::string UIFont::systemFontFamily() {
    const std::string& f = systemFamily();
    return f == "Sans" ? std::string() : f;
}

UIFont UIFont::fontWithSize(CGFloat size) const {
    return UIFont(loadFont(impl_->family, impl_->bold, size));
}

CGFloat UIFont::pointSize() const {
    return impl_->size;
}
std::string UIFont::fontName() const {
    return impl_->bold ? impl_->family + "-Bold" : impl_->family;
}
std::string UIFont::familyName() const {
    return impl_->family;
}
bool UIFont::isBold() const {
    return impl_->bold;
}
CGFloat UIFont::ascender() const {
    return impl_->ascent;
}
CGFloat UIFont::descender() const {
    return -impl_->descent;
}
CGFloat UIFont::lineHeight() const {
    return impl_->ascent + impl_->descent;
}
CGFloat UIFont::capHeight() const {
    return impl_->capHeight;
}
CGFloat UIFont::xHeight() const {
    return impl_->xHeight;
}

bool UIFont::operator==(const UIFont& o) const {
    return impl_ == o.impl_ || (impl_->family == o.impl_->family && impl_->bold == o.impl_->bold &&
                                impl_->size == o.impl_->size);
}

CGSize sizeWithFont(std::string_view text, const UIFont& font, CGFloat maxWidth) {
    TextAttributes a;
    a.font = font;
    TextLayoutOptions o;
    o.width = maxWidth;
    return TextLayout(NSAttributedString(std::string(text), a), o).size();
}

namespace gfx {
void logLine(std::string_view what) {
    std::fprintf(stderr, "graphics: %.*s\n", static_cast<int>(what.size()), what.data());
}
}  // namespace gfx

}  // namespace pf

#if defined(TIDEMAR_SANITIZE)
// Fontconfig keeps its configuration and caches until exit and never frees them, and so
// does the web engine's script machinery; those blocks are not ours to free. Only
// libraries that never call back into our code are named here: a leak report names
// the library that called a signal handler or callback too, and naming GLib, GTK, GDK
// or the web view would hide the leaks of our own handlers.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libjavascriptcoregtk-4.1.so\n";
}
#endif
