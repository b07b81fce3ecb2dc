#include "platform/ui/UITableView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace pf {

// ---- cell

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setFrame(CGRect(0, 0, 320, 44));
    setBackgroundColor(UIColor::whiteColor());
    content_ = std::make_shared<UIView>(bounds());
    addSubview(content_);
}

UITableViewCell::~UITableViewCell() = default;

UILabel* UITableViewCell::textLabel() {
    if (!text_) {
        text_ = std::make_shared<UILabel>();
        text_->setFont(
            UIFont::systemFontOfSize(style_ == UITableViewCellStyle::Subtitle ? 17 : 17));
        content_->addSubview(text_);
        setNeedsLayout();
    }
    return text_.get();
}

UILabel* UITableViewCell::detailTextLabel() {
    if (style_ == UITableViewCellStyle::Default) return nullptr;
    if (!detail_) {
        detail_ = std::make_shared<UILabel>();
        bool sub = style_ == UITableViewCellStyle::Subtitle;
        detail_->setFont(UIFont::systemFontOfSize(sub ? 12 : 17));
        detail_->setTextColor(sub ? UIColor::blackColor()
                                  : UIColor::colorWithRGB255(142, 142, 147));
        if (style_ == UITableViewCellStyle::Value1)
            detail_->setTextAlignment(NSTextAlignment::Right);
        content_->addSubview(detail_);
        setNeedsLayout();
    }
    return detail_.get();
}

UIImageView* UITableViewCell::imageView() {
    if (!image_) {
        image_ = std::make_shared<UIImageView>();
        image_->setContentMode(UIViewContentMode::Center);
        content_->addSubview(image_);
        setNeedsLayout();
    }
    return image_.get();
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType t) {
    accessory_ = t;
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> v) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void UITableViewCell::setBackgroundView(std::shared_ptr<UIView> v) {
    if (background_) background_->removeFromSuperview();
    background_ = std::move(v);
    if (background_) insertSubview(background_, 0);
    setNeedsLayout();
}

void UITableViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> v) {
    if (selectedBackground_) selectedBackground_->removeFromSuperview();
    selectedBackground_ = std::move(v);
    if (selectedBackground_) {
        insertSubview(selectedBackground_, background_ ? 1 : 0);
        selectedBackground_->setHidden(!(selected_ || highlighted_));
    }
    setNeedsLayout();
}

void UITableViewCell::setSelected(bool s, bool) {
    selected_ = s;
    if (selectedBackground_) selectedBackground_->setHidden(!(selected_ || highlighted_));
    setNeedsDisplay();
}

void UITableViewCell::setHighlighted(bool h, bool) {
    highlighted_ = h;
    if (selectedBackground_) selectedBackground_->setHidden(!(selected_ || highlighted_));
    setNeedsDisplay();
}

void UITableViewCell::setSeparatorInternal(bool show, const UIColor& color) {
    if (show == separator_ && color == separatorColor_) return;
    separator_ = show;
    separatorColor_ = color;
    setNeedsDisplay();
}

UITableView* UITableViewCell::tableInternal() const {
    for (UIView* v = superview(); v; v = v->superview())
        if (auto* t = dynamic_cast<UITableView*>(v)) return t;
    return nullptr;
}

std::string UITableViewCell::accessibilityText() const {
    return text_ ? text_->text() : std::string();
}

