// The recommendation list over the scripted engine: rows gathered from the conversation's
// messages one per player or group, phone-book players labelled from the address book, the
// friendship checks, history gaps filled one pull at a time, and a friend request through the
// application screen's block.
#include "client/contacts/recommend/TDXVCRecommendation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/contacts/TDXFriendTags.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIControl.h"
#include "tests/client/contacts/friends/FriendsFixture.h"

namespace {

constexpr uint8_t kSystem = 31;
uint64_t systemCode(uint32_t kind) {
    return (uint64_t{kSystem} << 34) | (uint64_t{kind & 0xFFF} << 22) | (uint64_t{1} << 6);
}

// A received system message: the record header (code, flags, then five codes) and its body.
std::shared_ptr<TDXDataMsg> message(uint64_t code, uint8_t msgClass, uint8_t msgType,
                                    const TDXTLV& body, bool dummy = false) {
    TDXBytes rec;
    const uint64_t flags = (uint64_t{msgType} << 56) | (uint64_t{msgClass} << 48);
    for (uint64_t v :
         {code, flags, uint64_t{0}, uint64_t{0x55}, uint64_t{0}, uint64_t{0x55}, uint64_t{0}})
        for (int k = 0; k < 8; ++k) rec.push_back(static_cast<uint8_t>(v >> (8 * k)));
    rec.insert(rec.end(), body.data().begin(), body.data().end());
    TDXTLV t;
    t.addTagWithData(0x28B, rec);
    auto m = TDXDataMsg::initWithTlv(&t);
    if (dummy) m->setIsDummy(true);
    return m;
}
// Nearby players or groups: code and flag of each.
std::shared_ptr<TDXDataMsg> nearby(uint64_t code, uint8_t msgClass,
                                   std::initializer_list<std::pair<uint64_t, uint8_t>> entries) {
    TDXTLV list;
    for (auto [c, flag] : entries) {
        TDXTLV e;
        e.addTagWithLargeInt(0x30, c);
        e.addTagWithByte(0x294, flag);
        list.addTagWithData(0x2B8, e.data());
    }
    TDXTLV body;
    body.addTagWithData(0x28B, list.data());
    return message(code, msgClass, msgClass == 4 ? 34 : 32, body);
}
std::shared_ptr<TDXDataMsg> phoneBook(uint64_t code, uint64_t player, uint64_t phone) {
    TDXTLV body;
    body.addTagWithLargeInt(0x30, player);
    body.addTagWithLargeInt(4, phone);
    return message(code, 4, 32, body);
}
TDXBytes friendship(uint8_t relation) {
    TDXTLV t;
    t.addTagWithByte(friend_tags::kFriendship, relation);
    return t.data();
}

class RecommendationTest : public FriendsTest {
protected:
    std::shared_ptr<TDXVCRecommendation> vc;
    std::vector<TDXVCRecommendation::Contact> book;
    std::function<void(std::vector<TDXVCRecommendation::Contact>)> bookAnswer;

    void SetUp() override {
        FriendsTest::SetUp();
        TDXVCRecommendation::registerScreens();
        TDXVCRecommendation::addressBookSource() = [this](auto done) { bookAnswer = done; };
        engine->script(_Cmd_Friend_Check, {{0, friendship(2), 0}});
    }
    void TearDown() override {
        TDXVCRecommendation::addressBookSource() = nullptr;
        if (vc) vc->cleanSelf();
        vc.reset();
        FriendsTest::TearDown();
    }
    // Opened as the message tab opens it: the conversation as the screen's record.
    void open(uint32_t kind) {
        auto screen = TDXScreenRegistry::create(TDXVCRecommendation::kClassName);
        vc = std::dynamic_pointer_cast<TDXVCRecommendation>(screen);
        ASSERT_TRUE(vc);
        auto s = TDXData::init<TDXDataSession>();
        s->targetCode = systemCode(kind);
        vc->aData = s;
        show(vc);
    }
    void arrive(const std::shared_ptr<TDXDataMsg>& m) {
        postNotification("Notification_MSG_System", m);
        settle();
    }
    std::vector<uint64_t> rowCodes() const {
        std::vector<uint64_t> out;
        for (auto& r : vc->rows()) {
            if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(r)) out.push_back(p->playerCode);
            if (auto g = std::dynamic_pointer_cast<TDXDataRoom>(r)) out.push_back(g->code);
        }
        return out;
    }
    TDXTableViewCellOne* cellAt(int64_t section, int64_t row) {
        vc->tableView()->layoutIfNeeded();
        return dynamic_cast<TDXTableViewCellOne*>(
            vc->tableView()->cellForRow({section, row}).get());
    }
    void snapshot(const std::string& name) {
        auto dir = std::filesystem::temp_directory_path() / "tidemar_recommendation";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(driver->snapshot((dir / (name + ".png")).string()));
    }
};

}  // namespace

