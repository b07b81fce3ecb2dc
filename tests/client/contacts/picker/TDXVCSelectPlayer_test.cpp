// The player picker headless: candidates from repeated friend-list answers, choosing one or
// several, limits, exclusions, the search by name and pinyin initials, closing, and the
// room-member mode with its groups and removal rights.
#include "client/contacts/picker/TDXVCSelectPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "client/contacts/TDXFriendTags.h"
#include "client/core/TDXClientEnv.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/dispatch/dispatch.h"
#include "platform/ui/UILabel.h"
#include "tests/client/shell/ShellFixture.h"

using namespace friend_tags;

namespace {

constexpr uint64_t kSelf = (uint64_t{1} << 39) | 7;

TDXBytes friendEl(uint64_t code, const std::string& name) {
    TDXTLV e;
    e.addTagWithLargeInt(kCode, code);
    e.addTagWithString(kName, name);
    return e.data();
}

TDXBytes friendList(std::initializer_list<std::pair<uint64_t, std::string>> friends) {
    TDXTLV t;
    for (const auto& [code, name] : friends) t.addTagWithData(kFriend, friendEl(code, name));
    return t.data();
}

std::shared_ptr<TDXDataPlayer> player(uint64_t code, const std::string& name) {
    auto p = TDXData::init<TDXDataPlayer>();
    p->playerCode = code;
    p->setNickName(name);
    return p;
}

std::vector<uint64_t> codes(const TDXVCSelectPlayer::Records& list) {
    std::vector<uint64_t> out;
    for (const auto& r : list) out.push_back(r->playerCode);
    return out;
}

std::string hudText() {
    auto* label = TDXHUD::sharedView()->stringLabel();
    return label ? label->text() : std::string();
}

class SelectPlayerTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCSelectPlayer> vc;
    std::vector<std::vector<std::shared_ptr<TDXData>>> handed;
    int cancels = 0;

    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount a;
        a.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        // List parsing runs on the main queue here, in order.
        TDXClientEnv::setGlobalQueue(
            [](std::function<void()> task) { pf::mainQueue()->async(std::move(task)); });
        vc = std::make_shared<TDXVCSelectPlayer>();
        vc->handleOperationUsingBlock(
            [this](bool cancelled, const std::vector<std::shared_ptr<TDXData>>& records) {
                if (cancelled)
                    ++cancels;
                else
                    handed.push_back(records);
            });
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        settle();
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    // Shows the picker; answers due later stay due until the clock moves.
    void open() {
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        driver->runUntilIdle();
    }
    void tapRow(int64_t row, pf::UITableView* table = nullptr) {
        auto* tv = table ? table : vc->contentView();
        tv->layoutIfNeeded();
        vc->didSelectRow(*tv, {0, row});
        settle();
    }
    bool loading() { return TDXNavigationItem::isLoading(vc->navigationItem()); }
    std::string rightTitle() {
        auto* v = TDXNavigationItem::rightView(vc->navigationItem());
        auto* b = dynamic_cast<pf::UIButton*>(v);
        return b ? b->titleForState(pf::UIControlStateNormal).value_or("") : "";
    }
    void snapshot(const std::string& name) {
        auto path = std::filesystem::temp_directory_path() / ("tdx_picker_" + name + ".png");
        EXPECT_TRUE(driver->snapshot(path.string()));
    }
};

