#include <memory>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "client/core/TDXDataPlayer.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/input/TDXChatMoreEntry.h"
#include "client/messages/input/TDXVCChatFishSetting.h"
#include "platform/base/notification.h"

namespace {

using Items = TDXFaceBoardFishSource::Items;
using Done = TDXFaceBoardFishSource::Done;

Items fishes(uint32_t from, int n) {
    Items out;
    for (int i = 0; i < n; ++i)
        out.push_back(TDXFaceBoard::fishItem(from + uint32_t(i), "鱼" + std::to_string(i), 100));
    return out;
}

std::vector<std::string> titles(const TDXFaceBoard& b) {
    std::vector<std::string> out;
    for (auto& c : b.mArrItem()) out.push_back(c->mode->title);
    return out;
}

std::vector<std::vector<int64_t>> ranges(const TDXFaceBoard& b) {
    std::vector<std::vector<int64_t>> out;
    for (auto& c : b.mArrItem()) out.push_back({c->start, c->end, c->pageCount});
    return out;
}

std::vector<int> kinds(const TDXFaceBoard& b) {
    std::vector<int> out;
    for (auto& page : b.mArrPage())
        for (auto& m : page) out.push_back(m->eType);
    return out;
}

class FaceBoardTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        TDXVCChatFishSetting::registerScreens();
    }
    // Fish answers held back until the test lets them through.
    std::vector<Done> favourites, cate;
    void holdFishAnswers() {
        TDXFaceBoard::fishSource().favourites = [this](Done d) { favourites.push_back(d); };
        TDXFaceBoard::fishSource().cateFood = [this](Done d) { cate.push_back(d); };
    }
    std::shared_ptr<TDXData> room = std::make_shared<BoardRoom>();
};

TEST_F(FaceBoardTest, FactoryKeepsOneBoardPerTypeWhileItStaysValid) {
    EXPECT_EQ(TDXFaceBoard::faceBoardWithType(2, owner, 0, 1), nullptr);

    auto fishA = TDXFaceBoard::faceBoardWithType(54, owner, 0, 1, room, false);
    auto fishB = TDXFaceBoard::faceBoardWithType(54, owner, 0, 1, room, false);
    EXPECT_NE(fishA, fishB);

    auto emoji = TDXFaceBoard::faceBoardWithType(0, owner, 0, 1);
    ASSERT_TRUE(emoji->hasLoadedData());
    EXPECT_EQ(TDXFaceBoard::faceBoardWithType(0, owner, 0, 1), emoji);
    // Another input type rebuilds the same board for it.
    EXPECT_EQ(TDXFaceBoard::faceBoardWithType(0, owner, 0, 2), emoji);
    EXPECT_EQ(emoji->inputType(), 2);
    emoji->hasChanged = true;
    EXPECT_NE(TDXFaceBoard::faceBoardWithType(0, owner, 0, 2), emoji);

    auto peer = std::make_shared<TDXDataPlayer>();
    auto more = TDXFaceBoard::faceBoardWithType(1, owner, 0, 1, peer, false);
    EXPECT_EQ(TDXFaceBoard::faceBoardWithType(1, owner, 0, 1, peer, false), more);
    EXPECT_NE(TDXFaceBoard::faceBoardWithType(1, owner, 0, 1, room, false), more);

    auto scene = TDXFaceBoard::faceBoardWithType(55, owner, 0, 1);
    auto other = std::make_shared<BoardOwner>();
    EXPECT_EQ(TDXFaceBoard::faceBoardWithType(55, other, 0, 1), scene);
    EXPECT_EQ(scene->delegate.lock(), other);
}

TEST_F(FaceBoardTest, EmojiBoardSplitsItsPacksIntoPages) {
    // 25 emoji and two delete keys: 21 on the first page, 6 on the second; 6 stickers on one.
    auto chat = TDXFaceBoard::faceBoardWithType(0, owner, 0, 1);
    EXPECT_EQ(ranges(*chat), (std::vector<std::vector<int64_t>>{{0, 1, 2}, {2, 2, 1}}));
    EXPECT_EQ(chat->mArrPage()[0].size(), 21u);
    EXPECT_EQ(chat->mArrPage()[1].size(), 6u);
    // A zone comment's input has no animated stickers.
    TDXFaceBoard::cleanSelf();
    auto zone = TDXFaceBoard::faceBoardWithType(0, owner, 0, 2);
    EXPECT_EQ(ranges(*zone), (std::vector<std::vector<int64_t>>{{0, 1, 2}}));
}

