#include "client/contacts/profile/TDXVCFriendsBattle.h"

#include <cmath>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr double kAvatar = 50;
constexpr double kAvatarGap = 24;
constexpr double kCardTop = 18;
constexpr double kVersusHeight = 145;
constexpr double kAttributesHeight = 130;
constexpr double kBlockHeight = 180;
constexpr const char* kBattleReuse = "cell";

double screenWidth() {
    return pf::UIScreen::mainScreen().bounds().size.width;
}
double screenHeight() {
    return pf::UIScreen::mainScreen().bounds().size.height;
}
TDXThemeConfig& theme() {
    return TDXThemeConfig::sharedInstance();
}

TDXBattleRow row(const std::string& title, const std::string& lv, const std::string& image) {
    return {{"title", title}, {"lv", lv}, {"image", image}};
}

std::shared_ptr<pf::UILabel> label(const pf::CGRect& frame, const std::string& text,
                                   const pf::UIFont& font, const pf::UIColor& color,
                                   pf::NSTextAlignment align = pf::NSTextAlignment::Center) {
    auto l = std::make_shared<pf::UILabel>(frame);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(align);
    return l;
}

std::shared_ptr<pf::UILabel> versusLabel(double y) {
    auto l = label(pf::CGRect((screenWidth() - kAvatar) / 2, y, kAvatar, kAvatar), "VS",
                   pf::UIFont::systemFontOfSize(30), theme().color_f44336());
    return l;
}

std::shared_ptr<pf::UIImageView> avatar(const pf::CGRect& frame) {
    auto v = std::make_shared<pf::UIImageView>(frame);
    v->setImage(imageWithFileName("ic_default_player"));
    v->layer().cornerRadius = kAvatar / 2;
    v->setClipsToBounds(true);
    return v;
}

// Rules either side of a small centred title.
void addTitleRules(pf::UIView& parent, const pf::UILabel& title, double length,
                   const pf::UIColor& color) {
    const auto f = title.frame();
    const double y = f.origin.y + f.size.height / 2;
    const double t = theme().height_Separate();
    auto left = std::make_shared<pf::UIView>();
    left->setFrame(pf::CGRect(f.origin.x - 5 - length, y, length, t));
    left->setBackgroundColor(color);
    parent.addSubview(left);
    auto right = std::make_shared<pf::UIView>();
    right->setFrame(pf::CGRect(f.origin.x + f.size.width + 5, y, length, t));
    right->setBackgroundColor(color);
    parent.addSubview(right);
}

}  // namespace

void TDXVCFriendsBattle::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCFriendsBattle>(); });
}

int64_t TDXVCFriendsBattle::pageForOffset(double x, double w) {
    if (w <= 0) return 0;
    return static_cast<int64_t>(std::floor((x - w / 2) / w)) + 1;
}

void TDXVCFriendsBattle::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    navTitle = "比榜";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCFriendsBattle::setup() {
    const double w = screenWidth();
    const double h = screenHeight();
    auto self = std::dynamic_pointer_cast<TDXVCFriendsBattle>(sharedController());

    auto paging = std::make_shared<pf::UIScrollView>(pf::CGRect(0, 0, w, h - 35));
    paging->setBackgroundColor(theme().color_Bg_VC());
    paging->pagingEnabled = true;
    paging->setContentSize(pf::CGSize{3 * w, 0});
    paging->showsHorizontalScrollIndicator = false;
    paging->showsVerticalScrollIndicator = false;
    paging->scrollsToTop = true;
    paging->delegate = std::static_pointer_cast<pf::UIScrollViewDelegate>(
        std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(paging);
    scrollView_ = paging;

    pageControl_ = std::make_shared<pf::UIPageControl>();
    pageControl_->setFrame(pf::CGRect(0, h - 20, w, 20));
    pageControl_->setNumberOfPages(3);
    pageControl_->setCurrentPage(0);
    pageControl_->setBackgroundColor(pf::UIColor::clearColor());
    pageControl_->currentPageIndicatorTintColor = theme().color_16a8ef();
    pageControl_->pageIndicatorTintColor = theme().color_999999();
    std::weak_ptr<TDXVCFriendsBattle> weak = self;
    pageControl_->addAction(pf::UIControlEventValueChanged, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->pageTurn();
    });
    view()->addSubview(pageControl_);

    createAllEmptyPagesForScrollView();
}

