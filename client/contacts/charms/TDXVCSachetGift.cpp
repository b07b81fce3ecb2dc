#include "client/contacts/charms/TDXVCSachetGift.h"

#include "client/contacts/charms/TDXCharmNames.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr double kUpperHeight = 160;
constexpr double kLevelTop = 67;

TDXThemeConfig& giftTheme() {
    return TDXThemeConfig::sharedInstance();
}

}  // namespace

std::shared_ptr<TDXVSachetView> TDXVSachetView::initWithFrame(const pf::CGRect& frame) {
    auto v = std::make_shared<TDXVSachetView>();
    v->setFrame(frame);
    v->setup();
    return v;
}

void TDXVSachetView::setup() {
    const double w = bounds().size.width;
    imgVIcon_ = std::make_shared<pf::UIImageView>(pf::CGRect((w - 45) / 2, 0, 45, 45));
    imgVIcon_->setImage(imageWithFileName("ic_basket_harvest_level_0"));
    addSubview(imgVIcon_);
    labName_ = std::make_shared<pf::UILabel>(pf::CGRect(0, 50, w, 15));
    labName_->setTextAlignment(pf::NSTextAlignment::Center);
    labName_->setTextColor(giftTheme().color_Text());
    labName_->setFont(giftTheme().font_Content());
    labName_->setText("鱼缘符");
    addSubview(labName_);
    labCount_ = std::make_shared<pf::UILabel>(pf::CGRect(0, 70, w, 15));
    labCount_->setTextAlignment(pf::NSTextAlignment::Center);
    labCount_->setTextColor(giftTheme().color_Content());
    labCount_->setFont(giftTheme().font_12());
    labCount_->setText("剩10个");
    addSubview(labCount_);
    btnStatus_ = std::make_shared<pf::UIButton>(pf::CGRect((w + 45) / 2, 35, 10, 10));
    btnStatus_->setImage(imageWithFileName("ic_navi_check_nor"), pf::UIControlStateNormal);
    btnStatus_->setImage(imageWithFileName("ic_navi_check_sel"), pf::UIControlStateSelected);
    btnStatus_->setUserInteractionEnabled(false);
    addSubview(btnStatus_);
    auto* raw = this;
    addGestureRecognizer(
        std::make_shared<pf::UITapGestureRecognizer>([raw](pf::UIGestureRecognizer&) {
            if (!raw->isUserInteractionEnabled()) return;
            if (auto d = raw->delegate.lock()) d->sachetViewClick(*raw);
        }));
}

void TDXVSachetView::setupData(const TDXSymbolPtr& symbol, uint32_t hot) {
    dataSymbol = symbol;
    if (!symbol) return;
    const int level = symbol->symbolType;
    imgVIcon_->setImage(imageWithFileName(TDXCharmNames::levelIcon(level)));
    labName_->setText(TDXCharmNames::levelName(level));
    labCount_->setText("剩余" + std::to_string(symbol->symbolSend) + "个");
    btnStatus_->setSelected(false);
    const bool open =
        level < 1 || level > 4 || hot >= TDXCharmNames::kLevelHeat[static_cast<size_t>(level - 1)];
    setUserInteractionEnabled(open);
}

void TDXVSachetView::setUserInteractionEnabled(bool on) {
    if (!on) {
        if (auto img = imgVIcon_->image())
            imgVIcon_->setImage(
                TDXImageDraw::imageWithTintColor(*img, giftTheme().color_Btn_Disabled()));
    }
    pf::UIView::setUserInteractionEnabled(on);
}

void TDXVCSachetGift::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCSachetGift>(); });
}

