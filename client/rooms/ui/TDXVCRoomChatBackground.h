// The room chat background screen: reachable by class name, it shows the base screen and
// changes nothing; no background is stored, sent or shown anywhere yet.
#pragma once

#include "client/shell/TDXViewController.h"

class TDXVCRoomChatBackground : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCRoomChatBackground";
    static void registerScreens();

    void viewDidLoad() override;
    void cleanSelf() override;
};
