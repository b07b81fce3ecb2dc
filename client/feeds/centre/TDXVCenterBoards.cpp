#include "client/feeds/centre/TDXVCenterBoards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"

using namespace pf;

namespace {

constexpr const char* kElementNames[5] = {"金", "木", "水", "火", "土"};
constexpr const char* kElementPictures[5] = {"ic_center_el_gold", "ic_center_el_wood",
                                             "ic_center_el_water", "ic_center_el_fire",
                                             "ic_center_el_soil"};

std::shared_ptr<UILabel> boardLabel(UIView& into, const CGRect& frame, const std::string& text,
                                    const UIColor& color, const UIFont& font) {
    auto l = std::make_shared<UILabel>(frame);
    l->setText(text);
    l->setTextColor(color);
    l->setFont(font);
    l->setUserInteractionEnabled(true);
    into.addSubview(l);
    return l;
}

std::shared_ptr<UIImageView> boardPicture(UIView& into, const CGRect& frame, const char* name) {
    auto v = std::make_shared<UIImageView>(frame);
    v->setImage(imageWithFileName(name));
    v->setContentMode(UIViewContentMode::Center);
    into.addSubview(v);
    return v;
}

void boardLine(UIView& into, const CGRect& frame) {
    into.layer().addSublayer(lineWithFrame(frame));
}

// "金(3)": the name in the base style, the bracketed count smaller and blue.
std::shared_ptr<NSAttributedString> elementText(const char* name, const std::string& count) {
    auto& t = tdxw::theme();
    TextAttributes head;
    head.font = t.font_Content();
    head.foregroundColor = t.color_333333();
    auto s =
        std::make_shared<NSMutableAttributedString>(std::string(name) + "(" + count + ")", head);
    const NSRange rest{1, s->length() - 1};
    s->setFont(t.font_11(), rest);
    s->setForegroundColor(t.color_16a8ef(), rest);
    return s;
}

}  // namespace

// ---- the entry board ----

TDXVCenterBarb::TDXVCenterBarb(const CGRect& frame) : UIView(frame) {}

void TDXVCenterBarb::setupUI() {
    auto& t = tdxw::theme();
    const double W = bounds().size.width, H = bounds().size.height;
    setBackgroundColor(UIColor::whiteColor());
    boardLine(*this, CGRect{{0, 0}, {W, 0.5}});
    imgV = boardPicture(*this, CGRect{{24, (H / 2 - 57) / 2}, {57, 57}}, "ic_center_brush");
    imgV->setContentMode(UIViewContentMode::ScaleToFill);
    imgV->setUserInteractionEnabled(false);
    labDesc = boardLabel(*this, CGRect{{0.3 * W, (H / 2 - 35) / 2}, {150, 20}}, "附近的美人鱼",
                         t.color_16a8ef(), UIFont::systemFontOfSize(17));
    auto issuer = t.issuer();
    char line[160];
    std::snprintf(line, sizeof line, "风声水起见%s", issuer ? issuer->nameApp.c_str() : "");
    labDesc1 = boardLabel(
        *this, CGRect{{labDesc->frame().origin.x, labDesc->frame().maxY() + 5}, {150, 15}}, line,
        t.color_Content(), t.font_Content());
    imgVHot = boardPicture(*this, CGRect{{W - 80, 0.5}, {80, H / 2}}, "ic_center_hot");
    imgVHot->setUserInteractionEnabled(true);
    std::weak_ptr<TDXVCenterBarb> weak =
        std::static_pointer_cast<TDXVCenterBarb>(shared_from_this());
    imgVHot->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
            auto me = weak.lock();
            if (!me) return;
            me->actionToViewWithTouch(me->imgVHot.get(), false);
            if (g.state() == UIGestureRecognizerState::Ended) me->actionTapHot();
        }));
    boardLine(*this, CGRect{{W - 80, 10}, {0.5, H / 2 - 20}});
    boardLine(*this, CGRect{{12, H / 2}, {W - 24, 0.5}});
    const double lowTop = (H / 2 - 45) / 2 + H / 2 + 0.5;
    imgVCate = boardPicture(*this, CGRect{{W / 2 - 140, lowTop}, {60, 45}}, "ic_center_cate");
    imgVCate->setUserInteractionEnabled(true);
    labCate = boardLabel(*this, CGRect{{imgVCate->frame().maxX() + 5, lowTop}, {80, 45}},
                         issuer ? issuer->issuerNameCate : std::string(), t.color_16a8ef(),
                         UIFont::systemFontOfSize(17));
    boardLine(*this, CGRect{{W / 2, H / 2 + 10}, {0.5, H / 2 - 20}});
    imgVBoat = boardPicture(*this, CGRect{{W - 150, lowTop}, {60, 45}}, "ic_center_boat");
    imgVBoat->setUserInteractionEnabled(true);
    labBoat = boardLabel(*this, CGRect{{imgVBoat->frame().maxX() + 5, lowTop}, {80, 45}}, "龙舟赛",
                         t.color_16a8ef(), UIFont::systemFontOfSize(17));
    boardLine(*this, CGRect{{0, H - 0.5}, {W, 0.5}});
}

