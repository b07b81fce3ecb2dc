// Seal records, the seal bag and the friend seals screen: what a day tap leads to, short answers
// read as zeros, and the stamp with its refresh and notice.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/contacts/seals/TDXDataFriendSign.h"
#include "client/contacts/seals/TDXVCFriendsSign.h"
#include "client/contacts/seals/TDXVCFriendsSignBag.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataSign.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/widgets/TDXAlertView.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

constexpr uint64_t kSelf = (uint64_t{1} << 39) | 7;
constexpr uint64_t kMarlo = (uint64_t{1} << 39) | 8;

std::string png(const std::string& name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// A brief (tag 651) whose seven seal bytes are `seals`.
TDXBytes brief(uint64_t code, const std::vector<uint8_t>& seals) {
    TDXBytes rec(104, 0);
    for (int k = 0; k < 8; ++k) rec[size_t(k)] = uint8_t(code >> (8 * k));
    for (size_t i = 0; i < seals.size() && i < 7; ++i) rec[33 + i] = seals[i];
    return TLVBuilder().data(651, rec).bytes();
}

TDXBytes counts(const std::vector<uint32_t>& n) {
    TLVBuilder b;
    for (uint32_t v : n) b.u32(1287, v);
    return b.bytes();
}

class SealScreensTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<pf::UITabBarController> tabs;
    int mallOpened = 0;

    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount a;
        a.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        record("kNotification_Sign_Changed");
        UIHelper::navigation().mallScreen = [this](bool) {
            ++mallOpened;
            return std::make_shared<pf::UIViewController>();
        };
        UIHelper::navigation().mainTabController = [this] { return tabs; };
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        if (nav)
            for (auto& vc : nav->viewControllers())
                if (dynamic_cast<TDXViewController*>(vc.get())) cleanSelf(*vc);
        nav.reset();
        UIHelper::navigation().mallScreen = nullptr;
        UIHelper::navigation().mainTabController = nullptr;
        tabs.reset();
        ShellTest::TearDown();
    }
    void show(const std::shared_ptr<pf::UIViewController>& vc) {
        nav = std::make_shared<pf::UINavigationController>(vc);
        tabs = std::make_shared<pf::UITabBarController>();
        tabs->setViewControllers({nav});
        driver->showRoot(tabs);
        settle();
    }
    std::shared_ptr<TDXVCFriendsSign> openFriend(const std::vector<uint8_t>& seals,
                                                 const std::vector<uint32_t>& bag,
                                                 uint8_t friendship = 0) {
        engine->script(_Cmd_Friend_Check, {{0, TLVBuilder().u8(679, friendship).bytes()}});
        engine->script(_Cmd_Friend_Get_Note, {{0, TLVBuilder().str(269, "老马").bytes()}});
        engine->script(_Cmd_Public_Brief_Download, {{0, brief(kMarlo, seals)}});
        engine->script(_Cmd_Friend_Seal_Detail, {{0, counts(bag)}});
        auto vc = std::make_shared<TDXVCFriendsSign>();
        vc->setFriendCode(kMarlo);
        show(vc);
        return vc;
    }
};

TEST_F(SealScreensTest, SealRecordsReadEveryTagAndKeepTheirText) {
    TDXTLV full;
    full.addTagWithLargeInt(48, kMarlo);
    full.addTagWithShort(1675, 3);
    full.addTagWithShort(1676, 5);
    full.addTagWithInt(1681, 11);
    full.addTagWithInt(1687, 12);
    full.addTagWithInt(660, 13);
    full.addTagWithInt(706, 14);
    auto s = TDXData::initWithTlv<TDXDataSign>(&full);
    EXPECT_EQ(s->code, kMarlo);
    EXPECT_EQ(s->signWeek, 3);
    EXPECT_EQ(s->signType, 5);
    EXPECT_EQ(s->signIncome, 11u);
    EXPECT_EQ(s->lastUpdateTime, 12u);
    EXPECT_EQ(s->signStatus, 13u);
    EXPECT_EQ(s->signKickCount, 14u);
    s->signStr = "1,2,3,0,0,0,8";
    s->updateWithTlv(nullptr);
    EXPECT_EQ(s->signType, 5);
    TDXTLV partial;
    partial.addTagWithShort(1675, 2);
    s->updateWithTlv(&partial);
    EXPECT_EQ(s->signWeek, 2);
    EXPECT_EQ(s->signType, 0);
    EXPECT_EQ(s->code, 0u);
    EXPECT_EQ(s->signStr, "1,2,3,0,0,0,8");

    auto blank = TDXData::init<TDXDataFriendSign>();
    EXPECT_EQ(blank->count, 0);
    EXPECT_TRUE(blank->name.empty());
    EXPECT_TRUE(blank->imgName.empty());
}

