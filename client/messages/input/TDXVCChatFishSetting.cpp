#include "client/messages/input/TDXVCChatFishSetting.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/UIHelper.h"
#include "client/messages/input/TDXFaceBoard.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/notification.h"

namespace {

// The screen in pixels: the five-column phone and the four-column one with wider separators.
bool screenIs(double pw, double ph) {
    auto b = TDXBundle::mainScreenBounds();
    double s = TDXBundle::mainScreenScale();
    return std::lround(b.width * s) == std::lround(pw) &&
           std::lround(b.height * s) == std::lround(ph);
}

double screenW() {
    return TDXBundle::mainScreenBounds().width;
}

}  // namespace

std::shared_ptr<TDXLModeChatMoreFish> modeWithFish(const TDXChatFishRecord& fish) {
    auto m = std::make_shared<TDXLModeChatMoreFish>();
    m->fishType = uint32_t(fish.code);
    m->fishWeight = fish.fishWeight;
    m->fishWeightMax = fish.fishWeightMax;
    m->fishVersion = fish.fishVersion;
    m->title = fish.name;
    m->eType = 102;
    return m;
}

// ---- cell ----

TDXVChatFishSettingCell::TDXVChatFishSettingCell(const pf::CGRect& frame)
    : pf::UICollectionViewCell(frame) {
    setup();
    auto bg = std::make_shared<pf::UIView>(bounds());
    bg->setBackgroundColor(pf::UIColor::whiteColor());
    setBackgroundView(bg);
    auto sel = std::make_shared<pf::UIView>(bounds());
    sel->setBackgroundColor(colorWithARGBString("#eeeeee"));
    setSelectedBackgroundView(sel);
}

int TDXVChatFishSettingCell::columnCount() {
    return screenIs(1242, 2208) ? 5 : 4;
}

void TDXVChatFishSettingCell::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    double w4 = std::floor(screenW() / columnCount());
    double line = lineHeightUsed(theme.font_Notify());
    icon_ = std::make_shared<pf::UIImageView>(pf::CGRect((w4 - 45) / 2, 3, 45, 45));
    icon_->setContentMode(pf::UIViewContentMode::ScaleAspectFit);
    icon_->setImage(imageWithFileName("ic_default_fish"));
    contentView()->addSubview(icon_);
    label_ = std::make_shared<pf::UILabel>(pf::CGRect(0, w4 - line - 10, w4, line));
    label_->setFont(theme.font_Notify());
    label_->setTextColor(theme.color_Content());
    label_->setTextAlignment(pf::NSTextAlignment::Center);
    contentView()->addSubview(label_);
    // The cell is captured raw: the recognizers live in its own content view.
    longGesture_ =
        std::make_shared<pf::UILongPressGestureRecognizer>([this](pf::UIGestureRecognizer& g) {
            if (g.state() != pf::UIGestureRecognizerState::Began) return;
            if (auto d = delegate.lock()) d->longClick(*this);
        });
    tapGesture_ = std::make_shared<pf::UITapGestureRecognizer>([this](pf::UIGestureRecognizer&) {
        if (auto d = delegate.lock()) d->tapClick(*this);
    });
    contentView()->addGestureRecognizer(longGesture_);
    contentView()->addGestureRecognizer(tapGesture_);
}

void TDXVChatFishSettingCell::setupData(const std::shared_ptr<TDXLModeChatMoreFish>& mode) {
    if (!mode) return;
    setImageDataText(*icon_, mode->nameText());
    setDataText(*label_, mode->nameText());
}

pf::CGSize TDXVChatFishSettingCell::getItemSize() {
    double sep = TDXThemeConfig::sharedInstance().height_Separate();
    int n = screenIs(1242, 2208) || screenIs(750, 1334) ? 5 : 4;
    int cols = columnCount();
    double w = (screenW() - n * sep) / cols;
    double h = screenIs(1242, 2208) ? w : std::floor(screenW() / cols);
    return {w, h};
}

// ---- header ----

TDXVChatFishHeader::TDXVChatFishHeader(const pf::CGRect& frame) : pf::UICollectionViewCell(frame) {
    auto& theme = TDXThemeConfig::sharedInstance();
    label_ = std::make_shared<pf::UILabel>(pf::CGRect(0, 0, screenW(), 44));
    label_->setBackgroundColor(pf::UIColor::whiteColor());
    label_->setTextAlignment(pf::NSTextAlignment::Center);
    label_->setFont(theme.font_Content());
    label_->setTextColor(theme.color_Content());
    auto line = std::make_shared<pf::UIView>(pf::CGRect(0, 43.5, screenW(), 0.5));
    line->setBackgroundColor(theme.color_Separate());
    label_->addSubview(line);
    addSubview(label_);
}

