#include "client/feeds/zone/TDXVCircleDropMenu.h"

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageName.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"

using pf::CGRect;

std::shared_ptr<TDXVCircleDropMenu> TDXVCircleDropMenu::initWithFrame(
    pf::CGPoint original, double itemWidth, const std::shared_ptr<pf::UIView>& onview,
    const std::vector<std::string>& infos, int32_t direction, Block block) {
    auto menu = std::make_shared<TDXVCircleDropMenu>();
    menu->callBlock = std::move(block);
    menu->setup(original, itemWidth, onview, infos, direction);
    return menu;
}

void TDXVCircleDropMenu::setup(pf::CGPoint anchor, double itemWidth,
                               const std::shared_ptr<pf::UIView>& onview,
                               const std::vector<std::string>& infos, int32_t direction) {
    const auto screen = TDXBundle::mainScreenBounds();
    setFrame(CGRect{{0, 0}, {screen.width, screen.height}});
    setTag(kMenuTag);
    setBackgroundColor(pf::UIColor::clearColor());
    setUserInteractionEnabled(true);
    original = anchor;
    superView = onview;
    popDirection = direction;
    items = infos;
    initViewWithArray(infos, itemWidth);
}

void TDXVCircleDropMenu::initViewWithArray(const std::vector<std::string>& infos,
                                           double itemWidth) {
    showView = std::make_shared<pf::UIView>(CGRect{original, {0, 0}});
    showView->setTag(kPanelTag);
    showView->setUserInteractionEnabled(true);
    showView->setClipsToBounds(true);
    const double t = itemWidth + 14;
    const double n = static_cast<double>(infos.size());
    std::weak_ptr<TDXVCircleDropMenu> weak =
        std::static_pointer_cast<TDXVCircleDropMenu>(shared_from_this());
    for (size_t k = infos.size(); k-- > 0;) {
        auto b = std::make_shared<pf::UIButton>(
            CGRect{{14 + static_cast<double>(k) * t, 7}, {itemWidth, itemWidth}});
        b->setImage(imageWithFileName(infos[k]), pf::UIControlStateNormal);
        b->setTag(static_cast<int64_t>(k));
        b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
            if (auto m = weak.lock()) m->btnClicked(c);
        });
        showView->addSubview(b);
    }
    // The panel's right edge lies 5 points left of the anchor.
    const CGRect frame{{original.x - (24 + n * t), original.y}, {19 + n * t, t}};
    original.x = frame.origin.x;
    auto background = imageStretchedWithName("ic_circle_drop_left", {6, 6, 6, 12});
    originHeihgt = frame.size.height;
    showView->setFrame(frame);
    auto bg = std::make_shared<pf::UIImageView>(CGRect{{0, 0}, frame.size});
    bg->setImage(background);
    showView->insertSubview(bg, 0);
    addSubview(showView);
}

void TDXVCircleDropMenu::changeDisplay(bool showing) {
    const CGRect f = showView->frame();
    if (!showing && f.size.height <= 0) return;
    const CGRect collapsed{{f.origin.x + f.size.width, f.origin.y}, {0, f.size.height}};
    CGRect target = collapsed;
    if (showing) {
        if (superView)
            superView->addSubview(std::static_pointer_cast<pf::UIView>(shared_from_this()));
        showView->setFrame(collapsed);
        target = CGRect{f.origin, {f.size.width, originHeihgt}};
    }
    std::weak_ptr<TDXVCircleDropMenu> weak =
        std::static_pointer_cast<TDXVCircleDropMenu>(shared_from_this());
    pf::UIView::animate(
        0.2, 0, pf::UIViewAnimationOptionCurveEaseIn,
        [weak, target] {
            if (auto m = weak.lock()) m->showView->setFrame(target);
        },
        [weak, showing](bool) {
            if (showing) return;
            if (auto m = weak.lock()) m->removeFromSuperview();
        });
}

void TDXVCircleDropMenu::btnClicked(pf::UIControl& button) {
    const int64_t index = button.tag();
    if (callBlock) {
        std::optional<std::string> item;
        if (index >= 0 && index < static_cast<int64_t>(items.size()))
            item = items[static_cast<size_t>(index)];
        callBlock(index, item);
    }
    hide();
}

void TDXVCircleDropMenu::touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) {
    for (auto* touch : touches)
        if (touch && touch->view.lock().get() == this) {
            hide();
            return;
        }
    pf::UIView::touchesBegan(touches, event);
}
