#include "client/contacts/picker/TDXVCSelectPlayer.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr const char* kCellIdentifier = "cellIdentifier";
}  // namespace

void TDXVCSelectRecent::viewDidLoad() {
    TDXViewController::viewDidLoad();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("选择联系人"));
    setup();
    setupData();
}

void TDXVCSelectRecent::setup() {
    auto& theme = tdxw::theme();
    auto self = std::static_pointer_cast<TDXVCSelectRecent>(sharedController());
    const pf::CGRect b = view()->bounds();
    const double W = b.size.width;
    // Below the navigation bar.
    auto table = std::make_shared<pf::UITableView>(pf::CGRect{
        {0, TDXSearchDisplay::kTopBand}, {W, b.size.height - TDXSearchDisplay::kTopBand}});
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    table->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    auto header = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {W, 84}});
    auto bar = std::make_shared<pf::UISearchBar>(pf::CGRect{{0, 0}, {W, 44}});
    header->addSubview(bar);
    more_ = std::make_shared<pf::UIControl>(pf::CGRect{{0, 44}, {W, 40}});
    more_->setBackgroundColor(pf::UIColor::whiteColor());
    auto label = std::make_shared<pf::UILabel>(pf::CGRect{{15, 10}, {240, 20}});
    label->setTextAlignment(pf::NSTextAlignment::Left);
    label->setTextColor(theme.color_Content());
    label->setFont(theme.font_17());
    label->setText("选择更多联系人");
    more_->addSubview(label);
    std::weak_ptr<TDXVCSelectRecent> weak = self;
    more_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->moreClicked();
    });
    header->addSubview(more_);
    table->setTableHeaderView(header);
    view()->addSubview(table);
    table_ = table;
    searchBar_ = bar;
    searchDisplay_ = TDXSearchDisplay::initWithSearchBar(bar, self);
}

void TDXVCSelectRecent::moreClicked() {
    if (block_) block_(false, true, {});
}

std::shared_ptr<pf::UITableViewCell> TDXVCSelectRecent::cellForRow(pf::UITableView& tv,
                                                                   pf::NSIndexPath) {
    auto cell = std::dynamic_pointer_cast<TDXVFriendCell>(tv.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXVFriendCell>(
            pf::UITableViewCellStyle::Default, kCellIdentifier);
        cell->setCellType(TDXVFriendCell::kTypePlayer);
        cell->setHeightCell(TDXTableViewCellOneSmall::getCellHeight());
    }
    cell->setupData(TDXData::init<TDXDataPlayer>());
    return cell;
}

pf::CGFloat TDXVCSelectRecent::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOneSmall::getCellHeight();
}

void TDXVCSelectRecent::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    auto cell = std::dynamic_pointer_cast<TDXVFriendCell>(tv.cellForRow(ip));
    if (!block_ || !cell || !cell->aData()) return;
    block_(false, false, {cell->aData()});
}

void TDXVCSelectRecent::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = table_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
        t->removeFromSuperview();
    }
    if (auto bar = searchBar_.lock()) bar->removeFromSuperview();
    if (searchDisplay_) {
        searchDisplay_->delegate.reset();
        searchDisplay_->cleanSelf();
        searchDisplay_.reset();
    }
    block_ = nullptr;
    TDXViewController::cleanSelf();
}