TEST_F(SelectPlayerTest, RepeatedFriendListsMergeByCodeAndTheSpinnerStopsOnTheFinalAnswer) {
    engine->script(_Cmd_Friend_List_Friend,
                   {{kStatusLocal, friendList({{2, "阿海"}}), 0},
                    {kStatusLocal, friendList({{2, "阿海"}, {3, "Bob"}}), 0.5},
                    {0, friendList({{3, "Bob"}, {4, "赵六"}, {2, "阿海2"}}), 1}});
    vc->isMulti = true;
    vc->mArrSelected = {player(3, "")};
    open();
    EXPECT_TRUE(loading());
    EXPECT_EQ(codes(vc->mArrOrg()), (std::vector<uint64_t>{2}));
    advance(0.5);
    EXPECT_EQ(codes(vc->mArrOrg()), (std::vector<uint64_t>{2, 3}));
    EXPECT_TRUE(loading());
    ASSERT_EQ(vc->viewShowSelected()->mArrSelData().size(), 1u);
    EXPECT_EQ(rightTitle(), "确定(1人)");
    advance(1);
    EXPECT_EQ(codes(vc->mArrOrg()), (std::vector<uint64_t>{2, 3, 4}));  // no duplicates
    EXPECT_FALSE(loading());
    EXPECT_TRUE(vc->mArrOrg()[1]->isSelected);  // the pre-chosen friend keeps its mark
    EXPECT_EQ(vc->viewShowSelected()->mArrSelData().size(), 1u);
    snapshot("multi");

    // A failed answer ends the loading too, however few answers came.
    auto second = std::make_shared<TDXVCSelectPlayer>();
    engine->script(_Cmd_Friend_List_Friend,
                   {{kStatusLocal, friendList({{2, "阿海"}}), 0}, {0x10066, {}, 0.2}});
    auto nav2 = std::make_shared<pf::UINavigationController>(second);
    driver->showRoot(nav2);
    driver->runUntilIdle();
    EXPECT_TRUE(TDXNavigationItem::isLoading(second->navigationItem()));
    advance(0.2);
    EXPECT_FALSE(TDXNavigationItem::isLoading(second->navigationItem()));
    EXPECT_EQ(codes(second->mArrOrg()), (std::vector<uint64_t>{2}));
    second->cleanSelf();
}

TEST_F(SelectPlayerTest, SingleChoiceHandsBackTheTappedRecordAndDropsExclusions) {
    vc->mArrOptions = {player(2, "阿海"), player(3, "Bob"), player(kSelf, "me")};
    vc->mArrExclution = {player(3, "")};
    open();
    EXPECT_EQ(codes(vc->mArrOrg()), (std::vector<uint64_t>{2}));  // own record: not considered
    EXPECT_EQ(engine->count(_Cmd_Friend_List_Friend), 0u);
    tapRow(0);
    ASSERT_EQ(handed.size(), 1u);
    ASSERT_EQ(handed[0].size(), 1u);
    EXPECT_EQ(handed[0][0], vc->mArrOrg()[0]);  // the picker's own record
}

TEST_F(SelectPlayerTest, MultiChoiceKeepsLimitsAndDisabledRows) {
    vc->isMulti = true;
    vc->maxSelCount = 3;
    vc->setCanSelectAll(true);
    vc->mArrOptions = {player(2, "a"), player(3, "b"), player(4, "c"), player(5, "d"),
                       player(6, "e")};
    vc->mArrExclution = {player(6, "")};
    open();
    EXPECT_FALSE(vc->canSelectAll());  // a limit switches select-all off
    EXPECT_TRUE(vc->mArrOrg()[4]->selectDisabled);
    tapRow(4);
    EXPECT_TRUE(vc->viewShowSelected()->mArrSelData().empty());
    for (int64_t r : {0, 1, 2}) tapRow(r);
    EXPECT_EQ(vc->viewShowSelected()->mArrSelData().size(), 3u);
    EXPECT_EQ(rightTitle(), "确定(3人)");
    tapRow(3);
    EXPECT_EQ(hudText(), "超过最大选择人数");
    EXPECT_FALSE(vc->mArrOrg()[3]->isSelected);
    tapRow(1);  // unchoosing is always allowed
    EXPECT_EQ(vc->viewShowSelected()->mArrSelData().size(), 2u);
    vc->sendSelData();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].size(), 2u);
    EXPECT_EQ(handed[0][1], vc->mArrOrg()[2]);
}

