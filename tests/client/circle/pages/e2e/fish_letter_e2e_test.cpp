// A received fish letter confirmed from the fish-letter zone against the loopback service: the
// confirmation goes out through the real engine as the letter's barb to its sender's circle, and
// the letter opens; a confirmation the service refuses leaves it closed.
#include <gtest/gtest.h>

#include "client/core/TDXDataText.h"
#include "client/feeds/circle/TDXFishLetter.h"
#include "client/feeds/circle/TDXVCZoneBarb.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "engine/cate/msg/msg_main.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_msg_circle.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class FishLetterEndToEnd : public AppEndToEnd {
protected:
    FishLetterEndToEnd() : AppEndToEnd("tdx_fish_letter", {{8u, Msg_Install}}) {}

    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerMsgCircle> circles;
    uint64_t marlo = 0;
    std::shared_ptr<TDXVCZoneBarb> zone;

    void Seed_Peer() override {
        CTestPeer::KeyLookup keys = [this](uint64_t c, auto& a, auto& b) {
            return accounts && accounts->Keys(c, a, b);
        };
        peer.SetKeyLookup(keys);
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(peer, keys);
        messages->Seed({code, marlo});
        circles = std::make_unique<CPeerMsgCircle>(peer, keys);
        circles->Seed({code, marlo});
    }
    void TearDown() override {
        if (zone) zone->cleanSelf();
        zone.reset();
        AppEndToEnd::TearDown();
        peer.SetKeyLookup(nullptr);
        circles.reset();
        messages.reset();
    }
    void logIn() {
        TDXMsgRouter::install();
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), "velto2026", "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    }
    // A letter from marlo to the user, still closed.
    TDXCircle letterFromMarlo(uint64_t postCode) {
        auto l = TDXFishLetter::letter(marlo);
        l->msgSender = marlo;
        l->msgCode = postCode;
        l->media()->fishWeight = 30;
        TDXFishLetter::setReceivers(*l, {code});
        l->setMsgSenderName(TDXDataText::initWithCode(marlo, "marlo"));
        return l;
    }
};

TEST_F(FishLetterEndToEnd, ConfirmingOpensTheLetterAndTheServiceKeepsTheBarb) {
    logIn();
    zone = std::make_shared<TDXVCZoneBarb>();
    zone->view();
    const uint64_t post = 1'700'000'000ull | (91ull << 32);
    auto letter = letterFromMarlo(post);
    auto cell = std::make_shared<TDXVZoneBarbCell>(pf::UITableViewCellStyle::Default, "x");
    zone->cellDidClickedToConfirm(*cell, letter);
    ASSERT_TRUE(pumpUntil([&] { return letter->flagOperated == TDXFishLetter::kConfirmed; }));
    auto barbs = circles->Barbs(marlo);
    ASSERT_EQ(barbs.size(), 1u);
    EXPECT_EQ(barbs[0].from, code);
    EXPECT_EQ(barbs[0].related, post);

    circles->Refuse_Actions(80);
    auto refused = letterFromMarlo(post + 1);
    zone->cellDidClickedToConfirm(*cell, refused);
    ASSERT_TRUE(pumpUntil([&] { return TDXHUD::isVisible(); }));
    EXPECT_EQ(refused->flagOperated, TDXFishLetter::kUnconfirmed);
    EXPECT_EQ(circles->Barbs(marlo).size(), 1u);
}

}  // namespace
