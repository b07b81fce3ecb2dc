#include "client/messages/input/TDXVoiceHud.h"

#include <algorithm>
#include <chrono>

#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/image.h"

namespace {

struct HudStatus {
    int64_t status;
    const char* image;  // null: unchanged
    const char* title;  // null: unchanged
};

constexpr HudStatus kStatuses[] = {
    {TDXVoiceHud::kRecordBegin, "ic_hud_voice_recording", "手指上滑\n取消发送"},
    {TDXVoiceHud::kRecordWorking, "ic_hud_voice_recording", "手指上滑\n取消发送"},
    {TDXVoiceHud::kRecordWillCancel, "ic_hud_voice_cancel", "松开手指\n取消发送"},
    {TDXVoiceHud::kRecordDidCancel, "ic_hud_voice_cancel", "取消发送"},
    {TDXVoiceHud::kRecordTimeLack, "ic_hud_voice_short", "语音录取\n时间太短"},
    {TDXVoiceHud::kRecordTimeOver, "ic_hud_voice_short", "语音录取\n最多60S"},
    {TDXVoiceHud::kRecordEnd, nullptr, nullptr},
};

}  // namespace

std::shared_ptr<TDXVoiceHud> TDXVoiceHud::initWithCenter(pf::CGPoint center, pf::CGSize size) {
    auto hud = std::make_shared<TDXVoiceHud>();
    hud->hudCenter_ = center;
    hud->hudSize_ = size;
    hud->setupUI();
    return hud;
}

std::shared_ptr<TDXVoiceHud> TDXVoiceHud::initWithFrame(const pf::CGRect& rect) {
    auto hud = std::make_shared<TDXVoiceHud>();
    hud->setFrame(rect);
    hud->hudSize_ = rect.size;
    hud->hudCenter_ = {rect.midX(), rect.midY()};
    hud->setupUI();
    return hud;
}

void TDXVoiceHud::setupUI() {
    const double w = hudSize_.width, h = hudSize_.height;
    setBackgroundColor(pf::UIColor::clearColor());
    setUserInteractionEnabled(false);
    setHidden(true);

    auto hud = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, h});
    hud->setClipsToBounds(true);
    hud->setBackgroundColor(pf::UIColor::blackColor().colorWithAlphaComponent(0.8));
    hud->layer().cornerRadius = h * 0.5;
    hud->layer().borderWidth = 2.0;
    hud->layer().borderColor = pf::UIColor::clearColor();
    hud->setUserInteractionEnabled(false);
    addSubview(hud);
    hudView_ = hud;

    auto image = std::make_shared<pf::UIImageView>(pf::CGRect{(w - 30) * 0.5, 20, 30, 50});
    image->setContentMode(pf::UIViewContentMode::ScaleAspectFit);
    image->setBackgroundColor(pf::UIColor::clearColor());
    image->setUserInteractionEnabled(false);
    hud->addSubview(image);
    imageView_ = image;

    auto volume = std::make_shared<pf::UIView>(pf::CGRect{7, 2, 16, 35.5});
    volume->setBackgroundColor(pf::UIColor::clearColor());
    volume->layer().cornerRadius = 8;
    volume->layer().masksToBounds = true;
    volume->setClipsToBounds(true);
    volume->setHidden(true);
    image->addSubview(volume);
    viewVolume_ = volume;

    auto label = std::make_shared<pf::UILabel>(pf::CGRect{h * 0.1, h * 0.6, h * 0.8, h * 0.3});
    label->setBackgroundColor(pf::UIColor::clearColor());
    label->setNumberOfLines(0);
    label->setTextAlignment(pf::NSTextAlignment::Center);
    label->setTextColor(pf::UIColor::whiteColor());
    label->setFont(pf::UIFont::systemFontOfSize(14));
    label->setUserInteractionEnabled(false);
    label->setText("手指上滑\n取消发送");
    hud->addSubview(label);
    labelTitle_ = label;
}

void TDXVoiceHud::setBackColor(const pf::UIColor& color) {
    if (auto hud = hudView_.lock()) hud->setBackgroundColor(color);
}

void TDXVoiceHud::show(const std::string& image, std::shared_ptr<pf::UIImage> custom,
                       const std::string& title) {
    if (auto iv = imageView_.lock()) {
        imageName_ = custom ? std::string() : image;
        iv->setImage(custom ? custom : imageWithFileName(image));
    }
    if (auto label = labelTitle_.lock()) label->setText(title);
}

