#include "client/account/ui/TDXAccountScreens.h"

#include "client/account/ui/TDXVCAccountException.h"
#include "client/account/ui/TDXVCAccountLogin.h"

namespace TDXAccountScreens {

void install() {
    TDXScreenRegistry::registerClass("TDXVCAccountLogin", [] { return std::make_shared<TDXVCAccountLogin>(); });
    TDXScreenRegistry::registerClass("TDXVCAccountException",
                                     [] { return std::make_shared<TDXVCAccountException>(); });
}

}  // namespace TDXAccountScreens
