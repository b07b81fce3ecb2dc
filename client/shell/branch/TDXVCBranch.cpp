#include "client/shell/branch/TDXVCBranch.h"

#include <cmath>
#include <cstdio>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"

using namespace pf;
namespace Nav = TDXNavigationItem;

namespace {

double screenWidth() {
    return TDXBundle::mainScreenBounds().width;
}

bool isScreenMode(int w, int h) {
    auto b = TDXBundle::mainScreenBounds();
    double s = TDXBundle::mainScreenScale();
    return std::lround(b.width * s) == w && std::lround(b.height * s) == h;
}

std::shared_ptr<TDXLModeBranch> picture(const char* title, const char* image, int32_t type) {
    auto b = std::make_shared<TDXLModeBranch>();
    b->titleKey = title;
    b->imageName = image;
    b->pictureType = type;
    return b;
}

}  // namespace

void TDXVCBranch::viewDidLoad() {
    TDXViewController::viewDidLoad();
    std::weak_ptr<TDXVCBranch> weak = std::static_pointer_cast<TDXVCBranch>(sharedController());
    auto& item = navigationItem();
    Nav::setItemWithTarget(
        item, false,
        [weak] {
            if (auto self = weak.lock()) self->navBtnClicked(0);
        },
        std::nullopt, std::string("ic_navi_scan"));
    if (auto* nav = navigationController(); !nav || nav->viewControllers().size() <= 1)
        Nav::setLeftPanelItemWithTarget(item, [weak] {
            if (auto self = weak.lock()) self->navBtnClicked(1);
        });
    Nav::setNewTitleView(item, setupNaviTitle());
    setup();
    setupData();
    setIsPopGuestureEnable(false);
}

std::shared_ptr<UIView> TDXVCBranch::setupNaviTitle() {
    auto& theme = TDXThemeConfig::sharedInstance();
    double w = screenWidth() / 2 + 50;
    auto container = std::make_shared<UIView>(CGRect(0, 0, w, 19));
    scrollViewNavi_ = std::make_shared<UIScrollView>(CGRect(0, 0, w + 10, 19));
    scrollViewNavi_->setContentSize(CGSize{w, 19});
    scrollViewNavi_->showsHorizontalScrollIndicator = false;
    scrollViewNavi_->setUserInteractionEnabled(false);
    container->addSubview(scrollViewNavi_);
    double d = isScreenMode(640, 960) || isScreenMode(320, 480) || isScreenMode(640, 1136) ? 0 : 4;
    labels_.clear();
    double x = (w - 38) / 2 + d;
    struct Label {
        const char* key;
        double width;
    } defs[] = {{"strYuchang", 38}, {"strTovan", 38}, {"strYutu", 57}};
    for (auto& def : defs) {
        auto label = std::make_shared<UILabel>(CGRect(x, 0, def.width, 19));
        label->setText(TDXBundle::localizedString(def.key));
        scrollViewNavi_->addSubview(label);
        labels_.push_back(label);
        x = label->frame().maxX() + 10;
    }
    pageControl_ = std::make_shared<TDXPageControl>(CGRect((w - 50) / 2, 24, 50, 2));
    pageControl_->setNumberOfPages(3);
    pageControl_->colorSel = theme.color_ffffff();
    pageControl_->setCurrentPage(0);
    container->addSubview(pageControl_);
    moveNaviScroll(0);
    return container;
}

std::shared_ptr<UICollectionView> TDXVCBranch::makeGrid(const CGRect& frame, int64_t tag,
                                                        const std::string& reuse) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->scrollDirection = UICollectionViewScrollDirection::Vertical;
    layout->minimumLineSpacing = TDXThemeConfig::sharedInstance().height_Separate();
    layout->minimumInteritemSpacing = 0;
    layout->sectionInset = UIEdgeInsets{0, 0, 0, 0};
    auto grid = std::make_shared<UICollectionView>(frame, layout);
    grid->setTag(tag);
    grid->setBackgroundColor(UIColor::clearColor());
    grid->registerCell(reuse, [] { return std::make_shared<TDXVBranchCollectionCell>(); });
    grid->dataSource = std::dynamic_pointer_cast<UICollectionViewDataSource>(sharedController());
    grid->setDelegate(std::dynamic_pointer_cast<UICollectionViewDelegate>(sharedController()));
    return grid;
}

