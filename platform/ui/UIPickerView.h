// Wheel pickers: columns (components) of rows that turn under a selection band, with rows
// as titles or views of the delegate's own (reused as they leave the wheel), per-column
// widths and row heights, reloads of one column, and selection that may turn the wheel on
// the clock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

namespace pf {

class UIPickerView;

class UIPickerViewDataSource {
public:
    virtual ~UIPickerViewDataSource() = default;
    virtual int64_t numberOfComponents(UIPickerView& pv) = 0;
    virtual int64_t numberOfRows(UIPickerView& pv, int64_t component) = 0;
};

// Every message is optional.
class UIPickerViewDelegate {
public:
    virtual ~UIPickerViewDelegate() = default;
    // Zero or less: the picker's own (an even share of the width; kRowHeight).
    virtual CGFloat widthForComponent(UIPickerView& pv, int64_t component) { return 0; }
    virtual CGFloat rowHeightForComponent(UIPickerView& pv, int64_t component) { return 0; }
    // A row of the delegate's own making, sized by the picker. `reusing` is a view of this
    // column that has left the wheel, or null.
    virtual std::shared_ptr<UIView> viewForRow(UIPickerView& pv, int64_t row, int64_t component,
                                               const std::shared_ptr<UIView>& reusing) {
        return nullptr;
    }
    // Asked when there is no view of the delegate's own; no title leaves the row empty.
    virtual std::optional<std::string> titleForRow(UIPickerView& pv, int64_t row,
                                                   int64_t component) {
        return std::nullopt;
    }
    // The user turned a column to a row (not sent for selectRow).
    virtual void didSelectRow(UIPickerView& pv, int64_t row, int64_t component) {}
};

class UIPickerView : public UIView {
public:
    static constexpr CGFloat kRowHeight = 36;

    UIPickerView();
    explicit UIPickerView(const CGRect& frame);
    ~UIPickerView() override;

    // Held weakly; setting either reloads.
    void setDataSource(const std::shared_ptr<UIPickerViewDataSource>& ds);
    void setDelegate(const std::shared_ptr<UIPickerViewDelegate>& d);

    int64_t numberOfComponents() const;
    int64_t numberOfRowsInComponent(int64_t component) const;
    CGSize rowSizeForComponent(int64_t component) const;

    // Asks the data source again; a selected row past the new end moves to the last row.
    void reloadAllComponents();
    void reloadComponent(int64_t component);

    // -1 for a column without rows or out of range.
    int64_t selectedRowInComponent(int64_t component) const;
    // Clamped to the column's rows; animated turns the wheel on the clock.
    void selectRow(int64_t row, int64_t component, bool animated);
    // The view showing a row now, null when the row is off the wheel.
    UIView* viewForRow(int64_t row, int64_t component) const;
    bool isTurning() const;

    void layoutSubviews() override;
    // The selected rows' titles, left to right, separated by spaces.
    std::string accessibilityText() const override;

    class Wheel;

private:
    void rebuild();
    Wheel* wheel(int64_t component) const;

    std::weak_ptr<UIPickerViewDataSource> dataSource_;
    std::weak_ptr<UIPickerViewDelegate> delegate_;
    std::vector<std::shared_ptr<Wheel>> wheels_;
    std::shared_ptr<UIView> bandTop_, bandBottom_;
};

}  // namespace pf