TEST_F(FaceBoardTest, PagingFollowsCategoriesTabsAndDots) {
    // Favourites on two pages (A: 0-1), catering fish on three (B: 2-4).
    holdFishAnswers();
    auto board = TDXFaceBoard::faceBoardWithType(54, owner, 0, 1, room, false);
    show(board);
    favourites[0](fishes(1, 12), true);
    EXPECT_TRUE(board->mArrItem().empty()) << "built before every category answered";
    cate[0](fishes(500, 25), true);
    ASSERT_EQ(ranges(*board), (std::vector<std::vector<int64_t>>{{0, 1, 2}, {2, 4, 3}}));
    auto* pager = board->viewPageScroll();
    auto* strip = board->viewBoardController();

    pager->setCurrentPage(1);
    // The look-ahead page 2 belongs to B and is drawn with B's entry.
    auto* ahead = dynamic_cast<TDXFaceBoardPage*>(pager->viewForPage(2).get());
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->mArrItem().front()->eType, 102);

    pager->setCurrentPage(3);
    settle();
    EXPECT_EQ(board->labDesc()->text(), board->mArrItem()[1]->mode->title);
    EXPECT_EQ(board->viewPageControl()->numberOfPages(), 3);
    EXPECT_EQ(board->viewPageControl()->currentPage(), 1);
    EXPECT_EQ(strip->selectModeConfig(), board->mArrItem()[1]);

    // Back in A through its tab: A opens at the page it last showed.
    ASSERT_TRUE(driver->tap(strip->viewWithTag(TDXFaceBoardController::kTabTag)));
    EXPECT_EQ(pager->currentPage(), 1);
    ASSERT_TRUE(driver->tap(strip->viewWithTag(TDXFaceBoardController::kTabTag + 1)));
    EXPECT_EQ(pager->currentPage(), 3);

    // The dots move within B only.
    board->viewPageControl()->setCurrentPage(2);
    board->pageControlClicked();
    EXPECT_EQ(pager->currentPage(), 4);
    snapshot("fish_board");
}

TEST_F(FaceBoardTest, FishBoardCountsEachCategoryOnceAndRebuildsOnLaterAnswers) {
    holdFishAnswers();
    auto board = TDXFaceBoard::faceBoardWithType(54, owner, 0, 1, room, false);
    ASSERT_EQ(favourites.size(), 1u);
    ASSERT_EQ(cate.size(), 1u);
    // The stored favourites and then the server's: the second does not stand in for catering.
    favourites[0](fishes(1, 2), true);
    favourites[0](fishes(1, 3), true);
    EXPECT_TRUE(board->mArrItem().empty());
    cate[0](Items{}, true);
    EXPECT_EQ(ranges(*board), (std::vector<std::vector<int64_t>>{{0, 0, 1}, {1, 1, 1}}));
    EXPECT_EQ(board->mArrPage()[0].size(), 3u);
    EXPECT_TRUE(board->mArrPage()[1].empty()) << "an empty catering answer still shows a page";

    // A later server answer rebuilds the board with what it brings.
    cate[0](fishes(500, 11), true);
    EXPECT_EQ(ranges(*board), (std::vector<std::vector<int64_t>>{{0, 0, 1}, {1, 2, 2}}));
    EXPECT_EQ(board->viewPageScroll()->numberOfPage(), 3);

    // A reload starts a new pass; answers of the old one fall on nothing.
    pf::NotificationCenter::defaultCenter().post(kNotification_FaceBoardData_Changed, nullptr,
                                                 {{"Type", int8_t(54)}});
    EXPECT_TRUE(board->mArrItem().empty());
    cate[0](fishes(500, 30), true);
    favourites[1](fishes(1, 1), true);
    cate[1](std::nullopt, false);
    EXPECT_EQ(ranges(*board), (std::vector<std::vector<int64_t>>{{0, 0, 1}}));
}

