#include "client/contacts/charms/TDXVCSachetShow.h"

#include <cmath>

#include "client/contacts/charms/TDXCharmNames.h"
#include "client/contacts/charms/TDXVDisplayContent.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kShowReuse = "CellIdentifier";

bool bigScreen() {
    return pf::UIScreen::mainScreen().scale() > 2;
}

double showScreenWidth() {
    return pf::UIScreen::mainScreen().bounds().size.width;
}

}  // namespace

std::string TDXCharmTotals::text() const {
    return std::to_string(pieces) + "个/共" + std::to_string(grams) + "g";
}

pf::CGSize TDXVSachetShowCell::getItemSize() {
    const auto mode = pf::UIScreen::mainScreen().currentMode().size;
    const int n = (mode.width == 1242 && mode.height == 2208) ? 4 : 3;
    const double w = showScreenWidth();
    return pf::CGSize{w / n, static_cast<double>(static_cast<int64_t>(w) / n)};
}

TDXVSachetShowCell::TDXVSachetShowCell(const pf::CGRect& frame) : pf::UICollectionViewCell(frame) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double s = bigScreen() ? 63 : 60;
    const double cellW = getItemSize().width;
    imgVIcon_ =
        std::make_shared<pf::UIImageView>(pf::CGRect((cellW - s) / 2, (cellW - s) / 2, s, s));
    imgVIcon_->setImage(imageWithFileName("ic_basket_harvest_level_0"));
    contentView()->addSubview(imgVIcon_);
    const double nameY = imgVIcon_->frame().origin.y + s + 12;
    labName_ = std::make_shared<pf::UILabel>(pf::CGRect(20, nameY, bigScreen() ? 50 : 47, 15));
    labName_->setTextAlignment(pf::NSTextAlignment::Right);
    labName_->setTextColor(theme.color_Title());
    labName_->setFont(theme.font_Notify());
    contentView()->addSubview(labName_);
    const auto nf = labName_->frame();
    labCount_ = std::make_shared<pf::UILabel>(
        pf::CGRect(nf.origin.x + nf.size.width + 4, nf.origin.y, 15, 15));
    labCount_->layer().cornerRadius = 7.5;
    labCount_->setClipsToBounds(true);
    labCount_->setTextColor(pf::UIColor::whiteColor());
    labCount_->setFont(pf::UIFont::boldSystemFontOfSize(13));
    labCount_->setTextAlignment(pf::NSTextAlignment::Center);
    contentView()->addSubview(labCount_);
}

void TDXVSachetShowCell::setupData(const TDXSymbolPtr& symbol) {
    symbol_ = symbol;
    if (!symbol) return;
    std::optional<pf::UIColor> color;
    labName_->setText(TDXCharmNames::getSymbolNameWithType(symbol->symbolType, &color));
    labCount_->setBackgroundColor(color);
    setImageDataText(*imgVIcon_,
                     TDXDataText::initWithCode(TDXCode::getFishCode(symbol->symbolType), ""));
    const uint16_t n = symbol->symbolSend ? symbol->symbolSend : symbol->symbolRecv;
    labCount_->setText(std::to_string(n));
}

void TDXVCSachetShow::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCSachetShow>(); });
}

void TDXVCSachetShow::viewDidLoad() {
    TDXVCSegmented::viewDidLoad();
    navTitle = "贴符详情";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCSachetShow::addPageContent(const std::shared_ptr<pf::UIView>& page) {
    auto* area = scrollVContent();
    if (!area || !page) return;
    if (dynamic_cast<pf::UIScrollView*>(page.get())) {
        auto f = page->frame();
        page->setFrame(pf::CGRect(f.origin.x, f.origin.y, f.size.width,
                                  area->bounds().size.height - (kTotalsHeight + 64)));
    }
    area->addSubview(page);
}

std::shared_ptr<pf::UICollectionView> TDXVCSachetShow::makeGrid(int index) {
    const double w = showScreenWidth();
    auto* area = scrollVContent();
    const double areaH = area ? area->bounds().size.height : 0;
    auto layout = std::make_shared<pf::UICollectionViewFlowLayout>();
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    layout->sectionInset = pf::UIEdgeInsets{0, 0, 0, 0};
    layout->itemSize = TDXVSachetShowCell::getItemSize();
    auto grid = std::make_shared<pf::UICollectionView>(
        pf::CGRect(index * w, kTotalsHeight, w, areaH - kTotalsHeight), layout);
    grid->setContentInset(pf::UIEdgeInsets{0, 0, 10, 0});
    grid->setBackgroundColor(pf::UIColor::whiteColor());
    grid->alwaysBounceVertical = true;
    grid->registerCell(kShowReuse, [] { return std::make_shared<TDXVSachetShowCell>(); });
    auto self = std::dynamic_pointer_cast<TDXVCSachetShow>(sharedController());
    grid->dataSource = std::static_pointer_cast<pf::UICollectionViewDataSource>(self);
    grid->setDelegate(std::static_pointer_cast<pf::UICollectionViewDelegateFlowLayout>(self));
    attachEmptyDataSet(*grid);
    return grid;
}

void TDXVCSachetShow::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double w = showScreenWidth();
    if (pageType == 0)
        setArrSegment({"赠出鱼符", "收获鱼符"});
    else
        setArrSegment({""});
    for (int i = 0; i < 2; ++i) {
        auto label = std::make_shared<pf::UILabel>(pf::CGRect(i * w, 0, w, kTotalsHeight));
        label->setTextAlignment(pf::NSTextAlignment::Center);
        label->setFont(theme.font_Content());
        label->setTextColor(theme.color_Content());
        label->setBackgroundColor(theme.color_Bg_VC());
        addPageContent(label);
        auto grid = makeGrid(i);
        addPageContent(grid);
        (i == 0 ? grantNumView_ : harvestNumView_) = label;
        (i == 0 ? collectionGrant_ : collectionHarvest_) = grid;
    }
    if (pageType != 0) setPageContent();
    showEmptyView = true;
}

