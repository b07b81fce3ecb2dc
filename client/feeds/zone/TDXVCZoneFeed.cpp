// The feed of the base zone: its table, the scrolling it passes to the pull-down strip, and
// the plain answers to the cells' requests. Loading pages and merging posts belong to the
// zones built on it.
#include "client/feeds/zone/TDXVCZone.h"
#include "client/widgets/TDXRefresh.h"

using namespace pf;

TDXCircle TDXVCZone::postAt(int64_t row) const {
    if (!mArrData || row < 0 || row >= static_cast<int64_t>(mArrData->size())) return nullptr;
    return std::dynamic_pointer_cast<TDXDataMsgCircle>((*mArrData)[static_cast<size_t>(row)]);
}

std::shared_ptr<TDXVZoneCell> TDXVCZone::getZoneCell(const TDXCircle&) {
    auto tv = tableView.lock();
    auto cell = tv ? tv->dequeue<TDXVZoneCell>(TDXVZoneCell::kCellIdentifier) : nullptr;
    if (!cell) {
        cell = TDXVZoneCell::initWithStyle(UITableViewCellStyle::Default,
                                           TDXVZoneCell::kCellIdentifier);
        if (auto* nav = navigationController())
            cell->dropSuperVC =
                std::static_pointer_cast<UINavigationController>(nav->sharedController());
    }
    return cell;
}

double TDXVCZone::getZoneCellHeight(const TDXCircle& post) {
    return TDXVZoneCell::getCellHeight(post);
}

int64_t TDXVCZone::numberOfRows(UITableView&, int64_t) {
    return mArrData ? static_cast<int64_t>(mArrData->size()) : 0;
}

std::shared_ptr<UITableViewCell> TDXVCZone::cellForRow(UITableView&, NSIndexPath ip) {
    auto post = postAt(ip.row);
    auto cell = getZoneCell(post);
    if (!post) return cell;
    auto self = std::static_pointer_cast<TDXVCZone>(sharedController());
    cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(self);
    cell->delegateZone = std::static_pointer_cast<TDXVZoneCellDelegate>(self);
    // A new cell, or one that showed another post, starts the post's rows afresh.
    if (!cell->msg || cell->msg != post) post->prepareForReuse();
    cell->setupData(post);
    return cell;
}

CGFloat TDXVCZone::heightForRow(UITableView&, NSIndexPath ip) {
    auto post = postAt(ip.row);
    return post ? getZoneCellHeight(post) : 0;
}

void TDXVCZone::scrollViewWillBeginDragging(UIScrollView& sv) {
    if (dropRefresh) dropRefresh->dropRefreshWillBeginDragging(sv);
}

void TDXVCZone::scrollViewDidScroll(UIScrollView& sv) {
    if (dropRefresh) dropRefresh->dropRefreshDidScroll(sv);
}

void TDXVCZone::loadMsg(bool) {}
void TDXVCZone::loadOldMsg() {
    if (auto f = footer.lock()) f->endRefreshingWithNoMoreData();
}
void TDXVCZone::mergePrepared() {}
void TDXVCZone::getUnReadCount() {}
void TDXVCZone::hideKeyBoard() {
    if (auto bar = chatInput_.lock()) bar->hideKeyBoard(true);
}
void TDXVCZone::handleReddotChanged(const Notification&) {}
void TDXVCZone::handleCircleDelete(const Notification&) {}
void TDXVCZone::handleTabChanged(const Notification&) {}
void TDXVCZone::handlePlayerInfoChanged(const Notification&) {}
void TDXVCZone::handleCircleChanged(const Notification&) {}

void TDXVCZone::dropRefreshStartRefresh(TDXVCircleDropRefresh& view) {
    view.dropRefreshFinishedRefreshSucceed(true);
}

void TDXVCZone::actionZoneCell(const std::shared_ptr<TDXData>&, int64_t, const TDXZoneConfig&) {}
void TDXVCZone::chatInputSendText(const std::string&, const std::vector<TDXChatMention>&) {}
