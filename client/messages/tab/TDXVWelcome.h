// The card that greets a user after an account's first login: it welcomes the user by the
// edition's app name, says the profile is not complete yet, and its one button opens the
// user's own profile screen and closes the alert that shows the card.
#pragma once

#include <memory>

#include "platform/ui/UIView.h"

namespace pf {
class UIButton;
class UIControl;
class UILabel;
}  // namespace pf

class TDXVWelcome : public pf::UIView {
public:
    static std::shared_ptr<TDXVWelcome> make();
    void setUI();
    void btnStart(pf::UIControl& sender);

    pf::UILabel* labWelcome() const { return welcome_.get(); }
    pf::UILabel* labPrompt() const { return prompt_.get(); }
    pf::UIButton* btnStartView() const { return start_.get(); }

private:
    std::shared_ptr<pf::UILabel> welcome_, prompt_;
    std::shared_ptr<pf::UIButton> start_;
};
