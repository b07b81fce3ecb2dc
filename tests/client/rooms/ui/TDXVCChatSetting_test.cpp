// The chat settings screen against a scripted engine: its sections by kind and role, the member
// strip's tiles, and when the member list is fetched.
#include "client/rooms/ui/TDXVCChatSetting.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/foundation/TDXBundle.h"
#include "client/rooms/ui/TDXVCRoomSponsor.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVCEditMultiLine.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

constexpr uint64_t kSelf = (uint64_t{1} << 39) | 7;
constexpr uint64_t kOwner = (uint64_t{1} << 39) | 8;

uint64_t roomCode(uint16_t kind = 1) {
    TDXCodeRoom c(0);
    c.setType(kRoomCodeType);
    c.setServer(641);
    c.setRoomType(kind);
    c.setNumber(3);
    return static_cast<uint64_t>(c.data());
}

std::shared_ptr<TDXDataRoomMember> member(uint64_t code, uint32_t role, const std::string& name) {
    auto m = TDXData::init<TDXDataRoomMember>();
    m->playerCode = code;
    m->roleType = role;
    m->nickName = name;
    return m;
}

TEST(ChatSettingRules, SectionsFollowKindTypeAndRole) {
    auto has = [](const std::vector<std::vector<std::string>>& s, const std::string& t) {
        for (auto& sec : s)
            if (std::find(sec.begin(), sec.end(), t) != sec.end()) return true;
        return false;
    };
    struct Case {
        const char* name;
        TDXChatSettingKind kind;
        std::vector<std::string> present, absent;
        std::string first;
    } cases[] = {
        {"owner of an ordinary room",
         {true, 1, kRoomRoleOwner},
         {"冒泡鱼详情", "群赞助商", "管理员", "自由进入", "群二维码", "退出群聊天"},
         {"消息免打扰"},
         "冒泡鱼详情"},
        {"administrator",
         {true, 1, kRoomRoleAdmin},
         {"群名称"},
         {"群赞助商", "管理员", "自由进入"},
         "冒泡鱼详情"},
        {"edition hiding zone fish",
         {true, 1, kRoomRoleMember, true},
         {},
         {"冒泡鱼详情"},
         "群成员"},
        {"task room",
         {true, kChatRoomTypeTask, kRoomRoleOwner},
         {"管理员", "置顶聊天"},
         {"冒泡鱼详情", "群二维码", "将群放入群助手", "自由进入"},
         "群成员"},
        {"owner of a work room",
         {true, kChatRoomTypeWork, kRoomRoleOwner},
         {"管理员"},
         {"退出群聊天", "群赞助商", "自由进入"},
         "冒泡鱼详情"},
        {"member of a work room",
         {true, kChatRoomTypeWork, kRoomRoleMember},
         {"退出群聊天"},
         {},
         "冒泡鱼详情"},
        {"police mission", {true, 1, kRoomRoleMember, false, true}, {"报警电话"}, {}, "冒泡鱼详情"},
        {"one-to-one chat",
         {false},
         {"置顶聊天", "消息免打扰"},
         {"群名称", "退出群聊天"},
         "群成员"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = chatSettingSections(c.kind);
        for (auto& t : c.present) EXPECT_TRUE(has(s, t)) << t;
        for (auto& t : c.absent) EXPECT_FALSE(has(s, t)) << t;
        EXPECT_EQ(s.front().front(), c.first);
    }
    EXPECT_EQ(chatNoticeText(0), "消息提醒");
    EXPECT_EQ(chatNoticeText(1), "消息不提醒");
    EXPECT_EQ(chatNoticeText(3), "屏蔽消息");
}

TEST(ChatSettingRules, TilesKeepUserAndOwnerAndKnowControlsByKind) {
    // 414 points at scale 3 for a manager: (414 - 12) / 57.5 - 2 = 4.99.
    EXPECT_EQ(maxMemberTiles(414, 3, true, true), 4);
    EXPECT_EQ(maxMemberTiles(375, 2, false, false), 6);

    std::vector<std::shared_ptr<TDXDataRoomMember>> answer = {
        member(100, kRoomRoleMember, "a"),       member(101, kRoomRoleAdmin, "admin"),
        member(kOwner, kRoomRoleOwner, "owner"), member(102, kRoomRoleMember, "actAdd"),
        member(103, kRoomRoleMember, "+"),       member(kSelf, kRoomRoleMember, "me"),
        member(100, kRoomRoleMember, "a again")};
    auto split = splitMembers(answer, kSelf);
    ASSERT_TRUE(split.own && split.main);
    EXPECT_EQ(split.scope.size(), 1u);
    EXPECT_EQ(split.members.size(), 5u);  // the repeated member counts once

    auto tiles = roomMemberTiles(split, 3, true, false);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0].member->playerCode, kSelf);
    EXPECT_EQ(tiles[1].member->playerCode, kOwner);
    EXPECT_EQ(tiles[2].member->playerCode, 101u);  // administrators before members
    EXPECT_EQ(tiles[3].kind, TDXMemberTile::Kind::Add);

    // Members named like controls are members; an ordinary member of a closed room gets no add.
    tiles = roomMemberTiles(split, 10, false, false);
    EXPECT_EQ(tiles.size(), 6u);
    for (auto& t : tiles) EXPECT_EQ(t.kind, TDXMemberTile::Kind::Member);
    // Even a maximum of one shows the user and the owner.
    EXPECT_EQ(roomMemberTiles(split, 1, true, true).size(), 4u);

    auto partner = TDXData::init<TDXDataPlayer>();
    partner->playerCode = 55;
    auto pt = partnerTiles(partner);
    ASSERT_EQ(pt.size(), 2u);
    EXPECT_EQ(pt[1].kind, TDXMemberTile::Kind::Add);
    EXPECT_EQ(pt[1].label, "创建群聊");
}

class ChatSettingTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCChatSetting> vc;
    std::shared_ptr<TDXDataRoom> room;

    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount a;
        a.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        TDXVCChatSetting::registerScreens();
        room = TDXData::init<TDXDataRoom>();
        room->code = roomCode();
        room->setRoomName("周末钓友");
        room->setToken(9);
        room->setRoleType(kRoomRoleMember);
    }
    void TearDown() override {
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    void open() {
        vc = std::dynamic_pointer_cast<TDXVCChatSetting>(
            TDXScreenRegistry::create(TDXVCChatSetting::kClassName));
        ASSERT_TRUE(vc);
        vc->dataChat = room;
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
    }
    // A room data answer with the room record (role given by the group record) and members.
    static TDXBytes roomAnswer(uint32_t role, const std::vector<std::pair<uint64_t, uint32_t>>& ms,
                               bool server, uint16_t flags = 0, uint64_t code = roomCode()) {
        TDXTLV t;
        TDXBytes rec(160, 0);
        for (int k = 0; k < 8; ++k) rec[k] = static_cast<uint8_t>(code >> (8 * k));
        rec[8] = static_cast<uint8_t>(flags);
        rec[16] = static_cast<uint8_t>(ms.size());
        t.addTagWithData(_Tag_Room, rec);
        t.addTagWithString(_Tag_NickName, "周末钓友");
        for (auto [player, r] : ms) {
            TDXBytes m(72, 0);
            for (int k = 0; k < 8; ++k) m[k] = static_cast<uint8_t>(player >> (8 * k));
            m[8] = static_cast<uint8_t>(r << 3);
            const std::string name = "m" + std::to_string(player & 0xFF);
            std::copy(name.begin(), name.end(), m.begin() + 32);
            t.addTagWithData(_Tag_Room_Members, m);
        }
        if (server) t.addTagWithInt(_Tag_From_Server, 1);
        (void)role;
        return t.data();
    }
    // The group answer of the room list, with the user's role.
    static TDXBytes groupAnswer(uint32_t role) {
        TDXBytes g(32, 0);
        const uint64_t code = roomCode();
        for (int k = 0; k < 8; ++k) g[k] = static_cast<uint8_t>(code >> (8 * k));
        g[8] = static_cast<uint8_t>(role << 2);
        g[12] = 9;
        TDXTLV e;
        e.addTagWithData(_Tag_Group, g);
        e.addTagWithString(_Tag_Room_Name, "周末钓友");
        TDXTLV t;
        t.addTagWithData(_Tag_Data, e.data());
        return t.data();
    }
    size_t memberListPosts() const {
        size_t n = 0;
        for (auto& p : engine->posted) {
            if (p.cmd != _Cmd_Room_Data) continue;
            TDXTLV t(p.tlv);
            if (t.seekInt(_Tag_Mode) == 2) ++n;
        }
        return n;
    }
    static std::string hudText() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    // The operations of the session commands sent, in order.
    std::vector<uint32_t> sessionOps() const {
        std::vector<uint32_t> out;
        for (auto& p : engine->posted)
            if (p.cmd == _Cmd_Msg_Operator_Dialog) out.push_back(TDXTLV(p.tlv).seekByte(0x2C0));
        return out;
    }
    size_t memberTiles() const {
        size_t n = 0;
        for (auto& t : vc->mArrMember)
            if (t.kind == TDXMemberTile::Kind::Member) ++n;
        return n;
    }
};

