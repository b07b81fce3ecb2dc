// The post detail page: opened from a feed's detail action, it lists the one post with the cell
// of its zone, expanded; it ignores a second open, deletes a letter and tells the feeds, and on
// closing hands the post back to them.
#include "client/feeds/circle/TDXVCCircleDetail.h"

#include <gtest/gtest.h>

#include "../../feeds/zone/ZoneFixture.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXTLV.h"
#include "client/feeds/circle/TDXCirclePages.h"
#include "client/feeds/circle/TDXFishLetter.h"
#include "client/feeds/zone/TDXVZoneFriendCell.h"
#include "client/shell/TDXNavigationController.h"
#include "client/widgets/TDXAlertView.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UITableView.h"

namespace {

class CircleDetail : public ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        TDXCirclePages::registerScreens();
    }
    void TearDown() override {
        if (detail) detail->cleanSelf();
        detail.reset();
        nav.reset();
        ZoneTest::TearDown();
    }
    // Opens the detail as a feed does: by name, with the post as its parameter.
    void open(const TDXCircle& p) {
        auto root = std::make_shared<TDXVCZone>();
        nav = TDXNavigationController::withRoot(root);
        driver->showRoot(nav);
        settle();
        root->actionZoneCell(p, TDXVZoneCellDelegate::kActionDetail, {});
        settle();
        detail = std::dynamic_pointer_cast<TDXVCCircleDetail>(nav->topViewController());
        root->cleanSelf();
    }
    std::shared_ptr<pf::UITableViewCell> firstCell() {
        auto tv = detail->tableView.lock();
        return tv ? tv->cellForRow({0, 0}) : nullptr;
    }
    std::shared_ptr<TDXVCCircleDetail> detail;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(CircleDetail, ShowsThePostAloneWithItsZonesCellExpanded) {
    record("Notification_MSG_Circle");
    for (uint8_t zoneType : {TDXDataMsgCircle::kZoneFriend, TDXDataMsgCircle::kZonePerson}) {
        auto p = post(kOther, "海边的日落");
        p->setZoneType(zoneType);
        p->setMsgSenderName(TDXDataText::initWithCode(kOther, "渔友"));
        addPictures(p, 3);
        addSub(p, TDXDataMsgCircle::kCircleComment, kSelf, "真美");
        open(p);
        ASSERT_TRUE(detail) << int(zoneType);
        EXPECT_EQ(detail->zoneType, zoneType);
        EXPECT_EQ(detail->tableView.lock()->numberOfRows(0), 1);
        EXPECT_TRUE(p->isDetailPage && p->isExpand_Circle_AC);
        EXPECT_TRUE(std::dynamic_pointer_cast<TDXVZoneFriendCell>(firstCell())) << int(zoneType);
        if (zoneType == TDXDataMsgCircle::kZoneFriend) render("detail_friend");

        // The detail of the detail is the page itself.
        const size_t depth = nav->viewControllers().size();
        detail->actionZoneCell(p, TDXVZoneCellDelegate::kActionDetail, {});
        settle();
        EXPECT_EQ(nav->viewControllers().size(), depth);

        posted.clear();
        detail->cleanSelf();
        EXPECT_EQ(posted.size(), 1u) << "the feeds redraw the post";
        EXPECT_FALSE(p->isDetailPage);
        posted.clear();
        objects.clear();
        detail.reset();
    }
}

TEST_F(CircleDetail, DeletingOwnLetterRevokesAndTellsTheFeeds) {
    auto l = post(kSelf, "给你的鱼");
    l->setZoneType(TDXDataMsgCircle::kZoneBarb);
    l->isBarb = true;
    l->msgFrom = kSelf;
    l->setMsgSenderName(TDXDataText::initWithCode(kSelf, "我"));
    TDXFishLetter::setReceivers(*l, {kOther});
    open(l);
    ASSERT_TRUE(detail);
    auto cell = std::dynamic_pointer_cast<TDXVZoneBarbCell>(firstCell());
    ASSERT_TRUE(cell) << "a letter is drawn by the letter cell";
    render("detail_letter");

    engine->script(_Cmd_Msg_Del_Msg, {{0, {}, 0.05}});
    record("kNotification_CircleDelete");
    record("Notification_MSG_Circle");
    detail->cellDidClickedToDeleteWithMsg(*cell, l);
    settle();
    EXPECT_TRUE(driver->findByText("删除该信息，将退还该信息未被确认的鱼数"));
    driver->tap(driver->findByTag(TDXAlertView::kButtonTagBase + 1));
    advance(1.5);
    TDXTLV req(engine->last(_Cmd_Msg_Del_Msg)->tlv);
    EXPECT_EQ(req.seekByte(0x2B8), 1) << "the sender's deletion is a revocation";
    EXPECT_EQ(detail->tableView.lock()->numberOfRows(0), 0);
    detail->cleanSelf();
    EXPECT_EQ(posted, std::vector<std::string>{"kNotification_CircleDelete"})
        << "a deleted post is not handed back";
}

}  // namespace
