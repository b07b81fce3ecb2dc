// The in-app browser: one page in an embedded web view, reached by an address or by a page kind
// whose portal request the engine seals. Around the page: a progress bar, a failure view and a
// backdrop behind the status bar; after each load the bars, title and items follow the page,
// and portal pages get the native functions of the script bridge.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/shell/web/TDXVWebOption.h"
#include "platform/base/notification.h"
#include "platform/ui/UIControl.h"
#include "platform/web/UIWebView.h"

// Services of other features the browser hands its sharing to; unset ones do nothing. A later
// feature installs them (the message, circle and work features, and the messaging-app kit).
struct TDXWebShareHooks {
    struct LinkCard {
        std::string urlLink, urlTitle, urlDesc;
        uint64_t urlFrom = 0;
        uint8_t webType = 0;
        uint64_t paperCode = 0, entityCode = 0;
    };
    // Picks friends or rooms and sends the page to them as a link message.
    std::function<void(pf::UINavigationController& nav, const LinkCard& card)> sendToFriend;
    // Opens the share-to-circle screen for a zone (0 friends, 1 part-time, 2 work).
    std::function<void(pf::UINavigationController& nav, const LinkCard& card, uint8_t zone)>
        sendToCircle;
    // The organisation-card flow a page starts with an organisation code.
    std::function<void(pf::UINavigationController& nav, uint64_t entityCode)> companyCard;
    // The messaging-app kit: installed, able to share, and sending a page (scene 0 chat, 1
    // moments); false when the kit refuses.
    std::function<bool()> weChatInstalled;
    std::function<bool()> weChatSupportsShare;
    std::function<bool(const LinkCard& card, int scene)> weChatSend;
    // Saves a picture (encoded bytes) to the photo library; the completion gets success.
    std::function<void(const std::string& bytes, std::function<void(bool)> done)> saveImage;
    // Reads a picture as a QR code; false when it holds none.
    std::function<bool(pf::UIViewController& from, const std::string& bytes)> scanQRCode;
    // The bytes of a picture the page showed, from the web cache; nullopt when not cached.
    std::function<std::optional<std::string>(const std::string& url)> cachedImage;

    static TDXWebShareHooks& shared();
};

// Values the browser rules compare addresses with; settings, so editions and tests set them.
struct TDXWebSettings {
    std::vector<std::string> paymentDomains = {"pay.tidemar.example", "wallet.tidemar.example"};
    std::string fishCubHelpPage = "/resources/page/fishcub_help.html";
    std::string orgAgreementPage = "/resources/page/protocal_org.html";
    // The service's registration host and test server: pages on them handle back themselves.
    std::string registrationHost = "reg.tidemar.example";
    std::string testServer = "portal-test.tidemar.example";
    static TDXWebSettings& shared();
};

class TDXVCWeb : public TDXViewController, public pf::UIWebViewDelegate {
public:
    static constexpr int64_t kTagErrorBack = 11;
    static constexpr int64_t kTagErrorRefresh = 12;

    TDXVCWeb();
    ~TDXVCWeb() override;

    // Openers set the kind before the media, and everything before the screen shows.
    uint8_t webType() const { return webType_; }
    // Kinds 16 to 18 become their fixed portal page with kind 0.
    void setWebType(uint8_t type);
    const std::string& webUrl() const { return webUrl_; }
    // Gift pages and portal paper pages turn into their portal requests.
    void setWebUrl(const std::string& url);
    uint64_t code = 0;
    uint64_t elmentCode = 0;
    uint64_t linkCode = 0;
    uint8_t type = 0;
    int64_t ID = 0;
    int64_t category = 0;
    std::function<void(int64_t)> block;
    bool isShowOnWindow = false;
    bool isHideRightItem = false;
    // Pages opened from what other people wrote never reach the app's native functions.
    bool noScriptBridge = false;

    // State.
    pf::UIWebView* webView() const { return webView_.lock().get(); }
    pf::UIProgressView* progressView() const { return progressView_.lock().get(); }
    pf::UIView* errorView() const { return errorView_.lock().get(); }
    pf::UIView* statusBarView() const { return statusBarView_.lock().get(); }
    const std::optional<pf::URLRequest>& request() const { return request_; }
    bool didViewLoad = false;
    bool isAllowTransmit = true;
    bool isNewCreated = false;

    // Life cycle.
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void setupFailed();

    // Web view.
    void webViewDidStartLoad(pf::UIWebView& webView) override;
    void webViewDidFinishLoad(pf::UIWebView& webView) override;
    void webViewDidFailLoad(pf::UIWebView& webView, int code, const std::string& message) override;
    void webViewProgress(pf::UIWebView& webView, double fraction) override;

    // Actions.
    void webGoBack();
    void pullBackWeb();
    void reloadWeb();
    void dismiss();
    void btnClick(pf::UIControl& sender);
    std::string getLink() const;
    std::string proLink(const std::string& link) const;

    // Bars after a load and on showing.
    void setNavigationBar();
    void hideNavBarAndStatusBar(bool hide);
    bool isServiceProtocal() const;
    // Sends a place the location picker chose to the page.
    void locationSendWithLatitude(double latitude, double longitude, const std::string& desc);

    // Options, sharing and the long press.
    void optionClick();
    void handleOption(bool isTop, std::optional<TDXWebOptionId> id);
    void shareToWeChat(bool moments);
    void handleWeChatSharedChanged(const pf::Notification& n);
    void handleLongPress(pf::CGPoint pointInWebView);
    void deelWebManager(uint64_t entityCode);

    // Makes the browser screens reachable by class name (TDXVCWeb, TDXVCWebNavi).
    static void registerScreens();

    // A page whose HTML holds "答题" and, from there on, "A.", "答对" and "答错".
    static bool isStudyPaper(const std::string& html);
    // The page's description: the first non-empty meta whose name holds "desc", else the last
    // meta whose name holds "keyword".
    static const char* descriptionScript();

    // The names of the native functions portal pages get.
    static std::vector<std::string> bridgeFunctionNames();

private:
    std::weak_ptr<TDXVCWeb> weakWeb();
    void setupWebView();
    void installBridge();
    void setLeftItem();
    void applyPaper(uint64_t owner, uint64_t paperCode);
    void showRefreshItem();
    void setStartTitle();
    std::string currentAddress() const;
    TDXWebShareHooks::LinkCard linkCard() const;
    // The link card with the page's description, and its HTML, once the page has answered.
    void readPage(
        std::function<void(TDXWebShareHooks::LinkCard card, const std::string& html)> done);

    uint8_t webType_ = 0;
    std::string webUrl_;
    std::weak_ptr<pf::UIWebView> webView_;
    std::weak_ptr<pf::UIProgressView> progressView_;
    std::weak_ptr<pf::UIView> errorView_;
    std::weak_ptr<pf::UIView> statusBarView_;
    std::optional<pf::URLRequest> request_;
    std::vector<pf::ObserverToken> observers_;
};
