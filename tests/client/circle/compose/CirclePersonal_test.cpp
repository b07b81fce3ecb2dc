// The personal page and its rows against a scripted engine: row heights by content, the
// picture badge and the link board, the non-friend note, and pictures that arrive late.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>

#include "client/contacts/TDXFriendTags.h"
#include "client/core/TDXClientEnv.h"
#include "client/feeds/circle/TDXVCCirclePersonal.h"
#include "client/feeds/circle/TDXVCirclePersonalCell.h"
#include "client/feeds/zone/TDXZoneFeed.h"
#include "client/foundation/TDXBundle.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationController.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXRefresh.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/client/circle/compose/PhoneSession.h"
#include "tests/client/shell/ShellFixture.h"

namespace circle_personal {

constexpr uint64_t kSelf = (uint64_t{1} << 39) | 7;
constexpr uint64_t kOther = (uint64_t{1} << 39) | 5;

TDXSharedBytes pngOf(const pf::UIColor& color) {
    auto bytes = pf::UIImage::imageWithColor(color, {40, 40}, 1)->pngData();
    return std::make_shared<const TDXBytes>(bytes.begin(), bytes.end());
}

class PersonalTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        signInOnPhone(kSelf);
        TDXVCCirclePersonal::registerScreens();
        engine->script(_Cmd_Msg_LoadMsgs, {{0, {}, 0.05}});
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        TDXHUD::dismiss();
        if (page) page->cleanSelf();
        page.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    TDXCircle post(int pictures, const std::string& link = {}) {
        auto p = TDXDataMsgCircle::init();
        p->setCircleType(TDXDataMsgCircle::kCircleMain);
        p->setZoneType(TDXDataMsgCircle::kZoneFriend);
        p->msgSender = kSelf;
        p->msgCode = nextCode++;
        auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kComposite, 0);
        media->urlLink = link;
        media->timeSecond = 1765843200;
        p->setMedia(media);
        static const pf::UIColor colors[] = {pf::UIColor::redColor(), pf::UIColor::greenColor(),
                                             pf::UIColor::blueColor()};
        for (int i = 0; i < pictures; ++i) {
            auto item = TDXDataMsgCircle::init();
            item->setCircleType(TDXDataMsgCircle::kCirclePicture);
            item->msgCode = p->msgCode;
            auto m = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0);
            m->mediaData = pngOf(colors[i % 3]);
            item->setMedia(m);
            media->mArrObj.push_back(item);
        }
        return p;
    }
    void open(uint64_t code) {
        auto root = std::make_shared<TDXViewController>();
        nav = TDXNavigationController::withRoot(root);
        driver->showRoot(nav);
        settle();
        page = std::dynamic_pointer_cast<TDXVCCirclePersonal>(
            TDXScreenRegistry::create(TDXVCCirclePersonal::kClassName));
        ASSERT_TRUE(page) << "profiles and zones open the page by name";
        page->mDicParam = std::make_shared<std::map<std::string, std::any>>();
        (*page->mDicParam)["code"] = code;
        nav->pushViewController(page, false);
        settle();
    }
    std::string render(const std::string& name) {
        settle();
        auto path = (std::filesystem::temp_directory_path() / ("c39a_" + name + ".png")).string();
        driver->snapshot(path);
        return path;
    }
    std::shared_ptr<TDXVCCirclePersonal> page;
    std::shared_ptr<pf::UINavigationController> nav;
    uint64_t nextCode = 0x7100;
};

TEST_F(PersonalTest, RowHeightsFollowTheContent) {
    const double p = (375.0 - 39) / 4 + 5;
    struct Case {
        int pictures;
        std::string link;
        double height;
    } cases[] = {{0, "", 31},
                 {1, "", 5 + p + 26},
                 {0, "http://www.tidemar.com", 5 + 60 + 26},
                 {2, "http://www.tidemar.com", 5 + p + 26}};
    for (const auto& k : cases) {
        auto one = post(k.pictures, k.link);
        SCOPED_TRACE(k.pictures);
        EXPECT_DOUBLE_EQ(TDXVCirclePersonalCell::getCellHeight(*one), k.height);
        EXPECT_DOUBLE_EQ(one->contentHeight, k.height);
    }
}

