// Texts with embedded buttons, labels, views and images: laid out by an attachment label that
// the text keeps and its views show.
#include <algorithm>

#include "client/core/TDXAttLabel.h"
#include "client/core/TDXRichTextLayout.h"
#include "platform/graphics/font.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr pf::UIEdgeInsets kMargins{0, 1.5, 0, 1.5};

pf::NSAttributedString piece(const std::string& s, const pf::UIColor& color,
                             const pf::UIFont& font) {
    pf::TextAttributes a;
    a.font = font;
    a.foregroundColor = color;
    return pf::NSAttributedString(s, a);
}

// Layer look shared by buttons and labels.
void styleLayer(pf::UIView& v, const TDXDataPartion& p) {
    auto& layer = v.layer();
    if (p.corner > 0) {
        layer.cornerRadius = p.corner;
        layer.masksToBounds = true;
    }
    if (p.borderWidth > 0) {
        layer.borderWidth = p.borderWidth;
        if (p.colorBorder) layer.borderColor = TDXRichColor(*p.colorBorder);
    }
    if (p.colorBg) v.setBackgroundColor(TDXRichColor(*p.colorBg));
}

pf::CGSize titleSize(const TDXDataPartion& p, const pf::UIFont& f) {
    return p.containTitle ? pf::sizeWithFont(*p.containTitle, f) : pf::CGSize{};
}

// Appends a text part: its runs (continuing at `k` in the text's run list) with expression
// runs as images and the plain pieces between them in the part's colour and font.
void appendTextPart(TDXAttLabel& label, TDXDataText& t, const TDXPartion& p, size_t& k,
                    const pf::UIColor& color, const pf::UIFont& font) {
    if (!t.parseExp) return;
    std::string s;
    if (t.hasCheckSpecial) {
        s = p->textAnalyze();
    } else {
        // Each part's runs go behind those of the parts before it: the walk over the list below
        // goes part by part, and a link run of a later part put in front of an earlier part's
        // expressions would be shown in the wrong part.
        TDXRunList own;
        s = TDXRichTextURL::analyzeText(p, own);
        t.mArrRichTextRuns.insert(t.mArrRichTextRuns.end(), own.begin(), own.end());
    }
    const auto& runs = t.mArrRichTextRuns;
    if (runs.empty()) {
        label.appendAttributedString(piece(p->textAnalyze(), color, font));
        return;
    }
    const pf::NSAttributedString whole(s);
    const TDXRichTextBase* prev = nullptr;
    for (; k < runs.size(); ++k) {
        const TDXRun& r = runs[k];
        if (r->textType == TDXRichTextBase::kExpression) {
            const size_t e = prev ? prev->range.end() : 0;
            if (r->range.location > e) {
                const std::string gap =
                    whole.attributedSubstringFromRange({e, r->range.location - e}).string();
                if (!gap.empty()) label.appendAttributedString(piece(gap, color, font));
            }
            label.appendImage(r->originalText, 0, TDXAttachmentPlacement::Centre,
                              {1.5 * font.pointSize(), 1.5 * font.ascender()}, kMargins);
        } else {
            label.appendAttributedString(piece(r->originalText, color, font));
        }
        prev = r.get();
    }
    const size_t end = prev ? prev->range.end() : 0;
    if (whole.length() > end)
        label.appendAttributedString(piece(
            whole.attributedSubstringFromRange({end, whole.length() - end}).string(), color, font));
}

}  // namespace

namespace TDXRichTextLayout {

std::shared_ptr<TDXAttLabel> getAttLabel(TDXDataText& t, double width) {
    auto label = std::make_shared<TDXAttLabel>(pf::CGRect(0, 0, width, 0));
    const pf::UIFont textFont = fontOf(t.font);
    const pf::UIColor textColor =
        t.color ? TDXRichColor(*t.color) : TDXRichColor(TDXDataText::defaultColor());
    label->font = textFont;
    label->textColor = textColor;
    label->setBackgroundColor(pf::UIColor::clearColor());
    label->ctTextAlignment = getCTAlignment(t.textAlignment);
    label->numberOfLines = t.numberOfline;
    label->characterSpacing = 0;

    size_t k = 0;
    for (const auto& p : t.array) {
        const pf::UIFont f = p->font ? fontOf(p->font) : textFont;
        const pf::UIColor c = p->color ? TDXRichColor(*p->color) : textColor;
        const pf::UIFont small = pf::UIFont::systemFontOfSize(f.pointSize() - 3);
        switch (p->type) {
            case TDXDataPartion::kView: {
                auto v = std::static_pointer_cast<pf::UIView>(p->view);
                if (v) label->appendView(v, v->tag(), TDXAttachmentPlacement::Centre, kMargins);
                break;
            }
            case TDXDataPartion::kButton: {
                auto b = pf::UIButton::buttonWithType(pf::UIButtonType::Custom);
                styleLayer(*b, *p);
                if (p->containTitle) b->setTitle(*p->containTitle, pf::UIControlStateNormal);
                b->setTitleFont(small);
                b->setTitleColor(c, pf::UIControlStateNormal);
                if (p->tag >= 1) b->setTag(p->tag);
                const pf::CGSize ts = titleSize(*p, f);
                b->setFrame({0, 0, ts.width + 10, std::max(f.ascender(), ts.height)});
                label->appendView(b, p->tag, TDXAttachmentPlacement::Centre, kMargins);
                break;
            }
            case TDXDataPartion::kLabel: {
                const pf::CGSize ts = titleSize(*p, f);
                auto l = std::make_shared<pf::UILabel>(
                    pf::CGRect(0, 0, ts.width + 10, std::min(f.ascender(), ts.height)));
                l->setTextColor(c);
                l->setFont(small);
                l->setTextAlignment(pf::NSTextAlignment::Center);
                l->setText(p->containTitle.value_or(""));
                styleLayer(*l, *p);
                label->appendView(l, p->tag, TDXAttachmentPlacement::Centre, kMargins);
                break;
            }
            case TDXDataPartion::kImage:
                if (p->size == TDXSize{})
                    label->appendImageNamed(p->imgName.value_or(""));
                else
                    label->appendImageNamed(p->imgName.value_or(""),
                                            {p->size.width, p->size.height}, p->alignment);
                break;
            default:
                appendTextPart(*label, t, p, k, c, f);
                break;
        }
    }
    const pf::CGSize size = label->sizeThatFits({width, 0});
    t.heightUsed = size.height;
    t.widthUsed = size.width;
    t.attLabel = label;
    t.hasCheckSpecial = true;
    return label;
}

}  // namespace TDXRichTextLayout
