// The hot-spots page: a weather panel for the city where the phone is (today's picture,
// temperatures and weather, and the next two days) as the header of an empty table.
#pragma once

#include <memory>
#include <string>

#include "client/foundation/TDXWeather.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

class TDXVCHot : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCHot";
    // Panel views, found again by these tags.
    enum : int64_t {
        kTagPanel = 25000,
        kTagCity = 25001,
        kTagTodayImage = 25002,
        kTagTodayTemperature = 25003,
        kTagTodayWeather = 25004,
        kTagSecondDay = 25005,
        kTagSecondImage = 25006,
        kTagSecondTemperature = 25007,
        kTagThirdDay = 25008,
        kTagThirdImage = 25009,
        kTagThirdTemperature = 25010,
        kTagPin = 25014,
    };
    // How long the page waits for the phone's place before it gives up.
    static constexpr double kPlaceTimeout = 20;

    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData_Weather();
    void setupWeatherData(const TDXDataWeather& weather, const std::string& city);
    void cleanSelf() override;

    pf::UITableView* tableView() const { return tableView_.lock().get(); }
    // The names of the second and third columns for today's date.
    static std::pair<std::string, std::string> nextDayNames(double now);

private:
    void setupTableViewHead();
    void stopbtn() {}
    void placeMarkArrived(const std::string& city);
    void failed();

    std::weak_ptr<pf::UITableView> tableView_;
    std::shared_ptr<pf::Timer> placeTimer_;
    bool placeDone_ = false;
};