void TDXVCBranch::setup() {
    double s = screenWidth();
    double h = view()->bounds().size.height;
    pageScrollView_ = std::make_shared<UIScrollView>(CGRect(0, 0, s, h));
    pageScrollView_->setContentSize(CGSize{3 * s, 300});
    pageScrollView_->pagingEnabled = true;
    pageScrollView_->showsHorizontalScrollIndicator = false;
    pageScrollView_->showsVerticalScrollIndicator = false;
    // Both delegate bases carry a scroll delegate; the table's path names one of them.
    pageScrollView_->delegate = std::static_pointer_cast<UIScrollViewDelegate>(
        std::dynamic_pointer_cast<UITableViewDelegate>(sharedController()));
    view()->addSubview(pageScrollView_);

    auto table = std::make_shared<UITableView>(CGRect(0, 0, s, h - 112));
    table->setBackgroundColor(UIColor::clearColor());
    table->showsVerticalScrollIndicator = false;
    table->showsHorizontalScrollIndicator = false;
    table->separatorStyle = UITableViewCellSeparatorStyle::None;
    table->setContentInset(UIEdgeInsets{0, 0, 18, 0});
    table->dataSource = std::dynamic_pointer_cast<UITableViewDataSource>(sharedController());
    table->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(sharedController()));
    pageScrollView_->addSubview(table);
    tableView_ = table;

    auto grid = makeGrid(CGRect(s, 0, s, h - 112), kTagBranchGrid, "cellIdentifier");
    pageScrollView_->addSubview(grid);
    collection_ = grid;
    addReorderGesture(*grid);

    double b = s * 145 / 320;
    auto banner = std::make_shared<UIButton>(CGRect(2 * s, 0, s, b));
    banner->setBackgroundImage(imageWithFileName("ic_picture_main_bg"), UIControlStateNormal);
    std::weak_ptr<TDXVCBranch> weak = std::static_pointer_cast<TDXVCBranch>(sharedController());
    banner->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto self = weak.lock()) self->spcYutuBtnClicked();
    });
    pageScrollView_->addSubview(banner);
    auto pics = makeGrid(CGRect(2 * s, b, s, h - 112 - b), kTagPictureGrid, "cell_reuse");
    pageScrollView_->addSubview(pics);
    collectionPic_ = pics;
}