void TDXVCFriendsBattle::setupData() {
    levelRows_ = {row("拼鱼等级", "F34", "ic_yuyou_battle_level_pinyu"),
                  row("当前成长等级", "23131", "ic_yuyou_battle_growth"),
                  row("升级所需成长值", "213124343", "ic_yuyou_common_exp")};
    waterRows_ = {row("水等级", "W43", "ic_yuyou_battle_level_water"),
                  row("当前水量", "33333L", "ic_yuyou_battle_growth"),
                  row("升级所需水量", "21312L", "ic_yuyou_common_exp")};
    for (auto* t : {tableviewPinYu(), tableviewWater(), tableviewCompare()})
        if (t) t->reloadData();
}

void TDXVCFriendsBattle::createAllEmptyPagesForScrollView() {
    auto paging = scrollView_.lock();
    if (!paging) return;
    const double w = screenWidth();
    const double pageHeight = std::trunc(paging->frame().size.height - 64);
    auto self = std::dynamic_pointer_cast<TDXVCFriendsBattle>(sharedController());
    auto makeTable = [&](int page) {
        auto t = std::make_shared<pf::UITableView>(pf::CGRect(page * w, 0, w, pageHeight));
        t->setBackgroundColor(theme().color_Bg_VC());
        t->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
        t->allowsSelection = false;
        t->dataSource = self;
        t->setDelegate(self);
        paging->addSubview(t);
        return t;
    };
    auto pinyu = makeTable(0);
    pinyu->setTableHeaderView(creatHeaderViewForPinYuAndWater());
    tableviewPinYu_ = pinyu;
    auto water = makeTable(1);
    water->setTableHeaderView(creatHeaderViewForPinYuAndWater());
    tableviewWater_ = water;
    auto compare = makeTable(2);
    compare->setTableHeaderView(creatHeaderViewForCompare());
    tableviewCompare_ = compare;
}

std::shared_ptr<pf::UIView> TDXVCFriendsBattle::winBadgeOn(pf::UIView& parent,
                                                           const pf::CGRect& a) {
    const double right = a.origin.x + a.size.width;
    auto disc = std::make_shared<pf::UIView>();
    disc->setFrame(pf::CGRect(right - 7, a.origin.y, 21, 21));
    disc->setBackgroundColor(theme().color_ff9800());
    disc->setAlpha(0.7);
    disc->layer().borderWidth = 0.5;
    disc->layer().borderColor = theme().color_e28701();
    disc->layer().cornerRadius = 10;
    parent.addSubview(disc);
    auto win = label(pf::CGRect(right - 4.5, a.origin.y + 2.5, 16, 16), "胜", theme().font_11(),
                     theme().color_ffffff());
    win->setBackgroundColor(theme().color_ff9800());
    win->layer().borderWidth = 0.5;
    win->layer().borderColor = theme().color_e28701();
    win->layer().cornerRadius = 8;
    win->setClipsToBounds(true);
    parent.addSubview(win);
    return win;
}

std::shared_ptr<pf::UILabel> TDXVCFriendsBattle::resultLabel(const std::string& name,
                                                             const std::string& amount,
                                                             double centreX, double y,
                                                             double height) {
    auto text = battleResultLine(name, amount, theme().color_Sign(), theme().color_16a8ef(),
                                 theme().font_11());
    const double width = std::ceil(text->boundingRectWithSize(pf::CGSize{9999, 0}).size.width);
    auto l = std::make_shared<pf::UILabel>(pf::CGRect(centreX - width / 2, y, width, height));
    l->setFont(theme().font_11());
    l->setTextColor(theme().color_Sign());
    l->setTextAlignment(pf::NSTextAlignment::Center);
    l->setAttributedText(text);
    return l;
}

