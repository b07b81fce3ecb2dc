// A plain web screen whose page drives the navigation bar through a small script bridge: the
// page sets the title, installs a right-hand menu and can close the screen; the screen reports
// the chosen menu entry back, and leaves back navigation to the service's own pages.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXMenuDrop.h"
#include "platform/base/json.h"
#include "platform/ui/UIControl.h"
#include "platform/web/UIWebView.h"

class TDXVCWebNavi : public TDXViewController,
                     public pf::UIWebViewDelegate,
                     public TDXMenuDropDelegate {
public:
    std::string webUrl;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    void webViewDidFinishLoad(pf::UIWebView& webView) override;
    void webViewProgress(pf::UIWebView& webView, double fraction) override;
    void menuDropDidSelectItem(TDXMenuDrop& menu, TDXMenuDropItem& item) override;

    void setNav();
    void callFromWeb();
    // Applies a menu description (the page's "setWebMenu" JSON); nullopt for none.
    void setRightItem(const std::optional<pf::Json>& description);
    static std::string getImageName(int64_t icon, bool isNav);
    void rightItemClick();
    void showDropMenu();
    void pullBack();
    void close();
    bool isTidemarWeb() const;

    pf::UIWebView* webView() const { return webView_.lock().get(); }
    pf::UIProgressView* progressView() const { return progressView_.lock().get(); }
    // The page's menu entries, in its order; each an object with "id", "text" and "icon".
    const std::vector<pf::Json>& menuEntries() const { return menuEntries_; }

private:
    std::weak_ptr<TDXVCWebNavi> weakNavi();
    void reportEntry(size_t index);

    std::weak_ptr<pf::UIWebView> webView_;
    std::weak_ptr<pf::UIProgressView> progressView_;
    std::vector<pf::Json> menuEntries_;
};
