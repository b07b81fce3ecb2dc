#include "platform/map/places.h"

#include <gtest/gtest.h>

#include "platform/dispatch/clock.h"
#include "platform/dispatch/run_loop.h"
#include "platform/map/geometry.h"
#include "tests/support/loopback_http_server.h"

using namespace pf;

namespace {

struct SearchRecorder : PlaceSearchDelegate {
    std::vector<ReGeocode> regeos;
    std::vector<POISearchResponse> pages;
    std::vector<InputTipsResponse> tips;
    std::vector<PlaceError> failures;
    void onReGeocodeSearchDone(const ReGeocodeRequest&, const ReGeocode& r) override {
        regeos.push_back(r);
    }
    void onPOISearchDone(const POIAroundRequest&, const POISearchResponse& r) override {
        pages.push_back(r);
    }
    void onInputTipsSearchDone(const InputTipsRequest&, const InputTipsResponse& r) override {
        tips.push_back(r);
    }
    void searchRequestDidFail(PlaceRequestKind, const PlaceError& e) override {
        failures.push_back(e);
    }
};

const CLLocationCoordinate2D kTianfu{30.6598, 104.0657};

}  // namespace

class PlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        gazetteer = Gazetteer::loadFile(Gazetteer::defaultPath(), &error);
        ASSERT_TRUE(gazetteer) << error;
        setPlaceSource(gazetteer);
        search->setDelegate(rec);
    }
    void TearDown() override {
        setPlaceSource(nullptr);
        setMapDatumConverter(nullptr);
    }
    ManualClock clock;
    std::shared_ptr<Gazetteer> gazetteer;
    std::shared_ptr<PlaceSearch> search = PlaceSearch::make();
    std::shared_ptr<SearchRecorder> rec = std::make_shared<SearchRecorder>();
};

TEST_F(PlacesTest, TheGazetteerHoldsTheRegionListsAndReverseGeocodes) {
    ASSERT_GE(gazetteer->provinces().size(), 8u);
    EXPECT_EQ(gazetteer->provinces()[0].name, "北京市");
    ReGeocode r;
    PlaceError e;
    ASSERT_TRUE(gazetteer->reverseGeocode(kTianfu, 1000, true, r, e));
    EXPECT_EQ(r.addressComponent.province, "四川省");
    EXPECT_EQ(r.addressComponent.city, "成都市");
    EXPECT_EQ(r.addressComponent.district, "青羊区");
    EXPECT_EQ(r.formattedAddress, "四川省成都市青羊区人民南路一段86号");
    ASSERT_FALSE(r.pois.empty());
    EXPECT_EQ(r.pois[0].name, "天府广场");

    ASSERT_TRUE(gazetteer->reverseGeocode({39.92, 116.41}, 1000, false, r, e));
    EXPECT_EQ(r.formattedAddress.rfind("北京市东城区", 0), 0u) << "a municipality is named once";
    ASSERT_TRUE(gazetteer->reverseGeocode({0, -30}, 1000, false, r, e));
    EXPECT_TRUE(r.formattedAddress.empty()) << "mid-ocean: an answer without an address";
    EXPECT_FALSE(gazetteer->reverseGeocode({NAN, 104}, 1000, false, r, e));
    EXPECT_EQ(e.code, kPlaceErrorInvalidParameter);
}

TEST_F(PlacesTest, AroundIsPagedNearestFirstWithinTheRadius) {
    for (int i = 1; i <= 25; ++i) {
        Place p;
        p.name = "钓点" + std::to_string(i);
        p.location = {kTianfu.latitude + i * 0.0009, kTianfu.longitude};  // 100 m apart
        gazetteer->addPlace(p);
    }
    POIAroundRequest req;
    req.location = kTianfu;
    req.keywords = "钓点";
    req.radius = 3000;
    search->poiAroundSearch(req);
    req.page = 2;
    search->poiAroundSearch(req);
    req.radius = 550;
    req.page = 1;
    search->poiAroundSearch(req);
    clock.runUntilIdle();
    ASSERT_EQ(rec->pages.size(), 3u);
    EXPECT_EQ(rec->pages[0].count, 25);
    ASSERT_EQ(rec->pages[0].pois.size(), 20u);
    EXPECT_EQ(rec->pages[0].pois[0].name, "钓点1");
    EXPECT_EQ(rec->pages[0].pois[19].name, "钓点20");
    EXPECT_NEAR(rec->pages[0].pois[0].distance, 100, 1);
    ASSERT_EQ(rec->pages[1].pois.size(), 5u);
    EXPECT_EQ(rec->pages[1].pois[0].name, "钓点21");
    EXPECT_EQ(rec->pages[2].count, 5) << "550 m reaches five of them";
}

TEST_F(PlacesTest, TipsAndFailuresAnswerOnTheMainQueue) {
    search->inputTipsSearch({"西湖", ""});
    search->inputTipsSearch({"", ""});
    search->inputTipsSearch({"西湖", "成都"});
    EXPECT_TRUE(rec->tips.empty()) << "answers come later";
    clock.runUntilIdle();
    ASSERT_EQ(rec->tips.size(), 2u);
    ASSERT_GE(rec->tips[0].tips.size(), 2u);  // the lake and the district
    EXPECT_EQ(rec->tips[0].tips[0].name, "西湖");
    EXPECT_EQ(rec->tips[0].tips[0].district, "浙江省杭州市西湖区");
    EXPECT_TRUE(rec->tips[0].tips[0].location);
    EXPECT_TRUE(rec->tips[1].tips.empty()) << "nothing of that name in that city";
    ASSERT_EQ(rec->failures.size(), 1u);
    EXPECT_EQ(rec->failures[0].code, kPlaceErrorInvalidParameter);

    setPlaceSource(nullptr);
    search->reGeocodeSearch({kTianfu});
    clock.runUntilIdle();
    ASSERT_EQ(rec->failures.size(), 2u);
    EXPECT_EQ(rec->failures[1].code, kPlaceErrorNoSource);
}

