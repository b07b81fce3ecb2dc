#include "client/feeds/brush/TDXTagListView.h"

#include <algorithm>

#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/font.h"
#include "platform/ui/CALayer.h"

using namespace pf;

namespace {

constexpr CGFloat kTagFontSize = 13;
constexpr CGFloat kTagMaxTextWidth = 200;
constexpr CGFloat kTagPadding = 20;

TDXThemeConfig& theme() {
    return TDXThemeConfig::sharedInstance();
}

}  // namespace

TDXTagListViewCell::TDXTagListViewCell() {
    layer().cornerRadius = 5;
    layer().borderWidth = 1;
    label_ = std::make_shared<UILabel>();
    label_->setFont(UIFont::systemFontOfSize(kTagFontSize));
    label_->setTextAlignment(NSTextAlignment::Center);
    paint(theme().color_999999());
    contentView()->addSubview(label_);
}

void TDXTagListViewCell::paint(const UIColor& color) {
    label_->setTextColor(color);
    layer().borderColor = color;
    setNeedsDisplay();
}

void TDXTagListViewCell::setupData(const std::shared_ptr<TDXDataLandTopic>& topic) {
    label_->setText(topic ? topic->topicDesc : std::string());
    if (!tint_) updateSelectStatus(topic && topic->isTopicSelected());
}

void TDXTagListViewCell::setTintColor(const std::optional<UIColor>& color) {
    if (!color || (tint_ && *tint_ == *color)) return;
    tint_ = color;
    paint(*color);
}

void TDXTagListViewCell::updateSelectStatus(bool selected) {
    paint(selected ? theme().color_16a8ef() : theme().color_999999());
}

void TDXTagListViewCell::prepareForReuse() {
    label_->setText("");
    isSelected = false;
}

void TDXTagListViewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    label_->setFrame(bounds());
}

std::shared_ptr<TDXTagListView> TDXTagListView::initWithFrame(const CGRect& frame) {
    auto v = std::make_shared<TDXTagListView>();
    v->setFrame(frame);
    v->setupUI();
    return v;
}

void TDXTagListView::setupUI() {
    setBackgroundColor(UIColor::whiteColor());
    layout_ = std::make_shared<TDXTagListViewFlowLayout>();
    auto cv = std::make_shared<UICollectionView>(bounds(), layout_);
    auto self = sharedAs<TDXTagListView>();
    cv->dataSource = self;
    cv->setDelegate(self);
    cv->setBackgroundColor(UIColor::clearColor());
    cv->registerCell(TDXTagListViewCell::kReuseIdentifier,
                     [] { return std::make_shared<TDXTagListViewCell>(); });
    addSubview(cv);
    cv_ = cv;
}

void TDXTagListView::layoutSubviews() {
    if (auto cv = cv_.lock()) cv->setFrame(bounds());
}

void TDXTagListView::setupData(const std::vector<std::shared_ptr<TDXDataLandTopic>>* topics) {
    mArrTopics = topics ? *topics : std::vector<std::shared_ptr<TDXDataLandTopic>>();
    reloadData();
}

void TDXTagListView::reloadData() {
    if (auto cv = cv_.lock()) cv->reloadData();
}

CGSize TDXTagListView::tagSizeFor(const std::string& text, CGFloat height) {
    const CGSize size = sizeWithFont(text, UIFont::systemFontOfSize(kTagFontSize));
    return CGSize{std::min(size.width, kTagMaxTextWidth) + kTagPadding, height};
}

int64_t TDXTagListView::numberOfItems(UICollectionView&, int64_t) {
    return static_cast<int64_t>(mArrTopics.size());
}

std::shared_ptr<UICollectionViewCell> TDXTagListView::cellForItem(UICollectionView& cv,
                                                                  NSIndexPath ip) {
    auto cell = cv.dequeue<TDXTagListViewCell>(TDXTagListViewCell::kReuseIdentifier, ip);
    const auto i = static_cast<size_t>(ip.item());
    if (cell && i < mArrTopics.size()) {
        if (tint_) cell->setTintColor(tint_);
        cell->setupData(mArrTopics[i]);
    }
    return cell;
}

std::optional<CGSize> TDXTagListView::sizeForItem(UICollectionView&, UICollectionViewLayout&,
                                                  NSIndexPath ip) {
    const auto i = static_cast<size_t>(ip.item());
    if (i >= mArrTopics.size() || !mArrTopics[i]) return std::nullopt;
    return tagSizeFor(mArrTopics[i]->topicDesc, layout_->itemSize.height);
}

void TDXTagListView::didSelectItem(UICollectionView& cv, NSIndexPath ip) {
    cv.deselectItem(ip, false);
    if (auto d = delegate_.lock()) d->tagListViewDidClickedIndex(*this, ip.item());
}

void TDXTagListView::layoutDidPrepareForContentSize(const CGSize& size) {
    if (auto d = delegate_.lock()) d->tagListViewDidPrepareContentSize(*this, size);
}
