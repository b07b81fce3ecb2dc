// Whole-room silence: on or off, and when it ends (never, or at a chosen local date and time).
// Works on the room handed over as aData. A change is sent as a copy of the room and written
// back only when the service accepts it, so a refused change leaves the previous state.
// Leaving the screen always tells the chat settings to refresh (number 2).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXViewController.h"

class TDXTableViewCellOneSmall;
namespace pf {
class UIDatePicker;
}

class TDXVCRoomSilence : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCRoomSilence";
    static void registerScreens();

    // The latest end a user may choose, counted from now.
    static constexpr double kLatestEnd = 365.0 * 24 * 3600;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    // Tells the chat settings, then goes back.
    void pullBackAndNotify();

    // The end-time row's text: "永久禁言", or the end as "M月d日 HH:mm" in the local time zone.
    static std::string endText(const TDXDataRoom& room);
    // A local wall-clock time "yyyy-MM-dd HH:mm" as seconds since 1970.
    static std::optional<uint32_t> endFromLocal(const std::string& wallClock);
    // The range the end may be chosen in: from now to kLatestEnd later.
    static std::pair<double, double> endBounds(double now);

    // The switch, the never-ending choice and a chosen end (seconds since 1970).
    void setSilence(bool on);
    void chooseForever();
    // Whether the end was sent; `answered` runs when the service has answered.
    bool chooseEnd(uint32_t end, std::function<void()> answered = nullptr);
    // The sheet of date wheels for "指定时间", its wheels moved, and its "完成".
    void showDateSheet();
    void dateChange(double date);
    void clickedDateBtn();
    pf::UIDatePicker* datePicker() const { return datePicker_.lock().get(); }

    std::shared_ptr<TDXDataRoom> dataRoom;
    TDXTableViewCellOneSmall* cellTop() const { return cellTop_.get(); }
    TDXTableViewCellOneSmall* cellDown() const { return cellDown_.get(); }

private:
    std::shared_ptr<TDXVCRoomSilence> me() {
        return std::static_pointer_cast<TDXVCRoomSilence>(sharedController());
    }
    void send(uint8_t isForbit, uint32_t forbitTime, std::function<void()> answered = nullptr);
    void showState();
    void clickedDownCell();

    std::shared_ptr<TDXTableViewCellOneSmall> cellTop_, cellDown_;
    bool notified_ = false;
    bool hasChose_ = false;
    std::optional<double> dateChose_;
    std::weak_ptr<pf::UIDatePicker> datePicker_;
};
