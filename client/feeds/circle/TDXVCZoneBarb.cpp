#include "client/feeds/circle/TDXVCZoneBarb.h"

#include <algorithm>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/circle/TDXCirclePages.h"
#include "client/feeds/circle/TDXFishLetter.h"
#include "client/feeds/circle/TDXFishLetterVoice.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;
using TDXCirclePages::pushNamed;

namespace {

constexpr double kBarW = 110, kBarH = 27, kBarY = 6;
constexpr double kGuidePicture = 77, kGuideLabel = 40;

}  // namespace

// --- Related-message bar. ---

void TDXVZoneBarbNewBar::updateNewMsgView(uint64_t code, uint32_t msgCount) {
    setHidden(msgCount < 1);
    if (msgCount < 1) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    const CGSize s = frame().size;
    auto icon = imgVIcon.lock();
    if (!icon) {
        icon = std::make_shared<UIImageView>(CGRect{4, 3, s.height - 6, s.height - 6});
        icon->layer().cornerRadius = (s.height - 6) / 2;
        icon->setClipsToBounds(true);
        addSubview(icon);
        imgVIcon = icon;
    }
    auto label = labCount.lock();
    if (!label) {
        label = std::make_shared<UILabel>(CGRect{s.height, 0, s.width - s.height - 4, s.height});
        label->setFont(theme.font_12());
        label->setTextColor(UIColor::whiteColor());
        addSubview(label);
        labCount = label;
    }
    setImageDataText(*icon, TDXDataText::initWithCode(code, std::string()));
    label->setText(std::to_string(msgCount) + "条新消息");
}

// --- The screen. ---

void TDXVCZoneBarb::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCZoneBarb>(); });
    TDXScreenRegistry::registerClass(TDXVCZoneBarbUnConfirm::kClassName,
                                     [] { return std::make_shared<TDXVCZoneBarbUnConfirm>(); });
}

TDXVCZoneBarb::TDXVCZoneBarb() {
    zoneType = TDXDataMsgCircle::kZoneBarb;
}

void TDXVCZoneBarb::viewDidLoad() {
    zoneType = TDXDataMsgCircle::kZoneBarb;
    if (auto session = std::dynamic_pointer_cast<TDXDataSession>(aData))
        sessionCode = session->targetCode;
    if (auto settings = TDXAppSettings::sharedInstance()) {
        isSysMicroPlay = settings->isMicro;
        // Letters are listened to at the ear while the zone is open; only in memory, so a
        // crash leaves the user's own choice on disk.
        settings->isMicro = true;
        microRestored_ = false;
    }
    std::weak_ptr<TDXVCZoneBarb> weak = std::static_pointer_cast<TDXVCZoneBarb>(sharedController());
    voice = TDXFishLetterVoice::make(
        [weak] {
            auto s = weak.lock();
            return s ? s->letters() : std::vector<TDXCircle>{};
        },
        [weak](const TDXCircle& letter) {
            if (auto s = weak.lock()) s->updateCellFor(letter);
        });
    TDXVCZone::viewDidLoad();
    navTitle = "鱼传Fenot";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    needShowHelp = true;
    if (isFirstTime()) view()->addSubview(defaultView());
}

void TDXVCZoneBarb::viewWillAppear(bool animated) {
    TDXVCZone::viewWillAppear(animated);
    getUnReadCount();
}

void TDXVCZoneBarb::viewDidDisappear(bool animated) {
    TDXVCZone::viewDidDisappear(animated);
    restoreVoiceMode();
}

void TDXVCZoneBarb::restoreVoiceMode() {
    if (microRestored_) return;
    microRestored_ = true;
    if (auto settings = TDXAppSettings::sharedInstance())
        settings->setValueForKey("isMicro", isSysMicroPlay);
}

void TDXVCZoneBarb::cleanSelf() {
    if (hadCleaned()) return;
    // A screen torn down without disappearing gives the setting back too.
    restoreVoiceMode();
    if (sessionCode != 0) NotificationCenter::defaultCenter().post("Notification_CleanUnread_Barb");
    voice.reset();
    TDXVCZone::cleanSelf();
}

