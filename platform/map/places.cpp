#include "platform/map/places.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/base/files.h"
#include "platform/base/http.h"
#include "platform/base/json.h"
#include "platform/base/strings.h"
#include "platform/dispatch/queue.h"
#include "platform/map/geometry.h"

namespace pf {

namespace {

constexpr double kDistrictReach = 80000;  // metres beyond which a district is not "here"
constexpr size_t kMaxPlaces = 100000;
constexpr size_t kMaxTips = 10;

bool coordinateFrom(const Json& j, CLLocationCoordinate2D& c) {
    const Json* lat = jsonMember(j, "lat");
    const Json* lon = jsonMember(j, "lon");
    if (!lat || !lon || !lat->is_number() || !lon->is_number()) return false;
    c = {lat->get<double>(), lon->get<double>()};
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) &&
           CLLocationCoordinate2DIsValid(c);
}

Place placeFrom(const Json& j) {
    Place p;
    p.uid = jsonString(j, "uid");
    p.name = jsonString(j, "name");
    p.type = jsonString(j, "type");
    p.address = jsonString(j, "address");
    p.province = jsonString(j, "province");
    p.city = jsonString(j, "city");
    p.district = jsonString(j, "district");
    p.street = jsonString(j, "street");
    p.number = jsonString(j, "number");
    if (p.address.empty()) p.address = p.street + p.number;
    return p;
}

std::string formatted(const std::string& province, const std::string& city,
                      const std::string& district, const std::string& street,
                      const std::string& number) {
    // A municipality is its own province and city: its name is written once.
    return province + (city == province ? std::string() : city) + district + street + number;
}

bool validRequestPoint(CLLocationCoordinate2D c, PlaceError& error) {
    if (std::isfinite(c.latitude) && std::isfinite(c.longitude) &&
        CLLocationCoordinate2DIsValid(c)) {
        return true;
    }
    error = {kPlaceErrorInvalidParameter, "invalid coordinate"};
    return false;
}

}  // namespace

// ---- the gazetteer ----

std::string Gazetteer::defaultPath() {
#ifdef TIDEMAR_MAP_DATA_DIR
    return std::string(TIDEMAR_MAP_DATA_DIR) + "/gazetteer.json";
#else
    return "gazetteer.json";
#endif
}

std::shared_ptr<Gazetteer> Gazetteer::loadFile(const std::string& path, std::string* error) {
    auto text = readFile(path, 16u << 20);
    if (!text) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    return loadText(*text, error);
}

std::shared_ptr<Gazetteer> Gazetteer::loadText(const std::string& text, std::string* error) {
    auto root = parseJson(text);
    if (!root || !root->is_object()) {
        if (error) *error = "the gazetteer is not a JSON object";
        return nullptr;
    }
    auto g = std::make_shared<Gazetteer>();
    const Json* provinces = jsonMember(*root, "provinces");
    if (provinces && provinces->is_array()) {
        for (const auto& pj : *provinces) {
            if (!pj.is_object() || jsonString(pj, "name").empty()) continue;
            Province p{jsonString(pj, "name"), jsonInt(pj, "code"), {}};
            const Json* cities = jsonMember(pj, "cities");
            if (cities && cities->is_array()) {
                for (const auto& cj : *cities) {
                    if (!cj.is_object() || jsonString(cj, "name").empty()) continue;
                    City c{jsonString(cj, "name"), jsonInt(cj, "code"), {}};
                    const Json* districts = jsonMember(cj, "districts");
                    if (districts && districts->is_array()) {
                        for (const auto& dj : *districts) {
                            District d{jsonString(dj, "name"), jsonInt(dj, "code"), {}};
                            if (!dj.is_object() || d.name.empty() ||
                                !coordinateFrom(dj, d.center)) {
                                continue;
                            }
                            c.districts.push_back(std::move(d));
                        }
                    }
                    p.cities.push_back(std::move(c));
                }
            }
            g->provinces_.push_back(std::move(p));
        }
    }
    const Json* places = jsonMember(*root, "places");
    if (places && places->is_array()) {
        for (const auto& pj : *places) {
            if (!pj.is_object() || g->places_.size() >= kMaxPlaces) continue;
            Place p = placeFrom(pj);
            if (p.name.empty() || !coordinateFrom(pj, p.location)) continue;
            if (p.uid.empty()) p.uid = "g" + std::to_string(g->places_.size() + 1);
            g->places_.push_back(std::move(p));
        }
    }
    return g;
}

void Gazetteer::addPlace(Place p) {
    std::lock_guard lock(m_);
    if (p.uid.empty()) p.uid = "s" + std::to_string(places_.size() + 1);
    if (p.address.empty()) p.address = p.street + p.number;
    places_.push_back(std::move(p));
}

