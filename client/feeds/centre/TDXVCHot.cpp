#include "client/feeds/centre/TDXVCHot.h"

#include <cstdio>

#include "client/feeds/centre/TDXMapView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/dispatch/timer.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr const char* kWeekNames[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};

std::shared_ptr<pf::UILabel> panelLabel(const pf::CGRect& frame, double size,
                                        const std::string& text, int64_t tag = 0) {
    auto l = std::make_shared<pf::UILabel>(frame);
    l->setBackgroundColor(pf::UIColor::clearColor());
    l->setTextColor(pf::UIColor::whiteColor());
    l->setFont(pf::UIFont::systemFontOfSize(size));
    l->setText(text);
    l->setTag(tag);
    return l;
}

double lineOf(double size) {
    return lineHeightUsed(pf::UIFont::systemFontOfSize(size));
}

}  // namespace

void TDXVCHot::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCHot>(); });
}

void TDXVCHot::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setup();
    setupData_Weather();
}

void TDXVCHot::setup() {
    navTitle = "热点";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    auto table = std::make_shared<pf::UITableView>(view()->bounds(), pf::UITableViewStyle::Plain);
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                               pf::UIViewAutoresizingFlexibleHeight);
    view()->addSubview(table);
    tableView_ = table;
    setupTableViewHead();
}

void TDXVCHot::setupTableViewHead() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double W = TDXBundle::mainScreenBounds().width;
    const double H = TDXBundle::mainScreenBounds().width * 237.5 / 320;

    auto panel = std::make_shared<pf::UIView>(pf::CGRect{0, 0, W, H});
    panel->setTag(kTagPanel);
    panel->layer().contents = imageWithFileNameFullScreen("ic_hot_bg_default");

    auto city = std::make_shared<pf::UIButton>(pf::CGRect{22, 15, 60, 15});
    city->setTag(kTagCity);
    city->setBackgroundColor(pf::UIColor::whiteColor().colorWithAlphaComponent(0.1));
    city->layer().cornerRadius = 9;
    city->setImage(imageWithFileName("ic_hot_loc_small"), pf::UIControlStateNormal);
    city->setTitleColor(pf::UIColor::colorWithHex("#ffffff", pf::UIColor::whiteColor()),
                        pf::UIControlStateNormal);
    city->setTitleFont(pf::UIFont::systemFontOfSize(9));
    std::weak_ptr<TDXVCHot> weak = std::static_pointer_cast<TDXVCHot>(weakSelf().lock());
    city->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto self = weak.lock()) self->stopbtn();
    });
    panel->addSubview(city);

    auto today =
        std::make_shared<pf::UIImageView>(pf::CGRect{20, city->frame().maxY() + 20, 43, 43});
    today->setTag(kTagTodayImage);
    panel->addSubview(today);
    auto dayLabel = panelLabel({95, 38, 42, lineOf(13)}, 13, "今天");
    panel->addSubview(dayLabel);
    auto temp = panelLabel({95, dayLabel->frame().maxY() + 12, 80, lineOf(21)}, 20, "--/--",
                           kTagTodayTemperature);
    panel->addSubview(temp);
    panel->addSubview(
        panelLabel({95, temp->frame().maxY() + 12, 60, lineOf(11)}, 11, "", kTagTodayWeather));

    auto divider = std::make_shared<pf::UIView>(pf::CGRect{W / 2 + 25, 38, 1, 75});
    divider->setBackgroundColor(theme.color_ffffff());
    panel->addSubview(divider);

    const int64_t columns[2][3] = {{kTagSecondDay, kTagSecondImage, kTagSecondTemperature},
                                   {kTagThirdDay, kTagThirdImage, kTagThirdTemperature}};
    const double xs[2] = {W - 121, W - 65};
    for (int i = 0; i < 2; ++i) {
        auto name = panelLabel({xs[i], 38, 42, lineOf(11)}, 11, "", columns[i][0]);
        panel->addSubview(name);
        auto pic =
            std::make_shared<pf::UIImageView>(pf::CGRect{xs[i], name->frame().maxY() + 15, 25, 25});
        pic->setTag(columns[i][1]);
        panel->addSubview(pic);
        panel->addSubview(
            panelLabel({xs[i], pic->frame().maxY() + 10, 42, lineOf(11)}, 11, "--", columns[i][2]));
    }

    auto pin =
        std::make_shared<pf::UIImageView>(pf::CGRect{0.51 * W, 0.66 * H, W / 20, W / 20 * 1.35});
    pin->setTag(kTagPin);
    pin->setImage(imageWithFileName("ic_hot_loc_small"));
    panel->addSubview(pin);

    if (auto* t = tableView()) t->setTableHeaderView(panel);
}

