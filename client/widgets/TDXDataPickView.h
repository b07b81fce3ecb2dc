// A bottom panel for choosing one string of a list: a bar with "完成" over a one-column wheel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

namespace pf {
class UIPickerView;
class UIButton;
}  // namespace pf

class TDXDataPickView;

class TDXDataPickViewDelegate {
public:
    virtual ~TDXDataPickViewDelegate() = default;
    virtual void pickerViewGetChoseStr(TDXDataPickView& view,
                                       const std::optional<std::string>& str) = 0;
};

class TDXDataPickView : public pf::UIView {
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

private:
    std::optional<std::string> entry(int64_t row) const;
    std::vector<std::string> data_;
    std::optional<std::string> current_;
    std::weak_ptr<TDXDataPickViewDelegate> delegate_;
    std::shared_ptr<pf::UIPickerView> pick_;
    std::shared_ptr<pf::UIButton> button_;
};
