#include "client/contacts/profile/TDXVCFriendsModule.h"

#include <cmath>

#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/branch/TDXBranchCells.h"
#include "client/shell/branch/TDXLModeBranch.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {
constexpr const char* kModuleReuse = "cell_reuse";
constexpr double kHintTop = 64;
constexpr double kHintHeight = 44;
constexpr double kGridTop = 108;
constexpr double kBadgeSide = 20;
}  // namespace

void TDXVCFriendsModule::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCFriendsModule>(); });
}

pf::CGSize TDXVCFriendsModule::itemSize() {
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    const double n = std::max(1.0, std::floor(w / 100));
    return pf::CGSize{w / n, 108};
}

void TDXVCFriendsModule::viewDidLoad() {
    TDXViewController::viewDidLoad();
    navTitle = "功能";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCFriendsModule::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const auto screen = pf::UIScreen::mainScreen().bounds().size;

    auto hint = std::make_shared<pf::UILabel>(pf::CGRect(0, kHintTop, screen.width, kHintHeight));
    hint->setTextAlignment(pf::NSTextAlignment::Center);
    hint->setText(kHint);
    hint->setTextColor(theme.color_Content());
    hint->setFont(theme.font_Content());
    hint->layer().addSublayer(lineWithFrame(pf::CGRect(30, 21, 60, 0.5)));
    hint->layer().addSublayer(lineWithFrame(pf::CGRect(screen.width - 90, 21, 60, 0.5)));
    view()->addSubview(hint);

    auto layout = std::make_shared<pf::UICollectionViewReorderableFlowLayout>();
    layout->minimumLineSpacing = theme.height_Separate();
    layout->minimumInteritemSpacing = theme.height_Separate();
    layout->itemSize = itemSize();
    layout->sectionInset = pf::UIEdgeInsets{0, 0, 0, 0};
    auto grid = std::make_shared<pf::UICollectionView>(
        pf::CGRect(-1, kGridTop, screen.width + 2, screen.height - kGridTop), layout);
    grid->setBackgroundColor(pf::UIColor::clearColor());
    grid->registerCell(kModuleReuse, [] { return std::make_shared<TDXVBranchCollectionCell>(); });
    auto self = std::dynamic_pointer_cast<TDXVCFriendsModule>(sharedController());
    grid->dataSource = self;
    grid->setDelegate(self);
    view()->addSubview(grid);
    contentView_ = grid;
}

void TDXVCFriendsModule::setupData() {
    modules_.clear();
    for (int i = 0; i < kEntryCount; ++i) {
        auto m = std::make_shared<TDXLModeBranch>();
        m->titleKey = "title";
        m->imageName = "ic_branch_yuzhuang";
        modules_.push_back(m);
    }
    if (auto grid = contentView_.lock()) grid->reloadData();
}

int64_t TDXVCFriendsModule::numberOfItems(pf::UICollectionView&, int64_t) {
    return static_cast<int64_t>(modules_.size());
}

std::shared_ptr<pf::UICollectionViewCell> TDXVCFriendsModule::cellForItem(pf::UICollectionView& cv,
                                                                          pf::NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVBranchCollectionCell>(kModuleReuse, ip);
    if (!cell) cell = std::make_shared<TDXVBranchCollectionCell>();
    if (ip.row < 0 || static_cast<size_t>(ip.row) >= modules_.size()) return cell;
    const auto& entry = modules_[static_cast<size_t>(ip.row)];
    cell->setupData(entry);
    // A reused cell keeps its subviews: the badge stays only on the entry that carries it.
    if (badgedEntry_.lock() != entry) {
        removeBadge(*cell);
        if (selectedCell_.lock() == cell) selectedCell_.reset();
    } else {
        selectedCell_ = cell;
    }
    return cell;
}

std::optional<pf::CGSize> TDXVCFriendsModule::sizeForItem(pf::UICollectionView&,
                                                          pf::UICollectionViewLayout&,
                                                          pf::NSIndexPath) {
    return itemSize();
}

void TDXVCFriendsModule::didSelectItem(pf::UICollectionView&, pf::NSIndexPath) {
    auto cell = selectedCell_.lock();
    if (!cell) return;
    removeBadge(*cell);
    selectedCell_.reset();
    badgedEntry_.reset();
}

bool TDXVCFriendsModule::canMoveItemAtIndexPath(pf::UICollectionView& grid, pf::NSIndexPath ip) {
    auto cell = std::dynamic_pointer_cast<TDXVBranchCollectionCell>(grid.cellForItem(ip));
    if (!cell || ip.row < 0 || static_cast<size_t>(ip.row) >= modules_.size()) return true;
    if (cell == selectedCell_.lock() && hasBadge(*cell)) return true;

    if (auto previous = selectedCell_.lock()) removeBadge(*previous);
    const double w = itemSize().width;
    auto badge = std::make_shared<TDXVModuleBadge>(pf::CGRect(w - 25, 5, kBadgeSide, kBadgeSide));
    badge->setTag(TDXVModuleBadge::kTag);
    badge->setImage(TDXImageDraw::imageWithShape(0, pf::CGSize{kBadgeSide, kBadgeSide},
                                                 pf::UIColor::colorWithRGB255(0xff, 0x98, 0x00),
                                                 pf::UIColor::whiteColor(), 2, 2, 10, 0, false),
                    pf::UIControlStateNormal);
    std::weak_ptr<TDXVCFriendsModule> weak =
        std::dynamic_pointer_cast<TDXVCFriendsModule>(sharedController());
    badge->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->buttonClicked();
    });
    cell->addSubview(badge);
    selectedCell_ = cell;
    badgedEntry_ = modules_[static_cast<size_t>(ip.row)];
    return true;
}

void TDXVCFriendsModule::buttonClicked() {
    auto grid = contentView_.lock();
    auto cell = selectedCell_.lock();
    auto entry = badgedEntry_.lock();
    if (cell) removeBadge(*cell);
    selectedCell_.reset();
    badgedEntry_.reset();
    if (!grid || !entry) return;
    // Removed by the entry the badge stood on, so a reused or moved cell cannot remove another.
    std::erase(modules_, entry);
    grid->reloadData();
}

void TDXVCFriendsModule::removeBadge(pf::UIView& cell) {
    std::vector<pf::UIView*> badges;
    for (const auto& v : cell.subviews())
        if (dynamic_cast<TDXVModuleBadge*>(v.get())) badges.push_back(v.get());
    for (auto* b : badges) b->removeFromSuperview();
}

bool TDXVCFriendsModule::hasBadge(pf::UIView& cell) {
    for (const auto& v : cell.subviews())
        if (dynamic_cast<TDXVModuleBadge*>(v.get())) return true;
    return false;
}

void TDXVCFriendsModule::cleanSelf() {
    if (hadCleaned()) return;
    modules_.clear();
    if (auto grid = contentView_.lock()) {
        grid->dataSource.reset();
        grid->setDelegate(nullptr);
    }
    contentView_.reset();
    selectedCell_.reset();
    badgedEntry_.reset();
    TDXViewController::cleanSelf();
}