void TDXVCSachetGift::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    navTitle = "赠鱼符";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCSachetGift::setup() {
    const auto screen = pf::UIScreen::mainScreen().bounds().size;
    const double w = screen.width;
    scrollView_ = std::make_shared<pf::UIScrollView>(view()->bounds());
    scrollView_->showsVerticalScrollIndicator = false;
    scrollView_->showsHorizontalScrollIndicator = false;
    view()->addSubview(scrollView_);

    topView_ = std::make_shared<pf::UIView>();
    topView_->setFrame(pf::CGRect(0, 0, w, kUpperHeight));
    topView_->setBackgroundColor(pf::UIColor::whiteColor());
    scrollView_->addSubview(topView_);
    const auto mode = pf::UIScreen::mainScreen().currentMode().size;
    const double inset = mode.width == 750 && mode.height == 1334    ? 35
                         : mode.width == 1242 && mode.height == 2208 ? 47
                                                                     : 23;
    auto hi = std::make_shared<pf::UILabel>(pf::CGRect(inset, 7, 60, 60));
    hi->setText("Hi~");
    hi->setFont(pf::UIFont::boldSystemFontOfSize(30));
    hi->setTextColor(giftTheme().color_ff9800());
    topView_->addSubview(hi);
    const double lineX = inset + 60 - 10;
    for (auto [y, text] : {std::pair<double, const char*>{12, "不同的鱼符,代表不同的意义哦"},
                           std::pair<double, const char*>{34, "快去购买鱼符赠送给小伙伴们吧"}}) {
        auto l = std::make_shared<pf::UILabel>(pf::CGRect(lineX, y, w - lineX, 17));
        l->setText(text);
        l->setFont(giftTheme().font_Title());
        l->setTextColor(giftTheme().color_999999());
        topView_->addSubview(l);
    }
    auto self = std::dynamic_pointer_cast<TDXVCSachetGift>(sharedController());
    for (int i = 0; i < 4; ++i) {
        auto v = TDXVSachetView::initWithFrame(pf::CGRect(i * w / 4, kLevelTop, w / 4, 100));
        v->setTag(kLevelTagBase + i + 1);
        v->delegate = self;
        topView_->addSubview(v);
        levels_[static_cast<size_t>(i)] = v;
    }

    botomView_ = std::make_shared<pf::UIView>();
    botomView_->setFrame(pf::CGRect(0, kUpperHeight, w, screen.height - kUpperHeight - 64));
    botomView_->setBackgroundColor(pf::UIColor::clearColor());
    botomView_->setHidden(true);
    scrollView_->addSubview(botomView_);
    labDesc_ = std::make_shared<pf::UILabel>(pf::CGRect(10, 0, w, 36));
    labDesc_->setFont(giftTheme().font_Title());
    labDesc_->setTextColor(giftTheme().color_Content());
    botomView_->addSubview(labDesc_);
    auto area = std::make_shared<pf::UIView>();
    area->setFrame(pf::CGRect(0, 36, w, 130));
    area->setBackgroundColor(pf::UIColor::whiteColor());
    botomView_->addSubview(area);
    const double bw = (w - 50) / 4;
    std::weak_ptr<TDXVCSachetGift> weak = self;
    for (int n = 0; n < 10; ++n) {
        const int c = n % 4, r = n / 4;
        auto b =
            std::make_shared<pf::UIButton>(pf::CGRect(10 + c * (bw + 10), 10 + 40 * r, bw, 30));
        b->layer().cornerRadius = 5;
        b->layer().borderWidth = 1;
        b->setTitleFont(giftTheme().font_Content());
        markAttribute(*b, false);
        b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
            if (auto s = weak.lock()) s->bottomButtonClick(static_cast<pf::UIButton&>(c));
        });
        area->addSubview(b);
        attributes_[static_cast<size_t>(n)] = b;
    }
    btnConfirm_ = std::make_shared<pf::UIButton>(pf::CGRect(10, 36 + 130 + 30, w - 20, 40));
    btnConfirm_->setBackgroundColorForState(giftTheme().color_Btn_Orange(),
                                            pf::UIControlStateNormal);
    btnConfirm_->setBackgroundColorForState(giftTheme().color_Btn_Disabled(),
                                            pf::UIControlStateDisabled);
    btnConfirm_->layer().cornerRadius = 3;
    btnConfirm_->setClipsToBounds(true);
    btnConfirm_->setTitle("赠鱼符", pf::UIControlStateNormal);
    btnConfirm_->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
    btnConfirm_->setEnabled(false);
    btnConfirm_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->buttonCliked();
    });
    botomView_->addSubview(btnConfirm_);
    scrollView_->setContentSize(pf::CGSize{w, kUpperHeight + botomView_->frame().size.height});
}

void TDXVCSachetGift::setupData() {
    mArrSymbols.clear();
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCSachetGift> weak =
        std::dynamic_pointer_cast<TDXVCSachetGift>(sharedController());
    TDXLAPIFriends::friendGetSealDetail(
        kFriendGetServer, kSealPartCharms,
        [weak](const std::vector<uint64_t>&, const std::vector<uint32_t>&,
               const std::vector<uint32_t>& charms, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXNavigationItem::setLoading(s->navigationItem(), false);
            if (!e->succeed()) {
                TDXHUD::showWithType(2, e->errDesc());
                return;
            }
            s->mArrSymbols.clear();
            for (size_t i = 0; i < charms.size(); ++i) {
                auto r = TDXData::init<TDXDataSymbol>();
                r->symbolType = static_cast<uint16_t>(i + 1);
                r->symbolSend = static_cast<uint16_t>(charms[i]);
                s->mArrSymbols.push_back(r);
            }
            s->updateData();
        });
}