void TDXVCenterBarb::actionToViewWithTouch(const UIView* v, bool on) {
    auto& t = tdxw::theme();
    if (v == imgVHot.get()) {
        imgVHot->setBackgroundColor(on ? t.color_eeeeee() : t.color_ffffff());
    } else if (v == labDesc.get() || v == labDesc1.get()) {
        labDesc->setTextColor(on ? t.color_eeeeee() : t.color_16a8ef());
        labDesc1->setTextColor(on ? t.color_eeeeee() : t.color_Content());
    } else if (v == labCate.get() || v == imgVCate.get()) {
        labCate->setTextColor(on ? t.color_eeeeee() : t.color_16a8ef());
    } else if (v == labBoat.get() || v == imgVBoat.get()) {
        labBoat->setTextColor(on ? t.color_eeeeee() : t.color_16a8ef());
    }
}

void TDXVCenterBarb::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesBegan(touches, event);
    if (touches.empty() || !touches.front()) return;
    // The touched entry: the subview under the finger.
    const CGPoint p = touches.front()->locationInView(this);
    touched_ = nullptr;
    for (const auto& v : subviews())
        if (!v->isHidden() && v->frame().contains(p)) touched_ = v.get();
    actionToViewWithTouch(touched_, true);
}

void TDXVCenterBarb::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesEnded(touches, event);
    const UIView* v = touched_;
    touched_ = nullptr;
    actionToViewWithTouch(v, false);
    auto d = delegate.lock();
    if (!d || !v) return;
    if (v == labDesc.get() || v == labDesc1.get()) d->centerBarbDidClicked(*this);
    if (v == imgVCate.get() || v == labCate.get()) d->centerCateDidClicked(*this);
    if (v == imgVBoat.get() || v == labBoat.get()) d->centerBoatDidClicked(*this);
}

void TDXVCenterBarb::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesCancelled(touches, event);
    actionToViewWithTouch(touched_, false);
    touched_ = nullptr;
}

void TDXVCenterBarb::actionTapHot() {
    if (auto d = delegate.lock()) d->centerBarbHotClicked(*this);
}

// ---- the fortune card ----

TDXVCenterFortune::TDXVCenterFortune(const CGRect& frame) : UIView(frame) {}

