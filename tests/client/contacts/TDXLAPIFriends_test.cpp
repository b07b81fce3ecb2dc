#include "client/contacts/TDXLAPIFriends.h"

#include <gtest/gtest.h>

#include <deque>

#include "RoomFixture.h"
#include "client/contacts/TDXFriendTags.h"
#include "engine/bridge/TDEngineNames.h"

using namespace friend_tags;

namespace {

class FriendsApiTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        // The background parsing queue is held here, so a test decides when each task runs.
        TDXClientEnv::setGlobalQueue(
            [this](std::function<void()> task) { background.push_back(std::move(task)); });
    }
    void runBackground(bool newestFirst = false) {
        while (!background.empty()) {
            auto task = newestFirst ? std::move(background.back()) : std::move(background.front());
            newestFirst ? background.pop_back() : background.pop_front();
            task();
        }
    }
    std::deque<std::function<void()>> background;
};

TDXBytes friendElement(uint64_t code, const std::string& name, uint32_t heat = 0) {
    TDXTLV e;
    e.addTagWithLargeInt(kCode, code);
    e.addTagWithString(kName, name);
    e.addTagWithInt(kHeat, heat);
    return e.data();
}

TDXBytes listAnswer(std::initializer_list<TDXBytes> friends, bool fromServer = false) {
    TDXTLV t;
    for (const auto& f : friends) t.addTagWithData(kFriend, f);
    if (fromServer) t.addTagWithByte(_Tag_From_Server, 1);
    return t.data();
}

TEST_F(FriendsApiTest, RequestsWriteOnlyTheTagsTheyHave) {
    TDXLAPIFriends::friendRequest(0x1000000002, "", 0, 0, nullptr);
    EXPECT_EQ(world.posted.back().cmd, _Cmd_Friend_Ask);
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{739, 1536}));
    EXPECT_EQ(lastPosted().seekInt(kPart), 1u);

    TDXLAPIFriends::friendRequest(0x1000000002, "你好", 0x51, 0x52, nullptr);
    auto t = lastPosted();
    EXPECT_EQ(tagsOf(t.data()), (std::vector<uint16_t>{739, 1536, 17, 32786, 718}));
    EXPECT_EQ(t.seekString(kText), "你好");
    EXPECT_EQ(t.seekLargeInt(kMsgCode), 0x52u);

    TDXLAPIFriends::friendRequestConfirm(0x1000000003, 0, 0, nullptr);
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{1536, 17, 32786}));
    TDXLAPIFriends::friendChatTemp(0x3, 0x4, 0x5, 0, "在吗", nullptr);
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{1536, 17, 719, 718}));
    TDXLAPIFriends::friendChatTemp(0x3, 0x4, 0x5, 0x6, "", nullptr);
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{1536, 17, 719, 736, 718}));
    TDXLAPIFriends::friendDelAllWithBlock(nullptr);
    EXPECT_EQ(world.posted.back().cmd, _Cmd_Friend_Del_All);
    EXPECT_TRUE(world.posted.back().tlv.empty());
}

