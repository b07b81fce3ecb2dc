#include "client/feeds/centre/TDXVCCenter.h"

#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <map>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXClientEnv.h"
#include "client/feeds/centre/TDXVCZoneBarbFeed.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/dispatch/clock.h"
#include "platform/ui/UIControl.h"

using namespace pf;

namespace {

// The index of the largest count; ties keep the earliest, an empty list gives 0.
size_t strongest(const std::vector<uint32_t>& v) {
    size_t at = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i] > v[at]) at = i;
    return at;
}

size_t weakest(const std::vector<uint32_t>& v) {
    size_t at = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i] < v[at]) at = i;
    return at;
}

}  // namespace

void TDXVCCenter::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCCenter>(); });
}

double TDXVCCenter::nowSeconds() {
    return std::chrono::duration<double>(pf::wallNow().time_since_epoch()).count();
}

int32_t TDXVCCenter::headerTypeOfRankType(int8_t rankType) {
    static constexpr int32_t kHeader[5] = {0, 4, 1, 3, 2};
    return rankType >= 0 && rankType < 5 ? kHeader[rankType] : rankType;
}

std::string TDXVCCenter::fortuneSentence(const std::vector<uint32_t>& element,
                                         const std::vector<uint32_t>& zodiac,
                                         const std::vector<uint32_t>& solar) {
    static constexpr const char* kElements[5] = {"金", "木", "水", "火", "土"};
    static constexpr const char* kZodiac[12] = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                "马", "羊", "猴", "鸡", "狗", "猪"};
    static constexpr const char* kSolar[12] = {"白羊", "金牛", "双子", "巨蟹", "狮子", "处女",
                                               "天秤", "天蝎", "射手", "摩羯", "水瓶", "双鱼"};
    // Lists longer than their name tables are read only as far as the names go.
    auto first = [](const std::vector<uint32_t>& v, size_t n) {
        return std::vector<uint32_t>(v.begin(), v.begin() + std::min(v.size(), n));
    };
    const auto el = first(element, 5);
    return std::string("今日你五行") + kElements[strongest(el)] + "旺，缺" +
           kElements[weakest(el)] + "，属于" + kZodiac[strongest(first(zodiac, 12))] + "，" +
           kSolar[strongest(first(solar, 12))] + "座";
}

void TDXVCCenter::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setupUI();
    setupData();
}

void TDXVCCenter::setupUI() {
    automaticallyAdjustsScrollViewInsets = false;
    const double W = tdxw::screenWidth(), H = tdxw::screenHeight();
    const UIColor dark = UIColor::colorWithHex("#2d2c32", UIColor::blackColor());
    auto backdrop = std::make_shared<UIView>(CGRect{{0, 0}, {W, H * 0.5}});
    backdrop->setBackgroundColor(dark);
    view()->addSubview(backdrop);
    scrollView = std::make_shared<UIScrollView>(CGRect{{0, 0}, {W, H - 49}});
    scrollView->setBackgroundColor(UIColor::clearColor());
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->setContentSize(CGSize{W, H - 49});
    view()->addSubview(scrollView);

    auto self = me();
    viewHeader = std::make_shared<TDXVCenterHeader>(CGRect{{0, 0}, {W, std::min(W, 414.0)}});
    viewHeader->setupUI();
    viewHeader->delegate = std::static_pointer_cast<TDXVCenterHeaderDeledate>(self);
    TDXCenterMetrics placeholders;
    for (int32_t k = 0; k < 5; ++k) {
        auto m = TDXData::init<TDXDataCenterHeader>();
        m->setHeaderType(k);
        placeholders.push_back(m);
    }
    viewHeader->setupData(placeholders);
    scrollView->addSubview(viewHeader);
    const auto gapColor = view()->backgroundColor().value_or(tdxw::theme().color_Bg_VC());
    double y = viewHeader->frame().maxY();
    auto gap = [&] {
        auto g = std::make_shared<UIView>(CGRect{{0, y}, {W, 9}});
        g->setBackgroundColor(gapColor);
        scrollView->addSubview(g);
        y += 9;
    };
    gap();
    viewBarb = std::make_shared<TDXVCenterBarb>(CGRect{{0, y}, {W, 156}});
    viewBarb->setupUI();
    viewBarb->delegate = std::static_pointer_cast<TDXVCenterBarbDelegate>(self);
    scrollView->addSubview(viewBarb);
    y += 156;
    gap();
    viewFortune = std::make_shared<TDXVCenterFortune>(CGRect{{0, y}, {W, 140}});
    viewFortune->setupUI();
    viewFortune->delegate = std::static_pointer_cast<TDXVCenterFortuneDelegate>(self);
    scrollView->addSubview(viewFortune);

    indicator = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    indicator->setCenter(CGPoint{W / 2, 40});
    indicator->hidesWhenStopped = true;
    view()->addSubview(indicator);
    indicator->startAnimating();

    if (viewFortune->frame().maxY() > scrollView->contentSize().height)
        scrollView->setContentSize(CGSize{W, viewFortune->frame().maxY()});
}

