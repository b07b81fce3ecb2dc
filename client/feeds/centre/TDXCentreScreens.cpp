#include "client/feeds/centre/TDXCentreScreens.h"

#include "client/feeds/centre/TDXVCZoneBarbFeed.h"

namespace TDXCentreScreens {

void registerScreens() {
    TDXVCZoneBarbFeed::registerScreens();
}

}  // namespace TDXCentreScreens
