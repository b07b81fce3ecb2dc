#include "client/shell/web/TDXVCWeb.h"

#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXSmallRecords.h"
#include "client/core/TDXTLV.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/URLHelper.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/web/TDXStackManager.h"
#include "client/shell/web/TDXWebShared.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/number.h"
#include "platform/dispatch/queue.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;
namespace Nav = TDXNavigationItem;

namespace {

const char* kNotifyWeChat = "Notification_WechatSharedChanged";

bool isPaperKind(uint8_t kind) {
    return kind == 1 || kind == 8 || kind == 9;
}
bool keepsBars(uint8_t kind) {
    return kind == 0 || kind == 8 || kind == 9;
}

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(b, e - b + 1);
}

std::string queryOf(const std::string& url) {
    size_t q = url.find('?');
    if (q == std::string::npos) return {};
    size_t hash = url.find('#', q);
    return url.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1);
}

}  // namespace

TDXWebShareHooks& TDXWebShareHooks::shared() {
    static TDXWebShareHooks hooks;
    return hooks;
}

TDXWebSettings& TDXWebSettings::shared() {
    static TDXWebSettings settings;
    return settings;
}

TDXVCWeb::TDXVCWeb() = default;

TDXVCWeb::~TDXVCWeb() {
    for (auto t : observers_) NotificationCenter::defaultCenter().removeObserver(t);
}

std::weak_ptr<TDXVCWeb> TDXVCWeb::weakWeb() {
    return std::static_pointer_cast<TDXVCWeb>(sharedController());
}

std::vector<std::string> TDXVCWeb::bridgeFunctionNames() {
    return {"closeWebView", "copyString", "codeString",   "entityEmployeeString",
            "openMap",      "setCaseId",  "setCaseAnswer"};
}

// ----- intake -----

void TDXVCWeb::setWebType(uint8_t kind) {
    std::string base = TDXWebShared::portalBase();
    switch (kind) {
        case 16:
            setWebUrl(base + "/resources/page/protocal_phone.html");
            webType_ = 0;
            break;
        case 17:
            setWebUrl(base + "/family/help/m/menu/1");
            webType_ = 0;
            break;
        case 18:
            setWebUrl(base + "/family/help/m/menu/2");
            webType_ = 0;
            break;
        default:
            webType_ = kind;
    }
}

void TDXVCWeb::setWebUrl(const std::string& url) {
    std::string base = TDXWebShared::portalBase();
    if (url.starts_with(base + "/portal/mobile/gift")) {
        size_t skip = (base + "/portal/mobile/gift/detail/").size();
        code = uint64_t(pf::longLongValue(url.size() > skip ? url.substr(skip) : std::string()));
        webType_ = 5;
        return;
    }
    if (URLHelper::getWebType(url) != 0) {
        webUrl_ = url;
        return;
    }
    auto query = URLHelper::dictionaryFromQuery(queryOf(url));
    auto paper = query.find("paperCode");
    if (paper == query.end()) {
        webUrl_ = url;
        return;
    }
    code = uint64_t(pf::longLongValue(paper->second));
    auto element = query.find("elementCode");
    elmentCode = element == query.end() ? 0 : uint64_t(pf::longLongValue(element->second));
    webType_ = 8;
    webUrl_.clear();
}

// ----- life cycle -----

void TDXVCWeb::viewDidLoad() {
    // Openers that reach the browser by class name hand the address over as a parameter.
    if (mDicParam) {
        auto it = mDicParam->find("webUrl");
        if (it != mDicParam->end())
            if (auto* url = std::any_cast<std::string>(&it->second)) setWebUrl(*url);
    }
    TDXViewController::viewDidLoad();
    setup();
    setupFailed();
}

void TDXVCWeb::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    if (!didViewLoad) {
        setupData();
        didViewLoad = true;
        return;
    }
    if (!keepsBars(webType_) && webType_ != 10) hideNavBarAndStatusBar(true);
}

void TDXVCWeb::setStartTitle() {
    auto& item = navigationItem();
    if (webType_ == 8) {
        auto issuer = TDXWebShared::issuer();
        Nav::setNewTitle(item, issuer ? issuer->issuerNamePaper : std::string());
    } else if (webType_ == 15) {
        Nav::setNewTitle(item, std::string("管理中心"));
    } else {
        Nav::setLoading(item, true);
        Nav::setNewTitle(item, std::string("加载中..."));
    }
}