TEST_F(ChatSettingTest, MembersAreFetchedOnOpenAndAfterAChangeNeverFromDrawing) {
    engine->script(_Cmd_Room_List_Room, {{0, groupAnswer(kRoomRoleMember)}});
    engine->script(_Cmd_Room_Data, {{0x10065, roomAnswer(1, {{kSelf, 1}}, false)},
                                    {0, roomAnswer(1, {{kSelf, 1}, {kOwner, 3}, {200, 2}}, true)}});
    open();
    EXPECT_EQ(memberListPosts(), 1u);
    EXPECT_EQ(vc->memberFetches(), 1);
    // Local first, replaced by the server's list.
    EXPECT_TRUE(vc->isCallFromServer);
    EXPECT_EQ(memberTiles(), 3u);
    ASSERT_TRUE(vc->dataMemberMain);
    EXPECT_EQ(vc->dataMemberMain->playerCode, kOwner);
    EXPECT_EQ(vc->mArrAdmins.size(), 1u);
    EXPECT_EQ(vc->rowWithTitle("管理员"), nullptr);

    // Drawing again and again asks for nothing.
    for (int i = 0; i < 3; ++i) {
        vc->tableView()->reloadData();
        settle();
    }
    EXPECT_EQ(memberListPosts(), 1u);
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "tdx_chat_setting_room.png").string());

    // A membership change asks once more.
    engine->script(_Cmd_Invite_Member, {{0, {}}});
    vc->addMembers({{300, "new"}});
    settle();
    EXPECT_EQ(memberListPosts(), 2u);
}

TEST_F(ChatSettingTest, AnUnreachableServerEndsTheFetchWithOneFailure) {
    engine->script(_Cmd_Room_List_Room, {{0, groupAnswer(kRoomRoleMember)}});
    engine->script(_Cmd_Room_Data,
                   {{0x10065, roomAnswer(1, {{kSelf, 1}, {kOwner, 3}}, false)}, {-101, {}}});
    open();
    EXPECT_EQ(vc->memberFetchFailures(), 1);
    EXPECT_FALSE(vc->isCallFromServer);
    // The local list stays on the strip.
    EXPECT_EQ(memberTiles(), 2u);
    settle();
    EXPECT_EQ(vc->memberFetchFailures(), 1);
}

TEST_F(ChatSettingTest, ARoleReportedByTheEngineRebuildsTheRows) {
    engine->script(_Cmd_Room_List_Room, {{0, groupAnswer(kRoomRoleOwner)}});
    engine->script(_Cmd_Room_Data, {{0, roomAnswer(3, {{kSelf, 3}, {100, 1}}, true)}});
    open();
    EXPECT_EQ(vc->dataRoom->roleType(), kRoomRoleOwner);
    ASSERT_TRUE(vc->rowWithTitle("管理员"));
    EXPECT_TRUE(vc->rowWithTitle("群名称")->hasSecondVC);
    // The owner manages: add and remove tiles close the strip, the members fetched again.
    ASSERT_GE(vc->mArrMember.size(), 2u);
    EXPECT_EQ(vc->mArrMember.back().kind, TDXMemberTile::Kind::Remove);
    EXPECT_GE(memberListPosts(), 2u);
    EXPECT_EQ(vc->rowWithTitle("群消息设置")->valueText()->showText(), "消息提醒");
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "tdx_chat_setting_owner.png").string());
}