TEST_F(FriendsApiTest, SettingsSendTheOneValueOfTheirType) {
    auto f = TDXData::init<TDXDataFriend>();
    f->playerCode = 0x1000000002;
    auto s = TDXData::init<TDXDataFriendSetting>();
    s->hideSendCycle = 1;
    s->hideRecvCycle = 1;
    s->blackFriend = 1;
    const struct {
        uint32_t type;
        std::vector<uint16_t> tags;
    } cases[] = {
        {kFriendSetNote, {739, 1536}},  // an empty note sends nothing more
        {kFriendSetHideSendCycle, {739, 1536, 673}},
        {kFriendSetNoticeOff, {739, 1536, 645}},
        {kFriendSetSoundOff, {739, 1536, 32774}},
        {kFriendSetVibrateOff, {739, 1536, 282}},
        {kFriendSetHideRecvCycle, {739, 1536, 672}},
        {kFriendSetBlack, {739, 1536, 708}},
        {9, {739, 1536}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TDXLAPIFriends::friendSetting(f, c.type, s, nullptr);
        EXPECT_EQ(tagsOf(lastPosted().data()), c.tags);
    }
    EXPECT_EQ(lastPosted().seekLargeInt(kFriend), 0x1000000002u);
    TDXLAPIFriends::friendSetting(f, kFriendSetBlack, s, nullptr);
    EXPECT_EQ(lastPosted().seekByte(kBlackValue), 1);
    f->setNoteName("阿海");
    TDXLAPIFriends::friendSetting(f, kFriendSetNote, s, nullptr);
    EXPECT_EQ(lastPosted().seekString(kName), "阿海");
}

TEST_F(FriendsApiTest, GroupCommandsSendTheirTagsAndReadTheAnswer) {
    std::vector<std::shared_ptr<TDXDataPlayer>> two;
    for (uint64_t c : {0x2u, 0x3u}) {
        two.push_back(TDXData::init<TDXDataPlayer>());
        two.back()->playerCode = c;
    }
    TDXLAPIFriends::friendGroupModify(kFriendGroupCreate, 0, "钓友", {}, nullptr);
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{739, 256}));
    TDXLAPIFriends::friendGroupModify(kFriendGroupCreate, 0, "钓友", two, nullptr);
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{739, 256, 1536, 1536}));
    TDXLAPIFriends::friendGroupModify(kFriendGroupRename, 9, "新名", two, nullptr);
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{739, 2578, 257}));
    TDXLAPIFriends::friendGroupModify(kFriendGroupDelete, 9, "", two, nullptr);
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{739, 2578}));
    TDXLAPIFriends::friendSetGroup(two, kFriendGroupRemoveMembers, 9, nullptr);
    auto t = lastPosted();
    EXPECT_EQ(tagsOf(t.data()), (std::vector<uint16_t>{1536, 1536, 2578, 669, 739}));
    EXPECT_EQ(t.seekInt(kCount), 2u);
    EXPECT_EQ(t.seekInt(kPart), 2u);

    TDXTLV answer;
    answer.addTagWithLargeInt(kGroup, 0x1234567890);
    answer.addTagWithInt(kCount, 2);
    world.script(_Cmd_Friend_Set_Team, {{0, answer.data()}});
    uint64_t code = 0;
    uint32_t count = 0;
    TDXLAPIFriends::friendGroupModify(kFriendGroupCreate, 0, "钓友", two,
                                      [&](uint64_t c, uint32_t n, const TDXDataErrorPtr&) {
                                          code = c;
                                          count = n;
                                      });
    world.runUntilIdle();
    EXPECT_EQ(code, 0x1234567890u);
    EXPECT_EQ(count, 2u);
}

TEST_F(FriendsApiTest, FriendListAnswersArriveInOrderWhateverTheirParsing) {
    world.script(_Cmd_Friend_List_Friend,
                 {{kStatusLocal, listAnswer({friendElement(2, "a", 1200)})},
                  {0, listAnswer({friendElement(2, "a"), friendElement(3, "b")}, true)}});
    std::vector<std::pair<int32_t, size_t>> got;
    TDXFriendList last;
    TDXLAPIFriends::friendGetListWithSign(0, [&](const TDXFriendList& l, const TDXDataErrorPtr& e) {
        got.emplace_back(e->errStatus, l.size());
        last = l;
    });
    auto t = lastPosted();
    EXPECT_EQ(tagsOf(t.data()), (std::vector<uint16_t>{739, 662}));
    EXPECT_EQ(t.seekInt(kPart), 3u);
    world.runUntilIdle();
    ASSERT_EQ(background.size(), 2u);
    // The server's answer is parsed first; the device's still reaches the screen first.
    runBackground(true);
    world.runUntilIdle();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<int32_t, size_t>{kStatusLocal, 1}));
    EXPECT_EQ(got[1], (std::pair<int32_t, size_t>{0, 2}));
    EXPECT_EQ(last[1]->nickName(), "b");

    // The first list's heat; a failed answer without friends gives an empty list.
    world.script(_Cmd_Friend_List_Friend,
                 {{kStatusLocal, listAnswer({friendElement(2, "a", 1200)})}, {0x10066, {}}});
    got.clear();
    TDXFriendList first;
    TDXLAPIFriends::friendGetListFromServer(1,
                                            [&](const TDXFriendList& l, const TDXDataErrorPtr& e) {
                                                if (got.empty()) first = l;
                                                got.emplace_back(e->errStatus, l.size());
                                            });
    EXPECT_EQ(lastPosted().seekInt(kPart), 2u);
    world.runUntilIdle();
    runBackground();
    world.runUntilIdle();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(first[0]->dataRecord->hot, 1200);
    EXPECT_EQ(got[1], (std::pair<int32_t, size_t>{0x10066, 0}));

    // Without a completion nothing is parsed.
    TDXLAPIFriends::friendGetBlackList(nullptr);
    EXPECT_EQ(lastPosted().seekInt(kPart), 4u);
    world.runUntilIdle();
    EXPECT_TRUE(background.empty());
}