bool Gazetteer::reverseGeocode(CLLocationCoordinate2D c, double radius, bool extensions,
                               ReGeocode& out, PlaceError& error) {
    if (!validRequestPoint(c, error)) return false;
    if (!(radius > 0)) radius = 1000;
    radius = std::min(radius, 3000.0);
    std::lock_guard lock(m_);
    out = ReGeocode{};
    const Province* bestP = nullptr;
    const City* bestC = nullptr;
    const District* bestD = nullptr;
    double best = kDistrictReach;
    for (const auto& p : provinces_) {
        for (const auto& city : p.cities) {
            for (const auto& d : city.districts) {
                double dist = distanceBetweenCoordinates(c, d.center);
                if (dist < best) {
                    best = dist;
                    bestP = &p;
                    bestC = &city;
                    bestD = &d;
                }
            }
        }
    }
    if (!bestD) return true;  // nowhere the gazetteer knows: an answer without an address
    auto& comp = out.addressComponent;
    comp.country = "中国";
    comp.province = bestP->name;
    comp.city = bestC->name;
    comp.district = bestD->name;
    std::vector<Place> near;
    for (const auto& p : places_) {
        double dist = distanceBetweenCoordinates(c, p.location);
        if (dist <= radius) {
            near.push_back(p);
            near.back().distance = dist;
        }
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const Place& a, const Place& b) { return a.distance < b.distance; });
    if (!near.empty()) {
        comp.street = near.front().street;
        comp.number = near.front().number;
    }
    out.formattedAddress =
        formatted(comp.province, comp.city, comp.district, comp.street, comp.number);
    if (extensions) {
        if (near.size() > 10) near.resize(10);
        out.pois = std::move(near);
    }
    return true;
}

bool Gazetteer::around(CLLocationCoordinate2D c, double radius, const std::string& keywords,
                       int sortRule, int page, int offset, std::vector<Place>& out, int& total,
                       PlaceError& error) {
    if (!validRequestPoint(c, error)) return false;
    if (page < 1 || page > 100) {
        error = {kPlaceErrorInvalidParameter, "page out of range"};
        return false;
    }
    if (!(radius > 0)) radius = 3000;
    radius = std::min(radius, 50000.0);
    offset = std::clamp(offset, 1, 50);
    std::lock_guard lock(m_);
    std::vector<Place> hits;
    for (const auto& p : places_) {
        if (!keywords.empty() && p.name.find(keywords) == std::string::npos &&
            p.type.find(keywords) == std::string::npos &&
            p.address.find(keywords) == std::string::npos) {
            continue;
        }
        double dist = distanceBetweenCoordinates(c, p.location);
        if (dist > radius) continue;
        hits.push_back(p);
        hits.back().distance = dist;
    }
    // By weight: named kinds of place before plain ones, then the nearer.
    std::stable_sort(hits.begin(), hits.end(), [sortRule](const Place& a, const Place& b) {
        if (sortRule == 1 && a.type.empty() != b.type.empty()) return !a.type.empty();
        return a.distance < b.distance;
    });
    total = static_cast<int>(hits.size());
    out.clear();
    size_t from = static_cast<size_t>(page - 1) * static_cast<size_t>(offset);
    for (size_t i = from; i < hits.size() && i < from + static_cast<size_t>(offset); ++i) {
        out.push_back(hits[i]);
    }
    return true;
}

bool Gazetteer::inputTips(const std::string& keywords, const std::string& city,
                          std::vector<PlaceTip>& out, PlaceError& error) {
    if (keywords.empty()) {
        error = {kPlaceErrorInvalidParameter, "no keywords"};
        return false;
    }
    std::lock_guard lock(m_);
    out.clear();
    for (const auto& p : places_) {
        if (out.size() >= kMaxTips) break;
        if (!city.empty() && p.city.find(city) == std::string::npos) continue;
        if (p.name.find(keywords) == std::string::npos) continue;
        out.push_back({p.uid, p.name, formatted(p.province, p.city, p.district, "", ""), p.address,
                       p.location});
    }
    for (const auto& p : provinces_) {
        for (const auto& c : p.cities) {
            for (const auto& d : c.districts) {
                if (out.size() >= kMaxTips) return true;
                if (!city.empty() && c.name.find(city) == std::string::npos) continue;
                if (d.name.find(keywords) == std::string::npos) continue;
                out.push_back({std::to_string(d.code), d.name,
                               formatted(p.name, c.name, "", "", ""), "", d.center});
            }
        }
    }
    return true;
}

// ---- the shared source ----

namespace {

std::mutex gSourceMutex;
std::shared_ptr<PlaceSource> gSource;
bool gSourceLoaded = false;

}  // namespace