void TDXVCWeb::setup() {
    popGestureMaxStartX = 30;
    double w = TDXWebShared::screenWidth();
    if (!keepsBars(webType_)) {
        auto bar = std::make_shared<UIView>(CGRect(0, 0, w, 20));
        bar->setBackgroundColor(colorWithARGBString("#21292c"));
        bar->setHidden(true);
        view()->addSubview(bar);
        statusBarView_ = bar;
    }
    setStartTitle();
    setupWebView();
}

void TDXVCWeb::setupWebView() {
    auto& theme = TDXThemeConfig::sharedInstance();
    double w = TDXWebShared::screenWidth(), h = TDXWebShared::screenHeight();
    auto web = std::make_shared<UIWebView>(view()->bounds());
    web->scalesPageToFit = true;
    web->setBackgroundColor(theme.color_Bg_VC());
    web->delegate = std::static_pointer_cast<UIWebViewDelegate>(weakWeb().lock());
    auto press = std::make_shared<UnpreventableUILongPressGestureRecognizer>();
    press->minimumPressDuration = 1.0;
    press->allowableMovement = 20;
    std::weak_ptr<TDXVCWeb> weak = weakWeb();
    press->addAction([weak](UIGestureRecognizer& g) {
        auto self = weak.lock();
        if (!self || g.state() != UIGestureRecognizerState::Began || !self->webView()) return;
        self->handleLongPress(g.locationInView(self->webView()));
    });
    web->addGestureRecognizer(press);
    view()->insertSubview(web, 0);
    webView_ = web;

    auto progress = std::make_shared<UIProgressView>(CGRect(0, h - 2, w, 2));
    progress->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                  UIViewAutoresizingFlexibleTopMargin);
    view()->addSubview(progress);
    progressView_ = progress;
}

void TDXVCWeb::setupFailed() {
    auto& theme = TDXThemeConfig::sharedInstance();
    double w = TDXWebShared::screenWidth(), h = TDXWebShared::screenHeight();
    auto error = std::make_shared<UIView>(view()->bounds());
    error->setHidden(true);
    auto image = std::make_shared<UIImageView>(CGRect((w - 108) / 2, (h - 108) / 2 - 40, 108, 108));
    image->setImage(imageWithFileName("ic_error_empty_net"));
    error->addSubview(image);
    auto label = std::make_shared<UILabel>(CGRect(15, image->frame().maxY() + 15, w - 30, 20));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setTextColor(theme.color_Text());
    label->setFont(theme.font_Title());
    label->setText("难道是网络走飘了？");
    error->addSubview(label);
    std::weak_ptr<TDXVCWeb> weak = weakWeb();
    auto button = [&](const char* title, int64_t tag, double x) {
        auto b = std::make_shared<UIButton>(CGRect(x, label->frame().maxY() + 15, 40, 20));
        customStyleWithColor(*b, theme.color_16a8ef(), 2);
        b->setTitle(std::string(title), UIControlStateNormal);
        b->setTitleColor(theme.color_ffffff(), UIControlStateNormal);
        b->setTitleFont(theme.font_Button());
        b->setTag(tag);
        b->addAction(UIControlEventTouchUpInside, [weak](UIControl& sender) {
            if (auto self = weak.lock()) self->btnClick(sender);
        });
        error->addSubview(b);
    };
    button("返回", kTagErrorBack, w / 2 - 55);
    button("刷新", kTagErrorRefresh, w / 2 + 15);
    view()->addSubview(error);
    errorView_ = error;
}

void TDXVCWeb::btnClick(UIControl& sender) {
    if (sender.tag() == kTagErrorBack) {
        pullBackWeb();
    } else if (sender.tag() == kTagErrorRefresh) {
        if (auto e = errorView()) e->setHidden(true);
        if (auto w = webView()) w->setHidden(false);
        setupData();
    }
}

