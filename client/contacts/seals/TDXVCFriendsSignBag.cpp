#include "client/contacts/seals/TDXVCFriendsSignBag.h"

#include "client/contacts/TDXLAPIFriends.h"
#include "client/contacts/charms/TDXCharmNames.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kBagReuse = "cellID";
constexpr uint8_t kWebMall = 6;

TDXThemeConfig& bagTheme() {
    return TDXThemeConfig::sharedInstance();
}

}  // namespace

TDXVFriendBagItem::TDXVFriendBagItem(const pf::CGRect& frame) : pf::UICollectionViewCell(frame) {
    setBackgroundColor(pf::UIColor::whiteColor());
    const double w = TDXVCFriendsSignBag::itemWidth();
    imgV_ = std::make_shared<pf::UIImageView>(pf::CGRect((w - 22) / 2, 20, 22, 22));
    imgV_->layer().cornerRadius = 11;
    imgV_->setClipsToBounds(true);
    contentView()->addSubview(imgV_);
    labTitle_ =
        std::make_shared<pf::UILabel>(pf::CGRect(0, 20 + 22 + 12, w, bagTheme().fontSize_15()));
    labTitle_->setTextAlignment(pf::NSTextAlignment::Center);
    labTitle_->setFont(bagTheme().font_Title());
    labTitle_->setTextColor(bagTheme().color_333333());
    contentView()->addSubview(labTitle_);
    const auto tf = labTitle_->frame();
    labCount_ = std::make_shared<pf::UILabel>(
        pf::CGRect(0, tf.origin.y + tf.size.height + 9, w, bagTheme().fontSize_10()));
    labCount_->setTextAlignment(pf::NSTextAlignment::Center);
    labCount_->setFont(bagTheme().font_Sign());
    labCount_->setTextColor(bagTheme().color_999999());
    contentView()->addSubview(labCount_);
}

void TDXVFriendBagItem::setupData(const std::shared_ptr<TDXDataFriendSign>& item) {
    imgV_->setHidden(false);
    labTitle_->setHidden(false);
    labCount_->setHidden(false);
    if (!item) return;
    auto img = imageWithFileName(item->imgName);
    imgV_->setImage(img ? TDXImageDraw::imageWithTintColor(*img, bagTheme().color_ff9800())
                        : nullptr);
    labTitle_->setText(item->name);
    labCount_->setText("共" + std::to_string(item->count) + "个");
}

void TDXVFriendBagItem::hideCell() {
    imgV_->setHidden(true);
    labTitle_->setHidden(true);
    labCount_->setHidden(true);
}

void TDXVFriendBagItem::setHighlighted(bool on) {
    pf::UICollectionViewCell::setHighlighted(on);
    setAlpha(on ? 0.75 : 1);
}

void TDXVCFriendsSignBag::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCFriendsSignBag>(); });
}

double TDXVCFriendsSignBag::itemWidth() {
    return (pf::UIScreen::mainScreen().bounds().size.width - 3 * bagTheme().height_Separate()) / 3;
}

void TDXVCFriendsSignBag::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    std::weak_ptr<TDXVCFriendsSignBag> weak =
        std::dynamic_pointer_cast<TDXVCFriendsSignBag>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->goToShop();
        },
        std::nullopt, std::nullopt);
    navTitle = "我的背包";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCFriendsSignBag::setup() {
    const auto screen = pf::UIScreen::mainScreen().bounds().size;
    auto layout = std::make_shared<TDXVFriendBagLayout>();
    layout->scrollDirection = pf::UICollectionViewScrollDirection::Vertical;
    layout->minimumLineSpacing = bagTheme().height_Separate();
    layout->minimumInteritemSpacing = 0;
    layout->itemSize = pf::CGSize{itemWidth(), itemWidth()};
    layout->sectionInset = pf::UIEdgeInsets{0, 0, 0, 0};
    auto grid = std::make_shared<pf::UICollectionView>(view()->frame(), layout);
    auto self = std::dynamic_pointer_cast<TDXVCFriendsSignBag>(sharedController());
    grid->dataSource = std::static_pointer_cast<pf::UICollectionViewDataSource>(self);
    grid->setDelegate(std::static_pointer_cast<pf::UICollectionViewDelegateFlowLayout>(self));
    grid->alwaysBounceVertical = true;
    grid->setBackgroundColor(pf::UIColor::clearColor());
    grid->registerCell(kBagReuse, [] { return std::make_shared<TDXVFriendBagItem>(); });
    attachEmptyDataSet(*grid);
    view()->addSubview(grid);
    collectionView_ = grid;

    btnEmpty_ = std::make_shared<pf::UIButton>(
        pf::CGRect(screen.width / 2 - 40, screen.height / 2 - 14, 80, 28));
    btnEmpty_->setBackgroundColor(bagTheme().color_Btn_Blue());
    btnEmpty_->layer().cornerRadius = 5;
    btnEmpty_->setClipsToBounds(true);
    btnEmpty_->setTitle("去购买", pf::UIControlStateNormal);
    btnEmpty_->setTitleFont(bagTheme().font_15());
    btnEmpty_->setTitleColor(bagTheme().color_ffffff(), pf::UIControlStateNormal);
    btnEmpty_->setTag(kBuyTag);
    std::weak_ptr<TDXVCFriendsSignBag> weak = self;
    btnEmpty_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->goToShop();
    });
    showEmptyView = true;
}

