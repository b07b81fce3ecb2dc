// The hot-spots page: its panel, the forecast filling it, the week-day names, and what happens
// when the phone's place or its weather area is missing.
#include "client/feeds/centre/TDXVCHot.h"

#include <memory>
#include <string>

#include "client/foundation/TDXDate.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/date.h"
#include "platform/device/device.h"
#include "platform/device/location.h"
#include "platform/map/places.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/client/centre/diary/CentreFixture.h"

namespace {

// Answers every position with one city.
class CityPlace : public pf::PlaceSource {
public:
    explicit CityPlace(std::string city) : city_(std::move(city)) {}
    bool reverseGeocode(pf::CLLocationCoordinate2D, double, bool, pf::ReGeocode& out,
                        pf::PlaceError&) override {
        out.formattedAddress = "中国" + city_;
        out.addressComponent.country = "中国";
        out.addressComponent.province = "江苏省";
        out.addressComponent.city = city_;
        return true;
    }
    bool around(pf::CLLocationCoordinate2D, double, const std::string&, int, int, int,
                std::vector<pf::Place>&, int&, pf::PlaceError&) override {
        return false;
    }
    bool inputTips(const std::string&, const std::string&, std::vector<pf::PlaceTip>&,
                   pf::PlaceError&) override {
        return false;
    }

private:
    std::string city_;
};

class HotTest : public CentreTest {
protected:
    void SetUp() override {
        CentreTest::SetUp();
        pf::setDefaultTimeZone("Asia/Shanghai");
        pf::LocationSource::shared().reset();
        pf::LocationSource::shared().useInjectedFixesOnly();
    }
    void TearDown() override {
        TDXHUD::dismiss();
        driver->runUntilIdle();
        if (hot) hot->cleanSelf();
        hot.reset();
        pf::setPlaceSource(nullptr);
        pf::LocationSource::shared().reset();
        CentreTest::TearDown();
    }
    void open() {
        hot = std::make_shared<TDXVCHot>();
        driver->showRoot(std::make_shared<pf::UINavigationController>(hot));
        driver->runUntilIdle();
    }
    pf::UIView* tagged(int64_t tag) {
        return hot->tableView()->tableHeaderView()->viewWithTag(tag);
    }
    std::string text(int64_t tag) { return pf::UITestDriver::textOf(tagged(tag)); }
    static double at(const char* day) {
        return *pf::parseDate(std::string(day) + " 12:00:00", "yyyy-MM-dd HH:mm:ss");
    }

    std::shared_ptr<TDXVCHot> hot;
};

TEST_F(HotTest, TheNextTwoColumnsAreNamedFromTodaysWeekDay) {
    struct Case {
        const char* day;
        const char* second;
        const char* third;
    };
    const Case cases[] = {
        {"2026-12-19", "周日", "周一"},  // Saturday
        {"2026-12-20", "周一", "周二"},  // Sunday
        {"2026-12-21", "周二", "周三"},  // Monday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        auto names = TDXVCHot::nextDayNames(at(c.day));
        EXPECT_EQ(names.first, c.second);
        EXPECT_EQ(names.second, c.third);
    }
}

TEST_F(HotTest, APanelOfPlaceholdersIsFilledFromTheForecast) {
    open();
    EXPECT_TRUE(hot->tableView()->visibleCells().empty());
    EXPECT_EQ(text(TDXVCHot::kTagTodayTemperature), "--/--");
    EXPECT_EQ(text(TDXVCHot::kTagSecondTemperature), "--");
    EXPECT_EQ(text(TDXVCHot::kTagThirdTemperature), "--");
    snapshot("centre_hot_waiting");

    TDXDataWeather w;
    auto day = [](const char* hi, const char* lo, const char* sky) {
        auto d = std::make_shared<TDXDataWeatherDaily>();
        d->dayTemperature = hi;
        d->nightTemperature = lo;
        d->dayWeather = sky;
        return d;
    };
    w.dayOne = day("12", "3", "晴");
    w.dayTwo = day("9", "1", "多云");
    w.dayThree = day("7", "-2", "小雨");
    hot->setupWeatherData(w, "南京市鼓楼区");
    EXPECT_EQ(dynamic_cast<pf::UIButton*>(tagged(TDXVCHot::kTagCity))->currentTitle(),
              "南京市鼓楼区");
    EXPECT_EQ(text(TDXVCHot::kTagTodayTemperature), "12°/3°");
    EXPECT_EQ(text(TDXVCHot::kTagTodayWeather), "晴");
    EXPECT_EQ(text(TDXVCHot::kTagSecondTemperature), "9°");
    EXPECT_EQ(text(TDXVCHot::kTagThirdTemperature), "7°");
    const auto names = TDXVCHot::nextDayNames(TDXDate::dateLocal());
    EXPECT_EQ(text(TDXVCHot::kTagSecondDay), names.first);
    EXPECT_EQ(text(TDXVCHot::kTagThirdDay), names.second);
    TDXHUD::dismiss();
    driver->settle();
    snapshot("centre_hot_filled");

    // The city button does nothing.
    driver->tap(tagged(TDXVCHot::kTagCity));
    EXPECT_EQ(text(TDXVCHot::kTagTodayTemperature), "12°/3°");
}

TEST_F(HotTest, WithoutAPlaceTheOverlayEndsAfterATimeOut) {
    pf::Device::setAuthorizationStatus(pf::PermissionKind::Location,
                                       pf::AuthorizationStatus::Authorized);
    open();
    driver->advance(TDXVCHot::kPlaceTimeout - 1);
    EXPECT_FALSE(driver->findByText("加载数据失败"));
    EXPECT_EQ(text(TDXVCHot::kTagTodayTemperature), "--/--");
    driver->advance(1.5);
    EXPECT_TRUE(driver->findByText("加载数据失败"));
    EXPECT_EQ(text(TDXVCHot::kTagTodayTemperature), "--/--");
}

TEST_F(HotTest, ACityOfNoWeatherAreaAsksForNoForecast) {
    pf::Device::setAuthorizationStatus(pf::PermissionKind::Location,
                                       pf::AuthorizationStatus::Authorized);
    pf::setPlaceSource(std::make_shared<CityPlace>("无名之地"));
    open();
    pf::LocationSource::shared().injectFix(pf::CLLocation(32.06, 118.79));
    for (int i = 0; i < 5; ++i) driver->runUntilIdle();
    // Failed at once, without waiting for a weather answer or the time-out.
    EXPECT_TRUE(driver->findByText("加载数据失败"));
    driver->advance(TDXVCHot::kPlaceTimeout + 1);
    EXPECT_EQ(dynamic_cast<pf::UIButton*>(tagged(TDXVCHot::kTagCity))->currentTitle(), "");
}

}  // namespace