void TDXVCenterFortune::setupUI() {
    auto& t = tdxw::theme();
    const double W = bounds().size.width, H = bounds().size.height;
    setBackgroundColor(t.color_ffffff());
    const double C = std::min(tdxw::screenWidth(), 414.0), x0 = (W - C) / 2;
    auto header = std::make_shared<UIView>(CGRect{{x0, 0}, {C, 30}});
    addSubview(header);
    btnFortune = std::make_shared<UIButton>(CGRect{{27, (30 - 18) / 2.0}, {34, 18}});
    btnFortune->setTitle(std::string("运势"), UIControlStateNormal);
    btnFortune->setTitleColor(t.color_16a8ef(), UIControlStateNormal);
    btnFortune->setTitleColor(t.color_d7d7d7(), UIControlStateHighlighted);
    btnFortune->layer().borderColor = t.color_16a8ef();
    btnFortune->layer().borderWidth = 1;
    btnFortune->layer().cornerRadius = 3;
    btnFortune->setClipsToBounds(true);
    btnFortune->setTitleFont(t.font_11());
    std::weak_ptr<TDXVCenterFortune> weak =
        std::static_pointer_cast<TDXVCenterFortune>(shared_from_this());
    btnFortune->addAction(UIControlEventTouchUpInside, [weak](UIControl& sender) {
        auto me = weak.lock();
        if (!me) return;
        if (auto d = me->delegate.lock()) d->fortuneDidCicked(*me, sender);
    });
    header->addSubview(btnFortune);
    auto dot = std::make_shared<CALayer>();
    dot->frame = CGRect{{27 / 2.0 - 2.5, 15 - 2.5}, {5, 5}};
    dot->backgroundColor = t.color_ff9800();
    dot->cornerRadius = 2.5;
    header->layer().addSublayer(dot);
    const double sepX = btnFortune->frame().maxX() + 12;
    boardLine(*header, CGRect{{sepX, 5}, {0.5, 20}});
    boardLine(*header, CGRect{{27, 29.5}, {C - 27, 0.5}});
    labDesc = boardLabel(*header, CGRect{{sepX + 12.5, 0}, {C - sepX - 12.5, 29}}, kFirstDesc,
                         t.color_666666(), t.font_12());
    labDesc->setUserInteractionEnabled(false);

    auto elements = std::make_shared<UIView>(CGRect{{x0, 30}, {C, H - 30}});
    addSubview(elements);
    const double scale = UIScreen::mainScreen().scale();
    const auto b = tdxw::screenBounds();
    const bool small =
        std::lround(b.size.width * scale) == 640 && std::lround(b.size.height * scale) == 960;
    const double ph = small ? 44 : 55, g = pictureGap(C);
    for (int64_t i = 0; i < 5; ++i) {
        const double x = 18 + double(i) * (55 + g), y = (H - 30 - ph - 20) / 2;
        auto pic = boardPicture(*elements, CGRect{{x, y}, {55, ph}}, kElementPictures[i]);
        pic->setUserInteractionEnabled(true);
        pic->setTag(i);
        pic->addGestureRecognizer(
            std::make_shared<UITapGestureRecognizer>([weak, i](UIGestureRecognizer& g) {
                auto me = weak.lock();
                if (!me || g.state() != UIGestureRecognizerState::Ended) return;
                if (auto d = me->delegate.lock()) d->fortuneViewDidClickedIndex(*me, i);
            }));
        pictures.push_back(pic);
        auto lab = std::make_shared<UILabel>(CGRect{{x, y + ph}, {55, 15}});
        lab->setTextAlignment(NSTextAlignment::Center);
        lab->setAttributedText(elementText(kElementNames[i], "Na"));
        elements->addSubview(lab);
        mArrLabels.push_back(lab);
    }
    boardLine(*this, CGRect{{0, 0}, {W, 0.5}});
    boardLine(*this, CGRect{{0, H - 0.5}, {W, 0.5}});
}

void TDXVCenterFortune::setupDesc(const std::string& desc) {
    if (!desc.empty() && labDesc) labDesc->setText(desc);
}

void TDXVCenterFortune::setupElementData(const std::vector<uint32_t>& counts) {
    for (size_t i = 0; i < mArrLabels.size() && i < 5; ++i) {
        const uint32_t v = i < counts.size() ? counts[i] : 0;
        mArrLabels[i]->setAttributedText(
            elementText(kElementNames[i], std::to_string(static_cast<int32_t>(v))));
    }
}
