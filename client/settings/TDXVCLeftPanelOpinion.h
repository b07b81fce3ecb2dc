// The feedback editor: one text area of at most 100 characters with a live counter. The text
// stays on the screen; leaving with text asks first.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "client/shell/TDXViewController.h"
#include "platform/ui/UITextField.h"

namespace pf {
class UILabel;
}

class TDXVCLeftPanelOpinion : public TDXViewController, public pf::UITextViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelOpinion";
    // Counted in UTF-16 units, as the counter shows them.
    static constexpr size_t kLimit = 100;

    TDXVCLeftPanelOpinion();
    ~TDXVCLeftPanelOpinion() override;

    void viewDidLoad() override;
    void setupConfig() override;
    void setup() override;
    void cleanSelf() override;

    std::shared_ptr<pf::UITextView> textView;
    std::shared_ptr<pf::UILabel> labPlaceholder;
    std::shared_ptr<pf::UILabel> labWordLimit;
    // The latest edit, kept so an over-long text is cut where it was typed or pasted.
    std::string changeStr;
    size_t changeLocation = 0;

    std::shared_ptr<pf::UIView> setFootView();
    void btnClicked();
    void controlClick();
    // Runs after every change of the text: cuts it to the limit and updates the counter.
    void calculator();
    // Back: leaves at once when empty, else asks first.
    void leave();

    // `text` after an edit that put `inserted` at UTF-16 `location`, brought within `limit`
    // units by dropping the end of what was inserted, never half a character; when the text
    // does not hold the insertion there, its end is dropped instead.
    static std::string cutAtEdit(const std::string& text, size_t location,
                                 const std::string& inserted, size_t limit);

    void textViewDidBeginEditing(pf::UITextView& tv) override;
    bool shouldChangeTextInRange(pf::UITextView& tv, pf::NSRange range,
                                 const std::string& text) override;

private:
    std::string hintText() const;
    void showCount();
};