void UITableViewCell::layoutSubviews() {
    CGRect b = bounds();
    if (background_) background_->setFrame(b);
    if (selectedBackground_) selectedBackground_->setFrame(b);
    CGFloat right = b.size.width;
    if (accessoryView_) {
        CGRect f = accessoryView_->frame();
        accessoryView_->setFrame(CGRect(right - 15 - f.size.width,
                                        (b.size.height - f.size.height) / 2, f.size.width,
                                        f.size.height));
        right -= 15 + f.size.width;
    } else if (accessory_ != UITableViewCellAccessoryType::None) {
        right -= 33;
    }
    content_->setFrame(CGRect(0, 0, right, b.size.height));
    CGRect c = content_->bounds();
    CGFloat x = 15;
    if (image_ && image_->image()) {
        CGSize s = image_->image()->size();
        image_->setFrame(CGRect(15, (c.size.height - s.height) / 2, s.width, s.height));
        x = 15 + s.width + 15;
    }
    CGFloat w = std::max<CGFloat>(0, c.size.width - x - 15);
    if (style_ == UITableViewCellStyle::Subtitle && detail_ && !detail_->text().empty() && text_) {
        CGFloat th = text_->font().lineHeight(), dh = detail_->font().lineHeight();
        CGFloat top = (c.size.height - th - dh - 2) / 2;
        text_->setFrame(CGRect(x, top, w, th));
        detail_->setFrame(CGRect(x, top + th + 2, w, dh));
    } else {
        if (text_) text_->setFrame(CGRect(x, 0, w, c.size.height));
        if (detail_) detail_->setFrame(CGRect(x, 0, w, c.size.height));
    }
}

void UITableViewCell::drawRect(CGContext& ctx, const CGRect&) {
    CGRect b = bounds();
    if ((selected_ || highlighted_) && !selectedBackground_ &&
        selectionStyle != UITableViewCellSelectionStyle::None) {
        ctx.setFillColor(UIColor::colorWithRGB255(217, 217, 217));
        ctx.fillRect(b);
    }
    if (accessory_ == UITableViewCellAccessoryType::DisclosureIndicator ||
        accessory_ == UITableViewCellAccessoryType::Checkmark) {
        bool chevron = accessory_ == UITableViewCellAccessoryType::DisclosureIndicator;
        CGFloat cx = b.size.width - 20, cy = b.midY();
        UIBezierPath p;
        if (chevron) {
            p.moveToPoint({cx - 4, cy - 6.5});
            p.addLineToPoint({cx + 2.5, cy});
            p.addLineToPoint({cx - 4, cy + 6.5});
        } else {
            p.moveToPoint({cx - 8, cy});
            p.addLineToPoint({cx - 3, cy + 5});
            p.addLineToPoint({cx + 5, cy - 6});
        }
        p.lineWidth = 2;
        ctx.setStrokeColor(chevron ? UIColor::colorWithRGB255(199, 199, 204) : tintColor());
        ctx.strokePath(p);
    }
    if (separator_) {
        ctx.setFillColor(separatorColor_);
        ctx.fillRect(CGRect(separatorInset.left, b.size.height - 0.5,
                            b.size.width - separatorInset.left - separatorInset.right, 0.5));
    }
}

// ---- header and footer views

UITableViewHeaderFooterView::UITableViewHeaderFooterView(std::string id)
    : reuseIdentifier_(std::move(id)) {
    content_ = std::make_shared<UIView>();
    addSubview(content_);
}

UILabel* UITableViewHeaderFooterView::textLabel() {
    if (!text_) {
        text_ = std::make_shared<UILabel>();
        text_->setFont(UIFont::systemFontOfSize(14));
        text_->setTextColor(UIColor::colorWithRGB255(109, 109, 114));
        content_->addSubview(text_);
        setNeedsLayout();
    }
    return text_.get();
}

void UITableViewHeaderFooterView::layoutSubviews() {
    CGRect b = bounds();
    content_->setFrame(b);
    if (text_)
        text_->setFrame(CGRect(15, 0, std::max<CGFloat>(0, b.size.width - 30), b.size.height));
}

std::string UITableViewHeaderFooterView::accessibilityText() const {
    return text_ ? text_->text() : std::string();
}

// ---- table

UITableView::UITableView(const CGRect& frame, UITableViewStyle style) : style_(style) {
    setFrame(frame);
    alwaysBounceVertical = true;
    setBackgroundColor(style == UITableViewStyle::Grouped ? UIColor::colorWithRGB255(239, 239, 244)
                                                          : UIColor::whiteColor());
    panGestureRecognizer();
}

UITableView::~UITableView() = default;