void TDXVCBranch::setupData() {
    mArrSource =
        TDXLModeTovan::getBranchList().value_or(std::vector<std::shared_ptr<TDXLModeBranch>>{});
    mArrBranch.clear();
    for (auto& e : mArrSource)
        if (!e->isHide) mArrBranch.push_back(e);
    if (TDXThemeConfig::sharedInstance().runingMode() == 0) {
        auto crash = std::make_shared<TDXLModeBranch>();
        crash->titleKey = "奔溃日志";
        crash->imageName = "ic_branch_exception";
        crash->vcClass = "TDXVCException";
        mArrBranch.push_back(crash);
    }
    auto& theme = TDXThemeConfig::sharedInstance();
    auto square = [](std::vector<std::pair<const char*, const char*>> kv, UIColor color) {
        TDXSquareRow row;
        for (auto& [k, v] : kv) row.texts[k] = v;
        row.color = color;
        return row;
    };
    mArrSquare = {
        square({{"title", "自由钓"},
                {"desc", "嗜好鱼饵，想钓啥就是啥"},
                {"imageName", "ic_square_fishing"},
                {"btnTitle", "去下竿"},
                {"result", ""},
                {"vcClass", "TDXVCFishing"}},
               theme.color_16a8ef()),
        square({{"title", "龙虎塔"},
                {"desc", "龙腾虎跃，冲上云霄"},
                {"imageName", "ic_square_tower"},
                {"btnTitle", "去作战"},
                {"result", ""},
                {"vcClass", "TDXVCPTower"}},
               theme.color_ff9800()),
        square({{"title", "鱼路"},
                {"desc", "世界这么大，我想出去走走"},
                {"imageName", "ic_square_walk"},
                {"btnTitle", "去走路"},
                {"result", "今日步数：5,2110"},
                {"vcClass", "TDXVCWalk"}},
               theme.color_81c026()),
        square({{"title", "鱼潮"},
                {"desc", "扎堆玩踏浪，惊喜不间断"},
                {"imageName", "ic_square_tide"},
                {"btnTitle", "去踏浪"},
                {"result", ""},
                {"vcClass", "TDXVCTide"}},
               theme.color_7d94f4()),
    };
    mArrPic = {picture("百缘图", "ic_picture_velto", 1),
               picture("百福图", "ic_picture_baifu", 256),
               picture("百业图", "ic_picture_baiye", 128),
               picture("百星图", "ic_picture_baixing", 8),
               picture("百家图", "ic_picture_baijia", 32),
               picture("百兽图", "ic_picture_baishou", 4),
               picture("百树图", "ic_picture_baishu", 16),
               picture("百愿图", "ic_picture_baiyuan", 64),
               picture("百桥图", "ic_picture_baiqiao", 32768),
               picture("百路图", "ic_picture_bailu", 8192),
               picture("百味图", "ic_picture_baiwei", 4096),
               picture("百科图", "ic_picture_baike", 65536),
               picture("百工图", "ic_picture_baigong", 793),
               picture("百高图", "ic_picture_baigao", 791),
               picture("百洋图", "ic_picture_baiyang", 792),
               picture("百恒图", "ic_picture_baiheng", 16384)};
    if (auto t = tableView()) t->reloadData();
    if (auto c = collection()) c->reloadData();
    if (auto c = collectionPic()) c->reloadData();
}

void TDXVCBranch::cleanSelf() {
    if (hadCleaned()) return;
    if (auto c = collection()) {
        c->setDelegate(nullptr);
        c->dataSource.reset();
    }
    collection_.reset();
    if (pageScrollView_) {
        pageScrollView_->delegate.reset();
        pageScrollView_->removeFromSuperview();
    }
    pageScrollView_.reset();
    TDXViewController::cleanSelf();
}

void TDXVCBranch::openScreen(const std::string& vcClass, const std::string& title) {
    // A class nobody registered does not exist yet: it opens nothing.
    if (vcClass.empty() || !TDXScreenRegistry::isRegistered(vcClass) || !navigationController())
        return;
    auto screen = TDXScreenRegistry::create(vcClass);
    if (!screen) return;
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(screen)) base->navTitle = title;
    navigationController()->pushViewController(screen, true);
}

void TDXVCBranch::navBtnClicked(int64_t tag) {
    if (tag == 0) {
        if (auto* nav = navigationController())
            nav->pushViewController(TDXScreenRegistry::create("TDXVCScan"), true);
        return;
    }
    actionToggleLeftDrawer();
}

void TDXVCBranch::actionToggleLeftDrawer() {
    if (auto app = AppDelegate::shared()) app->showLeftDrawer(true);
}

void TDXVCBranch::spcYutuBtnClicked() {
    if (!navigationController()) return;
    auto screen = TDXScreenRegistry::create("TDXVCFriendsPicture");
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(screen)) {
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
        (*base->mDicParam)["pictureType"] = int32_t(790);
    }
    navigationController()->pushViewController(screen, true);
}

