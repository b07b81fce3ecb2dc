#include "client/feeds/zone/TDXVCZone.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXImageView.h"
#include "client/widgets/TDXRefresh.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/timer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {
constexpr double kBarItemWidth = 90;
constexpr double kBarButton = 45;
constexpr double kBadge = 14;
constexpr double kBadgeWide = 21;
constexpr double kLoadingSide = 70;
}  // namespace

TDXVCZone::TDXVCZone() {
    // The feed starts below the bar rather than under it.
    edgesForExtendedLayout = UIRectEdgeNone;
}

TDXVCZone::~TDXVCZone() {
    auto& center = NotificationCenter::defaultCenter();
    for (auto t : tokens_) center.removeObserver(t);
    if (timerDisp) timerDisp->invalidate();
}

std::weak_ptr<TDXVCZone> TDXVCZone::weakZone() {
    return std::static_pointer_cast<TDXVCZone>(sharedController());
}

// --- Set-up. ---

void TDXVCZone::viewDidLoad() {
    TDXViewController::viewDidLoad();
    isFree = true;
    isFirstLoad = true;
    account = TDXClientEnv::loginAccount();
    setNavigation();
    setup();
    showEmptyView = false;
    if (auto tv = tableView.lock()) tv->reloadEmptyDataSet();

    auto& center = NotificationCenter::defaultCenter();
    auto weak = weakZone();
    auto observe = [&](const char* name, void (TDXVCZone::*handler)(const Notification&)) {
        tokens_.push_back(center.addObserver(name, nullptr, [weak, handler](const Notification& n) {
            if (auto z = weak.lock()) ((*z).*handler)(n);
        }));
    };
    if (zoneType != TDXDataMsgCircle::kZoneDiary) {
        if (auto* key = UIApplication::sharedApplication().keyWindow())
            window = std::static_pointer_cast<UIWindow>(key->sharedView());
        observe("Notification_ReddotChanged", &TDXVCZone::handleReddotChanged);
        observe("kNotification_CircleDelete", &TDXVCZone::handleCircleDelete);
        observe("Notification_TabChanged", &TDXVCZone::handleTabChanged);
        auto* nav = navigationController();
        if (nav && !nav->viewControllers().empty() && nav->viewControllers().front().get() != this)
            cleanRedDot(redDotKeyOnLoad());
    }
    observe("Notification_Player_Changed", &TDXVCZone::handlePlayerInfoChanged);
    observe("Notification_MSG_Circle", &TDXVCZone::handleCircleChanged);
    setupData();
}

uint32_t TDXVCZone::redDotKeyOnLoad() const {
    if (zoneType == TDXDataMsgCircle::kZoneFriend) return kRedDotFriend;
    if (zoneType == TDXDataMsgCircle::kZoneBarb) return kRedDotBarb;
    return kRedDotPart;
}

uint32_t TDXVCZone::redDotKeyOnAppear() const {
    switch (zoneType) {
        case TDXDataMsgCircle::kZoneBarb:
            return kRedDotBarb;
        case TDXDataMsgCircle::kZonePart:
            return kRedDotPart;
        case TDXDataMsgCircle::kZoneFriend:
            return kRedDotFriend;
        case TDXDataMsgCircle::kZoneWork:
            return kRedDotWork;
        default:
            return 0;
    }
}

void TDXVCZone::cleanRedDot(uint32_t key) {
    if (!key) return;
    TDXLAPIPublic::cleanRedDot_Circle(key, [](const TDXDataErrorPtr& err) {
        if (!err || TDXDataError::isSuccessStatus(err->errStatus)) return;
        // Only test builds say so; users see nothing of a red dot that stays.
        if (TDXThemeConfig::sharedInstance().runingMode() == 0)
            TDXHUD::showWithType(3, err->errDesc());
    });
}

void TDXVCZone::setNavigation() {
    auto item = std::make_shared<UIView>(CGRect{0, -20, kBarItemWidth, 44});
    barItem_ = item;

    auto box = UIButton::buttonWithType(UIButtonType::Custom);
    box->setFrame(CGRect{0, -0.5, kBarButton, kBarButton});
    box->setImage(imageWithFileName("ic_navi_circle_box"), UIControlStateNormal);
    box->imageEdgeInsets = UIEdgeInsets{0, 28, 0, 0};
    box->setTag(kTagSendBox);
    box->setHidden(true);
    auto weak = weakZone();
    box->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto z = weak.lock()) z->onScanBox();
    });
    item->addSubview(box);

    auto badge = std::make_shared<UILabel>(CGRect{box->frame().size.width - 3, 5, kBadge, kBadge});
    badge->setTextColor(UIColor::whiteColor());
    badge->setTextAlignment(NSTextAlignment::Center);
    badge->setFont(UIFont::systemFontOfSize(10));
    badge->layer().backgroundColor = TDXThemeConfig::sharedInstance().color_Badge();
    badge->layer().cornerRadius = 7;
    badge->setClipsToBounds(true);
    badge->setHidden(true);
    badge->setTag(kTagSendBoxBadge);
    box->addSubview(badge);

    auto publish = UIButton::buttonWithType(UIButtonType::Custom);
    publish->setFrame(CGRect{kBarButton, 0, kBarButton, 44});
    publish->setImage(imageWithFileName(zoneType == TDXDataMsgCircle::kZoneBarb ? "ic_navi_edit_ex"
                                                                                : "ic_navi_edit"),
                      UIControlStateNormal);
    publish->imageEdgeInsets = UIEdgeInsets{0, publish->frame().size.width - 17, 0, 0};
    publish->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto z = weak.lock()) z->gotoPublish();
    });
    item->addSubview(publish);

    TDXNavigationItem::setItemWithView(navigationItem(), item, false);
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
}

