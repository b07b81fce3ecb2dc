// The player page: who the player is to the user decides the button and the menu, the loading
// requests fill the rows, and friend changes that fail leave nothing changed behind.
#include "client/contacts/players/ui/TDXVCDetailPlayer.h"

#include <gtest/gtest.h>

#include "PlayerScreensFixture.h"
#include "client/contacts/TDXDataFriend.h"
#include "client/contacts/TDXPlayerChanged.h"
#include "client/contacts/players/ui/TDXVCDetailPlayerMore.h"
#include "client/core/TDXDataPlayer.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/base/notification.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"

namespace {

class DetailPlayerTest : public PlayerScreensTest {
protected:
    std::shared_ptr<TDXVCDetailPlayer> open(std::shared_ptr<TDXDataPlayer> record, uint64_t code) {
        auto vc = std::dynamic_pointer_cast<TDXVCDetailPlayer>(
            TDXScreenRegistry::create(TDXVCDetailPlayer::kClassName));
        EXPECT_TRUE(vc);
        vc->aData = record;
        if (code) {
            vc->mDicParam = std::make_shared<std::map<std::string, std::any>>();
            (*vc->mDicParam)["playerCode"] = code;
        }
        return show(vc);
    }
    std::shared_ptr<TDXDataFriend> friendRecord(uint64_t code) {
        auto f = TDXData::init<TDXDataFriend>();
        f->playerCode = code;
        return f;
    }
    static std::string title(TDXVCDetailPlayer& vc) {
        auto* b = vc.mainButton();
        return b ? b->titleForState(pf::UIControlStateNormal).value_or("") : std::string();
    }
};

TEST_F(DetailPlayerTest, TheRelationDecidesTheButtonTheMenuAndTheFooter) {
    // A friend record needs no check.
    auto f = open(friendRecord(kOther), 0);
    EXPECT_EQ(engine->count(_Cmd_Friend_Check), 0u);
    EXPECT_EQ(title(*f), "发送消息");
    EXPECT_EQ(f->menuTitles(),
              (std::vector<std::string>{"设置备注名", "发送该名片", "邀请加群", "隐藏鱼圈动态",
                                        "加入黑名单", "删除好友"}));
    EXPECT_EQ(f->footerHeight(), 117);
    EXPECT_EQ(engine->count(_Cmd_Friend_Get_Friend), 1u);
    render("detail_player_friend");

    // A code alone is checked; the service's "2" makes a stranger.
    engine->script(_Cmd_Friend_Check, {{0, stranger()}});
    auto s = open(nullptr, kOther);
    EXPECT_EQ(engine->count(_Cmd_Friend_Check), 1u);
    EXPECT_EQ(title(*s), "添加好友");
    EXPECT_EQ(s->menuTitles(), (std::vector<std::string>{"发送名片", "邀请加群"}));
    EXPECT_EQ(s->footerHeight(), 49);
    render("detail_player_stranger");

    // The own page edits the profile and has no menu.
    auto own = open(nullptr, kMe);
    EXPECT_EQ(title(*own), "编辑资料");
    EXPECT_TRUE(own->navigationItem().rightBarButtonItems.empty());
}

TEST_F(DetailPlayerTest, APageWithoutAPlayerSaysSoAndAsksNothing) {
    auto vc = open(nullptr, 0);
    EXPECT_EQ(TDXNavigationItem::dataText(vc->navigationItem())->showText(),
              "传入的数据有问题code=0");
    EXPECT_TRUE(engine->posted.empty());
}

TEST_F(DetailPlayerTest, ARemarkNameTheServiceRefusesIsRestored) {
    auto f = friendRecord(kOther);
    f->setNoteName("老马");
    auto vc = open(f, 0);
    record(TDXPlayerChanged::kName);

    engine->script(_Cmd_Friend_Set, {{0x10080, {}}});
    vc->saveNoteName("新名字", nullptr);
    settle();
    EXPECT_EQ(f->noteName(), "老马");
    EXPECT_NE(vc->noteName(), "新名字");
    EXPECT_TRUE(posted.empty());

    engine->script(_Cmd_Friend_Set, {{0, {}}});
    vc->saveNoteName("新名字", nullptr);
    settle();
    EXPECT_EQ(f->noteName(), "新名字");
    EXPECT_EQ(vc->noteName(), "新名字");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(TDXPlayerChanged::read(objects[0]).noteName, "新名字");
}

TEST_F(DetailPlayerTest, ABlacklistChangeTheServiceRefusesKeepsTheOldFlag) {
    auto f = friendRecord(kOther);
    auto vc = open(f, 0);
    record(TDXPlayerChanged::kName);
    engine->script(_Cmd_Friend_Set, {{0x10080, {}}});
    vc->setBlack(true);
    settle();
    EXPECT_EQ(vc->menuTitles()[4], "加入黑名单");
    EXPECT_TRUE(posted.empty());

    engine->script(_Cmd_Friend_Set, {{0, {}}});
    vc->setBlack(true);
    settle();
    EXPECT_EQ(vc->menuTitles()[4], "解除黑名单");
    vc->setBlack(false);
    settle();
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(DetailPlayerTest, TheHeaderShowsTheRemarkNameAboveTheNicknameAndTheId) {
    auto f = friendRecord(kOther);
    f->tidemarID = "marlo";
    engine->script(_Cmd_Friend_Set, {{0, {}}});
    auto vc = open(f, 0);
    vc->saveNoteName("老马", nullptr);
    settle();
    vc->contentView()->reloadData();
    settle();
    const auto lines = vc->headerLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "老马[女]");  // gender not set reads as female
    EXPECT_EQ(lines[2], "号：marlo");
    render("detail_player_remark");
}

// A downloaded picture of one flat colour, so a slot shows which post it came from.
std::shared_ptr<TDXDataMsgCircle> pictureItem(const pf::UIColor& colour) {
    pf::UIGraphicsImageContext ctx(pf::CGSize{8, 8}, true, 1.0);
    ctx.context().setFillColor(colour);
    ctx.context().fillRect(pf::CGRect{0, 0, 8, 8});
    auto item = TDXData::init<TDXDataMsgCircle>();
    item->setMedia(TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0));
    item->media()->mediaData = std::make_shared<const TDXBytes>(ctx.image()->pngData());
    return item;
}

