// The friends zone on screen against a scripted engine: the first page arrives as a pushed
// history batch and becomes rows, pushed comments redraw their post, a pull-down and the end of
// the list ask for pages, and the circle tab opens this screen.
#include "client/feeds/zone/TDXVCZoneFriend.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXSmallRecords.h"
#include "client/core/TDXTLV.h"
#include "client/foundation/TDXBundle.h"
#include "client/media/browser/TDXVCImageBrowser.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/widgets/TDXAlertView.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"

namespace zone_friend {

constexpr uint64_t kSelf = (uint64_t{1} << 39) | 7;
constexpr uint64_t kOther = (uint64_t{1} << 39) | 5;
constexpr uint32_t kBase = 1765843200;

TDXBytes postRecord(uint32_t sec, uint8_t circle, uint64_t sender, uint64_t related,
                    const std::string& text) {
    const uint64_t code = sec;
    const uint64_t flags =
        (uint64_t{32} << 56) | (uint64_t{100} << 48) | (uint64_t{circle & 3u} << 6);
    TDXBytes rec;
    for (uint64_t v : {code, flags, uint64_t{0}, sender, related, kOther, code})
        for (int k = 0; k < 8; ++k) rec.push_back(static_cast<uint8_t>(v >> (8 * k)));
    TDXTLV ext;
    ext.addTagWithString(TDXMsgTag::kText, text);
    rec.insert(rec.end(), ext.data().begin(), ext.data().end());
    return rec;
}

// The engine's answer to a page load: a history batch of the friends zone.
std::shared_ptr<TDXTLV> historyPage(uint32_t newest, int count) {
    auto batch = std::make_shared<TDXTLV>();
    batch->addTagWithInt(0x124, 0);
    batch->addTagWithByte(0x294, 2);
    for (int i = 0; i < count; ++i) {
        const uint32_t sec = newest - static_cast<uint32_t>(i) * 60;
        TDXTLV entry;
        entry.addTagWithData(0x2B9, postRecord(sec, 1, kOther, 0, "潮水来了 " + std::to_string(i)));
        batch->addTagWithData(0x28B, entry.data());
    }
    return batch;
}

class ZoneFriendTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXBundle::setMainScreenScale(2);
        TDXBundle::setMainScreenBounds({375, 667, false});
        TDXLoginAccount a;
        a.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        TDXVCZoneFriend::registerScreens();
        engine->script(_Cmd_Msg_LoadMsgs, {{0, {}, 0.05}});
        engine->script(_Cmd_Msg_Get_Rank_Mark, {{0, {}, 0.05}});
    }
    void TearDown() override {
        if (zone) zone->cleanSelf();
        zone.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    void open() {
        zone = std::dynamic_pointer_cast<TDXVCZoneFriend>(
            TDXScreenRegistry::create(TDXVCZoneFriend::kTabRootName));
        ASSERT_TRUE(zone) << "the circle tab opens the friends zone";
        // The app's own navigation controller, as the circle tab has it: its bar carries the
        // theme colour the white title is drawn for.
        nav = TDXNavigationController::withRoot(zone);
        driver->showRoot(nav);
        settle();
    }
    int64_t rows() {
        auto tv = zone->tableView.lock();
        return tv ? tv->numberOfRows(0) : -1;
    }
    std::string render(const std::string& name) {
        settle();
        auto path =
            (std::filesystem::temp_directory_path() / ("zone38b_" + name + ".png")).string();
        driver->snapshot(path);
        return path;
    }
    std::shared_ptr<TDXVCZoneFriend> zone;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(ZoneFriendTest, PagesPushesAndRefreshesReachTheRows) {
    open();
    EXPECT_EQ(zone->zoneType, TDXDataMsgCircle::kZoneFriend);
    EXPECT_EQ(engine->count(_Cmd_Msg_LoadMsgs), 1u) << "the first page is asked on load";
    advance(0.1);

    postNotification("Notification_MSG_Circle", std::any(historyPage(kBase + 3000, 12)));
    advance(0.1);
    advance(0.01);
    EXPECT_EQ(rows(), 12) << "a long page merges in short passes";
    EXPECT_EQ(zone->postAt(0)->msgTime(), kBase + 3000);
    EXPECT_EQ(zone->postAt(0)->media()->text, "潮水来了 0");
    render("friends_page");

    // A comment from the other account redraws its post with the comment open.
    TDXTLV c;
    c.addTagWithData(0x28B, postRecord(kBase + 3100, 3, kOther, kBase + 3000, "好鱼"));
    postNotification("Notification_MSG_Circle", std::any(TDXDataMsgCircle::initWithTlv(&c)));
    advance(1.0);
    auto comments = zone->postAt(0)->getSubArrayWithType(TDXDataMsgCircle::kCircleComment);
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->size(), 1u);

    // Another account's new post arrives on its own.
    TDXTLV p;
    p.addTagWithData(0x28B, postRecord(kBase + 4000, 1, kOther, 0, "新帖"));
    postNotification("Notification_MSG_Circle", std::any(TDXDataMsgCircle::initWithTlv(&p)));
    advance(1.0);
    EXPECT_EQ(rows(), 13);
    EXPECT_EQ(zone->postAt(0)->msgTime(), kBase + 4000);

    // The pull-down asks for newer posts; the end of the list for older ones.
    ASSERT_TRUE(zone->dropRefresh);
    zone->dropRefreshStartRefresh(*zone->dropRefresh);
    EXPECT_EQ(engine->count(_Cmd_Msg_LoadMsgs), 2u);
    advance(1.5);
    zone->loadOldMsg();
    EXPECT_EQ(engine->count(_Cmd_Msg_LoadMsgs), 3u);
    render("friends_after");
}