void TDXVCWeb::setupData() {
    isAllowTransmit = true;
    auto& item = navigationItem();
    std::weak_ptr<TDXVCWeb> weak = weakWeb();
    if (trimmed(webUrl_).empty() && webType_ == 0) {
        if (auto e = errorView()) e->setHidden(false);
        if (auto w = webView()) w->setHidden(true);
        Nav::setLoading(item, false);
        Nav::setNewTitle(item, std::string("链接为空"));
        Nav::setItemWithTarget(
            item, false,
            [weak] {
                if (auto self = weak.lock()) self->dismiss();
            },
            std::string("关闭"), std::nullopt);
        return;
    }
    if (!webUrl_.empty()) {
        request_ = URLRequest::withURL(trimmed(webUrl_), 5);
        if (auto w = webView()) w->loadRequest(*request_);
        return;
    }
    std::shared_ptr<TDXTLV> tlv;
    switch (webType_) {
        case 1:
            tlv = TDXLAPIPublic::getWorkCircleWebData(1, 0, code, 0, type);
            break;
        case 2:
            tlv = TDXLAPIPublic::getWorkCircleWebData(2, code, 0, 0, type);
            break;
        case 5:
            tlv = TDXLAPIPublic::getWorkCircleWebData(5, code, 0, 0, type);
            break;
        case 8:
            tlv = TDXLAPIPublic::getWorkCircleWebData(8, code, elmentCode, 0, type);
            break;
        case 9:
            tlv = TDXLAPIPublic::getWorkCircleWebData(9, code, elmentCode, linkCode, 0);
            break;
        case 10:
            tlv = TDXLAPIPublic::getWorkCircleWebData(10, 0, elmentCode, 0, 0);
            break;
        case 11:
            tlv = TDXLAPIPublic::getSenceData(type, ID, category);
            break;
        case 12:
            tlv = TDXLAPIPublic::getWorkCircleWebData(12, 0, 0, 0, type);
            break;
        case 13:
            tlv = TDXLAPIPublic::getWorkCircleWebData(13, code, 0, 0, 0);
            break;
        case 19:
            tlv = TDXLAPIPublic::getWorkCircleWebData(19, code, 0, 0, type);
            break;
        default:
            tlv = TDXLAPIPublic::getWebData(webType_);
            break;
    }
    if (webType_ == 8) Nav::setLoading(item, true);
    if (webType_ == 8 || webType_ == 9) applyPaper(elmentCode, code);
    TDXLAPIPublic::encryptTlvData(tlv, [weak](const TDXDataErrorPtr& e) {
        auto self = weak.lock();
        if (!self || self->hadCleaned()) return;
        if (!e->succeed()) {
            if (auto p = self->progressView()) p->setProgress(0, true);
            TDXHUD::showWithText(e->errDesc());
            return;
        }
        static const char kHex[] = "0123456789ABCDEF";
        std::string hex;
        if (e->tlvResult)
            for (uint8_t b : e->tlvResult->tlvData()) {
                hex += kHex[b >> 4];
                hex += kHex[b & 15];
            }
        URLRequest r = URLRequest::withURL(TDXWebShared::portalBase() + "/portal/public/m", 5);
        r.method = "POST";
        r.body = "token=" + hex;
        r.headers["Content-Type"] = "application/x-www-form-urlencoded";
        self->request_ = r;
        if (auto w = self->webView()) w->loadRequest(r);
    });
}

void TDXVCWeb::applyPaper(uint64_t owner, uint64_t paperCode) {
    // The answer keeps the screen until it comes; the right item is only touched while shown.
    auto self = std::static_pointer_cast<TDXVCWeb>(sharedController());
    TDXLAPIPublic::getPaperWithType(
        2, owner, paperCode, [self](std::shared_ptr<TDXDataPaper> paper, const TDXDataErrorPtr& e) {
            if (!e || !e->succeed() || !paper) return;
            self->isAllowTransmit = paper->tranfer;
            if (!paper->tranfer && !self->hadCleaned()) self->showRefreshItem();
        });
}

void TDXVCWeb::showRefreshItem() {
    std::weak_ptr<TDXVCWeb> weak = weakWeb();
    Nav::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto self = weak.lock()) self->reloadWeb();
        },
        std::nullopt, std::string("ic_navi_refresh"));
}

void TDXVCWeb::cleanSelf() {
    if (hadCleaned()) return;
    if (auto w = webView()) {
        // Detached first: the blank page's load must not reach a screen being torn down.
        w->delegate.reset();
        w->removeScriptFunctions();
        w->loadRequest(URLRequest::withURL("about:blank"));
    }
    webView_.reset();
    if (auto p = progressView()) p->removeFromSuperview();
    progressView_.reset();
    errorView_.reset();
    request_.reset();
    Nav::setItemWithTarget(navigationItem(), false, nullptr, std::nullopt, std::nullopt);
    Nav::setNewTitle(navigationItem(), std::string());
    for (auto t : observers_) NotificationCenter::defaultCenter().removeObserver(t);
    observers_.clear();
    TDXViewController::cleanSelf();
}

