// Shown in place of the card list while no card is bound: one button that starts adding a card
// for an approved identity, or explains what is missing and leads to the real-name screen.
#pragma once

#include <memory>

#include "client/shell/TDXViewController.h"

namespace pf {
class UIButton;
class UIImageView;
class UIScrollView;
}  // namespace pf

class TDXVCWalletNoBankCard : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCWalletNoBankCard";
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void btnClick();
    void cleanSelf() override;

    pf::UIScrollView* scrollView() const { return scrollView_.lock().get(); }
    pf::UIButton* btnAdd() const { return btnAdd_.lock().get(); }
    pf::UIImageView* imgNoCard() const { return img_.lock().get(); }

private:
    std::weak_ptr<pf::UIScrollView> scrollView_;
    std::weak_ptr<pf::UIButton> btnAdd_;
    std::weak_ptr<pf::UIImageView> img_;
};