TEST_F(SealScreensTest, BagListsEveryCountThenABlankAndOpensTheMallButForTheEmperor) {
    engine->script(_Cmd_Friend_Seal_Detail, {{0, counts({0, 2, 0, 0, 0, 0, 0, 1, 4})}});
    auto bag = std::make_shared<TDXVCFriendsSignBag>();
    show(bag);
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Friend_Seal_Detail)->tlv).seekInt(739), 2u);
    ASSERT_EQ(bag->items.size(), 10u);
    EXPECT_EQ(bag->items[1]->name, "贝壳章");
    EXPECT_EQ(bag->items[7]->name, "鱼帝章");
    EXPECT_TRUE(bag->items[8]->name.empty());  // a ninth type has no name
    EXPECT_EQ(bag->items[8]->count, 4);
    EXPECT_FALSE(bag->btnEmpty()->superview());
    auto cell = std::dynamic_pointer_cast<TDXVFriendBagItem>(
        bag->collectionView()->cellForItem(pf::NSIndexPath::forItem(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labCount()->text(), "共0个");
    driver->snapshot(png("fr3_seal_bag.png"));

    bag->didSelectItem(*bag->collectionView(), pf::NSIndexPath::forItem(7, 0));
    EXPECT_EQ(mallOpened, 0);
    bag->didSelectItem(*bag->collectionView(), pf::NSIndexPath::forItem(9, 0));
    bag->didSelectItem(*bag->collectionView(), pf::NSIndexPath::forItem(2, 0));
    EXPECT_EQ(mallOpened, 2);
    advance(0.3);
}

TEST_F(SealScreensTest, AnEmptyBagShowsTheBuyButtonWhichOpensTheMallPage) {
    engine->script(_Cmd_Friend_Seal_Detail, {{0, counts({0, 0, 0, 0, 0, 0, 0, 0})}});
    auto bag = std::make_shared<TDXVCFriendsSignBag>();
    show(bag);
    EXPECT_TRUE(bag->items.empty());
    ASSERT_TRUE(bag->btnEmpty()->superview());
    EXPECT_TRUE(driver->findByText(TDXVCFriendsSignBag::kEmptyTitle));
    driver->snapshot(png("fr3_seal_bag_empty.png"));
    driver->tap(bag->btnEmpty());
    settle();
    auto web = std::dynamic_pointer_cast<TDXVCWeb>(nav->viewControllers().back());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webType(), 6);
}

TEST_F(SealScreensTest, ADayTapLeadsToTheAlertItsRulesGive) {
    auto vc = openFriend({0, 3, 8}, {1, 0, 0, 0, 0, 0, 0, 0});
    struct Case {
        const char* name;
        bool noSeals;
        uint16_t stampedWeek, stampedType;
        int64_t day;
        std::vector<uint32_t> bag;
        std::optional<TDXVCFriendsSign::Alert> want;
    };
    using A = TDXVCFriendsSign;
    const Case cases[] = {
        {"empty day, conch held", false, 0, 0, 0, {1}, A::kAlertChooser},
        {"empty day, empty bag", true, 0, 0, 0, {}, A::kAlertNoSeals},
        {"top seal, empty bag", true, 0, 0, 2, {}, A::kAlertTop},
        {"stamped elsewhere, empty bag", true, 2, 1, 0, {}, A::kAlertNoSeals},
        {"stamped Tuesday, tap Wednesday", false, 2, 1, 2, {0, 0, 0, 1}, A::kAlertOneDay},
        {"stamped Tuesday, higher held", false, 2, 1, 1, {0, 0, 0, 1}, A::kAlertChooser},
        {"stamped Tuesday, none higher", false, 2, 1, 1, {1, 1, 1}, A::kAlertNoHigher},
        {"Sunday past the short list", false, 0, 0, 6, {1}, A::kAlertChooser},
    };
    auto f = vc->dataFriend();
    for (const Case& c : cases) {
        vc->hasNoSeals = c.noSeals;
        vc->bagCounts = c.bag;
        if (!f->dataSign) f->dataSign = TDXData::init<TDXDataSign>();
        f->dataSign->signWeek = c.stampedWeek;
        f->dataSign->signType = c.stampedType;
        EXPECT_EQ(vc->alertForDay(c.day), c.want) << c.name;
    }
    EXPECT_EQ(vc->sealOnDay(6), 0);
    EXPECT_EQ(vc->held(8), 0u);
}

