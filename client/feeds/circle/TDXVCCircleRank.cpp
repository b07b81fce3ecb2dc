#include "client/feeds/circle/TDXVCCircleRank.h"

#include <algorithm>

#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXSmallRecords.h"
#include "client/feeds/circle/TDXVCircleRankCell.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {
constexpr double kBar = 64;
}  // namespace

// --- Shared pager and menu. ---

void TDXVCCircleRankPager::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
}

void TDXVCCircleRankPager::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = tdxw::screenWidth(), h = tdxw::screenHeight();
    auto names = titles();
    std::weak_ptr<TDXVCCircleRankPager> weak =
        std::static_pointer_cast<TDXVCCircleRankPager>(sharedController());

    // Wide enough for the longest name beside its arrow in the platform's button layout.
    auto button = std::make_shared<UIButton>(CGRect{0, 0, titleWidth(), 40});
    button->setTitleFont(theme.font_Title_Big());
    button->setTitle(names.empty() ? std::string() : names.front(), UIControlStateNormal);
    button->setImage(imageWithFileName("ic_drop_down"), UIControlStateNormal);
    button->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->showOrHideMenu();
    });
    TDXNavigationItem::setNewTitleView(navigationItem(), button);
    btnNav = button;
    edgesForExtendedLayout = UIRectEdgeNone;

    auto pager = TDXPageScrollView::initWithFrame(CGRect{0, 0, w, h - kBar});
    pager->datasource = std::static_pointer_cast<TDXPageScrollViewDatasource>(
        std::static_pointer_cast<TDXVCCircleRankPager>(sharedController()));
    pager->bounces = true;
    view()->addSubview(pager);
    pageScrollView = pager;
    pager->setNumberOfPage(static_cast<int64_t>(names.size()));
    pager->setCurrentPage(firstPage());

    auto dim = std::make_shared<UIView>(view()->bounds());
    dim->setBackgroundColor(UIColor::blackColor());
    dim->setAlpha(0);
    dim->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
            if (auto s = weak.lock()) s->tapClick(g);
        }));
    view()->addSubview(dim);
    blackView = dim;

    auto menu = std::make_shared<UIView>(CGRect{0, -menuHeight(), w, menuHeight()});
    menu->setBackgroundColor(UIColor::whiteColor());
    menu->setHidden(true);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->itemSize = CGSize{65, 28};
    layout->minimumInteritemSpacing = 10;
    layout->minimumLineSpacing = 15;
    layout->sectionInset = UIEdgeInsets{15, 15, 15, 15};
    auto grid = std::make_shared<UICollectionView>(menu->bounds(), layout);
    grid->registerCell(TDXVCCircleRankDropCell::kReuseID,
                       [] { return std::make_shared<TDXVCCircleRankDropCell>(); });
    grid->alwaysBounceVertical = true;
    grid->setBackgroundColor(UIColor::whiteColor());
    auto self = std::static_pointer_cast<TDXVCCircleRankPager>(sharedController());
    grid->dataSource = std::static_pointer_cast<UICollectionViewDataSource>(self);
    grid->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(self));
    menu->addSubview(grid);
    view()->addSubview(menu);
    dropMenu = menu;
    collectionView = grid;
    updateTitle();
}

void TDXVCCircleRankPager::updateTitle() {
    auto b = btnNav.lock();
    auto p = pageScrollView.lock();
    if (!b || !p) return;
    auto names = titles();
    const int64_t cur = p->currentPage();
    if (cur >= 0 && cur < static_cast<int64_t>(names.size()))
        b->setTitle(names[static_cast<size_t>(cur)], UIControlStateNormal);
}

void TDXVCCircleRankPager::pageScrollViewDidEndDecelerating(TDXPageScrollView&) {
    updateTitle();
    if (auto g = collectionView.lock()) g->reloadData();
}

std::shared_ptr<UICollectionViewCell> TDXVCCircleRankPager::cellForItem(UICollectionView& cv,
                                                                        NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVCCircleRankDropCell>(TDXVCCircleRankDropCell::kReuseID, ip);
    if (!cell) cell = std::make_shared<TDXVCCircleRankDropCell>(CGRect{0, 0, 65, 28});
    auto names = titles();
    if (ip.row >= 0 && ip.row < static_cast<int64_t>(names.size()))
        cell->updateWithName(names[static_cast<size_t>(ip.row)]);
    auto p = pageScrollView.lock();
    cell->setCurrent(p && p->currentPage() == ip.row);
    return cell;
}

