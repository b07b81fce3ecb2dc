#include "client/contacts/qr/TDXVCScan.h"

#include <any>
#include <map>
#include <vector>

#include "client/contacts/qr/TDXQRCode.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/browser/TDXVCImageBrowser.h"
#include "client/media/picker/TDXVCPhotoList.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/media/photos/ALAssetsLibrary.h"
#include "platform/media/qr/ShiftJIS.h"
#include "platform/media/video/CameraCapture.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

using pf::CGPoint;
using pf::CGRect;
using pf::CGSize;

constexpr double kSquare = 228;
constexpr double kRangeMargin = 25;
constexpr int64_t kReaderTag = 10001;

// Element types of a type-1 code's element.
constexpr int kElementPlayer = 0;
constexpr int kElementRoom = 5;
constexpr int kElementTicket = 8;

std::shared_ptr<pf::UIViewController> screenNamed(const std::string& name,
                                                  std::map<std::string, std::any> params,
                                                  std::shared_ptr<TDXData> data = nullptr) {
    auto vc = TDXScreenRegistry::create(name);
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
        if (!params.empty())
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
        if (data) base->aData = std::move(data);
    }
    return vc;
}

std::string scanAppName() {
    auto is = TDXThemeConfig::sharedInstance().issuer();
    return is ? is->nameApp : std::string();
}

}  // namespace

void TDXVCScan::registerScreens() {
    TDXScreenRegistry::registerClass("TDXVCScan", [] { return std::make_shared<TDXVCScan>(); });
    TDXScreenRegistry::registerClass("TDXVCScanResult",
                                     [] { return std::make_shared<TDXVCScanResult>(); });
    // The image browser's long press reads codes through the same dispatcher.
    TDXVCImageBrowser::qrScanner() = [](const std::shared_ptr<pf::UIImage>& picture,
                                        pf::UIViewController* from,
                                        std::function<void(bool)> done) {
        scanQRCode(picture, from, [done](bool taken, std::shared_ptr<void>) {
            if (done) done(taken);
        });
    };
}

std::function<std::shared_ptr<pf::CameraSource>()>& TDXVCScan::cameraSource() {
    static std::function<std::shared_ptr<pf::CameraSource>()> source = [] {
        return pf::CameraCapture::defaultSource();
    };
    return source;
}

// ---- dispatch

void TDXVCScan::scanQRCodeWithString(const std::string& text, pf::UIViewController* ctrVC,
                                     Block block) {
    auto code = TDXQRCode::getQRCodeByStr(text);
    if (code && code->isTidemarType) {
        if (block) block(true, nullptr);
        if (code->url && TDXQRCode::isOwnAddress(*code->url)) {
            route(code, ctrVC);
            return;
        }
        // Somebody else's code in our format: nothing happens without the user's word.
        auto weak = ctrVC ? ctrVC->sharedController() : nullptr;
        std::weak_ptr<pf::UIViewController> w = weak;
        TDXAlertView::alertWithTitle(
            TDXAlertView::Title("此二维码不是" + scanAppName() + "生成的，是否继续？"),
            std::nullopt, [code, w](int64_t, bool isCancel) {
                auto vc = w.lock();
                if (!isCancel && vc) route(code, vc.get());
            });
        return;
    }
    if (text.rfind("BEGIN:VCARD", 0) == 0) return;
    if (text.rfind("WIFI:T:WPA;P:;S:702;", 0) == 0) {
        pf::UINavigationController* nav = ctrVC ? aNavigationController(*ctrVC) : nullptr;
        TDXAlertView::alertWithTitle(
            TDXAlertView::Title(std::string("未能识别此二维码信息")),
            std::vector<std::string>{TDXBundle::localizedString("actConfirm")},
            [nav](int64_t, bool) {
                if (nav) nav->popToRootViewController(true);
                TDXAlertView::dismiss();
            });
        return;
    }
    auto result = std::make_shared<TDXVCScanResult>();
    result->scanResultType = 7;
    result->text = text;
    if (block) block(true, nullptr);
    pushToVC(result, ctrVC ? aNavigationController(*ctrVC) : nullptr);
}

