#include "client/feeds/centre/TDXVCWardrobe.h"

#include <algorithm>
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/feeds/centre/TDXCentreDraw.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

UIColor wardrobeColor(const char* hex) {
    return UIColor::colorWithHex(hex, UIColor::whiteColor());
}

std::shared_ptr<UIImageView> wardrobePiece(UIView& into, const CGRect& frame,
                                           std::shared_ptr<UIImage> img) {
    auto v = std::make_shared<UIImageView>(frame);
    v->setImage(std::move(img));
    into.addSubview(v);
    return v;
}

}  // namespace

// ---- one item ----

TDXVWardrobeCollectionCell::TDXVWardrobeCollectionCell(const CGRect& frame)
    : UICollectionViewCell(frame) {
    const double w = frame.size.width, h = frame.size.height, s = std::max(0.0, h - 12);
    setBackgroundColor(wardrobeColor("#487277"));
    imgV = std::make_shared<UIImageView>(CGRect{{(w - s) / 2, 0}, {s, s}});
    imgV->setContentMode(UIViewContentMode::Center);
    contentView()->addSubview(imgV);
    lblTitle = std::make_shared<UILabel>(CGRect{{7, s + 1}, {std::max(0.0, w - 14), 12}});
    lblTitle->setBackgroundColor(wardrobeColor("#f4f8f7"));
    lblTitle->layer().cornerRadius = 6;
    lblTitle->setClipsToBounds(true);
    lblTitle->setFont(tdxw::theme().font_8());
    lblTitle->setTextColor(wardrobeColor("#055e6b"));
    lblTitle->setTextAlignment(NSTextAlignment::Center);
    contentView()->addSubview(lblTitle);
}

void TDXVWardrobeCollectionCell::refreshCell(const TDXWardrobeItem& item) {
    imgV->setImage(imageWithFileName(item.imageName));
    char buf[48];
    std::snprintf(buf, sizeof buf, "已拥有:%d", static_cast<int>(item.count));
    lblTitle->setText(buf);
}

// ---- one shelf ----

TDXVWardrobeCell::TDXVWardrobeCell() : UITableViewCell(UITableViewCellStyle::Default, kReuse) {}

double TDXVWardrobeCell::getCellWidth() {
    const double ws = tdxw::screenWidth();
    return ws > 414 ? 384 : ws - 30;
}

double TDXVWardrobeCell::getCellHeight() {
    const double hs = std::min(tdxw::screenHeight(), 736.0);
    return std::max(0.0,
                    (hs - TDXVCWardrobe::headerHeight() - TDXVCWardrobe::footerHeight() - 24) / 6);
}

void TDXVWardrobeCell::setup() {
    const double h = getCellHeight(), w = getCellWidth();
    selectionStyle = UITableViewCellSelectionStyle::None;
    setClipsToBounds(true);
    auto strip = std::make_shared<UIView>(CGRect{{0, h - 9}, {w, 9}});
    strip->setBackgroundColor(wardrobeColor("#f4f8f7"));
    contentView()->addSubview(strip);
    layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->scrollDirection = UICollectionViewScrollDirection::Horizontal;
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    collectionView = std::make_shared<UICollectionView>(CGRect{{0, 0}, {w, h - 9}}, layout);
    collectionView->setBackgroundColor(wardrobeColor("#4a7177"));
    collectionView->alwaysBounceHorizontal = true;
    auto self = std::static_pointer_cast<TDXVWardrobeCell>(shared_from_this());
    collectionView->dataSource = std::static_pointer_cast<UICollectionViewDataSource>(self);
    collectionView->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(self));
    collectionView->registerCell(kReuse, [] {
        const double h = getCellHeight(), w = getCellWidth();
        return std::make_shared<TDXVWardrobeCollectionCell>(CGRect{{0, 0}, {w / 4, h - 9}});
    });
    contentView()->addSubview(collectionView);
}

void TDXVWardrobeCell::refreshCell(bool, const TDXWardrobeShelf& items) {
    const double h = getCellHeight(), w = getCellWidth();
    layout->itemSize = CGSize{w / 4, h - 9};
    collectionView->setFrame(CGRect{{0, 0}, {w, h - 9}});
    array = items;
    collectionView->reloadData();
}

std::shared_ptr<UICollectionViewCell> TDXVWardrobeCell::cellForItem(UICollectionView& cv,
                                                                    NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVWardrobeCollectionCell>(kReuse, ip);
    if (cell && ip.row >= 0 && size_t(ip.row) < array.size())
        cell->refreshCell(array[size_t(ip.row)]);
    return cell;
}

void TDXVWardrobeCell::didSelectItem(UICollectionView& cv, NSIndexPath ip) {
    auto item = std::dynamic_pointer_cast<TDXVWardrobeCollectionCell>(cv.cellForItem(ip));
    auto d = cellDelegate.lock();
    if (item && d) d->didSelectTableItem(*this, *item);
}

// ---- the screen ----

void TDXVCWardrobe::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCWardrobe>(); });
}

double TDXVCWardrobe::cabinetWidth() {
    return std::min(tdxw::screenWidth(), 414.0);
}

double TDXVCWardrobe::cabinetX() {
    const double ws = tdxw::screenWidth();
    return ws > 414 ? (ws - 414) / 2 : 0;
}

void TDXVCWardrobe::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setupData();
    setup();
}

void TDXVCWardrobe::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    UIApplication::sharedApplication().setStatusBarHidden(true);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void TDXVCWardrobe::backClick() {
    UIApplication::sharedApplication().setStatusBarHidden(false);
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false, false);
        nav->popViewController(true);
    }
}

