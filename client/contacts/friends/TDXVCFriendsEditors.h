// The two small editors of the friend feature: the note name the user gives a friend (handed
// to the opener, which stores it) and a friend request with its verification text (sent from
// the screen itself, which stays open).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/shell/TDXViewController.h"
#include "platform/ui/UITextField.h"

class TDXDataFriend;
class TDXDataMsgSysFriend;
class TDXVTextLimitInput;

class TDXVCFriendsRemark : public TDXViewController {
public:
    static constexpr int64_t kMaxLength = 8;
    using Block = std::function<void(bool cancelled, const std::string& text)>;

    // The friend is the opener's; the editor only reads its name for the placeholder.
    std::weak_ptr<TDXDataFriend> myFriend;
    void handleConfirm(Block block) { block_ = std::move(block); }

    void viewDidLoad() override;
    void cleanSelf() override;
    // The finish button: hands (NO, the field's text) to the block; the screen stays.
    void ensure();
    // The back button: asks before leaving, typed or not.
    void askToLeave();
    TDXVTextLimitInput* textLimit() const { return textLimit_.get(); }

private:
    Block block_;
    std::shared_ptr<TDXVTextLimitInput> textLimit_;
};

class TDXVCFriendsRequest : public TDXViewController, public pf::UITextViewDelegate {
public:
    static constexpr const char* kPrompt = "请输入验证申请";

    // The notice whose sender the request goes to.
    std::shared_ptr<TDXDataMsgSysFriend> msgFriend;

    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;
    // The finish button: sends the request with the text (none while the prompt still shows).
    void navRightItemClicked();
    pf::UITextView* textView() const { return textView_.get(); }

    // Only the initial prompt is cleared when editing begins; typed text stays.
    bool textViewShouldBeginEditing(pf::UITextView& tv) override;
    // A line break closes the keyboard and stays in the text.
    bool shouldChangeTextInRange(pf::UITextView& tv, pf::NSRange range,
                                 const std::string& text) override;

private:
    std::shared_ptr<pf::UITextView> textView_;
    bool promptShown_ = true;
};
