// The friends picture over the scripted engine: friends merged from every answer into pages,
// page models kept by player code (a late answer or a fast swipe never shows another friend's
// picture), the still main view under sliding pages, the top bar and its buttons, the bookshelf
// grid, and the enterprise list. Each screen is rendered to PNG under the temporary folder.
#include "client/contacts/picture/TDXVCFriendsPicture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/contacts/TDXDataFriend.h"
#include "client/contacts/picture/TDXFishDiagramPages.h"
#include "client/contacts/picture/TDXLModePicture.h"
#include "client/contacts/picture/TDXVCExploitDetail.h"
#include "client/core/TDXRichTextView.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "client/games/pictures/diagram/TDXVDiagramView.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/client/contacts/friends/FriendsFixture.h"

namespace fs = std::filesystem;

namespace {

TDXBytes starsAnswer(uint8_t first) {
    std::vector<uint8_t> v(64, 0);
    v[0] = first;
    TDXTLV t;
    t.addTagWithData(TDXOmenTag::StarAtlas, std::span<const uint8_t>(v));
    return t.data();
}

class FriendsPictureTest : public FriendsTest {
protected:
    std::shared_ptr<TDXVCFriendsPicture> vc;

    void SetUp() override {
        FriendsTest::SetUp();
        TDXVCFriendsPicture::registerScreens();
        engine->script(_Cmd_Player_Get_Omen, {{0, starsAnswer(4), 0}});
    }
    void TearDown() override {
        if (vc) vc->cleanSelf();
        vc.reset();
        FriendsTest::TearDown();
    }
    void open(int32_t type) {
        auto screen = TDXScreenRegistry::create(TDXVCFriendsPicture::kClassName);
        auto base = std::dynamic_pointer_cast<TDXVCFriendsPicture>(screen);
        ASSERT_TRUE(base);
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
        (*base->mDicParam)["pictureType"] = type;
        vc = show(base);
        settle();
    }
    void toPage(int64_t page) {
        vc->pageScroll()->setContentOffset(pf::CGPoint{375.0 * double(page), 0}, false);
        settle();
    }
    TDXVDiagramView* diagram() const { return dynamic_cast<TDXVDiagramView*>(vc->mainView()); }
    uint64_t shownPlayer() const {
        auto m = diagram() ? diagram()->dataPicture() : nullptr;
        return m ? m->playerCode() : ~uint64_t{0};
    }
    std::vector<uint64_t> friendCodes() const {
        std::vector<uint64_t> out;
        for (auto& f : vc->mArrFriends()) out.push_back(f->playerCode);
        return out;
    }
    void snapshot(const std::string& name) {
        auto dir = fs::temp_directory_path() / "tidemar_friends_picture";
        fs::create_directories(dir);
        EXPECT_TRUE(driver->snapshot((dir / (name + ".png")).string()));
    }
};

}  // namespace

TEST_F(FriendsPictureTest, EveryAnswerAddsNewFriendsAsPagesAndSwipingBackReusesTheModel) {
    engine->script(_Cmd_Friend_List_Friend,
                   {{0x10065, friendList({{11, "张三"}}), 0},
                    {0, friendList({{11, "张三"}, {12, "李四"}}, true), 0.5}});
    open(TDXPictureType::StarAtlas);
    advance(0.6);
    settle();
    EXPECT_EQ(friendCodes(), (std::vector<uint64_t>{11, 12}));
    EXPECT_EQ(vc->pageScroll()->numberOfPage(), 2);
    EXPECT_EQ(shownPlayer(), 11u);
    EXPECT_EQ(engine->count(_Cmd_Player_Get_Omen), 1u);
    snapshot("stars_page0");

    toPage(1);
    EXPECT_EQ(shownPlayer(), 12u);
    EXPECT_EQ(vc->models().size(), 2u);
    EXPECT_EQ(engine->count(_Cmd_Player_Get_Omen), 2u);
    toPage(0);
    EXPECT_EQ(shownPlayer(), 11u);
    EXPECT_EQ(vc->models().size(), 2u);
    EXPECT_EQ(engine->count(_Cmd_Player_Get_Omen), 2u);
    EXPECT_EQ(diagram()->dataPicture(), vc->modelForPlayer(11));

    // The request names the type and the friend.
    TDXTLV last(engine->last(_Cmd_Player_Get_Omen)->tlv);
    EXPECT_EQ(last.seekInt(739), uint32_t(TDXPictureType::StarAtlas));
    EXPECT_EQ(last.seekLargeInt(51), 12u);
}

TEST_F(FriendsPictureTest, AFirstAnswerWithoutFriendsDoesNotLeaveItsModelOnTheFirstFriendsPage) {
    engine->script(_Cmd_Friend_List_Friend,
                   {{0x10065, friendList({}), 0}, {0, friendList({{11, "张三"}}, true), 0.5}});
    open(TDXPictureType::StarAtlas);
    EXPECT_TRUE(vc->pageScroll()->isHidden());
    ASSERT_EQ(vc->models().size(), 1u);
    EXPECT_EQ(vc->models()[0]->playerCode(), 0u);
    TDXTLV first(engine->last(_Cmd_Player_Get_Omen)->tlv);
    EXPECT_FALSE(first.seekTag(51));  // no player: no tag

    advance(0.6);
    settle();
    EXPECT_FALSE(vc->pageScroll()->isHidden());
    EXPECT_EQ(shownPlayer(), 11u);
    EXPECT_EQ(engine->count(_Cmd_Player_Get_Omen), 2u);
}

