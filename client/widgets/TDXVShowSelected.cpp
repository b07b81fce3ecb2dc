#include "client/widgets/TDXVShowSelected.h"

#include <algorithm>

#include "client/core/TDXData.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/context.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

TDXVShowSelected::IconText& TDXVShowSelected::iconText() {
    static IconText f;
    return f;
}

struct TDXVShowSelected::Source : UICollectionViewDataSource, UICollectionViewDelegate {
    TDXVShowSelected* owner = nullptr;
    int64_t numberOfItems(UICollectionView&, int64_t) override {
        return int64_t(owner->records_.size());
    }
    std::shared_ptr<UICollectionViewCell> cellForItem(UICollectionView& cv,
                                                      NSIndexPath ip) override {
        auto cell = cv.dequeueReusableCell("cellIdentifier", ip);
        if (!cell) return std::make_shared<UICollectionViewCell>();
        UIView* content = cell->contentView();
        while (!content->subviews().empty()) content->subviews().back()->removeFromSuperview();
        double s = owner->itemSide();
        auto icon = std::make_shared<UIImageView>(CGRect(0, 0, s, s));
        icon->setBackgroundColor(tdxw::theme().color_d7d7d7());
        icon->layer().cornerRadius = 3;
        icon->setClipsToBounds(true);
        if (ip.row >= 0 && size_t(ip.row) < owner->records_.size() && iconText()) {
            if (auto text = iconText()(*owner->records_[size_t(ip.row)]))
                setImageDataText(*icon, text);
        }
        content->addSubview(icon);
        return cell;
    }
    void didSelectItem(UICollectionView&, NSIndexPath ip) override {
        if (ip.row >= 0) owner->iconTapped(size_t(ip.row));
    }
};

std::shared_ptr<TDXVShowSelected> TDXVShowSelected::initWithFrame(const CGRect& frame) {
    auto v = std::make_shared<TDXVShowSelected>(frame);
    v->setup();
    return v;
}

TDXVShowSelected::TDXVShowSelected(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(tdxw::theme().color_Bg_VC());
}

TDXVShowSelected::~TDXVShowSelected() {
    records_.clear();
    if (collection_) {
        collection_->dataSource.reset();
        collection_->setDelegate(nullptr);
        collection_->removeFromSuperview();
    }
}

double TDXVShowSelected::itemSide() const {
    return tdxw::isLargeScreen() ? 43 : 40;
}

double TDXVShowSelected::contentWidth() const {
    return double(records_.size()) * (itemSide() + 12) + 12;
}

void TDXVShowSelected::setup() {
    auto& t = tdxw::theme();
    double h = bounds().size.height;
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->itemSize = {itemSide(), itemSide()};
    layout->minimumInteritemSpacing = 12;
    layout->minimumLineSpacing = 12;
    layout->scrollDirection = UICollectionViewScrollDirection::Horizontal;
    layout->sectionInset = {(h - itemSide()) / 2, 12, (h - itemSide()) / 2, 12};
    collection_ = std::make_shared<UICollectionView>(CGRect(0, 0, tdxw::screenWidth(), h), layout);
    collection_->setBackgroundColor(UIColor::clearColor());
    collection_->showsHorizontalScrollIndicator = false;
    collection_->setClipsToBounds(true);
    collection_->registerCell("cellIdentifier",
                              [] { return std::make_shared<UICollectionViewCell>(); });
    source_ = std::make_shared<Source>();
    source_->owner = this;
    collection_->dataSource = source_;
    collection_->setDelegate(source_);
    addSubview(collection_);
    double cw = collection_->bounds().size.width;
    UIColor bg = t.color_Bg_VC();
    UIColor fade = colorWithARGBString("#eeeeee", 0);
    for (bool left : {true, false}) {
        auto g = CAGradientLayer::layer();
        g->frame = CGRect(left ? 0 : cw - 12, 0.5, 12, h - 0.5);
        g->startPoint = {0, 0.5};
        g->endPoint = {1, 0.5};
        g->colors = left ? std::vector<UIColor>{bg, fade} : std::vector<UIColor>{fade, bg};
        layer().addSublayer(g);
    }
}

void TDXVShowSelected::scrollToNewest(double seconds) {
    double cw = collection_->bounds().size.width;
    double w = contentWidth();
    if (w <= cw) return;
    auto cv = collection_;
    UIView::animate(seconds, [cv, w, cw] { cv->setContentOffset({w - cw, 0}); });
}

void TDXVShowSelected::updateSelData(const std::shared_ptr<TDXData>& record) {
    if (!record) return;
    auto it = std::find(records_.begin(), records_.end(), record);
    if (it != records_.end()) {
        int64_t row = it - records_.begin();
        records_.erase(it);
        collection_->deleteItems({NSIndexPath::forItem(row, 0)});
        return;
    }
    records_.push_back(record);
    collection_->insertItems({NSIndexPath::forItem(int64_t(records_.size()) - 1, 0)});
    scrollToNewest(0.2);
}

void TDXVShowSelected::updateWithArray(const Records* records) {
    if (!records || records == &records_) {
        records_.clear();
        collection_->reloadData();
        return;
    }
    auto chosen = [this](const std::shared_ptr<TDXData>& r) {
        return std::find(records_.begin(), records_.end(), r) != records_.end();
    };
    if (!records->empty() && chosen(records->front())) {
        records_.erase(std::remove_if(records_.begin(), records_.end(),
                                      [&](auto& r) {
                                          return std::find(records->begin(), records->end(), r) !=
                                                 records->end();
                                      }),
                       records_.end());
    } else {
        // A group may hold records chosen one by one before; they stay once.
        for (auto& r : *records)
            if (r && !chosen(r)) records_.push_back(r);
    }
    collection_->reloadData();
    scrollToNewest(0.15);
}

void TDXVShowSelected::iconTapped(size_t index) {
    auto d = delegate_.lock();
    if (!d || index >= records_.size()) return;
    auto record = records_[index];
    record->isSelected = false;
    updateSelData(record);
    d->dataRemoved(record);
}

void TDXVShowSelected::drawRect(CGContext& ctx, const CGRect&) {
    ctx.setFillColor(tdxw::theme().color_Title());
    ctx.fillRect(CGRect(0, 0, tdxw::screenWidth(), 0.5));
}
