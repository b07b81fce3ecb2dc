// A bottom panel for choosing one string of a list: a bar with "完成" over a one-column wheel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIPickerView.h"

namespace pf {
class UIButton;
}  // namespace pf

class TDXDataPickView;

class TDXDataPickViewDelegate {
public:
    virtual ~TDXDataPickViewDelegate() = default;
    virtual void pickerViewGetChoseStr(TDXDataPickView& view,
                                       const std::optional<std::string>& str) = 0;
};

class TDXDataPickView : public pf::UIView,
                        public pf::UIPickerViewDataSource,
                        public pf::UIPickerViewDelegate {
public:
    static std::shared_ptr<TDXDataPickView> initWithFrame(const pf::CGRect& frame,
                                                          std::vector<std::string> dataSouce);
    explicit TDXDataPickView(const pf::CGRect& frame);

    const std::vector<std::string>& dataSouce() const { return data_; }
    const std::optional<std::string>& strCurrent() const { return current_; }
    void setSelRow(int64_t row);
    // Held weakly: a closed opener no longer hears the panel.
    void setDelegate(const std::shared_ptr<TDXDataPickViewDelegate>& d) { delegate_ = d; }
    pf::UIPickerView* pickView() const { return pick_.get(); }
    pf::UIButton* finishButton() const { return button_.get(); }
    void clickBtn();

    // The wheel: one column of the entries.
    int64_t numberOfComponents(pf::UIPickerView&) override { return 1; }
    int64_t numberOfRows(pf::UIPickerView&, int64_t) override { return int64_t(data_.size()); }
    std::optional<std::string> titleForRow(pf::UIPickerView&, int64_t row, int64_t) override {
        return entry(row);
    }
    void didSelectRow(pf::UIPickerView&, int64_t row, int64_t) override { current_ = entry(row); }

private:
    std::optional<std::string> entry(int64_t row) const;
    std::vector<std::string> data_;
    std::optional<std::string> current_;
    std::weak_ptr<TDXDataPickViewDelegate> delegate_;
    std::shared_ptr<pf::UIPickerView> pick_;
    std::shared_ptr<pf::UIButton> button_;
};
