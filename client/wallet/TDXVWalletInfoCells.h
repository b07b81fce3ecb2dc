// The rows of the wallet's forms: the add-card form's information row (a title and an input or
// a content label), its SMS code row, and the model-driven row of the bank and branch screens
// with its model.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/wallet/TDXVWalletButtonVertify.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/graphics/color.h"

class TDXRichTextView;
class TDXVTextLimitInput;
namespace pf {
class UILabel;
class UITextField;
}  // namespace pf

class TDXVWalletInfoCell : public TDXTableViewCellOne {
public:
    using TDXTableViewCellOne::TDXTableViewCellOne;
    static std::shared_ptr<TDXVWalletInfoCell> init(bool editable);
    static double getCellHeight() { return 44; }
    double cellHeight() const override { return getCellHeight(); }
    using TDXTableViewCellOne::setup;
    void setup(bool editable);
    // Moves the input or content that far left, widening it so its right edge stays.
    void setOffsetX(double x);

    pf::UILabel* lblTitle() const { return lblTitle_.lock().get(); }
    TDXVTextLimitInput* textFeild() const { return textFeild_.lock().get(); }
    pf::UILabel* lblContent() const { return lblContent_.lock().get(); }
    // The input's live text, or the content label's text.
    std::string text() const;
    double offsetX = 0;

private:
    std::weak_ptr<pf::UILabel> lblTitle_, lblContent_;
    std::weak_ptr<TDXVTextLimitInput> textFeild_;
};

class TDXVWalletAddBankCardVerifyCell : public TDXTableViewCellOne {
public:
    using TDXTableViewCellOne::TDXTableViewCellOne;
    static std::shared_ptr<TDXVWalletAddBankCardVerifyCell> init();
    static double getCellHeight() { return 44; }
    double cellHeight() const override { return getCellHeight(); }
    void setup() override;
    void verifyClick();
    // The SMS button counts down, disabled, after a code was sent.
    void startTimer();
    void resetButton();

    TDXVWalletButtonVertify* btnVerify() const { return btnVerify_.lock().get(); }
    std::shared_ptr<pf::UITextField> textFeild;
    std::function<void()> clickBlock;

private:
    std::weak_ptr<TDXVWalletButtonVertify> btnVerify_;
};

// A row of the bank and branch screens.
class TDXWalletAddBankCardCellModel {
public:
    bool isFirst = false;
    bool isEditable = false;
    std::string title;
    std::string content;
    pf::UIColor backgroundColor = pf::UIColor::blackColor();
    bool isEnable = false;
};

class TDXVWalletAddBankCardCell : public TDXTableViewCellOne {
public:
    static constexpr const char* kReuseIdentifier = "cellIdentifier";
    using TDXTableViewCellOne::TDXTableViewCellOne;
    static double getCellHeight() { return 44; }
    double cellHeight() const override { return getCellHeight(); }
    void setup() override;
    // Adds the content part at offSetX (set it first): an input, or a display text.
    void setIsCanInput(bool on);
    void refreshCell(const TDXWalletAddBankCardCellModel& model);

    pf::UILabel* lblTitle() const { return lblTitle_.lock().get(); }
    TDXRichTextView* txtText() const { return txtText_.get(); }
    TDXVTextLimitInput* textFeild() const { return textFeild_.lock().get(); }
    bool isCanInput = false;
    double offSetX = 0;

private:
    std::weak_ptr<pf::UILabel> lblTitle_;
    std::shared_ptr<TDXRichTextView> txtText_;
    std::weak_ptr<TDXVTextLimitInput> textFeild_;
};
