// The base of the app's screens: one life cycle (setup, setupConfig, setupData, cleanSelf), one
// look (background, back button, hidden bar hairline), the list-screen properties, the empty-list
// placeholder, and a teardown after which late command answers are dropped.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "platform/ui/EmptyDataSet.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewController.h"

class TDXDataEntityIssuer;

namespace pf {
class UIScrollView;
}

// What the shell calls on any screen it drops; screens that are not the app's own ignore it.
class TDXCleanable {
public:
    virtual ~TDXCleanable() = default;
    virtual void cleanSelf() = 0;
};

// The app's operations on every platform screen.
pf::UINavigationController* aNavigationController(pf::UIViewController& vc);
void cleanSelf(pf::UIViewController& vc);
void setupData(pf::UIViewController& vc);

using TDXDataList = std::shared_ptr<std::vector<std::shared_ptr<TDXData>>>;

// A screen is the empty-list placeholder's source and delegate for its lists: it shows on an
// empty list only while showEmptyView is set, with the parts of noDataStyle; subclasses
// override the title, picture or offset.
class TDXViewController : public pf::UIViewController,
                          public TDXCleanable,
                          public pf::EmptyDataSetSource,
                          public pf::EmptyDataSetDelegate {
public:
    TDXViewController();
    ~TDXViewController() override;

    // Life cycle for subclasses; the base viewDidLoad runs only setupConfig.
    virtual void setup() {}
    virtual void setupData() {}
    virtual void setupConfig();
    // Tears the screen down once; overrides return at once when hadCleaned is set and end
    // with the base's.
    void cleanSelf() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Back button and the close button of deep stacks.
    void pullBack();
    void pullTop();

    // Gives up the keyboard in a view's subtree, depth first.
    static void resignKeyboard(pf::UIView* view);
    // The bar hairline: an image view at most one point high, depth first.
    static pf::UIImageView* findBottomLineUnder(pf::UIView* view);

    bool isPopGuestureEnable() const { return isPopGuestureEnable_; }
    void setIsPopGuestureEnable(bool on);
    bool hadCleaned() const { return hadCleaned_; }

    // The edition record of the logged-in account.
    std::shared_ptr<TDXDataEntityIssuer> issuer() const;
    pf::UIImageView* navigationBarBottomLine() const { return bottomLine_.lock().get(); }

    // Empty-list placeholder, by noDataStyle.
    std::string emptyTitle() const;
    std::string emptyDescription() const;
    std::string emptyImageName() const;
    double emptySpacing() const;
    static constexpr double kEmptyVerticalOffset = -100;
    // Makes this screen the placeholder's source and delegate for `list`.
    void attachEmptyDataSet(pf::UIScrollView& list);

    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::NSAttributedString> descriptionForEmptyDataSet(
        pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIImage> imageForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView& list) override {
        return kEmptyVerticalOffset;
    }
    pf::CGFloat spaceHeightForEmptyDataSet(pf::UIScrollView& list) override {
        return emptySpacing();
    }
    bool emptyDataSetShouldDisplay(pf::UIScrollView& list) override { return showEmptyView; }
    bool emptyDataSetShouldAllowTouch(pf::UIScrollView& list) override { return canTouchEmptyView; }

    bool isActived = false;
    bool shouldReload = false;
    bool showEmptyView = false;
    bool canTouchEmptyView = true;
    int8_t noDataStyle = 0;
    TDXDataList mArrData;
    TDXDataList mArrFilted;
    std::shared_ptr<std::vector<std::string>> mArrScope;
    std::string navTitle;
    std::shared_ptr<std::map<std::string, std::any>> mDicParam;
    std::shared_ptr<TDXData> aData;

protected:
    std::weak_ptr<TDXViewController> weakSelf() {
        return std::static_pointer_cast<TDXViewController>(sharedController());
    }

private:
    bool hadCleaned_ = false;
    bool isPopGuestureEnable_ = true;
    std::weak_ptr<pf::UIImageView> bottomLine_;
};

// A screen that lays itself over the key window instead of being pushed (the full-screen
// players); its opener shows it with itself as the screen it returns to.
class TDXWindowScreen {
public:
    virtual ~TDXWindowScreen() = default;
    virtual void showInWindow(const std::shared_ptr<TDXViewController>& opener) = 0;
};

// Entries that features put on another feature's screen (the wallet on the me tab): the screen
// shows them once it exists, and its stand-in shows them until then, so the road is there either
// way.
namespace TDXStandInEntries {
struct Entry {
    std::string title;
    std::string imageName;
    // Runs when the entry is tapped, with the stand-in showing it.
    std::function<void(TDXViewController& from)> open;
    // Runs each time the stand-in is about to appear (may be empty).
    std::function<void()> reload;
};
void add(const std::string& className, Entry entry);
std::vector<Entry> of(const std::string& className);
}  // namespace TDXStandInEntries

// A screen of a later feature, reached by class name before that feature exists.
class TDXVCStandIn : public TDXViewController {
public:
    explicit TDXVCStandIn(std::string className);
    void setup() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    const std::string& className() const { return className_; }
    // The rows of the entries other features put here, in order.
    const std::vector<std::shared_ptr<pf::UIButton>>& entryRows() const { return entryRows_; }

private:
    std::string shownTitle();
    std::string className_;
    std::vector<std::shared_ptr<pf::UIButton>> entryRows_;
};

// Screens by class name: what grid entries, shortcuts and the shell open.
namespace TDXScreenRegistry {
using Factory = std::function<std::shared_ptr<pf::UIViewController>()>;
void registerClass(const std::string& name, Factory factory);
bool isRegistered(const std::string& name);
// The registered screen, or a stand-in base screen named after the class.
std::shared_ptr<pf::UIViewController> create(const std::string& name);
}  // namespace TDXScreenRegistry