void TDXVCScan::route(const std::shared_ptr<TDXQRCode>& code, pf::UIViewController* ctrVC) {
    pf::UINavigationController* nav = ctrVC ? aNavigationController(*ctrVC) : nullptr;
    switch (code->qrType) {
        case TDXQRCode::kTypeElement: {
            const int type = TDXCode::dataWithCode(code->qrCode)->type();
            if (type == kElementPlayer)
                pushToVC(screenNamed("TDXVCDetailPlayer", {{"playerCode", code->qrCode}}), nav);
            else if (type == kElementRoom)
                pushToVC(screenNamed("TDXVCRoomBrief", {{"roomCode", code->qrCode}}), nav);
            else if (type == kElementTicket)
                pushToVC(screenNamed("TDXVCBillPlayerScan", {{"qrCode", code}}), nav);
            return;
        }
        case TDXQRCode::kTypeCompany:
        case TDXQRCode::kTypeCommunity:
            pushToVC(screenNamed("TDXVCWorkApplyDetail",
                                 {{"qrCode", code}, {"msgSenderCode", code->playerCode}}),
                     nav);
            return;
        case TDXQRCode::kTypeBill:
            pushToVC(screenNamed("TDXVCBillPlayerScan", {{"qrCode", code}}), nav);
            return;
        case TDXQRCode::kTypeSalt:
        case TDXQRCode::kTypeDesk:
            pushToVC(screenNamed("TDXVCBillEntityScan", {{"qrCode", code}, {"isSalt", true}}), nav);
            return;
        case TDXQRCode::kTypeDesktopLogin:
        case TDXQRCode::kTypeDesktopLogin2: {
            auto login = screenNamed("TDXVCLoginEx", {{"code", code->qrCode}});
            auto modal = TDXNavigationController::withRoot(login);
            if (ctrVC)
                ctrVC->presentViewController(modal, true, [nav] {
                    if (nav) nav->popViewController(false);
                });
            return;
        }
        default:
            return;
    }
}

void TDXVCScan::scanQRCode(const std::shared_ptr<pf::UIImage>& image,
                           const std::function<void(bool, const std::string&)>& block) {
    std::vector<pf::ZBarSymbol> found;
    if (image) {
        pf::ZBarImageScanner scanner;
        scanner.setConfig(pf::kZBarSymbologyI25, pf::kZBarConfigEnable, 0);
        found = scanner.scanImage(*image);
    }
    if (!block) return;
    if (found.empty())
        block(false, std::string());
    else
        block(true, found.front().data);
}

void TDXVCScan::scanQRCode(const std::shared_ptr<pf::UIImage>& image, pf::UIViewController* ctrVC,
                           Block block) {
    scanQRCode(image, [ctrVC, block](bool found, const std::string& text) {
        if (!found) {
            if (block) block(false, nullptr);
            return;
        }
        scanQRCodeWithString(text, ctrVC, block);
    });
}

void TDXVCScan::pushToVC(const std::shared_ptr<pf::UIViewController>& vc,
                         pf::UINavigationController* nav) {
    if (!nav || !vc) return;
    std::vector<std::shared_ptr<pf::UIViewController>> kept;
    for (const auto& s : nav->viewControllers()) {
        if (auto scan = std::dynamic_pointer_cast<TDXVCScan>(s)) {
            scan->cleanSelf();
            continue;
        }
        kept.push_back(s);
    }
    kept.push_back(vc);
    nav->setViewControllers(std::move(kept), true);
}

// ---- screen

CGRect TDXVCScan::getScanCrop(const CGRect& range, const CGRect& bounds) {
    const double w = bounds.size.width > 0 ? bounds.size.width : 1;
    const double h = bounds.size.height > 0 ? bounds.size.height : 1;
    return CGRect{CGPoint{range.origin.y / h, range.origin.x / w},
                  CGSize{range.size.height / h, range.size.width / w}};
}

void TDXVCScan::viewDidLoad() {
    TDXViewController::viewDidLoad();
    std::weak_ptr<TDXVCScan> weak = std::static_pointer_cast<TDXVCScan>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto self = weak.lock()) self->turnToImg();
        },
        std::string("相册"), std::nullopt);
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("扫一扫"));
    TDXAppSettings::isCameraAvailable([weak](bool ok) {
        auto self = weak.lock();
        if (self && ok && !self->hadCleaned()) self->setup();
    });
}