UIButton* TDXVCZone::sendBoxButton() const {
    auto item = barItem_.lock();
    return item ? dynamic_cast<UIButton*>(item->viewWithTag(kTagSendBox)) : nullptr;
}

UILabel* TDXVCZone::sendBoxBadge() const {
    auto item = barItem_.lock();
    return item ? dynamic_cast<UILabel*>(item->viewWithTag(kTagSendBoxBadge)) : nullptr;
}

void TDXVCZone::setup() {
    auto tv = std::make_shared<UITableView>(view()->bounds(), UITableViewStyle::Plain);
    tableView = tv;
    view()->addSubview(tv);
    tv->setDelegate(std::static_pointer_cast<UITableViewDelegate>(
        std::static_pointer_cast<TDXVCZone>(sharedController())));
    tv->dataSource = std::static_pointer_cast<UITableViewDataSource>(
        std::static_pointer_cast<TDXVCZone>(sharedController()));
    attachEmptyDataSet(*tv);
    tv->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tv->setAutoresizesSubviews(true);
    tv->delaysContentTouches = false;
    tv->separatorStyle = UITableViewCellSeparatorStyle::None;
    tv->setBackgroundColor(UIColor::clearColor());

    showEmptyView = true;
    if (auto header = zoneHeaderView()) {
        tv->setTableHeaderView(header);
        if (auto h = headerView.lock())
            if (auto* withCount = dynamic_cast<TDXZoneHeaderNewMsg*>(h.get()))
                withCount->updateNewMsgView(0, 0);
    }
    if (auto footerView = zoneFooterView()) tv->setTableFooterView(footerView);

    if (zoneType == TDXDataMsgCircle::kZonePart) {
        double headerH = tv->tableHeaderView() ? tv->tableHeaderView()->frame().size.height : 0;
        double tableH = tv->frame().size.height;
        auto loading = TDXImageView::initWithFrameKey(
            CGRect{(tdxw::screenWidth() - kLoadingSide) / 2,
                   headerH + (tableH - headerH - kLoadingSide) / 2, kLoadingSide, kLoadingSide},
            "circle_refresh");
        loading->setBackgroundColor(TDXThemeConfig::sharedInstance().color_ffffff());
        loading->layer().cornerRadius = kLoadingSide / 2;
        loading->setClipsToBounds(true);
        loading->setCallStop(false);
        view()->addSubview(loading);
        imgVLoading = loading;
    }
    addPullViewNew();
    addPullViewOld();
}

void TDXVCZone::addPullViewNew() {
    dropRefresh = TDXVCircleDropRefresh::initWithFrame(CGRect{
        0, -TDXVCircleDropRefresh::kHeight, tdxw::screenWidth(), TDXVCircleDropRefresh::kHeight});
    dropRefresh->setDelegate(std::static_pointer_cast<TDXVCircleDropRefreshDelegate>(
        std::static_pointer_cast<TDXVCZone>(sharedController())));
    // The 64 points the strip adds make up for a bar that the table runs under; a zone laid
    // out below its bar has no such inset to make up for.
    dropRefresh->setIsRefreshYuquan((edgesForExtendedLayout & UIRectEdgeTop) != 0);
    dropRefresh->setTextColor(UIColor::grayColor(), UIColor::colorWithWhite(0.85));
}

void TDXVCZone::addPullViewOld() {
    auto tv = tableView.lock();
    if (!tv) return;
    auto weak = weakZone();
    auto f = TDXRefreshFooter::footerWithRefreshingAction([weak] {
        if (auto z = weak.lock()) z->loadOldMsg();
    });
    f->installIn(*tv);
    footer = f;
}

void TDXVCZone::setupData() {
    if (!mArrData) mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    mArrData->clear();
    mArrPrepared.clear();
    mArrDummy.clear();
    if (feed) feed->clean();
    feed = std::make_shared<TDXZoneFeed>(
        zoneType, std::static_pointer_cast<TDXZoneFeedHost>(
                      std::static_pointer_cast<TDXVCZone>(sharedController())));
    feed->isFirstLoad = isFirstLoad;
    feed->isFree = isFree;
    if (zoneType != TDXDataMsgCircle::kZoneDiary) loadMsg(true);
}

