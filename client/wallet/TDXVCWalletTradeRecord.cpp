#include "client/wallet/TDXVCWalletTradeRecord.h"

#include <cstdio>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXRefresh.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

double tradeScreenWidth() {
    return UIScreen::mainScreen().bounds().size.width;
}

std::shared_ptr<UILabel> tradeLabel(const CGRect& f, const UIColor& c, const UIFont& font,
                                    NSTextAlignment a) {
    auto l = std::make_shared<UILabel>(f);
    l->setTextColor(c);
    l->setFont(font);
    l->setTextAlignment(a);
    return l;
}

std::string tradeYuan(double fen) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%0.2f", fen / 100.0);
    return buf;
}

}  // namespace

// ---- the row

void TDXVWalletTradeRecordCell::setup() {
    TDXTableViewCellOne::setup();
    setHideLeftIcon(true);
    txtVTitle()->setHidden(true);
    auto& t = TDXThemeConfig::sharedInstance();
    double w = tradeScreenWidth();
    lblTitle =
        tradeLabel(CGRect(15, 5, 150, 25), t.color_333333(), t.font_Title(), NSTextAlignment::Left);
    lblMoney = tradeLabel(CGRect(w - 165, 5, 150, 25), t.color_333333(), t.font_Title(),
                          NSTextAlignment::Right);
    lblSubTitle =
        tradeLabel(CGRect(15, 35, 150, 25), t.color_666666(), t.font_Text(), NSTextAlignment::Left);
    lblDate = tradeLabel(CGRect(w - 165, 35, 150, 25), t.color_666666(), t.font_Text(),
                         NSTextAlignment::Right);
    for (auto& l : {lblTitle, lblMoney, lblSubTitle, lblDate}) contentView()->addSubview(l);
}

void TDXVWalletTradeRecordCell::setTradeInfo(const TDXTradeInfoPtr& info) {
    tradeInfo = info;
    if (!info) return;
    lblTitle->setText(info->typeName());
    lblMoney->setText(walletYuan(info->balance < 0 ? -info->balance : info->balance));
    lblSubTitle->setText(TDXDataWalletTrade::tradeStatusName(info->status));
    char date[32];
    std::snprintf(date, sizeof date, "%02d-%02d %02d:%02d", info->month(), info->day(),
                  info->hour(), info->minute());
    lblDate->setText(date);
}

// ---- the list

std::string TDXVCWalletTradeRecord::monthKey(const TDXDataTradeInfo& info) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d年%d月", info.year(), info.month());
    return buf;
}

void TDXVCWalletTradeRecord::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
}

void TDXVCWalletTradeRecord::setup() {
    edgesForExtendedLayout = UIRectEdgeNone;
    auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("交易记录"));
    auto table = std::make_shared<UITableView>(view()->bounds());
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    table->setBackgroundColor(theme.color_Bg_VC());
    table->separatorStyle = UITableViewCellSeparatorStyle::None;
    std::shared_ptr<TDXVCWalletTradeRecord> me =
        std::static_pointer_cast<TDXVCWalletTradeRecord>(sharedController());
    table->dataSource = std::static_pointer_cast<UITableViewDataSource>(me);
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(me));
    view()->addSubview(table);
    tableView = table;
    showEmptyView = true;
    attachEmptyDataSet(*table);
    std::weak_ptr<TDXVCWalletTradeRecord> weak = me;
    auto header = TDXRefreshHeader::headerWithRefreshingAction([weak] {
        if (auto s = weak.lock()) s->refresh();
    });
    header->installIn(*table);
    header->beginRefreshing();
}

void TDXVCWalletTradeRecord::refresh() {
    page = 0;
    count = 0;
    months.clear();
    dict.clear();
    if (auto table = tableView.lock())
        if (auto* footer = TDXRefreshFooter::footerOf(*table)) footer->resetNoMoreData();
    setupData();
}