void TDXVCCircleRankPager::didSelectItem(UICollectionView& cv, NSIndexPath ip) {
    if (auto p = pageScrollView.lock()) p->setCurrentPage(ip.row);
    updateTitle();
    cv.reloadData();
    showOrHideMenu();
}

bool TDXVCCircleRankPager::isMenuOpen() const {
    auto m = dropMenu.lock();
    return m && !m->isHidden();
}

void TDXVCCircleRankPager::showOrHideMenu() {
    auto b = btnNav.lock();
    auto m = dropMenu.lock();
    auto dim = blackView.lock();
    if (!b || !m || !dim || !b->isEnabled()) return;
    b->setEnabled(false);
    std::weak_ptr<UIButton> wb = b;
    std::weak_ptr<UIView> wm = m;
    if (m->isHidden()) {
        b->setImage(imageWithFileName("ic_drop_up"), UIControlStateNormal);
        m->setHidden(false);
        UIView::animate(
            kAnimation,
            [m, dim] {
                CGRect f = m->frame();
                f.origin.y = 0;
                m->setFrame(f);
                dim->setAlpha(0.5);
            },
            [wb](bool) {
                if (auto b = wb.lock()) b->setEnabled(true);
            });
        return;
    }
    b->setImage(imageWithFileName("ic_drop_down"), UIControlStateNormal);
    UIView::animate(
        kAnimation,
        [m, dim] {
            CGRect f = m->frame();
            f.origin.y = kMenuHidden;
            m->setFrame(f);
            dim->setAlpha(0);
        },
        [wb, wm](bool) {
            if (auto m = wm.lock()) m->setHidden(true);
            if (auto b = wb.lock()) b->setEnabled(true);
        });
}

void TDXVCCircleRankPager::tapClick(UIGestureRecognizer& g) {
    if (g.state() == UIGestureRecognizerState::Ended) showOrHideMenu();
}

void TDXVCCircleRankPager::cleanSelf() {
    if (hadCleaned()) return;
    if (auto p = pageScrollView.lock()) {
        p->datasource.reset();
        p->removeFromSuperview();
    }
    if (auto g = collectionView.lock()) {
        g->dataSource.reset();
        g->setDelegate(nullptr);
    }
    TDXViewController::cleanSelf();
}

// --- Circle ranking page. ---

std::shared_ptr<TDXVCircleRankView> TDXVCircleRankView::initWithFrame(const CGRect& frame) {
    auto v = std::make_shared<TDXVCircleRankView>(frame);
    v->setup();
    return v;
}

void TDXVCircleRankView::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = tdxw::screenWidth();
    auto tv = std::make_shared<UITableView>(CGRect{0, 0, w, tdxw::screenHeight() - kBar},
                                            UITableViewStyle::Plain);
    tv->setBackgroundColor(theme.color_Bg_VC());
    tv->separatorStyle = UITableViewCellSeparatorStyle::None;
    auto self = std::static_pointer_cast<TDXVCircleRankView>(sharedView());
    tv->dataSource = std::static_pointer_cast<UITableViewDataSource>(self);
    tv->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    auto header = std::make_shared<UIView>(CGRect{0, 0, w, 35});
    header->setBackgroundColor(theme.color_Bg_VC());
    auto label = std::make_shared<UILabel>(CGRect{15, 13, w - 30, 20});
    label->setFont(theme.font_13());
    label->setNumberOfLines(0);
    label->setTextColor(theme.color_999999());
    header->addSubview(label);
    tv->setTableHeaderView(header);
    addSubview(tv);
    tableView = tv;
    headerView = header;
    lblSectionTitle = label;
}

void TDXVCircleRankView::updateTableView(const std::string& description, bool hideRightHead) {
    auto label = lblSectionTitle.lock();
    auto header = headerView.lock();
    auto tv = tableView.lock();
    if (!description.empty() && label && header && tv) {
        const double w = tdxw::screenWidth() - 30;
        label->setText(description);
        const double h = label->sizeThatFits(CGSize{w, 10000}).height;
        label->setFrame(CGRect{label->frame().origin.x, 15, w, h});
        CGRect f = header->frame();
        f.size.height = h + 22;
        header->setFrame(f);
        tv->setTableHeaderView(header);
    }
    isHideRightHead = hideRightHead;
    if (tv) tv->reloadData();
}

