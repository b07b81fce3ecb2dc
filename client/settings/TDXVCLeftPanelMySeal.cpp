#include "client/settings/TDXVCLeftPanelMySeal.h"

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXImageName.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

void TDXVCLeftPanelMySealCell::setup() {
    TDXTableViewCellOne::setup();
    labRightDesc();
    btnRight();
    setWidthRightLabDesc(120);
    setOffsetY_RightLabDesc(10);
}

void TDXVCLeftPanelMySealCell::setData() {
    txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText("姓名"));
    labRightDesc()->setText("被我贴了一个颗");
    btnRight()->setImage(imageWithFileName("ic_basket_seal_sun_normal"), pf::UIControlStateNormal);
}

void TDXVCLeftPanelMySeal::viewDidLoad() {
    TDXVCSegmented::viewDidLoad();
    setup();
    setupData();
}

void TDXVCLeftPanelMySeal::setup() {
    navTitle = "我的鱼章";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    auto* content = scrollVContent();
    if (!content) return;
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    auto self = std::static_pointer_cast<TDXVCLeftPanelMySeal>(sharedController());
    for (int page = 0; page < 2; ++page) {
        // In content coordinates: the area's bounds carry its inset as an offset.
        auto tv = std::make_shared<pf::UITableView>(
            pf::CGRect{{page * w, 0}, {w, content->bounds().size.height}});
        tv->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
        tv->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
        tv->setBackgroundColor(pf::UIColor::clearColor());
        tv->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
        tv->scrollEnabled = true;
        tv->showsVerticalScrollIndicator = false;
        addScrollVContent(tv);
        tables.push_back(tv);
    }
}

void TDXVCLeftPanelMySeal::setupData() {
    setArrSegment({"我贴的章", "贴我的章"});
    sections = {3, 3, 1};
    for (auto& tv : tables) tv->reloadData();
}

void TDXVCLeftPanelMySeal::cleanSelf() {
    if (hadCleaned()) return;
    for (auto& tv : tables) {
        tv->dataSource.reset();
        tv->setDelegate(nullptr);
    }
    tables.clear();
    TDXVCSegmented::cleanSelf();
}

int64_t TDXVCLeftPanelMySeal::numberOfSections(pf::UITableView&) {
    return static_cast<int64_t>(sections.size());
}

int64_t TDXVCLeftPanelMySeal::numberOfRows(pf::UITableView&, int64_t section) {
    return static_cast<int64_t>(sections[static_cast<size_t>(section)]);
}

pf::CGFloat TDXVCLeftPanelMySeal::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOne::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelMySeal::cellForRow(pf::UITableView& tv,
                                                                      pf::NSIndexPath ip) {
    auto cell = std::dynamic_pointer_cast<TDXVCLeftPanelMySealCell>(
        tv.dequeueReusableCell("cellIdentifier"));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXVCLeftPanelMySealCell>(
            pf::UITableViewCellStyle::Subtitle, "cellIdentifier");
    cell->setFrame(pf::CGRect{{0, 0}, {tv.bounds().size.width, heightForRow(tv, ip)}});
    cell->setHideTopSeparate(ip.row != 0);
    const bool last = ip.row + 1 == numberOfRows(tv, ip.section);
    cell->setSeparateBottomX(last ? 0.5 : 0);
    cell->setData();
    return cell;
}
