#include "client/feeds/centre/TDXVCenterAttributeViews.h"

#include <algorithm>
#include <numbers>

#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/CALayer.h"

using namespace pf;

namespace {

UIColor attributeColor(const char* hex) {
    return UIColor::colorWithHex(hex, UIColor::grayColor());
}

struct AttributeKind {
    const char* caption;
    std::vector<const char*> names;
    std::vector<const char*> colours;  // by index, repeating
};

const AttributeKind* attributeKind(int64_t type) {
    static const AttributeKind kKinds[3] = {
        {"五行属性",
         {"金", "木", "水", "火", "土"},
         {"#ffc979", "#a0eccd", "#16a8ef", "#ff8e70", "#9d7244"}},
        {"星座属性",
         {"白\n羊", "金\n牛", "双\n子", "巨\n蟹", "狮\n子", "处\n女", "天\n秤", "天\n蝎", "射\n手",
          "摩\n羯", "水\n瓶", "双\n鱼"},
         {"#16a8ef", "#8dd3f6"}},
        {"生肖属性",
         {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"},
         {"#fdb454", "#fed39a"}},
    };
    return type >= 0 && type < 3 ? &kKinds[type] : nullptr;
}

std::shared_ptr<CAShapeLayer> ring(CGPoint c, const char* hex) {
    auto r = CAShapeLayer::layer();
    r->path = UIBezierPath::bezierPathWithArcCenter(c, 22.5, 0, 2 * std::numbers::pi, true);
    r->strokeColor = attributeColor(hex);
    r->fillColor = UIColor::clearColor();
    r->lineWidth = 2;
    return r;
}

}  // namespace

// ---- the caption tab ----

TDXVCenterTitleView::TDXVCenterTitleView(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(attributeColor("#8dd3f6"));
    labTilte = std::make_shared<UILabel>(CGRect{{0, 0}, {0, 0}});
    labTilte->setTextAlignment(NSTextAlignment::Center);
    labTilte->setFont(tdxw::theme().font_11());
    labTilte->setTextColor(tdxw::theme().color_ffffff());
    addSubview(labTilte);
    layoutSubviews();
}

void TDXVCenterTitleView::setupTitle(const std::string& title) {
    labTilte->setText(title);
}

void TDXVCenterTitleView::layoutSubviews() {
    UIView::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    const double straight = std::max(0.0, w - h / 2);
    UIBezierPath p;
    p.moveToPoint({0, 0});
    p.addLineToPoint({straight, 0});
    p.addArcWithCenter({straight, h / 2}, h / 2, 3 * std::numbers::pi / 2, std::numbers::pi / 2,
                       true);
    p.addLineToPoint({0, h});
    p.closePath();
    auto mask = CAShapeLayer::layer();
    mask->frame = bounds();
    mask->path = p;
    mask->fillColor = UIColor::blackColor();
    layer().mask = mask;
    labTilte->setFrame(CGRect{{0, 0}, {straight, h}});
}

// ---- the bar chart ----

TDXVCenterElementView::TDXVCenterElementView(const CGRect& frame, int64_t kind)
    : UIView(frame), type(kind) {
    const double W = bounds().size.width, H = bounds().size.height;
    setBackgroundColor(UIColor::whiteColor());
    viewTitle = std::make_shared<TDXVCenterTitleView>(CGRect{{0, 15}, {77, 25}});
    addSubview(viewTitle);
    const double m = (W - std::min(W, 414.0) + 60) / 2;
    auto strip = std::make_shared<UIView>(CGRect{{m, H - 30}, {W - 2 * m, 30}});
    addSubview(strip);
    viewLayerSuper = std::make_shared<UIView>(CGRect{{m, 45}, {W - 2 * m, H - 75}});
    addSubview(viewLayerSuper);
    const AttributeKind* k = attributeKind(type);
    if (!k) return;
    viewTitle->setupTitle(k->caption);
    const size_t n = k->names.size();
    const double c = (W - 2 * m) / double(n), A = viewLayerSuper->bounds().size.height;
    for (size_t i = 0; i < n; ++i) {
        auto lab = std::make_shared<UILabel>(CGRect{{c * double(i), 0}, {c, 30}});
        lab->setText(k->names[i]);
        lab->setFont(tdxw::theme().font_10());
        lab->setTextColor(tdxw::theme().color_Content());
        lab->setTextAlignment(NSTextAlignment::Center);
        lab->setNumberOfLines(0);
        strip->addSubview(lab);
        mArrLabels.push_back(lab);
        auto bar = CAShapeLayer::layer();
        bar->frame = CGRect{{lab->center().x - 5, A - 30}, {10, 30}};
        bar->backgroundColor = attributeColor(k->colours[i % k->colours.size()]);
        viewLayerSuper->layer().addSublayer(bar);
        mArrLayers.push_back(bar);
    }
}

void TDXVCenterElementView::setupData(const std::vector<uint32_t>& counts) {
    if (mArrLayers.empty()) return;
    int64_t largest = 0;
    for (uint32_t v : counts) largest = std::max<int64_t>(largest, static_cast<int32_t>(v));
    const double A = viewLayerSuper->bounds().size.height;
    for (size_t i = 0; i < counts.size() && i < mArrLayers.size(); ++i) {
        const int64_t v = static_cast<int32_t>(counts[i]);
        // A zero largest count collapses every bar instead of dividing by it.
        const double r = largest > 0 ? std::clamp(double(v) / double(largest), 0.0, 1.0) : 0.0;
        CGRect f = mArrLayers[i]->frame;
        f.size.height = r * A;
        f.origin.y = (1 - r) * A;
        mArrLayers[i]->frame = f;
    }
}

// ---- the yin-yang panel ----

TDXVCenterSexView::TDXVCenterSexView(const CGRect& frame) : UIView(frame) {
    const double W = bounds().size.width, H = bounds().size.height, cy = H / 2 + 20;
    setBackgroundColor(UIColor::whiteColor());
    viewTitle = std::make_shared<TDXVCenterTitleView>(CGRect{{0, 15}, {77, 25}});
    viewTitle->setupTitle("阴阳属性");
    addSubview(viewTitle);
    auto line = std::make_shared<CALayer>();
    line->frame = CGRect{{80, cy + 22}, {std::max(0.0, W - 160), 2}};
    line->backgroundColor = attributeColor("#ffc681");
    layer().addSublayer(line);
    auto picture = [&](double x, const char* image, const char* hex) {
        layer().addSublayer(ring({x, cy}, hex));
        auto v = std::make_shared<UIImageView>(CGRect{{x - 20, cy - 20}, {40, 40}});
        v->setImage(imageWithFileName(image));
        v->layer().cornerRadius = 20;
        v->setClipsToBounds(true);
        addSubview(v);
        return v;
    };
    imgVLeft = picture(80, "ic_center_female", "#ffc681");
    imgVRight = picture(W - 80, "ic_center_male", "#16a8ef");
}
