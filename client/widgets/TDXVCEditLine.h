// A pushed screen that edits one short line (a nickname, a room or table name) within a length
// limit and hands the text to its opener.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"

namespace pf {
class UILabel;
}

// Stands on the platform's screen class until the app's base screen is available here.
class TDXVCEditLine : public pf::UIViewController {
public:
    using Block = std::function<void(bool flag, const std::optional<std::string>& text)>;

    TDXVCEditLine();
    ~TDXVCEditLine() override;

    uint8_t editType() const { return editType_; }
    void setEditType(uint8_t type);
    std::string navTitle;
    std::string text;
    uint32_t maxCharacter = 0;
    std::string placeholder;
    std::string hudText;

    void handleConfirm(Block block) { lblock_ = std::move(block); }
    void handleBack(Block block) { backBlock_ = std::move(block); }
    void clickRightNavItem();
    void pullBack();
    void cleanSelf();
    bool hadCleaned() const { return hadCleaned_; }
    void setLablimitlength(int32_t length);

    pf::UITextField* textField() const { return textField_.lock().get(); }
    pf::UILabel* labLimit() const { return labLimit_.lock().get(); }

    void viewDidLoad() override;
    // The insertion rule and the change handling of the field.
    bool shouldChange(pf::NSRange range, const std::string& replacement);
    void textFiledEditChanged();

private:
    struct FieldDelegate;
    uint8_t editType_ = 0;
    Block lblock_;
    Block backBlock_;
    bool hadCleaned_ = false;
    std::weak_ptr<pf::UITextField> textField_;
    std::weak_ptr<pf::UILabel> labLimit_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
};