void TDXVCircleRankView::setupData() {
    const uint64_t request = ++request_;
    const uint8_t type = rankType;
    std::weak_ptr<TDXVCircleRankView> weak =
        std::static_pointer_cast<TDXVCircleRankView>(sharedView());
    TDXLAPIPublic::getRankWithType(type, [weak, request, type](uint32_t,
                                                               TDXList<TDXDataRank> records,
                                                               const TDXDataErrorPtr& e) {
        auto v = weak.lock();
        // An answer for a page this view no longer shows is dropped.
        if (!v || v->request_ != request || v->rankType != type) return;
        if (!e || !TDXDataError::isSuccessStatus(e->errStatus)) {
            TDXHUD::showWithType(2, e ? std::optional<std::string>(e->errDesc()) : std::nullopt);
            return;
        }
        v->section1.clear();
        if (records)
            for (auto& r : *records)
                if (r) v->section1.push_back(r);
        if (!v->section1.empty()) TDXHUD::showWithText(std::string("有数据la"));
        if (auto tv = v->tableView.lock()) tv->reloadData();
    });
}

int64_t TDXVCircleRankView::numberOfRows(UITableView&, int64_t) {
    return static_cast<int64_t>(section1.size());
}

CGFloat TDXVCircleRankView::heightForRow(UITableView&, NSIndexPath) {
    return TDXVCircleRankCell::kRowHeight;
}

std::shared_ptr<UITableViewCell> TDXVCircleRankView::cellForRow(UITableView& tv, NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVCircleRankCell>(TDXVCircleRankCell::kReuseID);
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXVCircleRankCell>(
            UITableViewCellStyle::Default, TDXVCircleRankCell::kReuseID);
    cell->selectionStyle = UITableViewCellSelectionStyle::None;
    auto right = cell->imgVRight();
    right->setHidden(isHideRightHead);
    right->setImage(imageWithFileName("ic_circle_temp1"));
    cell->setHideTopSeparate(ip.row != 0);
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(section1.size())) return cell;
    const auto& r = section1[static_cast<size_t>(ip.row)];
    cell->refreshCell(
        {r->code, TDXVCircleRankCell::kTypeBare, r->rankData, static_cast<uint32_t>(ip.row + 1)});
    return cell;
}

const std::vector<TDXVCCircleRank::Kind>& TDXVCCircleRank::kinds() {
    static const std::vector<Kind> k = {
        {"土豪榜", "当天从商户处得鱼最多的排名", 1, true},
        {"有余榜", "账户剩鱼数的排名", 2, true},
        {"债主榜", "累计给鱼友送鱼的总数排名", 3, false},
        {"人品榜", "累计收到鱼友鱼数总和的排名", 4, false},
        {"拼鱼榜", "拼鱼等级的排名", 6, true},
        {"海盗榜", "捞鱼踏浪所得鱼数总和的排名", 8, false},
        {"风云榜", "用户摸崽和Selka获得点赞、评论所积累风值总数的排名", 9, false},
        {"成就榜", "Pombi喂食总鱼数的排名", 10, false},
        {"人脉榜", "已添加好友总数的排名", 11, false},
        {"鱼鹰榜", "累计收集鱼种类总数的排名", 13, false},
        {"投资榜", "贴章所得收益总数的排名", 20, false},
        {"功德榜", "鱼塘钓鱼放生的鱼重量排名", 21, false},
        {"工资榜", "本月收鱼总数的排名", 23, false},
        {"积水榜", "累计鱼塘得水总量排名", 24, false},
        {"身价榜", "被贴鱼章数的价值和为好友带来的贴章收益总数排名", 25, false},
        {"鱼符榜", "所得鱼符总价值的排名", 26, false},
        {"Pombi榜", "当天好友中被喂养克数最多的Pombi产品排名", 30, false},
    };
    return k;
}

std::string TDXVCCircleRank::getNameByType(uint8_t type) {
    for (const auto& k : kinds())
        if (k.rankType == type) return k.name;
    return {};
}

int64_t TDXVCCircleRank::pageOfType(uint8_t type) {
    const auto& k = kinds();
    for (size_t i = 0; i < k.size(); ++i)
        if (k[i].rankType == type) return static_cast<int64_t>(i);
    return 0;
}

