#include "client/widgets/TDXMenuDrop.h"

#include <algorithm>

#include "client/foundation/TDXImageName.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

using namespace pf;

std::shared_ptr<TDXMenuDropItem> TDXMenuDropItem::initWithTitle(
    const std::string& title, std::optional<std::string> imageName) {
    return std::make_shared<TDXMenuDropItem>(title, std::move(imageName));
}

std::vector<std::shared_ptr<TDXMenuDropItem>> TDXMenuDropItem::itemsWithTitles(
    const std::vector<std::string>& titles, const std::optional<std::vector<std::string>>& images) {
    std::vector<std::shared_ptr<TDXMenuDropItem>> out;
    for (size_t i = 0; i < titles.size(); ++i) {
        std::optional<std::string> image;
        if (images && i < images->size()) image = (*images)[i];
        auto item = initWithTitle(titles[i], image);
        item->index = int64_t(i);
        out.push_back(item);
    }
    return out;
}

struct TDXMenuDrop::Source : UITableViewDataSource, UITableViewDelegate {
    TDXMenuDrop* menu = nullptr;
    int64_t numberOfRows(UITableView&, int64_t) override { return int64_t(menu->items_.size()); }
    CGFloat heightForRow(UITableView&, NSIndexPath) override { return kRowHeight; }
    void didSelectRow(UITableView&, NSIndexPath ip) override { menu->selectRow(ip.row); }
    std::shared_ptr<UITableViewCell> cellForRow(UITableView& tv, NSIndexPath ip) override {
        auto cell = tv.dequeueReusableCell("cell");
        if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, "cell");
        cell->setBackgroundColor(UIColor::clearColor());
        if (ip.row < 0 || size_t(ip.row) >= menu->items_.size()) return cell;
        const auto& item = *menu->items_[size_t(ip.row)];
        auto& t = tdxw::theme();
        UIView* content = cell->contentView();
        auto* icon = dynamic_cast<UIImageView*>(content->viewWithTag(100));
        auto* label = dynamic_cast<UILabel*>(content->viewWithTag(101));
        if (item.imageName) {
            if (!icon) {
                auto v = std::make_shared<UIImageView>(CGRect(15, 10, 15, 15));
                v->setTag(100);
                content->addSubview(v);
                icon = v.get();
            }
            icon->setImage(imageWithFileName(*item.imageName));
        }
        if (!label) {
            auto l = std::make_shared<UILabel>(item.imageName ? CGRect(45, 10, 120, 15)
                                                              : CGRect(15, 10, 75, 15));
            l->setTag(101);
            l->setBackgroundColor(UIColor::clearColor());
            l->setTextAlignment(NSTextAlignment::Left);
            l->setTextColor(t.color_Title());
            l->setFont(item.imageName ? t.font_Content() : UIFont::systemFontOfSize(13));
            content->addSubview(l);
            label = l.get();
        }
        label->setText(item.title);
        label->setAccessibilityLabel(item.title);
        return cell;
    }
};

TDXMenuDrop::TDXMenuDrop() = default;
TDXMenuDrop::~TDXMenuDrop() = default;

std::shared_ptr<TDXMenuDrop> TDXMenuDrop::menuWithItems(const Items& items, int32_t location) {
    auto m = std::make_shared<TDXMenuDrop>();
    UIWindow* key = UIApplication::sharedApplication().keyWindow();
    m->setFrame(key ? key->bounds() : tdxw::screenBounds());
    for (auto& i : items)
        if (i) m->items_.push_back(std::make_shared<TDXMenuDropItem>(*i));
    m->location_ = location;
    m->setup();
    return m;
}

double TDXMenuDrop::panelHeight(size_t count) {
    return count > 6 ? 246 : double(count) * kRowHeight + 30;
}

double TDXMenuDrop::panelWidth(const Items& items) {
    size_t longest = 0;
    for (auto& i : items) longest = std::max(longest, utf16Length(i->title));
    bool icons = !items.empty() && items.front()->imageName.has_value();
    double base = icons ? 119 : 108;
    return longest > 4 ? base + 13.0 * double(longest - 4) : base;
}