void TDXVoiceHud::setCurrentStatus(int64_t status, std::shared_ptr<pf::UIImage> image,
                                   const std::optional<std::string>& title) {
    auto it = std::find_if(std::begin(kStatuses), std::end(kStatuses),
                           [&](const HudStatus& s) { return s.status == status; });
    if (it == std::end(kStatuses)) return;
    auto volume = viewVolume_.lock();
    if (status == kRecordBegin) {
        if (timer_) timer_->invalidate();
        timer_.reset();
        show(it->image, image, title.value_or(it->title));
        if (volume) volume->setHidden(false);
        if (!isClosed_) {
            setHidden(false);
            pf::UIView* parts[] = {this, hudView(), labelTitle(), imageView()};
            for (auto* v : parts) {
                if (!v) continue;
                v->layer().removeAllAnimations();
                v->setAlpha(1.0);
            }
        } else {
            animationFadeIn(true, nullptr);
        }
        isClosed_ = false;
        status_ = status;
        return;
    }
    if (isClosed_) return;
    status_ = status;
    if (it->image) show(it->image, image, title.value_or(it->title));
    if (volume) volume->setHidden(status != kRecordWorking);
    switch (status) {
        case kRecordDidCancel:
        case kRecordTimeLack:
            isClosed_ = true;
            closeDelay(0.5);
            break;
        case kRecordTimeOver:
            isClosed_ = true;
            closeDelay(0.3);
            break;
        case kRecordEnd:
            isClosed_ = true;
            closeDelay(0.2);
            break;
        default:
            break;
    }
}

void TDXVoiceHud::recordVolumeChanged(double level) {
    auto volume = viewVolume_.lock();
    if (!volume) return;
    const pf::CGRect bounds = volume->bounds();
    if (!volumeLayer_) {
        volumeLayer_ = pf::CALayer::layer();
        volumeLayer_->frame = bounds;
        volumeLayer_->backgroundColor = TDXThemeConfig::sharedInstance().color_16a8ef();
        volume->layer().addSublayer(volumeLayer_);
    }
    const double v = std::clamp(level, 0.0, 1.0);
    const double h = volume->frame().size.height;
    const double y = (1 - v) * h;
    volumeLayer_->frame = {bounds.origin.x, y, bounds.size.width, h - y};
}

void TDXVoiceHud::closeDelay(double seconds) {
    if (timer_) timer_->invalidate();
    std::weak_ptr<TDXVoiceHud> weak = sharedAs<TDXVoiceHud>();
    timer_ = pf::Timer::scheduled(
        pf::fromSeconds(seconds), false,
        [weak](pf::Timer&) {
            if (auto hud = weak.lock()) hud->close();
        },
        pf::TimerMode::Common);
}

std::shared_ptr<pf::CABasicAnimation> TDXVoiceHud::fadeAnimationIn(bool in) {
    auto a = pf::CABasicAnimation::animationWithKeyPath("opacity");
    a->fromValue = in ? 0.0 : 1.0;
    a->toValue = in ? 1.0 : 0.0;
    a->duration = 0.15;
    a->timingFunction = pf::CAMediaTimingFunction::EaseIn;
    a->fillMode = pf::CAFillMode::Forwards;
    a->removedOnCompletion = false;
    return a;
}

void TDXVoiceHud::animationFadeIn(bool in, std::function<void()> complete) {
    setHidden(false);
    pf::CATransaction::begin();
    pf::CATransaction::setDisableActions(true);
    pf::CATransaction::setCompletionBlock([in, complete] {
        if (!in && complete) complete();
    });
    pf::UIView* parts[] = {this, hudView(), imageView(), labelTitle()};
    for (auto* v : parts)
        if (v) v->layer().addAnimation(fadeAnimationIn(in), "fadeAnimation");
    pf::CATransaction::commit();
}

void TDXVoiceHud::willMoveToSuperview(pf::UIView* newSuperview) {
    if (newSuperview) {
        setFrame(newSuperview->bounds());
        if (auto hud = hudView_.lock()) hud->setCenter(hudCenter_);
        return;
    }
    cleanSelf();
}

void TDXVoiceHud::cleanSelf() {
    if (auto v = labelTitle_.lock()) v->removeFromSuperview();
    if (auto v = imageView_.lock()) v->removeFromSuperview();
    if (auto v = viewVolume_.lock()) v->removeFromSuperview();
    if (auto v = hudView_.lock()) v->removeFromSuperview();
    labelTitle_.reset();
    imageView_.reset();
    viewVolume_.reset();
    hudView_.reset();
    if (timer_) timer_->invalidate();
    timer_.reset();
}