void UITableView::setDelegate(const std::shared_ptr<UITableViewDelegate>& d) {
    tableDelegate_ = d;
    delegate = d;
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> v) {
    if (header_) header_->removeFromSuperview();
    header_ = std::move(v);
    if (header_) addSubview(header_);
    if (loaded_) rebuildGeometry();
    setNeedsLayout();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> v) {
    if (footer_) footer_->removeFromSuperview();
    footer_ = std::move(v);
    if (footer_) addSubview(footer_);
    if (loaded_) rebuildGeometry();
    setNeedsLayout();
}

void UITableView::setBackgroundView(std::shared_ptr<UIView> v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void UITableView::registerCell(const std::string& id,
                               std::function<std::shared_ptr<UITableViewCell>()> maker) {
    makers_[id] = std::move(maker);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCell(const std::string& id) {
    auto it = pool_.find(id);
    if (it != pool_.end() && !it->second.empty()) {
        auto cell = it->second.back();
        it->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto m = makers_.find(id);
    if (m != makers_.end() && m->second) return m->second();
    return nullptr;
}

void UITableView::registerHeaderFooter(
    const std::string& id, std::function<std::shared_ptr<UITableViewHeaderFooterView>()> maker) {
    headerMakers_[id] = std::move(maker);
}

std::shared_ptr<UITableViewHeaderFooterView> UITableView::dequeueReusableHeaderFooterView(
    const std::string& id) {
    auto& pool = headerPool_[id];
    if (!pool.empty()) {
        auto h = pool.back();
        pool.pop_back();
        h->prepareForReuse();
        return h;
    }
    auto m = headerMakers_.find(id);
    if (m != headerMakers_.end() && m->second) return m->second();
    return nullptr;
}

void UITableView::dropHeader(const std::shared_ptr<UIView>& h) {
    h->removeFromSuperview();
    if (auto hf = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(h))
        if (!hf->reuseIdentifier().empty()) headerPool_[hf->reuseIdentifier()].push_back(hf);
}

size_t UITableView::reusePoolSize(const std::string& id) const {
    auto it = pool_.find(id);
    return it == pool_.end() ? 0 : it->second.size();
}

void UITableView::enqueue(const std::shared_ptr<UITableViewCell>& cell, NSIndexPath ip) {
    if (auto d = tableDelegate()) d->didEndDisplayingCell(*this, *cell, ip);
    cell->removeAllAnimations();
    cell->setHidden(true);  // stays a subview: cheaper than taking it out and back
    cell->setSelected(false);
    cell->setHighlighted(false);
    if (!cell->reuseIdentifier().empty())
        pool_[cell->reuseIdentifier()].push_back(cell);
    else
        cell->removeFromSuperview();
}

int64_t UITableView::numberOfRows(int64_t section) const {
    if (section < 0 || section >= int64_t(sections_.size())) return 0;
    return int64_t(sections_[section].rowTops.size()) - 1;
}

CGFloat UITableView::contentTop() const {
    return header_ ? header_->frame().size.height : 0;
}

void UITableView::rebuildGeometry() {
    auto ds = dataSource.lock();
    auto d = tableDelegate();
    sections_.clear();
    CGFloat y = contentTop();
    int64_t ns = ds ? std::max<int64_t>(0, ds->numberOfSections(*this)) : 0;
    for (int64_t s = 0; s < ns; ++s) {
        Section sec;
        sec.top = y;
        CGFloat hh = d ? d->heightForHeader(*this, s) : -1;
        if (hh < 0) {
            if (sectionHeaderHeight >= 0)
                hh = sectionHeaderHeight;
            else if (style_ == UITableViewStyle::Grouped)
                hh = s == 0 ? 35 : 17.5;
            else
                hh = (ds->titleForHeader(*this, s).empty() && !(d && d->viewForHeader(*this, s)))
                         ? 0
                         : 22;
        }
        CGFloat fh = d ? d->heightForFooter(*this, s) : -1;
        if (fh < 0) {
            if (sectionFooterHeight >= 0)
                fh = sectionFooterHeight;
            else if (style_ == UITableViewStyle::Grouped)
                fh = 17.5;
            else
                fh = ds->titleForFooter(*this, s).empty() ? 0 : 22;
        }
        sec.headerH = hh;
        sec.footerH = fh;
        y += hh;
        int64_t nr = std::max<int64_t>(0, ds->numberOfRows(*this, s));
        sec.rowTops.reserve(size_t(nr) + 1);
        for (int64_t r = 0; r < nr; ++r) {
            sec.rowTops.push_back(y);
            CGFloat h = d ? d->heightForRow(*this, {s, r}) : -1;
            y += h < 0 ? rowHeight : h;
        }
        sec.rowTops.push_back(y);
        y += fh;
        sections_.push_back(std::move(sec));
    }
    if (footer_) {
        CGRect f = footer_->frame();
        footer_->setFrame(CGRect(0, y, bounds().size.width, f.size.height));
        y += f.size.height;
    }
    if (header_) {
        CGRect f = header_->frame();
        header_->setFrame(CGRect(0, 0, bounds().size.width, f.size.height));
    }
    setContentSize({bounds().size.width, y});
    loaded_ = true;
    reloadEmptyDataSet();
}

int64_t UITableView::emptyDataSetItemCount() {
    int64_t n = 0;
    for (const auto& s : sections_) n += int64_t(s.rowTops.size()) - 1;
    return n;
}

CGFloat UITableView::emptyDataSetTop() const {
    return header_ ? header_->frame().size.height : 0;
}

CGRect UITableView::rectForRow(NSIndexPath ip) const {
    if (ip.section < 0 || ip.section >= int64_t(sections_.size())) return CGRect::null();
    auto& s = sections_[size_t(ip.section)];
    if (ip.row < 0 || ip.row + 1 >= int64_t(s.rowTops.size())) return CGRect::null();
    CGFloat top = s.rowTops[size_t(ip.row)];
    return CGRect(0, top, bounds().size.width, s.rowTops[size_t(ip.row) + 1] - top);
}

CGRect UITableView::rectForHeader(int64_t section) const {
    if (section < 0 || section >= int64_t(sections_.size())) return CGRect::null();
    auto& s = sections_[size_t(section)];
    return CGRect(0, s.top, bounds().size.width, s.headerH);
}

CGRect UITableView::rectForSection(int64_t section) const {
    if (section < 0 || section >= int64_t(sections_.size())) return CGRect::null();
    auto& s = sections_[size_t(section)];
    return CGRect(0, s.top, bounds().size.width, s.bottom() - s.top);
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint p) const {
    for (size_t s = 0; s < sections_.size(); ++s) {
        auto& sec = sections_[s];
        if (p.y < sec.rowTops.front() || p.y >= sec.rowTops.back()) continue;
        auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), p.y);
        return NSIndexPath{int64_t(s), int64_t(it - sec.rowTops.begin()) - 1};
    }
    return std::nullopt;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell* cell) const {
    for (auto& [ip, c] : visible_)
        if (c.get() == cell) return ip;
    return std::nullopt;
}

std::shared_ptr<UIView> UITableView::makeHeader(int64_t s, bool footer) {
    auto d = tableDelegate();
    if (d) {
        auto v = footer ? d->viewForFooter(*this, s) : d->viewForHeader(*this, s);
        if (v) return v;
    }
    auto ds = dataSource.lock();
    std::string title =
        ds ? (footer ? ds->titleForFooter(*this, s) : ds->titleForHeader(*this, s)) : "";
    auto v = std::make_shared<UIView>();
    if (style_ == UITableViewStyle::Plain)
        v->setBackgroundColor(UIColor::colorWithRGB255(247, 247, 247));
    if (!title.empty()) {
        auto l = std::make_shared<UILabel>();
        l->setText(title);
        l->setFont(UIFont::systemFontOfSize(style_ == UITableViewStyle::Plain ? 14 : 13));
        l->setTextColor(UIColor::colorWithRGB255(109, 109, 114));
        l->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        v->addSubview(l);
        v->setAssociatedObject(this, l);
    }
    return v;
}

void UITableView::reloadData() {
    for (auto& [ip, c] : visible_) enqueue(c, ip);
    visible_.clear();
    for (auto& [s, h] : headers_) dropHeader(h);
    for (auto& [s, h] : footers_) dropHeader(h);
    headers_.clear();
    footers_.clear();
    rebuildGeometry();
    if (selected_ && rectForRow(*selected_).isNull()) selected_.reset();
    CGPoint lo = minContentOffset(), hi = maxContentOffset(), o = contentOffset();
    setContentOffset({std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)});
    setNeedsLayout();
}