void TDXVCCircleRank::viewDidLoad() {
    if (mDicParam) {
        auto it = mDicParam->find("rankType");
        if (it != mDicParam->end()) {
            if (const auto* t = std::any_cast<uint8_t>(&it->second)) rankType = *t;
            if (const auto* t = std::any_cast<int>(&it->second))
                rankType = static_cast<uint8_t>(*t >= 0 && *t <= 255 ? *t : 0);
        }
    }
    TDXVCCircleRankPager::viewDidLoad();
}

std::vector<std::string> TDXVCCircleRank::titles() const {
    std::vector<std::string> out;
    for (const auto& k : kinds()) out.push_back(k.name);
    return out;
}

std::vector<std::string> TDXVCCircleRank::descriptions() const {
    std::vector<std::string> out;
    for (const auto& k : kinds()) out.push_back(k.description);
    return out;
}

std::shared_ptr<UIView> TDXVCCircleRank::viewForPage(TDXPageScrollView& pager, int64_t page) {
    const auto& k = kinds();
    if (page < 0 || page >= static_cast<int64_t>(k.size())) return nullptr;
    auto v = pager.dequeueReusableView<TDXVCircleRankView>();
    if (!v) v = TDXVCircleRankView::initWithFrame(view()->bounds());
    if (auto tv = v->tableView.lock()) tv->setContentOffset(CGPoint{0, 0});
    v->curIndex = page;
    const Kind& kind = k[static_cast<size_t>(page)];
    rankType = kind.rankType;
    v->updateTableView(kind.description, !kind.showsRightPicture);
    updateTitle();
    // A page recycled for another ranking shows nothing of the old one while its own loads.
    if (v->rankType != rankType) {
        v->section1.clear();
        if (auto tv = v->tableView.lock()) {
            tv->reloadData();
            tv->layoutIfNeeded();
        }
    }
    v->rankType = rankType;
    v->setupData();
    return v;
}

// --- Fishing rankings. ---

std::shared_ptr<TDXVCCircleFishingRankView> TDXVCCircleFishingRankView::initWithFrame(
    const CGRect& frame) {
    auto v = std::make_shared<TDXVCCircleFishingRankView>(frame);
    v->setup();
    return v;
}

void TDXVCCircleFishingRankView::setup() {
    auto tv = std::make_shared<UITableView>(
        CGRect{0, 0, tdxw::screenWidth(), tdxw::screenHeight() - kBar}, UITableViewStyle::Plain);
    tv->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    tv->separatorStyle = UITableViewCellSeparatorStyle::None;
    auto self = std::static_pointer_cast<TDXVCCircleFishingRankView>(sharedView());
    tv->dataSource = std::static_pointer_cast<UITableViewDataSource>(self);
    tv->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    addSubview(tv);
    tableView = tv;
}

void TDXVCCircleFishingRankView::setArray(std::vector<std::shared_ptr<TDXDataPoolGameRank>> in) {
    std::erase(in, nullptr);
    std::stable_sort(in.begin(), in.end(),
                     [](const auto& a, const auto& b) { return a->sum > b->sum; });
    // The pager hands a page out again as it draws: the rows stay while nothing changed.
    if (in == array) return;
    array = std::move(in);
    reload();
}

void TDXVCCircleFishingRankView::setSectionTitle(const std::string& title) {
    if (title == sectionTitle) return;
    sectionTitle = title;
    reload();
}

void TDXVCCircleFishingRankView::reload() {
    if (auto tv = tableView.lock()) {
        tv->reloadData();
        tv->layoutIfNeeded();
    }
}

int64_t TDXVCCircleFishingRankView::getCount() const {
    return std::count_if(array.begin(), array.end(),
                         [](const auto& e) { return e->playerCode != 0; });
}

CGFloat TDXVCCircleFishingRankView::heightForRow(UITableView&, NSIndexPath) {
    return tdxw::isLargeScreen() ? 68 : TDXVCircleRankCell::kRowHeight;
}

std::shared_ptr<UIView> TDXVCCircleFishingRankView::viewForHeader(UITableView&, int64_t) {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto label = std::make_shared<UILabel>(CGRect{0, 0, tdxw::screenWidth(), 36});
    label->setBackgroundColor(theme.color_Section());
    label->setFont(theme.font_Section());
    label->setTextColor(theme.color_666666());
    label->setText("   " + sectionTitle);
    return label;
}

