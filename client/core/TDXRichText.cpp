#include "client/core/TDXRichText.h"

#include <cstdio>
#include <cstdlib>

#include "client/core/TDXDataText.h"
#include "platform/base/regex.h"
#include "platform/base/utf16.h"
#include "platform/graphics/context.h"

namespace {

const char* kPhonePattern =
    "(^(\\+?86 "
    "?)?((13[0-9]|15[0-35-9]|177|18[0-9])\\-?(\\d{4}\\-?\\d{4})))|(^(0[1-9][0-9]{1,2}\\-?)?"
    "([2-9][0-9]{6,7})(\\-[0-9]{1,4})?$)|(^400\\-?\\d{3}\\-?\\d{4})|(^400\\-?\\d{4}\\-?\\d{3})";

const char* kLinkPattern =
    "(^(((ht|f)tp(s?))\\://"
    ")?(www.|[a-zA-Z].)[a-zA-Z0-9\\-\\.]+\\.(com|edu|gov|mil|net|org|biz|info|"
    "name|museum|us|ca|uk)(\\:[0-9]+)*(/"
    "($|[a-zA-Z0-9\\.\\\\,\\;\\?\\'\\\\+&amp;%\\$#\\=~_\\-]+))*$)|"
    "((http[s]{0,1}|ftp)://[a-zA-Z0-9\\.\\-]+\\.([a-zA-Z]{2,4})(:\\d+)?(/"
    "[a-zA-Z0-9\\.\\-~!@#$%^&*+?:_/=<>]*)?)|"
    "(www.[a-zA-Z0-9\\.\\-]+\\.([a-zA-Z]{2,4})(:\\d+)?(/[a-zA-Z0-9\\.\\-~!@#$%^&*+?:_/=<>]*)?)|"
    "((((http[s]{0,1}|ftp)://"
    ")?((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?))"
    "(\\:[0-9]+)(/[a-zA-Z0-9\\.\\-~!@#$%^&*+?:_/=<>]*)?)";

const pf::Regex& phoneRegex() {
    static const pf::Regex r = *pf::Regex::compile(kPhonePattern, pf::Regex::kCaseInsensitive);
    return r;
}

const pf::Regex& linkRegex() {
    static const pf::Regex r = *pf::Regex::compile(kLinkPattern, pf::Regex::kCaseInsensitive);
    return r;
}

const pf::UIColor kLinkBlue = pf::UIColor::colorWithRGBValue(0x16a8ef);

bool within(const pf::NSRange& r, const pf::NSMutableAttributedString& a) {
    return r.location <= a.length() && r.length <= a.length() - r.location;
}

template <class Run>
std::string findRuns(const pf::Regex& re, const std::string& text, TDXRunList& runs) {
    for (const auto& m : re.matches(text)) {
        auto run = std::make_shared<Run>();
        run->range = {m.range.location, m.range.length};
        run->originalText = pf::substringUtf16(text, m.range);
        run->textColor = kLinkBlue;
        runs.push_back(run);
    }
    return text;
}

void colourUnderline(TDXRichTextBase& run, pf::NSMutableAttributedString& a) {
    pf::TextAttributes attrs;
    if (run.textColor) attrs.foregroundColor = run.textColor;
    if (run.originalFont) attrs.font = run.originalFont;
    attrs.underlineStyle = pf::NSUnderlineStyleSingle;
    a.addAttributes(attrs, run.range);
}

}  // namespace

// ---- base ----

void TDXRichTextBase::mark(pf::NSMutableAttributedString& a) {
    // The string shares the run, so a copy of the string never outlives what it points at.
    a.addAttribute(kAttribute, shared_from_this(), range);
}

void TDXRichTextBase::replaceTextWithAttributedString(pf::NSMutableAttributedString& a) {
    mark(a);
}

void TDXRichTextBase::drawHLightBackground(const pf::CGRect& rect, pf::CGContext& ctx) const {
    if (!isHLight) return;
    ctx.setFillColor(pf::UIColor::colorWithRGBValue(0xd8d9db, 0.5));
    ctx.fillRect(rect);
}

// ---- element and coloured parts ----

void TDXRichTextURL::replaceTextWithAttributedString(pf::NSMutableAttributedString& a) {
    if (range.length == 0) {
        std::fprintf(stderr, "actionType:%d code:%lld originalText:%s\n", actionType,
                     static_cast<long long>(code), originalText.c_str());
        return;
    }
    if (!within(range, a)) return;
    pf::TextAttributes attrs;
    if (textColor) attrs.foregroundColor = textColor;
    if (originalFont) attrs.font = originalFont;
    a.addAttributes(attrs, range);
    mark(a);
}

