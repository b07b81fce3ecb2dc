#include "client/shell/web/TDXVCWebNavi.h"

#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/web/TDXStackManager.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/shell/web/TDXWebShared.h"
#include "client/widgets/TDXHUD.h"
#include "platform/dispatch/queue.h"

using namespace pf;
namespace Nav = TDXNavigationItem;

namespace {

std::string stringMember(const Json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int64_t intMember(const Json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) return 0;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number()) return int64_t(it->get<double>());
    if (it->is_string()) return std::atoll(it->get<std::string>().c_str());
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return 0;
}

std::string argAsText(const Json& a) {
    if (a.is_string()) return a.get<std::string>();
    if (a.is_null()) return "null";
    return a.dump();
}

}  // namespace

std::weak_ptr<TDXVCWebNavi> TDXVCWebNavi::weakNavi() {
    return std::static_pointer_cast<TDXVCWebNavi>(sharedController());
}

void TDXVCWebNavi::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
    setupData();
}

void TDXVCWebNavi::setup() {
    auto web = std::make_shared<UIWebView>(view()->bounds());
    web->setBackgroundColor(TDXThemeConfig::sharedInstance().color_ffffff());
    view()->addSubview(web);
    webView_ = web;
    double w = TDXWebShared::screenWidth(), h = TDXWebShared::screenHeight();
    auto progress = std::make_shared<UIProgressView>(CGRect(0, h - 2, w, 2));
    progress->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                  UIViewAutoresizingFlexibleTopMargin);
    view()->addSubview(progress);
    progressView_ = progress;
    web->delegate = std::static_pointer_cast<UIWebViewDelegate>(weakNavi().lock());
}

void TDXVCWebNavi::setupData() {
    if (auto w = webView()) w->loadRequest(URLRequest::withURL(webUrl, 10));
}

void TDXVCWebNavi::cleanSelf() {
    if (hadCleaned()) return;
    if (auto w = webView()) {
        w->delegate.reset();
        w->removeScriptFunctions();
    }
    if (auto p = progressView()) p->removeFromSuperview();
    progressView_.reset();
    TDXViewController::cleanSelf();
}

void TDXVCWebNavi::webViewDidFinishLoad(UIWebView&) {
    if (hadCleaned()) return;
    setNav();
    callFromWeb();
}

void TDXVCWebNavi::webViewProgress(UIWebView&, double fraction) {
    if (auto p = progressView()) p->setProgress(float(fraction), true);
}

void TDXVCWebNavi::setNav() {
    auto& item = navigationItem();
    Nav::setNewTitle(item, webView() ? webView()->documentTitle() : std::string());
    std::weak_ptr<TDXVCWebNavi> weak = weakNavi();
    auto back = [weak] {
        if (auto self = weak.lock()) self->pullBack();
    };
    if (webView() && webView()->canGoBack())
        Nav::setWebLeftItemWithTarget(item, back, [weak] {
            if (auto self = weak.lock()) self->close();
        });
    else
        Nav::setItemWithTarget(item, true, back, std::string("返回"), std::string("ic_navi_back"));
}

void TDXVCWebNavi::callFromWeb() {
    auto* web = webView();
    if (!web) return;
    std::weak_ptr<TDXVCWebNavi> weak = weakNavi();
    auto later = [weak](std::function<void(TDXVCWebNavi&)> work) {
        mainQueue()->async([weak, work] {
            auto self = weak.lock();
            if (self && !self->hadCleaned()) work(*self);
        });
    };
    std::map<std::string, UIWebView::ScriptFunction> functions;
    functions["closeWebView"] = [later](const Json&) { later([](TDXVCWebNavi& s) { s.close(); }); };
    functions["setWebTitle"] = [later](const Json& args) {
        if (!args.is_array() || args.empty()) return;
        std::string title = argAsText(args.back());
        later([title](TDXVCWebNavi& s) {
            TDXNavigationItem::setNewTitle(s.navigationItem(), title);
        });
    };
    functions["setWebMenu"] = [later](const Json& args) {
        std::optional<Json> description;
        auto parsed = pf::scriptArgJson(args, 0);
        if (parsed && parsed->is_object()) description = std::move(parsed);
        later([description](TDXVCWebNavi& s) { s.setRightItem(description); });
    };
    web->setScriptFunctions(std::move(functions), TDXWebShared::bridgeOrigin());
}

