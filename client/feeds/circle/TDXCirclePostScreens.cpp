#include "client/feeds/circle/TDXCirclePostScreens.h"

#include "client/feeds/circle/TDXVCCircleBox.h"
#include "client/feeds/circle/TDXVCCirclePersonal.h"
#include "client/feeds/circle/TDXVCCirclePublish.h"

void TDXCirclePostScreens::registerScreens() {
    TDXVCCirclePublish::registerScreens();
    TDXVCCircleBox::registerScreens();
    TDXVCCirclePersonal::registerScreens();
}