void TDXVCWalletTradeRecord::setupData() {
    ++page;
    loading = true;
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCWalletTradeRecord> weak =
        std::static_pointer_cast<TDXVCWalletTradeRecord>(sharedController());
    TDXLAPIWallet::walletTradeList(
        page, [weak](uint32_t, uint32_t, uint32_t all, const auto& list, const TDXDataErrorPtr& e) {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            me->loading = false;
            auto table = me->tableView.lock();
            if (e->succeed()) {
                me->proData(list.value_or(std::vector<TDXTradeInfoPtr>{}));
                me->total = all;
                if (table && !TDXRefreshFooter::footerOf(*table)) {
                    auto footer = TDXRefreshFooter::footerWithRefreshingAction([weak] {
                        if (auto s = weak.lock()) s->loadMore();
                    });
                    footer->installIn(*table);
                }
            } else {
                // The same page is asked for again on the next pull-up.
                --me->page;
                TDXHUD::showWithText(e->errDesc());
            }
            TDXNavigationItem::setLoading(me->navigationItem(), false);
            if (table) {
                if (auto* h = TDXRefreshHeader::headerOf(*table)) h->endRefreshing();
                if (auto* f = TDXRefreshFooter::footerOf(*table);
                    f && f->state() == TDXRefreshComponent::Refreshing)
                    f->endRefreshing();
                table->reloadData();
            }
        });
}

void TDXVCWalletTradeRecord::loadMore() {
    auto table = tableView.lock();
    auto* footer = table ? TDXRefreshFooter::footerOf(*table) : nullptr;
    if (total && count >= *total) {
        if (footer) {
            footer->setTitle("已经没有交易记录了", TDXRefreshComponent::Idle);
            footer->setTitle("已经没有交易记录了", TDXRefreshComponent::NoMoreData);
            footer->endRefreshingWithNoMoreData();
        }
        return;
    }
    setupData();
}

void TDXVCWalletTradeRecord::proData(const std::vector<TDXTradeInfoPtr>& list) {
    count += static_cast<long>(list.size());
    for (const auto& r : list) {
        if (!r) continue;
        std::string key = monthKey(*r);
        auto it = dict.find(key);
        if (it == dict.end()) {
            months.push_back(key);
            it = dict.emplace(key, std::vector<TDXTradeInfoPtr>{}).first;
        }
        it->second.push_back(r);
    }
}

int64_t TDXVCWalletTradeRecord::numberOfSections(UITableView&) {
    return static_cast<int64_t>(months.size());
}

int64_t TDXVCWalletTradeRecord::numberOfRows(UITableView&, int64_t section) {
    if (section < 0 || section >= static_cast<int64_t>(months.size())) return 0;
    return static_cast<int64_t>(dict[months[static_cast<size_t>(section)]].size());
}

CGFloat TDXVCWalletTradeRecord::heightForRow(UITableView&, NSIndexPath) {
    return TDXVWalletTradeRecordCell::getCellHeight();
}

std::shared_ptr<UITableViewCell> TDXVCWalletTradeRecord::cellForRow(UITableView& tv,
                                                                    NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVWalletTradeRecordCell>("cellIdentifier");
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXVWalletTradeRecordCell>(
            UITableViewCellStyle::Default, "cellIdentifier");
    const auto& list = dict[months[static_cast<size_t>(ip.section)]];
    cell->setTradeInfo(list[static_cast<size_t>(ip.row)]);
    cell->setHideTopSeparate(ip.row != 0);
    if (ip.row + 1 == static_cast<int64_t>(list.size())) cell->setSeparateBottomX(1);
    return cell;
}

std::shared_ptr<UIView> TDXVCWalletTradeRecord::viewForHeader(UITableView&, int64_t section) {
    auto& theme = TDXThemeConfig::sharedInstance();
    double w = tradeScreenWidth();
    auto v = std::make_shared<UIView>(CGRect(0, 0, w, 36));
    v->setBackgroundColor(theme.color_Bg_VC());
    auto l = tradeLabel(CGRect(15, 0, (w - 30) / 2, 36), theme.color_666666(), theme.font_Section(),
                        NSTextAlignment::Left);
    if (section < static_cast<int64_t>(months.size()))
        l->setText(months[static_cast<size_t>(section)]);
    v->addSubview(l);
    return v;
}

