#include "client/shell/TDXVCLoadResource.h"

#include <algorithm>

#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXImageView.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"

using namespace pf;

TDXVCLoadResource::~TDXVCLoadResource() {
    cleanSelf();
}

void TDXVCLoadResource::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
    setupData();
}

void TDXVCLoadResource::setup() {
    auto& t = TDXThemeConfig::sharedInstance();
    CGRect b = view()->bounds();
    double H = b.size.height, W = b.size.width, L = lineHeightUsed(t.font_Title());
    double y0 = (H - 32 - 2 * L - 24 - 30) / 2, x0 = (W - 250) / 2;
    auto title = std::make_shared<UILabel>(CGRect(x0, y0, 250, L));
    title->setTextAlignment(NSTextAlignment::Center);
    title->setFont(t.font_Title());
    title->setTextColor(t.color_Title());
    title->setText("导入数据");
    view()->addSubview(title);
    double y1 = y0 + L + 12 + 30;
    auto bg = std::make_shared<UIView>(CGRect(x0, y1 + 7.5, 250, 17));
    bg->layer().cornerRadius = 8.5;
    bg->setClipsToBounds(true);
    bg->setBackgroundColor(t.color_Content());
    view()->addSubview(bg);
    auto fill = std::make_shared<UIView>(CGRect(0, 0, 0, 17));
    fill->setBackgroundColor(colorWithARGBString("#16a8f0"));
    bg->addSubview(fill);
    auto icon = TDXImageView::initWithFrameFileName(CGRect(x0, y1, 42, 32), "ic_resource");
    view()->addSubview(icon);
    icon->setCallStop(false);
    auto label = std::make_shared<UILabel>(CGRect(x0, y1 + 32 + 12, 250, 17));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setFont(t.font_Content());
    label->setTextColor(colorWithARGBString("#16a8f0"));
    view()->addSubview(label);
    viewBg_ = bg;
    viewProgress_ = fill;
    imgVAnimate_ = icon;
    labProgress_ = label;
}

void TDXVCLoadResource::setupData() {
    setupProgress();
    startImport();
}

void TDXVCLoadResource::startImport() {
    uint64_t attempt = ++attempt_;
    std::weak_ptr<TDXVCLoadResource> weak =
        std::static_pointer_cast<TDXVCLoadResource>(sharedController());
    TDXLAPIPublic::getResourceData([weak, attempt](uint32_t cmd, uint32_t status, uint32_t progress,
                                                   const TDXDataErrorPtr& e) {
        auto self = weak.lock();
        if (!self || self->attempt_ != attempt) return;
        bool finalFailure =
            e && !e->succeed() && (e->errStatus < kStatusMore || e->errStatus > kStatusLocal);
        self->handleAnswer(cmd, status, progress, finalFailure);
    });
}

void TDXVCLoadResource::handleAnswer(uint32_t cmd, uint32_t status, uint32_t progress,
                                     bool finalFailure) {
    if (hadCleaned() || done_) return;
    if (finalFailure) {
        showFailure("导入数据失败，请重试");
        return;
    }
    if (progress < cProgress_) return;
    cProgress_ = std::min<uint32_t>(progress, 100);
    cCmd_ = cmd;
    cStatus_ = status;
    setupProgress();
    if (progress < 100) return;
    // The import completes once, however many answers still come.
    done_ = true;
    std::weak_ptr<TDXVCLoadResource> weak =
        std::static_pointer_cast<TDXVCLoadResource>(sharedController());
    UIHelper::delayDoingWithAsyc(1.0, nullptr, [weak](std::shared_ptr<void>) {
        if (auto s = weak.lock()) s->cleanSelf();
    });
    if (auto app = AppDelegate::shared()) app->changeRootToVc(0);
}

void TDXVCLoadResource::showFailure(const std::string& text) {
    std::weak_ptr<TDXVCLoadResource> weak =
        std::static_pointer_cast<TDXVCLoadResource>(sharedController());
    TDXAlertView::alertWithTitle(text, std::vector<std::string>{"退出登录", "重试"},
                                 [weak](int64_t index, bool) {
                                     TDXAlertView::dismiss();
                                     auto self = weak.lock();
                                     if (!self || self->hadCleaned()) return;
                                     if (index == 1) {
                                         self->startImport();
                                         return;
                                     }
                                     AppDelegate::logoutThen([] {
                                         if (auto app = AppDelegate::shared())
                                             app->changeRootToVc(1);
                                     });
                                 });
}

void TDXVCLoadResource::setupProgress() {
    auto label = labProgress_.lock();
    auto bg = viewBg_.lock();
    auto fill = viewProgress_.lock();
    auto icon = imgVAnimate_.lock();
    if (!label || !bg || !fill) return;
    label->setText(std::to_string(cProgress_) + "%");
    uint32_t p = cProgress_;
    std::weak_ptr<TDXImageView> weakIcon = icon;
    UIView::animate(
        0.25,
        [bg, fill, icon, p] {
            CGRect f = fill->frame();
            f.size.width = bg->frame().size.width * p / 100.0;
            fill->setFrame(f);
            if (icon) {
                CGRect i = icon->frame();
                i.origin.x = bg->frame().origin.x + f.size.width - i.size.width / 2;
                icon->setFrame(i);
            }
        },
        [weakIcon, p](bool) {
            if (auto i = weakIcon.lock(); i && p >= 100) i->setCallStop(true);
        });
}

void TDXVCLoadResource::cleanSelf() {
    if (hadCleaned()) return;
    if (auto icon = imgVAnimate_.lock()) {
        icon->setCallStop(true);
        icon->removeFromSuperview();
    }
    for (std::shared_ptr<UIView> w :
         {std::shared_ptr<UIView>(labProgress_.lock()), viewProgress_.lock(), viewBg_.lock()})
        if (w) w->removeFromSuperview();
    labProgress_.reset();
    viewProgress_.reset();
    viewBg_.reset();
    imgVAnimate_.reset();
    TDXViewController::cleanSelf();
}

void TDXVCLoadResource::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, true);
}

void TDXVCLoadResource::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    UIApplication::sharedApplication().setStatusBarHidden(true);
}

void TDXVCLoadResource::viewWillDisappear(bool animated) {
    TDXViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    UIApplication::sharedApplication().setStatusBarHidden(false);
}