TEST_F(FaceBoardTest, FishCategoriesByChatAndEdition) {
    holdFishAnswers();
    // One-to-one: only favourites are asked for, and shown only when there are some.
    auto peer = std::make_shared<TDXDataPlayer>();
    auto one = TDXFaceBoard::faceBoardWithType(54, owner, 0, 1, peer, false);
    EXPECT_TRUE(cate.empty());
    favourites[0](Items{}, true);
    EXPECT_TRUE(one->mArrItem().empty());
    EXPECT_FALSE(one->hasLoadedData());

    // A room whose catering answer fails keeps its favourites; customer fish never show.
    auto inRoom = TDXFaceBoard::faceBoardWithType(54, owner, 0, 1, room, false);
    cate[0](std::nullopt, false);
    favourites[1](fishes(1, 4), true);
    EXPECT_EQ(titles(*inRoom), std::vector<std::string>{"常用鱼典"});

    // An edition without the catering game does not ask for it.
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    ASSERT_NE(issuer, nullptr);
    issuer->hideCate = true;
    auto hidden = TDXFaceBoard::faceBoardWithType(54, owner, 0, 1, room, false);
    issuer->hideCate = false;
    EXPECT_EQ(cate.size(), 1u);
    favourites[2](fishes(1, 4), true);
    EXPECT_EQ(titles(*hidden), std::vector<std::string>{"常用鱼典"});
}

TEST_F(FaceBoardTest, MorePanelOffersWhatTheChatAllows) {
    auto peer = std::make_shared<TDXDataPlayer>();
    struct Case {
        std::shared_ptr<TDXData> receiver;
        bool family;
        std::vector<int> kinds;
    } cases[] = {
        {peer, false, {50, 51, 53, 52, 54}},
        {peer, true, {50}},
        {room, false, {50, 51, 53, 52, 54, 55, 56, 58}},
        {nullptr, false, {50, 51, 53, 52, 54, 55, 56, 58}},
    };
    for (auto& c : cases) {
        TDXFaceBoard::cleanSelf();
        auto board = TDXFaceBoard::faceBoardWithType(1, owner, 0, 1, c.receiver, c.family);
        EXPECT_EQ(kinds(*board), c.kinds) << c.family;
    }
    auto shown = TDXFaceBoard::faceBoardWithType(1, owner, 0, 1, room, false);
    show(shown);
    auto* page = dynamic_cast<TDXFaceBoardPage*>(shown->viewPageScroll()->centerView().get());
    ASSERT_NE(page, nullptr);
    for (auto& b : page->mArrBtn())
        EXPECT_NE(b->iconView()->image(), nullptr) << b->mode()->imageName;
    snapshot("more_panel");
}

TEST_F(FaceBoardTest, PanelEntriesOpenTheirScreensByName) {
    auto nav = std::make_shared<pf::UINavigationController>(screen);
    driver->showRoot(nav);
    auto more = TDXFaceBoard::faceBoardWithType(1, owner, 0, 1, room, false);
    std::vector<std::string> names;
    for (auto& m : more->mArrPage()[0]) names.push_back(TDXChatMoreEntry::screenClassFor(*m));
    EXPECT_EQ(names,
              (std::vector<std::string>{"TDXVCPhotoPicker", "TDXVCPhotoPicker", "TDXVCLocation",
                                        "TDXVCPlayerPicker", "", "", "", "TDXVCMissionMap"}));
    auto add = TDXFaceBoard::fishItem(TDXLModeChatMoreFish::kAddItem, "", 0);
    auto fish = TDXFaceBoard::fishItem(173, "金鱼", 20);
    EXPECT_FALSE(TDXChatMoreEntry::open(*fish, *nav));
    ASSERT_TRUE(TDXChatMoreEntry::open(*add, *nav));
    settle();
    EXPECT_NE(std::dynamic_pointer_cast<TDXVCChatFishSetting>(nav->topViewController()), nullptr);
}