void TDXVCWalletTradeRecord::didSelectRow(UITableView& tv, NSIndexPath ip) {
    tv.deselectRow(ip, true);
    auto detail = std::make_shared<TDXVCWalletTradeDetail>();
    detail->tradeInfo = dict[months[static_cast<size_t>(ip.section)]][static_cast<size_t>(ip.row)];
    if (auto* nav = navigationController()) nav->pushViewController(detail, true);
}

std::shared_ptr<NSAttributedString> TDXVCWalletTradeRecord::titleForEmptyDataSet(UIScrollView&) {
    auto& theme = TDXThemeConfig::sharedInstance();
    TextAttributes a;
    a.font = fontWithSize_M(theme.fontSize(15));
    a.foregroundColor = theme.color_666666();
    return std::make_shared<NSAttributedString>("暂无交易记录！", a);
}

std::shared_ptr<UIImage> TDXVCWalletTradeRecord::imageForEmptyDataSet(UIScrollView&) {
    return UIImage::imageNamed("ic_error_empty");
}

void TDXVCWalletTradeRecord::cleanSelf() {
    if (hadCleaned()) return;
    if (auto table = tableView.lock()) {
        table->dataSource.reset();
        table->setDelegate(nullptr);
    }
    tableView.reset();
    dict.clear();
    months.clear();
    TDXViewController::cleanSelf();
}

// ---- the detail

void TDXVCWalletTradeDetail::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
    setupData();
}

void TDXVCWalletTradeDetail::setup() {
    edgesForExtendedLayout = UIRectEdgeNone;
    auto& theme = TDXThemeConfig::sharedInstance();
    double w = tradeScreenWidth();
    auto table = std::make_shared<UITableView>(view()->bounds());
    table->setBackgroundColor(theme.color_Bg_VC());
    table->separatorStyle = UITableViewCellSeparatorStyle::None;
    auto me = std::static_pointer_cast<TDXVCWalletTradeDetail>(sharedController());
    table->dataSource = std::static_pointer_cast<UITableViewDataSource>(me);
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(me));
    auto header = std::make_shared<UIView>(CGRect(0, 0, w, 80));
    header->setBackgroundColor(theme.color_Bg_VC());
    auto band = std::make_shared<UIView>(CGRect(0, 0, w, 65));
    band->setBackgroundColor(theme.color_ffffff());
    lblTitle = tradeLabel(CGRect(15, 17.5, 100, 30), theme.color_666666(), theme.font_Title(),
                          NSTextAlignment::Left);
    lblMoney = tradeLabel(CGRect(w / 2, 17.5, w / 2 - 15, 30), theme.color_16a8ef(),
                          theme.font_21(), NSTextAlignment::Right);
    band->addSubview(lblTitle);
    band->addSubview(lblMoney);
    header->addSubview(band);
    table->setTableHeaderView(header);
    view()->addSubview(table);
    tableView = table;
    proData();
}

void TDXVCWalletTradeDetail::setupData() {
    proData();
    if (!tradeInfo) return;
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCWalletTradeDetail> weak =
        std::static_pointer_cast<TDXVCWalletTradeDetail>(sharedController());
    TDXLAPIWallet::walletTradeDetail(tradeInfo->no,
                                     [weak](const TDXTradeInfoPtr& info, const TDXDataErrorPtr& e) {
                                         auto me = weak.lock();
                                         if (!me || me->hadCleaned()) return;
                                         if (e->succeed() && info) {
                                             me->tradeInfo = info;
                                             me->proData();
                                         } else if (!e->succeed()) {
                                             TDXHUD::showWithText(e->errDesc());
                                         }
                                         TDXNavigationItem::setLoading(me->navigationItem(), false);
                                     });
}

