// The app's telephone-style number pad, shared by the whole process. A host makes it the input
// view of a field and edits the field itself from the key presses it receives; the special key
// types "*" or, for identity-card numbers, "x". The delete key repeats while held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dispatch/timer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

class TDXVKeyboardNumbericDelegate {
public:
    virtual ~TDXVKeyboardNumbericDelegate() = default;
    virtual void numberKeyboardInput(int64_t digit) = 0;
    virtual void numberKeyboardBackspace() = 0;
    // Never sent by the keypad: hosts use it to go back to a system keyboard.
    virtual void changeKeyboardType() = 0;
    virtual void numberKeyboardInputSpecial(const std::string& text) = 0;
};

class TDXVKeyboardNumberic : public pf::UIView {
public:
    static constexpr double kHeight = 216;
    static constexpr double kRepeat = 0.1;
    enum : int64_t { kTagSpecial = 10, kTagZero = 11, kTagDelete = 12 };

    static std::shared_ptr<TDXVKeyboardNumberic> sharedInstance();
    static std::shared_ptr<TDXVKeyboardNumberic> initWithFrame(const pf::CGRect& frame);
    ~TDXVKeyboardNumberic() override;

    bool isIDKeyBoard() const { return isIDKeyBoard_; }
    void setIsIDKeyBoard(bool on);
    std::weak_ptr<TDXVKeyboardNumbericDelegate> delegate;

    pf::UIButton* key(int64_t tag) const;
    pf::UILabel* lblSpecial() const { return lblSpecial_.get(); }

private:
    std::shared_ptr<pf::UIButton> creatButtonWithX(int row, int column);
    void clickButton(pf::UIControl& key);
    void backspaceButton();
    void backspaceButtonEnd();
    void backspace();
    void stopRepeat();

    std::shared_ptr<pf::Timer> timer_;
    double totleTime_ = 0;
    std::shared_ptr<pf::UILabel> lblSpecial_;
    bool isIDKeyBoard_ = false;
};
