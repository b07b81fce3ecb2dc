#include "client/messages/chat/TDXVCDocumentExplorer.h"

#include <iconv.h>

#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "client/messages/chat/TDXVChatCell.h"
#include "client/messages/chat/TDXVDocumentButton.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

using namespace TDXChatMetrics;

namespace {

std::optional<std::string> convertToUtf8(const std::string& bytes, const char* from) {
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

TDXVCDocumentExplorer::~TDXVCDocumentExplorer() {
    if (progressToken_) pf::NotificationCenter::defaultCenter().removeObserver(progressToken_);
}

std::optional<std::string> TDXVCDocumentExplorer::readText(const std::string& path) {
    auto bytes = pf::readFile(path);
    if (!bytes) return std::nullopt;
    for (const char* encoding : {"UTF-8", "GB18030", "GBK"})
        if (auto text = convertToUtf8(*bytes, encoding)) return text;
    return std::nullopt;
}

void TDXVCDocumentExplorer::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (msg && msg->hasMediaObject())
        TDXNavigationItem::setNewTitle(navigationItem(), msg->media()->documentName);
    setIsPopGuestureEnable(false);
    setup();
    setupData();
    std::weak_ptr<TDXVCDocumentExplorer> self = sharedAs<TDXVCDocumentExplorer>();
    progressToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        TDXVChatCell::kProgressChanged, nullptr, [self](const pf::Notification& n) {
            if (auto s = self.lock()) s->handleProgressChanged(n);
        });
}

void TDXVCDocumentExplorer::setup() {
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = screenWidth(), H = screenHeight();
    isNeedHidden = false;
    auto self = sharedAs<TDXVCDocumentExplorer>();

    auto doc = std::make_shared<pf::UIScrollView>(pf::CGRect(0, 0, W, H));
    doc->setBackgroundColor(t.color_ffffff());
    doc->setHidden(true);
    auto text = std::make_shared<pf::UILabel>(pf::CGRect(12, 12, W - 24, 0));
    text->setNumberOfLines(0);
    text->setFont(t.font_15());
    text->setTextColor(t.color_Title());
    doc->addSubview(text);
    view()->addSubview(doc);
    webView = doc;
    docText = text;
    std::weak_ptr<TDXVCDocumentExplorer> weak = self;
    auto tap = std::make_shared<pf::UITapGestureRecognizer>([weak](auto&) {
        if (auto s = weak.lock()) s->handleTap();
    });
    doc->addGestureRecognizer(tap);
    auto swipe = std::make_shared<pf::UISwipeGestureRecognizer>([weak](auto&) {
        if (auto s = weak.lock()) s->swipeTap();
    });
    swipe->direction =
        pf::UISwipeGestureRecognizerDirectionUp | pf::UISwipeGestureRecognizerDirectionDown;
    doc->addGestureRecognizer(swipe);

    auto bar = std::make_shared<pf::UIView>(pf::CGRect(0, H - 50, W, 50));
    bar->setBackgroundColor(t.color_ffffff());
    bar->setHidden(true);
    auto open = std::make_shared<pf::UIButton>(pf::CGRect(12, 5, W * 0.5, 40));
    open->layer().cornerRadius = 5;
    open->setBackgroundColor(t.color_Btn_Blue());
    open->setTitle(std::string("其它应用打开"), 0);
    open->setTitleColor(t.color_ffffff(), 0);
    open->setTag(kOpenTag);
    auto forward = std::make_shared<pf::UIButton>(pf::CGRect(W * 0.5 + 24, 5, W * 0.5 - 36, 40));
    forward->layer().cornerRadius = 5;
    forward->setBackgroundColor(t.color_ffffff());
    forward->setTitle(std::string("转发"), 0);
    forward->setTitleColor(t.color_Btn_Blue(), 0);
    forward->layer().borderWidth = 1.0;
    forward->layer().borderColor = t.color_eeeeee();
    forward->setTag(kForwardTag);
    for (auto& b : {open, forward}) {
        b->addTarget(self, &TDXVCDocumentExplorer::btnTap, pf::UIControlEventTouchUpInside);
        bar->addSubview(b);
    }
    view()->addSubview(bar);
    btnView = bar;

    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(W * 0.5 - 40, H * 0.5 - 110, 80, 80));
    icon->setImage(TDXChatArt::imageNamed("ic_default_file_unknow"));
    view()->addSubview(icon);
    imgView = icon;
    auto title = std::make_shared<pf::UILabel>(pf::CGRect(12, H * 0.5 - 10, W - 24, 20));
    title->setFont(t.font_Title());
    title->setTextColor(t.color_Title());
    title->setTextAlignment(pf::NSTextAlignment::Center);
    if (msg && msg->hasMediaObject()) title->setText(msg->media()->documentName);
    view()->addSubview(title);
    labTitle = title;
    auto download = std::make_shared<TDXVDocumentButton>(pf::CGRect(12, H * 0.5 + 30, W - 24, 40));
    download->addTarget(self, &TDXVCDocumentExplorer::buttonClicked,
                        pf::UIControlEventTouchUpInside);
    download->setBackgroundColorForState(t.color_Btn_Blue(), 0);
    download->setBackgroundColorForState(t.color_Btn_Orange(), pf::UIControlStateSelected);
    download->layer().cornerRadius = 5;
    download->layer().masksToBounds = true;
    view()->addSubview(download);
    btnDownload = download;
}