TEST_F(SealScreensTest, OnlyAFriendCanBeStampedAndTheStampRefreshesAndTells) {
    auto stranger = openFriend({0, 3}, {1, 1, 1, 1, 1, 1, 1, 1}, 2);
    EXPECT_EQ(stranger->navTitle, "鱼章");
    stranger->tapDay(0);
    EXPECT_FALSE(stranger->lastAlert);
    for (auto& v : nav->viewControllers()) cleanSelf(*v);
    nav.reset();

    auto vc = openFriend({0, 3}, {2, 1, 0, 1, 0, 0, 0, 0});
    ASSERT_TRUE(vc->isFriend);
    EXPECT_TRUE(posted.empty());  // the first load does not tell
    auto* day = vc->collectionView()->cellForItem(pf::NSIndexPath::forItem(0, 0)).get();
    ASSERT_TRUE(day);
    EXPECT_EQ(static_cast<TDXVFriendSignCell*>(day)->imgBtn()->currentTitle(), "無");
    driver->snapshot(png("fr3_friend_seals.png"));

    // Tuesday holds a starfish: the seal just above it, the moon, is chosen at once.
    vc->tapDay(1);
    ASSERT_EQ(vc->lastAlert, TDXVCFriendsSign::kAlertChooser);
    EXPECT_EQ(vc->curtSelectType, 4u);
    settle();
    driver->snapshot(png("fr3_friend_seals_chooser.png"));
    auto* conch = static_cast<pf::UIButton*>(driver->findByTag(TDXVCFriendsSign::kChooserTagBase));
    ASSERT_TRUE(conch);
    vc->choseYuzhang(*conch);
    EXPECT_EQ(vc->curtSelectType, 4u);  // a lower seal is refused

    engine->script(_Cmd_Friend_Send_Seal, {{0, {}}});
    engine->script(_Cmd_Public_Brief_Download, {{0, brief(kMarlo, {0, 4})}});
    vc->stamp();
    settle();
    const TDXTLV sent(engine->last(_Cmd_Friend_Send_Seal)->tlv);
    EXPECT_EQ(TDXTLV(sent).seekLargeInt(1536), kMarlo);
    EXPECT_EQ(TDXTLV(sent).seekByte(662), 4);
    EXPECT_EQ(TDXTLV(sent).seekByte(130), 2);
    EXPECT_EQ(vc->dataFriend()->dataSign->signWeek, 2);
    EXPECT_EQ(vc->dataFriend()->dataSign->signType, 4);
    advance(1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(std::any_cast<uint64_t>(objects[0]), kMarlo);
    EXPECT_EQ(vc->sealOnDay(1), 4);
    EXPECT_EQ(TDXDataText::getSealSign(kMarlo)->signWeek, 2);
}

TEST_F(SealScreensTest, OwnPageListsTheDaysFriendsStampedFromShortAnswers) {
    engine->script(_Cmd_Public_Brief_Download, {{0, brief(kSelf, {0, 5, 0, 2})}});
    TLVBuilder days;
    for (uint64_t c : {uint64_t{0}, kMarlo, uint64_t{0}, kMarlo}) days.u64(657, c);
    engine->script(_Cmd_Friend_Seal_Detail, {{0, days.bytes()}});
    auto vc = std::make_shared<TDXVCFriendsSign>();
    vc->setFriendCode(kSelf);
    show(vc);
    EXPECT_EQ(vc->navTitle, "我的鱼章");
    ASSERT_EQ(vc->rows.size(), 2u);
    EXPECT_EQ(vc->rows[0].weekName, "星期二");
    EXPECT_EQ(vc->rows[0].seal, 5);
    EXPECT_EQ(vc->rows[1].weekName, "星期四");
    EXPECT_EQ(vc->rows[1].seal, 2);
    auto cell = std::dynamic_pointer_cast<TDXVMySealCell>(
        vc->cellForRow(*vc->tableView(), pf::NSIndexPath::forRow(0, 0)));
    EXPECT_EQ(cell->labelWeek()->text(), "星期二");
    driver->snapshot(png("fr3_my_seals.png"));
}

}  // namespace
