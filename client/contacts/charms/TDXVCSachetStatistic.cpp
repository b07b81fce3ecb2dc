#include "client/contacts/charms/TDXVCSachetStatistic.h"

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kStatisticReuse = "TDXVCSachetStatistic";
constexpr const char* kStatisticDetailReuse = "TDXVCSachetStatisticDetail";
constexpr double kStatisticHeader = 18;

bool statBigScreen() {
    return pf::UIScreen::mainScreen().scale() > 2;
}

// The full-width bottom line marks the last row, also on a reused cell.
void markLastRow(TDXTableViewCellOne& cell, int64_t row) {
    cell.setSeparateBottomX(row == TDXVCSachetStatistic::kRows - 1 ? 0.1 : 0);
}

}  // namespace

std::shared_ptr<TDXVYufuNameView> TDXVYufuNameView::initWithFrame(const pf::CGRect& frame) {
    auto v = std::make_shared<TDXVYufuNameView>();
    v->setFrame(frame);
    v->layer().cornerRadius = 3;
    v->setClipsToBounds(true);
    v->layer().borderWidth = 1;
    v->layer().borderColor = TDXThemeConfig::sharedInstance().color_16a8ef();
    v->setup();
    return v;
}

void TDXVYufuNameView::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const auto b = bounds().size;
    label_ =
        std::make_shared<pf::UILabel>(pf::CGRect((b.width - 20) / 2, (b.height - 15) / 2, 20, 15));
    label_->setText("缘");
    label_->setFont(theme.font_Notify());
    label_->setTextColor(theme.color_16a8ef());
    label_->setBackgroundColor(pf::UIColor::whiteColor());
    label_->setTextAlignment(pf::NSTextAlignment::Center);
    addSubview(label_);
}

std::shared_ptr<TDXVSachetStatisticCell> TDXVSachetStatisticCell::make(
    const std::string& reuseIdentifier) {
    return TDXTableViewCellBase::initWithStyle<TDXVSachetStatisticCell>(
        pf::UITableViewCellStyle::Default, reuseIdentifier);
}

void TDXVSachetStatisticCell::setup() {
    TDXTableViewCellOne::setup();
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double y = (getCellHeight() - lineHeightUsed(theme.font_Title())) / 2;
    viewYufuName_ =
        TDXVYufuNameView::initWithFrame(pf::CGRect(statBigScreen() ? 117 : 114, y, 32, 15));
    contentView()->addSubview(viewYufuName_);
}

void TDXVSachetStatisticCell::setCellType(int8_t type) {
    cellType_ = type;
    if (type == 0) return;
    auto icon = imgVIcon();
    icon->layer().cornerRadius = statBigScreen() ? 21.5 : 20;
    icon->setClipsToBounds(true);
    if (viewYufuName_) viewYufuName_->setHidden(true);
}

void TDXVCSachetStatistic::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCSachetStatistic>(); });
    TDXScreenRegistry::registerClass(TDXVCSachetStatisticDetail::kClassName,
                                     [] { return std::make_shared<TDXVCSachetStatisticDetail>(); });
}

void TDXVCSachetStatistic::viewDidLoad() {
    TDXVCSegmented::viewDidLoad();
    navTitle = "贴符详情";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
}

void TDXVCSachetStatistic::setup() {
    setArrSegment({"赠出鱼符", "收获鱼符"});
    setTable();
}

void TDXVCSachetStatistic::setTable() {
    grantTab = tablewWithIndex(0);
    addScrollVContent(grantTab);
    harvestTab = tablewWithIndex(1);
    addScrollVContent(harvestTab);
}

std::shared_ptr<pf::UITableView> TDXVCSachetStatistic::tablewWithIndex(int32_t index) {
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    auto* area = scrollVContent();
    const double width = area ? area->frame().size.width : w;
    // The page area's content inset already places its pages under the segment bar.
    auto t = std::make_shared<pf::UITableView>(pf::CGRect(index * w, 0, width, 0));
    t->setTableHeaderView(tableViewHeaderWithIndex(index));
    t->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    t->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    auto self = std::dynamic_pointer_cast<TDXVCSachetStatistic>(sharedController());
    t->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    t->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    t->setContentOffset(pf::CGPoint{0, 0});
    return t;
}

std::shared_ptr<pf::UIView> TDXVCSachetStatistic::tableViewHeaderWithIndex(int32_t) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    auto header = std::make_shared<pf::UIView>();
    header->setFrame(pf::CGRect(0, 0, w, kStatisticHeader));
    header->setBackgroundColor(theme.color_Bg_VC());
    auto label = std::make_shared<pf::UILabel>(header->bounds());
    label->setTextAlignment(pf::NSTextAlignment::Center);
    label->setTextColor(theme.color_Title());
    label->setFont(theme.font_Title());
    label->setText(kHeaderText);
    header->addSubview(label);
    return header;
}

std::shared_ptr<pf::UITableViewCell> TDXVCSachetStatistic::cellForRow(pf::UITableView& tv,
                                                                      pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVSachetStatisticCell>(kStatisticReuse);
    if (!cell) {
        cell = TDXVSachetStatisticCell::make(kStatisticReuse);
        cell->setCellType(0);
    }
    markLastRow(*cell, ip.row);
    return cell;
}

pf::CGFloat TDXVCSachetStatistic::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXVSachetStatisticCell::getCellHeight();
}

void TDXVCSachetStatistic::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (auto nav = navigationController())
        nav->pushViewController(TDXScreenRegistry::create(TDXVCSachetStatisticDetail::kClassName),
                                true);
}

void TDXVCSachetStatistic::cleanSelf() {
    if (hadCleaned()) return;
    for (auto* t : {&grantTab, &harvestTab}) {
        if (*t) {
            (*t)->dataSource.reset();
            (*t)->setDelegate(nullptr);
        }
        t->reset();
    }
    TDXVCSegmented::cleanSelf();
}

void TDXVCSachetStatisticDetail::viewDidLoad() {
    TDXViewController::viewDidLoad();
    navTitle = "漂亮符";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
}

void TDXVCSachetStatisticDetail::setup() {
    auto t = std::make_shared<pf::UITableView>(view()->bounds());
    t->setBackgroundColor(pf::UIColor::clearColor());
    auto self = std::dynamic_pointer_cast<TDXVCSachetStatisticDetail>(sharedController());
    t->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    t->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    t->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    t->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                           pf::UIViewAutoresizingFlexibleHeight);
    view()->addSubview(t);
    tableView_ = t;
}

std::shared_ptr<pf::UITableViewCell> TDXVCSachetStatisticDetail::cellForRow(pf::UITableView& tv,
                                                                            pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVSachetStatisticCell>(kStatisticDetailReuse);
    if (!cell) {
        cell = TDXVSachetStatisticCell::make(kStatisticDetailReuse);
        cell->setCellType(1);
    }
    const bool last = ip.row == TDXVCSachetStatistic::kRows - 1;
    cell->setupData(nullptr, last);
    markLastRow(*cell, ip.row);
    return cell;
}

pf::CGFloat TDXVCSachetStatisticDetail::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXVSachetStatisticCell::getCellHeight();
}

void TDXVCSachetStatisticDetail::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = tableView_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
        t->removeFromSuperview();
    }
    tableView_.reset();
    TDXViewController::cleanSelf();
}