void TDXVCHot::setupData_Weather() {
    TDXHUD::show();
    std::weak_ptr<TDXVCHot> weak = std::static_pointer_cast<TDXVCHot>(weakSelf().lock());
    // Without a place the locating never answers: the page stops waiting after a while.
    placeTimer_ = pf::Timer::scheduled(pf::fromSeconds(kPlaceTimeout), false, [weak](pf::Timer&) {
        auto self = weak.lock();
        if (!self || self->placeDone_) return;
        self->placeDone_ = true;
        self->failed();
    });
    TDXMapView::getCurrentLocationWithPlaceMark([weak](const pf::CLPlacemark& mark) {
        auto self = weak.lock();
        if (!self || self->placeDone_) return;
        self->placeDone_ = true;
        if (self->placeTimer_) self->placeTimer_->invalidate();
        self->placeMarkArrived(mark.address("City"));
    });
}

void TDXVCHot::placeMarkArrived(const std::string& city) {
    auto area = TDXWeather::getAreaIDFromArea(city);
    // A city of no known area has no forecast to ask for.
    if (!area || area->empty()) {
        std::fprintf(stderr, "请求数据失败:%s\n", "no weather area");
        failed();
        return;
    }
    std::weak_ptr<TDXVCHot> weak = std::static_pointer_cast<TDXVCHot>(weakSelf().lock());
    TDXWeather::getStandardWeatherWithAreaID(
        *area,
        [weak, city](std::shared_ptr<TDXDataWeather> weather) {
            auto self = weak.lock();
            if (self && !self->hadCleaned() && weather) self->setupWeatherData(*weather, city);
            TDXHUD::dismiss();
        },
        [weak](const TDXWeatherError& error) {
            std::fprintf(stderr, "请求数据失败:%s\n", error.message.c_str());
            auto self = weak.lock();
            if (self && !self->hadCleaned()) self->failed();
        });
}

void TDXVCHot::failed() {
    TDXHUD::dismiss();
    TDXHUD::showWithType(2, std::string("加载数据失败"));
}

std::pair<std::string, std::string> TDXVCHot::nextDayNames(double now) {
    const int8_t sundayFirst = TDXDate::getWeekDay(now);  // 0 Sunday .. 6 Saturday
    const int w = sundayFirst == 0 ? 7 : sundayFirst;     // 1 Monday .. 7 Sunday
    return {kWeekNames[w % 7], kWeekNames[(w + 1) % 7]};
}

void TDXVCHot::setupWeatherData(const TDXDataWeather& weather, const std::string& city) {
    auto header = tableView() ? tableView()->tableHeaderView() : nullptr;
    if (!header) return;
    pf::UIView* head = header.get();
    auto label = [head](int64_t tag) { return dynamic_cast<pf::UILabel*>(head->viewWithTag(tag)); };
    auto image = [head](int64_t tag) {
        return dynamic_cast<pf::UIImageView*>(head->viewWithTag(tag));
    };
    if (auto* b = dynamic_cast<pf::UIButton*>(head->viewWithTag(kTagCity)))
        b->setTitle(city, pf::UIControlStateNormal);
    const TDXDataWeatherDaily* days[3] = {weather.dayOne.get(), weather.dayTwo.get(),
                                          weather.dayThree.get()};
    if (days[0]) {
        if (auto* l = label(kTagTodayTemperature))
            l->setText(days[0]->dayTemperature + "°/" + days[0]->nightTemperature + "°");
        if (auto* l = label(kTagTodayWeather)) l->setText(days[0]->dayWeather.value_or(""));
    }
    const int64_t images[3] = {kTagTodayImage, kTagSecondImage, kTagThirdImage};
    for (int i = 0; i < 3; ++i)
        if (days[i])
            if (auto* v = image(images[i])) v->setImage(imageWithFileName(days[i]->imageName()));
    const auto names = nextDayNames(TDXDate::dateLocal());
    if (auto* l = label(kTagSecondDay)) l->setText(names.first);
    if (auto* l = label(kTagThirdDay)) l->setText(names.second);
    if (days[1])
        if (auto* l = label(kTagSecondTemperature)) l->setText(days[1]->dayTemperature + "°");
    if (days[2])
        if (auto* l = label(kTagThirdTemperature)) l->setText(days[2]->dayTemperature + "°");
}

void TDXVCHot::cleanSelf() {
    if (hadCleaned()) return;
    if (placeTimer_) placeTimer_->invalidate();
    placeTimer_.reset();
    TDXViewController::cleanSelf();
}
