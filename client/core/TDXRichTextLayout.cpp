#include "client/core/TDXRichTextLayout.h"

#include <algorithm>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/context.h"
#include "platform/graphics/typesetter.h"

namespace {

const pf::UIColor kThemeLink = pf::UIColor::colorWithRGBValue(0x16a8ef);

pf::UIColor layoutColor(TDXColor c) {
    return pf::UIColor::colorWithRGBValue(c & 0xFFFFFF, ((c >> 24) & 0xFF) / 255.0);
}

struct LineBreak {
    size_t start, length;
    float pen;
};

// Breaks the string into lines for a width the way measuring and drawing both do: the
// typesetter's suggestion, shortened until the last glyph run fits. `limit` below 1: no limit.
// Returns the accepted lines; `counted` gets the line count (one beyond the limit when cut).
std::vector<LineBreak> breakLines(const pf::CTTypesetter& ts, size_t total, double width,
                                  int64_t limit, int64_t* counted, double* widest,
                                  std::vector<pf::CTLine>* keep) {
    std::vector<LineBreak> out;
    size_t start = 0;
    float prevPen = 0;
    int64_t index = 0;
    *counted = 0;
    *widest = 0;
    while (start < total) {
        size_t n = std::max<size_t>(ts.suggestLineBreak(start, width), 1);
        pf::CTLine line = ts.createLine({start, n});
        if (line.glyphRuns().empty()) break;
        for (;;) {
            const pf::CTRun& last = line.glyphRuns().back();
            const bool fits =
                last.range.location >= start &&
                prevPen + line.offsetForStringIndex(last.range.location) + last.width <= width;
            // Every line keeps at least one character so the layout always advances.
            if (fits || n <= 1) break;
            --n;
            line = ts.createLine({start, n});
            if (line.glyphRuns().empty()) break;
        }
        if (line.glyphRuns().empty()) break;
        const float pen = static_cast<float>(line.penOffsetForFlush(0, width));
        double lineWidth = 0;
        for (const auto& r : line.glyphRuns()) lineWidth += r.width;
        *widest = std::max(*widest, lineWidth);
        if (limit >= 1 && index >= limit) {
            *counted = index + 1;
            return out;
        }
        out.push_back({start, n, pen});
        if (keep) keep->push_back(std::move(line));
        start += n;
        prevPen = pen;
        ++index;
    }
    *counted = index;
    return out;
}

// Line breaks kept from measuring, for drawing at a width that gives the same lines.
struct MeasuredLines {
    std::weak_ptr<pf::NSMutableAttributedString> of;
    double width = 0;
    double widest = 0;
    std::vector<LineBreak> lines;
};

// The coloured lines of the last drawing, reused while the text, width and colours stay.
struct DrawnLines {
    std::weak_ptr<pf::NSMutableAttributedString> of;
    double width = 0;
    int64_t limit = 0;
    pf::UIColor textColor, htmlColor, numberColor;
    std::optional<pf::UIColor> urlColor;
    bool hideSpecial = false;
    std::vector<LineBreak> breaks;
    std::vector<pf::CTLine> lines;
};

}  // namespace