TEST_F(ChatSettingTest, PinningAsksForThePinTimeAndUnpinningTakesTheFirstAnswer) {
    engine->script(_Cmd_Room_List_Room, {{0, groupAnswer(kRoomRoleMember)}});
    engine->script(_Cmd_Room_Data, {{0, roomAnswer(1, {{kSelf, 1}}, true)}});
    TDXTLV none;
    none.addTagWithInt(_Tag_Time, 0);
    engine->script(_Cmd_Msg_Operator_Dialog, {{0, none.data()}});
    open();
    ASSERT_EQ(vc->roomTopTime, 0u);
    const auto before = sessionOps().size();

    TDXTLV pinned;
    pinned.addTagWithInt(_Tag_Time, 1765843200);
    engine->script(_Cmd_Msg_Operator_Dialog, {{0, pinned.data()}});
    vc->toggleTop();
    settle();
    auto ops = sessionOps();
    ASSERT_EQ(ops.size(), before + 2);
    EXPECT_EQ(ops[before], 1u);
    EXPECT_EQ(ops[before + 1], 6u);
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Msg_Operator_Dialog)->tlv).seekLargeInt(0x11), room->code);
    EXPECT_EQ(vc->rowWithTitle("置顶聊天")->oprType, 1);

    engine->script(_Cmd_Msg_Operator_Dialog, {{0, none.data()}});
    vc->toggleTop();
    settle();
    EXPECT_EQ(sessionOps().size(), before + 3);
    EXPECT_EQ(vc->roomTopTime, 0u);
    EXPECT_EQ(vc->rowWithTitle("置顶聊天")->oprType, 0);
}

TEST_F(ChatSettingTest, DissolvingIsRefusedWhileATaskRunsOrTooEarly) {
    // The owner of a task room whose task has not ended.
    engine->script(_Cmd_Room_List_Room, {{0, groupAnswer(kRoomRoleOwner)}});
    TDXCodeRoom c(0);
    c.setType(kRoomCodeType);
    c.setRoomType(kChatRoomTypeTask);
    c.setNumber(3);
    room->code = static_cast<uint64_t>(c.data());
    engine->script(_Cmd_Room_Data, {{0, roomAnswer(3, {{kSelf, 3}}, true, 0, room->code)}});
    room->setRoleType(kRoomRoleOwner);
    open();
    EXPECT_EQ(vc->exitTitle(), "退出并解散群");
    vc->leaveConfirmed();
    settle();
    EXPECT_EQ(hudText(), "群任务还没结束，暂时不能解散群哦！");
    EXPECT_EQ(engine->count(_Cmd_Free_Room), 0u);
    vc->cleanSelf();
    vc.reset();

    // An ordinary room dissolved too early.
    room = TDXData::init<TDXDataRoom>();
    room->code = roomCode();
    room->setRoleType(kRoomRoleOwner);
    engine->script(_Cmd_Room_Data, {{0, roomAnswer(3, {{kSelf, 3}}, true)}});
    engine->script(_Cmd_Free_Room, {{554, {}}});
    open();
    vc->leaveConfirmed();
    settle();
    EXPECT_EQ(engine->count(_Cmd_Free_Room), 1u);
    EXPECT_EQ(hudText(), "桌子群创建2小时之后才能解散");
}

