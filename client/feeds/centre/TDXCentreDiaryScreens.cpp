#include "client/feeds/centre/TDXCentreDiaryScreens.h"

#include "client/feeds/centre/TDXVCCenterPraise.h"
#include "client/feeds/centre/TDXVCDiary.h"
#include "client/feeds/centre/TDXVCHot.h"

namespace TDXCentreDiaryScreens {

void registerScreens() {
    TDXVCHot::registerScreens();
    TDXVCDiary::registerScreens();
    TDXVCCenterPraise::registerScreens();
}

}  // namespace TDXCentreDiaryScreens
