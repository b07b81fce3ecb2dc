// The real-name screen's own rows and sheets: the multi-line address row, the photo row with a
// sample and the user's photo, the date sheet and the certificate-type wheel.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UIPickerView.h"

class TDXVTextLimitInput;
namespace pf {
class UIDatePicker;
class UIImageView;
}  // namespace pf

class TDXVWalletAuthCellWithTextView : public TDXTableViewCellOne {
public:
    using TDXTableViewCellOne::TDXTableViewCellOne;
    static std::shared_ptr<TDXVWalletAuthCellWithTextView> initWithFrame(const pf::CGRect& frame);
    static double getCellHeight() { return 65; }
    double cellHeight() const override { return getCellHeight(); }
    void setup() override;

    TDXVTextLimitInput* textView() const { return textView_.lock().get(); }

private:
    std::weak_ptr<TDXVTextLimitInput> textView_;
};

class TDXVWalletAuthCellWithImage;

class TDXVWalletAuthCellDelegate {
public:
    virtual ~TDXVWalletAuthCellDelegate() = default;
    virtual void didSelect(TDXVWalletAuthCellWithImage& cell, bool isRightImgV) = 0;
};

class TDXVWalletAuthCellWithImage : public TDXTableViewCellOne {
public:
    using TDXTableViewCellOne::TDXTableViewCellOne;
    static double getCellHeight() { return 65; }
    double cellHeight() const override { return getCellHeight(); }
    void setup() override;

    std::weak_ptr<TDXVWalletAuthCellDelegate> authCellDelegate;
    pf::UIImageView* imgVFirst() const { return imgVFirst_.lock().get(); }
    pf::UIImageView* imgVSecond() const { return imgVSecond_.lock().get(); }

private:
    void tapped(bool right);
    std::weak_ptr<pf::UIImageView> imgVFirst_, imgVSecond_;
};

class TDXVWalletAuthCellDataPickerView : public pf::UIView {
public:
    explicit TDXVWalletAuthCellDataPickerView(const pf::CGRect& frame);
    static std::shared_ptr<TDXVWalletAuthCellDataPickerView> initWithFrame(const pf::CGRect& frame);
    void setup();
    void doneClick();

    pf::UIDatePicker* datePicker() const { return datePicker_.lock().get(); }
    pf::UIButton* btnDone() const { return btnDone_.lock().get(); }
    // Takes the picked date in seconds since 1970.
    std::function<void(double)> block;

private:
    std::weak_ptr<pf::UIDatePicker> datePicker_;
    std::weak_ptr<pf::UIButton> btnDone_;
};

class TDXVWalletCertPickerView : public pf::UIView,
                                 public pf::UIPickerViewDataSource,
                                 public pf::UIPickerViewDelegate {
public:
    explicit TDXVWalletCertPickerView(const pf::CGRect& frame);
    static std::shared_ptr<TDXVWalletCertPickerView> initWithFrame(const pf::CGRect& frame);
    void setData();
    void setup();
    void doneClick();

    int64_t numberOfComponents(pf::UIPickerView&) override { return 1; }
    int64_t numberOfRows(pf::UIPickerView&, int64_t) override {
        return static_cast<int64_t>(titiles.size());
    }
    pf::CGFloat rowHeightForComponent(pf::UIPickerView&, int64_t) override { return 44; }
    std::shared_ptr<pf::UIView> viewForRow(pf::UIPickerView& pv, int64_t row, int64_t component,
                                           const std::shared_ptr<pf::UIView>& reusing) override;

    pf::UIPickerView* pickerView() const { return pickerView_.lock().get(); }
    pf::UIButton* btnDone() const { return btnDone_.lock().get(); }
    std::vector<std::string> titiles;
    // Takes the chosen type's name; the owner turns it into the record's code.
    std::function<void(const std::string&)> block;

private:
    std::weak_ptr<pf::UIPickerView> pickerView_;
    std::weak_ptr<pf::UIButton> btnDone_;
};

// The label of a wheel row, made once and reused as rows leave the wheel: the panel's width,
// 20 points high, the title font, centred, in the dark text colour.
std::shared_ptr<pf::UIView> walletPickerRowLabel(const std::shared_ptr<pf::UIView>& reusing,
                                                 double width, const std::string& text);
