// The feed of the base zone: its table, the scrolling it passes to the pull-down strip, and
// the answers to the cells' actions (pages, likes, links). Loading pages and merging posts belong
// to the zones built on it.
#include <any>
#include <cctype>
#include <map>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/zone/TDXVCZone.h"
#include "client/feeds/zone/TDXVCircleHelper.h"
#include "client/feeds/zone/TDXZoneFeed.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXViewController.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXImageView.h"
#include "client/widgets/TDXRefresh.h"
#include "platform/dispatch/queue.h"
#include "platform/dispatch/timer.h"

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

// Merges wait while the finger is on the table or it still glides, so rows never move under
// the user.
void TDXVCZone::scrollViewWillBeginDragging(UIScrollView& sv) {
    if (&sv == tableView.lock().get()) isFree = false;
    if (dropRefresh && (!feed || feed->canLoadMsg())) dropRefresh->dropRefreshWillBeginDragging(sv);
    hideKeyBoard();
}

void TDXVCZone::scrollViewDidScroll(UIScrollView& sv) {
    if (!dropRefresh || !dropRefresh->superview()) return;
    if (feed && (!feed->canLoadMsg() || !isActived)) return;
    dropRefresh->dropRefreshDidScroll(sv);
}

void TDXVCZone::scrollViewDidEndDragging(UIScrollView& sv, bool willDecelerate) {
    if (!willDecelerate && &sv == tableView.lock().get()) isFree = true;
    if (dropRefresh && (!feed || feed->canLoadMsg())) dropRefresh->dropRefreshDidScroll(sv);
}

void TDXVCZone::scrollViewDidEndDecelerating(UIScrollView& sv) {
    if (&sv == tableView.lock().get()) isFree = true;
}

void TDXVCZone::loadMsg(bool isOld) {
    if (feed) feed->loadMsg(isOld);
}
void TDXVCZone::loadOldMsg() {
    if (feed)
        feed->loadOldMsg();
    else if (auto f = footer.lock())
        f->endRefreshingWithNoMoreData();
}
void TDXVCZone::mergePrepared() {
    if (!feed) return;
    feed->isActived = isActived;
    feed->isFree = isFree;
    feed->mergePrepared();
}
void TDXVCZone::getUnReadCount() {
    if (feed) feed->getUnReadCount();
}
void TDXVCZone::handleCircleChanged(const Notification& n) {
    if (!feed || hadCleaned()) return;
    feed->isActived = isActived;
    feed->isFree = isFree;
    feed->handleCircleChanged(n);
}

void TDXVCZone::dropRefreshStartRefresh(TDXVCircleDropRefresh& view) {
    if (!feed) {
        view.dropRefreshFinishedRefreshSucceed(true);
        return;
    }
    feed->dropRefreshStartRefresh();
}

// --- What the feed asks of the screen. ---

void TDXVCZone::reloadTable() {
    if (!mArrData) mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    if (feed) {
        feed->withList([&](const std::vector<TDXCircle>& list) {
            mArrData->assign(list.begin(), list.end());
        });
    }
    if (auto tv = tableView.lock()) tv->reloadData();
}

void TDXVCZone::scrollToTopAnimated(bool animated) {
    auto tv = tableView.lock();
    if (!tv || !mArrData || mArrData->empty()) return;
    tv->scrollToRow(NSIndexPath{0, 0}, UITableViewScrollPosition::Top, animated);
}

void TDXVCZone::scrollToPost(const TDXCircle& post) {
    auto tv = tableView.lock();
    if (!tv || !mArrData) return;
    for (size_t i = 0; i < mArrData->size(); ++i)
        if ((*mArrData)[i] == post) {
            tv->scrollToRow(NSIndexPath{0, static_cast<int64_t>(i)}, UITableViewScrollPosition::Top,
                            true);
            return;
        }
}

bool TDXVCZone::dropRefreshIsLoading() const {
    return dropRefresh && dropRefresh->isLoading();
}

void TDXVCZone::dropRefreshFinished(std::function<void()> hidden) {
    if (!dropRefresh) {
        if (hidden) hidden();
        return;
    }
    dropRefresh->dropRefreshFinishedRefreshSucceed(true, [hidden](bool) {
        if (hidden) hidden();
    });
}

bool TDXVCZone::hasLoadingImage() const {
    return imgVLoading.lock() != nullptr;
}

