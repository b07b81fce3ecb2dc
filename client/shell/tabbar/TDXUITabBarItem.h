// A platform tab item that draws its whole look itself, icon, title and badge, into its normal
// and selected images, so the main tab screen never uses the platform's own badge. Nothing
// redraws by itself: set the count or the flag, then call updateBadge.
#pragma once

#include <cstdint>
#include <memory>

#include "client/shell/tabbar/TDXLModeTab.h"
#include "platform/ui/UIViewController.h"

class TDXUITabBarItem : public pf::UITabBarItem {
public:
    static constexpr double kCanvasWidth = 80;
    static constexpr double kCanvasHeight = 54;

    int64_t index() const { return index_; }
    // Stores the index and redraws.
    void setIndex(int64_t index);
    int64_t badgeCount = 0;
    bool isDot = false;
    bool hasNew = false;
    std::shared_ptr<TDXLModeTab> mode;

    // isDot from the count (a dot for 0), then both images.
    void updateBadge();
    void updateBadge(bool selected);
    // The me tab (index 4 and up) shows a dot while a newer app version exists; every tab
    // loses its count.
    void reloadBadge();

    // The view tree one image is rendered from (tests read its frames and texts).
    std::shared_ptr<pf::UIView> canvas(bool selected);

private:
    int64_t index_ = 0;
};
