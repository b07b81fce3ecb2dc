#include "client/feeds/circle/TDXCircleShareScreens.h"

#include "client/feeds/circle/TDXVCCenterPublish.h"
#include "client/feeds/circle/TDXVCCircleEdit.h"
#include "client/feeds/circle/TDXVCCircleMsgList.h"
#include "client/feeds/circle/TDXVCCircleReport.h"
#include "client/feeds/circle/TDXVCCircleShare.h"
#include "client/feeds/circle/TDXVCCollect.h"

namespace TDXCircleShareScreens {
void registerScreens() {
    TDXVCCircleReport::registerScreens();
    TDXVCCollect::registerScreens();
    TDXVCCircleShare::registerScreens();
    TDXVCCircleEdit::registerScreens();
    TDXVCCenterPublish::registerScreens();
    TDXVCCircleMsgList::registerScreens();
}
}  // namespace TDXCircleShareScreens