TEST_F(FriendsPictureTest, AFastSwipeNeverShowsAnotherFriendsPicture) {
    engine->script(_Cmd_Friend_List_Friend,
                   {{0, friendList({{11, "张三"}, {12, "李四"}, {13, "王五"}}, true), 0}});
    // Pictures answer late: the swipe is over before any arrives.
    engine->script(_Cmd_Player_Get_Omen, {{0, starsAnswer(4), 1.0}});
    open(TDXPictureType::StarAtlas);
    toPage(1);
    toPage(2);
    toPage(1);
    EXPECT_EQ(shownPlayer(), 12u);
    advance(1.5);
    settle();
    EXPECT_EQ(shownPlayer(), 12u);
    auto shown = diagram()->contentView()->image();
    EXPECT_TRUE(shown);
    EXPECT_EQ(shown, vc->modelForPlayer(12)->imgOmenMain());
    // The strip on the current page names the friend whose picture shows.
    auto* page = dynamic_cast<TDXVFishDiagramReuseView*>(vc->pageScroll()->centerView().get());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->dataFriend()->playerCode, 12u);
}

TEST_F(FriendsPictureTest, TheMainViewStaysStillAndNamesTakeTheTypesColour) {
    engine->script(_Cmd_Friend_List_Friend,
                   {{0, friendList({{11, "张三"}, {12, "李四"}}, true), 0}});
    open(TDXPictureType::StarAtlas);
    vc->pageScroll()->setContentOffset(pf::CGPoint{187.5, 0}, false);
    EXPECT_DOUBLE_EQ(vc->mainView()->frame().origin.x, 187.5);
    auto* page = dynamic_cast<TDXVFishDiagramReuseView*>(vc->pageScroll()->viewForPage(0).get());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->playerNameView()->textColor, pf::UIColor::whiteColor());
    EXPECT_EQ(page->frame().size.height, 120);

    auto tree = TDXVFishDiagramReuseView::make(pf::CGRect{0, 0, 375, 120});
    tree->setDiagramType(TDXPictureType::Tree);
    tree->setupData(vc->mArrFriends()[0]);
    EXPECT_EQ(tree->playerNameView()->textColor, pf::UIColor::blackColor());
}

TEST_F(FriendsPictureTest, TapsToggleTheTopBarWhoseButtonsOpenTheEnterpriseList) {
    engine->script(_Cmd_Friend_List_Friend, {{0, friendList({{11, "张三"}}, true), 0}});
    open(TDXPictureType::StarAtlas);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    driver->tapAt(pf::CGPoint{200, 400});
    advance(0.4);
    settle();
    EXPECT_TRUE(vc->isTopShow());
    auto* bar = driver->findByTag(TDXVCFriendsPicture::kTagTopBar);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame().origin.y, 0);
    snapshot("stars_top_bar");

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(driver->tap(driver->findByTag(TDXVCFriendsPicture::kTagDetail + i)));
        settle();
        ASSERT_TRUE(std::dynamic_pointer_cast<TDXVCExploitDetail>(nav->topViewController())) << i;
        nav->popViewController(false);
        settle();
    }

    driver->tapAt(pf::CGPoint{200, 400});
    advance(0.4);
    settle();
    EXPECT_FALSE(vc->isTopShow());
    EXPECT_FALSE(driver->findByTag(TDXVCFriendsPicture::kTagTopBar));
}

TEST_F(FriendsPictureTest, TheBookshelfFetchesNoPictureAndTakesTapsOnlyAtTheTop) {
    engine->script(_Cmd_Friend_List_Friend,
                   {{0, friendList({{11, "张三"}, {12, "李四"}}, true), 0}});
    open(TDXVCFriendsPicture::kTypeBookshelf);
    auto* grid = dynamic_cast<pf::UICollectionView*>(vc->mainView());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->frame().origin.y, 120);
    EXPECT_EQ(vc->mArrBaike().size(), 100u);
    EXPECT_EQ(engine->count(_Cmd_Player_Get_Omen), 0u);
    snapshot("bookshelf");
    // The first cell drew itself into its record.
    EXPECT_TRUE(vc->mArrBaike()[0]->content);

    vc->didSelectItem(*grid, pf::NSIndexPath{0, 7});
    EXPECT_EQ(TDXHUD::sharedView()->stringLabel()->text(), "select:7");
    driver->tapAt(pf::CGPoint{200, 400});
    settle();
    EXPECT_FALSE(vc->isTopShow());
    driver->tapAt(pf::CGPoint{200, 60});
    settle();
    EXPECT_TRUE(vc->isTopShow());
}

TEST_F(FriendsPictureTest, TheEnterpriseListShowsFiveSampleRowsOfEightCounters) {
    auto list = show(std::make_shared<TDXVCExploitDetail>());
    auto* table = list->contentView();
    ASSERT_TRUE(table);
    EXPECT_EQ(list->numberOfSections(*table), 5);
    EXPECT_EQ(list->navTitle, "企业明细");
    auto cell = std::dynamic_pointer_cast<TDXVOmenTableViewCell>(
        list->cellForRow(*table, pf::NSIndexPath{0, 0}));
    ASSERT_TRUE(cell);
    cell->setupData(nullptr);  // a reused row
    auto strip = cell->bottomView();
    ASSERT_EQ(strip->subviews().size(), 8u);
    EXPECT_EQ(strip->contentSize().width, 775);
    EXPECT_EQ(cell->headerView()->frame().size.height, 65);
    EXPECT_EQ(strip->frame().size.height, 45);
    EXPECT_TRUE(driver->findByText("标题:8"));
    EXPECT_TRUE(driver->findByText("9999"));
    snapshot("enterprise_list");
}
