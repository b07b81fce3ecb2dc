// The room poker's alert views: the start view's round line and the result view's seats and
// the one button the user's place at the table gives.
#include <filesystem>

#include "EventCards.h"
#include "client/foundation/TDXBundle.h"
#include "client/messages/chat/TDXVCChat.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

namespace {

// A round with the given seats (0 empty) and the two state masks.
std::shared_ptr<TDXDataPokerDetail> table(const std::vector<uint64_t>& codes, uint8_t mask1 = 0,
                                          uint8_t mask2 = 0) {
    TDXBytes b(160, 0);
    b[8] = 2 << 1;
    b[30] = mask1;
    b[31] = mask2;
    for (size_t i = 0; i < codes.size(); ++i)
        for (size_t k = 0; k < 8; ++k)
            b[64 + 8 * i + k] = static_cast<uint8_t>(codes[i] >> (8 * k));
    return TDXData::initWithData<TDXDataPokerDetail>(b);
}

}  // namespace

TEST_F(EventCardsTest, PokerResultOffersOneButtonByTheUsersPlace) {
    auto chatScreen = std::make_shared<TDXVCChat>();
    struct Case {
        const char* what;
        std::shared_ptr<TDXDataPokerDetail> detail;
        int64_t tag;  // 0: no button
        const char* title;
    };
    const std::vector<Case> cases = {
        {"full table without the user", table({5, 6, 7, 8}), 0, ""},
        {"free seat, user not seated", table({5, 0, 7}), 1001, "抢位"},
        {"user played", table({5, kSelf}, 0x02, 0x02), 1002, "查看"},
        {"user arranging", table({5, kSelf}, 0x02, 0), 1003, "出牌"},
        {"user has not drawn", table({kSelf, 6, 7, 8}), 1003, "出牌"},
    };
    for (auto& c : cases) {
        auto v = chatScreen->alertPokerResult(*c.detail);
        EXPECT_DOUBLE_EQ(v->frame().size.height, c.tag ? 279 : 239) << c.what;
        auto b = buttonOf(*v, c.tag);
        if (c.tag == 0) {
            for (int64_t tag : {1001, 1002, 1003}) EXPECT_EQ(buttonOf(*v, tag), nullptr) << c.what;
            continue;
        }
        ASSERT_NE(b, nullptr) << c.what;
        EXPECT_TRUE(shows(*b, c.title)) << c.what;
    }
    // Seat states read from the two masks; names sit lower on large screens.
    auto v = chatScreen->alertPokerResult(*table({5, 6}, 0x01, 0x01));
    EXPECT_TRUE(shows(*v, "已出牌"));
    EXPECT_TRUE(shows(*v, "未拿牌"));
    EXPECT_TRUE(shows(*v, "十三水（第2局）"));
    TDXBundle::setMainScreenScale(3);
    v = chatScreen->alertPokerResult(*table({5}));
    auto* seat = v->subviews().at(3).get();  // icon, title, line, then the seats
    EXPECT_EQ(seat->subviews().at(0)->frame(), CGRect(46, 5, 43, 43));
    EXPECT_DOUBLE_EQ(seat->subviews().at(1)->frame().origin.y, 53);
}

TEST_F(EventCardsTest, PokerStartShowsTheRoundOnlyWhenThereIsOne) {
    auto chatScreen = std::make_shared<TDXVCChat>();
    auto v = chatScreen->alertPokerStart("十三水", 3);
    EXPECT_TRUE(shows(*v, "十三水"));
    EXPECT_TRUE(shows(*v, "当前局数：3"));
    EXPECT_DOUBLE_EQ(v->frame().size.width, 270);
    EXPECT_FALSE(shows(*chatScreen->alertPokerStart("十三水", 0), "当前局数：0"));
}

TEST_F(EventCardsTest, PokerAlertsDrawn) {
    auto chatScreen = std::make_shared<TDXVCChat>();
    auto draw = [&](const std::shared_ptr<UIView>& v, const std::string& name) {
        auto sheet = std::make_shared<UIView>(CGRect{52, 120, 270, v->frame().size.height});
        sheet->setBackgroundColor(UIColor::whiteColor());
        sheet->addSubview(v);
        screen->view()->addSubview(sheet);
        settle();
        auto path = std::filesystem::temp_directory_path() / ("tdx_alert_" + name + ".png");
        EXPECT_TRUE(driver->snapshot(path.string()));
        sheet->removeFromSuperview();
    };
    draw(chatScreen->alertPokerStart("十三水", 3), "poker_start");
    draw(chatScreen->alertPokerResult(*table({5, kSelf, 0}, 0x02, 0)), "poker_result");
}