std::shared_ptr<TDXVChatInput> TDXVCZone::chatInput() {
    if (auto bar = chatInput_.lock()) return bar;
    auto bar = TDXVChatInput::initWithType(
        2, std::static_pointer_cast<TDXVChatInputDelegate>(
               std::static_pointer_cast<TDXVCZone>(sharedController())));
    bar->maxLength = 300;
    view()->addSubview(bar);
    chatInput_ = bar;
    return bar;
}

// --- On and off the screen. ---

void TDXVCZone::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    if (auto bar = chatInput_.lock()) bar->keyboardNotifierRemove(false);
    if (!timerDisp) startMergeTimer(0.1);
    if (zoneType != TDXDataMsgCircle::kZoneDiary) {
        getUnSendCount();
        getUnReadCount();
        cleanRedDot(redDotKeyOnAppear());
    }
    isActived = true;
    if (feed) feed->isActived = true;
}

void TDXVCZone::viewWillDisappear(bool animated) {
    TDXViewController::viewWillDisappear(animated);
    hideKeyBoard();
    isActived = false;
    if (feed) feed->isActived = false;
}

void TDXVCZone::viewDidDisappear(bool animated) {
    TDXViewController::viewDidDisappear(animated);
    hideKeyBoard();
    if (auto bar = chatInput_.lock()) bar->keyboardNotifierRemove(true);
}

// --- The send box and the screens of the bar. ---

void TDXVCZone::getUnSendCount() {
    auto weak = weakZone();
    TDXLAPIMsg::msgSendBoxCount(zoneType, [weak](uint32_t count, const TDXDataErrorPtr& err) {
        auto z = weak.lock();
        if (!z || z->hadCleaned() || !err || !TDXDataError::isSuccessStatus(err->errStatus)) return;
        z->showUnSendCount(count);
    });
}

void TDXVCZone::showUnSendCount(uint32_t count) {
    auto* badge = sendBoxBadge();
    auto* box = sendBoxButton();
    if (!badge || !box) return;
    box->setHidden(count == 0);
    badge->setHidden(count == 0);
    CGRect f = badge->frame();
    f.size.width = count > 9 ? kBadgeWide : kBadge;
    badge->setFrame(f);
    badge->setText(count < 100 ? std::to_string(count) : "•••");
}

void TDXVCZone::onScanBox() {
    auto* badge = sendBoxBadge();
    if (badge && !badge->isHidden()) transmit2SendBox(nullptr);
}

namespace {
// Opens a screen of the circle posts by class name for a zone, with the post to show.
void pushZoneScreen(UIViewController& from, const char* name, uint8_t zoneType,
                    const TDXCircle& post) {
    auto vc = TDXScreenRegistry::create(name);
    if (auto t = std::dynamic_pointer_cast<TDXViewController>(vc)) {
        t->mDicParam = std::make_shared<std::map<std::string, std::any>>();
        (*t->mDicParam)["zoneType"] = zoneType;
        if (post) (*t->mDicParam)["scanMsg"] = post;
    }
    if (auto* nav = from.navigationController()) nav->pushViewController(vc, true);
}
}  // namespace

void TDXVCZone::transmit2SendBox(const TDXCircle& post) {
    pushZoneScreen(*this, "TDXVCCircleBox", zoneType, post);
}

void TDXVCZone::gotoPublish() {
    pushZoneScreen(*this, "TDXVCCirclePublish", zoneType, nullptr);
}

void TDXVCZone::tapRelated() {
    pushZoneScreen(*this, "TDXVCCircleMsgList", zoneType, nullptr);
}

// --- Teardown. ---

void TDXVCZone::cleanSelf() {
    if (hadCleaned()) return;
    auto& center = NotificationCenter::defaultCenter();
    for (auto t : tokens_) center.removeObserver(t);
    tokens_.clear();
    if (timerDisp) timerDisp->invalidate();
    timerDisp.reset();
    if (feed) feed->clean();

    if (auto tv = tableView.lock()) {
        tv->setDelegate(nullptr);
        tv->dataSource.reset();
        tv->removeFromSuperview();
    }
    tableView.reset();
    mArrPrepared.clear();
    mArrDummy.clear();

    if (auto bar = chatInput_.lock()) {
        bar->cleanSelf();
        bar->removeFromSuperview();
    }
    chatInput_.reset();
    if (dropRefresh) dropRefresh->removeFromSuperview();
    dropRefresh.reset();
    if (frontView) frontView->removeFromSuperview();
    frontView.reset();
    if (auto bar = toolBarView.lock()) bar->removeFromSuperview();
    toolBarView.reset();
    mArrMore.clear();
    msgAction.reset();

    if (auto w = window.lock()) w->makeKeyWindow();

    // The folder stays for the next zone; only the pictures this one pulled go.
    std::error_code ec;
    std::filesystem::path media = zoneType == TDXDataMsgCircle::kZoneWork
                                      ? TDXThemeConfig::path_MediaCircleMain()
                                      : TDXThemeConfig::path_MediaCircle();
    for (auto it = std::filesystem::directory_iterator(media, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code rm;
        std::filesystem::remove_all(it->path(), rm);
    }
    TDXViewController::cleanSelf();
}
