#include "client/rooms/ui/TDXVCRoomChatBackground.h"

#include <memory>

void TDXVCRoomChatBackground::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCRoomChatBackground>(); });
}

void TDXVCRoomChatBackground::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
    setupData();
}

void TDXVCRoomChatBackground::cleanSelf() {
    if (hadCleaned()) return;
    TDXViewController::cleanSelf();
}