TEST_F(RecommendationTest, FriendsFromNearbyAndThePhoneBookGetOneRowEachPerList) {
    open(4);
    EXPECT_EQ(vc->navTitle, "推荐好友");
    EXPECT_EQ(engine->count(_Cmd_Msg_Select_Target), 1u);
    arrive(nearby(1, 4, {{0x41, 0}, {0x42, 0}}));
    arrive(nearby(2, 4, {{0x42, 0}, {0x43, 1}}));
    arrive(phoneBook(3, 0x41, 8613800138000));
    arrive(phoneBook(4, 0x41, 8613800138000));  // listed already: no row, not kept
    EXPECT_EQ(rowCodes(), (std::vector<uint64_t>{0x41, 0x42, 0x43}));
    ASSERT_EQ(vc->phoneBookRows().size(), 1u);
    EXPECT_EQ(vc->phoneBookRows()[0]->playerCode, 0x41u);
    EXPECT_EQ(vc->messages().size(), 3u);
    // Each class-4 message checks every nearby row: 2 + 3 + 3 + 3.
    EXPECT_EQ(engine->count(_Cmd_Friend_Check), 11u);

    // The address book comes after: the phone-book player is named from it, the last entry of
    // a repeated number winning.
    ASSERT_TRUE(bookAnswer);
    bookAnswer({{"老王", "+8613800138000"}, {"王叔", "+8613800138000"}, {"别人", "+86139"}});
    settle();
    EXPECT_EQ(vc->phoneBookRows()[0]->textDesc->showText(), "手机联系人：王叔");
    auto* book = cellAt(0, 0);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->btnRightOpr()->currentTitle(), "添加");
    auto* nearbyRow = cellAt(1, 0);
    ASSERT_TRUE(nearbyRow);
    EXPECT_EQ(nearbyRow->btnRightOpr()->currentTitle(), "添加");  // the check said 2
    snapshot("friends");
}

TEST_F(RecommendationTest, AFriendshipOfZeroShowsAddedAfterTheNextReload) {
    engine->script(_Cmd_Friend_Check, {{0, friendship(0), 0}});
    open(4);
    arrive(nearby(1, 4, {{0x41, 1}}));
    vc->tableView()->reloadData();
    auto* row = cellAt(1, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->btnRightOpr()->currentTitle(), "已添加");
    EXPECT_FALSE(row->btnRightOpr()->isEnabled());
    // A phone-book player with no entry in the book keeps the default second line.
    arrive(phoneBook(2, 0x51, 8613900000000));
    EXPECT_EQ(vc->phoneBookRows()[0]->textDesc, nullptr);
}

TEST_F(RecommendationTest, GroupsAreListedOnceAndBatchesOfAnotherKindAreIgnored) {
    open(21);
    EXPECT_EQ(vc->navTitle, "推荐群组");
    arrive(nearby(1, 21, {{0x51, 0}, {0x52, 1}}));
    arrive(nearby(2, 21, {{0x51, 0}}));
    EXPECT_EQ(rowCodes(), (std::vector<uint64_t>{0x51, 0x52}));
    // A batch led by a friends message is not this list's, whatever it carries.
    auto batch = std::make_shared<TDXTLV>();
    batch->addTagWithData(0x28B, nearby(3, 21, {{0x53, 0}})->tlvData->seekData(0x28B).value());
    postNotification("Notification_MSG_System",
                     std::vector<std::any>{nearby(4, 4, {{0x41, 0}}), batch});
    settle();
    EXPECT_EQ(rowCodes(), (std::vector<uint64_t>{0x51, 0x52}));
    // Led by one of its own, the batch's records are all taken in.
    postNotification("Notification_MSG_System",
                     std::vector<std::any>{nearby(5, 21, {{0x52, 1}}), batch});
    settle();
    EXPECT_EQ(rowCodes(), (std::vector<uint64_t>{0x51, 0x52, 0x53}));
    EXPECT_EQ(cellAt(0, 0)->btnRightOpr()->currentTitle(), "加入");
    EXPECT_EQ(cellAt(0, 1)->btnRightOpr()->currentTitle(), "已加入");
    EXPECT_EQ(engine->count(_Cmd_Friend_Check), 0u);
    snapshot("groups");
}

TEST_F(RecommendationTest, HistoryGapsFillOnePerPullOldestFirst) {
    open(4);
    vc->loadNewData();  // nothing queued: ends at once
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Dummy), 0u);
    arrive(message(7, 4, 34, TDXTLV(), true));
    arrive(message(8, 4, 34, TDXTLV(), true));
    EXPECT_EQ(vc->pendingGaps(), 2u);
    EXPECT_TRUE(vc->rows().empty());
    vc->loadNewData();
    settle();
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Dummy), 1u);
    EXPECT_EQ(vc->pendingGaps(), 1u);
    vc->loadNewData();
    settle();
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Dummy), 2u);
    EXPECT_EQ(vc->pendingGaps(), 0u);
}

TEST_F(RecommendationTest, AFriendRequestGoesWithTheTypedTextAndTheCarryingMessage) {
    engine->script(_Cmd_Friend_Ask, {{0, TDXBytes{}, 0}});
    open(4);
    arrive(nearby(0x99, 4, {{0x41, 0}}));
    auto* row = cellAt(1, 0);
    ASSERT_TRUE(row);
    vc->cellItemOperation(*row);
    settle();
    auto apply = std::dynamic_pointer_cast<TDXViewController>(nav->topViewController());
    ASSERT_TRUE(apply && apply != vc);
    ASSERT_TRUE(apply->mDicParam);
    auto* send =
        std::any_cast<std::function<void(const std::string&)>>(&apply->mDicParam->at("block"));
    ASSERT_TRUE(send);
    (*send)("我是三木");
    settle();
    TDXTLV sent(engine->last(_Cmd_Friend_Ask)->tlv);
    EXPECT_EQ(sent.seekString(friend_tags::kText), "我是三木");
    EXPECT_EQ(sent.seekLargeInt(friend_tags::kSession), systemCode(4));
    EXPECT_EQ(sent.seekLargeInt(friend_tags::kMsgCode), 0x99u);
    EXPECT_EQ(std::dynamic_pointer_cast<TDXDataPlayer>(vc->rows()[0])->isAdded, 1);
    advance(0.6);
    settle();
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_EQ(cellAt(1, 0)->btnRightOpr()->currentTitle(), "待验证");
}

TEST_F(RecommendationTest, LeavingClearsTheConversationsUnreadMark) {
    open(4);
    record("Notification_CleanUnread");
    vc->cleanSelf();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(std::any_cast<uint64_t>(objects[0]), systemCode(4));
}