std::shared_ptr<pf::UIView> TDXVCFriendsBattle::creatHeaderViewForPinYuAndWater() {
    const double w = screenWidth();
    const double line13 = lineHeightUsed(theme().font_13());
    const double line11 = lineHeightUsed(theme().font_11());
    auto header = std::make_shared<pf::UIView>();
    header->setFrame(pf::CGRect(0, 0, w, 300));
    header->setBackgroundColor(theme().color_Bg_VC());

    auto versus = std::make_shared<pf::UIView>();
    versus->setFrame(pf::CGRect(0, kCardTop, w, kVersusHeight));
    versus->setBackgroundColor(pf::UIColor::whiteColor());
    header->addSubview(versus);
    auto vs = versusLabel(12);
    versus->addSubview(vs);
    const auto vf = vs->frame();
    const pf::CGRect leftA(vf.origin.x - kAvatarGap - kAvatar, 12, kAvatar, kAvatar);
    const pf::CGRect rightA(vf.origin.x + vf.size.width + kAvatarGap, 12, kAvatar, kAvatar);
    auto left = avatar(leftA);
    auto right = avatar(rightA);
    versus->addSubview(left);
    versus->addSubview(right);
    imgPeopleLeftIcon_ = left;
    imgPeopleRightIcon_ = right;
    winBadgeOn(*versus, leftA);
    winBadgeOn(*versus, rightA);

    const std::string leftName = "爱帅哥搜索";
    auto nameView = [&](const pf::CGRect& a, const std::string& name) {
        auto text = TDXDataText::initWithText(name);
        text->textAlignment = 1;
        auto v = std::make_shared<TDXRichTextView>();
        v->setRFrame(pf::CGRect(a.origin.x + a.size.width / 2 - 50, a.origin.y + a.size.height + 5,
                                100, line13));
        v->font = theme().font_13();
        v->textColor = theme().color_Title();
        v->textAlignment = 1;
        v->setUserInteractionEnabled(false);
        v->redrawViewWithTDXDataText(text);
        versus->addSubview(v);
        return v;
    };
    auto leftName_ = nameView(leftA, leftName);
    auto rightName_ = nameView(rightA, "哟西哟西哟西哟西哟西哟西");
    txtLeftName_ = leftName_;
    txtRightName_ = rightName_;

    auto chip = [&](const pf::CGRect& nameFrame, const std::string& level) {
        auto l = label(pf::CGRect(nameFrame.origin.x + nameFrame.size.width / 2 - 20,
                                  nameFrame.origin.y + nameFrame.size.height + 5, 40, line11),
                       level, theme().font_11(), theme().color_ffffff());
        l->setBackgroundColor(theme().color_16a8ef());
        l->layer().cornerRadius = 6;
        l->setClipsToBounds(true);
        versus->addSubview(l);
        return l;
    };
    auto leftChip = chip(leftName_->frame(), "F53");
    auto rightChip = chip(rightName_->frame(), "F234");
    labLeftLevel_ = leftChip;
    labRightLevel_ = rightChip;
    const auto lc = leftChip->frame();
    auto result =
        resultLabel(leftName, "122321213123", w / 2, lc.origin.y + lc.size.height + 5, line11);
    versus->addSubview(result);
    labResult_ = result;

    auto attributes = std::make_shared<pf::UIView>();
    attributes->setFrame(pf::CGRect(0, kCardTop + kVersusHeight + kCardTop, w, kAttributesHeight));
    attributes->setBackgroundColor(pf::UIColor::whiteColor());
    header->addSubview(attributes);
    auto fish = std::make_shared<pf::UIImageView>(pf::CGRect(5, 18, 88, 88));
    fish->setImage(imageWithFileName("ic_default_player"));
    attributes->addSubview(fish);
    imgYuIcon_ = fish;
    auto title = label(pf::CGRect((w - 50) / 2, 8, 50, line11), "我的属性", theme().font_11(),
                       theme().color_Content());
    attributes->addSubview(title);
    addTitleRules(*attributes, *title, 29, theme().color_d7d7d7());

    const double x = 5 + 88 + 12;
    const double nameY = 8 + line11 + 12;
    attributes->addSubview(label(pf::CGRect(x, nameY, 50, line13), "名称：", theme().font_13(),
                                 theme().color_Title(), pf::NSTextAlignment::Left));
    auto yuName = label(pf::CGRect(x + 50, nameY, w - 12 - x - 50, line13), "金鱼",
                        theme().font_13(), theme().color_Content(), pf::NSTextAlignment::Left);
    attributes->addSubview(yuName);
    labYuName_ = yuName;
    const double traitY = nameY + line13 + 9;
    attributes->addSubview(label(pf::CGRect(x, traitY, 50, line13), "特性：", theme().font_13(),
                                 theme().color_Title(), pf::NSTextAlignment::Left));
    const std::string trait = "测试一句话贵不顾测试一句话贵不顾测试一句话贵不顾测试一句话贵";
    const double traitW = w - 12 - x - 50;
    pf::TextAttributes ta;
    ta.font = theme().font_13();
    const double traitH =
        std::ceil(pf::NSAttributedString(trait, ta).boundingRectWithSize({traitW, 0}).size.height);
    auto special = label(pf::CGRect(x + 50, traitY, traitW, traitH), trait, theme().font_13(),
                         theme().color_Content(), pf::NSTextAlignment::Left);
    special->setNumberOfLines(0);
    attributes->addSubview(special);
    labYuSpecial_ = special;
    return header;
}