void setPlaceSource(std::shared_ptr<PlaceSource> source) {
    std::lock_guard lock(gSourceMutex);
    gSource = std::move(source);
    gSourceLoaded = true;
}

std::shared_ptr<PlaceSource> placeSource() {
    std::lock_guard lock(gSourceMutex);
    if (!gSourceLoaded) {
        gSourceLoaded = true;
        gSource = Gazetteer::loadFile(Gazetteer::defaultPath(), nullptr);
    }
    return gSource;
}

// ---- a web service behind the same questions ----

namespace {

class WebPlaceSource : public PlaceSource {
public:
    explicit WebPlaceSource(std::string base) : base_(std::move(base)) {}

    bool reverseGeocode(CLLocationCoordinate2D c, double radius, bool extensions, ReGeocode& out,
                        PlaceError& error) override {
        if (!validRequestPoint(c, error)) return false;
        auto j = get("/regeo?location=" + where(c) + "&radius=" + std::to_string(radius) +
                         "&extensions=" + (extensions ? "all" : "base"),
                     error);
        if (!j) return false;
        out = ReGeocode{};
        out.formattedAddress = jsonString(*j, "formatted_address");
        auto& comp = out.addressComponent;
        comp.country = jsonString(*j, "country");
        comp.province = jsonString(*j, "province");
        comp.city = jsonString(*j, "city");
        comp.district = jsonString(*j, "district");
        comp.township = jsonString(*j, "township");
        comp.street = jsonString(*j, "street");
        comp.number = jsonString(*j, "number");
        out.pois = places(*j);
        return true;
    }
    bool around(CLLocationCoordinate2D c, double radius, const std::string& keywords, int sortRule,
                int page, int offset, std::vector<Place>& out, int& total,
                PlaceError& error) override {
        if (!validRequestPoint(c, error)) return false;
        auto j = get("/around?location=" + where(c) + "&radius=" + std::to_string(radius) +
                         "&keywords=" + percentEncode(keywords) +
                         "&sortrule=" + std::to_string(sortRule) + "&page=" + std::to_string(page) +
                         "&offset=" + std::to_string(offset),
                     error);
        if (!j) return false;
        out = places(*j);
        total = static_cast<int>(std::clamp<int64_t>(jsonInt(*j, "count"), 0, 1 << 30));
        return true;
    }
    bool inputTips(const std::string& keywords, const std::string& city, std::vector<PlaceTip>& out,
                   PlaceError& error) override {
        if (keywords.empty()) {
            error = {kPlaceErrorInvalidParameter, "no keywords"};
            return false;
        }
        auto j = get("/tips?keywords=" + percentEncode(keywords) + "&city=" + percentEncode(city),
                     error);
        if (!j) return false;
        out.clear();
        const Json* tips = jsonMember(*j, "tips");
        if (!tips || !tips->is_array()) return true;
        for (const auto& t : *tips) {
            if (!t.is_object() || out.size() >= 50) continue;
            PlaceTip tip{jsonString(t, "uid"), jsonString(t, "name"), jsonString(t, "district"),
                         jsonString(t, "address"), std::nullopt};
            CLLocationCoordinate2D c;
            if (coordinateFrom(t, c)) tip.location = c;
            if (!tip.name.empty()) out.push_back(std::move(tip));
        }
        return true;
    }

private:
    static std::string where(CLLocationCoordinate2D c) {
        std::ostringstream s;
        s.precision(9);
        s << c.longitude << "," << c.latitude;
        return s.str();
    }
    static std::vector<Place> places(const Json& j) {
        std::vector<Place> out;
        const Json* pois = jsonMember(j, "pois");
        if (!pois || !pois->is_array()) return out;
        for (const auto& pj : *pois) {
            if (!pj.is_object() || out.size() >= 100) continue;
            Place p = placeFrom(pj);
            if (p.name.empty() || !coordinateFrom(pj, p.location)) continue;
            p.distance = std::max(0.0, jsonDouble(pj, "distance"));
            out.push_back(std::move(p));
        }
        return out;
    }
    std::optional<Json> get(const std::string& pathAndQuery, PlaceError& error) {
        HttpRequest req;
        req.url = base_ + pathAndQuery;
        req.timeoutSeconds = 15;
        req.maxResponseBytes = 2u << 20;
        HttpResponse r = httpPerform(req);
        if (!r.ok() || r.status != 200) {
            error = {kPlaceErrorService,
                     r.ok() ? "service answered " + std::to_string(r.status) : r.error};
            return std::nullopt;
        }
        auto j = parseJson(r.body);
        if (!j || !j->is_object()) {
            error = {kPlaceErrorService, "the service's answer is not a JSON object"};
            return std::nullopt;
        }
        return j;
    }
    std::string base_;
};

}  // namespace

