// A full-screen introduction of nine pictures paged by swiping, with page dots at the bottom;
// a swipe or tap past the last picture closes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"

class TDXVCIntroPage : public pf::UIViewController {
public:
    static constexpr int64_t kPages = 9;

    void viewDidLoad() override;
    void initUserInterface();
    static std::string getIntroImageName(int64_t page);
    // A leftward swipe goes forward, a rightward one back; ignored while a page change runs.
    void swiped(bool leftward);
    // Closes, only from the last page.
    void tapFinal();
    void cleanSelf();

    bool isLogin = false;
    bool isFromAboutTidemar = false;
    int64_t curPage() const { return curPage_; }
    bool canSwip() const { return canSwip_; }
    pf::UIScrollView* scrollView() const { return scrollView_.get(); }
    pf::UIPageControl* pageControl() const { return pageControl_.get(); }

private:
    void turnTo(int64_t page);

    int64_t curPage_ = 1;
    bool canSwip_ = true;
    std::shared_ptr<pf::UIScrollView> scrollView_;
    std::shared_ptr<pf::UIPageControl> pageControl_;
};
