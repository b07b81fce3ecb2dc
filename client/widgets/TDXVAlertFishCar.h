// The base of custom alert views (they keep the callback that reports the choice) and the
// "今日座驾" chooser that pages through cars with two arrows.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "platform/ui/UIView.h"

class TDXDataText;
namespace pf {
class UILabel;
class UIScrollView;
class UIButton;
class UIControl;
}  // namespace pf

class TDXVAlert : public pf::UIView {
public:
    using Block = std::function<void(const std::any& result)>;
    using pf::UIView::UIView;
    void actionResult(Block block) { rBlock_ = std::move(block); }
    const Block& block() const { return rBlock_; }

private:
    Block rBlock_;
};

// A plain car record.
class TDXDataFishCar : public TDXDataKind<TDXDataFishCar> {
public:
    std::string carName;
    std::string carEx;
};

class TDXVAlertFishCar : public TDXVAlert {
public:
    static constexpr int64_t kLeftTag = 110;
    static constexpr int64_t kRightTag = 111;

    // Each car is shown by its display name, whose icon is the car's picture.
    static std::shared_ptr<TDXVAlertFishCar> initWithCarArr(
        std::vector<std::shared_ptr<TDXDataText>> cars);
    TDXVAlertFishCar();

    int64_t clickCount() const { return clickCount_; }
    const std::vector<std::shared_ptr<TDXDataText>>& mArrCar() const { return cars_; }
    pf::UIScrollView* scrollFishCar() const { return scroll_.lock().get(); }
    pf::UILabel* labCarName() const { return name_.lock().get(); }
    pf::UILabel* labCarCount() const { return count_.lock().get(); }
    void btnSelectCar(pf::UIControl& button);

private:
    void setup();
    int64_t clickCount_ = 0;
    std::vector<std::shared_ptr<TDXDataText>> cars_;
    std::weak_ptr<pf::UIScrollView> scroll_;
    std::weak_ptr<pf::UILabel> name_;
    std::weak_ptr<pf::UILabel> count_;
};