TEST_F(ZoneFriendTest, TheFirstPullDownOnAnEmptyZoneAsksTheServer) {
    open();
    advance(0.1);
    ASSERT_TRUE(zone->dropRefresh);
    zone->dropRefreshStartRefresh(*zone->dropRefresh);
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Rank_Mark), 1u);
    advance(2.0);
    EXPECT_TRUE(zone->feed->hadInitLoad);
    EXPECT_TRUE(zone->feed->canLoadMsg());
}

TEST_F(ZoneFriendTest, RowsDoNotMoveWhileTheTableIsDraggedOrGlides) {
    open();
    advance(0.1);
    auto tv = zone->tableView.lock();
    ASSERT_TRUE(tv);
    zone->scrollViewWillBeginDragging(*tv);
    EXPECT_FALSE(zone->isFree);
    postNotification("Notification_MSG_Circle", std::any(historyPage(kBase + 3000, 2)));
    advance(1.0);
    EXPECT_EQ(rows(), 0) << "held while dragged";
    zone->scrollViewDidEndDragging(*tv, true);
    advance(1.0);
    EXPECT_EQ(rows(), 0) << "held while it glides";
    zone->scrollViewDidEndDecelerating(*tv);
    advance(1.0);
    EXPECT_EQ(rows(), 2);
}

TEST_F(ZoneFriendTest, LikesAskFirstOnlyForOthersPostsAndFoldsRedrawTheRow) {
    open();
    advance(0.1);
    postNotification("Notification_MSG_Circle", std::any(historyPage(kBase + 3000, 1)));
    advance(1.0);
    ASSERT_EQ(rows(), 1);
    auto theirs = zone->postAt(0);
    engine->script(_Cmd_Msg_Set_Rank_Action, {{0, {}, 0.05}});

    zone->actionZoneCell(theirs, TDXVZoneCellDelegate::kActionLike, {});
    settle();
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Rank_Action), 0u) << "another's post costs fish: ask";
    auto* ok = driver->findByTag(TDXAlertView::kButtonTagBase + 1);
    ASSERT_TRUE(ok);
    driver->tap(ok);
    settle();
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Rank_Action), 1u);

    auto mine = std::make_shared<TDXDataMsgCircle>(*theirs);
    mine->msgSender = kSelf;
    zone->actionZoneCell(mine, TDXVZoneCellDelegate::kActionLike, {});
    settle();
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Rank_Action), 2u) << "one's own post is liked at once";
    EXPECT_FALSE(driver->findByTag(TDXAlertView::kButtonTagBase + 1));

    // Opening the likes and comments marks them for a new layout; closing does not.
    theirs->isExpand_Circle_AC = false;
    theirs->isChangedExpand = theirs->isChangedComment = false;
    zone->actionZoneCell(theirs, TDXVZoneCellDelegate::kActionFoldReactions, {});
    EXPECT_TRUE(theirs->isExpand_Circle_AC);
    EXPECT_TRUE(theirs->isChangedExpand);
    EXPECT_TRUE(theirs->isChangedComment);
    const bool shortened = theirs->isShow_Circle_Desc_More;
    zone->actionZoneCell(theirs, TDXVZoneCellDelegate::kActionFoldText, {});
    EXPECT_NE(theirs->isShow_Circle_Desc_More, shortened);
    advance(1.0);
    EXPECT_EQ(rows(), 1) << "redraws update the row in place";
}