void TDXVCWebNavi::setRightItem(const std::optional<Json>& description) {
    auto& item = navigationItem();
    if (!description || intMember(*description, "mode") == 0) {
        Nav::setItemWithTarget(item, false, nullptr, std::nullopt, std::nullopt);
        return;
    }
    auto menu = description->find("menu");
    if (menu == description->end() || !menu->is_array()) return;
    std::vector<Json> entries;
    for (const Json& entry : *menu) {
        if (!entry.is_object()) continue;
        entries.push_back(Json{{"id", stringMember(entry, "id")},
                               {"text", stringMember(entry, "text")},
                               {"icon", intMember(entry, "icon")}});
    }
    if (entries.empty()) return;
    menuEntries_ = std::move(entries);
    std::weak_ptr<TDXVCWebNavi> weak = weakNavi();
    if (menuEntries_.size() == 1) {
        Nav::setItemWithTarget(
            item, false,
            [weak] {
                if (auto self = weak.lock()) self->rightItemClick();
            },
            std::nullopt, getImageName(menuEntries_[0]["icon"].get<int64_t>(), true));
    } else {
        Nav::setItemWithTarget(
            item, false,
            [weak] {
                if (auto self = weak.lock()) self->showDropMenu();
            },
            std::nullopt, std::string("ic_navi_more"));
    }
}

// Pictures: ic_navi_add ic_navi_finish ic_navi_search ic_navi_help ic_navi_share
// Pictures: ic_navi_shopcar ic_navi_order ic_navi_refresh ic_navi_scan ic_navi_copy
// Pictures: ic_drop_add ic_drop_finish ic_drop_search ic_drop_help ic_drop_share
// Pictures: ic_drop_shopcar ic_drop_order ic_drop_refresh ic_drop_scan ic_drop_copy
std::string TDXVCWebNavi::getImageName(int64_t icon, bool isNav) {
    static const char* names[] = {"add",     "finish", "search",  "help", "share",
                                  "shopcar", "order",  "refresh", "scan", "copy"};
    if (icon < 1 || icon > 10) return {};
    return std::string("ic_") + (isNav ? "navi" : "drop") + "_" + names[icon - 1];
}

void TDXVCWebNavi::reportEntry(size_t index) {
    if (index >= menuEntries_.size() || !webView()) return;
    webView()->evaluateJavaScript(
        "selectWebMenu(" + javaScriptStringLiteral(menuEntries_[index]["id"].get<std::string>()) +
        ")");
}

void TDXVCWebNavi::rightItemClick() {
    reportEntry(0);
}

void TDXVCWebNavi::showDropMenu() {
    std::vector<std::shared_ptr<TDXMenuDropItem>> items;
    for (size_t i = 0; i < menuEntries_.size(); ++i) {
        auto drop = TDXMenuDropItem::initWithTitle(
            menuEntries_[i]["text"].get<std::string>(),
            getImageName(menuEntries_[i]["icon"].get<int64_t>(), false));
        drop->index = int64_t(i);
        items.push_back(drop);
    }
    TDXHUD::menuDropWithItems(items, 2,
                              std::dynamic_pointer_cast<TDXMenuDropDelegate>(sharedController()));
}

void TDXVCWebNavi::menuDropDidSelectItem(TDXMenuDrop&, TDXMenuDropItem& item) {
    if (item.index >= 0) reportEntry(size_t(item.index));
}

bool TDXVCWebNavi::isTidemarWeb() const {
    std::string url = webView() ? webView()->currentURL() : std::string();
    const auto& settings = TDXWebSettings::shared();
    return (!settings.registrationHost.empty() &&
            url.find(settings.registrationHost) != std::string::npos) ||
           (!settings.testServer.empty() && url.find(settings.testServer) != std::string::npos);
}

void TDXVCWebNavi::pullBack() {
    auto* web = webView();
    if (isTidemarWeb() && web) {
        web->evaluateJavaScript("backWebPage()");
    } else if (web && web->canGoBack()) {
        web->goBack();
    } else {
        close();
    }
}

void TDXVCWebNavi::close() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void TDXVCWeb::registerScreens() {
    TDXScreenRegistry::registerClass("TDXVCWeb", [] { return std::make_shared<TDXVCWeb>(); });
    TDXScreenRegistry::registerClass("TDXVCWebNavi",
                                     [] { return std::make_shared<TDXVCWebNavi>(); });
    TDXStackManager::registerClass<TDXVCWeb>("TDXVCWeb");
    TDXStackManager::registerClass<TDXVCWebNavi>("TDXVCWebNavi");
}