void TDXVCWalletTradeDetail::proData() {
    rows.clear();
    if (!tradeInfo) return;
    const auto& t = *tradeInfo;
    std::string time = TDXDate::date2String(t.date, int8_t(3)).value_or("");
    std::string card = walletCardTitle(t.bankName, t.bankCardNo);
    const char* title = nullptr;
    std::string head, sign;
    if (t.type == "0200") {
        title = "消费详情";
        head = "消费";
        sign = "-";
        rows = {{"收款方", "Velto公司"},
                {"充鱼时间", time},
                {"支付方式", t.bankName.empty() ? "零钱" : card},
                {"交易单号", t.no}};
    } else if (t.type == "0100") {
        title = "充值详情";
        head = "充值";
        sign = "+";
        rows = {{"时间", time}, {"支付方式", card}, {"交易单号", t.no}};
    } else if (t.type == "0400") {
        title = "转账详情";
        head = "转账";
        sign = "-";
        rows = {{"收款方", TDXDataText::initWithCode(t.receiveCode, "")->showText()},
                {"转账说明", t.des},
                {"转账时间", time},
                {"转账方式", "零钱"},
                {"交易单号", t.no}};
    } else if (t.type == "0500" || t.type == "0600") {
        title = "提现详情";
        head = "提现";
        sign = "-";
        std::string due =
            t.date ? TDXDate::date2String(*t.date + 86400, int8_t(3)).value_or("") : "";
        rows = {
            {"申请时间", time}, {"到账时间", due + "前"}, {"提现银行", card}, {"交易单号", t.no}};
    }
    if (title) TDXNavigationItem::setNewTitle(navigationItem(), std::string(title));
    if (lblTitle) lblTitle->setText(head);
    if (lblMoney) lblMoney->setText(sign + " " + tradeYuan(t.balance));
    if (auto table = tableView.lock()) table->reloadData();
}

void TDXVCWalletTradeDetail::tapValue(const Row& row) {
    if (row.title != "收款方" || !tradeInfo || tradeInfo->type != "0400") return;
    auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"playerCode", tradeInfo->receiveCode}});
    }
    if (auto* nav = navigationController()) nav->pushViewController(vc, true);
}

int64_t TDXVCWalletTradeDetail::numberOfRows(UITableView&, int64_t) {
    return static_cast<int64_t>(rows.size());
}

std::shared_ptr<UITableViewCell> TDXVCWalletTradeDetail::cellForRow(UITableView& tv,
                                                                    NSIndexPath ip) {
    auto cell = tv.dequeue<TDXTableViewCellBase>("cellIdentifier");
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellBase>(
            UITableViewCellStyle::Default, "cellIdentifier");
    for (auto& v : std::vector<std::shared_ptr<UIView>>(cell->contentView()->subviews()))
        v->removeFromSuperview();
    const Row& row = rows[static_cast<size_t>(ip.row)];
    double w = tradeScreenWidth();
    bool payee = row.title == "收款方";
    auto title = TDXRichTextView::initWithTDXDataText(TDXDataText::initWithText(row.title), nullptr,
                                                      CGRect(15, 7, 100, 16));
    cell->contentView()->addSubview(title);
    auto value =
        TDXRichTextView::initWithTDXDataText(TDXDataText::initWithText(row.content), nullptr,
                                             CGRect(w - (payee ? 230 : 215), 7, 200, 16));
    value->textAlignment = 2;
    cell->contentView()->addSubview(value);
    if (payee) {
        auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("ic_cell_arrow_right"));
        arrow->setFrame(CGRect(w - 30, 7.5, 15, 15));
        cell->contentView()->addSubview(arrow);
        std::weak_ptr<TDXVCWalletTradeDetail> weak =
            std::static_pointer_cast<TDXVCWalletTradeDetail>(sharedController());
        Row copy = row;
        value->setUserInteractionEnabled(true);
        value->addGestureRecognizer(
            std::make_shared<UITapGestureRecognizer>([weak, copy](UIGestureRecognizer& g) {
                if (g.state() != UIGestureRecognizerState::Ended) return;
                if (auto me = weak.lock()) me->tapValue(copy);
            }));
    }
    cell->selectionStyle = UITableViewCellSelectionStyle::None;
    return cell;
}

void TDXVCWalletTradeDetail::cleanSelf() {
    if (hadCleaned()) return;
    if (auto table = tableView.lock()) {
        table->dataSource.reset();
        table->setDelegate(nullptr);
    }
    tableView.reset();
    tradeInfo.reset();
    TDXViewController::cleanSelf();
}