TEST_F(PersonalTest, TheOwnPageShowsBadgedPicturesAndLinkBoards) {
    engine->script(_Cmd_Msg_Get_Media, {{0, {}, 0.05}});
    open(kSelf);
    EXPECT_TRUE(page->isOwnPage());
    EXPECT_EQ(engine->count(_Cmd_Friend_Check), 0u) << "no friend check on the own page";
    auto seven = post(7), link = post(0, "http://www.tidemar.com/news"), four = post(4);
    page->feed->withList([&](std::vector<TDXCircle>& list) {
        list = {seven, link, four};
        return 0;
    });
    page->reloadTable();
    settle();
    EXPECT_TRUE(driver->findByText("7张"));
    EXPECT_TRUE(driver->findByText("http://www.tidemar.com/news")) << "no title: the link";
    render("personal_own");

    TDXCircle asked;
    struct Recorder : TDXVCirclePersonalCellDelegate {
        TDXCircle* out;
        uint32_t index = 99;
        void scanAllThumb(const TDXCircle& p) override { *out = p; }
        void scanImg(uint32_t i, const pf::CGRect&, const TDXCircle& p) override {
            index = i;
            *out = p;
        }
    };
    auto recorder = std::make_shared<Recorder>();
    recorder->out = &asked;
    auto tv = page->tableView.lock();
    auto cell = std::dynamic_pointer_cast<TDXVCirclePersonalCell>(page->cellForRow(*tv, {0, 0}));
    ASSERT_TRUE(cell);
    cell->delegate1 = recorder;
    cell->btnClicked();
    EXPECT_EQ(asked, seven);
    cell->handleSingleTap(TDXVCirclePersonalCell::kThumbTagBase + 2);
    EXPECT_EQ(recorder->index, 2u);
}

TEST_F(PersonalTest, AnotherPlayersPageNotesTheLimitForNonFriends) {
    TDXTLV answer;
    answer.addTagWithByte(friend_tags::kFriendship, 2);
    engine->script(_Cmd_Friend_Check, {{0, answer.data(), 0.05}});
    open(kOther);
    EXPECT_FALSE(page->isOwnPage());
    EXPECT_EQ(page->feed->fromCode, kOther) << "the page loads the player's posts";
    advance(0.1);
    EXPECT_TRUE(driver->findByText(TDXVCCirclePersonal::kNonFriendNote));
}

TEST_F(PersonalTest, AFailedPageLeavesTheFooterReadyToTryAgain) {
    engine->script(_Cmd_Msg_LoadMsgs, {{0x10067, {}, 0.05}});
    open(kSelf);
    advance(0.2);
    auto footer = page->footer.lock();
    ASSERT_TRUE(footer);
    const size_t before = engine->count(_Cmd_Msg_LoadMsgs);
    footer->beginRefreshing();
    advance(1.5);
    EXPECT_EQ(engine->count(_Cmd_Msg_LoadMsgs), before + 1);
    EXPECT_EQ(footer->state(), TDXRefreshComponent::Idle) << "not stuck loading, not ended";
    EXPECT_TRUE(page->feed->canLoadMsg());
    footer->beginRefreshing();
    advance(1.5);
    EXPECT_EQ(engine->count(_Cmd_Msg_LoadMsgs), before + 2) << "the next pull asks again";
}

TEST_F(PersonalTest, ALatePictureDoesNotFillAReusedThumbnailCell) {
    engine->script(_Cmd_Msg_Get_Media, {{0, {}, 0.2}});
    auto cell = std::make_shared<TDXVCircleAlIThumbCell>(pf::CGRect{0, 0, 80, 80});
    auto slow = post(1)->media()->mArrObj[0];
    auto slowItem = std::dynamic_pointer_cast<TDXDataMsgCircle>(slow);
    slowItem->media()->mediaData.reset();
    cell->updateWithMsg(slowItem);
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Media), 1u);
    EXPECT_FALSE(cell->imgVThumb->image());

    // The cell is reused for a picture already in memory before the first answer comes.
    cell->prepareForReuse();
    auto ready = std::dynamic_pointer_cast<TDXDataMsgCircle>(post(1)->media()->mArrObj[0]);
    cell->updateWithMsg(ready);
    auto shown = cell->imgVThumb->image();
    ASSERT_TRUE(shown);
    slowItem->media()->mediaData = pngOf(pf::UIColor::blackColor());
    advance(0.3);
    EXPECT_EQ(cell->imgVThumb->image(), shown) << "the late picture belongs to no cell now";
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Media), 1u) << "a picture in memory is not pulled";
}

}  // namespace circle_personal