void TDXVCZone::stopLoading() {
    auto img = imgVLoading.lock();
    if (!img) return;
    std::weak_ptr<TDXImageView> weak = img;
    mainQueue()->after(fromSeconds(0.5), [weak] {
        auto v = weak.lock();
        if (!v) return;
        v->stopAnimating();
        UIView::animate(
            0.25,
            [weak] {
                if (auto s = weak.lock()) s->setAlpha(0);
            },
            [weak](bool) {
                if (auto s = weak.lock()) s->removeFromSuperview();
            });
    });
    imgVLoading.reset();
}

bool TDXVCZone::footerIsBusy() const {
    auto f = footer.lock();
    return f && f->state() != TDXRefreshComponent::Idle;
}

void TDXVCZone::footerEndRefreshing() {
    if (auto f = footer.lock()) f->endRefreshing();
}

void TDXVCZone::updateRelated(uint64_t code, uint32_t count) {
    if (auto h = headerView.lock())
        if (auto* withCount = dynamic_cast<TDXZoneHeaderNewMsg*>(h.get()))
            withCount->updateNewMsgView(code, count);
    auto* nav = navigationController();
    if (nav && !nav->viewControllers().empty() &&
        nav->viewControllers().front().get() == static_cast<UIViewController*>(this)) {
        auto item = tabBarItem();
        if (item)
            item->badgeValue =
                count ? std::optional<std::string>(std::to_string(count)) : std::nullopt;
    }
}

void TDXVCZone::stopMergeTimer() {
    if (timerDisp) timerDisp->invalidate();
    timerDisp.reset();
}

void TDXVCZone::startMergeTimer(double seconds) {
    if (timerDisp) timerDisp->invalidate();
    auto weak = weakZone();
    timerDisp = Timer::scheduled(
        fromSeconds(seconds), true,
        [weak](Timer&) {
            if (auto z = weak.lock()) z->mergePrepared();
        },
        TimerMode::Common);
}

void TDXVCZone::actionZoneCell(const std::shared_ptr<TDXData>& data, int64_t actionType,
                               const TDXZoneConfig& config) {
    hideKeyBoard();
    auto post = std::dynamic_pointer_cast<TDXDataMsgCircle>(data);
    auto redraw = [&] {
        if (feed && post) feed->deelPrepared(post, TDXZoneFeed::kOprUpdate, true);
    };
    using D = TDXVZoneCellDelegate;
    switch (actionType) {
        case D::kActionRefresh:
            if (post && post->isExpand_Circle_AC) post->isClean = false;
            redraw();
            break;
        case D::kActionLayout:
            if (post) post->prepareUpdate();
            redraw();
            break;
        case D::kActionFoldText:
            if (!post) break;
            post->isChangedText = true;
            post->isShow_Circle_Desc_More = !post->isShow_Circle_Desc_More;
            post->isClean = false;
            redraw();
            break;
        case D::kActionFoldReactions:
            if (!post) break;
            post->isExpand_Circle_AC = !post->isExpand_Circle_AC;
            post->isClean = false;
            post->isChangedExpand = true;
            if (post->isExpand_Circle_AC)
                post->isChangedAction = post->isChangedComment = post->isChangedNotify = true;
            redraw();
            break;
        case D::kActionResend:
            if (post) transmit2SendBox(post);
            break;
        case D::kActionLike:
            if (post) setAssist(post);
            break;
        case D::kActionElement: {
            const auto it = config.find("code");
            const auto* code = it == config.end() ? nullptr : std::any_cast<uint64_t>(&it->second);
            if (code) openProfile(*code);
            break;
        }
        case D::kActionDetail:
        case D::kActionFullText:
        case D::kActionAllPictures: {
            if (!post) break;
            auto* nav = navigationController();
            if (!nav) break;
            // These pages belong to the circle's detail screens; each is opened by name.
            const char* name = actionType == D::kActionDetail     ? "TDXVCCircleDetail"
                               : actionType == D::kActionFullText ? "TDXVCCircleTextDetail"
                                                                  : "TDXVCCircleAlIThumb";
            std::map<std::string, std::any> params;
            if (actionType == D::kActionDetail) params["msgDetail"] = post;
            if (actionType == D::kActionFullText)
                params["strContent"] = post->text() ? post->text()->showText() : std::string();
            if (actionType == D::kActionAllPictures) params["msgCircle"] = post;
            auto vc = TDXScreenRegistry::create(name);
            if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
                base->mDicParam = std::make_shared<std::map<std::string, std::any>>(params);
                base->aData = post;
            }
            nav->pushViewController(vc, true);
            break;
        }
        case D::kActionOperations:
            toggleMoreOpr(post);
            break;
        case D::kActionBrowse:
            if (post) imageScan(post, config);
            break;
        case D::kActionComment:
            if (post) setComment(post);
            break;
        case D::kActionReply:
            if (post) setReply(post, config);
            break;
        case D::kActionGiveFish:
            if (post) sendFishReceivers(post);
            break;
        case D::kActionLink:
            actionUrl(post, config.count("url") ? &config : nullptr);
            break;
        default:
            break;
    }
}