void UITableView::tile() {
    if (!loaded_) rebuildGeometry();
    auto ds = dataSource.lock();
    if (!ds) return;
    auto d = tableDelegate();
    CGRect vis = bounds();
    CGFloat w = vis.size.width;
    // Rows that left the visible band go back to the pool.
    for (auto it = visible_.begin(); it != visible_.end();) {
        CGRect r = rectForRow(it->first);
        if (r.isNull() || !(r.maxY() > vis.minY() && r.minY() < vis.maxY())) {
            if (!it->second->isAnimating()) {
                enqueue(it->second, it->first);
                it = visible_.erase(it);
                continue;
            }
        }
        ++it;
    }
    bool lines = separatorStyle != UITableViewCellSeparatorStyle::None;
    for (size_t s = 0; s < sections_.size(); ++s) {
        auto& sec = sections_[s];
        if (sec.bottom() <= vis.minY() || sec.top >= vis.maxY()) {
            if (auto h = headers_.find(int64_t(s)); h != headers_.end()) {
                dropHeader(h->second);
                headers_.erase(h);
            }
            if (auto f = footers_.find(int64_t(s)); f != footers_.end()) {
                dropHeader(f->second);
                footers_.erase(f);
            }
            continue;
        }
        auto first = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end() - 1, vis.minY());
        size_t r0 = first == sec.rowTops.begin() ? 0 : size_t(first - sec.rowTops.begin()) - 1;
        for (size_t r = r0; r + 1 < sec.rowTops.size() && sec.rowTops[r] < vis.maxY(); ++r) {
            NSIndexPath ip{int64_t(s), int64_t(r)};
            CGRect rr(0, sec.rowTops[r], w, sec.rowTops[r + 1] - sec.rowTops[r]);
            auto it = visible_.find(ip);
            if (it != visible_.end()) {
                if (!it->second->isAnimating()) it->second->setFrame(rr);
                continue;
            }
            auto cell = ds->cellForRow(*this, ip);
            if (!cell) cell = std::make_shared<UITableViewCell>();
            UIView::performWithoutAnimation([&] {
                cell->setFrame(rr);
                cell->setHidden(false);
                cell->setAlpha(1);
            });
            cell->setSeparatorInternal(lines, separatorColor);
            cell->setSelected(selected_ && *selected_ == ip);
            if (cell->superview() != this) insertSubview(cell, backgroundView_ ? 1 : 0);
            visible_[ip] = cell;
            if (d) d->willDisplayCell(*this, *cell, ip);
        }
        // Headers float at the top of their section in plain tables.
        if (sec.headerH > 0) {
            auto& h = headers_[int64_t(s)];
            if (!h) {
                h = makeHeader(int64_t(s), false);
                addSubview(h);
            }
            CGFloat y = sec.top;
            if (style_ == UITableViewStyle::Plain)
                y = std::clamp(vis.minY() + contentInset().top, sec.top,
                               sec.rowTops.back() - sec.headerH);
            h->setFrame(CGRect(0, y, w, sec.headerH));
            if (auto l = h->associated<UIView>(this))
                l->setFrame(CGRect(15, 0, w - 30, sec.headerH));
            bringSubviewToFront(h.get());
        }
        if (sec.footerH > 0) {
            auto& f = footers_[int64_t(s)];
            if (!f) {
                f = makeHeader(int64_t(s), true);
                addSubview(f);
            }
            f->setFrame(CGRect(0, sec.rowTops.back(), w, sec.footerH));
            if (auto l = f->associated<UIView>(this))
                l->setFrame(CGRect(15, 0, w - 30, sec.footerH));
        }
    }
}

