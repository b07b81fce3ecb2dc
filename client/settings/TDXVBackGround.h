// The transparent mask a settings screen lays over its table while a text field is edited:
// text fields and buttons of the table still take their touches, every other touch lands on
// the mask and through the responder chain on the screen, which ends editing.
#pragma once

#include <memory>

#include "platform/ui/UIView.h"

namespace pf {
class UITableView;
}

class TDXVBackGround : public pf::UIView {
public:
    using pf::UIView::UIView;

    pf::UIView* hitTest(const pf::CGPoint& point, pf::UIEvent* event) override;
    bool pointInside(const pf::CGPoint& point, pf::UIEvent* event) const override;

    // The table it covers; set by the screen that makes the mask.
    std::shared_ptr<pf::UITableView> tableView;
};
