// The new related-messages bar of a zone: the last reacting player's picture, "新消息", a red
// count and an arrow; with nothing new it slides right until only a round tab with the
// nothing-new icon shows. Its host feeds it the count and handles the tap.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/bezier_path.h"
#include "platform/ui/UIView.h"

namespace pf {
class UIImageView;
class UILabel;
}  // namespace pf

class TDXVCenterNew : public pf::UIView {
public:
    static std::shared_ptr<TDXVCenterNew> initWithFrame(const pf::CGRect& frame);
    explicit TDXVCenterNew(const pf::CGRect& frame);

    // Shows `count` new messages with the picture of `code`, or the round tab below 1.
    void updateNewMsgView(uint64_t code, int64_t count);
    // Lays out the open bar for `count`: narrower badge and a shift right below 10.
    void updateFrameWithMsgCount(int64_t count);

    std::weak_ptr<pf::UIView> viewNewBg;
    std::weak_ptr<pf::UIImageView> imgVIcon;
    std::weak_ptr<pf::UILabel> labNew;
    std::weak_ptr<pf::UILabel> labCount;
    std::weak_ptr<pf::UIImageView> imgVArrow;
    pf::UIBezierPath maskPath;

private:
    void setup();
};