bool TDXVCDocumentExplorer::canShow() const {
    return msg && msg->hasMediaObject() && msg->media()->docCanOpened() &&
           msg->media()->documentType == "txt";
}

void TDXVCDocumentExplorer::setupData() {
    if (!msg || !msg->hasMediaObject()) return;
    auto& media = msg->media();
    auto file = media->fileName();
    needDownload = !file || !FileHelper::isFileExist(*file);
    if (auto b = btnDownload.lock())
        b->setDocumentTitle(needDownload ? "下载(" + media->sizeDesc() + ")" : "其它应用打开");
    if (!canShow()) return;
    hiddenViews(true);
    auto label = docText.lock();
    auto doc = webView.lock();
    if (!label || !doc) return;
    // Shown as text: markup characters in the file stay as they are.
    label->setText(readText(*file).value_or(std::string()));
    const pf::CGSize fit = label->sizeThatFits({doc->bounds().size.width - 24, 1e9});
    label->setFrame({12, 12, doc->bounds().size.width - 24, fit.height});
    doc->setContentSize({doc->bounds().size.width, fit.height + 24});
}

void TDXVCDocumentExplorer::hiddenViews(bool hidden) {
    for (auto v : std::initializer_list<std::shared_ptr<pf::UIView>>{
             btnDownload.lock(), imgView.lock(), labTitle.lock()})
        if (v) v->setHidden(hidden);
    if (auto d = webView.lock()) d->setHidden(!hidden);
    if (auto b = btnView.lock()) b->setHidden(!hidden);
}

void TDXVCDocumentExplorer::buttonClicked(pf::UIControl&) {
    if (!msg) return;
    if (!needDownload) return presentOpenInMenu();
    if (auto b = btnDownload.lock()) b->maskLayer->hidden = false;
    std::weak_ptr<TDXVCDocumentExplorer> self = sharedAs<TDXVCDocumentExplorer>();
    TDXLAPIMsg::msgMediaPull(msg, msg->media(), 2, [self](const TDXDataErrorPtr&) {
        // A failed pull leaves the file missing: the download title and mask stay.
        if (auto s = self.lock(); s && !s->hadCleaned()) s->setupData();
    });
}

std::function<bool(const std::string& path)>& TDXVCDocumentExplorer::openInHandler() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}

void TDXVCDocumentExplorer::presentOpenInMenu() {
    if (!msg || !msg->hasMediaObject()) return;
    auto file = msg->media()->fileName();
    if (!file) return;
    if (!openInHandler() || !openInHandler()(*file))
        TDXHUD::showWithText(std::string("没有可以打开此文件的应用"));
}

void TDXVCDocumentExplorer::btnTap(pf::UIControl& button) {
    if (button.tag() == kOpenTag) return presentOpenInMenu();
    if (button.tag() == kForwardTag && onForward) onForward(msg);
}

void TDXVCDocumentExplorer::handleTap() {
    isNeedHidden = !isNeedHidden;
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(isNeedHidden, true);
    pf::UIApplication::sharedApplication().setStatusBarHidden(isNeedHidden);
    auto bar = btnView.lock();
    if (!bar) return;
    const pf::CGRect f = bar->frame();
    if (isNeedHidden) {
        std::weak_ptr<pf::UIView> weak = bar;
        pf::UIView::animate(
            0.25,
            [bar, f] {
                bar->setFrame({f.origin.x, f.origin.y + 50, f.size.width, f.size.height});
            },
            [weak](bool) {
                if (auto b = weak.lock()) b->setHidden(true);
            });
    } else {
        bar->setHidden(false);
        pf::UIView::animate(0.25, [bar, f] {
            bar->setFrame({f.origin.x, f.origin.y - 50, f.size.width, f.size.height});
        });
    }
}

void TDXVCDocumentExplorer::swipeTap() {
    if (!isNeedHidden) handleTap();
}

void TDXVCDocumentExplorer::handleProgressChanged(const pf::Notification& n) {
    const auto* media = n.info<std::shared_ptr<TDXDataMedia>>("object");
    // Another message's transfer is none of this document's business.
    if (!media || !*media || !msg || (*media)->msgCode != msg->msgCode) return;
    auto b = btnDownload.lock();
    if (!b) return;
    const uint32_t p = (*media)->progress;
    b->setProgress(p);
    if (p == 100) buttonClicked(*b);
}

void TDXVCDocumentExplorer::cleanSelf() {
    if (hadCleaned()) return;
    if (progressToken_) pf::NotificationCenter::defaultCenter().removeObserver(progressToken_);
    progressToken_ = 0;
    for (auto v : std::initializer_list<std::shared_ptr<pf::UIView>>{
             imgView.lock(), btnDownload.lock(), labTitle.lock()})
        if (v) v->removeFromSuperview();
    msg.reset();
    TDXViewController::cleanSelf();
}
