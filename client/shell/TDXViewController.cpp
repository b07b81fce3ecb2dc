#include "client/shell/TDXViewController.h"

#include <map>
#include <mutex>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/tabbar/TDXUITabBarItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/notification.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

UINavigationController* aNavigationController(UIViewController& vc) {
    return vc.navigationController();
}

void cleanSelf(UIViewController& vc) {
    if (auto* c = dynamic_cast<TDXCleanable*>(&vc)) c->cleanSelf();
}

void setupData(UIViewController& vc) {
    if (auto* s = dynamic_cast<TDXViewController*>(&vc)) s->setupData();
}

TDXViewController::TDXViewController() = default;

TDXViewController::~TDXViewController() {
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

void TDXViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    isPopGuestureEnable_ = true;
    isActived = true;
    shouldReload = false;
    noDataStyle = 0;
    canTouchEmptyView = true;
    setupConfig();
    if (auto* nav = navigationController()) {
        auto* line = findBottomLineUnder(&nav->navigationBar());
        bottomLine_ = line ? std::static_pointer_cast<UIImageView>(line->sharedView()) : nullptr;
    }
    auto weak = weakSelf();
    NotificationCenter::defaultCenter().addObserver(
        "Notification_Theme_Changed", nullptr,
        [weak](const Notification&) {
            if (auto s = weak.lock()) s->setupConfig();
        },
        this);
}

void TDXViewController::setupConfig() {
    view()->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    auto* nav = navigationController();
    if (nav && !nav->viewControllers().empty() && nav->viewControllers().front().get() != this) {
        auto weak = weakSelf();
        auto back = [weak] {
            if (auto s = weak.lock()) s->pullBack();
        };
        if (nav->viewControllers().size() < 5) {
            TDXNavigationItem::setBackItemWithTarget(navigationItem(), back,
                                                     TDXBundle::localizedString("actBack"));
        } else {
            TDXNavigationItem::setWebLeftItemWithTarget(navigationItem(), back, [weak] {
                if (auto s = weak.lock()) s->pullTop();
            });
        }
    }
    if (navigationItem().titleView && !navigationItem().title.empty())
        TDXNavigationItem::setNewTitleConfig(navigationItem());
}

void TDXViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto line = bottomLine_.lock()) line->setHidden(true);
}

void TDXViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (auto line = bottomLine_.lock()) line->setHidden(false);
    if (isViewLoaded()) resignKeyboard(view().get());
}