TEST_F(FaceBoardTest, ChoicesReachTheOwner) {
    auto scene = TDXFaceBoard::faceBoardWithType(55, owner, 0, 1);
    show(scene);
    auto* page = dynamic_cast<TDXFaceBoardPage*>(scene->viewPageScroll()->centerView().get());
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->mArrBtn().empty());
    ASSERT_TRUE(driver->tap(page->mArrBtn()[0].get()));
    ASSERT_EQ(owner->picked.size(), 1u);
    EXPECT_EQ(owner->picked[0]->eType, 103);
    EXPECT_EQ(page->mArrBtn()[0]->mode()->eType, 103) << "the entry itself stays a scene item";

    // The send button shows only in the emoji pack, and is enabled only with text.
    auto emoji = TDXFaceBoard::faceBoardWithType(0, owner, 0, 1);
    show(emoji);
    auto* send = emoji->viewBoardController()->btnR();
    EXPECT_EQ(send->frame().origin.x, 375 - 51);
    owner->hasText = true;
    emoji->inputTextChanged(true);
    settle();
    EXPECT_EQ(send->currentTitleColor(), pf::UIColor::whiteColor());
    driver->tap(emoji->viewBoardController()->viewWithTag(TDXFaceBoardController::kTabTag + 1));
    settle();
    EXPECT_EQ(send->frame().origin.x, 375);
    driver->tap(emoji->viewBoardController()->viewWithTag(TDXFaceBoardController::kTabTag));
    settle();
    EXPECT_EQ(send->frame().origin.x, 375 - 51);
    ASSERT_TRUE(driver->tap(send));
    EXPECT_EQ(owner->oprs, std::vector<int>{0});
    snapshot("emoji_board");
}

class BarOwner : public TDXVChatInputDelegate {
public:
    void chatInputSendText(const std::string&, const std::vector<TDXChatMention>&) override {}
    void chatInputSendMode(const std::shared_ptr<TDXLModeChatMore>& mode) override {
        modes.push_back(mode);
    }
    std::vector<std::shared_ptr<TDXLModeChatMore>> modes;
};

TEST_F(FaceBoardTest, TheInputBarShowsTheseBoardsAndHearsTheirChoices) {
    TDXFaceBoard::installForInputBar();
    auto barOwner = std::make_shared<BarOwner>();
    auto bar = TDXVChatInput::initWithType(1, barOwner, 375, 667);
    screen->view()->addSubview(bar);
    settle();
    bar->showFaceBoard(TDXVChatInput::kModeEmoji);
    settle();
    auto* board = dynamic_cast<TDXFaceBoard*>(bar->board(TDXVChatInput::kModeEmoji));
    ASSERT_NE(board, nullptr);
    // A sticker goes to the owner as the chosen entry.
    board->pageItemClicked(board->mArrPage()[2][0]);
    ASSERT_EQ(barOwner->modes.size(), 1u);
    EXPECT_EQ(barOwner->modes[0]->eType, 101);
    TDXVChatInput::boardMaker() = nullptr;
}

TEST_F(FaceBoardTest, DataChangedReloadsOnlyTheBoardOfThatType) {
    auto emoji = TDXFaceBoard::faceBoardWithType(0, owner, 0, 1);
    auto game = TDXFaceBoard::faceBoardWithType(56, owner, 0, 1);
    auto& nc = pf::NotificationCenter::defaultCenter();
    nc.post(kNotification_FaceBoardData_Changed, nullptr, {});
    nc.post(kNotification_FaceBoardData_Changed, nullptr, {{"Type", int8_t(54)}});
    EXPECT_EQ(TDXFaceBoard::faceBoardWithType(0, owner, 0, 1), emoji);
    EXPECT_EQ(TDXFaceBoard::faceBoardWithType(56, owner, 0, 1), game);
    nc.post(kNotification_FaceBoardData_Changed, nullptr, {{"Type", int8_t(56)}});
    EXPECT_NE(TDXFaceBoard::faceBoardWithType(56, owner, 0, 1), game);
    EXPECT_EQ(TDXFaceBoard::faceBoardWithType(0, owner, 0, 1), emoji);
}

}  // namespace