std::shared_ptr<pf::UIView> TDXVCFriendsBattle::creatHeaderViewForCompare() {
    viewCompare_ = std::make_shared<pf::UIView>();
    viewCompare_->setFrame(pf::CGRect(0, 0, screenWidth(), 360));
    viewCompare_->setBackgroundColor(theme().color_Bg_VC());
    viewCompare_->setClipsToBounds(false);
    viewCompare_->addSubview(creatHeaderViewForCompareTopAndBottomWithY(0));
    viewCompare_->addSubview(creatHeaderViewForCompareTopAndBottomWithY(kBlockHeight + 18));
    return viewCompare_;
}

std::shared_ptr<pf::UIView> TDXVCFriendsBattle::creatHeaderViewForCompareTopAndBottomWithY(
    double y) {
    const double w = screenWidth();
    const double line13 = lineHeightUsed(theme().font_13());
    const double line11 = lineHeightUsed(theme().font_11());
    auto block = std::make_shared<pf::UIView>();
    block->setFrame(pf::CGRect(0, y, w, kBlockHeight));
    block->setBackgroundColor(pf::UIColor::whiteColor());
    block->layer().addSublayer(lineWithFrame(pf::CGRect(0, 0, w, theme().height_Separate())));

    auto title = label(pf::CGRect((w - 50) / 2, 12, 50, line11), y == 0 ? "人品榜" : "债主榜",
                       theme().font_11(), theme().color_Content());
    block->addSubview(title);
    addTitleRules(*block, *title, 30, colorWithARGBString("#cececf"));

    auto vs = versusLabel(12 + line11 + 18);
    block->addSubview(vs);
    const auto vf = vs->frame();
    const double ay = vf.origin.y + (vf.size.height - kAvatar) / 2;
    const pf::CGRect leftA(vf.origin.x - kAvatarGap - kAvatar, ay, kAvatar, kAvatar);
    const pf::CGRect rightA(vf.origin.x + vf.size.width + kAvatarGap, ay, kAvatar, kAvatar);
    block->addSubview(avatar(leftA));
    block->addSubview(avatar(rightA));
    winBadgeOn(*block, leftA);
    winBadgeOn(*block, rightA);

    const std::string leftName = "爱美丽爱帅哥搜索";
    const double nameY = ay + kAvatar + 5;
    auto centred = [&](const pf::CGRect& a, double width, double top, double height,
                       const std::string& text, const pf::UIFont& font, const pf::UIColor& color) {
        auto l = label(pf::CGRect(a.origin.x + a.size.width / 2 - width / 2, top, width, height),
                       text, font, color);
        block->addSubview(l);
        return l;
    };
    centred(leftA, 110, nameY, line13, leftName, theme().font_13(), theme().color_Title());
    centred(rightA, 110, nameY, line13, "逗比逗比", theme().font_13(), theme().color_Title());
    const double valueY = nameY + line13 + 5;
    centred(leftA, 100, valueY, line11, "111g", theme().font_11(), theme().color_Content());
    centred(rightA, 100, valueY, line11, "21321321g", theme().font_11(), theme().color_Content());
    block->addSubview(
        resultLabel(leftName, "122321", w / 2, valueY + line11 + 5, theme().fontSize_15()));
    return block;
}

