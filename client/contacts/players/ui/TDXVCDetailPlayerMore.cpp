#include "client/contacts/players/ui/TDXVCDetailPlayerMore.h"

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/contacts/players/TDXPlayerInfoHelper.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UILabel.h"

namespace {

std::shared_ptr<TDXDataCell> moreRow(const std::string& title, const std::string& content) {
    auto r = TDXData::init<TDXDataCell>();
    r->title = title;
    r->setValueText(TDXDataText::initWithText(content));
    return r;
}

std::string valueOf(const std::shared_ptr<TDXDataCell>& r) {
    auto v = r ? r->valueText() : nullptr;
    return v ? v->showText() : std::string();
}

}  // namespace

void TDXVCDetailPlayerMore::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Rows start below the bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    if (!dataPlayer) dataPlayer = std::dynamic_pointer_cast<TDXDataPlayer>(aData);
    if (!dataPlayer) dataPlayer = TDXData::init<TDXDataPlayer>();
    navTitle = "更多资料";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCDetailPlayerMore::setup() {
    tableView_ = std::make_shared<pf::UITableView>(view()->bounds());
    tableView_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    auto self = me();
    tableView_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tableView_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(tableView_);
}

void TDXVCDetailPlayerMore::setupData() {
    auto surname = dataPlayer->surname();
    rows_ = {
        moreRow("姓氏", surname->surName),
        moreRow("生肖",
                TDXPlayerInfoHelper::getPersonAnimalWithIndex(dataPlayer->zodiac).value_or("")),
        moreRow("星座",
                TDXPlayerInfoHelper::getHorosCopeWithIndex(dataPlayer->horoscope).value_or("")),
        moreRow("注册时间",
                dataPlayer->registerTime == 0
                    ? std::string()
                    : TDXDate::date2StringWithInterval(dataPlayer->registerTime, int8_t{0})),
    };
    if (surname->surName.empty()) pullData();
    if (tableView_) tableView_->reloadData();
}

void TDXVCDetailPlayerMore::pullData() {
    std::weak_ptr<TDXVCDetailPlayerMore> weak = me();
    TDXLAPIPlayer::getPlayerBasic(
        dataPlayer->playerCode, kPlayerPartAccount, kPlayerGetServer,
        [weak](const TDXPlayerPtr& p, const TDXDataErrorPtr&) {
            auto s = weak.lock();
            if (!s || !p || s->hadCleaned()) return;
            s->dataPlayer->setSurname(p->surname());
            const uint32_t index = p->surname()->surIndex;
            if (index != 0) {
                TDXLAPIPlayer::getSurName(
                    index, 1,
                    [weak](const std::shared_ptr<TDXDataSurname>& sur, const TDXDataErrorPtr& e) {
                        auto s2 = weak.lock();
                        if (!s2) return;
                        if (e && e->succeed() && sur) s2->dataPlayer->setSurname(sur);
                        s2->updateData();
                    });
                return;
            }
            if (TDXThemeConfig::sharedInstance().runingMode() == 0)
                TDXHUD::showWithText(std::string("他还没有设置姓氏..."));
            // Shown in the row only; the player's record keeps no surname.
            auto none = TDXData::init<TDXDataSurname>();
            s->dataPlayer->setSurname(none);
            s->updateData();
        });
}

void TDXVCDetailPlayerMore::updateData() {
    if (hadCleaned()) return;
    for (auto& r : rows_)
        if (r->title == "姓氏")
            r->setValueText(TDXDataText::initWithText(dataPlayer->surname()->surName));
    if (tableView_) tableView_->reloadData();
}

std::string TDXVCDetailPlayerMore::shownValue(int64_t row) const {
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return std::string();
    const std::string v = valueOf(rows_[static_cast<size_t>(row)]);
    return v.empty() ? "未设置" : v;
}

int64_t TDXVCDetailPlayerMore::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(rows_.size());
}

pf::CGFloat TDXVCDetailPlayerMore::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCDetailPlayerMore::cellForRow(pf::UITableView& tv,
                                                                       pf::NSIndexPath ip) {
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(
        tv.dequeueReusableCell("cellIdentifier"));
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, "cellIdentifier");
        cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
        cell->setWidthRightLabDesc(180);
        cell->setHideLeftIcon(true);
    }
    cell->setFrame(
        pf::CGRect{0, 0, tv.bounds().size.width, TDXTableViewCellOneSmall::getCellHeight()});
    const bool last = static_cast<size_t>(ip.row) + 1 == rows_.size();
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateTopX(0.1);
    cell->setSeparateBottomX(last ? 0.1 : 0);
    const auto& r = rows_[static_cast<size_t>(ip.row)];
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(r->title));
    cell->labRightDesc()->setText(shownValue(ip.row));
    return cell;
}

void TDXVCDetailPlayerMore::cleanSelf() {
    if (hadCleaned()) return;
    TDXViewController::cleanSelf();
    if (tableView_) {
        tableView_->dataSource.reset();
        tableView_->setDelegate(nullptr);
        tableView_->removeFromSuperview();
    }
    tableView_.reset();
    dataPlayer.reset();
}