TEST_F(FriendsApiTest, OneFriendsDataNoteAndFriendship) {
    auto f = TDXData::init<TDXDataFriend>();
    f->playerCode = 0x1000000002;
    f->setNickName("渔夫");

    TDXTLV element;
    element.addTagWithInt(kHeatValue, 300);
    element.addTagWithByte(kBlackFriend, 1);
    TDXTLV daily;
    daily.addTagWithInt(kDayValue, 7);
    element.addTagWithData(kDaily, daily.data());
    TDXTLV info;
    info.addTagWithData(kFriend, element.data());
    world.script(_Cmd_Friend_Get_Friend, {{0x10066, info.data()}, {0, info.data()}});
    std::vector<int32_t> statuses;
    TDXLAPIFriends::friendInfo(f, [&](const TDXFriendPtr& same, const TDXDataErrorPtr& e) {
        EXPECT_EQ(same, f);
        statuses.push_back(e->errStatus);
        if (e->errStatus == 0x10066) {
            EXPECT_EQ(f->dataRecord->hotValue, 0);  // failure: untouched
        }
    });
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{1536, 35104}));
    world.runUntilIdle();
    EXPECT_EQ(statuses.size(), 2u);
    EXPECT_EQ(f->dataRecord->hotValue, 300);
    EXPECT_EQ(f->settings->blackFriend, 1);
    EXPECT_EQ(f->dataDaily->daily, 7u);

    // The note is stored whatever the status; the seal record only on success.
    TDXTLV sealed;
    sealed.addTagWithShort(kSealWeek, 5);
    TDXTLV note;
    note.addTagWithString(kNote, "老王");
    note.addTagWithData(kFriend, sealed.data());
    world.script(_Cmd_Friend_Get_Note, {{1536, note.data()}});
    std::string got;
    TDXLAPIFriends::friendNote(f, [&](const std::string& n, const TDXDataErrorPtr&) { got = n; });
    world.runUntilIdle();
    EXPECT_EQ(got, "老王");
    EXPECT_EQ(f->noteName(), "老王");
    EXPECT_EQ(f->dataSign->signWeek, 0);
    world.script(_Cmd_Friend_Get_Note, {{0, note.data()}});
    TDXLAPIFriends::friendNote(f, nullptr);
    world.runUntilIdle();
    EXPECT_EQ(f->dataSign->signWeek, 5);
    // An answer without a note keeps the name the friend has.
    world.script(_Cmd_Friend_Get_Note, {{0x10066, {}}});
    got = "x";
    TDXLAPIFriends::friendNote(f, [&](const std::string& n, const TDXDataErrorPtr&) { got = n; });
    world.runUntilIdle();
    EXPECT_EQ(got, "");
    EXPECT_EQ(f->nickName(), "老王");

    world.script(_Cmd_Friend_Check, {{0, {}}});
    int friendship = -1;
    TDXLAPIFriends::playerIsMyFriend(5, [&](uint8_t v, const TDXDataErrorPtr&) { friendship = v; });
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{1536, 35104}));
    EXPECT_EQ(lastPosted().seekInt(kMode), 2u);
    world.runUntilIdle();
    EXPECT_EQ(friendship, 0);  // no tag: 0
}