void TDXVCBranch::moveNaviScroll(double p) {
    if (!scrollViewNavi_) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    scrollViewNavi_->setContentOffset(CGPoint{50 * p, 0});
    for (auto& l : labels_) {
        l->setTextColor(colorWithARGBString("#999999"));
        l->setAlpha(0.8);
        l->setFont(fontWithSize_M(theme.fontSize_15()));
    }
    if (p == 0 || p == 1 || p == 2) {
        auto& l = labels_[size_t(p)];
        l->setFont(theme.font_Title_Big());
        l->setTextColor(colorWithARGBString("#ffffff"));
        l->setAlpha(1.0);
        if (pageControl_) pageControl_->setCurrentPage(int64_t(p));
    }
}

void TDXVCBranch::addReorderGesture(UICollectionView& grid) {
    // A long press lifts a tile; where the finger lets go is its new place in the grid.
    std::weak_ptr<TDXVCBranch> weak = std::static_pointer_cast<TDXVCBranch>(sharedController());
    auto press = std::make_shared<UILongPressGestureRecognizer>([weak](UIGestureRecognizer& g) {
        auto self = weak.lock();
        auto* grid = self ? self->collection() : nullptr;
        if (!grid) return;
        CGPoint p = g.locationInView(grid);
        switch (g.state()) {
            case UIGestureRecognizerState::Began:
                if (auto ip = grid->indexPathForItemAtPoint(p)) {
                    self->dragFrom_ = size_t(ip->row);
                    if (auto cell = grid->cellForItem(*ip)) cell->setAlpha(0.75);
                }
                break;
            case UIGestureRecognizerState::Ended: {
                if (!self->dragFrom_) break;
                size_t from = *self->dragFrom_;
                self->dragFrom_.reset();
                if (auto cell = grid->cellForItem({0, int64_t(from)})) cell->setAlpha(1);
                auto ip = grid->indexPathForItemAtPoint(p);
                if (ip && size_t(ip->row) != from) self->moveItem(from, size_t(ip->row));
                break;
            }
            case UIGestureRecognizerState::Cancelled:
            case UIGestureRecognizerState::Failed:
                if (self->dragFrom_)
                    if (auto cell = grid->cellForItem({0, int64_t(*self->dragFrom_)}))
                        cell->setAlpha(1);
                self->dragFrom_.reset();
                break;
            default:
                break;
        }
    });
    grid.addGestureRecognizer(press);
}

void TDXVCBranch::moveItem(size_t from, size_t to) {
    if (from >= mArrBranch.size() || to >= mArrBranch.size()) return;
    auto entry = mArrBranch[from];
    mArrBranch.erase(mArrBranch.begin() + long(from));
    mArrBranch.insert(mArrBranch.begin() + long(to), entry);
    TDXLModeTovan::writeBranchList(mArrBranch);
    if (auto c = collection()) c->reloadData();
}

void TDXVCBranch::scrollViewWillBeginDragging(UIScrollView& sv) {
    isBounce = false;
    if (auto* pan = sv.panGestureRecognizer()) panStartX_ = pan->translationInView(view().get()).x;
}

void TDXVCBranch::scrollViewDidScroll(UIScrollView& sv) {
    if (!pageScrollView_) return;
    double x = pageScrollView_->contentOffset().x, w = pageScrollView_->bounds().size.width;
    // The pager sits right under the bars (no automatic inset here, so its own scrolls count).
    bool underBars = pageScrollView_->contentOffset().y == -64 || &sv == pageScrollView_.get();
    if (x >= 0 && underBars && w > 0) moveNaviScroll(x / w);
    if (!isBounce && sv.contentOffset().x < 0) {
        double now = sv.panGestureRecognizer()
                         ? sv.panGestureRecognizer()->translationInView(view().get()).x
                         : 0;
        if (auto app = AppDelegate::shared()) app->showLeftDrawerOffsetX(now - panStartX_);
    }
}

void TDXVCBranch::scrollViewDidEndDragging(UIScrollView&, bool) {
    isBounce = true;
    if (auto app = AppDelegate::shared()) app->adjustDrawer();
}