void TDXViewController::cleanSelf() {
    if (hadCleaned_) return;
    UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(false);
    hadCleaned_ = true;
    TDXHUD::dismiss();
    resignFirstResponder();
    if (mArrData) mArrData->clear();
    if (mArrFilted) mArrFilted->clear();
    if (mArrScope) mArrScope->clear();
    mArrData.reset();
    mArrFilted.reset();
    mArrScope.reset();
    navTitle.clear();
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

void TDXViewController::pullBack() {
    cleanSelf();
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void TDXViewController::pullTop() {
    cleanSelf();
    if (auto* nav = navigationController()) nav->popToRootViewController(true);
}

void TDXViewController::resignKeyboard(UIView* view) {
    if (!view) return;
    for (auto& sub : view->subviews()) {
        if (dynamic_cast<UITextField*>(sub.get()) || dynamic_cast<UITextView*>(sub.get()) ||
            dynamic_cast<UISearchBar*>(sub.get()) || dynamic_cast<UIKeyInput*>(sub.get())) {
            sub->resignFirstResponder();
            continue;
        }
        if (!sub->subviews().empty()) resignKeyboard(sub.get());
    }
}

UIImageView* TDXViewController::findBottomLineUnder(UIView* view) {
    if (!view) return nullptr;
    if (auto* iv = dynamic_cast<UIImageView*>(view); iv && view->bounds().size.height <= 1.0)
        return iv;
    for (auto& sub : view->subviews())
        if (auto* found = findBottomLineUnder(sub.get())) return found;
    return nullptr;
}

void TDXViewController::setIsPopGuestureEnable(bool on) {
    isPopGuestureEnable_ = on;
    allowsPopGesture = on;
}

std::shared_ptr<TDXDataEntityIssuer> TDXViewController::issuer() const {
    auto app = AppDelegate::shared();
    auto acc = app ? app->loginAccount() : nullptr;
    return acc ? acc->issuer : nullptr;
}

std::string TDXViewController::emptyTitle() const {
    switch (noDataStyle) {
        case 0:
            return "没有任何数据";
        case 1:
            return "无法连接网络";
        case 2:
            return "此功能正在抢建中";
        default:
            return {};
    }
}

std::string TDXViewController::emptyDescription() const {
    switch (noDataStyle) {
        case 1:
            return "请检查网路连接";
        case 2:
            return "您可以先收下，以便开放后会及时收到通知";
        default:
            return {};
    }
}

std::string TDXViewController::emptyImageName() const {
    switch (noDataStyle) {
        case 0:
            return "ic_error_coming";
        case 1:
            return "ic_error_exception";
        case 2:
            return "ic_error_empty";
        default:
            return {};
    }
}

double TDXViewController::emptySpacing() const {
    return noDataStyle >= 0 && noDataStyle <= 2 ? 10 : 0;
}

void TDXViewController::attachEmptyDataSet(UIScrollView& list) {
    auto self = std::static_pointer_cast<TDXViewController>(sharedController());
    list.emptyDataSetSource = self;
    list.emptyDataSetDelegate = self;
    list.reloadEmptyDataSet();
}

namespace {

std::shared_ptr<NSAttributedString> styled(const std::string& text, const UIFont& font,
                                           const UIColor& color) {
    if (text.empty()) return nullptr;
    TextAttributes a;
    a.font = font;
    a.foregroundColor = color;
    return std::make_shared<NSAttributedString>(text, a);
}

}  // namespace

std::shared_ptr<NSAttributedString> TDXViewController::titleForEmptyDataSet(UIScrollView&) {
    auto& t = TDXThemeConfig::sharedInstance();
    return styled(emptyTitle(), t.font_15(), t.color_666666());
}

std::shared_ptr<NSAttributedString> TDXViewController::descriptionForEmptyDataSet(UIScrollView&) {
    auto& t = TDXThemeConfig::sharedInstance();
    return styled(emptyDescription(), t.font_13(), t.color_999999());
}

std::shared_ptr<UIImage> TDXViewController::imageForEmptyDataSet(UIScrollView&) {
    std::string name = emptyImageName();
    return name.empty() ? nullptr : imageWithFileName(name);
}

TDXVCStandIn::TDXVCStandIn(std::string className) : className_(std::move(className)) {}

void TDXVCStandIn::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
    setupData();
}

void TDXVCStandIn::setup() {
    navTitle = shownTitle();
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    auto entries = TDXStandInEntries::of(className_);
    if (entries.empty()) return;
    edgesForExtendedLayout = UIRectEdgeNone;
    auto& theme = TDXThemeConfig::sharedInstance();
    double w = UIScreen::mainScreen().bounds().size.width, y = 15, h = 50;
    std::weak_ptr<TDXViewController> weak = weakSelf();
    for (auto& e : entries) {
        auto row = UIButton::buttonWithType(UIButtonType::Custom);
        row->setFrame(CGRect(0, y, w, h));
        row->setBackgroundColor(theme.color_ffffff());
        row->setTitle(e.title, UIControlStateNormal);
        row->setTitleColor(theme.color_Title(), UIControlStateNormal);
        row->setTitleFont(theme.font_Title());
        if (!e.imageName.empty())
            row->setImage(UIImage::imageNamed(e.imageName), UIControlStateNormal);
        auto open = e.open;
        row->addAction(UIControlEventTouchUpInside, [weak, open](UIControl&) {
            if (auto me = weak.lock(); me && open) open(*me);
        });
        view()->addSubview(row);
        entryRows_.push_back(row);
        y += h + theme.height_Separate();
    }
}

void TDXVCStandIn::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    for (auto& e : TDXStandInEntries::of(className_))
        if (e.reload) e.reload();
}

namespace TDXStandInEntries {

namespace {
std::mutex& entriesLock() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::vector<Entry>>& entries() {
    static std::map<std::string, std::vector<Entry>> m;
    return m;
}
}  // namespace

void add(const std::string& className, Entry entry) {
    std::lock_guard g(entriesLock());
    auto& list = entries()[className];
    for (auto& e : list) {
        if (e.title == entry.title) {
            e = std::move(entry);
            return;
        }
    }
    list.push_back(std::move(entry));
}

std::vector<Entry> of(const std::string& className) {
    std::lock_guard g(entriesLock());
    auto it = entries().find(className);
    return it == entries().end() ? std::vector<Entry>{} : it->second;
}

}  // namespace TDXStandInEntries

// A stand-in the user reached by tapping a main tab carries that tab's title, which is what the
// user expects to read there; reached any other way it is named after the class it stands for.
std::string TDXVCStandIn::shownTitle() {
    auto* nav = navigationController();
    if (!nav || !nav->tabBarController() || nav->viewControllers().empty() ||
        nav->viewControllers().front().get() != this)
        return className_;
    auto* item = dynamic_cast<TDXUITabBarItem*>(nav->tabBarItem().get());
    std::string title = item && item->mode ? item->mode->title() : std::string();
    return title.empty() ? className_ : title;
}

namespace TDXScreenRegistry {

namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::map<std::string, Factory>& factories() {
    static std::map<std::string, Factory> m;
    return m;
}
}  // namespace

void registerClass(const std::string& name, Factory factory) {
    std::lock_guard g(lock());
    factories()[name] = std::move(factory);
}

bool isRegistered(const std::string& name) {
    std::lock_guard g(lock());
    return factories().count(name) != 0;
}

std::shared_ptr<UIViewController> create(const std::string& name) {
    Factory f;
    {
        std::lock_guard g(lock());
        auto it = factories().find(name);
        if (it != factories().end()) f = it->second;
    }
    if (f) return f();
    return std::make_shared<TDXVCStandIn>(name);
}

}  // namespace TDXScreenRegistry
