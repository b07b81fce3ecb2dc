// The six-cell box the payment password is typed into: a secure number-pad text view under a
// white cover that shows one dot per typed digit. Its owner is the text view's delegate and
// decides what may be typed and what six digits do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

class TDXVWalletPassWordView : public pf::UITextView {
public:
    static constexpr size_t kLength = 6;

    explicit TDXVWalletPassWordView(const pf::CGRect& frame);
    // Builds the box and gives it the keyboard focus.
    static std::shared_ptr<TDXVWalletPassWordView> initWithFrame(const pf::CGRect& frame);

    // Makes the dots follow `text` one character at a time; a text over six characters
    // changes nothing.
    void setStrContent(const std::string& text);
    const std::string& strContent() const { return strContent_; }
    // Empties the dots and the typed text, wiping the secret, and takes the focus.
    void clear();
    // The cell labels, left to right.
    const std::vector<std::shared_ptr<pf::UILabel>>& arrDot() const { return arrDot_; }

private:
    void setup();

    std::string strContent_;
    std::vector<std::shared_ptr<pf::UILabel>> arrDot_;
};

// Overwrites a secret's bytes before emptying it, so no copy of it stays in freed memory.
void walletWipe(std::string& secret);