void TDXVCZone::setAssist(const TDXCircle& post) {
    const auto account = TDXClientEnv::loginAccount();
    const uint64_t own = account ? account->accountCode : 0;
    auto like = std::make_shared<TDXDataMsgCircleAction>();
    like->msgFrom = post->zoneType == 2 || post->zoneType == 3 ? post->msgFrom : post->msgSender;
    like->circleType = 10;
    like->msgRelated = post->msgCode;
    like->actCount = 1;
    like->zoneType = zoneType;
    auto weak = weakZone();
    auto send = [weak, like] {
        if (auto z = weak.lock()) z->sendAction(like);
    };
    // One's own posts and the work and tide-wave zones are liked for free.
    if (post->msgSender == own || post->zoneType == 20 || post->zoneType == 2) return send();
    TDXVCircleHelper::confirmFishCost(TDXVCircleHelper::FishCost::Praise, post->zoneType,
                                      "表示“赞”将消费您5g鱼", send);
}

void TDXVCZone::openProfile(uint64_t code) {
    if (!code) return;
    auto* nav = navigationController();
    if (!nav) return;
    auto open = [nav](const std::string& name, std::map<std::string, std::any> params) {
        auto vc = TDXScreenRegistry::create(name);
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc))
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
        nav->pushViewController(vc, true);
    };
    switch (TDXCode(code).type()) {
        case 2:
            open("TDXVCDetailEntity", {{"entityCode", code}});
            break;
        case 0:
            if (zoneType == TDXDataMsgCircle::kZoneFriend)
                open("TDXVCCirclePersonal", {{"code", code}});
            else
                open("TDXVCDetailPlayer", {{"playerCode", code}});
            break;
        case 4:
            if (zoneType == TDXDataMsgCircle::kZoneLive)
                open("TDXVCDetailEntity", {{"entityCode", code}, {"type", uint8_t{3}}});
            break;
        default:
            break;
    }
}

void TDXVCZone::actionUrl(const TDXCircle& post, const TDXZoneConfig* config) {
    auto web = std::make_shared<TDXVCWeb>();
    const auto account = TDXClientEnv::loginAccount();
    // What another person wrote never reaches the app's native functions.
    web->noScriptBridge = !post || !account || post->msgSender != account->accountCode;
    auto media = post ? post->media() : nullptr;
    if (post && media) {
        if (post->msgClass == 100 && post->msgType == 32)
            web->setWebType(media->paperCode() ? 8 : 0);
        else if (post->msgClass == 7 && post->msgType == 32)
            web->setWebType(8);
    }
    std::string url = media ? media->urlLink : std::string();
    if (config) {
        const auto it = config->find("url");
        const auto* text = it == config->end() ? nullptr : std::any_cast<std::string>(&it->second);
        if (!text) return;
        url = *text;
        web->setWebType(0);
    }
    // A bare address is a web address; any scheme other than the web's is not opened here.
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) {
        url = "http://" + url;
    } else {
        std::string name = url.substr(0, scheme);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name != "http" && name != "https") return;
    }
    web->setWebUrl(url);
    if (media && !media->urlTitle.empty()) web->navTitle = media->urlTitle;
    if (auto* nav = navigationController()) nav->pushViewController(web, true);
}

void TDXVCZone::sendAction(const std::shared_ptr<TDXDataMsgCircleAction>& action) {
    TDXLAPIMsg::msgSendCircleAction(action, [](const TDXDataErrorPtr& e) {
        if (e && !e->succeed()) TDXHUD::showWithText(e->errDesc());
    });
}
