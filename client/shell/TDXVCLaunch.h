// The launch screen: the device's launch image, full screen, while start-up has not yet decided
// which root to show.
#pragma once

#include <string>

#include "client/shell/TDXViewController.h"

class TDXVCLaunch : public TDXViewController {
public:
    void viewDidLoad() override;
    void setup() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The launch image for a device idiom and a display mode size in pixels; empty for none.
    static std::string launchImageName(bool isPad, double pixelWidth, double pixelHeight);
};

// The full-screen advertisement shown once per launch over the root's view, with a skip button
// that counts the seconds down.
class TDXVLaunchAD : public pf::UIView {
public:
    static constexpr double kDownloadTimeout = 10.0;

    static void showAdWithData(const TDXBytes& data, pf::UIView* onView, double seconds);
    static void showAdAtPath(const std::string& url, pf::UIView* onView, double seconds);
    static void showAdAtFile(const std::string& fileName, pf::UIView* onView, double seconds);
    // The instance the last entry point made.
    static std::shared_ptr<TDXVLaunchAD>& shared();

    // 0 idle, 1 loading, 2 loaded, -1 failed.
    int64_t process = 0;
    TDXBytes imgData;
    std::string imgName;
    uint32_t currSec = 0;

    pf::UIButton* btnSkip() const { return btnSkip_.lock().get(); }
    pf::UIView* container() const { return container_.lock().get(); }
    void showImageOnView(pf::UIView* view, double seconds, bool isURL);
    static bool validatePath(const std::string& text);
    void countdown();
    void dismissView();

private:
    void loadTimer(double seconds);
    void fadeOut();
    std::weak_ptr<pf::UIButton> btnSkip_;
    std::weak_ptr<pf::UIView> container_;
    uint64_t timerGen_ = 0;
};
