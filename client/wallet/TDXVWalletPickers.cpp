#include "client/wallet/TDXVWalletPickers.h"

#include <utility>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVWalletAuthCells.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIControl.h"

namespace {

template <class T>
std::shared_ptr<T> at(const std::vector<std::shared_ptr<T>>& list, int64_t row) {
    if (row < 0 || row >= static_cast<int64_t>(list.size())) return nullptr;
    return list[static_cast<size_t>(row)];
}

}  // namespace

void TDXVWalletPickerPanel::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    setBackgroundColor(theme.color_ffffff());
    const double sw = TDXBundle::mainScreenBounds().width;
    auto done = std::make_shared<pf::UIButton>(pf::CGRect{sw - 50, 0, 50, 30});
    done->setTitle(std::string("完成"), pf::UIControlStateNormal);
    done->setTitleColor(theme.color_333333(), pf::UIControlStateNormal);
    done->setTitleFont(theme.font_Button());
    std::weak_ptr<TDXVWalletPickerPanel> weak = sharedAs<TDXVWalletPickerPanel>();
    done->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->doneClick();
    });
    addSubview(done);
    btnDone_ = done;
    auto picker =
        std::make_shared<pf::UIPickerView>(pf::CGRect{0, 30, sw, bounds().size.height - 30});
    auto me = sharedAs<TDXVWalletPickerPanel>();
    picker->setDataSource(me);
    picker->setDelegate(me);
    addSubview(picker);
    pickerView_ = picker;
}

std::shared_ptr<pf::UIView> TDXVWalletPickerPanel::viewForRow(
    pf::UIPickerView&, int64_t row, int64_t component, const std::shared_ptr<pf::UIView>& reusing) {
    return walletPickerRowLabel(reusing, bounds().size.width, rowText(row, component));
}

int64_t TDXVWalletPickerPanel::selected(int64_t component) const {
    auto p = pickerView_.lock();
    return p ? p->selectedRowInComponent(component) : -1;
}

// Provinces and cities.

void TDXVWalletBankAreaPickerView::setData() {
    // The first answer holds the picker until the provinces arrive.
    auto me = sharedAs<TDXVWalletBankAreaPickerView>();
    TDXLAPIWallet::walletArea(
        true, std::string(),
        [me](const std::optional<std::vector<TDXWalletAreaPtr>>& list, const TDXDataErrorPtr& e) {
            if (!e || !e->succeed() || !list) return;
            me->provinces = *list;
            if (auto p = me->pickerView()) p->reloadAllComponents();
            if (!me->provinces.empty()) me->loadCities(me->provinces.front());
        });
}

void TDXVWalletBankAreaPickerView::loadCities(const TDXWalletAreaPtr& province) {
    const uint64_t sequence = ++citySequence_;
    std::weak_ptr<TDXVWalletBankAreaPickerView> weak = sharedAs<TDXVWalletBankAreaPickerView>();
    TDXLAPIWallet::walletArea(
        false, province->areaCode,
        [weak, sequence, province](const std::optional<std::vector<TDXWalletAreaPtr>>& list,
                                   const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || !e || !e->succeed() || !list) return;
            // A slower answer for a province the user has turned away from is dropped.
            if (sequence != s->citySequence_) return;
            if (at(s->provinces, s->selected(0)) != province) return;
            s->citys = *list;
            if (auto p = s->pickerView()) {
                p->reloadComponent(1);
                p->selectRow(0, 1, true);
            }
        });
}

int64_t TDXVWalletBankAreaPickerView::numberOfRows(pf::UIPickerView&, int64_t component) {
    return static_cast<int64_t>(component == 0 ? provinces.size() : citys.size());
}

std::string TDXVWalletBankAreaPickerView::rowText(int64_t row, int64_t component) const {
    auto a = at(component == 0 ? provinces : citys, row);
    return a ? a->areaName : std::string();
}

void TDXVWalletBankAreaPickerView::didSelectRow(pf::UIPickerView& pv, int64_t row,
                                                int64_t component) {
    if (component != 0) return;
    citys.clear();
    pv.reloadComponent(1);
    if (auto province = at(provinces, row)) loadCities(province);
}

void TDXVWalletBankAreaPickerView::doneClick() {
    if (!block) return;
    auto province = at(provinces, selected(0));
    auto city = at(citys, selected(1));
    if (!province || !city) {
        TDXHUD::showWithText(std::string(kLoadingText));
        return;
    }
    block(province, city);
    TDXAlertView::dismiss();
}

// Bound cards.

void TDXVWalletCardPickerView::setData() {
    auto helper = TDXWalletHelper::shareManager();
    if (helper->cards) {
        cards = *helper->cards;
        return;
    }
    std::weak_ptr<TDXVWalletCardPickerView> weak = sharedAs<TDXVWalletCardPickerView>();
    helper->refrehBankCardList(false, [weak](const TDXDataErrorPtr&) {
        auto s = weak.lock();
        if (!s) return;
        auto h = TDXWalletHelper::shareManager();
        s->cards = h->cards ? *h->cards : TDXWalletCardList{};
        if (auto p = s->pickerView()) p->reloadAllComponents();
    });
}

std::string TDXVWalletCardPickerView::rowText(int64_t row, int64_t) const {
    auto c = at(cards, row);
    return c ? c->showName() : std::string();
}

void TDXVWalletCardPickerView::doneClick() {
    if (block) {
        if (auto c = at(cards, selected(0)))
            block(c);
        else
            TDXHUD::showWithText(std::string(kLoadingText));
    }
    TDXAlertView::dismiss();
}

// Banks.

void TDXVWalletBankPickerView::setBanks(TDXWalletCardList list) {
    banks = std::move(list);
    if (auto p = pickerView()) p->reloadAllComponents();
}

std::string TDXVWalletBankPickerView::rowText(int64_t row, int64_t) const {
    auto b = at(banks, row);
    return b ? walletText(b->bankName) : std::string();
}

void TDXVWalletBankPickerView::doneClick() {
    if (block) {
        if (auto b = at(banks, selected(0)))
            block(b);
        else
            TDXHUD::showWithText(std::string(kLoadingText));
    }
    TDXAlertView::dismiss();
}
