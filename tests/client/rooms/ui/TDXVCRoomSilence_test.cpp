// Whole-room silence: ends taken and shown in the local zone and sent as epoch seconds, and a
// refused change keeps what the room held.
#include "client/rooms/ui/TDXVCRoomSilence.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/foundation/TDXDate.h"
#include "client/widgets/TDXTableViewCell.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/date.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

// 2027-03-01 08:30 in Asia/Shanghai.
constexpr uint32_t kEnd = 1803861000;

class RoomSilenceTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCRoomSilence> vc;
    std::shared_ptr<TDXDataRoom> room;
    std::string zone;

    void SetUp() override {
        ShellTest::SetUp();
        zone = pf::defaultTimeZone();
        pf::setDefaultTimeZone("Asia/Shanghai");
        TDXLoginAccount a;
        a.accountCode = (uint64_t{1} << 39) | 7;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        TDXVCRoomSilence::registerScreens();
        room = TDXData::init<TDXDataRoom>();
        TDXCodeRoom c(0);
        c.setType(kRoomCodeType);
        c.setNumber(4);
        room->code = static_cast<uint64_t>(c.data());
        record("Notification_ChatSetting_Changed");
    }
    void TearDown() override {
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        pf::setDefaultTimeZone(zone);
        ShellTest::TearDown();
    }
    void open() {
        vc = std::dynamic_pointer_cast<TDXVCRoomSilence>(
            TDXScreenRegistry::create(TDXVCRoomSilence::kClassName));
        ASSERT_TRUE(vc);
        vc->aData = room;
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
    }
    TDXTLV lastSetting() const {
        auto* p = engine->last(_Cmd_Setup_Room);
        return p ? TDXTLV(p->tlv) : TDXTLV();
    }
};

TEST_F(RoomSilenceTest, EndsAreLocalWallClockAndTravelAsEpochSeconds) {
    EXPECT_EQ(TDXVCRoomSilence::endFromLocal("2027-03-01 08:30"), kEnd);
    room->isForbit = 1;
    room->forbitTime = kEnd;
    EXPECT_EQ(TDXVCRoomSilence::endText(*room), "3月1日 08:30");
    room->forbitTime = 0;
    EXPECT_EQ(TDXVCRoomSilence::endText(*room), "永久禁言");
    auto [earliest, latest] = TDXVCRoomSilence::endBounds(1800000000);
    EXPECT_LT(earliest, latest);

    room->isForbit = 0;
    open();
    EXPECT_FALSE(vc->cellTop()->switchView()->isOn());
    EXPECT_TRUE(vc->cellDown()->isHidden());

    engine->script(_Cmd_Setup_Room, {{0, {}}});
    const uint32_t end = static_cast<uint32_t>(TDXDate::dateLocal()) + 3600;
    vc->chooseEnd(end);
    settle();
    auto t = lastSetting();
    EXPECT_EQ(t.seekInt(_Tag_Mode), 10u);
    EXPECT_EQ(t.seekByte(_Tag_Room_Silence), 2);
    EXPECT_EQ(t.seekInt(_Tag_Time), end);
    EXPECT_EQ(room->forbitTime, end);
    EXPECT_EQ(room->isForbit, 1);
    EXPECT_FALSE(vc->cellDown()->isHidden());
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_room_silence.png").string());

    // An end that is not later than now is refused on the device.
    const size_t sent = engine->count(_Cmd_Setup_Room);
    vc->chooseEnd(static_cast<uint32_t>(TDXDate::dateLocal()) - 1);
    settle();
    EXPECT_EQ(engine->count(_Cmd_Setup_Room), sent);
}

TEST_F(RoomSilenceTest, ARefusedChangeKeepsThePreviousState) {
    room->isForbit = 1;
    room->forbitTime = kEnd;
    open();
    ASSERT_TRUE(vc->cellTop()->switchView()->isOn());

    engine->script(_Cmd_Setup_Room, {{547, {}}});
    vc->cellTop()->switchView()->setOn(false);
    vc->setSilence(false);
    settle();
    EXPECT_EQ(lastSetting().seekByte(_Tag_Room_Silence), 0);
    EXPECT_EQ(room->isForbit, 1);
    EXPECT_EQ(room->forbitTime, kEnd);
    EXPECT_TRUE(vc->cellTop()->switchView()->isOn());
    EXPECT_FALSE(vc->cellDown()->isHidden());

    vc->chooseEnd(static_cast<uint32_t>(TDXDate::dateLocal()) + 600);
    settle();
    EXPECT_EQ(room->forbitTime, kEnd);

    // Leaving tells the chat settings once.
    vc->cleanSelf();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "Notification_ChatSetting_Changed"), 1);
}

TEST_F(RoomSilenceTest, TheDateWheelsOfferOnlyLaterEndsAndSendTheChosenOne) {
    room->isForbit = 1;
    open();
    vc->showDateSheet();
    settle();
    auto* picker = vc->datePicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->minimumDate && picker->maximumDate);
    EXPECT_LT(*picker->minimumDate, *picker->maximumDate);
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "tdx_room_silence_wheels.png").string());

    // Unmoved wheels stand at now: refused on the device, nothing sent, the sheet stays.
    vc->clickedDateBtn();
    EXPECT_EQ(engine->count(_Cmd_Setup_Room), 0u);
    EXPECT_NE(vc->datePicker(), nullptr);

    picker->moveColumn(2, 2);  // two days later
    settle();
    const auto chosen = static_cast<uint32_t>(picker->date());
    engine->script(_Cmd_Setup_Room, {{0, {}}});
    vc->clickedDateBtn();
    settle();
    TDXTLV sent = lastSetting();
    EXPECT_EQ(sent.seekByte(_Tag_Room_Silence), 2);
    EXPECT_EQ(sent.seekInt(_Tag_Time), chosen);
    EXPECT_EQ(room->forbitTime, chosen);
    EXPECT_EQ(vc->cellDown()->labRightDesc()->text(), TDXVCRoomSilence::endText(*room));
}

}  // namespace