void TDXVCScan::setup() {
    if (mReaderView) return;
    const auto screen = TDXBundle::mainScreenBounds();
    const CGRect square{CGPoint{(screen.width - kSquare) / 2, (screen.height - kSquare - 70) / 2},
                        CGSize{kSquare, kSquare}};
    auto scanner = std::make_shared<pf::ZBarImageScanner>();
    scanner->setConfig(pf::kZBarSymbologyI25, pf::kZBarConfigEnable, 0);
    auto source = cameraSource() ? cameraSource()() : nullptr;
    mReaderView = std::make_shared<pf::ZBarReaderView>(scanner, source);
    mReaderView->setFrame(view()->bounds());
    scannerRange = CGRect{CGPoint{square.origin.x - kRangeMargin, square.origin.y - kRangeMargin},
                          CGSize{kSquare + 2 * kRangeMargin, kSquare + 2 * kRangeMargin}};
    mReaderView->setScanCrop(getScanCrop(scannerRange, mReaderView->bounds()));
    mReaderView->tracksSymbols = false;
    mReaderView->readerDelegate = std::static_pointer_cast<TDXVCScan>(sharedController());
    mReaderView->allowsPinchZoom = false;
    mReaderView->torchMode = 0;
    mReaderView->setTag(kReaderTag);
    view()->addSubview(mReaderView);
    mReaderView->start();

    // Dim everything but the square.
    const CGSize size = view()->bounds().size;
    pf::UIGraphicsImageContext ctx(size, false, 0);
    auto& g = ctx.context();
    g.setFillColor(pf::UIColor::colorWithWhite(0, 0.3));
    g.beginPath();
    g.addRect(CGRect{CGPoint{0, 0}, size});
    g.addRect(CGRect{CGPoint{square.origin.x + 5, square.origin.y + 5},
                     CGSize{kSquare - 10, kSquare - 10}});
    g.fillPath(true);
    auto dim = std::make_shared<pf::UIImageView>(view()->bounds());
    dim->setImage(ctx.image());
    view()->addSubview(dim);

    auto frameImg = std::make_shared<pf::UIImageView>(square);
    frameImg->setImage(imageWithFileName("ic_scan_main_rentgle"));
    view()->addSubview(frameImg);
    auto clip = std::make_shared<pf::UIView>(CGRect{
        CGPoint{square.origin.x + 5, square.origin.y + 5}, CGSize{kSquare - 10, kSquare - 10}});
    clip->setClipsToBounds(true);
    view()->addSubview(clip);
    auto line = std::make_shared<pf::UIImageView>(clip->bounds());
    line->setImage(imageWithFileName("ic_scan_main_animat"));
    clip->addSubview(line);
    imgScanner = line;

    auto hint = std::make_shared<pf::UILabel>(
        CGRect{CGPoint{0, square.origin.y + kSquare + 50}, CGSize{screen.width, 20}});
    hint->setFont(TDXThemeConfig::sharedInstance().font_14());
    hint->setTextColor(pf::UIColor::whiteColor());
    hint->setTextAlignment(pf::NSTextAlignment::Center);
    hint->setText("将二维码放入框内，即可自动扫描");
    view()->addSubview(hint);
}

void TDXVCScan::scannerAnimation() {
    auto line = imgScanner.lock();
    if (!line) return;
    const double h = line->bounds().size.height;
    line->setFrame(CGRect{CGPoint{0, -h}, line->bounds().size});
    std::weak_ptr<TDXVCScan> weak = std::static_pointer_cast<TDXVCScan>(sharedController());
    pf::UIView::animate(
        1.25,
        [line, h] {
            line->setFrame(CGRect{CGPoint{0, 0}, CGSize{line->bounds().size.width, h}});
        },
        [weak](bool) {
            auto self = weak.lock();
            if (self && !self->stopAnimation && !self->hadCleaned()) self->scannerAnimation();
        });
}

void TDXVCScan::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    stopAnimation = false;
    scannerAnimation();
    if (mReaderView) {
        mReaderView->setScanCrop(CGRect{});
        mReaderView->start();
    }
}

void TDXVCScan::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    if (mReaderView) mReaderView->setScanCrop(getScanCrop(scannerRange, mReaderView->bounds()));
}

