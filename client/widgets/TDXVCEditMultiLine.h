// A pushed screen that edits a block of text (a signature, a notice, an appeal, a request to
// join with name and phone) and hands the texts to its opener.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"

namespace pf {
class UILabel;
}
class TDXData;

// A mobile number: optional "+" or "/", optional 0, 86 or 17951, eleven digits of the known
// carrier ranges, and an optional trailing "/", "*", "|" or "＊".
bool TDXIsMobileNumber(const std::string& text);

// Stands on the platform's screen class until the app's base screen is available here.
class TDXVCEditMultiLine : public pf::UIViewController {
public:
    using Block = std::function<void(bool flag, const std::vector<std::string>& texts)>;
    using BackBlock = std::function<void(bool flag, const std::optional<std::string>& text)>;
    static constexpr const char* kDefaultHud = "输入超过规定字数";

    TDXVCEditMultiLine();
    ~TDXVCEditMultiLine() override;

    int8_t type() const { return type_; }
    void setType(int8_t type);
    // A room record switches the screen to the room signature.
    void setAData(const std::shared_ptr<TDXData>& data, bool isRoom);
    std::string navTitle;
    std::string text;
    uint32_t maxCharacter = 0;
    const std::string& hudText();
    void setHudText(const std::string& s) { hudText_ = s; }
    std::string topTitle;
    std::string placeholder;

    void handleConfirm(Block block) { lblock_ = std::move(block); }
    void handleBack(BackBlock block) { backBlock_ = std::move(block); }
    void clickRightNavItem();
    void pullBack();
    void cleanSelf();
    bool hadCleaned() const { return hadCleaned_; }
    void setLablimitlength(int32_t length);

    pf::UITextView* textView() const { return textView_.lock().get(); }
    pf::UIView* viewContain() const { return viewContain_.lock().get(); }
    pf::UILabel* labLimit() const { return labLimit_.lock().get(); }
    pf::UILabel* labTop() const { return labTop_.lock().get(); }
    pf::UITextField* txtFName() const { return txtFName_.get(); }
    pf::UITextField* txtFPhone() const { return txtFPhone_.get(); }

    void viewDidLoad() override;
    bool shouldChange(pf::NSRange range, const std::string& replacement);
    void textViewDidChange();

private:
    struct ViewDelegate;
    int8_t type_ = 0;
    std::string hudText_;
    Block lblock_;
    BackBlock backBlock_;
    bool hadCleaned_ = false;
    std::weak_ptr<pf::UITextView> textView_;
    std::weak_ptr<pf::UIView> viewContain_;
    std::weak_ptr<pf::UILabel> labLimit_;
    std::weak_ptr<pf::UILabel> labTop_;
    std::shared_ptr<pf::UITextField> txtFName_;
    std::shared_ptr<pf::UITextField> txtFPhone_;
    std::shared_ptr<ViewDelegate> viewDelegate_;
};