std::shared_ptr<TDXDataMsgCircle> postOf(uint64_t sender, std::vector<pf::UIColor> colours) {
    auto post = TDXData::init<TDXDataMsgCircle>();
    post->msgSender = sender;
    for (const auto& c : colours) post->media()->mArrObj.push_back(pictureItem(c));
    return post;
}

void announce(const std::shared_ptr<TDXDataMsgCircle>& post) {
    pf::Notification n;
    n.name = TDXVCDetailPlayer::kCirclePhoto;
    n.userInfo["object"] = post;
    pf::NotificationCenter::defaultCenter().post(n);
}

TEST_F(DetailPlayerTest, ThePhotoRowFillsFromTheRightWithThePlayersFirstThreePictures) {
    auto vc = open(friendRecord(kOther), 0);
    // The album row's cell is made when the table first draws it.
    for (int64_t s = 0; s < vc->numberOfSections(*vc->contentView()); ++s)
        for (int64_t r = 0; r < vc->numberOfRows(*vc->contentView(), s); ++r)
            if (!vc->photoSlot(0)) vc->cellForRow(*vc->contentView(), {s, r});
    ASSERT_TRUE(vc->photoSlot(0)) << "the page has a photo row";
    auto colourIn = [&](int slot) -> std::optional<pf::UIColor> {
        auto* v = dynamic_cast<pf::UIImageView*>(vc->photoSlot(slot));
        if (!v || !v->image()) return std::nullopt;
        return v->image()->pixelColor(4, 4);
    };
    const double width = vc->contentView()->bounds().size.width;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(vc->photoSlot(i));
        EXPECT_EQ(vc->photoSlot(i)->frame().origin.x, width - 162 + 45.0 * i);
        EXPECT_EQ(vc->photoSlot(i)->frame().size.width, 40);
    }
    const pf::UIColor red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};

    // Someone else's post is not the player's album.
    announce(postOf(kMe, {blue}));
    settle();
    EXPECT_EQ(vc->photoCount(), 0u);

    // Two pictures sit in the two right slots, in their order.
    announce(postOf(kOther, {red, green}));
    settle();
    EXPECT_EQ(vc->photoCount(), 2u);
    EXPECT_FALSE(colourIn(0));
    EXPECT_EQ(colourIn(1), red);
    EXPECT_EQ(colourIn(2), green);

    // A second post fills up to three and no further; the earlier ones move left.
    announce(postOf(kOther, {blue, blue}));
    settle();
    EXPECT_EQ(vc->photoCount(), 3u);
    EXPECT_EQ(colourIn(0), red);
    EXPECT_EQ(colourIn(1), green);
    EXPECT_EQ(colourIn(2), blue);
    announce(postOf(kOther, {green}));
    settle();
    EXPECT_EQ(vc->photoCount(), 3u);
    EXPECT_EQ(colourIn(2), blue);
    render("detail_player_photos");
}

TEST_F(DetailPlayerTest, TheMorePageNamesTheTablesAndShowsAMissingSurnameOnlyInItsRow) {
    auto p = TDXData::init<TDXDataPlayer>();
    p->playerCode = kOther;
    p->zodiac = 11;
    p->horoscope = 1;
    auto more = std::make_shared<TDXVCDetailPlayerMore>();
    more->dataPlayer = p;
    // The service knows no surname for the player.
    engine->script(_Cmd_Get_PlayerInfo, {{0, TLVBuilder().u32(18, 0).bytes()}});
    show(more);
    EXPECT_EQ(more->shownValue(0), "未设置");
    EXPECT_EQ(more->shownValue(1), "狗");
    EXPECT_EQ(more->shownValue(2), "白羊座");
    EXPECT_EQ(more->shownValue(3), "未设置");
    EXPECT_EQ(p->surname()->surName, "");
    render("detail_player_more");
}

}  // namespace
