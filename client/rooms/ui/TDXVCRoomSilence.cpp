#include "client/rooms/ui/TDXVCRoomSilence.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/notification.h"
#include "platform/graphics/font.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr int8_t kFormatMonthDayTime = 17;
constexpr int8_t kFormatWallClock = 4;

std::shared_ptr<TDXDataText> plain(const std::string& s) {
    return TDXDataText::initWithText(s);
}

}  // namespace

void TDXVCRoomSilence::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCRoomSilence>(); });
}

std::string TDXVCRoomSilence::endText(const TDXDataRoom& room) {
    if (room.forbitTime == 0) return "永久禁言";
    return TDXDate::date2String(static_cast<double>(room.forbitTime), kFormatMonthDayTime)
        .value_or("");
}

std::optional<uint32_t> TDXVCRoomSilence::endFromLocal(const std::string& wallClock) {
    auto d = TDXDate::string2Date(wallClock, kFormatWallClock);
    if (!d || *d < 0 || *d > 4294967295.0) return std::nullopt;
    return static_cast<uint32_t>(std::floor(*d));
}

std::pair<double, double> TDXVCRoomSilence::endBounds(double now) {
    return {now, now + kLatestEnd};
}

void TDXVCRoomSilence::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    navTitle = "禁言设置";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCRoomSilence::setup() {
    const double width = view()->bounds().size.width;
    const double h = TDXTableViewCellOneSmall::getCellHeight();
    const auto& theme = TDXThemeConfig::sharedInstance();
    cellTop_ = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
        pf::UITableViewCellStyle::Default, "cellTop");
    cellTop_->setFrame(pf::CGRect(0, 10, width, h));
    cellTop_->setBackgroundColor(pf::UIColor::whiteColor());
    cellTop_->setHideLeftIcon(true);
    cellTop_->txtVTitle()->redrawViewWithTDXDataText(plain("全体禁言"));
    std::weak_ptr<TDXVCRoomSilence> weak = me();
    cellTop_->switchView()->addAction(pf::UIControlEventValueChanged, [weak](pf::UIControl& c) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        s->setSilence(static_cast<pf::UISwitch&>(c).isOn());
    });
    view()->addSubview(cellTop_);

    auto caption = std::make_shared<pf::UILabel>(pf::CGRect(10, 10 + h + 6, width - 20, 18));
    caption->setText("“全体禁言”开启后，只有群主、群管理员可发言");
    caption->setFont(pf::UIFont::systemFontOfSize(12));
    caption->setTextColor(theme.color_Content());
    view()->addSubview(caption);

    cellDown_ = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
        pf::UITableViewCellStyle::Default, "cellDown");
    cellDown_->setFrame(pf::CGRect(0, 10 + h + 30, width, h));
    cellDown_->setBackgroundColor(pf::UIColor::whiteColor());
    cellDown_->setHideLeftIcon(true);
    cellDown_->txtVTitle()->redrawViewWithTDXDataText(plain("禁言时间"));
    cellDown_->setWidthRightLabDesc(140);
    cellDown_->addGestureRecognizer(
        std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
            if (auto s = weak.lock()) s->clickedDownCell();
        }));
    view()->addSubview(cellDown_);
}

void TDXVCRoomSilence::setupData() {
    if (!dataRoom) dataRoom = std::dynamic_pointer_cast<TDXDataRoom>(aData);
    showState();
}

void TDXVCRoomSilence::showState() {
    const bool on = dataRoom && dataRoom->isForbit != 0;
    if (cellTop_) cellTop_->switchView()->setOn(on);
    if (cellDown_) {
        cellDown_->setHidden(!on);
        cellDown_->labRightDesc()->setText(dataRoom ? endText(*dataRoom) : std::string());
    }
}

void TDXVCRoomSilence::send(uint8_t isForbit, uint32_t forbitTime, std::function<void()> answered) {
    if (!dataRoom) return;
    auto copy = std::static_pointer_cast<TDXDataRoom>(dataRoom->copy());
    copy->code = dataRoom->code;
    copy->isForbit = isForbit;
    copy->forbitTime = forbitTime;
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::nullopt);
    std::weak_ptr<TDXVCRoomSilence> weak = me();
    TDXLAPIRoom::roomSetting(
        copy, kRoomSetSilence,
        [weak, isForbit, forbitTime, answered = std::move(answered)](const TDXDataErrorPtr& e) {
            TDXHUD::dismiss();
            if (answered) answered();
            auto s = weak.lock();
            if (!s || s->hadCleaned() || !s->dataRoom) return;
            if (e->succeed()) {
                s->dataRoom->isForbit = isForbit;
                s->dataRoom->forbitTime = forbitTime;
            } else {
                TDXHUD::showWithText(e->errDesc());
            }
            // Either way the rows show what the room now holds.
            s->showState();
        });
}

