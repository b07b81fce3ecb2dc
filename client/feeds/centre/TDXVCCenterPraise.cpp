#include "client/feeds/centre/TDXVCCenterPraise.h"

#include <cmath>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/base/date.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"

void TDXVCCenterPraise::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCCenterPraise>(); });
}

uint64_t TDXVCCenterPraise::requestTime(const TDXDataFiveRank& rank) {
    const double t = double(rank.rankTime);
    const std::string day = pf::formatDate(t, "yyyy-MM-dd");
    double midnight = pf::parseDate(day, "yyyy-MM-dd").value_or(0);
    if (rank.rankDay == 5) midnight -= 86400;
    return midnight > 0 ? uint64_t(midnight) : 0;
}

void TDXVCCenterPraise::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (!dataFiveRank) dataFiveRank = std::dynamic_pointer_cast<TDXDataFiveRank>(aData);
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    navTitle = "赞我的朋友";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCCenterPraise::setup() {
    auto table = std::make_shared<pf::UITableView>(view()->bounds());
    table->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                               pf::UIViewAutoresizingFlexibleHeight);
    table->setAutoresizesSubviews(true);
    table->delaysContentTouches = false;
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table->setBackgroundColor(pf::UIColor::clearColor());
    auto self = std::static_pointer_cast<TDXVCCenterPraise>(weakSelf().lock());
    table->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    table->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(table);
    tableView_ = table;
    attachEmptyDataSet(*table);
}

void TDXVCCenterPraise::setLoading(bool on) {
    loading_ = on;
    TDXNavigationItem::setLoading(navigationItem(), on);
}

void TDXVCCenterPraise::setupData() {
    setLoading(true);
    mArrFriend.clear();
    if (!dataFiveRank) {
        setLoading(false);
        showEmptyView = true;
        return;
    }
    std::weak_ptr<TDXVCCenterPraise> weak =
        std::static_pointer_cast<TDXVCCenterPraise>(weakSelf().lock());
    const int8_t type = dataFiveRank->rankType();
    const uint64_t rankTime = dataFiveRank->rankTime;
    TDXLAPIPlayer::playerGetFiveRankUpParam(
        0, requestTime(*dataFiveRank), 0, type,
        [weak, type, rankTime](const std::vector<std::shared_ptr<TDXDataFiveRankUp>>& ups) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->setLoading(false);
            // The request names no ranking: the page keeps this ranking's praises of its day.
            for (const auto& u : ups)
                if (u && u->upRankType == type && uint64_t(u->upTime) <= rankTime)
                    s->mArrFriend.push_back(u);
            s->showEmptyView = true;
            if (auto* t = s->tableView()) t->reloadData();
        },
        [weak](const std::string&) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->setLoading(false);
            s->showEmptyView = true;
            if (auto* t = s->tableView()) t->reloadData();
        });
}

int64_t TDXVCCenterPraise::numberOfRows(pf::UITableView&, int64_t) {
    return int64_t(mArrFriend.size());
}

pf::CGFloat TDXVCCenterPraise::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOne::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCCenterPraise::cellForRow(pf::UITableView& tv,
                                                                   pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXTableViewCellOne>("use");
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, "use");
    cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
    cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(
        std::static_pointer_cast<TDXVCCenterPraise>(weakSelf().lock()));
    cell->setFrame(pf::CGRect{0, 0, tv.bounds().size.width, TDXTableViewCellOne::getCellHeight()});
    const auto& up = mArrFriend[size_t(ip.row)];
    auto text = TDXDataText::initWithCode(up->upSender, std::string());
    cell->txtVTitle()->redrawViewWithTDXDataText(text);
    setImageDataText(*cell->imgVIcon(), text);
    cell->labRightDesc()->setText(TDXDate::date2StringWithInterval(int64_t(up->upTime), false));
    const bool last = size_t(ip.row) + 1 == mArrFriend.size();
    cell->setSeparateBottomX(last ? 0.01 : 50);
    cell->setHideTopSeparate(ip.row != 0);
    return cell;
}

void TDXVCCenterPraise::cellElementClicked(TDXTableViewCell& cell) {
    auto ip = tableView() ? tableView()->indexPathForCell(&cell) : std::nullopt;
    if (!ip || size_t(ip->row) >= mArrFriend.size()) return;
    auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get()))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"playerCode", mArrFriend[size_t(ip->row)]->upSender}});
    if (auto* nav = navigationController()) nav->pushViewController(vc, true);
}

std::shared_ptr<pf::NSAttributedString> TDXVCCenterPraise::titleForEmptyDataSet(pf::UIScrollView&) {
    pf::TextAttributes a;
    a.font = TDXThemeConfig::sharedInstance().font_15();
    a.foregroundColor = TDXThemeConfig::sharedInstance().color_999999();
    return std::make_shared<pf::NSAttributedString>("一个赞也没有", a);
}

std::shared_ptr<pf::UIImage> TDXVCCenterPraise::imageForEmptyDataSet(pf::UIScrollView&) {
    return imageWithFileName("ic_error_empty");
}

void TDXVCCenterPraise::cleanSelf() {
    if (hadCleaned()) return;
    if (auto* t = tableView()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
    }
    TDXViewController::cleanSelf();
}
