// The circle feed header: the badge's text and width by count, the bubble peeking or open, and
// taps routed to the avatar, the bubble or the cover, with an unset block doing nothing.
#include "client/feeds/circle/TDXVCCircleTableHeader.h"

#include <gtest/gtest.h>

#include "../../feeds/zone/ZoneFixture.h"
#include "platform/ui/UILabel.h"

namespace {

class FeedHeader : public ZoneTest {
protected:
    std::shared_ptr<TDXVCCircleTableHeader> make() {
        const double h = TDXVCCircleTableHeader::coverHeight(375);
        auto header =
            TDXVCCircleTableHeader::initWithFrame(pf::CGRect{0, 0, 375, h + 40}, {}, 0, 0);
        screen->view()->addSubview(header);
        settle();
        return header;
    }
};

TEST_F(FeedHeader, BadgeAndBubbleFollowTheCount) {
    struct Case {
        int64_t count;
        const char* text;
        double width;
        bool open;
    } cases[] = {{0, "0", 18, false},    {-1, "-1", 18, false},  {1, "1", 18, true},
                 {9, "9", 18, true},     {10, "10", 23, true},   {99, "99", 23, true},
                 {100, "99+", 31, true}, {1000, "99+", 31, true}};
    auto header = make();
    for (const auto& c : cases) {
        header->updateNewMsgView(uint64_t{0x200000002}, c.count);
        advance(0.5);
        auto badge = header->lblMsgCount.lock();
        EXPECT_EQ(badge->text(), c.text) << c.count;
        EXPECT_DOUBLE_EQ(badge->frame().size.width, c.width) << c.count;
        EXPECT_EQ(header->isBubbleOpen(), c.open) << c.count;
        const double x = header->msgView.lock()->frame().origin.x;
        if (c.open)
            EXPECT_LT(x, 375 - TDXVCCircleTableHeader::kBubbleH) << c.count;
        else
            EXPECT_DOUBLE_EQ(x, 375 - TDXVCCircleTableHeader::kBubbleH) << c.count;
    }
    header->updateNewMsgView(uint64_t{0x200000002}, int64_t{3});
    advance(0.5);
    render("feed_header");
}

TEST_F(FeedHeader, TapsGoToTheAvatarTheBubbleOrTheCover) {
    auto header = make();
    header->updateNewMsgView(uint64_t{0x200000002}, int64_t{5});
    advance(0.5);
    std::vector<std::string> taps;
    header->backgroundClick = [&] { taps.push_back("cover"); };
    header->newMsgViewClick = [&] { taps.push_back("bubble"); };
    driver->tap(header->imageVMyHead.lock().get());  // no avatar block: nothing
    driver->tap(header->msgView.lock().get());
    driver->tapAt(pf::CGPoint{200, 50});
    driver->tapAt(pf::CGPoint{200, TDXVCCircleTableHeader::coverHeight(375) + 30});
    header->myHeadViewClick = [&] { taps.push_back("avatar"); };
    driver->tap(header->imageVMyHead.lock().get());
    EXPECT_EQ(taps, (std::vector<std::string>{"bubble", "cover", "cover", "avatar"}));
}

}  // namespace