std::vector<TDXCircle> TDXVCZoneBarb::letters() const {
    std::vector<TDXCircle> out;
    if (!mArrData) return out;
    for (const auto& d : *mArrData)
        if (auto c = std::dynamic_pointer_cast<TDXDataMsgCircle>(d)) out.push_back(c);
    return out;
}

bool TDXVCZoneBarb::isFirstTime() const {
    auto settings = TDXAppSettings::sharedInstance();
    return !(settings && settings->hasShowHelpBardGuide);
}

void TDXVCZoneBarb::updataFirstTime() {
    if (auto settings = TDXAppSettings::sharedInstance())
        settings->setValueForKey("cacheShowBarbGuide", true);
    if (viewDefault) viewDefault->removeFromSuperview();
}

void TDXVCZoneBarb::didMsgLoad() {
    updataFirstTime();
    TDXVCZone::addPullViewOld();
}

std::shared_ptr<UIView> TDXVCZoneBarb::defaultView() {
    if (viewDefault) return viewDefault;
    auto& theme = TDXThemeConfig::sharedInstance();
    const CGRect b = view()->bounds();
    auto v = std::make_shared<UIView>(b);
    v->setBackgroundColor(UIColor::whiteColor());
    const double mid = b.size.height / 2;
    auto picture = std::make_shared<UIImageView>(CGRect{
        (b.size.width - kGuidePicture) / 2, mid - kGuidePicture, kGuidePicture, kGuidePicture});
    picture->setImage(imageWithFileName("ic_center_defaultfish"));
    v->addSubview(picture);
    auto label = std::make_shared<UILabel>(CGRect{0, mid + 10, b.size.width, kGuideLabel});
    label->setFont(theme.font_13());
    label->setTextColor(theme.color_666666());
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(0);
    label->setText("重要消息发个Mirel\nFenot鱼帮您有价传递");
    v->addSubview(label);
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRect{(b.size.width - 60) / 2, mid + 10 + kGuideLabel + 29, 60, 22});
    button->layer().cornerRadius = 3;
    button->setBackgroundColor(UIColor::colorWithHex("#16a8ef", UIColor::blueColor()));
    button->setTitle("体验一下", UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(theme.font_11());
    std::weak_ptr<TDXVCZoneBarb> weak = std::static_pointer_cast<TDXVCZoneBarb>(sharedController());
    button->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->actionGotoFirstPublish();
    });
    v->addSubview(button);
    viewDefault = v;
    return v;
}

std::shared_ptr<UIView> TDXVCZoneBarb::viewHeader() {
    const double w = view()->bounds().size.width;
    auto header = std::make_shared<UIView>(CGRect{0, 0, w, kHeaderHeight});
    auto bar = std::make_shared<TDXVZoneBarbNewBar>(CGRect{w - kBarW, kBarY, kBarW, kBarH});
    bar->setBackgroundColor(UIColor::colorWithWhite(0.2, 0.8));
    bar->layer().cornerRadius = kBarH / 2;
    std::weak_ptr<TDXVCZoneBarb> weak = std::static_pointer_cast<TDXVCZoneBarb>(sharedController());
    bar->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->actionClickedNewMessage();
    });
    header->addSubview(bar);
    messageNew = bar;
    headerView = bar;
    return header;
}

std::shared_ptr<TDXVZoneCell> TDXVCZoneBarb::getZoneCell(const TDXCircle&) {
    auto tv = tableView.lock();
    auto cell = tv ? tv->dequeue<TDXVZoneBarbCell>(TDXVZoneCell::kCellIdentifier) : nullptr;
    if (!cell) {
        if (needShowHelp) {
            needShowHelp = false;
            didMsgLoad();
        }
        cell = TDXVZoneCell::initWithStyle<TDXVZoneBarbCell>(UITableViewCellStyle::Default,
                                                             TDXVZoneCell::kCellIdentifier);
    }
    cell->barbCellDelegate = std::static_pointer_cast<TDXVZoneBarbCellDelegate>(
        std::static_pointer_cast<TDXVCZoneBarb>(sharedController()));
    return cell;
}

