#include "client/wallet/TDXVCWalletSelectBank.h"

#include <string>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVWalletPickers.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

namespace {

std::shared_ptr<pf::UILabel> sectionLabel(const std::string& text) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto label =
        std::make_shared<pf::UILabel>(pf::CGRect{0, 0, TDXBundle::mainScreenBounds().width, 36});
    label->setBackgroundColor(theme.color_Bg_VC());
    label->setFont(theme.font_Section());
    label->setTextColor(theme.color_999999());
    label->setText(text);
    return label;
}

// Every row but the first hides its top line; the last row's bottom line runs nearly full width.
void placeSeparators(TDXTableViewCellOne& cell, int64_t row, int64_t count) {
    cell.setHideTopSeparate(row != 0);
    if (row == count - 1) cell.setSeparateBottomX(1);
}

std::shared_ptr<pf::NSAttributedString> walletEmptyTitle(const std::string& text) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    return attributedStringWithText(text, theme.color_666666(),
                                    pf::UIFont::systemFontOfSize(theme.fontSize_15()));
}

}  // namespace

// Card kind and bank.

void TDXVCWalletSelectBankCardType::registerScreens() {
    TDXScreenRegistry::registerClass(
        kClassName, [] { return std::make_shared<TDXVCWalletSelectBankCardType>(); });
}

void TDXVCWalletSelectBankCardType::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // The content starts below the navigation bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setup();
    setupData();
}

void TDXVCWalletSelectBankCardType::setup() {
    showEmptyView = true;
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("选择卡类型"));
    auto table = std::make_shared<pf::UITableView>(view()->bounds());
    table->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    auto me = std::static_pointer_cast<TDXVCWalletSelectBankCardType>(sharedController());
    table->dataSource = me;
    table->setDelegate(me);
    attachEmptyDataSet(*table);
    view()->addSubview(table);
    tableView_ = table;
}

void TDXVCWalletSelectBankCardType::setupData() {
    sectionTitles = {"    卡类型", "    卡片所属银行或卡组织"};
    refreshBankList(0);
}

void TDXVCWalletSelectBankCardType::refreshBankList(int64_t index) {
    TDXWalletCardList kinds;
    for (int64_t i = 0; i < 2; ++i) {
        auto k = TDXDataWalletBankCardInfo::init<TDXDataWalletBankCardInfo>();
        k->bankName = i == 0 ? "储蓄卡" : "信用卡";
        k->isCreditCard = i == 1;
        k->isSelect = i == index;
        kinds.push_back(k);
    }
    TDXNavigationItem::setLoading(navigationItem(), true);
    // The answer holds the screen until it arrives.
    auto me = std::static_pointer_cast<TDXVCWalletSelectBankCardType>(sharedController());
    TDXLAPIWallet::walletBankList(index, [me, kinds](const std::optional<TDXWalletCardList>& banks,
                                                     const TDXDataErrorPtr& e) {
        if (me->hadCleaned()) return;
        if (e && e->succeed() && banks) {
            if (!banks->empty()) banks->front()->isSelect = true;
            me->sections = {kinds, *banks};
            if (auto t = me->tableView()) t->reloadData();
        } else {
            TDXHUD::showWithText(e ? e->errDesc() : std::string());
        }
        TDXNavigationItem::setLoading(me->navigationItem(), false);
        std::weak_ptr<TDXVCWalletSelectBankCardType> weak = me;
        TDXNavigationItem::setItemWithTarget(
            me->navigationItem(), false,
            [weak] {
                if (auto s = weak.lock(); s && !s->hadCleaned()) s->doneClick();
            },
            std::string("完成"), std::nullopt);
    });
}

int64_t TDXVCWalletSelectBankCardType::numberOfRows(pf::UITableView&, int64_t section) {
    return section >= 0 && section < static_cast<int64_t>(sections.size())
               ? static_cast<int64_t>(sections[static_cast<size_t>(section)].size())
               : 0;
}

pf::CGFloat TDXVCWalletSelectBankCardType::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOne::getCellHeight();
}

std::shared_ptr<pf::UIView> TDXVCWalletSelectBankCardType::viewForHeader(pf::UITableView&,
                                                                         int64_t section) {
    return sectionLabel(section >= 0 && section < static_cast<int64_t>(sectionTitles.size())
                            ? sectionTitles[static_cast<size_t>(section)]
                            : std::string());
}

std::shared_ptr<pf::UITableViewCell> TDXVCWalletSelectBankCardType::cellForRow(pf::UITableView& tv,
                                                                               pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXTableViewCellOne>("cellIdentifier");
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, "cellIdentifier");
        cell->setHideLeftIcon(true);
        auto radio = cell->btnRight();
        radio->setImage(imageWithFileName("ic_radio_blue_sel"), pf::UIControlStateSelected);
        radio->setImage(imageWithFileName("ic_radio_blue_nor"), pf::UIControlStateNormal);
        radio->setUserInteractionEnabled(false);
    }
    const auto& list = sections[static_cast<size_t>(ip.section)];
    const auto& entry = list[static_cast<size_t>(ip.row)];
    cell->txtVTitle()->redrawViewWithTDXDataText(
        TDXDataText::initWithText(walletText(entry->bankName)));
    cell->btnRight()->setSelected(entry->isSelect);
    placeSeparators(*cell, ip.row, static_cast<int64_t>(list.size()));
    return cell;
}

