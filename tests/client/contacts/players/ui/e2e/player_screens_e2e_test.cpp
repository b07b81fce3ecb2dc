// Player profiles against the loopback service: the friend's page opened from the friends list
// and from the friend's QR code, the own profile edited (name, signature, sex, region and
// picture), and the edits seen by the friend on the own page after logging in as the friend.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/contacts/TDXDataFriend.h"
#include "client/contacts/TDXPlayerChanged.h"
#include "client/contacts/friends/TDXVCFriends.h"
#include "client/contacts/players/ui/TDXPlayerScreens.h"
#include "client/contacts/players/ui/TDXVCDetailPlayer.h"
#include "client/contacts/players/ui/TDXVCPlayerInfo.h"
#include "client/contacts/players/ui/TDXVCPlayerInfoEditors.h"
#include "client/contacts/qr/TDXQRCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataRegion.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXDataPickView.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/photo/photo_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/cate/product/product_main.h"
#include "engine/cate/public/public_main.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "tests/peer/peer_friend.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_msg_circle.h"
#include "tests/peer/peer_photo.h"
#include "tests/peer/peer_player.h"
#include "tests/peer/peer_public.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class PlayersEndToEnd : public AppEndToEnd {
protected:
    PlayersEndToEnd()
        : AppEndToEnd("tdx_player_screens", {{0u, Public_Install},
                                             {3u, Player_Install},
                                             {5u, Product_Install},
                                             {8u, Msg_Install},
                                             {9u, Photo_Install},
                                             {15u, Friend_Install}}) {}

    uint64_t marlo = 0;
    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerMsgCircle> circles;
    std::unique_ptr<CPeerFriend> friends;
    std::unique_ptr<CPeerPlayer> players;
    std::unique_ptr<CPeerPublic> publicData;
    std::unique_ptr<CPeerPhoto> photos;

    void Seed_Peer() override {
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(
            peer, [this](uint64_t c, std::array<uint8_t, 16>& a, std::array<uint8_t, 16>& b) {
                return accounts && accounts->Keys(c, a, b);
            });
        messages->Seed({code, marlo});
        // The page asks for the player's circle marks each time it opens; left unanswered, that
        // request holds its connection and the next page's requests queue behind it.
        circles = std::make_unique<CPeerMsgCircle>(
            peer, [this](uint64_t c, std::array<uint8_t, 16>& a, std::array<uint8_t, 16>& b) {
                return accounts && accounts->Keys(c, a, b);
            });
        circles->Seed({code, marlo});
        publicData = std::make_unique<CPeerPublic>(peer);
        publicData->Seed({{code, "velto2026"}, {marlo, "marlo2026"}});
        players = std::make_unique<CPeerPlayer>(peer);
        players->Seed({code, marlo});
        friends = std::make_unique<CPeerFriend>(peer);
        friends->Seed({code, marlo});
        photos = std::make_unique<CPeerPhoto>(peer);
        photos->Seed({code, marlo});
        photos->Set_Name_Sink([this](uint64_t photo, const std::string& name) {
            for (uint64_t a : {code, marlo})
                if (CPeerPhoto::Avatar_Photo_Code(a) == photo) publicData->Seed({{a, name}});
        });
    }
    void SetUp() override {
        AppEndToEnd::SetUp();
        TDXMsgRouter::install();
        TDXPlayerScreens::install();
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        friends.reset();
        circles.reset();
        messages.reset();
    }
    pf::UINavigationController* mainNav() const {
        auto main = app->vcMain.lock();
        if (!main || main->viewControllers().empty()) return nullptr;
        return dynamic_cast<pf::UINavigationController*>(main->viewControllers()[0].get());
    }
    void logIn(const std::string& account) {
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), account, "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    }
    void render(const std::string& name) {
        driver->settle();
        driver->snapshot((std::filesystem::temp_directory_path() / (name + ".png")).string());
    }
    std::shared_ptr<TDXVCDetailPlayer> topDetail() {
        auto* nav = mainNav();
        return nav ? std::dynamic_pointer_cast<TDXVCDetailPlayer>(nav->topViewController())
                   : nullptr;
    }
    // Waits until a pushed page's loading requests have all answered.
    bool loaded(const std::shared_ptr<TDXVCDetailPlayer>& page) {
        return pumpUntil([&] {
            return page && !TDXNavigationItem::isLoading(page->navigationItem()) &&
                   page->mainButton() &&
                   !page->mainButton()
                        ->titleForState(pf::UIControlStateNormal)
                        .value_or("")
                        .empty();
        });
    }
    template <class T>
    std::shared_ptr<T> pushEditor(TDXVCPlayerInfo& info, const std::string& title) {
        auto vc = std::make_shared<T>();
        vc->navTitle = title;
        vc->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{TDXPlayerScreens::kParamData, info.dataPlayer()}});
        mainNav()->pushViewController(vc, false);
        driver->settle();
        return vc;
    }
    static std::shared_ptr<pf::UIImage> picture() {
        pf::UIGraphicsImageContext ctx(pf::CGSize{600, 600}, true, 1.0);
        ctx.context().setFillColor(pf::UIColor{0.9, 0.4, 0.1, 1});
        ctx.context().fillRect(pf::CGRect{0, 0, 600, 600});
        return ctx.image();
    }
};