void TDXVCFriendsBattle::pageTurn() {
    auto paging = scrollView_.lock();
    if (!paging || !pageControl_) return;
    const auto size = paging->frame().size;
    paging->scrollRectToVisible(
        pf::CGRect(pageControl_->currentPage() * size.width, 0, size.width, size.height), true);
}

void TDXVCFriendsBattle::scrollViewDidEndDecelerating(pf::UIScrollView&) {
    // Taken from the paging view whichever list ended scrolling, so the lists' own vertical
    // scrolling never turns the page.
    auto paging = scrollView_.lock();
    if (!paging) return;
    pageIndex = pageForOffset(paging->contentOffset().x, paging->frame().size.width);
    if (pageControl_) pageControl_->setCurrentPage(pageIndex);
}

const std::vector<TDXBattleRow>* TDXVCFriendsBattle::rowsOf(pf::UITableView& tv) const {
    if (&tv == tableviewPinYu()) return &levelRows_;
    if (&tv == tableviewWater()) return &waterRows_;
    return nullptr;
}

int64_t TDXVCFriendsBattle::numberOfRows(pf::UITableView& tv, int64_t) {
    return rowsOf(tv) ? 3 : 0;
}

std::shared_ptr<pf::UITableViewCell> TDXVCFriendsBattle::cellForRow(pf::UITableView& tv,
                                                                    pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVFriendsBattleCell>(kBattleReuse);
    if (!cell) cell = makeBattleCell(kBattleReuse);
    const auto* rows = rowsOf(tv);
    if (!rows) return cell;
    const auto index = static_cast<size_t>(ip.row);
    // A row past the list's end is drawn empty rather than read.
    const TDXBattleRow empty;
    const TDXBattleRow& r = index < rows->size() ? (*rows)[index] : empty;
    cell->setData(r, index + 1 == rows->size() ? 1 : 0);
    return cell;
}

pf::CGFloat TDXVCFriendsBattle::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXVFriendsBattleCell::getCellHeight();
}

pf::CGFloat TDXVCFriendsBattle::heightForHeader(pf::UITableView& tv, int64_t) {
    return rowsOf(tv) ? kHeaderSpacer : 0;
}

std::shared_ptr<pf::UIView> TDXVCFriendsBattle::viewForHeader(pf::UITableView& tv, int64_t) {
    if (!rowsOf(tv)) return nullptr;
    auto v = std::make_shared<pf::UIView>();
    v->setBackgroundColor(theme().color_Bg_VC());
    return v;
}

void TDXVCFriendsBattle::cleanSelf() {
    if (hadCleaned()) return;
    if (auto paging = scrollView_.lock()) paging->delegate.reset();
    scrollView_.reset();
    for (auto* weak : {&tableviewPinYu_, &tableviewWater_, &tableviewCompare_}) {
        if (auto t = weak->lock()) {
            t->dataSource.reset();
            t->setDelegate(nullptr);
        }
        weak->reset();
    }
    pageControl_.reset();
    viewCompare_.reset();
    imgPeopleLeftIcon_.reset();
    imgPeopleRightIcon_.reset();
    imgYuIcon_.reset();
    labLeftLevel_.reset();
    labRightLevel_.reset();
    labResult_.reset();
    labYuName_.reset();
    labYuSpecial_.reset();
    txtLeftName_.reset();
    txtRightName_.reset();
    levelRows_.clear();
    waterRows_.clear();
    TDXViewController::cleanSelf();
}