TEST_F(ZoneFriendTest, LinksInOthersPostsOpenOnlyWebAddressesWithoutTheScriptBridge) {
    open();
    advance(0.1);
    postNotification("Notification_MSG_Circle", std::any(historyPage(kBase + 3000, 1)));
    advance(1.0);
    ASSERT_EQ(rows(), 1);
    auto post = zone->postAt(0);
    auto tapLink = [&](const std::string& url) {
        zone->actionZoneCell(post, TDXVZoneCellDelegate::kActionLink, {{"url", std::any(url)}});
        settle();
        return std::dynamic_pointer_cast<TDXVCWeb>(nav->topViewController());
    };
    for (const char* refused : {"file:///etc/passwd", "javascript://alert(1)", "tel://110"})
        EXPECT_FALSE(tapLink(refused)) << refused;
    auto web = tapLink("tide.example.com/a?b=1");
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webUrl(), "http://tide.example.com/a?b=1");
    EXPECT_EQ(web->webType(), 0);
    EXPECT_TRUE(web->noScriptBridge);
}

TEST_F(ZoneFriendTest, TappedNamesOpenTheCirclePageOfAPlayerOrTheEntityPage) {
    open();
    auto opened = [&](uint64_t code) -> std::string {
        const auto before = nav->viewControllers().size();
        zone->actionZoneCell(nullptr, TDXVZoneCellDelegate::kActionElement, {{"code", code}});
        settle();
        if (nav->viewControllers().size() == before) return "";
        auto top = nav->topViewController();
        auto* standIn = dynamic_cast<TDXVCStandIn*>(top.get());
        auto* base = dynamic_cast<TDXViewController*>(top.get());
        EXPECT_TRUE(base && base->mDicParam);
        nav->popViewController(false);
        settle();
        return standIn ? standIn->className() : "registered";
    };
    ASSERT_EQ(TDXCode(kOther).type(), 0);
    EXPECT_EQ(opened(kOther), "TDXVCCirclePersonal") << "a player on the friends zone";
    TDXCode entity(kOther);
    entity.setType(2);
    EXPECT_EQ(opened(static_cast<uint64_t>(entity.data())), "TDXVCDetailEntity");
    EXPECT_EQ(opened(0), "") << "no code opens nothing";
    TDXCode other(kOther);
    other.setType(4);
    EXPECT_EQ(opened(static_cast<uint64_t>(other.data())), "") << "type 4 only on zone 3";
}