void TDXVCSachetGift::updateData() {
    // Only four levels have a view; further counts are not shown.
    for (size_t i = 0; i < mArrSymbols.size() && i < levels_.size(); ++i) {
        if (!levels_[i]) continue;
        levels_[i]->setupData(mArrSymbols[i], hotValue);
        if (static_cast<int32_t>(i + 1) == crtType) levels_[i]->btnStatus()->setSelected(true);
    }
}

TDXVSachetView* TDXVCSachetGift::levelView(int level) const {
    return level >= 1 && level <= 4 ? levels_[static_cast<size_t>(level - 1)].get() : nullptr;
}

pf::UIButton* TDXVCSachetGift::attributeButton(int index) const {
    return index >= 0 && index < 10 ? attributes_[static_cast<size_t>(index)].get() : nullptr;
}

void TDXVCSachetGift::markAttribute(pf::UIButton& b, bool selected) {
    const auto color = selected ? giftTheme().color_16a8ef() : giftTheme().color_Content();
    b.setSelected(selected);
    b.setTitleColor(color, pf::UIControlStateNormal);
    b.setTitleColor(color, pf::UIControlStateSelected);
    b.layer().borderColor = color;
}

void TDXVCSachetGift::sachetViewClick(TDXVSachetView& view) {
    const int32_t level = static_cast<int32_t>(view.tag() - kLevelTagBase);
    if (level == crtType) return;
    if (auto* old = levelView(crtType ? crtType : 1)) old->btnStatus()->setSelected(false);
    view.btnStatus()->setSelected(true);
    crtType = level;
    const auto* words = TDXCharmNames::attributesOfLevel(level);
    const int lowest = level >= 1 && level <= 4
                           ? TDXCharmNames::kLevelLowestKind[static_cast<size_t>(level - 1)]
                           : 0;
    for (int n = 0; n < 10; ++n) {
        auto& b = *attributes_[static_cast<size_t>(n)];
        b.setTitle(words ? (*words)[static_cast<size_t>(n)] : "", pf::UIControlStateNormal);
        b.setTag(lowest + n);
        markAttribute(b, false);
    }
    tempButton_.reset();
    crtSubType = 0;
    labDesc_->setText(TDXCharmNames::levelPrompt(level));
    botomView_->setHidden(false);
    botomView_->setAlpha(0);
    pf::UIView::animate(0.5, [bv = botomView_] { bv->setAlpha(1); });
    btnConfirm_->setEnabled(false);
}

uint16_t TDXVCSachetGift::leftOfCurrentLevel() const {
    if (crtType < 1 || static_cast<size_t>(crtType) > mArrSymbols.size()) return 0;
    const auto& r = mArrSymbols[static_cast<size_t>(crtType - 1)];
    return r ? r->symbolSend : 0;
}

void TDXVCSachetGift::bottomButtonClick(pf::UIButton& button) {
    auto previous = tempButton_.lock();
    if (previous.get() == &button) return;
    if (previous) markAttribute(*previous, false);
    markAttribute(button, true);
    for (const auto& b : attributes_)
        if (b.get() == &button) tempButton_ = b;
    crtSubType = static_cast<int32_t>(button.tag());
    if (leftOfCurrentLevel() != 0) btnConfirm_->setEnabled(true);
}

void TDXVCSachetGift::buttonCliked() {
    if (crtSubType == 0) return;
    if (block_) {
        block_(static_cast<uint16_t>(crtSubType));
        return;
    }
    std::weak_ptr<TDXVCSachetGift> weak =
        std::dynamic_pointer_cast<TDXVCSachetGift>(sharedController());
    TDXLAPIFriends::friendSetSymbol(playerCode, static_cast<uint16_t>(crtSubType),
                                    [weak](const TDXDataErrorPtr& e) {
                                        auto s = weak.lock();
                                        if (!s || s->hadCleaned()) return;
                                        if (!e->succeed()) {
                                            TDXHUD::showWithType(2, e->errDesc());
                                            return;
                                        }
                                        TDXHUD::showWithType(0, std::string("赠送成功"));
                                        s->setupData();
                                    });
}

void TDXVCSachetGift::cleanSelf() {
    if (hadCleaned()) return;
    block_ = nullptr;
    for (auto& v : levels_)
        if (v) v->delegate.reset();
    mArrSymbols.clear();
    TDXViewController::cleanSelf();
}