TEST_F(ChatSettingTest, RenamingWritesBackOnlyWhatTheServiceAccepted) {
    engine->script(_Cmd_Room_List_Room, {{0, groupAnswer(kRoomRoleOwner)}});
    engine->script(_Cmd_Room_Data, {{0, roomAnswer(3, {{kSelf, 3}}, true)}});
    open();
    record("Notification_Room_Changed");

    vc->renameRoom("Tidemar 钓友");
    settle();
    EXPECT_EQ(hudText(), "群名称不合法");
    EXPECT_EQ(engine->count(_Cmd_Setup_Room), 0u);

    engine->script(_Cmd_Setup_Room, {{547, {}}});
    vc->renameRoom("新名字");
    settle();
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Setup_Room)->tlv).seekString(_Tag_Room_Name), "新名字");
    EXPECT_EQ(vc->dataRoom->roomName(), "周末钓友");

    engine->script(_Cmd_Setup_Room, {{0, {}}});
    vc->renameRoom("新名字");
    settle();
    EXPECT_EQ(vc->dataRoom->roomName(), "新名字");
    EXPECT_EQ(vc->rowWithTitle("群名称")->valueText()->showText(), "新名字");
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "Notification_Room_Changed"), 1);
}

// A room answer whose record carries an amount of donated fish.
TDXBytes withDonated(TDXBytes answer, uint32_t grams) {
    TDXTLV in{std::span<const uint8_t>(answer)};
    TDXTLV out;
    if (in.seekTag(_Tag_Room)) {
        auto v = in.currentValue();
        TDXBytes rec(v.begin(), v.end());
        for (int k = 0; k < 4; ++k) rec[52 + k] = static_cast<uint8_t>(grams >> (8 * k));
        out.addTagWithData(_Tag_Room, rec);
    }
    out.addTagWithInt(_Tag_From_Server, 1);
    return out.data();
}

TEST_F(ChatSettingTest, BubbleFishIsCheckedSentAndKept) {
    engine->script(_Cmd_Room_List_Room, {{0, groupAnswer(kRoomRoleOwner)}});
    engine->script(_Cmd_Room_Data, {{0, roomAnswer(3, {{kSelf, 3}}, true)}});
    open();
    vc->openBubbleFishDialog();
    settle();
    ASSERT_NE(vc->bubbleField(), nullptr);
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "tdx_chat_setting_bubble.png").string());
    vc->confirmBubbleFish("0");
    EXPECT_EQ(hudText(), "冒泡鱼最少为1g");
    EXPECT_EQ(engine->count(_Cmd_Setup_Room), 0u);

    engine->script(_Cmd_Setup_Room, {{547, {}}});
    vc->confirmBubbleFish("200");
    settle();
    EXPECT_EQ(vc->dataRoom->bubbleFish, 0);  // refused: the room keeps its amount
    engine->script(_Cmd_Setup_Room, {{0, {}}});
    vc->confirmBubbleFish("200");
    settle();
    TDXTLV sent{std::span<const uint8_t>(engine->last(_Cmd_Setup_Room)->tlv)};
    EXPECT_EQ(sent.seekInt(_Tag_Mode), kRoomSetBubbleFish);
    EXPECT_EQ(vc->dataRoom->bubbleFish, 200);
}

TEST_F(ChatSettingTest, ADonationShowsTheFreshlyFetchedAccount) {
    engine->script(_Cmd_Room_List_Room, {{0, groupAnswer(kRoomRoleMember)}});
    engine->script(_Cmd_Room_Data, {{0, roomAnswer(1, {{kSelf, 1}}, true)}});
    open();
    TDXVCChatSetting::fishSurplus() = [](std::function<void(std::optional<uint64_t>)> done) {
        done(uint64_t{12500});
    };
    vc->openDonateDialog();
    settle();
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "tdx_chat_setting_donate.png").string());
    TDXVCChatSetting::fishSurplus() = nullptr;

    vc->donate("100000");
    EXPECT_EQ(hudText(), "请输入1~99999之间的数字");
    EXPECT_EQ(engine->count(_Cmd_Room_DonateFish), 0u);

    engine->script(_Cmd_Room_DonateFish, {{0, {}}});
    engine->script(_Cmd_Room_Data, {{0, withDonated(roomAnswer(1, {}, true), 5000)}});
    vc->donate("99999");
    settle();
    advance(0.6);
    settle();
    TDXTLV sent{std::span<const uint8_t>(engine->last(_Cmd_Room_DonateFish)->tlv)};
    EXPECT_EQ(sent.seekInt(698), 99999u);
    EXPECT_EQ(vc->dataRoom->donateFish, 5000u);
}

