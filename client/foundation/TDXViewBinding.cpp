#include "client/foundation/TDXViewBinding.h"

#include <algorithm>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "platform/dispatch/queue.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

namespace {
// Attachment keys: the addresses of these objects.
const char kViewDataKey = 0;
const char kDataTextKey = 0;
const char kDataTextImgKey = 0;
}  // namespace

pf::UIColor colorFromTDXColor(uint32_t argb) {
    return pf::UIColor::colorWithRGB255(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF),
                                        int(argb & 0xFF), double((argb >> 24) & 0xFF) / 255.0);
}

uint32_t tdxColorFromColor(const pf::UIColor& c) {
    auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
    return (byte(c.alpha) << 24) | (byte(c.red) << 16) | (byte(c.green) << 8) | byte(c.blue);
}

TDXFontSpec specFromFont(const pf::UIFont& f) {
    return TDXFontSpec{"", f.pointSize(), f.isBold()};
}

pf::UIFont fontFromSpec(const TDXFontSpec& spec) {
    if (!spec.family.empty())
        if (auto f =
                pf::UIFont::fontWithName(spec.family + (spec.bold ? "-Bold" : ""), spec.pointSize))
            return *f;
    return spec.bold ? fontWithSize_S(spec.pointSize) : fontWithSize_M(spec.pointSize);
}

std::shared_ptr<pf::NSAttributedString> attributedStringWithText(
    const std::optional<std::string>& text, const std::optional<pf::UIColor>& color,
    const std::optional<pf::UIFont>& font) {
    if (!text) return nullptr;
    pf::TextAttributes a;
    a.foregroundColor = color;
    a.font = font;
    return std::make_shared<pf::NSAttributedString>(*text, a);
}

std::shared_ptr<pf::NSAttributedString> attributedStringWithDataText(
    const std::shared_ptr<TDXDataText>& text) {
    if (!text || text->array.empty()) return nullptr;
    auto s = std::make_shared<pf::NSMutableAttributedString>(text->showText());
    if (text->hideSpecial()) return s;
    for (const auto& part : text->array) {
        if (!part) continue;
        pf::NSRange r{size_t(part->range.location), size_t(part->range.length)};
        pf::TextAttributes a;
        if (auto c = part->color ? part->color : text->color)
            a.foregroundColor = colorFromTDXColor(*c);
        if (part->fontSize >= 1)
            a.font = fontWithSize_M(part->fontSize);
        else if (text->font)
            a.font = fontFromSpec(*text->font);
        if (a.foregroundColor || a.font) s->addAttributes(a, r);
    }
    return s;
}

std::shared_ptr<pf::UIImage> imageIconOf(const std::shared_ptr<TDXDataText>& text) {
    if (!text) return nullptr;
    if (text->dataIcon && !text->dataIcon->empty())
        if (auto img = pf::UIImage::imageWithData(*text->dataIcon)) return img;
    std::string name =
        text->defaultIconName([](const std::string& n) { return bool(imagePathWithName(n, 2)); });
    // The icon cache may have filled the text on the way: a cached icon beats a stand-in.
    if (name.empty() && text->dataIcon && !text->dataIcon->empty())
        return pf::UIImage::imageWithData(*text->dataIcon);
    return name.empty() ? nullptr : imageWithFileName(name);
}

std::shared_ptr<void> aData(const pf::UIView& v) {
    return v.associatedObject(&kViewDataKey);
}
void setAData(pf::UIView& v, std::shared_ptr<void> d) {
    v.setAssociatedObject(&kViewDataKey, std::move(d));
}
std::shared_ptr<TDXDataText> dataText(const pf::UIView& v) {
    return std::static_pointer_cast<TDXDataText>(v.associatedObject(&kDataTextKey));
}
void setDataText(pf::UIView& v, std::shared_ptr<TDXDataText> t) {
    v.setAssociatedObject(&kDataTextKey, std::move(t));
}
std::shared_ptr<TDXDataText> imageDataText(const pf::UIView& v) {
    return std::static_pointer_cast<TDXDataText>(v.associatedObject(&kDataTextImgKey));
}
void setImageDataText(pf::UIView& v, std::shared_ptr<TDXDataText> t) {
    v.setAssociatedObject(&kDataTextImgKey, std::move(t));
}