// ---- layout ----

std::vector<pf::UICollectionViewLayoutAttributes>
TDXVCChatFishSettingFlowLayout::layoutAttributesForElementsInRect(const pf::CGRect& rect) const {
    auto attrs = pf::UICollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    double sep = TDXThemeConfig::sharedInstance().height_Separate();
    double width = collectionViewContentSize().width;
    for (size_t i = 1; i < attrs.size(); ++i) {
        const pf::CGRect& prev = attrs[i - 1].frame;
        double x = prev.origin.x + prev.size.width + sep;
        if (x + attrs[i].frame.size.width < width) attrs[i].frame.origin.x = x;
    }
    return attrs;
}

// ---- screen ----

void TDXVCChatFishSetting::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] {
        auto s = std::make_shared<TDXVCChatFishSetting>();
        s->setIsFish(true);
        return s;
    });
}

TDXChatFishLibrary& TDXVCChatFishSetting::library() {
    static TDXChatFishLibrary l;
    return l;
}

void TDXVCChatFishSetting::viewDidLoad() {
    TDXVCSegmented::viewDidLoad();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string(isFish_ ? "我的鱼典库" : "情景"));
    setup();
    setupData();
}

void TDXVCChatFishSetting::setup() {
    use_ = collectionViewWith(0);
    notUse_ = collectionViewWith(1);
    addScrollVContent(use_);
    addScrollVContent(notUse_);
}

std::shared_ptr<pf::UICollectionView> TDXVCChatFishSetting::collectionViewWith(int64_t index) {
    double sep = TDXThemeConfig::sharedInstance().height_Separate();
    auto layout = std::make_shared<TDXVCChatFishSettingFlowLayout>();
    layout->minimumLineSpacing = sep;
    layout->minimumInteritemSpacing = sep;
    // Pages start at the top of their content: the page area's inset already clears the bars.
    pf::CGRect area = scrollVContent() ? scrollVContent()->bounds() : view()->bounds();
    auto cv = std::make_shared<pf::UICollectionView>(
        pf::CGRect(double(index) * screenW(), 0, area.size.width, area.size.height - 64), layout);
    auto self = std::static_pointer_cast<TDXVCChatFishSetting>(sharedController());
    cv->dataSource = std::static_pointer_cast<pf::UICollectionViewDataSource>(self);
    cv->setDelegate(std::static_pointer_cast<pf::UICollectionViewDelegate>(
        std::static_pointer_cast<pf::UICollectionViewDelegateFlowLayout>(self)));
    cv->alwaysBounceVertical = true;
    cv->setBackgroundColor(pf::UIColor::clearColor());
    cv->registerCell("cellIdentifier", [] { return std::make_shared<TDXVChatFishSettingCell>(); });
    cv->registerSupplementaryView(pf::UICollectionElementKindSectionHeader, "header",
                                  [] { return std::make_shared<TDXVChatFishHeader>(); });
    return cv;
}

void TDXVCChatFishSetting::setupData() {
    inUse_.clear();
    others_.clear();
    setArrSegment({"使用中", "其它"});
    if (isFish_) setupFish();
}

void TDXVCChatFishSetting::setupFish() {
    auto& lib = library();
    if (!lib.list) return;
    std::weak_ptr<TDXVCChatFishSetting> weak =
        std::static_pointer_cast<TDXVCChatFishSetting>(sharedController());
    lib.list([weak](std::optional<std::vector<TDXChatFishRecord>> list, bool fromServer) {
        auto me = weak.lock();
        if (!me || me->hadCleaned() || !list || list->empty()) return;
        // The server's answer matters only when it changes how many fish there are.
        if (fromServer && list->size() == me->inUse_.size() + me->others_.size()) return;
        me->inUse_.clear();
        me->others_.clear();
        for (auto& r : *list) {
            auto m = modeWithFish(r);
            m->isHide = !r.isUsed;
            (r.isUsed ? me->inUse_ : me->others_).push_back(m);
        }
        me->use_->reloadData();
        me->notUse_->reloadData();
    });
}

std::vector<std::shared_ptr<TDXLModeChatMoreFish>>& TDXVCChatFishSetting::listOf(
    const pf::UICollectionView& cv) {
    return &cv == use_.get() ? inUse_ : others_;
}

