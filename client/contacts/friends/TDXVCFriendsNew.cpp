#include "client/contacts/friends/TDXVCFriendsNew.h"

#include <algorithm>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/contacts/friends/TDXFriendsData.h"
#include "client/contacts/friends/TDXVCFriendsEditors.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "client/widgets/TDXHUD.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

namespace Nav = TDXNavigationItem;
using TDXFriendsData::bigScreen;
using TDXFriendsData::theme;

namespace {

constexpr const char* kCellNew = "CellIdentifier";
constexpr uint8_t kClassFriend = 1, kClassPhoneBook = 4;
constexpr uint8_t kTypeAsk = 32, kTypeAccepted = 33;

// The row shows either its operation button or its status text; the standard row lays out only
// the first right-hand part it has, so the button takes the text's place while the text hides.
class TDXVFriendsNewCell : public TDXTableViewCellTwo {
public:
    using TDXTableViewCellTwo::TDXTableViewCellTwo;
    void layoutSubviews() override {
        TDXTableViewCellTwo::layoutSubviews();
        auto opr = btnRightOprIfAny();
        auto desc = labRightDescIfAny();
        if (!opr || !desc || opr->isHidden() || !desc->isHidden()) return;
        const pf::CGRect b = contentView()->bounds();
        const double w = widthRightOprBtn() > 0 ? widthRightOprBtn() : 55;
        opr->setFrame({b.size.width - 12 - w, (b.size.height - 22) / 2, w, 22});
    }
};

}  // namespace

void TDXVCFriendsNew::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCFriendsNew>(); });
}

std::weak_ptr<TDXVCFriendsNew> TDXVCFriendsNew::me() {
    return std::static_pointer_cast<TDXVCFriendsNew>(sharedController());
}

void TDXVCFriendsNew::viewDidLoad() {
    TDXViewController::viewDidLoad();
    Nav::setItemWithTarget(navigationItem(), false, nullptr, std::nullopt,
                           std::string("ic_navi_delete"));
    Nav::setNewTitle(navigationItem(), std::string("新友"));
    showEmptyView = true;
    setup();
    setupData();
}

void TDXVCFriendsNew::setup() {
    auto self = std::static_pointer_cast<TDXVCFriendsNew>(sharedController());
    const pf::CGRect b = view()->bounds();
    const double top = TDXSearchDisplay::kTopBand;
    table_ = std::make_shared<pf::UITableView>(
        pf::CGRect{0, top, b.size.width, std::max(0.0, b.size.height - top)});
    table_->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                                pf::UIViewAutoresizingFlexibleHeight);
    table_->setBackgroundColor(pf::UIColor::clearColor());
    table_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    table_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    attachEmptyDataSet(*table_);
    view()->addSubview(table_);
}

void TDXVCFriendsNew::setupData() {
    rows_.clear();
    auto weak = me();
    TDXLAPIMsg::msgGetNewFriend([weak](TDXLAPIMsg::FriendList list, const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!e || !e->succeed()) {
            TDXHUD::showWithText(e ? e->errDesc() : std::string());
            return;
        }
        if (!list || list->empty()) return;
        for (auto& m : *list)
            if (m) s->rows_.push_back(m);
        s->table_->reloadData();
    });
}

pf::CGFloat TDXVCFriendsNew::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellTwo::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCFriendsNew::cellForRow(pf::UITableView& tv,
                                                                 pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVFriendsNewCell>(kCellNew);
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXVFriendsNewCell>(
            pf::UITableViewCellStyle::Default, kCellNew);
        auto self = std::static_pointer_cast<TDXVCFriendsNew>(sharedController());
        cell->delegate = std::static_pointer_cast<TDXSwipeTableCellDelegate>(self);
        cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(self);
        // Opaque, so the swipe button behind it shows only when the row slides open.
        cell->contentView()->setBackgroundColor(theme().color_ffffff());
        cell->setWidthRightOprBtn(44);
        cell->labRightDesc();
        customStyleWithColor(*cell->btnRightOpr(), theme().color_16a8ef(), 3);
        cell->setRightButtons({TDXSwipeTableCell::buttonWithTitle(
            "", imageWithFileName("ic_session_delete"), theme().color_Badge(), 60)});
    }
    if (ip.row < 0 || static_cast<size_t>(ip.row) >= rows_.size()) return cell;
    auto& m = *rows_[static_cast<size_t>(ip.row)];
    if (m.msgClass == kClassFriend && m.msgType == kTypeAsk) {
        cell->btnRightOpr()->setHidden(false);
        cell->btnRightOpr()->setTitle(std::string("同意"), pf::UIControlStateNormal);
        cell->labRightDesc()->setHidden(true);
    } else if (m.msgClass == kClassFriend && m.msgType == kTypeAccepted) {
        cell->btnRightOpr()->setHidden(true);
        cell->labRightDesc()->setHidden(false);
        cell->labRightDesc()->setText("已同意");
    } else if (m.msgClass == kClassPhoneBook && m.msgType == kTypeAsk) {
        cell->btnRightOpr()->setHidden(false);
        cell->btnRightOpr()->setTitle(std::string("添加"), pf::UIControlStateNormal);
        cell->labRightDesc()->setHidden(true);
    }
    auto name = m.msgSenderName();
    cell->txtVTitle()->redrawViewWithTDXDataText(name);
    cell->txtVSecond()->redrawViewWithTDXDataText(m.text());
    setImageDataText(*cell->imgVIcon(), TDXDataText::initWithDataText(name));
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(static_cast<size_t>(ip.row) + 1 == rows_.size() ? 0.1 : 0);
    cell->setNeedsLayout();
    return cell;
}

void TDXVCFriendsNew::cellItemOperation(TDXTableViewCell& cell) {
    auto ip = table_ ? table_->indexPathForCell(&cell) : std::nullopt;
    if (!ip || ip->row < 0 || static_cast<size_t>(ip->row) >= rows_.size()) return;
    auto m = rows_[static_cast<size_t>(ip->row)];
    if (m->msgClass == kClassPhoneBook) {
        auto vc = std::make_shared<TDXVCFriendsRequest>();
        vc->msgFriend = m;
        if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
    } else if (m->msgClass == kClassFriend) {
        TDXLAPIFriends::friendRequestConfirm(
            m->msgSender, 0, m->msgCode, [](const TDXDataErrorPtr& e) {
                if (e && e->succeed())
                    TDXHUD::showWithText(std::string("确认添加"));
                else
                    TDXHUD::showWithText(e ? e->errDesc() : std::string());
            });
    }
}

bool TDXVCFriendsNew::swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                                 Direction direction) {
    if (direction != RightToLeft || index != 0 || !table_) return true;
    if (auto ip = table_->indexPathForCell(&cell)) removeRow(ip->row);
    return true;
}

void TDXVCFriendsNew::removeRow(int64_t row) {
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
    rows_.erase(rows_.begin() + row);
    table_->deleteRows({{0, row}}, pf::UITableViewRowAnimation::Left);
    table_->reloadEmptyDataSet();
}

std::shared_ptr<pf::NSAttributedString> TDXVCFriendsNew::titleForEmptyDataSet(pf::UIScrollView&) {
    return std::make_shared<pf::NSAttributedString>(std::string("暂无新友哦"),
                                                    pf::TextAttributes{});
}

void TDXVCFriendsNew::cleanSelf() {
    if (hadCleaned()) return;
    TDXViewController::cleanSelf();
    if (table_) {
        table_->setDelegate(nullptr);
        table_->dataSource.reset();
    }
    table_.reset();
    rows_.clear();
}