void TDXVCWardrobe::setupData() {
    shelves = {
        {{"ic_wardrobe_coat1", 1}, {"ic_wardrobe_coat2", 4}, {"ic_wardrobe_coat3", 3}},
        {{"ic_wardrobe_trousers1", 1}, {"ic_wardrobe_trousers2", 4}},
        {{"ic_wardrobe_dress1", 1}, {"ic_wardrobe_dress2", 4}},
        {{"ic_wardrobe_other1", 1}, {"ic_wardrobe_other2", 4}},
        {{"ic_wardrobe_shoes1", 1}},
    };
}

void TDXVCWardrobe::setup() {
    setIsPopGuestureEnable(false);
    view()->setBackgroundColor(wardrobeColor("#99c9cf"));
    const double ws = tdxw::screenWidth(), hs = tdxw::screenHeight();
    const double W = cabinetWidth(), x0 = cabinetX(), T = headerHeight(), F = footerHeight();
    auto header =
        wardrobePiece(*view(), CGRect{{x0, 0}, {W, T}}, imageWithFileName("ic_wardrobe_header"));
    header->setBackgroundColor(wardrobeColor("#96cad0"));

    auto me = TDXDataText::initWithCode(TDXClientEnv::loginAccountCode(), std::string());
    auto icon = std::make_shared<UIButton>(CGRect{{(ws - 38) / 2, T - 60}, {38, 38}});
    setImageDataText(*icon, me);
    icon->layer().cornerRadius = 19;
    icon->setClipsToBounds(true);
    view()->addSubview(icon);
    auto name = TDXRichTextView::initWithTDXDataText(me, nullptr,
                                                     CGRect{{x0, icon->frame().maxY()}, {W, 25}});
    name->font = tdxw::theme().font_Content();
    name->textColor = wardrobeColor("4a7177");
    name->textAlignment = static_cast<int64_t>(NSTextAlignment::Center);
    name->redrawViewWithTDXDataText(me);
    view()->addSubview(name);

    std::weak_ptr<TDXVCWardrobe> weak = std::static_pointer_cast<TDXVCWardrobe>(sharedController());
    auto back = std::make_shared<UIButton>(CGRect{{15, 15}, {35, 35}});
    back->setImage(imageWithFileName("ic_wardrobe_btnBack"), UIControlStateNormal);
    back->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->backClick();
    });
    view()->addSubview(back);
    auto shop = std::make_shared<UIButton>(CGRect{{ws - 50, 15}, {35, 35}});
    shop->setImage(imageWithFileName("ic_wardrobe_btnShop"), UIControlStateNormal);
    shop->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->displayClick();
    });
    view()->addSubview(shop);

    auto band = std::make_shared<UIView>(CGRect{{0, hs - F}, {ws, F}});
    band->setBackgroundColor(wardrobeColor("#06546d"));
    view()->addSubview(band);
    wardrobePiece(*view(), CGRect{{x0, hs - F}, {W, F}}, imageWithFileName("ic_wardrobe_footer"));

    const double B = hs - F;
    auto vertical = imageWithFileName("ic_wardrobe_vertical");
    auto horizontal = imageWithFileName("ic_wardrobe_horizontal");
    auto capsV = [](const std::shared_ptr<UIImage>& i) {
        return i ? i->resizableImageWithCapInsets(UIEdgeInsets{32, 0, 32, 0}) : nullptr;
    };
    auto capsH = [](const std::shared_ptr<UIImage>& i) {
        return i ? i->resizableImageWithCapInsets(UIEdgeInsets{0, 9, 0, 9}) : nullptr;
    };
    auto left = wardrobePiece(*view(), CGRect{{x0, T}, {15, B - T}}, capsV(vertical));
    auto top = wardrobePiece(*view(), CGRect{{x0, T}, {W, 12}}, capsH(horizontal));
    auto right = wardrobePiece(*view(), CGRect{{x0 + W - 15, T}, {15, B - T}},
                               capsV(TDXCentreDraw::mirrored(vertical, true)));
    auto bottom = wardrobePiece(*view(), CGRect{{x0, B - 12}, {W, 12}},
                                capsH(TDXCentreDraw::mirrored(horizontal, false)));

    tableView =
        std::make_shared<UITableView>(CGRect{{left->frame().maxX(), top->frame().maxY()},
                                             {right->frame().origin.x - left->frame().maxX(),
                                              bottom->frame().origin.y - top->frame().maxY()}});
    tableView->setBackgroundColor(wardrobeColor("#487277"));
    tableView->separatorStyle = UITableViewCellSeparatorStyle::None;
    auto self = std::static_pointer_cast<TDXVCWardrobe>(sharedController());
    tableView->dataSource = std::static_pointer_cast<UITableViewDataSource>(self);
    tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    view()->addSubview(tableView);
}

std::shared_ptr<UITableViewCell> TDXVCWardrobe::cellForRow(UITableView& tv, NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVWardrobeCell>(TDXVWardrobeCell::kReuse);
    if (!cell) {
        cell = std::make_shared<TDXVWardrobeCell>();
        cell->setup();
    }
    cell->cellDelegate = std::static_pointer_cast<TDXVWardrobeCellDelegate>(
        std::static_pointer_cast<TDXVCWardrobe>(sharedController()));
    const size_t row = static_cast<size_t>(ip.row);
    cell->refreshCell(row + 1 == shelves.size(),
                      row < shelves.size() ? shelves[row] : TDXWardrobeShelf{});
    return cell;
}

void TDXVCWardrobe::didSelectTableItem(TDXVWardrobeCell&, TDXVWardrobeCollectionCell&) {
    auto vc = TDXScreenRegistry::create("TDXVCWardrobeDisplay");
    if (auto* nav = navigationController()) nav->pushViewController(vc, true);
}