void setDataText(pf::UILabel& label, std::shared_ptr<TDXDataText> text) {
    setDataText(static_cast<pf::UIView&>(label), text);
    if (!text) return;
    if (text->needPullText()) {
        std::weak_ptr<pf::UILabel> weak = std::static_pointer_cast<pf::UILabel>(label.sharedView());
        text->pullDataWithConfig([weak](bool, const std::shared_ptr<TDXDataText>& done) {
            auto l = weak.lock();
            if (!l) return;
            auto current = dataText(*l);
            // A label given another text meanwhile keeps that one.
            if (!current || current.get() != done.get()) return;
            l->setAttributedText(attributedStringWithDataText(current));
        });
        return;
    }
    label.setAttributedText(attributedStringWithDataText(text));
}

void setImageDataText(pf::UIImageView& view, std::shared_ptr<TDXDataText> text) {
    setImageDataText(static_cast<pf::UIView&>(view), text);
    if (!text) return;
    view.setImage(imageIconOf(text));
    if (text->needPullIcon()) {
        std::weak_ptr<pf::UIImageView> weak =
            std::static_pointer_cast<pf::UIImageView>(view.sharedView());
        text->pullIconWithConfig([weak](bool, const std::shared_ptr<TDXDataText>& done) {
            auto v = weak.lock();
            if (!v || !v->superview()) return;
            auto current = imageDataText(*v);
            if (!current || current.get() != done.get()) return;
            v->setImage(imageIconOf(current));
        });
    }
}

namespace {
void loadAsync(pf::UIImageView& view, std::function<std::shared_ptr<pf::UIImage>()> load) {
    std::weak_ptr<pf::UIImageView> weak =
        std::static_pointer_cast<pf::UIImageView>(view.sharedView());
    pf::globalQueue(pf::QueuePriority::Low)->async([weak, load = std::move(load)] {
        auto img = load();
        pf::mainQueue()->async([weak, img] {
            if (auto v = weak.lock()) v->setImage(img);
        });
    });
}
}  // namespace

void setImageAsyncWithName(pf::UIImageView& view, const std::string& name, int8_t type) {
    if (name.empty()) return;
    loadAsync(view, [name, type] { return imageWithFileName(name, type); });
}

void setImageAsyncWithFileNameOutBundle(pf::UIImageView& view, const std::string& path,
                                        int8_t type) {
    if (path.empty()) return;
    loadAsync(view, [path, type] { return imageWithFileNameOutBundle(path, type); });
}

void setImageAsyncWithData(pf::UIImageView& view, std::shared_ptr<const std::string> data) {
    loadAsync(view, [data]() -> std::shared_ptr<pf::UIImage> {
        if (!data) return nullptr;
        return pf::UIImage::imageWithData(
            {reinterpret_cast<const uint8_t*>(data->data()), data->size()});
    });
}

void verticalUpAlignmentWithText(pf::UILabel& label, const std::string& text, double maxHeight) {
    auto size = pf::sizeWithFont(text, label.font(), label.frame().size.width);
    auto f = label.frame();
    f.size.height = std::min(size.height, maxHeight);
    label.setFrame(f);
    label.setText(text);
}

void removeAllSubView(pf::UIView& view) {
    auto subs = view.subviews();
    for (auto& s : subs) s->removeFromSuperview();
}

void removeSubViewWithTag(pf::UIView& view, int64_t tag) {
    auto subs = view.subviews();
    for (auto& s : subs)
        if (s->tag() == tag) s->removeFromSuperview();
}
