#include "client/shell/TDXVCLaunch.h"

#include <cstdio>

#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

std::string TDXVCLaunch::launchImageName(bool isPad, double w, double h) {
    if (isPad) {
        if (w == 768 && h == 1024) return "LaunchImage-700-Portrait~ipad.png";
        if ((w == 1536 && h == 2048) || (w == 2048 && h == 2732))
            return "LaunchImage-700-Portrait@2x~ipad.png";
        return {};
    }
    if (w == 640 && h == 1136) return "LaunchImage-700-568h";
    if (w == 750 && h == 1334) return "LaunchImage-800-667h";
    if (w == 1242 && h == 2208) return "LaunchImage-800-Portrait-736h";
    return "LaunchImage-700";
}

void TDXVCLaunch::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
}

void TDXVCLaunch::setup() {
    auto& screen = UIScreen::mainScreen();
    auto iv = std::make_shared<UIImageView>(screen.bounds());
    bool pad = UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Pad;
    CGSize s = screen.bounds().size;
    std::string name = launchImageName(pad, s.width * screen.scale(), s.height * screen.scale());
    if (!name.empty()) iv->setImage(imageWithFileName(name));
    iv->setContentMode(UIViewContentMode::ScaleToFill);
    view()->addSubview(iv);
}

void TDXVCLaunch::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, true);
}

void TDXVCLaunch::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    UIApplication::sharedApplication().setStatusBarHidden(true);
}

void TDXVCLaunch::viewWillDisappear(bool animated) {
    TDXViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    UIApplication::sharedApplication().setStatusBarHidden(false);
}

std::shared_ptr<TDXVLaunchAD>& TDXVLaunchAD::shared() {
    static std::shared_ptr<TDXVLaunchAD> s;
    return s;
}

void TDXVLaunchAD::showAdWithData(const TDXBytes& data, UIView* onView, double seconds) {
    auto ad = std::make_shared<TDXVLaunchAD>();
    shared() = ad;
    ad->imgData = data;
    ad->showImageOnView(onView, seconds, true);
}

void TDXVLaunchAD::showAdAtFile(const std::string& fileName, UIView* onView, double seconds) {
    auto ad = std::make_shared<TDXVLaunchAD>();
    shared() = ad;
    ad->imgName = fileName;
    ad->showImageOnView(onView, seconds, false);
}

bool TDXVLaunchAD::validatePath(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

void TDXVLaunchAD::showAdAtPath(const std::string& url, UIView* onView, double seconds) {
    auto ad = std::make_shared<TDXVLaunchAD>();
    shared() = ad;
    if (!validatePath(url)) return;
    ad->process = 1;
    std::weak_ptr<TDXVLaunchAD> weak = ad;
    TDXLAPIPublic::requestData(
        url, false, false, static_cast<uint32_t>(kDownloadTimeout),
        [weak](std::optional<TDXBytes> data, std::optional<std::string> err) {
            auto self = weak.lock();
            if (!self) return;
            if (data) {
                self->imgData = std::move(*data);
                self->process = 2;
            } else {
                std::printf("图片数据获取失败\n");
                self->process = -1;
            }
        });
    RunLoop::main().runUntil(
        [weak] {
            auto s = weak.lock();
            return !s || s->process == 2 || s->process == -1;
        },
        fromSeconds(kDownloadTimeout + 1));
    if (ad->process == 2) ad->showImageOnView(onView, seconds, true);
}

void TDXVLaunchAD::showImageOnView(UIView* view, double seconds, bool isURL) {
    if (!view) return;
    auto& t = TDXThemeConfig::sharedInstance();
    CGRect screen = UIScreen::mainScreen().bounds();
    auto box = std::make_shared<UIView>(screen);
    auto iv = std::make_shared<UIImageView>(screen);
    iv->setContentMode(UIViewContentMode::ScaleAspectFill);
    iv->setClipsToBounds(true);
    if (isURL) {
        iv->setImage(UIImage::imageWithData(imgData));
        imgData.clear();
    } else {
        iv->setImage(imageWithFileName(imgName));
    }
    box->addSubview(iv);
    view->addSubview(box);
    view->bringSubviewToFront(box.get());
    container_ = box;

    auto skip = std::make_shared<UIButton>(CGRect(screen.size.width - 90, 20, 70, 30));
    char title[32];
    std::snprintf(title, sizeof title, "%d | 跳过", static_cast<int>(seconds));
    skip->setTitle(std::string(title), UIControlStateNormal);
    skip->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    skip->setTitleColor(UIColor::lightGrayColor(), UIControlStateHighlighted);
    skip->setTitleFont(t.font_14());
    skip->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    skip->layer().borderColor = UIColor::whiteColor();
    skip->layer().borderWidth = 1;
    skip->layer().cornerRadius = 3;
    std::weak_ptr<TDXVLaunchAD> weak = std::static_pointer_cast<TDXVLaunchAD>(sharedView());
    skip->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->dismissView();
    });
    box->addSubview(skip);
    btnSkip_ = skip;
    loadTimer(seconds);
    UIApplication::sharedApplication().setStatusBarHidden(true);
    std::weak_ptr<UIView> weakBox = box;
    mainQueue()->after(fromSeconds(seconds), [weakBox] {
        auto b = weakBox.lock();
        if (!b || !b->superview()) return;
        b->setUserInteractionEnabled(false);
        UIView::animate(
            0.25, [b] { b->setAlpha(0); },
            [weakBox](bool) {
                UIApplication::sharedApplication().setStatusBarHidden(false);
                if (auto b2 = weakBox.lock()) b2->removeFromSuperview();
            });
    });
}

void TDXVLaunchAD::loadTimer(double seconds) {
    currSec = static_cast<uint32_t>(seconds);
    uint64_t gen = ++timerGen_;
    std::weak_ptr<TDXVLaunchAD> weak = std::static_pointer_cast<TDXVLaunchAD>(sharedView());
    mainQueue()->after(fromSeconds(1.0), [weak, gen] {
        auto s = weak.lock();
        if (s && s->timerGen_ == gen) s->countdown();
    });
}

void TDXVLaunchAD::countdown() {
    auto state = UIApplication::sharedApplication().applicationState();
    if (state == UIApplicationState::Background || currSec == 0) return;
    --currSec;
    if (currSec == 0 || state != UIApplicationState::Active) return;
    if (auto b = btnSkip_.lock()) {
        char title[32];
        std::snprintf(title, sizeof title, "%d | 跳过", static_cast<int>(currSec));
        b->setTitle(std::string(title), UIControlStateNormal);
    }
    uint32_t left = currSec;
    loadTimer(left);
    currSec = left;
}

void TDXVLaunchAD::dismissView() {
    auto box = container_.lock();
    if (!box) return;
    box->setUserInteractionEnabled(false);
    std::weak_ptr<UIView> weakBox = box;
    UIView::animate(
        0.25, [box] { box->setAlpha(0); },
        [weakBox](bool) {
            UIApplication::sharedApplication().setStatusBarHidden(false);
            if (auto b = weakBox.lock()) b->removeFromSuperview();
        });
}