// ----- web view -----

void TDXVCWeb::webViewDidStartLoad(UIWebView&) {
    Nav::setLoading(navigationItem(), true);
}

void TDXVCWeb::webViewDidFinishLoad(UIWebView&) {
    if (hadCleaned()) return;
    Nav::setLoading(navigationItem(), false);
    setNavigationBar();
    TDXHUD::dismiss();
    installBridge();
    setLeftItem();
}

void TDXVCWeb::webViewDidFailLoad(UIWebView&, int errorCode, const std::string&) {
    if (hadCleaned() || errorCode == kWebErrorCancelled ||
        errorCode == kWebErrorFrameLoadInterrupted)
        return;
    Nav::setLoading(navigationItem(), false);
    hideNavBarAndStatusBar(false);
}

void TDXVCWeb::webViewProgress(UIWebView&, double fraction) {
    if (auto p = progressView()) p->setProgress(float(fraction), true);
}

void TDXVCWeb::setLeftItem() {
    std::weak_ptr<TDXVCWeb> weak = weakWeb();
    auto& item = navigationItem();
    auto* nav = navigationController();
    if (webView() && webView()->canGoBack()) {
        Nav::setWebLeftItemWithTarget(
            item,
            [weak] {
                if (auto self = weak.lock()) self->webGoBack();
            },
            [weak] {
                if (auto self = weak.lock()) self->pullBackWeb();
            });
    } else if (nav && nav->viewControllers().size() > 1) {
        Nav::setItemWithTarget(
            item, true,
            [weak] {
                if (auto self = weak.lock()) self->pullBackWeb();
            },
            TDXBundle::localizedString("actBack"), std::string("ic_navi_back"));
    } else {
        Nav::setItemWithTarget(item, true, nullptr, std::nullopt, std::nullopt);
    }
}

// ----- actions -----

void TDXVCWeb::webGoBack() {
    if (webView() && webView()->canGoBack())
        webView()->goBack();
    else
        pullBackWeb();
}

void TDXVCWeb::pullBackWeb() {
    auto* nav = navigationController();
    if (!nav || nav->viewControllers().size() < 2) {
        // At the root of its stack (a tab): a fresh web view loads the page again.
        if (auto w = webView()) {
            w->delegate.reset();
            w->removeFromSuperview();
        }
        if (auto p = progressView()) p->removeFromSuperview();
        webView_.reset();
        setupWebView();
        setupData();
        isNewCreated = true;
        if (nav) nav->dismissViewController(true);
    } else {
        nav->popViewController(true);
    }
    if (nav) nav->setNavigationBarHidden(false);
}

void TDXVCWeb::reloadWeb() {
    if (auto w = webView()) w->reload();
}

void TDXVCWeb::dismiss() {
    dismissViewController(true);
}

std::string TDXVCWeb::currentAddress() const {
    auto* w = webView();
    if (!w) return {};
    std::string url = w->currentURL();
    if (url.empty() && request_) url = request_->url;
    return url;
}

std::string TDXVCWeb::getLink() const {
    std::string link = currentAddress();
    size_t cut = link.find(";jsessionid");
    if (cut != std::string::npos) {
        size_t rest = link.find('?', cut);
        if (rest == std::string::npos) rest = link.find('/', cut);
        link =
            link.substr(0, cut) + (rest == std::string::npos ? std::string() : link.substr(rest));
    }
    return proLink(link);
}

std::string TDXVCWeb::proLink(const std::string& link) const {
    if (URLHelper::getWebType(link) != 0) return link;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "/portal/paper/getPublicAuditPaper?paperCode=%lld&elementCode=%lld",
                  static_cast<long long>(code),
                  static_cast<long long>(TDXCode::getCodeWithVeltoType(2, code)));
    return TDXWebShared::portalBase() + buf;
}

// ----- bars -----

bool TDXVCWeb::isServiceProtocal() const {
    std::string a = currentAddress();
    return contains(a, "/resources/page/protocal_phone.html") ||
           contains(a, TDXWebSettings::shared().orgAgreementPage);
}