double TDXVCZoneBarb::getZoneCellHeight(const TDXCircle& post) {
    return TDXVZoneBarbCell::getCellHeight(post);
}

void TDXVCZoneBarb::gotoPublish() {
    pushNamed(*this, "TDXVCCenterPublish", {});
}

void TDXVCZoneBarb::getUnReadCount() {
    auto blank = TDXDataMsgCircle::init();
    blank->setZoneType(TDXDataMsgCircle::kZoneBarb);
    blank->isBarb = true;
    std::weak_ptr<TDXVCZoneBarb> weak = std::static_pointer_cast<TDXVCZoneBarb>(sharedController());
    TDXLAPIMsg::msgRecordCircleRelatedMsg(
        blank, 2, [weak](uint32_t count, uint64_t code, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            auto bar = s->messageNew.lock();
            if (!bar) return;
            const bool ok = e && TDXDataError::isSuccessStatus(e->errStatus) && count != 0;
            bar->updateNewMsgView(ok ? code : 0, ok ? count : 0);
        });
}

// --- Letter operations. ---

void TDXVCZoneBarb::cellDidClickedToPlayVoice(TDXVZoneBarbCell&, const TDXCircle& msg) {
    playAudio(msg);
}

void TDXVCZoneBarb::playAudio(const TDXCircle& msg) {
    if (voice) voice->playAudio(msg);
}

void TDXVCZoneBarb::stopAudio(const TDXCircle& msg) {
    if (voice) voice->stopAudio(msg);
}

void TDXVCZoneBarb::updateCellFor(const TDXCircle& msg) {
    auto tv = tableView.lock();
    if (!tv || !mArrData) return;
    auto it = std::find(mArrData->begin(), mArrData->end(), msg);
    if (it == mArrData->end()) return;
    auto cell = tv->cellForRow(NSIndexPath{0, it - mArrData->begin()});
    if (auto barb = std::dynamic_pointer_cast<TDXVZoneBarbCell>(cell))
        barb->updateVoicePlayStatus(msg);
}

void TDXVCZoneBarb::cellDidClickedToPlayerInfo(TDXVZoneBarbCell&, const TDXCircle& msg) {
    if (msg) pushNamed(*this, "TDXVCDetailPlayer", {{"playerCode", msg->msgSender}});
}

void TDXVCZoneBarb::cellDidClickedToConfirm(TDXVZoneBarbCell&, const TDXCircle& msg) {
    if (!msg) return;
    std::weak_ptr<TDXVCZoneBarb> weak = std::static_pointer_cast<TDXVCZoneBarb>(sharedController());
    TDXLAPIMsg::msgBarbConfirm(msg, [weak, msg](const TDXDataErrorPtr& e) {
        if (!e) return;
        // The letter's state is its own whatever became of the screen; the row only if listed.
        TDXFishLetter::applyConfirmation(*msg, *e);
        auto s = weak.lock();
        if (s && !s->hadCleaned() && s->feed) s->feed->deelPrepared(msg, TDXZoneFeed::kOprUpdate);
        if (!TDXDataError::isSuccessStatus(e->errStatus)) TDXHUD::showWithText(e->errDesc());
    });
}

void TDXVCZoneBarb::cellDidClickedToUnConfirm(TDXVZoneBarbCell&, const TDXCircle& msg) {
    if (!msg) return;
    auto left = TDXFishLetter::unconfirmedReceivers(*msg, TDXClientEnv::loginAccountCode());
    auto vc = std::make_shared<TDXVCZoneBarbUnConfirm>();
    vc->setupData(left);
    if (auto* nav = navigationController()) nav->pushViewController(vc, true);
}

void TDXVCZoneBarb::cellDidClickedToChangeVoiceMode(TDXVZoneBarbCell&, const TDXCircle&) {
    std::weak_ptr<TDXVCZoneBarb> weak = std::static_pointer_cast<TDXVCZoneBarb>(sharedController());
    TDXFishLetterVoice::changeVoiceMode([weak] {
        auto s = weak.lock();
        if (!s) return;
        if (auto tv = s->tableView.lock()) tv->reloadData();
    });
}