TEST_F(FriendsApiTest, CharmAndSealAnswersFillOnlyTheirLists) {
    TDXTLV charms;
    for (uint16_t type : {848, 900}) {
        TDXTLV c;
        c.addTagWithShort(kCharmType, type);
        c.addTagWithShort(kCharmSent, 3);
        charms.addTagWithData(kScoreSend, c.data());
        charms.addTagWithData(kCharm, c.data());
    }
    charms.addTagWithData(kScoreRecv, TDXTLV().data());
    world.script(_Cmd_Friend_List_Symbol, {{0, charms.data()}});
    size_t sent = 0, received = 0, detail = 0;
    TDXLAPIFriends::friendSymbolCount(
        7, [&](const TDXSymbolList& s, const TDXSymbolList& r, const TDXDataErrorPtr&) {
            sent = s.size();
            received = r.size();
        });
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{1536, 739}));
    TDXLAPIFriends::friendSymbolDetail(
        7, [&](const TDXSymbolList& l, const TDXDataErrorPtr&) { detail = l.size(); });
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{1536, 35104, 739}));
    world.runUntilIdle();
    EXPECT_EQ(sent, 2u);
    EXPECT_EQ(received, 1u);
    EXPECT_EQ(detail, 2u);

    auto symbol = TDXData::init<TDXDataSymbol>();
    symbol->symbolType = 900;
    TDXLAPIFriends::friendSymbolRecvDetail(symbol, nullptr);
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{786, 739}));
    EXPECT_EQ(lastPosted().seekInt(kPart), 3u);
    TDXLAPIFriends::friendSign(7, 8, 3, nullptr);
    auto s = lastPosted();
    EXPECT_EQ(tagsOf(s.data()), (std::vector<uint16_t>{1536, 662, 130}));
    EXPECT_EQ(valuesOf(s.data(), kSelector)[0].size(), 1u);

    TDXTLV seals;
    seals.addTagWithLargeInt(kSealFriends, 11);
    seals.addTagWithInt(kSealCounts, 4);
    seals.addTagWithInt(kSealCounts, 5);
    seals.addTagWithInt(kCharm, 6);
    world.script(_Cmd_Friend_Seal_Detail, {{0, seals.data()}});
    std::vector<size_t> sizes;
    std::vector<uint32_t> counts;
    TDXLAPIFriends::friendGetSealDetail(
        2, kSealPartSeals,
        [&](const std::vector<uint64_t>& a, const std::vector<uint32_t>& b,
            const std::vector<uint32_t>& c, const TDXDataErrorPtr&) {
            sizes = {a.size(), b.size(), c.size()};
            counts = b;
        });
    world.runUntilIdle();
    EXPECT_EQ(sizes, (std::vector<size_t>{0, 2, 0}));
    EXPECT_EQ(counts, (std::vector<uint32_t>{4, 5}));
}

TEST_F(FriendsApiTest, FailureTextsByCommandStatusAndGroupOperation) {
    auto textOf = [](int32_t cmd, int32_t status, std::optional<uint32_t> type = std::nullopt) {
        auto req = std::make_shared<TDXTLV>();
        req->setCmd(cmd);
        if (type) req->addTagWithInt(kPart, *type);
        TDXDataError e;
        e.errStatus = status;
        e.tlvOriginal = req;
        return TDXLAPIFriends::parseMoreError(e);
    };
    using T = std::optional<std::string>;
    EXPECT_EQ(textOf(_Cmd_Friend_Ask, 527), T("该好友已存在"));
    EXPECT_EQ(textOf(_Cmd_Friend_Ask, kStatusFailed), T("不能添加自己为好友"));
    EXPECT_EQ(textOf(_Cmd_Friend_Ask, 1536), std::nullopt);  // own table only
    EXPECT_EQ(textOf(_Cmd_Friend_Ack, 1542), T("不是临时好友"));
    EXPECT_EQ(textOf(_Cmd_Friend_Del, 512), T("好友code为空"));
    EXPECT_EQ(textOf(_Cmd_Friend_Get_Friend, 1536), T("该好友不存在"));
    EXPECT_EQ(textOf(_Cmd_Friend_Symbol, 532), T("热度不够"));
    EXPECT_EQ(textOf(_Cmd_Friend_Set_Team, 522, 2), T("分组code不存在"));
    EXPECT_EQ(textOf(_Cmd_Friend_Set_Team, 522, 3), std::nullopt);
    EXPECT_EQ(textOf(_Cmd_Friend_Set_Team, 529, 3), T("修改的分组名称已存在"));
    EXPECT_EQ(textOf(_Cmd_Friend_Set_Team, 527, 1), T("分组名称已存在"));
    EXPECT_EQ(textOf(_Cmd_Friend_Set_Team, 527, 4), std::nullopt);
    EXPECT_EQ(textOf(_Cmd_Friend_Team_Join, 552), T("存放分组好友code内存不足"));

    // Through the command layer the class's text reaches the error.
    world.script(_Cmd_Friend_Symbol, {{542, {}}});
    std::string desc;
    TDXLAPIFriends::friendSetSymbol(7, 900, [&](const TDXDataErrorPtr& e) { desc = e->errDesc(); });
    world.runUntilIdle();
    EXPECT_EQ(desc, "鱼数不足");
}

}  // namespace