void TDXVCSachetShow::setPageContent() {
    if (auto* area = scrollVContent()) {
        auto f = area->frame();
        area->setFrame(
            pf::CGRect(f.origin.x, f.origin.y + kTotalsHeight, f.size.width, f.size.height));
    }
    if (auto grant = collectionGrant_.lock()) {
        auto f = grant->frame();
        grant->setFrame(pf::CGRect(f.origin.x, 0, f.size.width, f.size.height));
    }
    if (auto harvest = collectionHarvest_.lock()) {
        harvest->dataSource.reset();
        harvest->setDelegate(nullptr);
        harvest->removeFromSuperview();
    }
    collectionHarvest_.reset();
    if (auto l = grantNumView_.lock()) l->setHidden(true);
    if (auto l = harvestNumView_.lock()) l->setHidden(true);
    auto banner = TDXVDisplayContent::initWithFrame(pf::CGRect(0, 64, showScreenWidth(), 62));
    banner->setBackgroundColor(pf::UIColor::whiteColor());
    view()->addSubview(banner);
}

void TDXVCSachetShow::setupData() {
    mArrSend.clear();
    mArrRecv.clear();
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCSachetShow> weak =
        std::dynamic_pointer_cast<TDXVCSachetShow>(sharedController());
    auto done = [weak](const TDXSymbolList& list, const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        TDXNavigationItem::setLoading(s->navigationItem(), false);
        if (!e->succeed()) {
            TDXHUD::showWithType(2, e->errDesc());
            return;
        }
        if (s->pageType != 0) {
            s->mArrShow = list;
            if (auto g = s->collectionGrant_.lock()) g->reloadData();
            return;
        }
        s->fillExchange(list);
    };
    if (pageType == 0)
        TDXLAPIFriends::friendSymbolDetail(playerCode, done);
    else
        TDXLAPIFriends::friendSymbolShow(playerCode, done);
}

void TDXVCSachetShow::fillExchange(const TDXSymbolList& list) {
    sendTotals = {};
    recvTotals = {};
    mArrSend.clear();
    mArrRecv.clear();
    for (const auto& r : list) {
        if (!r) continue;
        if (r->symbolSend > 0) {
            mArrSend.push_back(r);
            sendTotals.pieces += r->symbolSend;
            sendTotals.grams += r->weightSend();
        }
        if (r->symbolRecv > 0) {
            mArrRecv.push_back(r);
            recvTotals.pieces += r->symbolRecv;
            recvTotals.grams += r->weightRecv();
        }
    }
    if (auto g = collectionGrant_.lock()) g->reloadData();
    if (auto g = collectionHarvest_.lock()) g->reloadData();
    if (auto l = grantNumView_.lock()) l->setText(mArrSend.empty() ? "" : sendTotals.text());
    if (auto l = harvestNumView_.lock()) l->setText(mArrRecv.empty() ? "" : recvTotals.text());
}

const TDXSymbolList* TDXVCSachetShow::listOf(pf::UICollectionView& cv) const {
    if (&cv == collectionGrant()) return pageType != 0 ? &mArrShow : &mArrSend;
    if (&cv == collectionHarvest()) return &mArrRecv;
    return nullptr;
}

int64_t TDXVCSachetShow::numberOfItems(pf::UICollectionView& cv, int64_t) {
    const auto* l = listOf(cv);
    return l ? static_cast<int64_t>(l->size()) : 0;
}

std::shared_ptr<pf::UICollectionViewCell> TDXVCSachetShow::cellForItem(pf::UICollectionView& cv,
                                                                       pf::NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVSachetShowCell>(kShowReuse, ip);
    if (!cell) cell = std::make_shared<TDXVSachetShowCell>();
    const auto* l = listOf(cv);
    if (l && ip.row >= 0 && static_cast<size_t>(ip.row) < l->size())
        cell->setupData((*l)[static_cast<size_t>(ip.row)]);
    return cell;
}

std::optional<pf::CGSize> TDXVCSachetShow::sizeForItem(pf::UICollectionView&,
                                                       pf::UICollectionViewLayout&,
                                                       pf::NSIndexPath) {
    return TDXVSachetShowCell::getItemSize();
}

std::shared_ptr<pf::NSAttributedString> TDXVCSachetShow::titleForEmptyDataSet(
    pf::UIScrollView& list) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    std::string title = "暂无鱼符";
    if (pageType == 0)
        title = &list == collectionHarvest() ? "好友还未赠予您鱼符哦，\n去多多互动吧！"
                                             : "您还未赠予好友鱼符哦，\n去多多互动吧！";
    pf::TextAttributes a;
    a.font = theme.font_Content();
    a.foregroundColor = theme.color_Content();
    pf::NSParagraphStyle p;
    p.alignment = pf::NSTextAlignment::Center;
    a.paragraphStyle = p;
    return std::make_shared<pf::NSAttributedString>(title, a);
}

std::shared_ptr<pf::UIImage> TDXVCSachetShow::imageForEmptyDataSet(pf::UIScrollView&) {
    return imageWithFileName("ic_symbol_empty_show");
}

void TDXVCSachetShow::cleanSelf() {
    if (hadCleaned()) return;
    for (auto* w : {&collectionGrant_, &collectionHarvest_}) {
        if (auto g = w->lock()) {
            g->dataSource.reset();
            g->setDelegate(nullptr);
        }
        w->reset();
    }
    mArrSend.clear();
    mArrRecv.clear();
    mArrShow.clear();
    TDXVCSegmented::cleanSelf();
}