void TDXVCWalletSelectBankCardType::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (ip.section < 0 || ip.section >= static_cast<int64_t>(sections.size())) return;
    auto& list = sections[static_cast<size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(list.size())) return;
    if (list[static_cast<size_t>(ip.row)]->isSelect) return;
    for (auto& e : list) e->isSelect = false;
    list[static_cast<size_t>(ip.row)]->isSelect = true;
    if (ip.section == 0) refreshBankList(ip.row);
    tv.reloadData();
}

void TDXVCWalletSelectBankCardType::doneClick() {
    if (!block) return;
    bool credit = false;
    if (!sections.empty())
        for (auto& k : sections[0])
            if (k->isSelect) credit = walletText(k->bankName) == "信用卡";
    TDXWalletCardPtr chosen;
    if (sections.size() > 1)
        for (auto& b : sections[1])
            if (b->isSelect) {
                chosen = b;
                break;
            }
    if (!chosen) {
        TDXHUD::showWithText(std::string("请选择银行"));
        return;
    }
    chosen->isCreditCard = credit;
    block(chosen);
    if (auto* nav = aNavigationController(*this)) nav->popViewController(true);
}

std::shared_ptr<pf::NSAttributedString> TDXVCWalletSelectBankCardType::titleForEmptyDataSet(
    pf::UIScrollView&) {
    return walletEmptyTitle("没有获取到银行信息！");
}

std::shared_ptr<pf::UIImage> TDXVCWalletSelectBankCardType::imageForEmptyDataSet(
    pf::UIScrollView&) {
    return imageWithFileName("ic_error_empty");
}

void TDXVCWalletSelectBankCardType::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = tableView_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
    }
    tableView_.reset();
    TDXViewController::cleanSelf();
}

// Area and branch.

void TDXVCWalletSelectBank::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCWalletSelectBank>(); });
}

void TDXVCWalletSelectBank::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setupData();
    setup();
}

void TDXVCWalletSelectBank::setupData() {
    const auto grey = TDXThemeConfig::sharedInstance().color_666666();
    TDXWalletAddBankCardCellModel branch;
    branch.title = "开户支行";
    branch.content = bankInfo ? walletText(bankInfo->bankName) : std::string();
    branch.backgroundColor = grey;
    branch.isFirst = true;
    TDXWalletAddBankCardCellModel area;
    area.title = "开户地";
    area.content = "请选择区域";
    area.backgroundColor = grey;
    area.isFirst = true;
    rows = {branch, area};
}

void TDXVCWalletSelectBank::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("请选择开户行"));
    showEmptyView = true;
    const double w = view()->bounds().size.width;
    const double formHeight = 3 * TDXVWalletAddBankCardCell::getCellHeight();
    auto form = std::make_shared<pf::UITableView>(pf::CGRect{0, 0, w, formHeight});
    form->bounces = false;
    form->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    form->dataSource = me();
    form->setDelegate(me());
    form->setTableFooterView(createFooter());
    view()->addSubview(form);
    tableView_ = form;
    auto results = std::make_shared<pf::UITableView>(
        pf::CGRect{0, formHeight, w, TDXBundle::mainScreenBounds().height - formHeight - 64});
    results->setBackgroundColor(theme.color_Bg_VC());
    results->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    results->dataSource = me();
    results->setDelegate(me());
    attachEmptyDataSet(*results);
    view()->addSubview(results);
    tableViewSearch_ = results;
}

std::shared_ptr<pf::UIView> TDXVCWalletSelectBank::createFooter() {
    const double w = TDXBundle::mainScreenBounds().width,
                 h = TDXVWalletAddBankCardCell::getCellHeight();
    auto footer = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, h});
    auto bar = std::make_shared<pf::UISearchBar>(pf::CGRect{0, 0, w, h});
    bar->setPlaceholder("请输入支行的关键字");
    bar->delegate = me();
    footer->addSubview(bar);
    searchBar_ = bar;
    return footer;
}

int64_t TDXVCWalletSelectBank::numberOfRows(pf::UITableView& tv, int64_t) {
    return static_cast<int64_t>(&tv == tableView_.lock().get() ? rows.size() : branches.size());
}

