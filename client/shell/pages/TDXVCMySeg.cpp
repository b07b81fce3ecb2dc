#include "client/shell/pages/TDXVCMySeg.h"

#include <cstdio>

#include "client/foundation/TDXBundle.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/ui/UILabel.h"

using namespace pf;

void TDXVCMySeg::viewDidLoad() {
    TDXVCSegmented::viewDidLoad();
    setup();
    setupData();
}

void TDXVCMySeg::setup() {
    TDXVCSegmented::setup();
    setArrSegment({"第一", "第二", "第三", "第四"});
    std::weak_ptr<TDXVCMySeg> weak = std::static_pointer_cast<TDXVCMySeg>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto self = weak.lock()) self->btnClicked();
        },
        std::nullopt, std::string("ic_navi_finish"));
    CGSize area = scrollVContent()->bounds().size;
    auto table = std::make_shared<UITableView>(
        CGRect(0, 0, TDXBundle::mainScreenBounds().width, area.height));
    table->setBackgroundColor(UIColor::clearColor());
    table->separatorStyle = UITableViewCellSeparatorStyle::None;
    table->scrollEnabled = true;
    table->showsVerticalScrollIndicator = false;
    table->dataSource = std::dynamic_pointer_cast<UITableViewDataSource>(sharedController());
    table->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(sharedController()));
    addScrollVContent(table);
    table_ = table;
}

void TDXVCMySeg::btnClicked() {
    std::fprintf(stderr, "%ld\n", static_cast<long>(currentIndex));
}

std::shared_ptr<UITableViewCell> TDXVCMySeg::cellForRow(UITableView& tv, NSIndexPath) {
    auto cell = tv.dequeueReusableCell("cell");
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, "cell");
    cell->textLabel()->setText("1");
    return cell;
}

CGFloat TDXVCMySeg::heightForRow(UITableView&, NSIndexPath) {
    return TDXBundle::mainScreenScale() > 2 ? 46 : 43;
}

void TDXVCMySeg::didSelectRow(UITableView& tv, NSIndexPath ip) {
    tv.deselectRow(ip, true);
}