void TDXVCWeb::setNavigationBar() {
    std::string a = currentAddress();
    std::string p = TDXWebShared::portalBase();
    const auto& settings = TDXWebSettings::shared();
    bool onPortal = contains(a, p);
    bool auditPaper = contains(a, "/portal/paper/getAuditPaper?");
    if (!onPortal) {
        hideNavBarAndStatusBar(false);
    } else {
        bool fixedPage = false;
        for (const std::string& page :
             {std::string("/resources/page/protocal_phone.html"),
              std::string("/resources/page/rule_introduction.html"), settings.fishCubHelpPage,
              std::string("/family/help/m/menu/1"), std::string("/family/help/m/menu/2")})
            fixedPage |= contains(a, page);
        if (fixedPage) {
            hideNavBarAndStatusBar(false);
        } else if (!keepsBars(webType_) && !(auditPaper && webType_ != 1 && webType_ != 15)) {
            hideNavBarAndStatusBar(true);
        } else {
            hideNavBarAndStatusBar(false);
        }
        if (webType_ == 10 && auditPaper) {
            auto query = URLHelper::dictionaryFromQuery(queryOf(a));
            auto paper = query.find("paperCode");
            if (paper != query.end()) {
                auto element = query.find("elementCode");
                applyPaper(
                    element == query.end() ? 0 : uint64_t(pf::longLongValue(element->second)),
                    uint64_t(pf::longLongValue(paper->second)));
            }
        }
    }
}

void TDXVCWeb::hideNavBarAndStatusBar(bool hide) {
    auto* nav = navigationController();
    if (nav) nav->setNavigationBarHidden(hide, false);
    if (auto bar = statusBarView()) bar->setHidden(!hide);
    double w = TDXWebShared::screenWidth(), h = TDXWebShared::screenHeight();
    if (auto web = webView()) {
        if (hide)
            web->setFrame(CGRect(0, 20, w, h - 20));
        else if (!keepsBars(webType_) && webType_ != 1)
            web->setFrame(CGRect(0, 64, w, h - 20 - 44));
        else if (nav && nav->viewControllers().size() == 1 && isNewCreated)
            web->setFrame(CGRect(0, 64, w, h - 20 - 44 - 49));
        else
            web->setFrame(CGRect(0, 0, w, h));
    }

    std::string a = currentAddress();
    std::string p = TDXWebShared::portalBase();
    auto& item = navigationItem();
    std::string pageTitle = webView() ? webView()->documentTitle() : std::string();
    if (!hide && isPaperKind(webType_) && contains(a, p)) {
        auto issuer = TDXWebShared::issuer();
        Nav::setNewTitle(item, issuer ? issuer->issuerNamePaper : std::string());
    } else {
        Nav::setNewTitle(item, pageTitle);
    }

    std::weak_ptr<TDXVCWeb> weak = weakWeb();
    bool agreement = isServiceProtocal();
    if (!isShowOnWindow && !agreement && !isHideRightItem) {
        Nav::setItemWithTarget(
            item, false,
            [weak] {
                if (auto self = weak.lock()) self->optionClick();
            },
            std::nullopt, std::string("ic_navi_more"));
    }
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    if (agreement || (issuer && !issuer->urlLaw.empty() && a == issuer->urlLaw) ||
        a == p + "/resources/page/rule_introduction.html") {
        Nav::setItemWithTarget(
            item, false,
            [weak] {
                if (auto self = weak.lock()) self->dismiss();
            },
            std::string("关闭"), std::nullopt);
    }
    if (!isAllowTransmit && URLHelper::getWebType(a) == 0) showRefreshItem();
    if (!contains(a, p)) {
        for (const auto& domain : TDXWebSettings::shared().paymentDomains) {
            if (!domain.empty() && contains(a, domain)) {
                Nav::setNewTitle(item, std::string("订单支付"));
                Nav::setItemWithTarget(item, false, nullptr, std::nullopt, std::nullopt);
                break;
            }
        }
        if (isPaperKind(webType_))
            Nav::setItemWithTarget(item, false, nullptr, std::nullopt, std::nullopt);
    }
    if (agreement) Nav::setNewTitle(item, std::string("服务协议"));
}

// ----- script bridge -----

