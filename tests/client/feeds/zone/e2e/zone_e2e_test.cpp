// The friends zone against the loopback service with two accounts taking turns in one app:
// velto posts, marlo finds the post in the circle tab, likes and comments on it, velto sees both
// and replies, and marlo reads the reply; a long feed loads its older pages while scrolled and
// a pull-down brings in what came meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/zone/TDXVCZoneFriend.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXVCMain.h"
#include "client/widgets/TDXAlertView.h"
#include "engine/cate/friend/friend_main.h"
#include "platform/ui/UITableView.h"
#include "tests/peer/peer_friend.h"
#include "tests/peer/peer_msg_circle.h"
#include "tests/support/msg_e2e_fixture.h"

namespace {

class ZoneEndToEnd : public MsgEndToEnd {
protected:
    // The friends module brings the friend list the engine checks others' reactions against.
    ZoneEndToEnd() : MsgEndToEnd("tdx_zone", {{15u, Friend_Install}}) {}

    std::unique_ptr<CPeerMsgCircle> circles;
    std::unique_ptr<CPeerFriend> friends;
    std::shared_ptr<TDXVCZoneFriend> zone;

    void Seed_Peer() override {
        MsgEndToEnd::Seed_Peer();
        circles = std::make_unique<CPeerMsgCircle>(peer, [this](uint64_t c, auto& a, auto& b) {
            return accounts && accounts->Keys(c, a, b);
        });
        circles->Seed({code, marlo});
        friends = std::make_unique<CPeerFriend>(peer);
        friends->Seed({code, marlo});
        circles->Set_Friends([this](uint64_t a, uint64_t b) { return friends->Are_Friends(a, b); });
    }
    void SetUp() override {
        MsgEndToEnd::SetUp();
        TDXVCZoneFriend::registerScreens();
    }
    void TearDown() override {
        zone.reset();
        MsgEndToEnd::TearDown();
        circles.reset();
        friends.reset();
    }

    // Logs in and opens the circle tab, whose root is the friends zone, until its first load ended.
    void enter(const std::string& account, uint64_t accountCode) {
        logInAs(account, accountCode);
        if (HasFatalFailure()) return;
        auto main = app->vcMain.lock();
        ASSERT_TRUE(main);
        main->setSelectedIndex(1);
        auto tabNav =
            std::dynamic_pointer_cast<pf::UINavigationController>(main->selectedViewController());
        ASSERT_TRUE(tabNav);
        zone = std::dynamic_pointer_cast<TDXVCZoneFriend>(tabNav->viewControllers().front());
        ASSERT_TRUE(zone) << "the circle tab shows the friends zone";
        ASSERT_TRUE(
            pumpUntil([&] { return zone->isActived && zone->feed && zone->feed->canLoadMsg(); }));
    }
    void leave() {
        zone.reset();
        logOut();
    }
    // Pulls the feed down until `done`, as a user who waits for something does.
    bool refreshUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 6; ++i) {
            if (zone->feed->canLoadMsg() && zone->dropRefresh)
                zone->dropRefreshStartRefresh(*zone->dropRefresh);
            if (pumpUntil(done, 4000)) return true;
        }
        return done();
    }
    // The listed post whose text is `text`.
    TDXCircle shownPost(const std::string& text) const {
        for (int64_t i = 0; auto p = zone->postAt(i); ++i)
            if (p->media() && p->media()->text == text) return p;
        return nullptr;
    }
    static std::vector<std::string> commentTexts(const TDXCircle& p) {
        std::vector<std::string> out;
        if (auto list = p->getSubArrayWithType(TDXDataMsgCircle::kCircleComment))
            for (auto& c : *list) out.push_back(c->media() ? c->media()->text : std::string());
        return out;
    }
    static size_t likes(const TDXCircle& p) {
        auto list = p->getSubArrayWithType(TDXDataMsgCircle::kCircleLike);
        return list ? list->size() : 0;
    }
    // Sends a friends-zone post of the logged-in account as the publish form does.
    void publish(const std::string& text) {
        auto post = TDXDataMsgCircle::init();
        post->setCircleType(TDXDataMsgCircle::kCircleMain);
        post->msgFrom = TDXClientEnv::loginAccountCode();
        post->setZoneType(TDXDataMsgCircle::kZoneFriend);
        auto m = TDXDataMedia::initWithMediaClass(20, 0);
        m->text = text;
        post->setMedia(m);
        TDXDataErrorPtr sent;
        TDXLAPIMsg::msgSend(post, [&](const TDXDataErrorPtr& e) { sent = e; });
        ASSERT_TRUE(pumpUntil([&] { return sent != nullptr; }));
        ASSERT_TRUE(sent->succeed()) << sent->errStatus;
    }
    std::string render(const std::string& name) {
        driver->settle();
        auto path =
            (std::filesystem::temp_directory_path() / ("zone_e2e_" + name + ".png")).string();
        driver->snapshot(path);
        return path;
    }
};

