// Confirms, refuses or ends a login of the desktop client made with a QR code. Opened with the
// code from a scan (confirm state) or from the message tab's desktop row (logout state), always
// presented in a navigation controller of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "client/shell/TDXViewController.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

class TDXVCLoginEx : public TDXViewController {
public:
    // Set before the view loads.
    uint64_t code = 0;
    bool isLogin = false;

    void viewDidLoad() override;
    void setup() override;
    void loginClick();
    void cancelLogin();
    void closeClick();

    pf::UIButton* btnLogin() const { return btnLogin_.get(); }
    pf::UIButton* btnCancel() const { return btnCancel_.get(); }
    pf::UILabel* labState() const { return labState_.get(); }
    pf::UIActivityIndicatorView* activityIndicator() const { return activityIndicator_.get(); }

private:
    std::shared_ptr<TDXVCLoginEx> self();
    void close();

    std::shared_ptr<pf::UIButton> btnLogin_, btnCancel_;
    std::shared_ptr<pf::UILabel> labState_;
    std::shared_ptr<pf::UIActivityIndicatorView> activityIndicator_;
};