void TDXRichTextURL::inserRunUrl(TDXRunList& runs, const TDXRun& run) {
    for (auto it = runs.begin(); it != runs.end(); ++it)
        if ((*it)->textType == kExpression) {
            runs.insert(it, run);
            return;
        }
    runs.push_back(run);
}

pf::UIColor TDXRichColor(TDXColor c) {
    return pf::UIColor::colorWithRGBValue(c & 0xFFFFFF, ((c >> 24) & 0xFF) / 255.0);
}

namespace {

// One part of the part analyser; `handlerMade` tracks whether an element run exists already.
std::string analyzePart(const TDXPartion& p, TDXRunList& runs, uint64_t at, bool& handlerMade,
                        bool alwaysHandler) {
    std::string t = p->textAnalyze();
    if (t.find('[') != std::string::npos) {
        t = TDXRichTextExpression::analyzeText(t, runs, static_cast<int64_t>(at));
        const bool hadDecode = p->textDecode && !p->textDecode->empty();
        p->setTextShow(t);
        if (hadDecode) p->textDecode = t;
    }
    const size_t len = pf::utf16Length(t);
    auto makeRun = [&] {
        auto run = std::make_shared<TDXRichTextURL>();
        run->range = {at, len};
        run->originalText = t;
        if (p->color) run->textColor = TDXRichColor(*p->color);
        if (p->fontSize >= 1) run->originalFont = pf::UIFont::systemFontOfSize(p->fontSize);
        return run;
    };
    if (p->code == 0 && p->code2 == 0) {
        if (p->color || p->fontSize >= 1) TDXRichTextURL::inserRunUrl(runs, makeRun());
    } else {
        auto run = makeRun();
        run->code = static_cast<int64_t>(p->code);
        run->isHandler = alwaysHandler || !handlerMade;
        handlerMade = true;
        TDXRichTextURL::inserRunUrl(runs, run);
    }
    return t;
}

}  // namespace

void TDXRichTextURL::analyzeTextObjEx(TDXDataText* text, TDXRunList& runs) {
    if (!text || text->array.empty()) return;
    uint64_t at = 0;
    bool handlerMade = false;
    for (const auto& p : text->array)
        at += pf::utf16Length(analyzePart(p, runs, at, handlerMade, false));
}

std::string TDXRichTextURL::analyzeText(const TDXPartion& part, TDXRunList& runs) {
    bool handlerMade = false;
    return analyzePart(part, runs, 0, handlerMade, true);
}

// ---- links and numbers ----

void TDXRichTextHtml::replaceTextWithAttributedString(pf::NSMutableAttributedString& a) {
    colourUnderline(*this, a);
    mark(a);
}

std::string TDXRichTextHtml::analyzeText(const std::string& text, TDXRunList& runs) {
    return findRuns<TDXRichTextHtml>(linkRegex(), text, runs);
}

bool TDXRichTextHtml::isMediaUrl(const std::string& text, std::string* result) {
    if (text.empty()) return false;
    auto m = linkRegex().firstMatch(text);
    if (!m || m->range.length != pf::utf16Length(text)) return false;
    if (result) *result = appendHttp(text);
    return true;
}

std::string TDXRichTextHtml::appendHttp(const std::string& text) {
    static const pf::Regex scheme = *pf::Regex::compile("[a-zA-z]+://[^\\s]*");
    if (scheme.contains(text)) return text;
    return "http://" + text;
}

std::optional<std::string> TDXRichTextHtml::openableUrl(const std::string& text) {
    std::string url = appendHttp(text);
    static const pf::Regex web =
        *pf::Regex::compile("^https?://[^\\s/?#]+[^\\s]*$", pf::Regex::kCaseInsensitive);
    if (!web.matchesWhole(url)) return std::nullopt;
    return url;
}

void TDXRichTextNumber::replaceTextWithAttributedString(pf::NSMutableAttributedString& a) {
    colourUnderline(*this, a);
    mark(a);
}

std::string TDXRichTextNumber::analyzeText(const std::string& text, TDXRunList& runs) {
    return findRuns<TDXRichTextNumber>(phoneRegex(), text, runs);
}

