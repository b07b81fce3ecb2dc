#include "client/foundation/TDXLModeAddress.h"

#include <atomic>

#include "platform/dispatch/run_loop.h"
#include "tests/client/foundation/Fixture.h"

namespace {

std::shared_ptr<TDXLModeAddress> place(int32_t lon, int32_t lat, const std::string& desc,
                                       uint64_t land = 0) {
    auto r = std::make_shared<TDXLModeAddress>();
    r->longitude = lon;
    r->latitude = lat;
    r->desc = desc;
    r->landCode = land;
    return r;
}

}  // namespace

class PlacemarkTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        TDXLModeAddress::resetCache();
    }
    void TearDown() override {
        TDXLModeAddress::currentLocation() = nullptr;
        TDXLModeAddress::reverseGeocoder() = nullptr;
        TDXLModeAddress::resetCache();
        FoundationTest::TearDown();
    }
    const int32_t lon = 121550000, lat = 29870000;
};

TEST_F(PlacemarkTest, ExactBeatsNearAndFiftyMetresDecides) {
    TDXLModeAddress::setCacheAddress(place(lon, lat + 100, "near"));
    TDXLModeAddress::setCacheAddress(place(lon, lat, "exact"));
    EXPECT_EQ(TDXLModeAddress::getCacheAddress(lon, lat)->desc, "exact");
    TDXLModeAddress::resetCache();
    TDXLModeAddress::setCacheAddress(place(lon, lat, "here"));
    EXPECT_LT(TDXLModeAddress::distance(lon, lat, lon, lat + 440), 50.0);
    EXPECT_GT(TDXLModeAddress::distance(lon, lat, lon, lat + 459), 50.0);
    EXPECT_TRUE(TDXLModeAddress::getCacheAddress(lon, lat + 440));
    EXPECT_FALSE(TDXLModeAddress::getCacheAddress(lon, lat + 459));
}

TEST_F(PlacemarkTest, LandCodesIgnoreCoordinates) {
    TDXLModeAddress::setCacheAddress(place(lon, lat, "bare"));
    TDXLModeAddress::setCacheAddress(place(1, 1, "land", 77));
    EXPECT_EQ(TDXLModeAddress::getCacheAddressLand(77)->desc, "land");
    EXPECT_FALSE(TDXLModeAddress::getCacheAddressLand(78));
    EXPECT_EQ(TDXLModeAddress::getCacheAddress(1, 1)->desc, "land")
        << "coordinates find land records too";
}

TEST_F(PlacemarkTest, StoringMergesIntoTheFirstMatchAndAppends) {
    auto first = place(lon, lat, "旧地址");
    TDXLModeAddress::setCacheAddress(first);
    auto thumb = place(lon, lat, "");
    thumb->imgNameAddr = "map1";
    TDXLModeAddress::setCacheAddress(thumb);
    EXPECT_EQ(first->desc, "旧地址") << "a record without text only refreshes the thumbnail";
    EXPECT_EQ(first->imgNameAddr, "map1");
    auto update = place(lon, lat, "新地址");
    update->thoroughfare = "kept out";
    TDXLModeAddress::setCacheAddress(update);
    EXPECT_EQ(first->desc, "新地址");
    EXPECT_TRUE(first->thoroughfare.empty());
    EXPECT_EQ(TDXLModeAddress::loadAddress().size(), 3u);
    EXPECT_EQ(TDXLModeAddress::getCacheAddress(lon, lat), first);
}

TEST_F(PlacemarkTest, DeviceCountryAndProvinceAreDropped) {
    int geocodes = 0;
    TDXLModeAddress::currentLocation() = [](std::function<void(double, double)> done) {
        done(29.87, 121.55);
    };
    TDXLModeAddress::reverseGeocoder() =
        [&](int32_t, int32_t, std::function<void(std::optional<TDXPlacemark>)> done) {
            ++geocodes;
            done(TDXPlacemark{"CN", "浙江省"});
        };
    auto r = place(lon, lat, "中国浙江省宁波市海曙区");
    r->country = "中国";
    r->countryCode = "XX";
    r->province = "浙江省";
    TDXLModeAddress::setCacheAddress(r);
    EXPECT_EQ(TDXLModeAddress::getCacheAddress(lon, lat)->desc, "中国浙江省宁波市海曙区")
        << "no device placemark yet: it is asked for";
    EXPECT_EQ(geocodes, 1);
    EXPECT_EQ(TDXLModeAddress::getCacheAddress(lon, lat)->desc, "中国宁波市海曙区")
        << "the province is dropped even though the country codes differ";
    r->countryCode = "CN";
    r->desc = "中国浙江省宁波市";
    TDXLModeAddress::getCacheAddress(lon, lat);
    EXPECT_EQ(r->desc, "宁波市") << "the cached record keeps the shortened text";
}

TEST_F(PlacemarkTest, SavedOnABackgroundQueueAndReadBack) {
    auto r = place(lon, lat, "宁波");
    r->imgNameAddr = "m";
    TDXLModeAddress::setCacheAddress(r);
    std::atomic<bool> saved{false};
    std::atomic<bool> ok{false};
    TDXLModeAddress::saveAddress([&](bool good) {
        ok = good;
        saved = true;
    });
    ASSERT_TRUE(pf::RunLoop::main().runUntil(saved, pf::fromSeconds(10)));
    EXPECT_TRUE(ok);
    TDXLModeAddress::resetCache();
    ASSERT_EQ(TDXLModeAddress::loadAddress().size(), 1u);
    EXPECT_EQ(TDXLModeAddress::loadAddress()[0]->desc, "宁波");
    TDXLModeAddress probe;
    probe.longitude = lon;
    probe.latitude = lat;
    EXPECT_EQ(probe.imgName(), "m");
}
