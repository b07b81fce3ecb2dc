// A small pop-out row of icon buttons opened to the left of a point: a transparent view over the
// screen holds a panel that grows out of its anchor side; a tapped button is reported to the
// caller's block and closes the menu, a tap outside the panel closes it without a report.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

namespace pf {
class UIControl;
}

class TDXVCircleDropMenu : public pf::UIView {
public:
    using Block = std::function<void(int64_t index, const std::optional<std::string>& item)>;
    static constexpr int64_t kMenuTag = 999;
    static constexpr int64_t kPanelTag = 10000;

    // `original` is the anchor point; `items` are image names.
    static std::shared_ptr<TDXVCircleDropMenu> initWithFrame(
        pf::CGPoint original, double itemWidth, const std::shared_ptr<pf::UIView>& onview,
        const std::vector<std::string>& infos, int32_t direction, Block block);

    void show() { changeDisplay(true); }
    void hide() { changeDisplay(false); }
    void btnClicked(pf::UIControl& button);
    void touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) override;

    Block callBlock;
    std::vector<std::string> items;
    int32_t popDirection = 1;
    pf::CGPoint original{0, 0};
    std::shared_ptr<pf::UIView> superView;
    std::shared_ptr<pf::UIView> showView;
    double originHeihgt = 0;

private:
    void setup(pf::CGPoint original, double itemWidth, const std::shared_ptr<pf::UIView>& onview,
               const std::vector<std::string>& infos, int32_t direction);
    void initViewWithArray(const std::vector<std::string>& infos, double itemWidth);
    void changeDisplay(bool showing);
};