TEST_F(PlacesTest, LateAnswersAreDroppedOnceTheAskerIsGone) {
    search->reGeocodeSearch({kTianfu});
    rec.reset();  // the screen went; the search holds it only weakly
    clock.runUntilIdle();

    auto second = std::make_shared<SearchRecorder>();
    search->setDelegate(second);
    search->reGeocodeSearch({kTianfu});
    search->setDelegate(nullptr);  // cleared while closing
    clock.runUntilIdle();
    EXPECT_TRUE(second->regeos.empty());

    search->setDelegate(second);
    search->reGeocodeSearch({kTianfu});
    search->cancelAllRequests();
    search->reGeocodeSearch({kTianfu});
    search.reset();  // the search itself gone too
    clock.runUntilIdle();
    EXPECT_TRUE(second->regeos.empty());
}

TEST_F(PlacesTest, TheGeocoderGivesPlacemarksInTheMapDatum) {
    // A GPS fix 0.002 degrees off the square lands on it once moved into the map's datum.
    setMapDatumConverter([](CLLocationCoordinate2D c) {
        return CLLocationCoordinate2D{c.latitude + 0.002, c.longitude};
    });
    auto geocoder = CLGeocoder::make();
    std::vector<CLPlacemark> got;
    bool failed = false;
    geocoder->reverseGeocodeLocation(CLLocation(kTianfu.latitude - 0.002, kTianfu.longitude),
                                     [&](const std::vector<CLPlacemark>& m, const PlaceError* e) {
                                         got = m;
                                         failed = e != nullptr;
                                     });
    EXPECT_TRUE(geocoder->isGeocoding());
    clock.runUntilIdle();
    ASSERT_FALSE(failed);
    ASSERT_EQ(got.size(), 1u);
    const auto& m = got[0];
    EXPECT_EQ(m.address("Country"), "中国");
    EXPECT_EQ(m.address("State"), "四川省");
    EXPECT_EQ(m.address("City"), "成都市");
    EXPECT_EQ(m.address("SubLocality"), "青羊区");
    EXPECT_EQ(m.address("Thoroughfare"), "人民南路一段");
    EXPECT_EQ(m.address("SubThoroughfare"), "86号");
    EXPECT_EQ(m.address("Street"), "人民南路一段86号");
    EXPECT_EQ(m.address("Name"), "天府广场");
    EXPECT_DOUBLE_EQ(m.location.coordinate.latitude, kTianfu.latitude - 0.002)
        << "the placemark keeps the fix it was asked about";

    geocoder->reverseGeocodeLocation(CLLocation(0, -30), [&](const auto& m, const PlaceError* e) {
        got = m;
        failed = e != nullptr;
    });
    clock.runUntilIdle();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(got.empty());
}

TEST(Gazetteer, DamagedFilesAreRefusedAndBadEntriesSkipped) {
    std::string error;
    EXPECT_FALSE(Gazetteer::loadText("{\"provinces\": [", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Gazetteer::loadText("[1, 2]", &error));
    EXPECT_FALSE(Gazetteer::loadFile("/nonexistent/gazetteer.json", &error));
    auto g = Gazetteer::loadText(R"({
        "provinces": [{"name": "四川省", "cities": [{"name": "成都市", "districts": [
            {"name": "锦江区", "lat": 30.65, "lon": 104.08},
            {"name": "", "lat": 30.6, "lon": 104.0},
            {"name": "远方", "lat": 300, "lon": 104.0},
            {"name": "字", "lat": "30", "lon": 104.0}]}]}, 7, {"cities": []}],
        "places": [{"name": "ok", "lat": 30.6, "lon": 104.0}, {"name": "no place"},
                   {"lat": 1, "lon": 2}, "text"]})",
                                 &error);
    ASSERT_TRUE(g) << error;
    ASSERT_EQ(g->provinces().size(), 1u);
    EXPECT_EQ(g->provinces()[0].cities[0].districts.size(), 1u);
    EXPECT_EQ(g->places().size(), 1u);
}

TEST(WebPlaceSource, AnswersOfTheServiceAreReadAndBadOnesAreErrors) {
    testing_http::LoopbackServer server([](const std::string& req) -> std::string {
        std::string body;
        if (req.find("GET /regeo?location=104.0657") != std::string::npos) {
            body = R"({"formatted_address": "四川省成都市青羊区", "province": "四川省",
                       "city": "成都市", "district": "青羊区",
                       "pois": [{"name": "天府广场", "lat": 30.6598, "lon": 104.0657}, {"name": 5}]})";
        } else if (req.find("GET /around?") != std::string::npos) {
            body = "not json";
        } else {
            return "HTTP/1.0 500 Oops\r\nContent-Length: 0\r\n\r\n";
        }
        return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
               body;
    });
    auto source = makeWebPlaceSource(server.url(""));
    ReGeocode r;
    PlaceError e;
    ASSERT_TRUE(source->reverseGeocode(kTianfu, 1000, true, r, e)) << e.description;
    EXPECT_EQ(r.addressComponent.district, "青羊区");
    ASSERT_EQ(r.pois.size(), 1u);
    std::vector<Place> places;
    int total = 0;
    EXPECT_FALSE(source->around(kTianfu, 1000, "", 0, 1, 20, places, total, e));
    EXPECT_EQ(e.code, kPlaceErrorService);
    std::vector<PlaceTip> tips;
    EXPECT_FALSE(source->inputTips("西湖", "", tips, e));
    EXPECT_EQ(e.code, kPlaceErrorService);
}