std::shared_ptr<UITableViewCell> TDXVCBranch::cellForRow(UITableView& tv, NSIndexPath ip) {
    auto cell = std::dynamic_pointer_cast<TDXVSquareCell>(tv.dequeueReusableCell("cellIdentifier"));
    if (!cell) cell = std::make_shared<TDXVSquareCell>("cellIdentifier");
    if (size_t(ip.section) < mArrSquare.size()) cell->setupData(mArrSquare[size_t(ip.section)]);
    return cell;
}

std::shared_ptr<UIView> TDXVCBranch::viewForHeader(UITableView&, int64_t) {
    auto v = std::make_shared<UIView>(CGRect(0, 0, screenWidth(), 18));
    v->setBackgroundColor(UIColor::clearColor());
    return v;
}

void TDXVCBranch::didSelectRow(UITableView& tv, NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (size_t(ip.section) >= mArrSquare.size()) return;
    openScreen(mArrSquare[size_t(ip.section)].text("vcClass"),
               mArrSquare[size_t(ip.section)].text("title"));
}

int64_t TDXVCBranch::numberOfItems(UICollectionView& cv, int64_t) {
    return int64_t(cv.tag() == kTagPictureGrid ? mArrPic.size() : mArrBranch.size());
}

std::shared_ptr<UICollectionViewCell> TDXVCBranch::cellForItem(UICollectionView& cv,
                                                               NSIndexPath ip) {
    bool pics = cv.tag() == kTagPictureGrid;
    auto cell = std::dynamic_pointer_cast<TDXVBranchCollectionCell>(
        cv.dequeueReusableCell(pics ? "cell_reuse" : "cellIdentifier", ip));
    if (!cell) cell = std::make_shared<TDXVBranchCollectionCell>();
    const auto& list = pics ? mArrPic : mArrBranch;
    if (size_t(ip.row) < list.size()) cell->setupData(list[size_t(ip.row)]);
    return cell;
}

std::optional<CGSize> TDXVCBranch::sizeForItem(UICollectionView& cv, UICollectionViewLayout&,
                                               NSIndexPath) {
    if (cv.tag() != kTagPictureGrid) return TDXVBranchCollectionCell::getCollectionViewSize();
    double s = screenWidth();
    long columns = std::max(1L, long(std::trunc(s)) / 75);
    return CGSize{s / double(columns), 90};
}

bool TDXVCBranch::shouldSelectItem(UICollectionView& cv, NSIndexPath ip) {
    // A short flash tells the finger the tile was taken.
    if (auto cell = cv.cellForItem(ip)) {
        cell->setHighlighted(true);
        std::weak_ptr<UICollectionViewCell> weak = cell;
        UIHelper::delayDoingWithAsyc(0.2, nullptr, [weak](std::shared_ptr<void>) {
            if (auto c = weak.lock()) c->setHighlighted(false);
        });
    }
    return true;
}

void TDXVCBranch::didSelectItem(UICollectionView& cv, NSIndexPath ip) {
    cv.deselectItem(ip, true);
    if (cv.tag() == kTagPictureGrid) {
        if (size_t(ip.row) >= mArrPic.size()) return;
        int32_t type = mArrPic[size_t(ip.row)]->pictureType;
        if (type == 0) {
            TDXHUD::showWithText(std::string("敬请期待..."));
            return;
        }
        if (!navigationController()) return;
        auto screen = TDXScreenRegistry::create("TDXVCFriendsPicture");
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(screen)) {
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
            (*base->mDicParam)["pictureType"] = type;
        }
        navigationController()->pushViewController(screen, true);
        return;
    }
    if (size_t(ip.row) >= mArrBranch.size()) return;
    auto entry = mArrBranch[size_t(ip.row)];
    if (entry->vcClass == "TDXVCWeb") {
        if (!navigationController()) return;
        auto web = std::make_shared<TDXVCWeb>();
        web->setWebType(entry->title() == TDXBundle::localizedString("strYugong") ? 15 : 1);
        navigationController()->pushViewController(web, true);
        return;
    }
    openScreen(entry->vcClass, entry->title());
}