bool TDXRichTextNumber::isValidNumber(const std::string& text) {
    auto m = phoneRegex().firstMatch(text);
    return m && m->range.length == pf::utf16Length(text);
}

// ---- images and expressions ----

void TDXRichTextImage::replaceTextWithAttributedString(pf::NSMutableAttributedString& a) {
    if (!within(range, a)) return;
    pf::UIFont font = originalFont.value_or(pf::UIFont());
    const double k = static_cast<double>(1.2f);
    pf::TextAttributes attrs = a.attributesAtIndex(range.location);
    attrs.placeholder = pf::TextPlaceholder{(font.ascender() - font.descender()) * k,
                                            font.ascender() * k, font.descender() * k};
    a.deleteCharactersInRange(range);
    a.insertAttributedString(pf::NSAttributedString(" ", attrs), range.location);
    range.length = 1;
    mark(a);
}

std::function<std::map<std::string, std::string>(const std::string&)>&
TDXRichTextExpression::expPlistLoader() {
    static std::function<std::map<std::string, std::string>(const std::string&)> f;
    return f;
}

std::function<bool(pf::CGContext&, const std::string&, const pf::CGRect&)>&
TDXRichTextExpression::imageDrawer() {
    static std::function<bool(pf::CGContext&, const std::string&, const pf::CGRect&)> f;
    return f;
}

bool TDXRichTextExpression::drawRunWithRect(pf::CGContext& ctx, const pf::CGRect& rect) {
    auto& draw = imageDrawer();
    if (draw) draw(ctx, originalText, rect);
    return true;
}

namespace {

std::vector<std::string> namesFor(const std::map<std::string, std::string>& dict,
                                  const std::string& code) {
    std::vector<std::string> names;
    for (const auto& [name, c] : dict)
        if (c == code) names.push_back(name);
    return names;
}

bool isWholeNumber(const std::u16string& s) {
    if (s.empty()) return false;
    size_t i = (s[0] == u'-' || s[0] == u'+') ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < u'0' || s[i] > u'9') return false;
    return true;
}

std::vector<std::u16string> splitComma16(const std::u16string& s) {
    std::vector<std::u16string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(u',', start);
        out.push_back(
            s.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
        if (at == std::u16string::npos) break;
        start = at + 1;
    }
    return out;
}

}  // namespace

std::string TDXRichTextExpression::analyzeText(const std::string& text, TDXRunList& runs,
                                               int64_t location) {
    if (text.find('[') == std::string::npos) return text;
    std::map<std::string, std::string> tidemar, extend;
    if (auto& load = expPlistLoader()) {
        tidemar = load("exp_tidemar");
        extend = load("exp_extend");
    }
    const std::u16string t = pf::toUtf16(text);
    std::u16string out, buf;
    int64_t shrink = 0;
    int made = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char16_t c = t[i];
        const bool open = !buf.empty() && buf[0] == u'[';
        if (c != u'[' && !open) {
            out.push_back(c);
            continue;
        }
        if (c == u'[' && open) {
            out += buf;
            buf.clear();
        }
        buf.push_back(c);
        if (c != u']' && i + 1 != t.size()) continue;
        const std::u16string w = buf;
        std::u16string code = w, tint, orient;
        if (w.size() >= 2) {
            auto fields = splitComma16(w.substr(1, w.size() - 2));
            if (fields.size() >= 2) {
                code = u"[" + fields[0] + u"]";
                if (fields.size() == 2) {
                    (isWholeNumber(fields[1]) ? orient : tint) = fields[1];
                } else {
                    tint = fields[1];
                    orient = fields[2];
                }
            }
        }
        const std::string code8 = pf::fromUtf16(code);
        auto names = namesFor(tidemar, code8);
        if (names.empty()) names = namesFor(extend, code8);
        if (!names.empty() && made < kMaxRuns) {
            auto run = std::make_shared<TDXRichTextExpression>();
            const int64_t start =
                location + static_cast<int64_t>(i) + 1 - shrink - static_cast<int64_t>(w.size());
            run->range = {static_cast<size_t>(start), 1};
            run->originalText = names.front();
            run->colorReplace = pf::fromUtf16(tint);
            run->orientation = pf::fromUtf16(orient);
            runs.push_back(run);
            out.push_back(u' ');
            shrink += static_cast<int64_t>(w.size()) - 1;
            ++made;
        } else {
            out += w;
        }
        buf.clear();
    }
    return pf::fromUtf16(out);
}