void TDXVCRoomSilence::setSilence(bool on) {
    if (cellDown_) cellDown_->setHidden(!on);
    send(on ? 1 : 0, on && dataRoom ? dataRoom->forbitTime : 0);
}

void TDXVCRoomSilence::chooseForever() {
    send(1, 0);
}

bool TDXVCRoomSilence::chooseEnd(uint32_t end, std::function<void()> answered) {
    const auto [earliest, latest] = endBounds(TDXDate::dateLocal());
    if (end <= earliest) {
        TDXHUD::showWithText(std::string("选择时间要比当前时间大"));
        return false;
    }
    if (end > latest) {
        TDXHUD::showWithText(std::string("禁言时间最长一年"));
        return false;
    }
    send(1, end, std::move(answered));
    return true;
}

void TDXVCRoomSilence::clickedDownCell() {
    std::weak_ptr<TDXVCRoomSilence> weak = me();
    TDXAlertView::actionSheetWithTitle("", {"永久禁言", "指定时间"},
                                       [weak](int64_t index, bool cancel) {
                                           auto s = weak.lock();
                                           if (!s || s->hadCleaned() || cancel) return;
                                           if (index == 0) s->chooseForever();
                                           if (index == 1) s->showDateSheet();
                                       });
}

void TDXVCRoomSilence::showDateSheet() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double width = view()->bounds().size.width;
    hasChose_ = false;
    auto sheet = std::make_shared<pf::UIView>(pf::CGRect(0, 0, width, 220));
    sheet->setBackgroundColor(pf::UIColor::whiteColor());
    auto done = std::make_shared<pf::UIButton>(pf::CGRect(width - 10 - 40, 0, 40, 30));
    done->setTitle("完成", pf::UIControlStateNormal);
    done->setTitleColor(pf::UIColor::blackColor(), pf::UIControlStateNormal);
    done->titleLabel()->setFont(theme.font_Title());
    std::weak_ptr<TDXVCRoomSilence> weak = me();
    done->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->clickedDateBtn();
    });
    sheet->addSubview(done);
    auto line = std::make_shared<pf::UIView>(pf::CGRect(0, 30, width, theme.height_Separate()));
    line->setBackgroundColor(theme.color_Separate());
    sheet->addSubview(line);
    // The wheels turn in the local zone, the one the end is shown in; the bounds are the ones
    // the choice is checked against, so the wheels never offer a refused end.
    auto picker = std::make_shared<pf::UIDatePicker>(pf::CGRect(0, 40, width, 180));
    picker->setBackgroundColor(pf::UIColor::whiteColor());
    picker->setClipsToBounds(true);
    const auto [earliest, latest] = endBounds(TDXDate::dateLocal());
    picker->minimumDate = earliest;
    picker->maximumDate = latest;
    picker->setDate(earliest);
    picker->addAction(pf::UIControlEventValueChanged, [weak](pf::UIControl& c) {
        if (auto s = weak.lock(); s && !s->hadCleaned())
            s->dateChange(static_cast<pf::UIDatePicker&>(c).date());
    });
    sheet->addSubview(picker);
    datePicker_ = picker;
    TDXAlertView::actionSheetWithView(sheet, [](int64_t, bool) {});
    TDXAlertView::touchDismiss(true);
}

void TDXVCRoomSilence::dateChange(double date) {
    hasChose_ = true;
    dateChose_ = date;
}

void TDXVCRoomSilence::clickedDateBtn() {
    // Unmoved wheels stand at now, which is not later than now.
    const double chosen = hasChose_ && dateChose_ ? *dateChose_ : TDXDate::dateLocal();
    if (chosen < 0 || chosen > 4294967295.0) return;
    const auto end = static_cast<uint32_t>(std::floor(chosen));
    chooseEnd(end, [] { TDXAlertView::dismiss(); });
}

void TDXVCRoomSilence::pullBackAndNotify() {
    if (!notified_) {
        notified_ = true;
        pf::NotificationCenter::defaultCenter().post("Notification_ChatSetting_Changed", this,
                                                     {{"object", 2}});
    }
    pullBack();
}

void TDXVCRoomSilence::cleanSelf() {
    if (hadCleaned()) return;
    if (!notified_) {
        notified_ = true;
        pf::NotificationCenter::defaultCenter().post("Notification_ChatSetting_Changed", this,
                                                     {{"object", 2}});
    }
    cellDown_.reset();
    TDXViewController::cleanSelf();
}