TEST_F(PlayersEndToEnd, TheFriendsPageOpensFromTheFriendsList) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    logIn("velto2026");
    auto* nav = mainNav();
    ASSERT_TRUE(nav);
    auto list = std::make_shared<TDXVCFriends>();
    nav->pushViewController(list, false);
    ASSERT_TRUE(pumpUntil([&] { return list->getFriendWithCode(marlo) != nullptr; }));
    pf::NSIndexPath at{0, 0};
    bool found = false;
    for (int64_t s = 0; s < list->numberOfSections(*list->contentView()) && !found; ++s)
        for (int64_t r = 0; r < list->numberOfRows(*list->contentView(), s); ++r)
            if (auto f = list->friendAt({s, r}); f && f->playerCode == marlo) {
                at = {s, r};
                found = true;
                break;
            }
    ASSERT_TRUE(found);
    list->didSelectRow(*list->contentView(), at);
    auto page = topDetail();
    ASSERT_TRUE(page);
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(page->playerCode(), marlo);
    EXPECT_TRUE(page->isFriend());
    EXPECT_EQ(page->mainButton()->titleForState(pf::UIControlStateNormal).value_or(""), "发送消息");
    render("tdx_players_e2e_friend_page");
}

TEST_F(PlayersEndToEnd, TheFriendsPageOpensFromItsScannedQRCode) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    logIn("velto2026");
    auto* nav = mainNav();
    ASSERT_TRUE(nav);
    // The friend's card: the scanned text names the player the page is opened for.
    TDXQRCode card;
    card.qrType = TDXQRCode::kTypeElement;
    card.qrCode = marlo;
    auto scanned = TDXQRCode::getQRCodeByStr(TDXQRCode::getStrByQRCode(card));
    ASSERT_TRUE(scanned);
    TDXPlayerScreens::push(*nav->topViewController(), TDXVCDetailPlayer::kClassName,
                           {{"playerCode", scanned->qrCode}});
    auto scannedPage = topDetail();
    ASSERT_TRUE(scannedPage);
    ASSERT_TRUE(loaded(scannedPage));
    EXPECT_EQ(scannedPage->playerCode(), marlo);
    EXPECT_TRUE(scannedPage->isFriend());  // found by the service's friend check
}

TEST_F(PlayersEndToEnd, TheSamePageOpenedAgainFinishesLoading) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    logIn("velto2026");
    auto* nav = mainNav();
    ASSERT_TRUE(nav);
    auto root = nav->topViewController();
    for (int round = 0; round < 2; ++round) {
        TDXPlayerScreens::push(*root, TDXVCDetailPlayer::kClassName, {{"playerCode", marlo}});
        auto page = topDetail();
        ASSERT_TRUE(page);
        ASSERT_TRUE(loaded(page)) << "round " << round;
        nav->popViewController(false);
        driver->settle();
    }
}

