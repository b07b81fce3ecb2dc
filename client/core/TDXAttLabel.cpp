#include "client/core/TDXAttLabel.h"

#include <cmath>

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/graphics/typesetter.h"

namespace {
constexpr const char* kAttachmentAttribute = "TDXAttLabelAttachment";
constexpr const char* kObjectReplacement = "\xEF\xBF\xBC";  // U+FFFC

pf::NSTextAlignment alignmentOf(int ct) {
    switch (ct) {
        case 1:
            return pf::NSTextAlignment::Right;
        case 2:
            return pf::NSTextAlignment::Center;
        default:
            return pf::NSTextAlignment::Left;
    }
}
}  // namespace

TDXAttLabel::TDXAttLabel(const pf::CGRect& frame) : pf::UIView(frame) {}
TDXAttLabel::~TDXAttLabel() = default;

void TDXAttLabel::appendAttributedString(const pf::NSAttributedString& s) {
    text_.appendAttributedString(s);
    setNeedsLayout();
    setNeedsDisplay();
}

void TDXAttLabel::appendImageNamed(const std::string& name) {
    auto img = pf::UIImage::imageNamed(name);
    appendImage(name, 0, TDXAttachmentPlacement::Centre, img ? img->size() : pf::CGSize{}, {});
}

void TDXAttLabel::appendImageNamed(const std::string& name, pf::CGSize size,
                                   uint8_t verticalAlignment) {
    const auto placement = verticalAlignment == 0   ? TDXAttachmentPlacement::Top
                           : verticalAlignment == 2 ? TDXAttachmentPlacement::Bottom
                                                    : TDXAttachmentPlacement::Centre;
    appendImage(name, 0, placement, size, {});
}

void TDXAttLabel::appendView(const std::shared_ptr<pf::UIView>& view, int64_t tag,
                             TDXAttachmentPlacement placement, pf::UIEdgeInsets margins) {
    if (!view) return;
    TDXAttachment a;
    a.view = view;
    a.size = view->frame().size;
    a.tag = tag;
    a.placement = placement;
    a.margins = margins;
    appendAttachment(std::move(a));
    addSubview(view);
}

void TDXAttLabel::appendImage(const std::string& name, uint8_t imageAlignment,
                              TDXAttachmentPlacement placement, pf::CGSize size,
                              pf::UIEdgeInsets margins) {
    TDXAttachment a;
    a.imageName = name;
    a.size = size;
    a.imageAlignment = imageAlignment;
    a.placement = placement;
    a.margins = margins;
    appendAttachment(std::move(a));
}

void TDXAttLabel::appendAttachment(TDXAttachment a) {
    // The box stands on the line like a glyph: its placement decides how it sits around the
    // text's own ascent and descent.
    const double w = a.size.width + a.margins.left + a.margins.right;
    const double h = a.size.height + a.margins.top + a.margins.bottom;
    const double asc = font.ascender(), desc = font.descender();
    pf::TextPlaceholder box{w, 0, 0};
    switch (a.placement) {
        case TDXAttachmentPlacement::Top:
            box.ascent = asc;
            break;
        case TDXAttachmentPlacement::Bottom:
            box.ascent = h + desc;
            break;
        case TDXAttachmentPlacement::Centre:
            box.ascent = (asc + desc) / 2 + h / 2;
            break;
    }
    box.descent = box.ascent - h;
    pf::TextAttributes attrs;
    attrs.placeholder = box;
    attrs.custom[kAttachmentAttribute] = std::make_shared<size_t>(attachments_.size());
    attachments_.push_back(std::move(a));
    text_.appendAttributedString(pf::NSAttributedString(kObjectReplacement, attrs));
    setNeedsLayout();
    setNeedsDisplay();
}

pf::NSAttributedString TDXAttLabel::styled() const {
    // The label's font and colour fill in what the appended pieces leave unset.
    pf::NSMutableAttributedString s(text_.string());
    pf::TextAttributes base;
    base.font = font;
    base.foregroundColor = textColor;
    if (characterSpacing != 0) base.kern = characterSpacing;
    s.setAttributes(base, {0, s.length()});
    text_.enumerateAttributes(
        [&](pf::NSRange r, const pf::TextAttributes& a) { s.addAttributes(a, r); });
    return s;
}

pf::TextLayout TDXAttLabel::layoutFor(double width) const {
    pf::TextLayoutOptions o;
    o.width = width;
    o.maxLines = numberOfLines > 0 ? static_cast<int>(numberOfLines) : 0;
    o.alignment = alignmentOf(ctTextAlignment);
    o.lineBreakMode = pf::NSLineBreakMode::ByWordWrapping;
    return pf::TextLayout(styled(), o);
}

pf::CGSize TDXAttLabel::sizeThatFits(const pf::CGSize& size) const {
    if (text_.length() == 0) return {0, 0};
    pf::CGSize s = layoutFor(size.width).size();
    return {std::ceil(s.width), std::ceil(s.height)};
}

void TDXAttLabel::placeAttachments(const pf::TextLayout& layout) {
    const auto lines = layout.lines();
    size_t next = 0;
    text_.enumerateAttributes([&](pf::NSRange r, const pf::TextAttributes& attrs) {
        auto idx = attrs.customAttribute<size_t>(kAttachmentAttribute);
        if (!idx || !attrs.placeholder || *idx >= attachments_.size()) return;
        TDXAttachment& a = attachments_[*idx];
        const pf::TextLineInfo* line = nullptr;
        for (size_t i = next; i < lines.size(); ++i)
            if (r.location >= lines[i].range.location && r.location < lines[i].range.end()) {
                line = &lines[i];
                next = i;
                break;
            }
        if (!line) {  // cut off by the line limit
            a.frame = {};
            if (a.view) a.view->setHidden(true);
            return;
        }
        const double x = layout.caretRectForIndex(r.location).origin.x + a.margins.left;
        const double y = line->baseline - attrs.placeholder->ascent + a.margins.top;
        a.frame = pf::CGRect(x, y, a.size.width, a.size.height);
        if (a.view) {
            a.view->setHidden(false);
            a.view->setFrame(a.frame);
        }
    });
}

void TDXAttLabel::layoutSubviews() {
    pf::UIView::layoutSubviews();
    placeAttachments(layoutFor(bounds().size.width));
}

void TDXAttLabel::drawRect(pf::CGContext& ctx, const pf::CGRect&) {
    auto layout = layoutFor(bounds().size.width);
    placeAttachments(layout);
    layout.draw(ctx, {0, 0});
    for (const auto& a : attachments_) {
        if (a.view || a.frame.size.width <= 0) continue;
        if (auto img = pf::UIImage::imageNamed(a.imageName)) img->drawInRect(ctx, a.frame);
    }
}

void TDXAttLabel::touchesEnded(const pf::UITouchSet& touches, pf::UIEvent* event) {
    if (!touches.empty()) {
        const pf::CGPoint p = touches.front()->locationInView(this);
        if (auto d = delegate.lock())
            for (const auto& a : attachments_)
                if (a.frame.contains(p)) {
                    d->attLabelClickedAttachment(*this, a, p);
                    break;
                }
    }
    pf::UIView::touchesEnded(touches, event);
}
