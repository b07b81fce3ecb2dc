#include "client/messages/input/TDXFaceBoardBubble.h"

#include <numbers>
#include <span>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/files.h"
#include "platform/graphics/bezier_path.h"

namespace {

// A sticker animation larger than this is not a sticker; it is refused rather than decoded.
constexpr size_t kMaxStickerBytes = 4u << 20;

std::string withoutBrackets(std::string s) {
    std::erase(s, '[');
    std::erase(s, ']');
    return s;
}

}  // namespace

std::optional<pf::UIImage::Frames> animatedImageWithAnimatedGIFName(const std::string& name,
                                                                    double delay) {
    auto mode = TDXLModeChatMoreAnimate::initWithName("Animate");
    mode->imageName = name;
    std::string base = mode->gifName_Full();
    if (base.empty() || name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    auto data = pf::readFile(base + "@2x.gif", kMaxStickerBytes);
    if (!data || data->empty()) return std::nullopt;
    auto frames = pf::UIImage::framesWithGIFData(
        std::span(reinterpret_cast<const uint8_t*>(data->data()), data->size()));
    if (frames.images.empty()) return std::nullopt;
    frames.delays.resize(frames.images.size(), 0.1);
    frames.delays[0] += delay;
    return frames;
}

void setAnimatedImage(pf::UIImageView& view, const std::optional<pf::UIImage::Frames>& frames) {
    view.stopAnimating();
    if (!frames) {
        view.animationImages.clear();
        view.setImage(nullptr);
        return;
    }
    double total = 0;
    for (double d : frames->delays) total += d;
    view.setImage(frames->images.front());
    view.animationImages = frames->images;
    view.animationDuration = total;
    if (frames->images.size() > 1) view.startAnimating();
}

std::shared_ptr<TDXFaceBoardBubble> TDXFaceBoardBubble::initForAnimation(bool forAnimation) {
    auto b = std::make_shared<TDXFaceBoardBubble>(forAnimation);
    b->setupUI();
    return b;
}

TDXFaceBoardBubble::TDXFaceBoardBubble(bool forAnimation) : forAnimation_(forAnimation) {}

void TDXFaceBoardBubble::setupUI() {
    double s = forAnimation_ ? 100 : 60;
    setBackgroundColor(pf::UIColor::clearColor());
    setBounds(pf::CGRect(0, 0, s, s + 10));
    viewBg_ = std::make_shared<pf::UIView>(bounds());
    viewBg_->setBackgroundColor(pf::UIColor::whiteColor());
    addSubview(viewBg_);
    double side = s - 15;
    double x = (viewBg_->bounds().size.width - side) / 2;
    imgV_ = std::make_shared<pf::UIImageView>(pf::CGRect(x, forAnimation_ ? x : 0, side, side));
    imgV_->setContentMode(pf::UIViewContentMode::ScaleAspectFit);
    viewBg_->addSubview(imgV_);
}

pf::UILabel& TDXFaceBoardBubble::labName() {
    if (!labName_) {
        auto& theme = TDXThemeConfig::sharedInstance();
        pf::CGRect bg = viewBg_->bounds();
        labName_ =
            std::make_shared<pf::UILabel>(pf::CGRect(0, bg.size.height - 25, bg.size.width, 15));
        labName_->setTextColor(theme.color_Content());
        labName_->setFont(theme.font_10());
        labName_->setTextAlignment(pf::NSTextAlignment::Center);
        viewBg_->addSubview(labName_);
    }
    return *labName_;
}

pf::CAShapeLayer& TDXFaceBoardBubble::maskLayer() {
    if (!maskLayer_) maskLayer_ = pf::CAShapeLayer::layer();
    return *maskLayer_;
}

pf::CAShapeLayer& TDXFaceBoardBubble::borderLayer() {
    if (!borderLayer_) {
        borderLayer_ = pf::CAShapeLayer::layer();
        borderLayer_->strokeColor = pf::UIColor::lightGrayColor();
        borderLayer_->fillColor = pf::UIColor::clearColor();
        borderLayer_->lineWidth = 1;
        borderLayer_->lineCap = pf::CGLineCap::Butt;
        borderLayer_->lineJoin = pf::CGLineJoin::Round;
        viewBg_->layer().addSublayer(borderLayer_);
    }
    return *borderLayer_;
}

void TDXFaceBoardBubble::layoutPosition(pf::CGPoint point,
                                        const std::shared_ptr<TDXLModeChatMore>& mode) {
    dataMode_ = mode;
    if (mode && mode->eType == 100) {
        imgV_->setImage(imageWithFileNameOutBundle(mode->iconName_Full()));
        std::string name = withoutBrackets(mode->title);
        labName().setText(name == "D" ? "删除" : name);
        labName().setHidden(false);
    } else if (mode && mode->eType == 101) {
        setAnimatedImage(*imgV_, animatedImageWithAnimatedGIFName(mode->imageName, 0));
    }

    double w = bounds().size.width, h = bounds().size.height;
    double screenW = TDXBundle::mainScreenBounds().width;
    double bgW = viewBg_->bounds().size.width;
    double cx, a;
    if (point.x - w / 2 < 5) {
        cx = w / 2 + 5;
        a = point.x - 10;
    } else if (point.x + w / 2 > screenW - 5) {
        cx = screenW - w / 2 - 5;
        a = bgW - (screenW - point.x);
    } else {
        cx = point.x;
        a = (w - 10) / 2;
    }
    setCenter({cx, point.y - h / 2});

    // The body with four rounded corners and the arrow under it, drawn from the arrow's left.
    constexpr double r = 8, pi = std::numbers::pi;
    double bw = viewBg_->bounds().size.width, bh = viewBg_->bounds().size.height;
    double body = bh - 10;
    pf::UIBezierPath path;
    path.moveToPoint({a, body});
    path.addLineToPoint({a + 5, bh});
    path.addLineToPoint({a + 10, body});
    path.addLineToPoint({bw - r, body});
    path.addArcWithCenter({bw - r, body - r}, r, pi / 2, 0, false);
    path.addLineToPoint({bw, r});
    path.addArcWithCenter({bw - r, r}, r, 0, -pi / 2, false);
    path.addLineToPoint({r, 0});
    path.addArcWithCenter({r, r}, r, -pi / 2, -pi, false);
    path.addLineToPoint({0, body - r});
    path.addArcWithCenter({r, body - r}, r, pi, pi / 2, false);
    path.closePath();

    maskLayer().path = path;
    maskLayer().fillColor = pf::UIColor::blackColor();
    maskLayer().frame = viewBg_->bounds();
    viewBg_->layer().mask = maskLayer_;
    borderLayer().path = path;
    borderLayer().frame = viewBg_->bounds();
    borderLayer_->removeFromSuperlayer();
    viewBg_->layer().addSublayer(borderLayer_);
}