void TDXVCScan::viewWillDisappear(bool animated) {
    TDXViewController::viewWillDisappear(animated);
    stopAnimation = true;
    if (mReaderView) mReaderView->stop();
}

void TDXVCScan::cleanSelf() {
    if (hadCleaned()) return;
    if (mReaderView) {
        mReaderView->stop();
        mReaderView->removeFromSuperview();
        mReaderView.reset();
    }
    if (auto line = imgScanner.lock()) line->removeFromSuperview();
    stopAnimation = true;
    TDXViewController::cleanSelf();
}

void TDXVCScan::readerViewDidReadSymbols(pf::ZBarReaderView& reader,
                                         const std::vector<pf::ZBarSymbol>& symbols,
                                         const std::shared_ptr<pf::UIImage>&) {
    reader.stop();
    if (symbols.empty()) return;
    scanQRCodeWithString(pf::rereadShiftJISAsUTF8(symbols.front().data), this);
}

void TDXVCScan::turnToImg() {
    // One picture, taken whole: the code is read from what the user picked.
    auto stack =
        TDXVCPhotoList::albumStack(std::make_shared<pf::ALAssetsLibrary>(), true, 1, 5,
                                   std::static_pointer_cast<TDXVCScan>(sharedController()));
    presentViewController(stack, true, nullptr);
}

void TDXVCScan::sendImage(const std::shared_ptr<pf::UIImage>& image) {
    scanQRCode(image, this, [](bool found, std::shared_ptr<void>) {
        if (!found) TDXHUD::showWithText(std::string("不是二维码"));
    });
}

// ---- result screen

void TDXVCScanResult::viewDidLoad() {
    TDXViewController::viewDidLoad();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("扫描结果"));
    setup();
}

void TDXVCScanResult::setup() {
    if (scanResultType == 7) showPureText();
}

void TDXVCScanResult::showPureText() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    std::string warning = "已扫到以下内容，非" + scanAppName() +
                          "提供，请谨慎使用如需使用。如需使用，可通过长按操作获取内容";
    auto warn = std::make_shared<pf::UILabel>(CGRect{CGPoint{10, 81}, CGSize{w - 20, 60}});
    warn->setFont(theme.font_Content());
    warn->setTextColor(theme.color_Btn_Orange());
    warn->setNumberOfLines(0);
    warn->setTextAlignment(pf::NSTextAlignment::Center);
    warn->setText(warning);
    const CGSize ws = warn->sizeThatFits(CGSize{w - 20, 1000});
    warn->setFrame(CGRect{CGPoint{(w - ws.width) / 2, 81}, ws});
    view()->addSubview(warn);

    auto label = std::make_shared<pf::UILabel>(CGRect{CGPoint{0, 0}, CGSize{w - 20, 20}});
    label->setFont(theme.font_Content());
    label->setTextColor(theme.color_Title());
    label->setNumberOfLines(0);
    label->setTextAlignment(pf::NSTextAlignment::Center);
    label->setText(text);
    const double th = label->sizeThatFits(CGSize{w - 20, 10000}).height;
    auto box = std::make_shared<pf::UIView>(
        CGRect{CGPoint{10, 81 + ws.height + 15}, CGSize{w - 20, th + 10}});
    box->setBackgroundColor(pf::UIColor::whiteColor());
    box->layer().cornerRadius = 5;
    label->setFrame(box->bounds());
    box->addSubview(label);
    std::weak_ptr<TDXVCScanResult> weak =
        std::static_pointer_cast<TDXVCScanResult>(sharedController());
    auto press =
        std::make_shared<pf::UILongPressGestureRecognizer>([weak](pf::UIGestureRecognizer& g) {
            // Once when the press begins, not again while the finger stays down.
            auto self = weak.lock();
            if (self && g.state() == pf::UIGestureRecognizerState::Began) self->showMenu();
        });
    box->addGestureRecognizer(press);
    view()->addSubview(box);
}

void TDXVCScanResult::copyText() {
    pf::UIPasteboard::generalPasteboard().setString(text);
}

void TDXVCScanResult::showMenu() {
    TDXAlertView::alertWithView(alertView(), [](int64_t, bool) {});
    TDXAlertView::touchDismiss(true);
}