TEST_F(ZoneEndToEnd, PostsLikesCommentsAndRepliesTravelBetweenFriends) {
    enter("velto2026", code);
    ASSERT_FALSE(HasFatalFailure());
    publish("今天湖边的鲫鱼很多");
    ASSERT_TRUE(refreshUntil([&] { return shownPost("今天湖边的鲫鱼很多") != nullptr; }))
        << "the poster sees the own post";
    leave();

    enter("marlo2026", marlo);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(refreshUntil([&] { return shownPost("今天湖边的鲫鱼很多") != nullptr; }))
        << "the friend finds the post in the friends zone";
    auto post = shownPost("今天湖边的鲫鱼很多");
    EXPECT_EQ(post->msgSender, code);

    // A like on another's post costs fish: the confirmation comes first.
    zone->actionZoneCell(post, TDXVZoneCellDelegate::kActionLike, {});
    ASSERT_TRUE(pumpUntil([&] { return driver->findByTag(TDXAlertView::kButtonTagBase + 1); }));
    driver->settle();
    driver->tap(driver->findByTag(TDXAlertView::kButtonTagBase + 1));
    ASSERT_TRUE(pumpUntil([&] { return circles->Actions(code).size() == 1; }))
        << "the confirmed like reaches the service";
    zone->actionZoneCell(post, TDXVZoneCellDelegate::kActionComment, {});
    zone->chatInputSendText("真不错", {});
    ASSERT_TRUE(pumpUntil([&] {
        auto p = shownPost("今天湖边的鲫鱼很多");
        return p && likes(p) == 1 && commentTexts(p) == std::vector<std::string>{"真不错"};
    })) << "marlo's own like and comment come back to the post";
    render("marlo_commented");
    leave();

    enter("velto2026", code);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(refreshUntil([&] {
        auto p = shownPost("今天湖边的鲫鱼很多");
        return p && likes(p) == 1 && commentTexts(p) == std::vector<std::string>{"真不错"};
    })) << "the poster sees the friend's like and comment";
    post = shownPost("今天湖边的鲫鱼很多");
    auto comment = post->getSubArrayWithType(TDXDataMsgCircle::kCircleComment)->front();
    EXPECT_EQ(comment->msgSender, marlo);
    // A reply on one's own post is free.
    zone->actionZoneCell(post, TDXVZoneCellDelegate::kActionReply,
                         {{"replyToCode", static_cast<int64_t>(marlo)},
                          {"relatedMsgCode", static_cast<int64_t>(comment->msgCode)},
                          {"replyToName", std::string("marlo2026")},
                          {"frame", pf::CGRect{0, 200, 375, 20}}});
    EXPECT_EQ(zone->replyTo, marlo);
    zone->chatInputSendText("谢谢", {});
    ASSERT_TRUE(pumpUntil([&] {
        auto p = shownPost("今天湖边的鲫鱼很多");
        return p && commentTexts(p).size() == 2;
    }));
    render("velto_replied");
    leave();

    enter("marlo2026", marlo);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(refreshUntil([&] {
        auto p = shownPost("今天湖边的鲫鱼很多");
        return p && commentTexts(p) == std::vector<std::string>{"真不错", "谢谢"};
    })) << "the friend reads the reply";
    auto reply = shownPost("今天湖边的鲫鱼很多")
                     ->getSubArrayWithType(TDXDataMsgCircle::kCircleComment)
                     ->back();
    EXPECT_EQ(reply->msgSender, code);
    EXPECT_EQ(reply->msgReceiver, marlo);
}

TEST_F(ZoneEndToEnd, OlderPagesLoadWhileTheFriendScrollsDown) {
    enter("velto2026", code);
    ASSERT_FALSE(HasFatalFailure());
    const int kPosts = 24;
    for (int i = 0; i < kPosts; ++i) {
        publish("第" + std::to_string(i) + "条");
        ASSERT_FALSE(HasFatalFailure());
        driver->advance(1.0);  // a post a second, as people write them
    }
    leave();

    enter("marlo2026", marlo);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(refreshUntil(
        [&] { return shownPost("第" + std::to_string(kPosts - 1) + "条") != nullptr; }));
    auto tv = zone->tableView.lock();
    ASSERT_TRUE(tv);
    const int64_t firstPage = tv->numberOfRows(0);
    EXPECT_LT(firstPage, kPosts) << "the first pull shows a page, not everything";
    // Scrolling to the end asks for the next page each time, until every post is listed.
    for (int i = 0; i < 10 && tv->numberOfRows(0) < kPosts; ++i) {
        // A finger drags the list up, past its end.
        const double bottom = tv->contentSize().height - tv->bounds().size.height;
        tv->setContentOffset(pf::CGPoint{0, std::max(0.0, bottom - 200)});
        driver->drag({187, 500}, {187, 150});
        pumpUntil([&] { return tv->numberOfRows(0) == kPosts; }, 3000);
    }
    EXPECT_TRUE(shownPost("第0条")) << tv->numberOfRows(0) << " rows";
    EXPECT_EQ(tv->numberOfRows(0), kPosts);
    render("marlo_scrolled");
}

}  // namespace
