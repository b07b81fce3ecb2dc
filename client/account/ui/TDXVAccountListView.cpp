#include "client/account/ui/TDXVAccountListView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/account/TDXLAPILogin.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewExt.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {
const char* const kReuseId = "TDXVAccountListCell";
constexpr size_t kVisibleRows = 3;
}  // namespace

// ---- row ----

std::shared_ptr<TDXVAccountCell> TDXVAccountCell::cellForTableView(UITableView& table,
                                                                   const std::string& reuseId) {
    return std::make_shared<TDXVAccountCell>(table, reuseId);
}

TDXVAccountCell::TDXVAccountCell(UITableView& table, const std::string& reuseId)
    : UITableViewCell(UITableViewCellStyle::Default, reuseId) {
    build(table.frame().size.width);
}

void TDXVAccountCell::build(double width) {
    selectionStyle = UITableViewCellSelectionStyle::None;
    setFrame(CGRect(0, 0, width, kHeight));
    auto* content = contentView();
    bool large = UIScreen::mainScreen().scale() > 2;
    double side = large ? 57 : 54;
    auto icon = UIButton::buttonWithType(UIButtonType::Custom);
    icon->setFrame(CGRect(15, large ? 12 : 13.5, side, side));
    icon->layer().cornerRadius = side / 2;
    icon->layer().masksToBounds = true;
    icon->layer().borderWidth = 1;
    icon->layer().borderColor = colorWithARGBString("#ffffff", 0.3);
    icon->setBackgroundImage(imageWithFileName("ic_default_player"), UIControlStateNormal);
    icon->addAction(UIControlEventTouchUpInside, [this](UIControl&) { actionClickedToSelect(); });
    content->addSubview(icon);
    btnIcon_ = icon;

    auto del = UIButton::buttonWithType(UIButtonType::Custom);
    del->setFrame(CGRect(width - 45, 0, 40, kHeight));
    del->setImage(imageWithFileName("ic_opr_blue_del"), UIControlStateNormal);
    del->addAction(UIControlEventTouchUpInside, [this](UIControl&) { actionClickedToDelete(); });
    content->addSubview(del);
    btnDelete_ = del;

    double x = icon->frame().maxX();
    auto lab = std::make_shared<UILabel>(CGRect(x, 0, del->frame().origin.x - x, kHeight));
    lab->setTextAlignment(NSTextAlignment::Center);
    lab->setFont(UIFont::systemFontOfSize(16));
    lab->setTextColor(tdxw::theme().color_666666());
    lab->setUserInteractionEnabled(false);
    content->addSubview(lab);
    labAccount_ = lab;

    layerLine_ = lineWithFrame(CGRect(0, kHeight - 0.5, width, 0.5));
    layerLine_->hidden = true;
    content->layer().addSublayer(layerLine_);
}

void TDXVAccountCell::setupData(const std::shared_ptr<TDXDataAccount>& account) {
    if (!account) return;
    account_ = account;
    labAccount_->setText(account->strAccount);
    auto text = TDXDataText::initWithCode(account->accountCode(), "");
    text->iconSize = 3;
    setBackgroundImageDataText(*btnIcon_, text);
}

void TDXVAccountCell::setShowBottomSeparator(bool on) {
    if (on == showBottomSeparator_) return;
    showBottomSeparator_ = on;
    layerLine_->hidden = !on;
}

void TDXVAccountCell::actionClickedToSelect() {
    if (auto d = delegate.lock()) d->cellDidSelect(*this);
}

void TDXVAccountCell::actionClickedToDelete() {
    if (auto d = delegate.lock()) d->cellDidDelete(*this);
}

// ---- pop-up ----

std::shared_ptr<TDXVAccountListView> TDXVAccountListView::initWithPoint(
    CGPoint point, const std::vector<std::shared_ptr<TDXDataAccount>>& accounts) {
    auto v = std::make_shared<TDXVAccountListView>();
    v->point_ = point;
    v->accounts_ = accounts;
    v->layout();
    return v;
}

std::shared_ptr<TDXVAccountListView> TDXVAccountListView::initWithFrame(const CGRect&) {
    auto v = std::make_shared<TDXVAccountListView>();
    v->layout();
    return v;
}

void TDXVAccountListView::layout() {
    double w = tdxw::screenWidth() > 320 ? 310 : 290;
    double h =
        static_cast<double>(std::min(accounts_.size(), kVisibleRows)) * TDXVAccountCell::kHeight +
        kArrowHeight;
    setFrame(CGRect(point_.x - w / 2, point_.y, w, h));
    setBackgroundColor(UIColor::whiteColor());
    setUserInteractionEnabled(true);

    content_ = std::make_shared<UIView>(CGRect(0, kArrowHeight, w, h - kArrowHeight));
    addSubview(content_);
    tableView_ = std::make_shared<UITableView>(content_->bounds());
    tableView_->separatorStyle = UITableViewCellSeparatorStyle::None;
    tableView_->showsVerticalScrollIndicator = false;
    tableView_->rowHeight = TDXVAccountCell::kHeight;
    auto self = std::static_pointer_cast<TDXVAccountListView>(shared_from_this());
    tableView_->dataSource = std::static_pointer_cast<UITableViewDataSource>(self);
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    content_->addSubview(tableView_);
    content_->layer().addSublayer(layoutGradient(true, w, 0));
    content_->layer().addSublayer(layoutGradient(false, w, h - 15));
    layoutMask();
}