void TDXVCCenter::setupData() {
    setupHeaderData();
}

void TDXVCCenter::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, isPush);
    isPush = false;
    const double now = nowSeconds();
    if (now - double(lastLoadingTime) > 30.0) setupHeaderData();
}

void TDXVCCenter::setupHeaderData() {
    if (isLoadingHeader) return;
    isLoadingHeader = true;
    if (indicator) indicator->startAnimating();
    std::weak_ptr<TDXVCCenter> weak = me();
    const uint64_t account = TDXClientEnv::loginAccountCode();
    TDXLAPIPlayer::playerGetOmenRankWithCode(
        account,
        [weak](const std::shared_ptr<TDXDataOmen>& omen, const std::vector<uint32_t>& zodiac,
               const std::vector<uint32_t>& solar, const std::vector<uint32_t>& element,
               const std::vector<uint32_t>& sex) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->isLoadingHeader = false;
            if (s->indicator) s->indicator->stopAnimating();
            s->lastLoadingTime = static_cast<uint64_t>(std::floor(nowSeconds()));
            if (omen) {
                s->mArrZodiac = zodiac;
                s->mArrSolar = solar;
                s->mArrElement = element;
                s->mArrSex = sex;
                s->dataOmen = omen;
                s->setupHeaderData(omen);
                s->methodUpDataFortune();
            }
            if (!element.empty() && s->viewFortune) s->viewFortune->setupElementData(element);
        },
        [weak](const std::string& err) {
            TDXHUD::showWithText(err);
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->isLoadingHeader = false;
            if (s->indicator) s->indicator->stopAnimating();
        });
}

void TDXVCCenter::setupHeaderData(const std::shared_ptr<TDXDataOmen>& omen) {
    if (!omen || !omen->mArrOmenRank || !viewHeader) return;
    TDXCenterMetrics metrics;
    for (const auto& r : *omen->mArrOmenRank) {
        if (!r) continue;
        auto m = TDXData::init<TDXDataCenterHeader>();
        m->setHeaderType(headerTypeOfRankType(r->rankType));
        m->countSelf = r->rankToday;
        m->countAve = r->rankAverage;
        m->countMax = r->rankTop;
        m->rank = int64_t{r->rankPosition} + 1;
        metrics.push_back(m);
    }
    viewHeader->delegate = std::static_pointer_cast<TDXVCenterHeaderDeledate>(me());
    viewHeader->setupData(metrics);
}

void TDXVCCenter::methodUpDataFortune() {
    if (viewFortune) viewFortune->setupDesc(fortuneSentence(mArrElement, mArrZodiac, mArrSolar));
}

void TDXVCCenter::open(const std::string& className) {
    auto vc = TDXScreenRegistry::create(className);
    isPush = true;
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCCenter::headerViewDidClickedRank(const std::shared_ptr<TDXDataCenterHeader>&) {
    open(TDXVCZoneBarbFeed::kClassName);
}

void TDXVCCenter::centerBarbDidClicked(TDXVCenterBarb&) {
    open("TDXVCZoneBrush");
}

void TDXVCCenter::centerBarbHotClicked(TDXVCenterBarb&) {
    open("TDXVCHot");
}

void TDXVCCenter::centerBoatDidClicked(TDXVCenterBarb&) {
    open("TDXVCBoat");
}

void TDXVCCenter::centerCateDidClicked(TDXVCenterBarb&) {
    open("TDXVCCate");
}

void TDXVCCenter::fortuneDidCicked(TDXVCenterFortune&, UIControl&) {
    if (mArrElement.empty()) {
        TDXHUD::showWithText(std::string("正在同步运势数据"));
        return;
    }
    auto vc = TDXScreenRegistry::create("TDXVCCenterDetail");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get()))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"mArrElement", mArrElement},
                                            {"mArrZodiac", mArrZodiac},
                                            {"mArrSolar", mArrSolar},
                                            {"mArrSex", mArrSex}});
    isPush = true;
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCCenter::fortuneViewDidClickedIndex(TDXVCenterFortune&, int64_t index) {
    if (index == 1 && TDXThemeConfig::sharedInstance().runingMode() == 0) open("TDXVCWardrobe");
}