std::shared_ptr<PlaceSource> makeWebPlaceSource(const std::string& urlBase) {
    return std::make_shared<WebPlaceSource>(urlBase);
}

// ---- the search service ----

template <class Work>
void PlaceSearch::run(Work work) {
    std::weak_ptr<PlaceSearch> weak = weak_from_this();
    uint64_t gen = generation_;
    auto source = placeSource();
    globalQueue()->async([weak, gen, source, work] {
        auto answer = work(source.get());
        mainQueue()->async([weak, gen, answer] {
            auto self = weak.lock();
            if (!self || self->generation_ != gen) return;
            if (auto d = self->delegate()) answer(*d);
        });
    });
}

void PlaceSearch::reGeocodeSearch(const ReGeocodeRequest& request) {
    run([request](PlaceSource* source) -> std::function<void(PlaceSearchDelegate&)> {
        ReGeocode out;
        PlaceError error{kPlaceErrorNoSource, "no place source"};
        if (source && source->reverseGeocode(request.location, request.radius,
                                             request.requireExtension, out, error)) {
            return
                [request, out](PlaceSearchDelegate& d) { d.onReGeocodeSearchDone(request, out); };
        }
        return [error](PlaceSearchDelegate& d) {
            d.searchRequestDidFail(PlaceRequestKind::ReGeocode, error);
        };
    });
}

void PlaceSearch::poiAroundSearch(const POIAroundRequest& request) {
    run([request](PlaceSource* source) -> std::function<void(PlaceSearchDelegate&)> {
        POISearchResponse out;
        PlaceError error{kPlaceErrorNoSource, "no place source"};
        if (source &&
            source->around(request.location, request.radius, request.keywords, request.sortrule,
                           request.page, request.offset, out.pois, out.count, error)) {
            return [request, out](PlaceSearchDelegate& d) { d.onPOISearchDone(request, out); };
        }
        return [error](PlaceSearchDelegate& d) {
            d.searchRequestDidFail(PlaceRequestKind::POIAround, error);
        };
    });
}

void PlaceSearch::inputTipsSearch(const InputTipsRequest& request) {
    run([request](PlaceSource* source) -> std::function<void(PlaceSearchDelegate&)> {
        InputTipsResponse out;
        PlaceError error{kPlaceErrorNoSource, "no place source"};
        if (source && source->inputTips(request.keywords, request.city, out.tips, error)) {
            out.count = static_cast<int>(out.tips.size());
            return
                [request, out](PlaceSearchDelegate& d) { d.onInputTipsSearchDone(request, out); };
        }
        return [error](PlaceSearchDelegate& d) {
            d.searchRequestDidFail(PlaceRequestKind::InputTips, error);
        };
    });
}

// ---- the geocoder ----

std::string CLPlacemark::address(const std::string& key) const {
    for (const auto& [k, v] : addressDictionary) {
        if (k == key) return v;
    }
    return {};
}

void CLGeocoder::reverseGeocodeLocation(const CLLocation& location, Completion completion) {
    auto self = shared_from_this();
    uint64_t gen = generation_;
    ++pending_;
    auto source = placeSource();
    CLLocation asked = location;
    CLLocationCoordinate2D where = coordinateFromGPS(location.coordinate);
    globalQueue()->async([self, gen, source, asked, where, completion] {
        ReGeocode geo;
        PlaceError error{kPlaceErrorNoSource, "no place source"};
        bool ok = source && source->reverseGeocode(where, 1000, true, geo, error);
        if (ok && geo.formattedAddress.empty()) {
            ok = false;
            error = {kPlaceErrorService, "no address is known there"};
        }
        std::vector<CLPlacemark> marks;
        if (ok) {
            const auto& a = geo.addressComponent;
            CLPlacemark m;
            m.location = asked;
            m.country = a.country;
            m.administrativeArea = a.province;
            m.locality = a.city;
            m.subLocality = a.district;
            m.thoroughfare = a.street;
            m.subThoroughfare = a.number;
            bool nearPlace = !geo.pois.empty() && geo.pois.front().distance <= 100;
            m.name = nearPlace ? geo.pois.front().name : a.country + geo.formattedAddress;
            auto put = [&m](const char* key, const std::string& v) {
                if (!v.empty()) m.addressDictionary.emplace_back(key, v);
            };
            put("Country", a.country);
            put("State", a.province);
            put("City", a.city);
            put("SubLocality", a.district);
            put("Street", a.street + a.number);
            put("Thoroughfare", a.street);
            put("SubThoroughfare", a.number);
            put("Name", m.name);
            marks.push_back(std::move(m));
        }
        mainQueue()->async([self, gen, marks, ok, error, completion] {
            --self->pending_;
            if (self->generation_ != gen || !completion) return;
            completion(marks, ok ? nullptr : &error);
        });
    });
}

}  // namespace pf