int64_t TDXVCChatFishSetting::numberOfItems(pf::UICollectionView& cv, int64_t) {
    return int64_t(listOf(cv).size());
}

std::shared_ptr<pf::UICollectionViewCell> TDXVCChatFishSetting::cellForItem(
    pf::UICollectionView& cv, pf::NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVChatFishSettingCell>("cellIdentifier", ip);
    if (!cell) return std::make_shared<pf::UICollectionViewCell>();
    cell->delegate = std::static_pointer_cast<TDXVChatFishSettingCellDelegate>(
        std::static_pointer_cast<TDXVCChatFishSetting>(sharedController()));
    auto& list = listOf(cv);
    if (ip.row >= 0 && ip.row < int64_t(list.size())) cell->setupData(list[size_t(ip.row)]);
    return cell;
}

std::shared_ptr<pf::UICollectionReusableView> TDXVCChatFishSetting::viewForSupplementaryElement(
    pf::UICollectionView& cv, const std::string& kind, pf::NSIndexPath ip) {
    if (kind != pf::UICollectionElementKindSectionHeader) return nullptr;
    auto header = std::dynamic_pointer_cast<TDXVChatFishHeader>(
        cv.dequeueReusableSupplementaryView(kind, "header", ip));
    if (!header) return nullptr;
    header->labInfo()->setText(&cv == use_.get() ? "单击表情可置顶,长按表情可移动到其它"
                                                 : "长按表情可移动到使用中");
    return header;
}

std::optional<pf::CGSize> TDXVCChatFishSetting::sizeForItem(pf::UICollectionView&,
                                                            pf::UICollectionViewLayout&,
                                                            pf::NSIndexPath) {
    return TDXVChatFishSettingCell::getItemSize();
}

std::optional<pf::CGSize> TDXVCChatFishSetting::referenceSizeForHeader(pf::UICollectionView&,
                                                                       pf::UICollectionViewLayout&,
                                                                       int64_t) {
    return pf::CGSize{screenW(), 44};
}

void TDXVCChatFishSetting::change(uint32_t fishType, int param, int opr, std::string success) {
    auto& lib = library();
    if (!lib.setting) return;
    // The answer keeps the screen alive until it has run.
    auto self = std::static_pointer_cast<TDXVCChatFishSetting>(sharedController());
    lib.setting(fishType, param, opr, [self, success](bool ok, const std::string& err) {
        if (ok) {
            self->hasChange_ = true;
            TDXHUD::showWithText(success);
        } else {
            TDXHUD::showWithText(err);
        }
    });
}

void TDXVCChatFishSetting::tapClick(TDXVChatFishSettingCell& cell) {
    if (currentIndex != 0) return;
    auto ip = use_->indexPathForCell(&cell);
    if (!ip || ip->row < 0 || ip->row >= int64_t(inUse_.size())) return;
    auto m = inUse_[size_t(ip->row)];
    change(m->fishType, 1, 1, "置顶成功");
    inUse_.erase(inUse_.begin() + long(ip->row));
    inUse_.insert(inUse_.begin(), m);
    use_->reloadData();
}

void TDXVCChatFishSetting::longClick(TDXVChatFishSettingCell& cell) {
    bool fromUse = currentIndex == 0;
    auto& from = fromUse ? inUse_ : others_;
    auto& to = fromUse ? others_ : inUse_;
    auto* cv = fromUse ? use_.get() : notUse_.get();
    auto ip = cv->indexPathForCell(&cell);
    if (!ip || ip->row < 0 || ip->row >= int64_t(from.size())) return;
    auto m = from[size_t(ip->row)];
    from.erase(from.begin() + long(ip->row));
    cv->deleteItems({*ip});
    m->isHide = fromUse;
    to.push_back(m);
    (fromUse ? notUse_ : use_)->reloadData();
    change(m->fishType, 2, fromUse ? 0 : 1, fromUse ? "已移动表情未使用" : "已移动表情到使用中");
}

void TDXVCChatFishSetting::cleanSelf() {
    if (hadCleaned()) return;
    if (isFish_ && hasChange_) {
        UIHelper::delayDoingWithAsyc(1.0, nullptr, [](std::shared_ptr<void>) {
            pf::NotificationCenter::defaultCenter().post(kNotification_FaceBoardData_Changed,
                                                         nullptr, {{"Type", int8_t(54)}});
        });
    }
    TDXVCSegmented::cleanSelf();
}
