// Places: reverse geocoding, places around a point (paged, within a radius) and input tips, from
// one place source (the gazetteer file by default, a web service when a setting plugs one in),
// asked off the main queue and answered on it. The location layer's geocoder reads the same
// source.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/location.h"

namespace pf {

struct Place {
    std::string uid, name, type, address;
    CLLocationCoordinate2D location;  // in the map's datum
    std::string province, city, district, street, number;
    double distance = 0;  // metres from the point asked about, where one was
};

struct AddressComponent {
    std::string country, province, city, district, township, street, number;
};

struct ReGeocode {
    std::string formattedAddress;  // empty: nothing known there
    AddressComponent addressComponent;
    std::vector<Place> pois;  // the nearest places within the radius, when asked for
};

struct PlaceTip {
    std::string uid, name, district, address;
    std::optional<CLLocationCoordinate2D> location;
};

struct PlaceError {
    int code = 0;
    std::string description;
};
constexpr int kPlaceErrorInvalidParameter = 1;
constexpr int kPlaceErrorNoSource = 2;
constexpr int kPlaceErrorService = 3;

// Answers synchronously; called on a background queue, never on the main queue.
class PlaceSource {
public:
    virtual ~PlaceSource() = default;
    virtual bool reverseGeocode(CLLocationCoordinate2D c, double radius, bool extensions,
                                ReGeocode& out, PlaceError& error) = 0;
    // Places within `radius` metres of `c` matching `keywords` (all when empty); sortRule 0
    // orders by distance, 1 by weight (nearer and better named first). Pages count from 1.
    virtual bool around(CLLocationCoordinate2D c, double radius, const std::string& keywords,
                        int sortRule, int page, int offset, std::vector<Place>& out, int& total,
                        PlaceError& error) = 0;
    virtual bool inputTips(const std::string& keywords, const std::string& city,
                           std::vector<PlaceTip>& out, PlaceError& error) = 0;
};

// The provinces, cities and districts of the region lists, and named places, from a JSON file.
class Gazetteer : public PlaceSource {
public:
    struct District {
        std::string name;
        int64_t code = 0;
        CLLocationCoordinate2D center;
    };
    struct City {
        std::string name;
        int64_t code = 0;
        std::vector<District> districts;
    };
    struct Province {
        std::string name;
        int64_t code = 0;
        std::vector<City> cities;
    };

    // nullopt with `error` set when the file is missing or malformed; entries with a bad
    // coordinate or no name are skipped.
    static std::shared_ptr<Gazetteer> loadFile(const std::string& path, std::string* error);
    static std::shared_ptr<Gazetteer> loadText(const std::string& json, std::string* error);
    // The file kept with the platform's map data.
    static std::string defaultPath();

    const std::vector<Province>& provinces() const { return provinces_; }
    const std::vector<Place>& places() const { return places_; }
    void addPlace(Place p);

    bool reverseGeocode(CLLocationCoordinate2D c, double radius, bool extensions, ReGeocode& out,
                        PlaceError& error) override;
    bool around(CLLocationCoordinate2D c, double radius, const std::string& keywords, int sortRule,
                int page, int offset, std::vector<Place>& out, int& total,
                PlaceError& error) override;
    bool inputTips(const std::string& keywords, const std::string& city, std::vector<PlaceTip>& out,
                   PlaceError& error) override;

private:
    std::vector<Province> provinces_;
    std::vector<Place> places_;
    mutable std::mutex m_;
};

// The source every search and geocoder asks: set by the app (a web source by a setting) or a
// test; by default the gazetteer of defaultPath(), loaded on first use.
void setPlaceSource(std::shared_ptr<PlaceSource> source);
std::shared_ptr<PlaceSource> placeSource();

// A web service answering JSON over HTTP; `urlBase` takes "/regeo", "/around" and "/tips" with
// query parameters. Answers it cannot read are errors.
std::shared_ptr<PlaceSource> makeWebPlaceSource(const std::string& urlBase);

// ---- the search service ----

struct ReGeocodeRequest {
    CLLocationCoordinate2D location;
    double radius = 1000;
    bool requireExtension = false;
};
struct POIAroundRequest {
    CLLocationCoordinate2D location;
    std::string keywords, types;
    double radius = 3000;
    int sortrule = 0;
    int page = 1;
    int offset = 20;
    bool requireExtension = false;
};
struct InputTipsRequest {
    std::string keywords, city;
};
struct POISearchResponse {
    int count = 0;
    std::vector<Place> pois;
};
struct InputTipsResponse {
    int count = 0;
    std::vector<PlaceTip> tips;
};

enum class PlaceRequestKind { ReGeocode, POIAround, InputTips };

// Optional callbacks, on the main queue.
class PlaceSearchDelegate {
public:
    virtual ~PlaceSearchDelegate() = default;
    virtual void onReGeocodeSearchDone(const ReGeocodeRequest& request, const ReGeocode& response) {
    }
    virtual void onPOISearchDone(const POIAroundRequest& request,
                                 const POISearchResponse& response) {}
    virtual void onInputTipsSearchDone(const InputTipsRequest& request,
                                       const InputTipsResponse& response) {}
    virtual void searchRequestDidFail(PlaceRequestKind kind, const PlaceError& error) {}
};

// Holds its delegate weakly: answers arriving after the delegate (or the search) went, or after
// the delegate was cleared, are dropped.
class PlaceSearch : public std::enable_shared_from_this<PlaceSearch> {
public:
    static std::shared_ptr<PlaceSearch> make() { return std::make_shared<PlaceSearch>(); }
    void setDelegate(const std::shared_ptr<PlaceSearchDelegate>& d) { delegate_ = d; }
    std::shared_ptr<PlaceSearchDelegate> delegate() const { return delegate_.lock(); }

    void reGeocodeSearch(const ReGeocodeRequest& request);
    void poiAroundSearch(const POIAroundRequest& request);
    void inputTipsSearch(const InputTipsRequest& request);
    // Answers of requests made so far are dropped.
    void cancelAllRequests() { ++generation_; }

private:
    template <class Work>
    void run(Work work);
    std::weak_ptr<PlaceSearchDelegate> delegate_;
    uint64_t generation_ = 0;
};

// ---- the location layer's geocoder ----

struct CLPlacemark {
    CLLocation location;
    std::string name, country, administrativeArea, locality, subLocality, thoroughfare,
        subThoroughfare;
    // "Country", "State", "City", "SubLocality", "Street", "Thoroughfare", "SubThoroughfare",
    // "Name"; keys with nothing known are absent.
    std::vector<std::pair<std::string, std::string>> addressDictionary;
    std::string address(const std::string& key) const;
};

class CLGeocoder : public std::enable_shared_from_this<CLGeocoder> {
public:
    static std::shared_ptr<CLGeocoder> make() { return std::make_shared<CLGeocoder>(); }
    using Completion =
        std::function<void(const std::vector<CLPlacemark>& placemarks, const PlaceError* error)>;
    // The fix is in the GPS datum; it is moved into the map's datum before the lookup. The
    // completion runs on the main queue, also when the geocoder is gone by then.
    void reverseGeocodeLocation(const CLLocation& location, Completion completion);
    void cancelGeocode() { ++generation_; }
    bool isGeocoding() const { return pending_ > 0; }

private:
    uint64_t generation_ = 0;
    int pending_ = 0;
};

}  // namespace pf
