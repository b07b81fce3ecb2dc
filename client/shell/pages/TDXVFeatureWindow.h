// The new-feature pages, shown once per account after an update in a window of their own above
// everything: paged pictures on per-page colours, a page indicator, and an enter button on the
// last page. Entering (the button, three seconds of rest on the last page, or pulling past it)
// fades the window out and tells its delegate, which lets the window go.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/shell/pages/TDXNewPageControl.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

class TDXVCFeature;
class TDXVFeatureWindow;

class TDXVCFeatureDelegate {
public:
    virtual ~TDXVCFeatureDelegate() = default;
    virtual void featureControllerDidClickedToEnterMain(TDXVCFeature& controller) {}
};

class TDXVFeatureWindowDelegate {
public:
    virtual ~TDXVFeatureWindowDelegate() = default;
    // Inside the closing fade: what the delegate changes here fades along.
    virtual void featureWindowWillClosed(TDXVFeatureWindow& window) {}
    virtual void featureWindowDidClosed(TDXVFeatureWindow& window) {}
};

class TDXVCFeature : public TDXViewController,
                     public pf::UIScrollViewDelegate,
                     public TDXNewPageControlDelegate {
public:
    ~TDXVCFeature() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void setupUI();
    void scrollViewDidScroll(pf::UIScrollView& sv) override;
    void actionToEnter();
    void addTimer();
    void addBubbleAnimationToView(pf::UIView& view);
    void pageControllDidClickedIndex(TDXNewPageControl& control, int64_t index) override;

    // Colours of the pages: the edition's feature colours (an empty entry is white), or five
    // defaults without them.
    const std::vector<pf::UIColor>& arrColors();
    // The edition's feature colour texts; unset: from the edition configuration.
    std::optional<std::vector<std::string>> colorFeature;
    // "_ip06_" and the like, from the screen's size in pixels.
    static std::string deviceSuffix();
    // The page picture for category folder, suffix and page number (from 1).
    static std::string pagePath(const std::string& category, const std::string& suffix, int64_t n);

    int64_t pageCount = 0;
    int64_t currentPage = 0;
    std::weak_ptr<TDXVCFeatureDelegate> delegate;
    pf::UIScrollView* scrollView() const { return scrollView_.get(); }
    pf::UIButton* btnEnter() const { return btnEnter_.get(); }
    TDXNewPageControl* newsPageControl() const { return pageControl_.get(); }
    bool hasPendingTimer() const { return timerPending_; }

private:
    void countPages();
    void cancelTimer();

    std::shared_ptr<pf::UIScrollView> scrollView_;
    std::shared_ptr<pf::UIButton> btnEnter_;
    std::shared_ptr<TDXNewPageControl> pageControl_;
    std::vector<pf::UIColor> colors_;
    bool colorsBuilt_ = false;
    bool timerPending_ = false;
    uint64_t timerGeneration_ = 0;
    bool entered_ = false;
};

class TDXVFeatureWindow : public pf::UIWindow, public TDXVCFeatureDelegate {
public:
    static std::shared_ptr<TDXVFeatureWindow> feature();
    TDXVFeatureWindow();
    void initForFeature();
    void featureControllerDidClickedToEnterMain(TDXVCFeature& controller) override;
    void actionCloseWindow();
    std::weak_ptr<TDXVFeatureWindowDelegate> delegate;

    // Lets the application delegate show this window when a new feature generation arrives.
    static void installForShell();
};