TEST_F(ChatSettingTest, TheSponsorRowFollowsTheSponsorScreens) {
    engine->script(_Cmd_Room_List_Room, {{0, groupAnswer(kRoomRoleOwner)}});
    engine->script(_Cmd_Room_Data, {{0, roomAnswer(3, {{kSelf, 3}}, true)}});
    open();
    ASSERT_TRUE(vc->rowWithTitle("群赞助商"));
    vc->openSponsor();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<TDXVCRoomSetSponsor>(nav->topViewController()));
    nav->popViewController(false);
    settle();
    pf::NotificationCenter::defaultCenter().post("setSponsorEntity", nullptr,
                                                 {{"object", uint64_t{501}}});
    EXPECT_EQ(vc->dataRoom->sponsorCode, 501u);
    vc->openSponsor();
    settle();
    auto sponsor = std::dynamic_pointer_cast<TDXVCRoomSponsor>(nav->topViewController());
    ASSERT_TRUE(sponsor);
    EXPECT_EQ(sponsor->sponsorCode, 501u);
    pf::NotificationCenter::defaultCenter().post("setSponsorEntity", nullptr,
                                                 {{"object", uint64_t{0}}});
    EXPECT_EQ(vc->dataRoom->sponsorCode, 0u);
    EXPECT_EQ(vc->rowWithTitle("群赞助商")->valueText()->showText(), "");
}

TEST_F(ChatSettingTest, RoomSwitchesTurnOverOnlyWhenAccepted) {
    engine->script(_Cmd_Room_List_Room, {{0, groupAnswer(kRoomRoleOwner)}});
    engine->script(_Cmd_Room_Data, {{0, roomAnswer(3, {{kSelf, 3}}, true)}});
    open();
    ASSERT_TRUE(vc->rowWithTitle("自由进入"));
    engine->script(_Cmd_Setup_Room, {{547, {}}});
    vc->toggleFreeEntry();
    settle();
    TDXTLV sent{std::span<const uint8_t>(engine->last(_Cmd_Setup_Room)->tlv)};
    EXPECT_EQ(sent.seekInt(_Tag_Mode), kRoomSetFreeEntry);
    EXPECT_EQ(vc->dataRoom->freeEntry, 0);
    EXPECT_EQ(vc->rowWithTitle("自由进入")->oprType, 0);  // put back

    engine->script(_Cmd_Setup_Room, {{0, {}}});
    vc->toggleFreeEntry();
    vc->toggleRoomHelp();
    settle();
    EXPECT_NE(vc->dataRoom->freeEntry, 0);
    EXPECT_TRUE(vc->dataRoom->isRoomHelp);
    EXPECT_NE(vc->rowWithTitle("将群放入群助手")->oprType, 0);
}

TEST_F(ChatSettingTest, AManagerEditsTheSignature) {
    engine->script(_Cmd_Room_List_Room, {{0, groupAnswer(kRoomRoleOwner)}});
    engine->script(_Cmd_Room_Data, {{0, roomAnswer(3, {{kSelf, 3}}, true)}});
    open();
    vc->openSignEditor();
    settle();
    auto editor = std::dynamic_pointer_cast<TDXVCEditMultiLine>(nav->topViewController());
    ASSERT_TRUE(editor);
    engine->script(_Cmd_Setup_Room, {{0, {}}});
    editor->textView()->setText("周末一起钓鱼");
    editor->clickRightNavItem();
    settle();
    advance(0.6);
    settle();
    EXPECT_EQ(vc->roomSign, "周末一起钓鱼");
    EXPECT_EQ(nav->topViewController(), vc);
}

TEST_F(ChatSettingTest, AMemberAloneInAClosedRoomHasNoListToOpen) {
    engine->script(_Cmd_Room_List_Room, {{0, groupAnswer(kRoomRoleMember)}});
    engine->script(_Cmd_Room_Data, {{0, roomAnswer(1, {{kSelf, 1}}, true)}});
    open();
    ASSERT_EQ(vc->mArrMember.size(), 1u);
    vc->openMemberList();
    EXPECT_EQ(hudText(), "没有群成员");
    EXPECT_EQ(nav->topViewController(), vc);
}

}  // namespace