TEST_F(SelectPlayerTest, AnEmptyStripIsRefusedAndSelectAllSkipsDisabledRows) {
    vc->isMulti = true;
    vc->setCanSelectAll(true);
    vc->mArrOptions = {player(2, "a"), player(3, "b"), player(4, "c")};
    vc->mArrExclution = {player(4, "")};
    open();
    vc->sendSelData();
    EXPECT_EQ(hudText(), "至少选择一人");
    EXPECT_TRUE(handed.empty());
    vc->selectAll();
    EXPECT_EQ(vc->viewShowSelected()->mArrSelData().size(), 2u);
    EXPECT_FALSE(vc->mArrOrg()[2]->isSelected);
    vc->selectAll();
    EXPECT_TRUE(vc->viewShowSelected()->mArrSelData().empty());
}

TEST_F(SelectPlayerTest, AssistantRowAndRoomChoiceWhenARoomMayBeChosen) {
    vc->needSelRoom = true;
    vc->mArrOptions = {player(2, "阿海")};
    open();
    EXPECT_EQ(codes(vc->mArrOrg()), (std::vector<uint64_t>{kSelf, 2}));
    EXPECT_EQ(vc->mArrOrg()[0]->nickNameText()->showText().rfind("文件传输助手", 0), 0u);
    ASSERT_NE(vc->roomRow(), nullptr);
    EXPECT_EQ(vc->sectionTitle(), "选择联系人");
    EXPECT_EQ(vc->heightForHeader(*vc->contentView(), 0), 24);
    snapshot("room_row");

    // With the own record offered and not considered: neither an own entry nor the assistant.
    auto plain = std::make_shared<TDXVCSelectPlayer>();
    plain->mArrOptions = {player(kSelf, "me"), player(2, "a")};
    plain->needSendToAssistant = true;
    auto nav2 = std::make_shared<pf::UINavigationController>(plain);
    driver->showRoot(nav2);
    settle();
    EXPECT_EQ(codes(plain->mArrOrg()), (std::vector<uint64_t>{2}));
    plain->cleanSelf();
}

TEST_F(SelectPlayerTest, SearchesByNameOrPinyinInitialsAndByQuickKey) {
    vc->mArrOptions = {player(2, "张三"), player(3, "Zoe"), player(4, "李四"), player(5, "赵六")};
    open();
    vc->searchText(std::string(""), std::string("Z"));
    EXPECT_EQ(codes(vc->mArrFiltedPlayers()), (std::vector<uint64_t>{2, 3, 5}));
    vc->searchText(std::string("zo"), std::string("Z"));  // the same key stays: the text counts
    EXPECT_EQ(codes(vc->mArrFiltedPlayers()), (std::vector<uint64_t>{3}));
    vc->searchText(std::string("ls"), std::nullopt);
    EXPECT_EQ(codes(vc->mArrFiltedPlayers()), (std::vector<uint64_t>{4}));
    vc->searchText(std::string("李"), std::nullopt);
    EXPECT_EQ(codes(vc->mArrFiltedPlayers()), (std::vector<uint64_t>{4}));
    vc->searchText(std::nullopt, std::nullopt);
    EXPECT_EQ(vc->mArrFiltedPlayers().size(), 4u);
}

TEST_F(SelectPlayerTest, NamesAreDataEvenWhenTheyLookLikeFormatsOrMarkup) {
    vc->isMulti = true;
    vc->mArrOptions = {player(2, "%s%n%d"), player(3, "<b>[微笑]</b>")};
    open();
    vc->searchText(std::string("%n"), std::nullopt);
    EXPECT_EQ(codes(vc->mArrFiltedPlayers()), (std::vector<uint64_t>{2}));
    vc->searchText(std::string("[微笑]"), std::nullopt);
    EXPECT_EQ(codes(vc->mArrFiltedPlayers()), (std::vector<uint64_t>{3}));
    tapRow(0);
    tapRow(1);
    EXPECT_EQ(rightTitle(), "确定(2人)");
    EXPECT_EQ(vc->mArrOrg()[0]->nickName(), "%s%n%d");
}