std::shared_ptr<CALayer> TDXVAccountListView::layoutGradient(bool top, double width, double y) {
    auto g = CAGradientLayer::layer();
    g->frame = CGRect(0, y, width, 5);
    g->startPoint = CGPoint{0, 0};
    g->endPoint = CGPoint{0, 1};
    UIColor opaque = UIColor::whiteColor();
    UIColor clear = UIColor::whiteColor().colorWithAlphaComponent(0);
    g->colors = top ? std::vector<UIColor>{opaque, clear} : std::vector<UIColor>{clear, opaque};
    return g;
}

void TDXVAccountListView::layoutMask() {
    double w = bounds().size.width, h = bounds().size.height;
    constexpr double r = 5, pi = std::numbers::pi;
    UIBezierPath p;
    p.moveToPoint(CGPoint{r, kArrowHeight});
    p.addLineToPoint(CGPoint{(w - 20) / 2, kArrowHeight});
    p.addLineToPoint(CGPoint{w / 2, 0});
    p.addLineToPoint(CGPoint{(w - 20) / 2 + 20, kArrowHeight});
    p.addLineToPoint(CGPoint{w - r, kArrowHeight});
    p.addArcWithCenter(CGPoint{w - r, kArrowHeight + r}, r, 3 * pi / 2, 0, true);
    p.addLineToPoint(CGPoint{w, h - r});
    p.addArcWithCenter(CGPoint{w - r, h - r}, r, 0, pi / 2, true);
    p.addLineToPoint(CGPoint{r, h});
    p.addArcWithCenter(CGPoint{r, h - r}, r, pi / 2, pi, true);
    p.addLineToPoint(CGPoint{0, kArrowHeight + r});
    p.addArcWithCenter(CGPoint{r, kArrowHeight + r}, r, pi, 3 * pi / 2, true);
    p.addLineToPoint(CGPoint{r, kArrowHeight});
    p.closePath();
    auto mask = CAShapeLayer::layer();
    mask->frame = bounds();
    mask->path = p;
    layer().mask = mask;
}

int64_t TDXVAccountListView::numberOfRows(UITableView&, int64_t) {
    return static_cast<int64_t>(accounts_.size());
}

std::shared_ptr<UITableViewCell> TDXVAccountListView::cellForRow(UITableView& tv, NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVAccountCell>(kReuseId);
    if (!cell) {
        cell = TDXVAccountCell::cellForTableView(tv, kReuseId);
        cell->delegate = std::static_pointer_cast<TDXVAccountListView>(shared_from_this());
    }
    auto n = static_cast<int64_t>(accounts_.size());
    cell->setShowBottomSeparator(ip.row + 1 < n);
    if (ip.row >= 0 && ip.row < n) cell->setupData(accounts_[static_cast<size_t>(ip.row)]);
    return cell;
}

void TDXVAccountListView::didSelectRow(UITableView&, NSIndexPath ip) {
    if (auto d = delegate.lock()) d->accountListDidSelectIndex(*this, ip.row);
}

void TDXVAccountListView::cellDidSelect(TDXVAccountCell& cell) {
    if (auto ip = tableView_->indexPathForCell(&cell)) didSelectRow(*tableView_, *ip);
}

void TDXVAccountListView::cellDidDelete(TDXVAccountCell& cell) {
    auto ip = tableView_->indexPathForCell(&cell);
    if (!ip || ip->row < 0 || ip->row >= static_cast<int64_t>(accounts_.size())) return;
    auto entry = accounts_[static_cast<size_t>(ip->row)];
    // Without a name the engine would remove every saved login.
    if (!entry || entry->strAccount.empty()) return;
    auto self = std::static_pointer_cast<TDXVAccountListView>(shared_from_this());
    TDXLAPILogin::accountDeleteWith(
        entry->strAccount,
        [self, entry] {
            // Found again by identity: an earlier deletion may have moved the row.
            auto it = std::find(self->accounts_.begin(), self->accounts_.end(), entry);
            if (it == self->accounts_.end()) return;
            auto row = static_cast<int64_t>(it - self->accounts_.begin());
            self->accounts_.erase(it);
            self->tableView_->deleteRows({NSIndexPath::forRow(row, 0)},
                                         UITableViewRowAnimation::Left);
            if (auto d = self->delegate.lock()) d->accountListDidDeleteIndex(*self, row);
        },
        [](const std::string& text) { TDXHUD::showWithText(text); });
}
