#include "client/contacts/picture/TDXVCFriendsPicture.h"

#include <algorithm>
#include <random>
#include <string>

#include "client/contacts/TDXDataFriend.h"
#include "client/contacts/TDXLAPIFriends.h"
#include "client/contacts/picture/TDXFishDiagramPages.h"
#include "client/contacts/picture/TDXLModePicture.h"
#include "client/contacts/picture/TDXVCExploitDetail.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "client/games/pictures/diagram/TDXVDiagramView.h"
#include "client/games/pictures/map/TDXVPictureMapView.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kCellIdentifier = "cellIdentifier";
constexpr double kBarHeight = 44;
constexpr double kShelfTop = 120;
constexpr double kAnimation = 0.3;

std::shared_ptr<pf::UIImage> named(const char* name) {
    return imageWithFileName(name);
}

}  // namespace

// ---- button

void TDXVYutuCustomButton::layoutSubviews() {
    pf::UIButton::layoutSubviews();
    if (auto* image = imageView()) {
        // The image is scaled into its rect, whatever its own size.
        image->setContentMode(pf::UIViewContentMode::ScaleToFill);
        image->setFrame(imageRectForContentRect(bounds()));
    }
}

// ---- bookshelf cell

void TDXVOmenCollectionViewCell::setupData(const std::shared_ptr<TDXDataCell>& data) {
    data_ = data;
    setNeedsLayout();
    setNeedsDisplay();
}

void TDXVOmenCollectionViewCell::drawRect(pf::CGContext& ctx, const pf::CGRect&) {
    const pf::CGSize size = bounds().size;
    if (!data_ || size.width <= 0 || size.height <= 0) return;
    auto image = std::static_pointer_cast<pf::UIImage>(data_->content);
    if (!image) {
        pf::UIGraphicsBeginImageContextWithOptions(size, false, pf::UIScreen::mainScreen().scale());
        if (auto* off = pf::UIGraphicsGetCurrentContext()) drawPiece(*off, size.width, size.height);
        image = pf::UIGraphicsGetImageFromCurrentImageContext();
        pf::UIGraphicsEndImageContext();
        data_->content = image;
    }
    if (image) ctx.drawImage(*image, pf::CGRect{0, 0, image->size().width, image->size().height});
}

void TDXVOmenCollectionViewCell::drawPillar(pf::CGContext& ctx, double y0, double w,
                                            double h) const {
    ctx.setFillColor(colorWithARGBString("#895438"));
    const double groove0 = row == 0 ? y0 + 45 : y0;
    std::vector<double> grooves;
    switch (position) {
        case 0:
            ctx.fillRect(pf::CGRect{0, y0, 14, h});
            grooves = {1.25, 5.5, 9.75};
            break;
        case 1:
            ctx.fillRect(pf::CGRect{1, y0, 13, h});
            grooves = {2, 6, 10};
            break;
        default:
            ctx.fillRect(pf::CGRect{1, y0, 13, h});
            ctx.fillRect(pf::CGRect{w - 14, y0, 14, h});
            grooves = {2, 6, 10, w - 12.75, w - 8.5, w - 4.25};
            break;
    }
    ctx.setFillColor(colorWithARGBString("#533030"));
    for (double x : grooves) {
        const pf::CGRect g{x, groove0, 3, h};
        if (row == 0)
            ctx.fillPath(pf::UIBezierPath::bezierPathWithRoundedRect(
                g, pf::UIRectCornerTopLeft | pf::UIRectCornerTopRight, pf::CGSize{1.5, 1.5}));
        else
            ctx.fillRect(g);
    }
}