TEST_F(SelectPlayerTest, PresentedPickerClosesOnAPullWithoutHandingBack) {
    int dismissed = 0;
    vc->isPresent = true;
    vc->isMulti = true;
    vc->setDismissBlock([&] { ++dismissed; });
    vc->mArrOptions = {player(2, "a")};
    auto host = std::make_shared<TDXViewController>();
    nav = std::make_shared<pf::UINavigationController>(host);
    driver->showRoot(nav);
    settle();
    host->presentViewController(vc, false);
    settle();
    ASSERT_NE(vc->customNav(), nullptr);
    EXPECT_EQ(vc->contentView()->frame().origin.y, 64);
    tapRow(0);
    EXPECT_EQ(vc->btnRightItem()->titleForState(pf::UIControlStateNormal), "确定(1人)");
    snapshot("presented");
    vc->contentView()->setContentOffset({0, -120});
    vc->scrollViewDidEndDragging(*vc->contentView(), false);
    settle();
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(vc->hadCleaned());

    // Pushed with a dismiss block: the block instead of popping.
    auto pushed = std::make_shared<TDXVCSelectPlayer>();
    int closed = 0;
    pushed->setDismissBlock([&] { ++closed; });
    pushed->mArrOptions = {player(2, "a")};
    nav->pushViewController(pushed, false);
    settle();
    pushed->pullBack();
    settle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(nav->topViewController(), pushed);
}

// ---- room-member mode ----

std::shared_ptr<TDXDataRoomMember> member(uint64_t code, uint32_t role, uint32_t token,
                                          uint32_t spoke) {
    auto m = TDXData::init<TDXDataRoomMember>();
    m->playerCode = code;
    m->roleType = role;
    m->token = token;
    m->lastUpdateTime = spoke;
    m->nickName = "m" + std::to_string(code);
    return m;
}