void UITableView::layoutSubviews() {
    if (backgroundView_) backgroundView_->setFrame(bounds());
    tile();
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<UITableViewCell>> out;
    CGRect vis = bounds();
    for (auto& [ip, c] : visible_)
        if (c->frame().intersects(vis)) out.push_back(c);
    return out;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    std::vector<NSIndexPath> out;
    CGRect vis = bounds();
    for (auto& [ip, c] : visible_)
        if (c->frame().intersects(vis)) out.push_back(ip);
    return out;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRow(NSIndexPath ip) {
    layoutIfNeeded();
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

void UITableView::scrollToRow(NSIndexPath ip, UITableViewScrollPosition pos, bool animated) {
    if (!loaded_) rebuildGeometry();
    CGRect r = rectForRow(ip);
    if (r.isNull()) return;
    CGRect b = bounds();
    CGPoint o = b.origin;
    switch (pos) {
        case UITableViewScrollPosition::Top:
            o.y = r.minY() - contentInset().top;
            break;
        case UITableViewScrollPosition::Middle:
            o.y = r.midY() - b.size.height / 2;
            break;
        case UITableViewScrollPosition::Bottom:
            o.y = r.maxY() - b.size.height + contentInset().bottom;
            break;
        case UITableViewScrollPosition::None:
            if (r.minY() < o.y + contentInset().top)
                o.y = r.minY() - contentInset().top;
            else if (r.maxY() > o.y + b.size.height)
                o.y = r.maxY() - b.size.height;
            break;
    }
    CGPoint lo = minContentOffset(), hi = maxContentOffset();
    o.y = std::clamp(o.y, lo.y, hi.y);
    setContentOffset(o, animated);
}

void UITableView::selectRow(std::optional<NSIndexPath> ip, bool animated,
                            UITableViewScrollPosition pos) {
    if (selected_)
        if (auto c = cellForRow(*selected_)) c->setSelected(false, animated);
    selected_ = ip;
    if (!ip) return;
    if (auto c = cellForRow(*ip)) c->setSelected(true, animated);
    if (pos != UITableViewScrollPosition::None) scrollToRow(*ip, pos, animated);
}

void UITableView::deselectRow(NSIndexPath ip, bool animated) {
    if (auto c = cellForRow(ip)) c->setSelected(false, animated);
    if (selected_ && *selected_ == ip) selected_.reset();
}

void UITableView::touchesBegan(const UITouchSet& t, UIEvent*) {
    if (t.empty() || !allowsSelection) return;
    auto ip = indexPathForRowAtPoint(t[0]->locationInView(this));
    pressed_.reset();
    if (!ip) return;
    auto d = tableDelegate();
    if (d && !d->shouldHighlightRow(*this, *ip)) return;
    pressed_ = ip;
    if (auto c = cellForRow(*ip)) c->setHighlighted(true);
}

void UITableView::touchesEnded(const UITouchSet& t, UIEvent*) {
    if (t.empty() || !pressed_) return;
    auto ip = *pressed_;
    pressed_.reset();
    auto c = cellForRow(ip);
    if (c) c->setHighlighted(false);
    auto at = indexPathForRowAtPoint(t[0]->locationInView(this));
    if (!at || *at != ip) return;
    auto keep = sharedView();
    auto d = tableDelegate();
    if (selected_ && *selected_ != ip) {
        auto old = *selected_;
        deselectRow(old, false);
        if (d) d->didDeselectRow(*this, old);
    }
    selected_ = ip;
    if (c) c->setSelected(true);
    if (d) d->didSelectRow(*this, ip);
}

void UITableView::touchesCancelled(const UITouchSet&, UIEvent*) {
    if (!pressed_) return;
    if (auto c = cellForRow(*pressed_)) c->setHighlighted(false);
    pressed_.reset();
}

void UITableView::remapVisible(const std::function<std::optional<NSIndexPath>(NSIndexPath)>& map,
                               const std::vector<NSIndexPath>& gone, UITableViewRowAnimation a) {
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> moved;
    std::vector<std::pair<NSIndexPath, std::shared_ptr<UITableViewCell>>> dying;
    for (auto& [ip, c] : visible_) {
        if (std::find(gone.begin(), gone.end(), ip) != gone.end()) {
            dying.emplace_back(ip, c);
            continue;
        }
        if (auto n = map(ip))
            moved[*n] = c;
        else
            dying.emplace_back(ip, c);
    }
    visible_ = std::move(moved);
    if (selected_) selected_ = map(*selected_);
    rebuildGeometry();
    bool animate = a != UITableViewRowAnimation::None && window();
    std::weak_ptr<UIView> weak = sharedView();
    for (auto& [ip, c] : dying) {
        if (!animate) {
            enqueue(c, ip);
            continue;
        }
        auto cell = c;
        NSIndexPath old = ip;
        UIView::animate(
            0.3,
            [&] {
                cell->setAlpha(0);
                CGRect f = cell->frame();
                if (a == UITableViewRowAnimation::Left)
                    cell->setFrame(f.offsetBy(-f.size.width, 0));
                if (a == UITableViewRowAnimation::Right)
                    cell->setFrame(f.offsetBy(f.size.width, 0));
            },
            [weak, cell, old](bool) {
                auto self = std::static_pointer_cast<UITableView>(weak.lock());
                if (self)
                    self->enqueue(cell, old);
                else
                    cell->removeFromSuperview();
            });
    }
    // Kept rows slide to their new places.
    for (auto& [ip, c] : visible_) {
        CGRect r = rectForRow(ip);
        auto& cell = c;  // a lambda may not name a structured binding under clang 14
        if (animate)
            UIView::animate(0.3, [&] { cell->setFrame(r); });
        else
            c->setFrame(r);
    }
    setNeedsLayout();
}

void UITableView::insertRows(const std::vector<NSIndexPath>& rows, UITableViewRowAnimation a) {
    if (!loaded_) return reloadData();
    auto map = [&rows](NSIndexPath ip) -> std::optional<NSIndexPath> {
        std::vector<NSIndexPath> sorted = rows;
        std::sort(sorted.begin(), sorted.end());
        int64_t cur = ip.row;
        for (auto& r : sorted)
            if (r.section == ip.section && r.row <= cur) ++cur;
        return NSIndexPath{ip.section, cur};
    };
    remapVisible(map, {}, a);
    // New rows fade in once laid out.
    layoutIfNeeded();
    if (a != UITableViewRowAnimation::None && window())
        for (auto& r : rows)
            if (auto it = visible_.find(r); it != visible_.end()) {
                auto c = it->second;
                UIView::performWithoutAnimation([&] { c->setAlpha(0); });
                UIView::animate(0.3, [&] { c->setAlpha(1); });
            }
}

void UITableView::deleteRows(const std::vector<NSIndexPath>& rows, UITableViewRowAnimation a) {
    if (!loaded_) return reloadData();
    auto map = [&rows](NSIndexPath ip) -> std::optional<NSIndexPath> {
        int64_t shift = 0;
        for (auto& r : rows) {
            if (r == ip) return std::nullopt;
            if (r.section == ip.section && r.row < ip.row) ++shift;
        }
        return NSIndexPath{ip.section, ip.row - shift};
    };
    remapVisible(map, rows, a);
}

void UITableView::moveRow(NSIndexPath from, NSIndexPath to) {
    if (!loaded_) return reloadData();
    if (from == to) return;
    // Taken out at `from`, then put in at `to`: the rows between close up and open again.
    auto map = [from, to](NSIndexPath ip) -> std::optional<NSIndexPath> {
        if (ip == from) return to;
        if (ip.section == from.section && ip.row > from.row) --ip.row;
        if (ip.section == to.section && ip.row >= to.row) ++ip.row;
        return ip;
    };
    remapVisible(map, {}, UITableViewRowAnimation::Automatic);
    layoutIfNeeded();
}

void UITableView::reloadRows(const std::vector<NSIndexPath>& rows, UITableViewRowAnimation) {
    if (!loaded_) return reloadData();
    for (auto& r : rows)
        if (auto it = visible_.find(r); it != visible_.end()) {
            enqueue(it->second, r);
            visible_.erase(it);
        }
    rebuildGeometry();
    setNeedsLayout();
}

void UITableView::reloadSections(const std::vector<int64_t>&, UITableViewRowAnimation) {
    reloadData();
}

}  // namespace pf