void TDXVOmenCollectionViewCell::drawPiece(pf::CGContext& ctx, double w, double h) const {
    auto& theme = tdxw::theme();
    auto title = [&](const pf::CGRect& r) {
        pf::TextAttributes a;
        a.font = theme.font_21();
        a.foregroundColor = theme.color_ffffff();
        pf::NSParagraphStyle p;
        p.alignment = pf::NSTextAlignment::Center;
        a.paragraphStyle = p;
        ctx.drawText(pf::NSAttributedString("百科", a), r);
    };
    auto fill = [&](const char* colour, const pf::CGRect& r) {
        ctx.setFillColor(colorWithARGBString(colour));
        ctx.fillRect(r);
    };
    auto image = [&](const char* name, const pf::CGRect& r) {
        if (auto img = named(name)) ctx.drawImage(*img, r);
    };
    const pf::CGRect bottomLine{0, h - 0.5, w, 0.5};
    switch (row) {
        case 0:
            // The first stripe's colour text is not hexadecimal; the parser decides its colour.
            fill("#53sd1b", pf::CGRect{0, 0, w, 4});
            fill("#77442a", pf::CGRect{0, 4, w, 2});
            fill("#533030", pf::CGRect{0, 6, w, 35});
            title(pf::CGRect{15, 6, w - 15, 35});
            fill("#ca9f61", bottomLine);
            drawPillar(ctx, 6, w, h);
            if (position == 0) {
                image("ic_picture_baike_left", pf::CGRect{0, 6, 15, 40});
            } else if (position == 1) {
                image("ic_picture_baike_mid", pf::CGRect{0, 6, 15, 40});
            } else {
                image("ic_picture_baike_right", pf::CGRect{w - 15, 6, 15, 40});
                image("ic_picture_baike_mid", pf::CGRect{0, 6, 15, 40});
            }
            break;
        case 1: {
            fill("#533030", pf::CGRect{0, 4, w, 11});
            const double l = position == 2 ? w - 56 : w - 41;
            auto tag = pf::UIBezierPath::bezierPathWithRect(pf::CGRect{0, 0, w, 4});
            tag.appendPath(pf::UIBezierPath::bezierPathWithRoundedRect(
                pf::CGRect{28, 4, l, 24}, pf::UIRectCornerBottomLeft | pf::UIRectCornerBottomRight,
                pf::CGSize{5, 5}));
            ctx.setFillColor(colorWithARGBString("#895438"));
            ctx.fillPath(tag);
            title(pf::CGRect{28, 0, l, 24});
            fill("#ca9f61", bottomLine);
            drawPillar(ctx, 0, w, h);
            break;
        }
        default: {
            fill("#794b3c", pf::CGRect{0, 0, 1, h});
            const double d = position == 2 ? (w - 30) / 2 : (w - 15) / 2;
            image("ic_picture_baike_door", pf::CGRect{14, 0, d, h});
            image("ic_picture_baike_door", pf::CGRect{d + 15, 0, d + 1, h});
            drawPillar(ctx, 0, w, h);
            fill("#ca9f61", bottomLine);
            break;
        }
    }
}

// ---- screen

void TDXVCFriendsPicture::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCFriendsPicture>(); });
    TDXScreenRegistry::registerClass(TDXVCExploitDetail::kClassName,
                                     [] { return std::make_shared<TDXVCExploitDetail>(); });
}

std::weak_ptr<TDXVCFriendsPicture> TDXVCFriendsPicture::me() {
    return std::static_pointer_cast<TDXVCFriendsPicture>(sharedController());
}

void TDXVCFriendsPicture::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Openers by class name hand the type over in the parameters.
    if (mDicParam) {
        auto it = mDicParam->find("pictureType");
        if (it != mDicParam->end())
            if (auto* t = std::any_cast<int32_t>(&it->second)) pictureType = *t;
    }
    setup();
    setupData();
}

void TDXVCFriendsPicture::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, true);
    pf::UIApplication::sharedApplication().setStatusBarHidden(true);
}

void TDXVCFriendsPicture::viewWillDisappear(bool animated) {
    TDXViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    pf::UIApplication::sharedApplication().setStatusBarHidden(false);
}

void TDXVCFriendsPicture::setup() {
    auto self = me().lock();
    auto tap = std::make_shared<pf::UITapGestureRecognizer>();
    std::weak_ptr<TDXVCFriendsPicture> weak = self;
    tap->addAction([weak](pf::UIGestureRecognizer& g) {
        if (auto s = weak.lock()) s->gestureHandle(g);
    });
    tap->delegate = std::static_pointer_cast<pf::UIGestureRecognizerDelegate>(self);
    view()->addGestureRecognizer(tap);

    if (pictureType == 0) {
        std::random_device rd;
        pictureType = int32_t{1} << std::uniform_int_distribution<int>(0, 11)(rd);
    }

    const pf::CGRect bounds = view()->bounds();
    if (pictureType == kTypeBookshelf) {
        auto layout = std::make_shared<pf::UICollectionViewFlowLayout>();
        layout->scrollDirection = pf::UICollectionViewScrollDirection::Vertical;
        layout->minimumLineSpacing = 0;
        layout->minimumInteritemSpacing = 0;
        layout->sectionInset = pf::UIEdgeInsets{0, 0, 0, 0};
        auto grid = std::make_shared<pf::UICollectionView>(
            pf::CGRect{0, kShelfTop, tdxw::screenWidth(), tdxw::screenHeight() - kShelfTop},
            layout);
        grid->registerCell(kCellIdentifier,
                           [] { return std::make_shared<TDXVOmenCollectionViewCell>(); });
        grid->dataSource = std::static_pointer_cast<pf::UICollectionViewDataSource>(self);
        grid->setDelegate(std::static_pointer_cast<pf::UICollectionViewDelegateFlowLayout>(self));
        grid->showsVerticalScrollIndicator = false;
        grid->setBackgroundColor(colorWithARGBString("#895438"));
        view()->setBackgroundColor(colorWithARGBString("#895438"));
        mainView_ = grid;
    } else {
        auto diagram = TDXVDiagramView::make(bounds);
        diagram->setPictureType(pictureType);
        diagram->setController(self);
        diagram->setupData(nullptr);
        mainView_ = diagram;
    }

    pageScroll_ = TDXPageFishDiagram::initWithFrame(bounds);
    pageScroll_->setBackgroundColor(pf::UIColor::clearColor());
    pageScroll_->datasource = std::static_pointer_cast<TDXPageScrollViewDatasource>(self);
    pageScroll_->setMainView(mainView_);
    view()->addSubview(pageScroll_);
}