TEST_F(ZoneFriendTest, DetailFullTextPicturesAndSendBoxOpenTheirPagesWithThePost) {
    open();
    advance(0.1);
    postNotification("Notification_MSG_Circle", std::any(historyPage(kBase + 3000, 1)));
    advance(1.0);
    ASSERT_EQ(rows(), 1);
    auto post = zone->postAt(0);
    const std::pair<int64_t, const char*> pages[] = {
        {TDXVZoneCellDelegate::kActionDetail, "TDXVCCircleDetail"},
        {TDXVZoneCellDelegate::kActionFullText, "TDXVCCircleTextDetail"},
        {TDXVZoneCellDelegate::kActionAllPictures, "TDXVCCircleAlIThumb"}};
    for (const auto& [action, name] : pages) {
        zone->actionZoneCell(post, action, {});
        settle();
        auto* page = dynamic_cast<TDXVCStandIn*>(nav->topViewController().get());
        ASSERT_TRUE(page) << name;
        EXPECT_EQ(page->className(), name);
        EXPECT_EQ(page->aData, post);
        nav->popViewController(false);
        settle();
    }
    // An unsent post's mark opens the send box.
    zone->actionZoneCell(post, TDXVZoneCellDelegate::kActionResend, {});
    settle();
    auto* box = dynamic_cast<TDXVCStandIn*>(nav->topViewController().get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->className(), "TDXVCCircleBox");
    nav->popViewController(false);
    settle();

    zone->actionZoneCell(post, TDXVZoneCellDelegate::kActionGiveFish, {});
    EXPECT_EQ(zone->mArrSendFish, std::vector<uint64_t>{kOther}) << "fish go to the author";
    EXPECT_EQ(zone->msgAction, post);
}

}  // namespace zone_friend

namespace zone_friend {

class ZoneCommentTest : public ZoneFriendTest {
protected:
    // One post of the other account, shown; a comment of `commenter` on it when given.
    TDXCircle showPost(uint64_t commenter = 0) {
        open();
        advance(0.1);
        postNotification("Notification_MSG_Circle", std::any(historyPage(kBase + 3000, 1)));
        advance(1.0);
        if (commenter) {
            TDXTLV c;
            c.addTagWithData(0x28B, postRecord(kBase + 3100, 3, commenter, kBase + 3000, "留言"));
            postNotification("Notification_MSG_Circle",
                             std::any(TDXDataMsgCircle::initWithTlv(&c)));
            advance(1.0);
        }
        return zone->postAt(0);
    }
    bool press(int64_t index) {
        settle();
        auto* b = driver->findByTag(TDXAlertView::kButtonTagBase + index);
        if (!b) return false;
        driver->tap(b);
        settle();
        return true;
    }
    // What the last sent comment carried under a tag; 0 when absent.
    uint64_t sent(uint16_t tag) {
        const auto* c = engine->last(_Cmd_Msg_Set_Letter);
        if (!c) return 0;
        TDXTLV t(c->tlv);
        return t.seekLargeInt(tag);
    }
};

TEST_F(ZoneCommentTest, ACommentGoesToThePostAndALongOneIsCutOnlyWhenTheUserAgrees) {
    auto post = showPost();
    ASSERT_TRUE(post);
    engine->script(_Cmd_Msg_Set_Letter, {{0, {}, 0.05}});
    zone->actionZoneCell(post, TDXVZoneCellDelegate::kActionComment, {});
    EXPECT_EQ(zone->msgAction, post);
    EXPECT_EQ(zone->replyTo, 0u);
    zone->chatInputSendText("好鱼", {});
    settle();
    ASSERT_EQ(engine->count(_Cmd_Msg_Set_Letter), 1u);
    EXPECT_EQ(sent(0x890B) & 0xFF, TDXDataMsgCircle::kCircleComment);
    EXPECT_EQ(sent(TDXMsgTag::kRelated), post->msgCode);

    // 301 characters: nothing goes out until the user chooses.
    std::string text;
    for (int i = 0; i < 301; ++i) text += "鱼";
    zone->actionZoneCell(post, TDXVZoneCellDelegate::kActionComment, {});
    zone->chatInputSendText(text, {});
    ASSERT_TRUE(press(1)) << "the too-long alert offers to go back";
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Letter), 1u);
    EXPECT_EQ(zone->chatInput()->currentText(), text) << "the whole text is back to edit";
    zone->chatInputSendText(text, {});
    ASSERT_TRUE(press(0));
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Letter), 2u) << "the first 300 characters are sent";
}

