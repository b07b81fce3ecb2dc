// The first half of replacing a forgotten payment password: an SMS code to the wallet's phone
// number. The code is not checked here; the new-password screen sends it with the new password.
#pragma once

#include <memory>
#include <string>

#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXVWalletButtonVertify.h"
#include "platform/ui/UITextField.h"

class TDXVCWalletForgetPassWord : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCWalletForgetPassWord";

    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;
    void getVerty();
    void next();

    std::weak_ptr<pf::UITextField> textFeildMobile, textFeildVerty;
    std::weak_ptr<TDXVWalletButtonVertify> btnGetVerty;
    // The serial number of the last code sent; empty until one was.
    std::string strVerifyWaterNo;
};