void TDXMenuDrop::setup() {
    setBackgroundColor(UIColor::clearColor());
    double h = panelHeight(items_.size());
    double w = panelWidth(items_);
    double sw = tdxw::screenWidth();
    CGRect frame;
    switch (location_) {
        case 0:
            frame = CGRect((sw - w) / 2, kTop, w, h);
            break;
        case 1:
            frame = CGRect(6, kTop, w, h);
            break;
        case 2:
            frame = CGRect(sw - 6 - w, kTop, w, h);
            break;
        default:
            frame = CGRect(0, -10, w, h);
            break;
    }
    dropView_ = std::make_shared<UIView>(frame);
    dropView_->setBackgroundColor(UIColor::whiteColor());
    dropView_->setClipsToBounds(true);

    source_ = std::make_shared<Source>();
    source_->menu = this;
    table_ = std::make_shared<UITableView>(CGRect(0, 10, w, h - 10));
    table_->setBackgroundColor(UIColor::clearColor());
    table_->separatorStyle = UITableViewCellSeparatorStyle::None;
    table_->showsVerticalScrollIndicator = false;
    table_->setContentInset({10, 0, 10, 0});
    table_->rowHeight = kRowHeight;
    table_->dataSource = source_;
    table_->setDelegate(source_);
    dropView_->addSubview(table_);
    table_->reloadData();

    setGradientColor();
    setMask(*dropView_);
    addSubview(dropView_);
}

void TDXMenuDrop::setGradientColor() {
    double w = dropView_->bounds().size.width;
    double h = dropView_->bounds().size.height;
    auto strip = [&](double y, bool fadeDown) {
        auto v = std::make_shared<UIView>(CGRect(0, y, w, 20));
        v->setUserInteractionEnabled(false);
        auto g = CAGradientLayer::layer();
        g->frame = CGRect(0, 0, w, 20);
        UIColor opaque = UIColor::whiteColor();
        UIColor clear = UIColor::whiteColor().colorWithAlphaComponent(0);
        g->colors =
            fadeDown ? std::vector<UIColor>{opaque, clear} : std::vector<UIColor>{clear, opaque};
        v->layer().addSublayer(g);
        dropView_->addSubview(v);
    };
    strip(10, true);
    strip(h - 20, false);
}

void TDXMenuDrop::setMask(UIView& view) {
    CGRect b = view.bounds();
    double w = b.size.width;
    double arrowX = location_ == 2 ? w - 15 : location_ == 1 ? 15 : w / 2;
    UIBezierPath path = UIBezierPath::bezierPathWithRoundedRect(
        CGRect(0, 10, w, std::max(0.0, b.size.height - 10)), 3);
    UIBezierPath arrow;
    arrow.moveToPoint({arrowX - 5, 10});
    arrow.addLineToPoint({arrowX, 0});
    arrow.addLineToPoint({arrowX + 5, 10});
    arrow.closePath();
    path.appendPath(arrow);
    auto mask = CAShapeLayer::layer();
    mask->frame = b;
    mask->path = path;
    view.layer().mask = mask;
}

void TDXMenuDrop::show() {
    if (UIWindow* w = tdxw::frontNormalWindow()) w->addSubview(sharedView());
    CGRect full = dropView_->frame();
    dropView_->setFrame(CGRect(full.origin.x, kTop, full.size.width, 0));
    auto drop = dropView_;
    UIView::animate(0.15, [drop, full] {
        drop->setFrame(CGRect(full.origin.x, kTop, full.size.width, full.size.height));
    });
    std::weak_ptr<TDXMenuDrop> weak = std::static_pointer_cast<TDXMenuDrop>(sharedView());
    if (!dismissToken_)
        dismissToken_ = addAction(UIControlEventTouchDown, [weak](UIControl&) {
            if (auto self = weak.lock()) self->dismiss();
        });
}

void TDXMenuDrop::dismiss() {
    auto drop = dropView_;
    auto self = std::static_pointer_cast<TDXMenuDrop>(sharedView());
    CGRect f = drop->frame();
    UIView::animate(
        0.2, [drop, f] { drop->setFrame(CGRect(f.origin.x, f.origin.y, f.size.width, 0)); },
        [self](bool) {
            self->removeFromSuperview();
            self->dropView_->removeFromSuperview();
            if (self->dismissToken_) self->removeAction(self->dismissToken_);
            self->dismissToken_ = 0;
        });
}

void TDXMenuDrop::selectRow(int64_t row) {
    // Keep the menu alive through the overlay's teardown, which drops its reference.
    auto self = std::static_pointer_cast<TDXMenuDrop>(sharedView());
    TDXHUD::dismiss();
    dropView_->removeFromSuperview();
    if (row < 0 || size_t(row) >= items_.size()) return;
    auto item = items_[size_t(row)];
    if (auto d = delegate()) {
        d->menuDropDidSelectItem(*this, *item);
        if (auto d2 = delegate()) d2->menuDropDidSelectItemAtIndex(*this, row);
    }
}