TEST_F(ZoneCommentTest, AReplyIsConfirmedUntilTheUserHasCommentedAndOwnCommentsCanBeDeleted) {
    auto post = showPost(kOther);
    ASSERT_TRUE(post);
    auto theirs = post->getSubArrayWithType(TDXDataMsgCircle::kCircleComment)->front();
    const TDXZoneConfig toThem = {{"replyToCode", static_cast<int64_t>(kOther)},
                                  {"relatedMsgCode", static_cast<int64_t>(theirs->msgCode)},
                                  {"replyToName", std::string("老周")},
                                  {"frame", pf::CGRect{0, 300, 375, 20}}};
    zone->actionZoneCell(post, TDXVZoneCellDelegate::kActionReply, toThem);
    EXPECT_EQ(zone->replyTo, 0u) << "a first reply on another's post costs fish: ask";
    ASSERT_TRUE(press(1));
    EXPECT_EQ(zone->replyTo, kOther);
    EXPECT_EQ(zone->msgAction, post);

    // Once the user has commented, replies on the post are free; the own comment offers deletion.
    TDXTLV c;
    c.addTagWithData(0x28B, postRecord(kBase + 3200, 3, kSelf, kBase + 3000, "我的"));
    postNotification("Notification_MSG_Circle", std::any(TDXDataMsgCircle::initWithTlv(&c)));
    advance(1.0);
    zone->replyTo = 0;
    zone->actionZoneCell(post, TDXVZoneCellDelegate::kActionReply, toThem);
    EXPECT_EQ(zone->replyTo, kOther);

    auto comments = *post->getSubArrayWithType(TDXDataMsgCircle::kCircleComment);
    ASSERT_EQ(comments.size(), 2u);
    const uint64_t mine = comments.back()->msgCode;
    engine->script(_Cmd_Msg_Del_Msg, {{0, {}, 0.05}});
    zone->actionZoneCell(post, TDXVZoneCellDelegate::kActionReply,
                         {{"replyToCode", static_cast<int64_t>(kSelf)},
                          {"relatedMsgCode", static_cast<int64_t>(mine)},
                          {"replyToName", std::string("我")}});
    ASSERT_TRUE(press(0)) << "the sheet's delete";
    ASSERT_TRUE(press(1)) << "the confirmation";
    advance(0.1);
    EXPECT_EQ(engine->count(_Cmd_Msg_Del_Msg), 1u);
    advance(0.1);
    auto left = post->getSubArrayWithType(TDXDataMsgCircle::kCircleComment);
    ASSERT_TRUE(left);
    ASSERT_EQ(left->size(), 1u);
    EXPECT_EQ(left->front()->msgCode, theirs->msgCode);
}

}  // namespace zone_friend

namespace zone_friend {

TEST_F(ZoneFriendTest, DeletionsRedDotsAndTheTabReachOnlyTheirZone) {
    open();
    advance(0.1);
    postNotification("Notification_MSG_Circle", std::any(historyPage(kBase + 3000, 3)));
    advance(1.0);
    ASSERT_EQ(rows(), 3);

    // A deletion of another zone is ignored; one from a player's page reaches the friends zone.
    auto gone = std::make_shared<TDXDataMsgCircle>(*zone->postAt(1));
    gone->zoneType = TDXDataMsgCircle::kZonePart;
    postNotification("kNotification_CircleDelete", std::any(TDXCircle(gone)));
    advance(0.1);
    EXPECT_EQ(rows(), 3);
    gone->zoneType = TDXDataMsgCircle::kZonePerson;
    postNotification("kNotification_CircleDelete", std::any(TDXCircle(gone)));
    advance(0.1);
    EXPECT_EQ(rows(), 2);

    // Only a red dot of this zone asks for the related count again.
    const size_t asked = engine->count(_Cmd_Msg_Operate_Rank_Relate_Self);
    auto dot = std::make_shared<TDXKeyValue>();
    dot->circleType = TDXDataMsgCircle::kZonePart;
    postNotification("Notification_ReddotChanged", std::any(dot));
    EXPECT_EQ(engine->count(_Cmd_Msg_Operate_Rank_Relate_Self), asked);
    dot->circleType = TDXDataMsgCircle::kZoneFriend;
    postNotification("Notification_ReddotChanged", std::any(dot));
    EXPECT_EQ(engine->count(_Cmd_Msg_Operate_Rank_Relate_Self), asked + 1);

    // The tab chosen again after a post came while away puts the list in order at its top.
    zone->feed->withList([](std::vector<TDXCircle>& list) { std::swap(list[0], list[1]); });
    zone->feed->newMsgCode = zone->postAt(1)->msgCode;
    auto other = std::make_shared<pf::UITabBarItem>();
    postNotification("Notification_TabChanged", std::any(other));
    EXPECT_NE(zone->feed->newMsgCode, 0u) << "another tab's item changes nothing";
    postNotification("Notification_TabChanged", std::any(zone->tabBarItem()));
    EXPECT_EQ(zone->feed->newMsgCode, 0u);
    EXPECT_GT(zone->postAt(0)->msgTimeMicro(), zone->postAt(1)->msgTimeMicro());
}

}  // namespace zone_friend

