#include "client/account/ui/TDXAccountScreens.h"

#include "client/account/ui/TDXVCAccountException.h"
#include "client/account/ui/TDXVCAccountHelpArea.h"
#include "client/account/ui/TDXVCAccountLogin.h"
#include "client/account/ui/TDXVCAccountPhone.h"
#include "client/account/ui/TDXVCAccountRegister.h"
#include "client/account/ui/TDXVCAccountVerify.h"
#include "client/account/ui/TDXVCAccountVerifyDetail.h"
#include "client/account/ui/TDXVCLogin.h"
#include "client/account/ui/TDXVCLoginEx.h"
#include "client/account/ui/TDXVCLoginPassword.h"
#include "client/account/ui/TDXVCLoginRegisterDetail.h"
#include "client/account/ui/TDXVCLoginRegisterVerify.h"

namespace TDXAccountScreens {

void install() {
    TDXScreenRegistry::registerClass("TDXVCAccountLogin",
                                     [] { return std::make_shared<TDXVCAccountLogin>(); });
    TDXScreenRegistry::registerClass("TDXVCAccountException",
                                     [] { return std::make_shared<TDXVCAccountException>(); });
    TDXScreenRegistry::registerClass("TDXVCAccountPhone",
                                     [] { return std::make_shared<TDXVCAccountPhone>(); });
    TDXScreenRegistry::registerClass("TDXVCAccountRegister",
                                     [] { return std::make_shared<TDXVCAccountRegister>(); });
    TDXScreenRegistry::registerClass("TDXVCAccountPassword",
                                     [] { return std::make_shared<TDXVCAccountPassword>(); });
    TDXScreenRegistry::registerClass("TDXVCAccountVerify",
                                     [] { return std::make_shared<TDXVCAccountVerify>(); });
    TDXScreenRegistry::registerClass("TDXVCAccountVerifyDetail",
                                     [] { return std::make_shared<TDXVCAccountVerifyDetail>(); });
    TDXScreenRegistry::registerClass("TDXVCLogin", [] { return std::make_shared<TDXVCLogin>(); });
    TDXScreenRegistry::registerClass("TDXVCLoginEx",
                                     [] { return std::make_shared<TDXVCLoginEx>(); });
    TDXScreenRegistry::registerClass("TDXVCAccountHelpArea",
                                     [] { return std::make_shared<TDXVCAccountHelpArea>(); });
    TDXScreenRegistry::registerClass("TDXVCLoginRegisterDetail",
                                     [] { return std::make_shared<TDXVCLoginRegisterDetail>(); });
    TDXScreenRegistry::registerClass("TDXVCLoginPasswordVerify",
                                     [] { return std::make_shared<TDXVCLoginPasswordVerify>(); });
    TDXScreenRegistry::registerClass("TDXVCLoginRegisterVerify",
                                     [] { return std::make_shared<TDXVCLoginRegisterVerify>(); });
}

}  // namespace TDXAccountScreens