void TDXVCFriendsPicture::addFriends(const std::vector<std::shared_ptr<TDXDataFriend>>& list) {
    for (const auto& f : list) {
        if (!f) continue;
        const bool known = std::any_of(friends_.begin(), friends_.end(), [&](const auto& g) {
            return g->playerCode == f->playerCode;
        });
        if (!known) friends_.push_back(f);
    }
}

void TDXVCFriendsPicture::setupData() {
    friends_.clear();
    models_.clear();
    modelOrder_.clear();
    auto weak = me();
    // Every answer (the device's, then the server's) adds the friends not yet listed.
    TDXLAPIFriends::friendGetListWithSign(
        0, [weak](const TDXFriendList& list, const TDXDataErrorPtr&) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->addFriends(list);
            if (s->pageScroll_) s->pageScroll_->reloadData();
            s->setupDataEx();
        });
    if (pictureType == kTypeBookshelf) {
        baike_.clear();
        for (int i = 0; i < kShelfRecords; ++i) baike_.push_back(std::make_shared<TDXDataCell>());
    }
}

std::shared_ptr<TDXLModePicture> TDXVCFriendsPicture::modelForPlayer(uint64_t code) const {
    auto it = models_.find(code);
    return it == models_.end() ? nullptr : it->second;
}

void TDXVCFriendsPicture::setupDataEx() {
    if (!pageScroll_) return;
    const int64_t p = pageScroll_->currentPage();
    const uint64_t code =
        p >= 0 && static_cast<size_t>(p) < friends_.size() ? friends_[size_t(p)]->playerCode : 0;
    // Kept by player code, so a page whose friend changed (a later answer, a fast swipe)
    // never shows another friend's picture.
    auto model = modelForPlayer(code);
    if (!model) {
        model = TDXLModePicture::make(code, pictureType);
        models_[code] = model;
        modelOrder_.push_back(model);
    }
    if (pictureType == kTypeBookshelf) return;
    if (auto diagram = std::dynamic_pointer_cast<TDXVDiagramView>(mainView_))
        diagram->setupData(model);
}

int64_t TDXVCFriendsPicture::numberOfPage(TDXPageScrollView&) {
    return static_cast<int64_t>(friends_.size());
}

std::shared_ptr<pf::UIView> TDXVCFriendsPicture::viewForPage(TDXPageScrollView& pager,
                                                             int64_t page) {
    auto v = pager.dequeueReusableView<TDXVFishDiagramReuseView>();
    if (!v)
        v = TDXVFishDiagramReuseView::make(
            pf::CGRect{0, 0, tdxw::screenWidth(), isThreeAndHalfInchScreen() ? 90.0 : 120.0});
    v->controller = std::static_pointer_cast<TDXViewController>(sharedController());
    v->setDiagramType(pictureType);
    v->setupData(page >= 0 && static_cast<size_t>(page) < friends_.size() ? friends_[size_t(page)]
                                                                          : nullptr);
    return v;
}

void TDXVCFriendsPicture::pageChangeToIndex(TDXPageScrollView&, int64_t) {
    setupDataEx();
}

// ---- top bar

bool TDXVCFriendsPicture::shouldReceiveTouch(pf::UIGestureRecognizer&, const pf::UITouch& touch) {
    if (pictureType == kTypeBookshelf) return touch.locationInView(view().get()).y <= kShelfTop;
    if (pictureType == TDXPictureType::BailuChina) {
        auto hit = touch.view.lock();
        return !dynamic_cast<TDXVPictureMapView*>(hit.get());
    }
    return true;
}

void TDXVCFriendsPicture::gestureHandle(pf::UIGestureRecognizer&) {
    if (isTopShow_)
        hideTopView();
    else
        showTopView();
    isTopShow_ = !isTopShow_;
}

