#include "client/contacts/friends/TDXVFriendCell.h"

#include "client/contacts/TDXDataFriend.h"
#include "client/contacts/TDXLAPIFriends.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {
// Get type of the five-element request that brings the seals.
constexpr uint8_t kElementSeals = 4;
}  // namespace

double TDXVFriendCell::getCellHeight() {
    return tdxw::isLargeScreen() ? 68 : 65;
}

void TDXVFriendCell::setup() {
    TDXTableViewCellOne::setup();
    // The content covers the swipe buttons below it until the row is swiped open.
    setBackgroundColor(pf::UIColor::whiteColor());
    contentView()->setBackgroundColor(pf::UIColor::whiteColor());
    // The separators ride on the content, above its white.
    for (const auto& line : {layerTopLine(), layerBottomLine()})
        contentView()->layer().addSublayer(line);
    auto check = btnRight();
    check->setImage(nullptr, pf::UIControlStateNormal);
    check->setImage(imageWithFileName("ic_navi_check_sel"), pf::UIControlStateSelected);
    check->layer().borderWidth = 1;
    check->layer().borderColor = tdxw::theme().color_Separate();
    check->layer().cornerRadius = 3;
    check->layer().masksToBounds = true;
    check->setUserInteractionEnabled(true);
    check->addTarget(sharedAs<TDXVFriendCell>(), &TDXVFriendCell::buttonClicked,
                     pf::UIControlEventTouchUpInside);
    check->setHidden(true);
}

void TDXVFriendCell::setCellType(int32_t type) {
    cellType_ = type;
    if (type == kTypeFriend) {
        txtVSecond();
        setNeedsLayout();
    }
}

void TDXVFriendCell::setIsMulti(bool on) {
    isMulti_ = on;
    btnRight()->setHidden(!on);
}

void TDXVFriendCell::setCanSelect(bool on) {
    canSelect_ = on;
    auto check = btnRight();
    check->setEnabled(on);
    check->setImage(on ? nullptr : imageWithFileName("ic_check_disable_sel"),
                    pf::UIControlStateNormal);
    selectionStyle =
        on ? pf::UITableViewCellSelectionStyle::Default : pf::UITableViewCellSelectionStyle::None;
}

void TDXVFriendCell::setupData(const std::shared_ptr<TDXDataPlayer>& record) {
    aData_ = record;
    if (!record) return;
    if (cellType_ == kTypeFriend)
        fillFriend();
    else
        fillPlayer();
    btnRight()->setSelected(record->isSelected);
    setCanSelect(!record->selectDisabled);
}

void TDXVFriendCell::fillFriend() {
    auto record = aData_;
    std::weak_ptr<TDXVFriendCell> weak = sharedAs<TDXVFriendCell>();
    // The answers redraw whatever record the row shows by then: a reused row keeps its own.
    if (auto f = std::dynamic_pointer_cast<TDXDataFriend>(record)) {
        TDXLAPIFriends::friendNote(f, [weak](const std::string&, const TDXDataErrorPtr&) {
            if (auto cell = weak.lock()) cell->redrawLines();
        });
    }
    if (record->reserved == 0) {
        TDXLAPIPublic::get5ElementInfo(
            {record->playerCode}, kElementSeals,
            [weak, record](TDXList<TDXData5Element> list, const TDXDataErrorPtr& e) {
                if (!e->succeed()) return;
                record->reserved = 1;
                if (list && !list->empty() && list->front())
                    record->setSigns(list->front()->mArrSeal);
                if (auto cell = weak.lock(); cell && cell->aData_ && cell->secondIfAny())
                    cell->secondIfAny()->redrawViewWithTDXDataText(cell->aData_->signText());
            });
    }
    auto f = std::dynamic_pointer_cast<TDXDataFriend>(record);
    drawName(f ? f->noteNameText() : record->nickNameText());
}

void TDXVFriendCell::drawName(const std::shared_ptr<TDXDataText>& name) {
    setImageDataText(*imgVIcon(), name);
    txtVTitle()->redrawViewWithTDXDataText(name);
    if (!name->needPullText()) return;
    // A record holding only a code: its name comes when the pull resolves it, and is drawn
    // only while the row still shows that text.
    std::weak_ptr<TDXVFriendCell> weak = sharedAs<TDXVFriendCell>();
    name->pullDataWithConfig([weak](bool ok, const std::shared_ptr<TDXDataText>& text) {
        auto cell = weak.lock();
        if (!ok || !cell || !text || text->needPullText()) return;
        if (cell->txtVTitle()->originalMsgText() == text)
            cell->txtVTitle()->redrawViewWithTDXDataText(text);
    });
}

void TDXVFriendCell::redrawLines() {
    if (!aData_) return;
    if (auto second = secondIfAny()) second->redrawViewWithTDXDataText(aData_->signText());
    txtVTitle()->redrawViewWithTDXDataText(aData_->nickNameText());
}

void TDXVFriendCell::fillPlayer() {
    auto member = std::dynamic_pointer_cast<TDXDataRoomMember>(aData_);
    drawName(member ? member->memberNameText() : aData_->nickNameText());
    if (member && member->roleType >= 2) {
        auto badge = btnRightOpr();
        badge->setTitle(member->roleType == 3 ? "群主" : "管理员", pf::UIControlStateNormal);
        badge->setBackgroundColorForState(tdxw::theme().color_666666(), pf::UIControlStateNormal);
        setColorRightOpr(tdxw::theme().color_666666());
        badge->setEnabled(false);
        badge->setHidden(false);
    } else if (auto badge = btnRightOprIfAny()) {
        badge->setHidden(true);
    }
}

void TDXVFriendCell::resetUI() {
    btnRight()->setSelected(false);
}

void TDXVFriendCell::buttonClicked(pf::UIControl& sender) {
    const bool on = !sender.isSelected();
    sender.setSelected(on);
    if (aData_) aData_->isSelected = on;
    if (auto d = touchDelegate.lock()) d->friendCell(*this, on);
}

void TDXVFriendsBattleCell::setup() {
    TDXTableViewCellOneSmall::setup();
    setWidthRightLabDesc(120);
}

void TDXVFriendsBattleCell::setData(const std::map<std::string, std::any>& dic, int32_t sign) {
    setSeparateBottomX(sign == 1 ? 0.5 : 0);
    auto text = [&](const char* key) -> const std::string* {
        auto it = dic.find(key);
        return it == dic.end() ? nullptr : std::any_cast<std::string>(&it->second);
    };
    if (auto image = text("image")) imgVIcon()->setImage(imageWithFileName(*image));
    if (auto title = text("title"))
        txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(*title));
    if (auto lv = text("lv")) {
        labRightDesc()->setText(*lv);
    } else {
        btnRight();
        if (auto desc = labRightDescIfAny()) desc->setText("");
    }
}