namespace TDXRichTextLayout {

pf::UIFont fontOf(const std::optional<TDXFontSpec>& spec) {
    const TDXFontSpec& f = spec ? *spec : TDXDataText::defaultFont();
    if (!f.family.empty())
        if (auto named = pf::UIFont::fontWithName(f.family, f.pointSize)) return *named;
    return f.bold ? pf::UIFont::boldSystemFontOfSize(f.pointSize)
                  : pf::UIFont::systemFontOfSize(f.pointSize);
}

int getCTAlignment(int64_t a) {
    if (a == 1) return 2;
    if (a == 2) return 1;
    return 0;
}

void sizeOfTDXDataText(TDXDataText& t, double width) {
    if (t.isSpecialView()) {
        getAttLabel(t, width);
        return;
    }
    t.mArrRichTextRuns.clear();
    auto c = TDXDataText::initWithDataText(t.shared_from_this());
    if (t.parseExp) TDXRichTextURL::analyzeTextObjEx(c.get(), t.mArrRichTextRuns);
    std::string s = c->showText();
    if (t.parseType >= 8) s = TDXRichTextHtml::analyzeText(s, t.mArrRichTextRuns);
    if (t.parseType >= 16) s = TDXRichTextNumber::analyzeText(s, t.mArrRichTextRuns);
    t.textAnalyzed = s;

    const pf::UIFont font = fontOf(t.font);
    const bool hide = t.hideSpecial();
    for (auto& r : t.mArrRichTextRuns)
        if (hide || !r->originalFont) r->originalFont = font;

    pf::TextAttributes base;
    base.font = font;
    auto a = std::make_shared<pf::NSMutableAttributedString>(s, base);
    for (auto& r : t.mArrRichTextRuns) r->replaceTextWithAttributedString(*a);
    t.attString = a;

    const double L = t.lineSpace();
    const double asc = font.ascender(), desc = font.descender();
    pf::CTTypesetter ts(*a);
    int64_t count = 0;
    double widest = 0;
    auto lines = breakLines(ts, a->length(), width, t.numberOfline, &count, &widest, nullptr);
    float heightSum = 0;
    for (size_t i = 0; i < lines.size(); ++i) heightSum += static_cast<float>(L + asc - desc);

    t.widthUsed = widest + 0.002;
    t.heightUsed = heightSum - L + 2;
    t.numberOflineDrawed = count;
    if (t.heightSupport <= 0) t.heightSupport = t.heightUsed;

    auto kept = std::make_shared<MeasuredLines>();
    kept->of = a;
    kept->width = width;
    kept->widest = widest;
    kept->lines = std::move(lines);
    t.layoutLines = kept;
}

pf::CGSize sizeOfText(const std::string& text, const TDXFontSpec& font, double width) {
    auto t = TDXDataText::initWithText(text);
    t->numberOfline = 0;
    t->font = font;
    sizeOfTDXDataText(*t, width);
    return {t->widthUsed, t->heightUsed};
}

pf::CGRect drawText(TDXDataText& t, pf::CGContext& ctx, const TDXRichTextStyle& st,
                    const pf::CGRect& bounds) {
    t.mDicRichTextRunRect.clear();
    if (t.isSpecialView() || !t.attString) return {};
    const double widthSupport = st.widthSupport > 0 ? st.widthSupport : t.widthSupport();
    const double heightSupport = st.heightSupport > 0 ? st.heightSupport : t.heightSupport;
    const int64_t align = st.textAlignment > 0 ? st.textAlignment : t.textAlignment;
    const int64_t limit = st.numberOfline >= 0 ? st.numberOfline : t.numberOfline;
    const pf::UIFont font = st.font ? *st.font : fontOf(t.font);
    const pf::UIColor textColor = st.textColor ? *st.textColor
                                  : t.color    ? layoutColor(*t.color)
                                               : pf::UIColor::blackColor();

    // Frame.
    double x = 0, y = 0, w = widthSupport, h = heightSupport;
    if (t.widthUsed < widthSupport) {
        x = align == 1   ? (widthSupport - t.widthUsed) * 0.5
            : align == 2 ? widthSupport - t.widthUsed
                         : 0;
        w = t.widthUsed;
    }
    if (t.heightUsed < heightSupport) {
        y = (heightSupport - t.heightUsed) * 0.5;
        h = t.heightUsed;
    }
    pf::CGRect frame(x, y, w, h);
    if (frame.size.width <= 0) frame = bounds;

    const double L = t.lineSpace();
    const double asc = font.ascender(), desc = font.descender();
    const double step = L + asc - desc;
    const double width = frame.size.width;
    const pf::UIColor htmlColor = st.htmlColor.value_or(kThemeLink);
    const pf::UIColor numberColor = st.numberColor.value_or(kThemeLink);
    const bool hide = t.hideSpecial();

    auto* drawn = static_cast<DrawnLines*>(t.drawnLines.get());
    const bool reuse = drawn && drawn->of.lock() == t.attString && drawn->width == width &&
                       drawn->limit == limit && drawn->textColor == textColor &&
                       drawn->htmlColor == htmlColor && drawn->numberColor == numberColor &&
                       drawn->urlColor == st.urlColor && drawn->hideSpecial == hide;
    if (!reuse) {
        // Colours go on a copy; the measured string stays as it was.
        pf::NSMutableAttributedString a(*t.attString);
        a.setForegroundColor(textColor, {0, a.length()});
        if (hide) {
            for (auto& r : t.mArrRichTextRuns) r->textColor = textColor;
        } else {
            std::vector<TDXRichTextBase*> uncoloured;
            for (auto& r : t.mArrRichTextRuns)
                if (!r->textColor) uncoloured.push_back(r.get());
            for (auto& r : t.mArrRichTextRuns) {
                if (r->textType == TDXRichTextBase::kHtml)
                    r->textColor = htmlColor;
                else if (r->textType == TDXRichTextBase::kNumber)
                    r->textColor = numberColor;
                else if (r->textType == TDXRichTextBase::kURL && r->code >= 1 && st.urlColor)
                    r->textColor = st.urlColor;
            }
            for (auto* r : uncoloured) r->textColor = textColor;
        }
        for (auto& r : t.mArrRichTextRuns) r->replaceTextWithAttributedString(a);
        pf::CTTypesetter ts(a);

        // Reuse the measured breaks when this width gives the same lines.
        auto fresh = std::make_shared<DrawnLines>();
        auto* kept = static_cast<MeasuredLines*>(t.layoutLines.get());
        if (kept && kept->of.lock() == t.attString && width + 1e-6 >= kept->widest + 0.002 &&
            width <= kept->width + 1e-9 &&
            (limit < 1 ? t.numberOfline < 1 : limit == t.numberOfline)) {
            fresh->breaks = kept->lines;
        } else {
            int64_t count;
            double widest;
            fresh->breaks = breakLines(ts, a.length(), width, limit, &count, &widest, nullptr);
        }
        for (const auto& lb : fresh->breaks)
            fresh->lines.push_back(ts.createLine({lb.start, lb.length}));
        fresh->of = t.attString;
        fresh->width = width;
        fresh->limit = limit;
        fresh->textColor = textColor;
        fresh->htmlColor = htmlColor;
        fresh->numberColor = numberColor;
        fresh->urlColor = st.urlColor;
        fresh->hideSpecial = hide;
        t.drawnLines = fresh;
        drawn = fresh.get();
    }
    for (auto& r : t.mArrRichTextRuns) r->isDrawAsyc = st.isDrawAsyc;
    const std::vector<LineBreak>& lines = drawn->breaks;

    ctx.saveGState();
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& lb = lines[i];
        const pf::CTLine& line = drawn->lines[i];
        const double baseline = frame.origin.y + asc + static_cast<double>(i) * step;
        const double originX = frame.origin.x + st.deltaPlay;
        // The line draws y-up with its baseline at the origin.
        ctx.saveGState();
        ctx.translateCTM(originX, baseline);
        ctx.scaleCTM(1, -1);
        line.draw(ctx, {lb.pen, 0});
        ctx.restoreGState();
        for (const auto& g : line.glyphRuns()) {
            if (!g.attributes) continue;
            auto run = g.attributes->customAttribute<TDXRichTextBase>(TDXRichTextBase::kAttribute);
            if (!run) continue;
            const double off = line.offsetForStringIndex(g.range.location);
            pf::CGRect rect(originX + lb.pen + off, baseline - g.ascent, g.width,
                            g.ascent + g.descent);
            run->drawRunWithRect(ctx, rect);
            if (run->isResponseTouch) {
                t.mDicRichTextRunRect.push_back(
                    {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, run});
                run->drawHLightBackground(rect, ctx);
            }
        }
        if (limit >= 1 && static_cast<int64_t>(i + 1) >= limit) break;
    }
    ctx.restoreGState();
    return frame;
}

std::vector<TDXRun> runsAtPoint(const TDXDataText& t, pf::CGPoint p) {
    std::vector<TDXRun> hit;
    for (const auto& r : t.mDicRichTextRunRect)
        if (pf::CGRect(r.x, r.y, r.width, r.height).contains(p)) hit.push_back(r.run);
    return hit;
}

}  // namespace TDXRichTextLayout
