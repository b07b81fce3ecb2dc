// The send box against a scripted engine: what a load does to the list, what a failed or
// successful re-send leaves behind, and what the open feeds hear when entries go.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/feeds/circle/TDXVCCircleBox.h"
#include "client/foundation/TDXBundle.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationController.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/circle/compose/PhoneSession.h"
#include "tests/client/shell/ShellFixture.h"

namespace circle_box {

constexpr uint64_t kSelf = (uint64_t{1} << 39) | 7;

TDXCircle entry(uint8_t circleType, uint32_t status, const std::string& text, uint64_t code) {
    auto e = TDXDataMsgCircle::init();
    e->circleType = circleType;
    e->msgStatus = status;
    e->msgCode = code;
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kComposite, 0);
    media->text = text;
    e->setMedia(media);
    return e;
}

class CircleBoxTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        signInOnPhone(kSelf);
        TDXVCCircleBox::registerScreens();
        engine->script(_Cmd_Msg_Load_SendBox, {{0, {}, 0.05}});
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        TDXHUD::dismiss();
        box.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    void open() {
        auto root = std::make_shared<TDXViewController>();
        nav = TDXNavigationController::withRoot(root);
        driver->showRoot(nav);
        settle();
        box = std::dynamic_pointer_cast<TDXVCCircleBox>(
            TDXScreenRegistry::create(TDXVCCircleBox::kClassName));
        ASSERT_TRUE(box) << "the zones open the send box by name";
        nav->pushViewController(box, false);
        settle();
    }
    // Entries the engine holds, shown as the list.
    void hold(std::vector<TDXCircle> entries) {
        box->mArrData->assign(entries.begin(), entries.end());
        box->tableView.lock()->reloadData();
        settle();
    }
    std::string render(const std::string& name) {
        settle();
        auto path = (std::filesystem::temp_directory_path() / ("c39a_" + name + ".png")).string();
        driver->snapshot(path);
        return path;
    }
    std::shared_ptr<TDXVCCircleBox> box;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(CircleBoxTest, AnEmptySuccessfulLoadEmptiesTheList) {
    open();
    hold({entry(1, 0x2000, "旧的", 1)});
    box->reloadList();
    advance(0.1);
    EXPECT_TRUE(box->mArrData->empty()) << "nothing stale stays behind to be sent again";

    hold({entry(1, 0x2000, "旧的", 1)});
    engine->script(_Cmd_Msg_Load_SendBox, {{0x10067, {}, 0.05}});
    box->reloadList();
    advance(0.1);
    EXPECT_EQ(box->mArrData->size(), 1u) << "a failed load changes nothing";
}

TEST_F(CircleBoxTest, AFailedReSendGoesBackToFailedAndASuccessfulOneLeaves) {
    open();
    advance(0.1);
    auto failed = entry(1, 0x2000 | 5, "发出去吧", 1);
    auto other = entry(3, 0x1000, "评论", 2);
    hold({failed, other});
    render("send_box");

    engine->script(_Cmd_Msg_Resend, {{0x10067, {}, 0.05}});
    box->reSend(failed);
    EXPECT_TRUE(failed->isSending()) << "shown as being sent while it goes";
    advance(0.1);
    EXPECT_FALSE(failed->isSending());
    EXPECT_EQ(failed->msgStatus, 0x2000u | 5);
    EXPECT_EQ(box->mArrData->size(), 2u);

    engine->script(_Cmd_Msg_Resend, {{0, {}, 0.05}});
    box->reSend(failed);
    advance(0.1);
    ASSERT_EQ(box->mArrData->size(), 1u);
    EXPECT_EQ((*box->mArrData)[0], other);
}

TEST_F(CircleBoxTest, TappingOffersWhatTheStateAllows) {
    open();
    advance(0.1);
    hold({entry(1, 300, "发送中", 1), entry(1, 0x2000, "失败", 2), entry(1, 0x1000, "未发", 3)});
    auto tv = box->tableView.lock();
    box->didSelectRow(*tv, {0, 0});
    settle();
    EXPECT_FALSE(driver->findByText("删除")) << "an entry being sent offers nothing";
    box->didSelectRow(*tv, {0, 1});
    settle();
    EXPECT_TRUE(driver->findByText("重新发送"));
    TDXAlertView::dismiss();
    settle();
    box->didSelectRow(*tv, {0, 2});
    settle();
    EXPECT_FALSE(driver->findByText("重新发送"));
    EXPECT_TRUE(driver->findByText("删除"));
}

TEST_F(CircleBoxTest, CleaningTellsTheFeedsAndRemovesTheCleanButton) {
    record("kNotification_CircleDelete");
    record("Notification_MSG_Circle");
    engine->script(_Cmd_Msg_Del_SendBox, {{0, {}, 0.05}});
    open();
    advance(0.1);
    auto comment = entry(3, 0x2000, "评论", 33);
    hold({entry(1, 0x2000, "a", 1), entry(1, 0x2000, "b", 2), comment});
    box->cleanBox();
    advance(0.1);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "kNotification_CircleDelete"), 2);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "Notification_MSG_Circle"), 1);
    EXPECT_TRUE(comment->isDel);
    EXPECT_EQ(comment->msgType, 2);
    EXPECT_EQ(comment->msgCodeDel, 33u);
    EXPECT_TRUE(box->mArrData->empty());
    EXPECT_FALSE(box->canClean());
}

}  // namespace circle_box
