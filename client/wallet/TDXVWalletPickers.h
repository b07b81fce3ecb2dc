// Wheel pickers shown in an action sheet: a province and a city, one of the user's bound cards,
// or one bank of a list the caller supplies. Each is a white panel with "完成" at its top right
// and the wheel below; "完成" reports the choice through `block` and closes the sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/wallet/TDXDataWallet.h"
#include "platform/ui/UIPickerView.h"

namespace pf {
class UIButton;
}

class TDXVWalletPickerPanel : public pf::UIView,
                              public pf::UIPickerViewDataSource,
                              public pf::UIPickerViewDelegate {
public:
    static constexpr const char* kLoadingText = "正在获取数据，请稍等";
    explicit TDXVWalletPickerPanel(const pf::CGRect& frame) : pf::UIView(frame) {}

    // The views; the caller makes the panel with make<T>(), which runs setData then setup.
    void setup();
    virtual void setData() {}
    virtual void doneClick() = 0;
    // The text of a row, "" for a row beyond the list.
    virtual std::string rowText(int64_t row, int64_t component) const = 0;

    int64_t numberOfComponents(pf::UIPickerView&) override { return 1; }
    pf::CGFloat rowHeightForComponent(pf::UIPickerView&, int64_t) override { return 44; }
    std::shared_ptr<pf::UIView> viewForRow(pf::UIPickerView& pv, int64_t row, int64_t component,
                                           const std::shared_ptr<pf::UIView>& reusing) override;

    pf::UIPickerView* pickerView() const { return pickerView_.lock().get(); }
    pf::UIButton* btnDone() const { return btnDone_.lock().get(); }

    template <class T>
    static std::shared_ptr<T> make(const pf::CGRect& frame) {
        auto p = std::make_shared<T>(frame);
        p->setData();
        p->setup();
        return p;
    }

protected:
    int64_t selected(int64_t component) const;

private:
    std::weak_ptr<pf::UIPickerView> pickerView_;
    std::weak_ptr<pf::UIButton> btnDone_;
};

// Provinces and their cities. A city answer counts only when it is the answer to the latest
// city query and its province is still the one under the wheel.
class TDXVWalletBankAreaPickerView : public TDXVWalletPickerPanel {
public:
    using TDXVWalletPickerPanel::TDXVWalletPickerPanel;
    void setData() override;
    void doneClick() override;
    std::string rowText(int64_t row, int64_t component) const override;
    int64_t numberOfComponents(pf::UIPickerView&) override { return 2; }
    int64_t numberOfRows(pf::UIPickerView&, int64_t component) override;
    void didSelectRow(pf::UIPickerView& pv, int64_t row, int64_t component) override;

    std::vector<TDXWalletAreaPtr> provinces;
    std::vector<TDXWalletAreaPtr> citys;
    std::function<void(const TDXWalletAreaPtr& province, const TDXWalletAreaPtr& city)> block;

private:
    void loadCities(const TDXWalletAreaPtr& province);
    uint64_t citySequence_ = 0;
};

class TDXVWalletCardPickerView : public TDXVWalletPickerPanel {
public:
    using TDXVWalletPickerPanel::TDXVWalletPickerPanel;
    void setData() override;
    void doneClick() override;
    std::string rowText(int64_t row, int64_t component) const override;
    int64_t numberOfRows(pf::UIPickerView&, int64_t) override {
        return static_cast<int64_t>(cards.size());
    }

    TDXWalletCardList cards;
    std::function<void(const TDXWalletCardPtr&)> block;
};

class TDXVWalletBankPickerView : public TDXVWalletPickerPanel {
public:
    using TDXVWalletPickerPanel::TDXVWalletPickerPanel;
    void doneClick() override;
    std::string rowText(int64_t row, int64_t component) const override;
    int64_t numberOfRows(pf::UIPickerView&, int64_t) override {
        return static_cast<int64_t>(banks.size());
    }
    // Set by the caller before showing; reloads the wheel.
    void setBanks(TDXWalletCardList list);

    TDXWalletCardList banks;
    std::function<void(const TDXWalletCardPtr&)> block;
};