namespace zone_friend {

TEST_F(ZoneCommentTest, TheOperationsPanelOffersWhatTheUserMayDoAndDeletesThePost) {
    auto theirs = showPost();
    ASSERT_TRUE(theirs);
    zone->actionZoneCell(theirs, TDXVZoneCellDelegate::kActionOperations, {});
    advance(0.4);
    auto panel = zone->toolBarView.lock();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->frame().origin.y, 667 - 160) << "slid up to the window's bottom";
    ASSERT_EQ(zone->mArrMore.size(), 1u) << "another's post can only be deleted";
    zone->cancelClick();
    advance(0.4);
    EXPECT_FALSE(panel->superview()) << "closed and gone";
    EXPECT_FALSE(zone->toolBarView.lock());

    // The user's own post with a friend's comment also offers a fish gift to that friend.
    auto mine = std::make_shared<TDXDataMsgCircle>(*theirs);
    mine->msgSender = kSelf;
    TDXTLV c;
    c.addTagWithData(0x28B, postRecord(kBase + 3100, 3, kOther, kBase + 3000, "赞"));
    mine->appendSub(TDXDataMsgCircle::initWithTlv(&c));
    zone->actionZoneCell(mine, TDXVZoneCellDelegate::kActionOperations, {});
    advance(0.4);
    ASSERT_EQ(zone->mArrMore.size(), 2u);
    EXPECT_EQ(std::any_cast<TDXVCZone::MoreEntry>(zone->mArrMore[0]).text, "送鱼");
    render("more_operations");
    zone->cancelClick();
    advance(0.4);

    // Deleting another's post removes it for the user only, and from the list.
    engine->script(_Cmd_Msg_Del_Msg, {{0, {}, 0.05}});
    zone->actionZoneCell(theirs, TDXVZoneCellDelegate::kActionOperations, {});
    advance(0.4);
    zone->blurClick(0);
    ASSERT_TRUE(press(1));
    advance(0.2);
    ASSERT_EQ(engine->count(_Cmd_Msg_Del_Msg), 1u);
    advance(0.5);
    EXPECT_EQ(rows(), 0);
}

}  // namespace zone_friend

namespace zone_friend {

TEST_F(ZoneCommentTest, ATappedPictureOpensThePostsPicturesAtItsIndex) {
    auto post = showPost();
    ASSERT_TRUE(post);
    for (uint32_t i = 0; i < 3; ++i) {
        auto item = TDXDataMsgCircle::init();
        item->setCircleType(TDXDataMsgCircle::kCirclePicture);
        item->msgCode = post->msgCode;
        item->msgCircleIndex = i;
        auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0);
        media->width = 200;
        media->height = 150;
        item->setMedia(media);
        post->media()->mArrObj.push_back(item);
    }
    zone->actionZoneCell(post, TDXVZoneCellDelegate::kActionBrowse,
                         {{"index", 2}, {"frame", pf::CGRect{12, 300, 100, 100}}});
    settle();
    std::shared_ptr<TDXVCImageBrowser> browser;
    for (auto& child : nav->childViewControllers())
        if (auto b = std::dynamic_pointer_cast<TDXVCImageBrowser>(child)) browser = b;
    ASSERT_TRUE(browser) << "the browser lies over the window";
    EXPECT_EQ(browser->pageCount(), 3u);
    EXPECT_EQ(browser->currentPhotoIndex, 2);
    render("picture_browser");
    browser->dismiss(false);
    settle();
}

}  // namespace zone_friend
