// The friends zone: the feed of the posts of the user's friends, the zone screen fixed to the
// friends' zone type. It is also the circle tab's screen until that tab has a zone of its own.
#pragma once

#include "client/feeds/zone/TDXVCZone.h"

class TDXVCZoneFriend : public TDXVCZone {
public:
    static constexpr const char* kClassName = "TDXVCZoneFriend";
    // The circle tab's root screen name.
    static constexpr const char* kTabRootName = "TDXVCZoneWork";

    TDXVCZoneFriend();
    // Registers the screen by name, and as the circle tab's root.
    static void registerScreens();

    void viewDidLoad() override;
    std::shared_ptr<TDXVZoneCell> getZoneCell(const TDXCircle& post) override;
    double getZoneCellHeight(const TDXCircle& post) override;
};