TEST_F(PlayersEndToEnd, OwnProfileEditsAreSeenByTheFriend) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    logIn("velto2026");
    auto* nav = mainNav();
    ASSERT_TRUE(nav);
    auto info = std::make_shared<TDXVCPlayerInfo>();
    nav->pushViewController(info, false);
    ASSERT_TRUE(pumpUntil([&] { return info->hasPullData(); }));
    render("tdx_players_e2e_profile");

    auto name = pushEditor<TDXVCPlayerInfoName>(*info, "昵称");
    name->limitTextLimitInputText(*name->input(), "海风");
    name->navRightItemClicked();
    ASSERT_TRUE(pumpUntil([&] { return nav->topViewController() == info; }));

    auto sign = pushEditor<TDXVCPlayerInfoSign>(*info, "个人签名");
    sign->limitTextLimitInputText(*sign->input(), "潮起潮落");
    sign->navRightItemClicked();
    ASSERT_TRUE(pumpUntil([&] { return nav->topViewController() == info; }));

    info->alterPickerViewWith({"男", "女"}, TDXVCPlayerInfo::kPickSex);
    auto* sex = info->picker(TDXVCPlayerInfo::kPickSex);
    ASSERT_TRUE(sex);
    sex->didSelectRow(*sex->pickView(), 1, 0);
    sex->clickBtn();
    ASSERT_TRUE(pumpUntil([&] { return info->dataPlayer()->gender == 2; }));

    // The region picker lists the service's provinces, then the cities of the one chosen.
    auto panel = TDXRegionPickerView::initWithFrame(pf::CGRect{0, 0, 375, 244});
    panel->setDelegate(std::static_pointer_cast<TDXRegionPickerViewDelegate>(info));
    ASSERT_TRUE(
        pumpUntil([&] { return panel->provinces().size() == 3 && !panel->cities().empty(); }));
    pf::UIPickerView wheel(pf::CGRect{0, 0, 375, 200});
    EXPECT_EQ(panel->titleForRow(wheel, 0, 0).value_or(""), "浙江");
    EXPECT_EQ(panel->titleForRow(wheel, 1, 0).value_or(""), "广东");
    panel->didSelectRow(wheel, 1, 0);
    ASSERT_TRUE(pumpUntil([&] { return panel->titleForRow(wheel, 1, 1).value_or("") == "深圳"; }));
    panel->didSelectRow(wheel, 1, 1);
    panel->clickBtn();
    ASSERT_TRUE(pumpUntil([&] { return info->shownValue("地区") == "广东深圳"; }));
    const uint64_t shenzhen = CPeerPublic::Region_Code(1, 2, 2);

    bool pictureChanged = false;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        TDXPlayerChanged::kName, nullptr, [&](const pf::Notification&) { pictureChanged = true; });
    info->didPhotoPickerSendImage(picture());
    const bool changed = pumpUntil([&] { return pictureChanged; });
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_TRUE(changed) << TDXHUD::sharedView()->stringLabel()->text();
    render("tdx_players_e2e_profile_edited");
    nav->popViewController(false);
    info->cleanSelf();

    // The friend logs in and opens the user's page.
    bool out = false;
    AppDelegate::logoutThen([&] { out = true; });
    ASSERT_TRUE(pumpUntil([&] { return out; }));
    app->changeRootToVc(1);
    logIn("marlo2026");
    auto* friendNav = mainNav();
    ASSERT_TRUE(friendNav);
    TDXPlayerScreens::push(*friendNav->topViewController(), TDXVCDetailPlayer::kClassName,
                           {{"playerCode", code}});
    auto page = topDetail();
    ASSERT_TRUE(page);
    ASSERT_TRUE(loaded(page));
    auto seen = page->dataPlayer();
    EXPECT_EQ(seen->signature, "潮起潮落");
    EXPECT_EQ(seen->gender, 2);
    EXPECT_EQ(seen->city()->regionCode, shenzhen);
    EXPECT_EQ(page->rowWithTitle("签名")->valueText()->showText(), "潮起潮落");
    // The friend reads the region's name, not its code.
    ASSERT_TRUE(pumpUntil([&] {
        return page->rowWithTitle("地区")->valueText()->showText() == "中国广东深圳";
    })) << page->rowWithTitle("地区")->valueText()->showText();
    const auto lines = page->headerLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "海风[女]");
    // The header shows the new picture, fetched from the service, not the old one or a stand-in.
    auto newPicture = [&] {
        auto* icon = page->headerIcon();
        auto image = icon ? icon->image() : nullptr;
        if (!image || image->pixelWidth() < 2) return false;
        pf::UIColor c = image->pixelColor(image->pixelWidth() / 2, image->pixelHeight() / 2);
        return c.red > 0.8 && c.green > 0.3 && c.green < 0.5 && c.blue < 0.2;
    };
    EXPECT_TRUE(pumpUntil(newPicture));
    render("tdx_players_e2e_seen_by_friend");
}

}  // namespace