void TDXVCFriendsSignBag::setupData() {
    mArrImgTitle_.clear();
    for (int t = 1; t <= 8; ++t) mArrImgTitle_.push_back(TDXCharmNames::signImageName(t));
    TDXHUD::show();
    std::weak_ptr<TDXVCFriendsSignBag> weak =
        std::dynamic_pointer_cast<TDXVCFriendsSignBag>(sharedController());
    TDXLAPIFriends::friendGetSealDetail(
        kFriendGetServer, kSealPartSeals,
        [weak](const std::vector<uint64_t>&, const std::vector<uint32_t>& counts,
               const std::vector<uint32_t>&, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXHUD::dismiss();
            if (!e->succeed()) {
                TDXHUD::showWithType(2, e->errDesc());
                if (s->btnEmpty_) s->btnEmpty_->removeFromSuperview();
                return;
            }
            s->fillCounts(counts);
        });
}

void TDXVCFriendsSignBag::fillCounts(const std::vector<uint32_t>& counts) {
    items.clear();
    uint64_t total = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        auto item = TDXData::init<TDXDataFriendSign>();
        // Types past the eighth have neither name nor picture.
        item->name = TDXCharmNames::getSignNameWithType(i < 8 ? int64_t(i + 1) : -1);
        item->imgName = i < mArrImgTitle_.size() ? mArrImgTitle_[i] : "";
        item->count = static_cast<int32_t>(counts[i]);
        items.push_back(item);
        total += counts[i];
    }
    auto grid = collectionView_.lock();
    if (total == 0) {
        items.clear();
        if (grid) {
            grid->reloadData();
            grid->addSubview(btnEmpty_);
        }
        return;
    }
    items.push_back(TDXData::init<TDXDataFriendSign>());
    if (grid) grid->reloadData();
    btnEmpty_->removeFromSuperview();
}

void TDXVCFriendsSignBag::goToShop() {
    auto web = std::make_shared<TDXVCWeb>();
    web->setWebType(kWebMall);
    if (auto* nav = navigationController()) nav->pushViewController(web, true);
}

int64_t TDXVCFriendsSignBag::numberOfItems(pf::UICollectionView&, int64_t) {
    return static_cast<int64_t>(items.size());
}

std::shared_ptr<pf::UICollectionViewCell> TDXVCFriendsSignBag::cellForItem(pf::UICollectionView& cv,
                                                                           pf::NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVFriendBagItem>(kBagReuse, ip);
    if (!cell) cell = std::make_shared<TDXVFriendBagItem>();
    const auto index = static_cast<size_t>(ip.row);
    if (index + 1 == items.size())
        cell->hideCell();
    else if (index < items.size())
        cell->setupData(items[index]);
    return cell;
}

void TDXVCFriendsSignBag::didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) {
    if (auto cell = std::dynamic_pointer_cast<TDXVFriendBagItem>(cv.cellForItem(ip))) {
        cell->setHighlighted(true);
        UIHelper::delayDoingWithAsyc(0.2, cell, [](std::shared_ptr<void> c) {
            static_cast<TDXVFriendBagItem*>(c.get())->setHighlighted(false);
        });
    }
    if (ip.row != kEmperorItem) UIHelper::pushToMall();
}

std::optional<pf::CGSize> TDXVCFriendsSignBag::sizeForItem(pf::UICollectionView&,
                                                           pf::UICollectionViewLayout&,
                                                           pf::NSIndexPath) {
    return pf::CGSize{itemWidth(), itemWidth()};
}

std::shared_ptr<pf::NSAttributedString> TDXVCFriendsSignBag::titleForEmptyDataSet(
    pf::UIScrollView&) {
    pf::TextAttributes a;
    a.font = bagTheme().font_Content();
    a.foregroundColor = bagTheme().color_Content();
    return std::make_shared<pf::NSAttributedString>(kEmptyTitle, a);
}

void TDXVCFriendsSignBag::cleanSelf() {
    if (hadCleaned()) return;
    if (auto g = collectionView_.lock()) {
        g->dataSource.reset();
        g->setDelegate(nullptr);
    }
    collectionView_.reset();
    mArrImgTitle_.clear();
    TDXViewController::cleanSelf();
}