void TDXVCWeb::installBridge() {
    auto* web = webView();
    if (!web || noScriptBridge) return;
    std::weak_ptr<TDXVCWeb> weak = weakWeb();
    // Every call does its work on the main queue, where the screen may be gone already.
    auto later = [weak](std::function<void(TDXVCWeb&)> work) {
        mainQueue()->async([weak, work] {
            auto self = weak.lock();
            if (self && !self->hadCleaned()) work(*self);
        });
    };
    std::map<std::string, UIWebView::ScriptFunction> functions;
    functions["closeWebView"] = [later](const Json&) {
        later([](TDXVCWeb& s) { s.pullBackWeb(); });
    };
    functions["copyString"] = [](const Json& args) {
        for (size_t i = 0; args.is_array() && i < args.size(); ++i)
            UIPasteboard::generalPasteboard().setString(pf::scriptArgText(args, i));
    };
    functions["codeString"] = [later](const Json& args) {
        auto card = pf::scriptArgJson(args, 0);
        uint64_t element = 0;
        int64_t kind = 2;
        if (card && card->is_object()) {
            element = uint64_t(pf::jsonInt(*card, "elementCode", 0));
            kind = pf::jsonInt(*card, "type", 0) == 4 ? 8 : 2;
        }
        later([element, kind](TDXVCWeb& s) {
            auto* nav = s.navigationController();
            if (!nav) return;
            auto screen = TDXScreenRegistry::create("TDXVCQRCard");
            if (auto base = std::dynamic_pointer_cast<TDXViewController>(screen)) {
                base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
                (*base->mDicParam)["cardType"] = kind;
                (*base->mDicParam)["code"] = element;
            }
            nav->pushViewController(screen, true);
        });
    };
    functions["entityEmployeeString"] = [later](const Json& args) {
        uint64_t entity = uint64_t(pf::scriptArgInt64(args, 0));
        later([entity](TDXVCWeb& s) { s.deelWebManager(entity); });
    };
    functions["openMap"] = [weak](const Json& args) {
        double longitude = pf::scriptArgNumber(args, 0);
        double latitude =
            args.is_array() && args.size() > 1 ? pf::scriptArgNumber(args, args.size() - 1) : 0;
        // The picker's delegate is this screen: it is held until the picker is up.
        auto self = weak.lock();
        mainQueue()->async([self, longitude, latitude] {
            if (!self || self->hadCleaned() || !self->navigationController()) return;
            auto screen = TDXScreenRegistry::create("TDXVCLocation");
            if (auto base = std::dynamic_pointer_cast<TDXViewController>(screen)) {
                base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
                if (longitude != 0 && latitude != 0) {
                    (*base->mDicParam)["longitude"] = longitude;
                    (*base->mDicParam)["latitude"] = latitude;
                }
            }
            self->navigationController()->pushViewController(screen, true);
        });
    };
    functions["setCaseId"] = [later](const Json& args) {
        int64_t n = pf::scriptArgInt64(args, 0);
        later([n](TDXVCWeb& s) {
            if (s.block) s.block(n);
            if (auto* nav = s.navigationController()) nav->popViewController(true);
        });
    };
    functions["setCaseAnswer"] = [later](const Json& args) {
        int64_t n = pf::scriptArgInt64(args, 0);
        later([n](TDXVCWeb& s) {
            if (s.block) s.block(n);
        });
    };
    web->setScriptFunctions(std::move(functions), TDXWebShared::bridgeOrigin());
}

void TDXVCWeb::locationSendWithLatitude(double latitude, double longitude,
                                        const std::string& desc) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%.6f, %.6f, ", longitude, latitude);
    if (auto* w = webView())
        w->evaluateJavaScript("selectMapPosition(" + std::string(numbers) +
                              javaScriptStringLiteral(desc) + ")");
}

// ----- options and sharing -----

TDXWebShareHooks::LinkCard TDXVCWeb::linkCard() const {
    TDXWebShareHooks::LinkCard card;
    card.urlLink = currentAddress();
    card.urlTitle = webView() ? webView()->documentTitle() : std::string();
    card.urlFrom = TDXClientEnv::loginAccountCode();
    card.webType = webType_;
    card.paperCode = code;
    card.entityCode = elmentCode;
    return card;
}

bool TDXVCWeb::isStudyPaper(const std::string& html) {
    size_t start = html.find("答题");
    if (start == std::string::npos) return false;
    std::string rest = html.substr(start);
    return contains(rest, "A.") && contains(rest, "答对") && contains(rest, "答错");
}