class RoomMembersTest : public SelectPlayerTest {
protected:
    // The titles of the buttons the open sheet shows, top to bottom.
    void tapSheet(const std::string& title) {
        for (auto* v : driver->findAll(
                 [](pf::UIView& v) { return dynamic_cast<pf::UIButton*>(&v) != nullptr; })) {
            auto* b = static_cast<pf::UIButton*>(v);
            if (b->titleForState(pf::UIControlStateNormal).value_or("") == title) {
                driver->tap(b);
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no sheet button " << title;
    }
    std::vector<std::string> sheetTitles() {
        std::vector<std::pair<double, std::string>> found;
        for (auto* v : driver->findAll(
                 [](pf::UIView& v) { return dynamic_cast<pf::UIButton*>(&v) != nullptr; })) {
            auto* b = static_cast<pf::UIButton*>(v);
            bool inSheet = false;
            for (auto* p = b->superview(); p; p = p->superview())
                if (p == TDXAlertView::sharedView().get()) inSheet = true;
            if (inSheet)
                found.emplace_back(b->convertPointToView({0, 0}, nullptr).y,
                                   b->titleForState(pf::UIControlStateNormal).value_or(""));
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (auto& f : found) out.push_back(f.second);
        return out;
    }
    std::vector<std::tuple<bool, bool, size_t>> asked;
    void openRoom(uint32_t myRole, uint16_t freeEntry,
                  std::vector<std::shared_ptr<TDXDataRoomMember>> members) {
        auto room = TDXData::init<TDXDataRoom>();
        room->setRoleType(myRole);
        room->freeEntry = freeEntry;
        vc->aData = room;
        vc->isSelfConsider = true;
        for (auto& m : members) vc->mArrOptions.push_back(m);
        vc->roomMemberShouldChangeUsingBlock(
            [this](bool c, bool del, const std::vector<std::shared_ptr<TDXDataRoomMember>>& m) {
                asked.emplace_back(c, del, m.size());
            });
        open();
    }
    uint32_t now() const { return uint32_t(TDXClientEnv::timeMicro() / 1000000); }
};

TEST_F(RoomMembersTest, GroupsBySpeakingTimeAndOrdersByToken) {
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    const uint32_t t = now();
    openRoom(1, 0,
             {member(kSelf, 1, 5, t), member(2, 1, 3, 0), member(3, 1, 1, t - 604800),
              member(4, 1, 4, t - 604801), member(5, 3, 2, t - 2592001), member(6, 1, 9, t - 1)});
    EXPECT_EQ(codes(vc->mArrOrg()), (std::vector<uint64_t>{3, 5, 2, 4, kSelf, 6}));
    auto titles = std::vector<std::string>{};
    auto counts = std::vector<size_t>{};
    for (auto& g : vc->mArrTime()) {
        titles.push_back(g->title);
        counts.push_back(g->mArrMembers.size());
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"今天", "一周内", "一个月内", "一个月前", "从未发言"}));
    // Who spoke exactly seven days ago is within the week; one second more is within the month.
    const auto& week = vc->mArrTime()[1]->mArrMembers;
    const auto& month = vc->mArrTime()[2]->mArrMembers;
    ASSERT_FALSE(week.empty());
    EXPECT_EQ(week.back()->playerCode, 3u);
    ASSERT_FALSE(month.empty());
    EXPECT_EQ(month.front()->playerCode, 4u);
    EXPECT_EQ(vc->mArrTime()[3]->mArrMembers.front()->playerCode, 5u);
    EXPECT_EQ(vc->mArrTime()[4]->mArrMembers.front()->playerCode, 2u);
    // Within a group the latest speaker comes first.
    const auto& today = vc->mArrTime()[0]->mArrMembers;
    if (today.size() == 2) {  // one second before midnight would split them
        EXPECT_EQ(today[0]->playerCode, kSelf);
    }

    // Grouped display: collapsing "今天" hides its rows; the order switch keeps the state.
    EXPECT_EQ(vc->numberOfSections(*vc->contentView()), 1);
    vc->rightItemClicked();
    settle();
    tapSheet("按冒泡时间排序");
    ASSERT_TRUE(vc->isOrderByTime());
    EXPECT_EQ(vc->numberOfSections(*vc->contentView()), 5);
    const int64_t todayRows = vc->numberOfRows(*vc->contentView(), 0);
    EXPECT_GE(todayRows, 1);
    vc->groupStatusChanged(0);
    EXPECT_EQ(vc->numberOfRows(*vc->contentView(), 0), 0);
    snapshot("groups");
    vc->rightItemClicked();
    settle();
    tapSheet("默认排序");
    EXPECT_EQ(vc->numberOfRows(*vc->contentView(), 0), 6);
    vc->rightItemClicked();
    settle();
    tapSheet("按冒泡时间排序");
    EXPECT_EQ(vc->numberOfRows(*vc->contentView(), 0), 0);  // still collapsed
    vc->groupStatusChanged(0);
    EXPECT_EQ(vc->numberOfRows(*vc->contentView(), 0), todayRows);

    // An ordinary member without free entry: only the two orders and cancel.
    vc->rightItemClicked();
    settle();
    EXPECT_EQ(sheetTitles(), (std::vector<std::string>{"默认排序", "按冒泡时间排序", "取消"}));
    TDXAlertView::dismiss();
    settle();
    vc->roomMemberChanged(false, {member(8, 1, 0, 0)});
    EXPECT_EQ(codes(vc->mArrOrg()), (std::vector<uint64_t>{8}));
    EXPECT_TRUE(vc->mArrTime()[0]->status);  // rebuilt expanded
}

TEST_F(RoomMembersTest, TheSheetOffersWhatTheRoleAllows) {
    openRoom(1, 1, {member(kSelf, 1, 0, 0), member(2, 3, 1, 0)});
    vc->rightItemClicked();
    settle();
    EXPECT_EQ(sheetTitles(),
              (std::vector<std::string>{"默认排序", "按冒泡时间排序", "邀请好友加入", "取消"}));
    TDXAlertView::dismiss();
    settle();
    vc->cleanSelf();
    vc = std::make_shared<TDXVCSelectPlayer>();
    openRoom(2, 0, {member(kSelf, 2, 0, 0), member(2, 3, 1, 0)});
    vc->rightItemClicked();
    settle();
    EXPECT_EQ(sheetTitles(), (std::vector<std::string>{"默认排序", "按冒泡时间排序", "邀请好友加入",
                                                       "删除群成员", "取消"}));
    TDXAlertView::dismiss();
    settle();
}

TEST_F(RoomMembersTest, RemovalRightsFollowTheRoles) {
    struct Case {
        uint32_t myRole;
        std::vector<bool> removable;  // for members of roles 3, 2, 1
    } cases[] = {{3, {false, true, true}}, {2, {false, false, true}}, {1, {false, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.myRole);
        vc = std::make_shared<TDXVCSelectPlayer>();
        asked.clear();
        openRoom(c.myRole, 1,
                 {member(kSelf, c.myRole, 0, 0), member(2, 3, 1, 0), member(3, 2, 2, 0),
                  member(4, 1, 3, 0)});
        vc->contentView()->layoutIfNeeded();
        for (int64_t row = 0; row < 3; ++row) {
            auto cell = std::dynamic_pointer_cast<TDXVFriendCell>(
                vc->cellForRow(*vc->contentView(), {0, row + 1}));
            ASSERT_TRUE(cell);
            EXPECT_EQ(!cell->rightButtons().empty(), c.removable[size_t(row)]) << row;
        }
        vc->cleanSelf();
    }
}

TEST_F(RoomMembersTest, RemovedMembersLeaveTheSearchAndTheList) {
    openRoom(3, 0, {member(kSelf, 3, 0, 0), member(2, 1, 1, 0), member(3, 1, 2, 0)});
    vc->searchText(std::string("m2"), std::nullopt);
    ASSERT_EQ(codes(vc->mArrFiltedPlayers()), (std::vector<uint64_t>{2}));
    vc->roomMemberChanged(true, {member(2, 1, 1, 0)});
    EXPECT_TRUE(vc->mArrFiltedPlayers().empty());
    EXPECT_EQ(codes(vc->mArrOrg()), (std::vector<uint64_t>{kSelf, 3}));

    auto cell =
        std::dynamic_pointer_cast<TDXVFriendCell>(vc->cellForRow(*vc->contentView(), {0, 1}));
    ASSERT_TRUE(cell && !cell->rightButtons().empty());
    vc->swipeTableCellTappedButton(*cell, 0, TDXSwipeTableCellDelegate::RightToLeft);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_tuple(false, true, size_t(1)));
    snapshot("members");
}

}  // namespace