std::shared_ptr<pf::UIView> TDXVCScanResult::alertView() {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto menu = std::make_shared<pf::UIView>(CGRect{CGPoint{0, 0}, CGSize{270, 120}});
    std::weak_ptr<TDXVCScanResult> weak =
        std::static_pointer_cast<TDXVCScanResult>(sharedController());
    const std::pair<const char*, int64_t> items[] = {
        {"复制", kTagCopy}, {"转发", kTagForward}, {"取消", kTagCancel}};
    double y = 0;
    for (const auto& [title, tag] : items) {
        auto b = std::make_shared<pf::UIButton>();
        b->setFrame(CGRect{CGPoint{0, y}, CGSize{270, 40}});
        b->setBackgroundColor(pf::UIColor::whiteColor());
        b->setTitle(std::string(title), pf::UIControlStateNormal);
        b->setTitleColor(theme.color_333333(), pf::UIControlStateNormal);
        b->setTag(tag);
        auto line = std::make_shared<pf::UIView>(CGRect{CGPoint{0, 39.5}, CGSize{270, 0.5}});
        line->setBackgroundColor(theme.color_Separate());
        b->addSubview(line);
        b->addAction(pf::UIControlEventTouchUpInside, [weak, tag = tag](pf::UIControl&) {
            if (auto s = weak.lock()) s->btnClick(tag);
        });
        menu->addSubview(b);
        y += 40;
    }
    return menu;
}

void TDXVCScanResult::btnClick(int64_t tag) {
    if (tag == kTagCopy) {
        copyText();
    } else if (tag == kTagForward) {
        auto picker = TDXScreenRegistry::create("TDXVCSelectPlayer");
        std::weak_ptr<TDXVCScanResult> weak =
            std::static_pointer_cast<TDXVCScanResult>(sharedController());
        std::weak_ptr<pf::UIViewController> weakPicker = picker;
        using Picked = std::function<void(bool, const std::vector<std::shared_ptr<TDXData>>&)>;
        Picked block = [weak, weakPicker](bool cancelled,
                                          const std::vector<std::shared_ptr<TDXData>>& chosen) {
            if (auto s = weak.lock()) s->forwardChosen(cancelled, chosen, weakPicker);
        };
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(picker))
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
                std::map<std::string, std::any>{{"isSelfConsider", false},
                                                {"isMulti", true},
                                                {"maxSelCount", 9},
                                                {"selectType", 0},
                                                {"isPresent", true},
                                                {"needSelRoom", true},
                                                {"block", block}});
        if (picker) presentViewController(picker, true, nullptr);
    }
    TDXAlertView::dismiss();
}

void TDXVCScanResult::forwardChosen(bool cancelled,
                                    const std::vector<std::shared_ptr<TDXData>>& chosen,
                                    const std::weak_ptr<pf::UIViewController>& picker) {
    auto close = [picker] {
        if (auto p = picker.lock(); p && p->presentingViewController())
            p->dismissViewController(true);
    };
    if (cancelled || chosen.empty()) {
        close();
        return;
    }
    std::string question;
    if (auto room = std::dynamic_pointer_cast<TDXDataRoom>(chosen.front()))
        question = "确定转发消息到群‘" + room->roomNameText()->showText() + "’";
    else
        question = "确定转发消息给选中的" + std::to_string(chosen.size()) + "个人";
    std::vector<uint64_t> receivers;
    for (const auto& r : chosen) {
        if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(r))
            receivers.push_back(p->playerCode);
        else if (auto room = std::dynamic_pointer_cast<TDXDataRoom>(r))
            receivers.push_back(room->code);
    }
    std::weak_ptr<TDXVCScanResult> weak =
        std::static_pointer_cast<TDXVCScanResult>(sharedController());
    TDXAlertView::alertWithTitle(
        TDXAlertView::Title(question), std::nullopt,
        [weak, receivers, close](int64_t, bool isCancel) {
            auto s = weak.lock();
            if (!s || isCancel) return;
            auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kText, 0);
            media->text = s->text;
            TDXLAPIMsg::msgSendMedia(media, nullptr, receivers, [weak](uint32_t sent) {
                if (sent != 0)
                    TDXHUD::showWithType(0, std::string("转发成功"));
                else
                    TDXHUD::showWithText(std::string("发送失败！"));
                if (auto self = weak.lock()) self->pullBack();
            });
            TDXAlertView::dismiss();
            close();
        });
}
