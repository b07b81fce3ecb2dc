// The diary book against the loopback service: velto logs in through the real engine, opens the
// diary book by its class name as the message tab does, and sees the day's figures the service
// keeps for it.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXCode.h"
#include "client/feeds/centre/TDXCentreDiaryScreens.h"
#include "client/feeds/centre/TDXVCDiary.h"
#include "client/shell/TDXVCMain.h"
#include "client/shell/TDXViewController.h"
#include "engine/cate/weel/weel_main.h"
#include "tests/peer/peer_weel.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class DiaryEndToEnd : public AppEndToEnd {
protected:
    DiaryEndToEnd() : AppEndToEnd("tdx_diary", {{16u, Weel_Install}}) {}

    std::unique_ptr<CPeerWeel> weel;

    void Seed_Peer() override {
        weel = std::make_unique<CPeerWeel>(peer);
        CPeerWeel::Daily d;
        d.days = 128;
        d.harvest = 2400;
        d.tank = 6;
        d.entities = {0x100000000000002ull};
        weel->Seed_Daily(code, d);
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        weel.reset();
    }
};

TEST_F(DiaryEndToEnd, TheDiaryShowsTheDaysFiguresFromTheService) {
    TDXCentreDiaryScreens::registerScreens();
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    login(loginScreen(), "velto2026", "tide2026");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));

    // The papers and rankings this service does not keep are refused rather than left unanswered,
    // so every request of the diary comes back.
    peer.OnAny([](const PeerRequest&) { return PeerReply::Status(1); });
    auto main = app->vcMain.lock();
    ASSERT_TRUE(main);
    main->setSelectedIndex(0);
    auto* nav = dynamic_cast<pf::UINavigationController*>(main->selectedViewController().get());
    ASSERT_TRUE(nav);
    auto vc = TDXScreenRegistry::create("TDXVCDiary");
    auto diary = std::dynamic_pointer_cast<TDXVCDiary>(vc);
    ASSERT_TRUE(diary);
    auto session = std::make_shared<TDXDataSession>();
    session->targetCode = TDXCode::getSessionTargetCode(14);
    diary->aData = session;
    nav->pushViewController(diary, true);
    const bool loaded =
        pumpUntil([&] { return diary->fishRoomGet == 2400 && !diary->isLoading(); });
    ASSERT_TRUE(loaded) << "harvest " << diary->fishRoomGet << " loading " << diary->isLoading()
                        << " papers awaited " << diary->paperPullCount;
    driver->settle();
    EXPECT_EQ(diary->labJoinDate()->text(), "128天");
    EXPECT_EQ(diary->fishTankAdd, 6u);
    ASSERT_TRUE(diary->defaultEntity);
    EXPECT_EQ(diary->defaultEntity->code, 0x100000000000002ull);
    EXPECT_TRUE(driver->findByTextContaining("2400g,"));
    EXPECT_TRUE(driver->findByTextContaining("6条鱼,"));
    driver->snapshot((std::filesystem::temp_directory_path() / "centre_diary_e2e.png").string());
}

}  // namespace