namespace {

class SelectRecentTest : public ShellTest {};

TEST_F(SelectRecentTest, TenPlaceholderRowsAndTheWishForMore) {
    auto vc = std::make_shared<TDXVCSelectRecent>();
    auto nav = std::make_shared<pf::UINavigationController>(vc);
    driver->showRoot(nav);
    settle();
    auto* table = vc->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(vc->numberOfRows(*table, 0), 10);
    EXPECT_EQ(vc->titleForHeader(*table, 0), "   最近聊天");
    // Without a block a tap only deselects.
    vc->didSelectRow(*table, {0, 0});
    vc->moreClicked();

    std::vector<std::tuple<bool, bool, size_t>> got;
    vc->handleOprWithBlock(
        [&](bool a, bool more, const std::vector<std::shared_ptr<TDXDataPlayer>>& r) {
            got.emplace_back(a, more, r.size());
        });
    vc->handleOprWithBlock(nullptr);  // keeps the block
    table->layoutIfNeeded();
    vc->didSelectRow(*table, {0, 2});
    driver->tap(vc->moreRow());
    settle();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_tuple(false, false, size_t(1)));
    EXPECT_EQ(got[1], std::make_tuple(false, true, size_t(0)));
    auto path = std::filesystem::temp_directory_path() / "tdx_picker_recent.png";
    EXPECT_TRUE(driver->snapshot(path.string()));
    vc->cleanSelf();
    EXPECT_EQ(vc->tableView(), nullptr);
}

}  // namespace
