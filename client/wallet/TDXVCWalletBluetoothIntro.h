// The Bluetooth card's introduction: a banner, a paragraph and two buttons, the first of which
// leads to the bank card list.
#pragma once

#include <memory>

#include "client/shell/TDXViewController.h"

namespace pf {
class UIButton;
class UIControl;
class UIScrollView;
}  // namespace pf

class TDXVCWalletBluetoothIntro : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCWalletBluetoothIntro";
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;
    void btnClick(pf::UIControl& sender);

    pf::UIScrollView* scrollView() const { return scrollView_.lock().get(); }
    pf::UIButton* button(int64_t tag) const;

private:
    std::weak_ptr<pf::UIScrollView> scrollView_;
};