void TDXVCFriendsPicture::showTopView() {
    const double w = tdxw::screenWidth();
    auto self = me().lock();
    auto bar = std::make_shared<pf::UIView>(pf::CGRect{0, -kBarHeight, w, kBarHeight});
    bar->setBackgroundColor(pf::UIColor::blackColor().colorWithAlphaComponent(0.45));
    bar->setTag(kTagTopBar);
    view()->addSubview(bar);

    auto back = std::make_shared<pf::UIButton>(pf::CGRect{0, 5, 60, 34}, pf::UIButtonType::Custom);
    back->setImage(named("ic_navi_back"), pf::UIControlStateNormal);
    back->setTag(kTagBack);
    back->setBackgroundColor(pf::UIColor::redColor());
    back->addTarget(self, &TDXVCFriendsPicture::backClicked, pf::UIControlEventTouchUpInside);
    bar->addSubview(back);
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_shared<TDXVYutuCustomButton>(
            pf::CGRect{w - kBarHeight * (i + 1), 5, 34, 34}, pf::UIButtonType::Custom);
        b->setImage(named("ic_branch_yuzhuang"), pf::UIControlStateNormal);
        b->setBackgroundColor(pf::UIColor::clearColor());
        b->setTag(kTagDetail + i);
        b->addTarget(self, &TDXVCFriendsPicture::buttonClicked, pf::UIControlEventTouchUpInside);
        bar->addSubview(b);
    }
    std::weak_ptr<pf::UIView> weakBar = bar;
    pf::UIView::animate(kAnimation, [weakBar, w] {
        if (auto b = weakBar.lock()) b->setFrame(pf::CGRect{0, 0, w, kBarHeight});
    });
}

void TDXVCFriendsPicture::hideTopView() {
    const double w = tdxw::screenWidth();
    for (auto& v : std::vector<std::shared_ptr<pf::UIView>>(view()->subviews())) {
        if (v->tag() != kTagTopBar) continue;
        std::weak_ptr<pf::UIView> weakBar = v;
        pf::UIView::animate(
            kAnimation,
            [weakBar, w] {
                if (auto b = weakBar.lock()) b->setFrame(pf::CGRect{0, -kBarHeight, w, kBarHeight});
            },
            [weakBar](bool) {
                if (auto b = weakBar.lock()) b->removeFromSuperview();
            });
    }
}

void TDXVCFriendsPicture::buttonClicked(pf::UIControl&) {
    if (auto* nav = navigationController())
        nav->pushViewController(std::make_shared<TDXVCExploitDetail>(), true);
}

void TDXVCFriendsPicture::backClicked(pf::UIControl&) {
    pullBack();
}

// ---- bookshelf grid

std::shared_ptr<pf::UICollectionViewCell> TDXVCFriendsPicture::cellForItem(pf::UICollectionView& cv,
                                                                           pf::NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVOmenCollectionViewCell>(kCellIdentifier, ip);
    if (!cell) return std::make_shared<pf::UICollectionViewCell>();
    const int64_t i = ip.row;
    cell->row = i <= 2 ? 0 : i <= 20 ? 1 : 2;
    cell->position = static_cast<uint8_t>(i % 3);
    cell->setBackgroundColor(colorWithARGBString("#351919"));
    cell->setupData(i >= 0 && static_cast<size_t>(i) < baike_.size() ? baike_[size_t(i)] : nullptr);
    return cell;
}

std::optional<pf::CGSize> TDXVCFriendsPicture::sizeForItem(pf::UICollectionView&,
                                                           pf::UICollectionViewLayout&,
                                                           pf::NSIndexPath ip) {
    const double w = (tdxw::screenWidth() - 15) / 3 + (ip.row % 3 == 2 ? 15 : 0);
    const double h = ip.row <= 20 ? tdxw::screenHeight() / 5 - 24 : 60;
    return pf::CGSize{w, h};
}

void TDXVCFriendsPicture::didSelectItem(pf::UICollectionView&, pf::NSIndexPath ip) {
    TDXHUD::showWithText("select:" + std::to_string(ip.row));
}

void TDXVCFriendsPicture::cleanSelf() {
    if (hadCleaned()) return;
    if (auto diagram = std::dynamic_pointer_cast<TDXVDiagramView>(mainView_)) diagram->teardown();
    if (mainView_) mainView_->removeFromSuperview();
    mainView_.reset();
    if (pageScroll_) {
        pageScroll_->delegate.reset();
        pageScroll_->datasource.reset();
        pageScroll_->removeFromSuperview();
        pageScroll_.reset();
    }
    friends_.clear();
    models_.clear();
    modelOrder_.clear();
    baike_.clear();
    TDXViewController::cleanSelf();
}
