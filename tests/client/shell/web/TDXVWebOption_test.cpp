#include "client/shell/web/TDXVWebOption.h"

#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "tests/client/shell/ShellFixture.h"

using namespace pf;

namespace {

class WebOptionTest : public ShellTest {
protected:
    void setEdition(bool hidePart) {
        auto issuer = TDXThemeConfig::sharedInstance().issuer();
        issuer->hidePart = hidePart;
        issuer->issuerNameZoneFriend = "鱼友圈";
        issuer->nameWork = "工作圈";
    }
    static std::vector<TDXWebOptionId> ids(const std::vector<TDXWebOptionEntry>& entries) {
        std::vector<TDXWebOptionId> out;
        for (auto& e : entries) out.push_back(e.id);
        return out;
    }
};

TEST_F(WebOptionTest, TopRowFollowsEditionAndPageKind) {
    using enum TDXWebOptionId;
    struct Case {
        bool hidePart;
        uint8_t kind;
        std::vector<TDXWebOptionId> top;
    } cases[] = {
        {true, 0, {SendToFriend, ShareFriendZone, ShareWorkZone}},
        {true, 1, {SendToFriend, ShareFriendZone, ShareWorkZone, WeChatChat, WeChatMoments}},
        {false, 0, {SendToFriend, ShareFriendZone, SharePartZone, ShareWorkZone}},
        {false,
         9,
         {SendToFriend, ShareFriendZone, SharePartZone, ShareWorkZone, WeChatChat, WeChatMoments}},
        {false, 2, {SendToFriend, ShareFriendZone, SharePartZone, ShareWorkZone}},
    };
    for (const auto& c : cases) {
        setEdition(c.hidePart);
        TDXVWebOption panel(TDXVWebOption::browserFrame(), c.kind);
        EXPECT_EQ(ids(panel.arrTop()), c.top) << int(c.kind) << " " << c.hidePart;
        EXPECT_EQ(ids(panel.arrBottom()),
                  (std::vector<TDXWebOptionId>{CopyLink, Refresh, OpenInBrowser}));
    }
    setEdition(false);
    TDXVWebOption panel(TDXVWebOption::browserFrame(), 8);
    EXPECT_EQ(panel.arrTop()[1].title, "分享到鱼友圈");
    EXPECT_EQ(panel.arrTop()[3].title, "分享到工作圈");
}

TEST_F(WebOptionTest, RowsLayOutSquareButtonsThatReportIds) {
    setEdition(false);
    auto panel = std::make_shared<TDXVWebOption>(TDXVWebOption::browserFrame(), 8);
    // 375-point screen: 353 x 253.33; six buttons need 448, four bottom... three need 229.
    EXPECT_DOUBLE_EQ(panel->topRow()->contentSize().width, 448);
    EXPECT_DOUBLE_EQ(panel->bottomRow()->contentSize().width, 229);
    EXPECT_DOUBLE_EQ(panel->bottomRow()->frame().origin.y, panel->topRow()->frame().maxY() + 0.5);

    std::vector<std::pair<bool, std::optional<TDXWebOptionId>>> got;
    panel->block = [&](bool top, std::optional<TDXWebOptionId> id,
                       const std::optional<std::string>&) { got.emplace_back(top, id); };
    auto button = [](UIScrollView& row, int64_t tag) {
        for (auto& v : row.subviews())
            if (auto b = dynamic_cast<UIButton*>(v.get()); b && b->tag() == tag) return b;
        return static_cast<UIButton*>(nullptr);
    };
    ASSERT_NE(button(*panel->topRow(), 5), nullptr);
    EXPECT_EQ(button(*panel->topRow(), 5)->frame(), CGRect(375, 15, 58, 58));
    button(*panel->topRow(), 5)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    button(*panel->bottomRow(), 0)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    UIButton stray;
    stray.setTag(9);
    panel->topBtnClick(stray);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_pair(true, std::optional(TDXWebOptionId::WeChatMoments)));
    EXPECT_EQ(got[1], std::make_pair(false, std::optional(TDXWebOptionId::CopyLink)));
    EXPECT_EQ(got[2], std::make_pair(true, std::optional<TDXWebOptionId>()));

    TDXVWebOption silent(TDXVWebOption::browserFrame(), 0);
    silent.topBtnClick(*button(*silent.topRow(), 0));  // no block: nothing happens
}

}  // namespace