std::shared_ptr<UITableViewCell> TDXVCCircleFishingRankView::cellForRow(UITableView& tv,
                                                                        NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVCircleRankCell>("cellIdentifier");
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXVCircleRankCell>(
            UITableViewCellStyle::Default, "cellIdentifier");
        cell->imgVRight()->setHidden(true);
    }
    // The rows are the entries that name a player, in sorted order.
    std::shared_ptr<TDXDataPoolGameRank> entry;
    int64_t seen = 0;
    for (const auto& e : array) {
        if (e->playerCode == 0) continue;
        if (seen++ == ip.row) {
            entry = e;
            break;
        }
    }
    const bool last = ip.row + 1 == getCount();
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(last ? 1 : 0);
    if (entry)
        cell->refreshCell(
            {entry->playerCode, entry->type, entry->sum, static_cast<uint32_t>(ip.row + 1)});
    return cell;
}

const std::vector<std::pair<const char*, const char*>>& TDXVCCircleFishingRank::kinds() {
    static const std::vector<std::pair<const char*, const char*>> k = {
        {"钓鱼排名", "钓到鱼总重量排名"},
        {"大鱼排名", "钓到大鱼排名"},
        {"伤心排名", "逃跑的鱼排名"},
        {"倒霉排名", "钓鱼被炸弹鱼炸伤排名"},
        {"酱油排名", "钓到帅哥、美女、装备等排名"},
        {"放生排名", "钓到鱼放生的总鱼数排名"},
    };
    return k;
}

void TDXVCCircleFishingRank::viewDidLoad() {
    if (!msg && mDicParam) {
        auto it = mDicParam->find("msg");
        if (it != mDicParam->end()) {
            if (const auto* m = std::any_cast<std::shared_ptr<TDXDataMsg>>(&it->second)) msg = *m;
            if (const auto* m = std::any_cast<std::shared_ptr<TDXDataMsgCircle>>(&it->second))
                msg = *m;
        }
    }
    if (!msg) msg = std::dynamic_pointer_cast<TDXDataMsg>(aData);
    TDXVCCircleRankPager::viewDidLoad();
}

std::vector<std::string> TDXVCCircleFishingRank::titles() const {
    std::vector<std::string> out;
    for (const auto& k : kinds()) out.push_back(k.first);
    return out;
}

std::vector<std::string> TDXVCCircleFishingRank::descriptions() const {
    std::vector<std::string> out;
    for (const auto& k : kinds()) out.push_back(k.second);
    return out;
}

int64_t TDXVCCircleFishingRank::firstPage() const {
    return rankType >= 0 && rankType < static_cast<int64_t>(kinds().size()) ? rankType : 0;
}

int64_t TDXVCCircleFishingRank::numberOfMenuItems() const {
    return msg ? static_cast<int64_t>(msg->mArrObject.size()) : 0;
}

std::vector<std::shared_ptr<TDXDataPoolGameRank>> TDXVCCircleFishingRank::entriesOf(
    int64_t page) const {
    if (!msg || page < 0 || page >= static_cast<int64_t>(msg->mArrObject.size())) return {};
    auto list =
        std::dynamic_pointer_cast<TDXDataRankList>(msg->mArrObject[static_cast<size_t>(page)]);
    return list ? list->ranks : std::vector<std::shared_ptr<TDXDataPoolGameRank>>{};
}

std::shared_ptr<UIView> TDXVCCircleFishingRank::viewForPage(TDXPageScrollView& pager,
                                                            int64_t page) {
    if (page < 0 || page >= static_cast<int64_t>(kinds().size())) return nullptr;
    auto v = pager.dequeueReusableView<TDXVCCircleFishingRankView>();
    if (!v) v = TDXVCCircleFishingRankView::initWithFrame(view()->bounds());
    if (auto tv = v->tableView.lock()) tv->setContentOffset(CGPoint{0, 0});
    // A page the message carries no list for shows an empty list, never an older page's rows.
    v->setArray(entriesOf(page));
    rankType = page;
    v->setSectionTitle(kinds()[static_cast<size_t>(page)].second);
    updateTitle();
    return v;
}