void TDXVCZoneBarb::cellDidClickedToDeleteWithMsg(TDXVZoneBarbCell& cell, const TDXCircle&) {
    // The row's letter, not the one the cell was given: a reused cell may show another.
    auto tv = tableView.lock();
    auto ip = tv ? tv->indexPathForCell(&cell) : std::nullopt;
    auto letter = ip ? postAt(ip->row) : nullptr;
    if (!letter) return;
    std::weak_ptr<TDXVCZoneBarb> weak = std::static_pointer_cast<TDXVCZoneBarb>(sharedController());
    TDXFishLetterVoice::deleteLetter(letter, [weak, letter](const TDXDataErrorPtr& e) {
        if (!e || !TDXDataError::isSuccessStatus(e->errStatus)) {
            if (e) TDXHUD::showWithText(e->errDesc());
            return;
        }
        auto s = weak.lock();
        if (s && !s->hadCleaned() && s->feed)
            s->feed->deelPrepared(letter, TDXZoneFeed::kOprDelete);
    });
}

// --- Unconfirmed receivers. ---

void TDXVCZoneBarbUnConfirm::viewDidLoad() {
    TDXViewController::viewDidLoad();
    navTitle = "未确认";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setupUI();
}

void TDXVCZoneBarbUnConfirm::setupUI() {
    auto tv = std::make_shared<UITableView>(view()->bounds(), UITableViewStyle::Plain);
    auto self = std::static_pointer_cast<TDXVCZoneBarbUnConfirm>(sharedController());
    tv->dataSource = std::static_pointer_cast<UITableViewDataSource>(self);
    tv->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    tv->separatorStyle = UITableViewCellSeparatorStyle::None;
    tv->setBackgroundColor(UIColor::clearColor());
    tv->delaysContentTouches = false;
    view()->addSubview(tv);
    tableView = tv;
}

void TDXVCZoneBarbUnConfirm::cleanSelf() {
    if (hadCleaned()) return;
    if (auto tv = tableView.lock()) {
        tv->dataSource.reset();
        tv->setDelegate(nullptr);
        tv->removeFromSuperview();
    }
    TDXViewController::cleanSelf();
}

int64_t TDXVCZoneBarbUnConfirm::numberOfRows(UITableView&, int64_t) {
    return static_cast<int64_t>(mArrBarb.size());
}

std::shared_ptr<UITableViewCell> TDXVCZoneBarbUnConfirm::cellForRow(UITableView& tv,
                                                                    NSIndexPath ip) {
    auto cell = tv.dequeue<TDXTableViewCellOne>(kClassName);
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            UITableViewCellStyle::Default, kClassName);
    cell->selectionStyle = UITableViewCellSelectionStyle::None;
    cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(
        std::static_pointer_cast<TDXVCZoneBarbUnConfirm>(sharedController()));
    cell->setTag(ip.row);
    const auto& p = mArrBarb[static_cast<size_t>(ip.row)];
    auto text = TDXDataText::initWithCode(p ? p->playerCode : 0, std::string());
    cell->txtVTitle()->redrawViewWithTDXDataText(text);
    setImageDataText(*cell->imgVIcon(), text);
    cell->setHideTopSeparate(ip.row != 0);
    const bool last = ip.row + 1 == static_cast<int64_t>(mArrBarb.size());
    cell->setSeparateBottomX(last ? 0.01 : 60);
    return cell;
}

CGFloat TDXVCZoneBarbUnConfirm::heightForRow(UITableView&, NSIndexPath) {
    return TDXTableViewCellOne::getCellHeight();
}

void TDXVCZoneBarbUnConfirm::cellElementClicked(TDXTableViewCell& cell) {
    const int64_t row = cell.tag();
    if (row < 0 || row >= static_cast<int64_t>(mArrBarb.size()) || !mArrBarb[row]) return;
    pushNamed(*this, "TDXVCDetailPlayer", {{"playerCode", mArrBarb[row]->playerCode}});
}