const char* TDXVCWeb::descriptionScript() {
    return "(function(){var m=document.getElementsByTagName('meta'),k='';"
           "for(var i=0;i<m.length;i++){var n=(m[i].getAttribute('name')||'').toLowerCase(),"
           "c=m[i].getAttribute('content')||'';if(n.indexOf('desc')>=0&&c)return c;}"
           "for(var j=0;j<m.length;j++){var n2=(m[j].getAttribute('name')||'').toLowerCase();"
           "if(n2.indexOf('keyword')>=0)k=m[j].getAttribute('content')||'';}return k;})()";
}

void TDXVCWeb::readPage(std::function<void(TDXWebShareHooks::LinkCard, const std::string&)> done) {
    auto* web = webView();
    if (!web) return;
    std::weak_ptr<TDXVCWeb> weak = weakWeb();
    web->evaluateJavaScript(descriptionScript(), [weak, done](std::optional<std::string> desc) {
        auto self = weak.lock();
        if (!self || self->hadCleaned() || !self->webView()) return;
        TDXWebShareHooks::LinkCard card = self->linkCard();
        card.urlDesc = desc.value_or("");
        self->webView()->evaluateJavaScript("document.documentElement.innerHTML",
                                            [weak, done, card](std::optional<std::string> html) {
                                                auto me = weak.lock();
                                                if (me && !me->hadCleaned())
                                                    done(card, html.value_or(""));
                                            });
    });
}

void TDXVCWeb::optionClick() {
    if (TDXClientEnv::isOffline()) {
        TDXHUD::showWithText(std::string("已下线不能进行此操作"));
        return;
    }
    auto panel = std::make_shared<TDXVWebOption>(TDXVWebOption::browserFrame(),
                                                 linkCode != 0 ? 9 : webType_);
    std::weak_ptr<TDXVCWeb> weak = weakWeb();
    panel->block = [weak](bool isTop, std::optional<TDXWebOptionId> id,
                          const std::optional<std::string>&) {
        if (auto self = weak.lock()) self->handleOption(isTop, id);
        TDXAlertView::dismiss();
    };
    TDXAlertView::actionSheetWithView(panel, true, [](int64_t, bool) {});
}

void TDXVCWeb::handleOption(bool, std::optional<TDXWebOptionId> id) {
    if (!id) return;
    auto& hooks = TDXWebShareHooks::shared();
    auto* nav = navigationController();
    switch (*id) {
        case TDXWebOptionId::CopyLink: {
            std::string link = getLink();
            if (trimmed(link).empty()) return;
            UIPasteboard::generalPasteboard().setString(link);
            TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("链接已拷贝到剪切板"));
            return;
        }
        case TDXWebOptionId::Refresh:
            reloadWeb();
            return;
        case TDXWebOptionId::OpenInBrowser:
            UIApplication::sharedApplication().openURL(proLink(currentAddress()));
            return;
        case TDXWebOptionId::SendToFriend: {
            if (!hooks.sendToFriend || !nav) return;
            std::weak_ptr<TDXVCWeb> weak = weakWeb();
            readPage([weak](TDXWebShareHooks::LinkCard card, const std::string&) {
                auto self = weak.lock();
                auto& h = TDXWebShareHooks::shared();
                if (self && h.sendToFriend && self->navigationController())
                    h.sendToFriend(*self->navigationController(), card);
            });
            return;
        }
        case TDXWebOptionId::ShareFriendZone:
        case TDXWebOptionId::SharePartZone:
        case TDXWebOptionId::ShareWorkZone: {
            if (!hooks.sendToCircle || !nav) return;
            uint8_t zone = *id == TDXWebOptionId::ShareFriendZone ? 0
                           : *id == TDXWebOptionId::SharePartZone ? 1
                                                                  : 2;
            std::weak_ptr<TDXVCWeb> weak = weakWeb();
            readPage([weak, zone](TDXWebShareHooks::LinkCard card, const std::string& html) {
                auto self = weak.lock();
                auto& h = TDXWebShareHooks::shared();
                if (!self || !h.sendToCircle || !self->navigationController()) return;
                // A portal paper page is shared as a paper: a study paper when it asks questions.
                if (URLHelper::getWebType(self->currentAddress()) == 0)
                    card.webType = isStudyPaper(html) ? 9 : 8;
                h.sendToCircle(*self->navigationController(), card, zone);
            });
            return;
        }
        case TDXWebOptionId::WeChatChat:
            shareToWeChat(false);
            return;
        case TDXWebOptionId::WeChatMoments:
            shareToWeChat(true);
            return;
    }
}