pf::CGFloat TDXVCWalletSelectBank::heightForRow(pf::UITableView& tv, pf::NSIndexPath) {
    return &tv == tableView_.lock().get() ? TDXVWalletAddBankCardCell::getCellHeight()
                                          : TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCWalletSelectBank::cellForRow(pf::UITableView& tv,
                                                                       pf::NSIndexPath ip) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    if (&tv == tableView_.lock().get()) {
        auto cell =
            tv.dequeue<TDXVWalletAddBankCardCell>(TDXVWalletAddBankCardCell::kReuseIdentifier);
        const auto& model = rows[static_cast<size_t>(ip.row)];
        if (!cell) {
            cell = TDXTableViewCellBase::initWithStyle<TDXVWalletAddBankCardCell>(
                pf::UITableViewCellStyle::Default, TDXVWalletAddBankCardCell::kReuseIdentifier);
            cell->offSetX = 90;
            cell->setIsCanInput(model.isEditable);
        }
        cell->refreshCell(model);
        placeSeparators(*cell, ip.row, static_cast<int64_t>(rows.size()));
        return cell;
    }
    auto cell = tv.dequeue<TDXTableViewCellOneSmall>("cell_reuse");
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, "cell_reuse");
        cell->setHideLeftIcon(true);
    }
    auto text =
        TDXDataText::initWithText(walletText(branches[static_cast<size_t>(ip.row)]->bankName));
    text->font = specFromFont(theme.font_10());
    cell->txtVTitle()->redrawViewWithTDXDataText(text);
    cell->txtVTitle()->font = theme.font_Text();
    placeSeparators(*cell, ip.row, static_cast<int64_t>(branches.size()));
    return cell;
}

void TDXVCWalletSelectBank::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    view()->endEditing(true);
    if (&tv == tableView_.lock().get()) {
        if (ip.row != 1) return;
        auto picker = TDXVWalletPickerPanel::make<TDXVWalletBankAreaPickerView>(
            pf::CGRect{0, 0, view()->bounds().size.width, 200});
        std::weak_ptr<TDXVCWalletSelectBank> weak = me();
        picker->block = [weak](const TDXWalletAreaPtr& p, const TDXWalletAreaPtr& c) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->areaChosen(p, c);
        };
        TDXAlertView::actionSheetWithView(picker, [](int64_t, bool) {});
        return;
    }
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(branches.size())) return;
    auto keep = me();
    if (block) block(branches[static_cast<size_t>(ip.row)]);
    if (auto* nav = aNavigationController(*this)) nav->popViewController(true);
}

void TDXVCWalletSelectBank::areaChosen(const TDXWalletAreaPtr& p, const TDXWalletAreaPtr& c) {
    if (!p || !c) return;
    rows[1].content = p->areaName + " " + c->areaName;
    rows[1].backgroundColor = TDXThemeConfig::sharedInstance().color_333333();
    if (auto t = tableView_.lock()) t->reloadData();
    province = p;
    city = c;
    branches.clear();
    if (auto t = tableViewSearch_.lock()) t->reloadData();
    getBankBranchList(std::string());
}

void TDXVCWalletSelectBank::getBankBranchList(const std::string& keyword) {
    if (!city || !province) {
        TDXHUD::showWithText(std::string("请选择开户地"));
        return;
    }
    TDXNavigationItem::setLoading(navigationItem(), true);
    const uint64_t sequence = ++branchSequence_;
    auto askedProvince = province, askedCity = city;
    std::weak_ptr<TDXVCWalletSelectBank> weak = me();
    TDXLAPIWallet::walletBankBranchList(
        province->areaName, city->areaName, bankInfo ? walletText(bankInfo->bankNo) : std::string(),
        keyword,
        [weak, sequence, askedProvince, askedCity](const std::optional<TDXWalletCardList>& list,
                                                   const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            // Only the latest query's answer, for the area still chosen, shows.
            const bool latest = sequence == s->branchSequence_;
            if (latest) TDXNavigationItem::setLoading(s->navigationItem(), false);
            if (!latest || askedProvince != s->province || askedCity != s->city) return;
            if (!e || !e->succeed() || !list) return;
            s->branches = *list;
            if (auto t = s->tableViewSearch()) t->reloadData();
        });
}

void TDXVCWalletSelectBank::scrollViewWillBeginDragging(pf::UIScrollView&) {
    view()->endEditing(true);
}

void TDXVCWalletSelectBank::textDidChange(pf::UISearchBar&, const std::string& text) {
    getBankBranchList(text);
}

void TDXVCWalletSelectBank::searchButtonClicked(pf::UISearchBar& sb) {
    getBankBranchList(sb.text());
}

std::shared_ptr<pf::NSAttributedString> TDXVCWalletSelectBank::titleForEmptyDataSet(
    pf::UIScrollView&) {
    return walletEmptyTitle("没有支行信息！");
}

std::shared_ptr<pf::UIImage> TDXVCWalletSelectBank::imageForEmptyDataSet(pf::UIScrollView&) {
    return imageWithFileName("ic_error_empty");
}

void TDXVCWalletSelectBank::cleanSelf() {
    if (hadCleaned()) return;
    for (auto* t : {tableView_.lock().get(), tableViewSearch_.lock().get()}) {
        if (!t) continue;
        t->dataSource.reset();
        t->setDelegate(nullptr);
    }
    tableView_.reset();
    tableViewSearch_.reset();
    province.reset();
    city.reset();
    bankInfo.reset();
    TDXViewController::cleanSelf();
}
