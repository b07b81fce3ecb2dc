#include "client/settings/TDXVCLeftPanelSelPlace.h"

#include <utility>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UILabel.h"

void TDXVCLeftPanelSelPlace::viewDidLoad() {
    TDXViewController::viewDidLoad();
    navTitle = "选择地区";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCLeftPanelSelPlace::setup() {
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    auto tv = std::make_shared<pf::UITableView>(view()->bounds());
    tv->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                            pf::UIViewAutoresizingFlexibleHeight);
    tv->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    auto self = std::static_pointer_cast<TDXVCLeftPanelSelPlace>(sharedController());
    tv->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tv->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    tv->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    view()->addSubview(tv);
    tableView_ = tv;
}

void TDXVCLeftPanelSelPlace::setupData() {
    rows.clear();
    for (const auto& [title, prefix] : {std::pair{"中国", "+86"}, std::pair{"中国·香港", "+852"},
                                        std::pair{"中国·台湾", "+886"}}) {
        auto r = TDXData::init<TDXDataCell>();
        r->title = title;
        r->content = std::make_shared<std::string>(prefix);
        rows.push_back(r);
    }
    if (auto tv = tableView_.lock()) tv->reloadData();
}

void TDXVCLeftPanelSelPlace::cleanSelf() {
    if (hadCleaned()) return;
    if (auto tv = tableView_.lock()) {
        tv->dataSource.reset();
        tv->setDelegate(nullptr);
        tv->removeFromSuperview();
    }
    tableView_.reset();
    TDXViewController::cleanSelf();
}

int64_t TDXVCLeftPanelSelPlace::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(rows.size());
}

pf::CGFloat TDXVCLeftPanelSelPlace::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelSelPlace::cellForRow(pf::UITableView& tv,
                                                                        pf::NSIndexPath ip) {
    auto cell =
        std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(tv.dequeueReusableCell("cellReuse"));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, "cellReuse");
    const auto& r = rows[static_cast<size_t>(ip.row)];
    cell->setFrame(pf::CGRect{{0, 0}, {tv.bounds().size.width, heightForRow(tv, ip)}});
    cell->setHideLeftIcon(true);
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(r->title));
    cell->labRightDesc()->setText(*std::static_pointer_cast<std::string>(r->content));
    cell->setSeparateTopX(0.5);
    cell->setSeparateBottomX(ip.row + 1 == static_cast<int64_t>(rows.size()) ? 0.5 : 0);
    return cell;
}

void TDXVCLeftPanelSelPlace::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (selPlceBlock_)
        selPlceBlock_(
            *std::static_pointer_cast<std::string>(rows[static_cast<size_t>(ip.row)]->content));
}