void TDXVCWeb::shareToWeChat(bool moments) {
    if (observers_.empty()) {
        std::weak_ptr<TDXVCWeb> weak = weakWeb();
        observers_.push_back(NotificationCenter::defaultCenter().addObserver(
            kNotifyWeChat, nullptr, [weak](const Notification& n) {
                if (auto self = weak.lock()) self->handleWeChatSharedChanged(n);
            }));
    }
    auto& hooks = TDXWebShareHooks::shared();
    if (!hooks.weChatInstalled || !hooks.weChatInstalled()) {
        TDXHUD::showWithText(std::string("您未安装微信，请先下载微信"));
        return;
    }
    if (!hooks.weChatSupportsShare || !hooks.weChatSupportsShare()) {
        TDXHUD::showWithText(std::string("当前版本微信不支持分享，请下载微信最新版本"));
        return;
    }
    TDXWebShareHooks::LinkCard card = linkCard();
    card.urlLink = getLink();
    if (!hooks.weChatSend || !hooks.weChatSend(card, moments ? 1 : 0))
        TDXHUD::showWithType(TDXHUD::TypeFailure, std::string("分享失败"));
    else
        TDXHUD::dismiss();
}

void TDXVCWeb::handleWeChatSharedChanged(const Notification& n) {
    // The application delegate posts a dictionary: "result" (1 or 0), "errDesc" and "type".
    const auto* info = notificationObject<std::map<std::string, std::any>>(n);
    if (!info) return;
    bool ok = false;
    if (auto it = info->find("result"); it != info->end()) {
        if (const int* i = std::any_cast<int>(&it->second)) ok = *i != 0;
        if (const bool* b = std::any_cast<bool>(&it->second)) ok = *b;
    }
    if (ok) {
        TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("分享成功"));
        return;
    }
    std::string text = "分享失败";
    if (auto it = info->find("errDesc"); it != info->end())
        if (const std::string* s = std::any_cast<std::string>(&it->second)) text = *s;
    TDXHUD::showWithType(TDXHUD::TypeFailure, text);
}

void TDXVCWeb::handleLongPress(CGPoint point) {
    auto* web = webView();
    if (!web) return;
    char script[128];
    std::snprintf(script, sizeof script, "document.elementFromPoint(%f, %f).src", point.x, point.y);
    std::weak_ptr<TDXVCWeb> weak = weakWeb();
    web->evaluateJavaScript(script, [weak](std::optional<std::string> source) {
        auto self = weak.lock();
        if (!self || self->hadCleaned() || !source || source->empty()) return;
        std::string src = *source;
        TDXAlertView::actionSheetWithTitle(
            std::string(), {"保存图片", "识别二维码", "取消"}, [weak, src](int64_t index, bool) {
                auto self = weak.lock();
                TDXAlertView::dismiss();
                if (!self || (index != 0 && index != 1)) return;
                auto& hooks = TDXWebShareHooks::shared();
                std::optional<std::string> bytes =
                    hooks.cachedImage ? hooks.cachedImage(src) : std::nullopt;
                if (index == 0) {
                    if (!bytes || !hooks.saveImage) {
                        TDXHUD::showWithType(TDXHUD::TypeFailure, std::string("保存失败"));
                        return;
                    }
                    hooks.saveImage(*bytes, [](bool ok) {
                        TDXHUD::showWithType(ok ? TDXHUD::TypeSuccess : TDXHUD::TypeFailure,
                                             std::string(ok ? "保存成功" : "保存失败"));
                    });
                } else {
                    if (!bytes || !hooks.scanQRCode || !hooks.scanQRCode(*self, *bytes))
                        TDXHUD::showWithType(TDXHUD::TypeFailure,
                                             std::string("不是有效的二维码！"));
                }
            });
    });
}

void TDXVCWeb::deelWebManager(uint64_t entityCode) {
    if (entityCode == 0) {
        TDXHUD::showWithText(std::string("商家编号错误"));
        return;
    }
    auto& hooks = TDXWebShareHooks::shared();
    if (hooks.companyCard && navigationController())
        hooks.companyCard(*navigationController(), entityCode);
}
