#include "client/settings/TDXVBackGround.h"

#include "platform/ui/UIControl.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"

using pf::CGPoint;
using pf::UIView;

bool TDXVBackGround::pointInside(const CGPoint& point, pf::UIEvent*) const {
    return bounds().contains(point);
}

UIView* TDXVBackGround::hitTest(const CGPoint& point, pf::UIEvent* event) {
    if (isHidden() || !pointInside(point, event)) return nullptr;
    if (tableView) {
        // The point is carried into each subview's own coordinates, so a scrolled or inset
        // table still hands the field or button under the finger its touch.
        for (const auto& sub : tableView->subviews()) {
            CGPoint p = sub->convertPointFromView(point, this);
            UIView* hit = sub->hitTest(p, event);
            if (dynamic_cast<pf::UITextField*>(hit) || dynamic_cast<pf::UIButton*>(hit)) return hit;
        }
    }
    return this;
}
