#include "client/contacts/qr/TDXVCScan.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>

#include "client/contacts/qr/QRCodeGenerator.h"
#include "client/contacts/qr/TDXQRCode.h"
#include "client/contacts/qr/TDXVQRCode.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/media/picker/TDXVCPhotoList.h"
#include "client/media/picker/TDXVCPhotoListDetail.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/device/device.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/media/video/CameraSource.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

constexpr const char* kOwn = "https://dl.example";
// A player code (element type 0) and a room code (element type 5).
const uint64_t kPlayer = 0x0000000000123456ull;

class ScanTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXQRCode::downloadAddressSource() = [] { return std::string(kOwn); };
        TDXVCScan::registerScreens();
        root = std::make_shared<TDXViewController>();
        nav = std::make_shared<pf::UINavigationController>(root);
        driver->showRoot(nav);
        driver->runUntilIdle();
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        settle();
        for (auto& s : nav->viewControllers())
            if (auto b = std::dynamic_pointer_cast<TDXViewController>(s)) b->cleanSelf();
        nav.reset();
        root.reset();
        TDXQRCode::downloadAddressSource() = nullptr;
        TDXVCScan::cameraSource() = nullptr;
        ShellTest::TearDown();
    }
    std::shared_ptr<TDXVCScan> pushScan() {
        auto scan = std::make_shared<TDXVCScan>();
        nav->pushViewController(scan, false);
        settle();
        return scan;
    }
    std::string topClass() {
        auto top = nav->viewControllers().back();
        if (auto s = std::dynamic_pointer_cast<TDXVCStandIn>(top)) return s->className();
        if (std::dynamic_pointer_cast<TDXVCScanResult>(top)) return "TDXVCScanResult";
        if (std::dynamic_pointer_cast<TDXVCScan>(top)) return "TDXVCScan";
        return "?";
    }
    uint64_t topPlayerCode() {
        auto b = std::dynamic_pointer_cast<TDXViewController>(nav->viewControllers().back());
        if (!b || !b->mDicParam || !b->mDicParam->count("playerCode")) return 0;
        return std::any_cast<uint64_t>(b->mDicParam->at("playerCode"));
    }
    std::string qrText(uint8_t type, uint64_t code, const std::string& address = kOwn) {
        TDXQRCode c;
        c.qrType = type;
        c.qrCode = code;
        return TDXQRCode::getStrByQRCode(c, address);
    }
    std::shared_ptr<pf::UIImage> playerCard() {
        auto player = TDXData::init<TDXDataPlayer>();
        player->playerCode = kPlayer;
        auto card = TDXVQRCode::showQRCodeWithPlayer(player, false);
        auto image = card->snapshotImage();
        image->writePNG((std::filesystem::temp_directory_path() / "qr35_player_card.png").string());
        return image;
    }
    std::shared_ptr<TDXViewController> root;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(ScanTest, APlayersCardReadFromItsPictureOpensThatPlayersPageInPlaceOfTheScanScreens) {
    pushScan();
    auto second = pushScan();
    bool taken = false;
    TDXVCScan::scanQRCode(playerCard(), second.get(),
                          [&](bool ok, std::shared_ptr<void>) { taken = ok; });
    settle();
    EXPECT_TRUE(taken);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(topClass(), "TDXVCDetailPlayer");
    EXPECT_EQ(topPlayerCode(), kPlayer);
    EXPECT_TRUE(second->hadCleaned());
}

TEST_F(ScanTest, TheAlbumButtonPicksOnePictureWholeAndReadsItsCode) {
    auto scan = pushScan();
    // The right bar button "相册".
    ASSERT_EQ(scan->navigationItem().rightBarButtonItems.size(), 1u);
    auto album = std::dynamic_pointer_cast<pf::UIControl>(
        scan->navigationItem().rightBarButtonItems[0]->customView);
    ASSERT_TRUE(album);
    album->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    settle();
    // Presented over the scan screen's stack.
    auto stack =
        std::dynamic_pointer_cast<pf::UINavigationController>(nav->presentedViewController());
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    auto list = std::dynamic_pointer_cast<TDXVCPhotoList>(stack->viewControllers().front());
    auto grid = std::dynamic_pointer_cast<TDXVCPhotoListDetail>(stack->viewControllers().back());
    ASSERT_TRUE(list && grid);
    EXPECT_EQ(grid->maxSelect, 1);
    EXPECT_EQ(grid->cropType, 5);
    EXPECT_TRUE(grid->isPickImage);
    EXPECT_EQ(list->delegate.lock().get(), static_cast<TDXPhotoListDelegate*>(scan.get()));

    // A picture without a code says so and leaves the scan screen where it is.
    list->sendImage(pf::UIImage::imageWithColor(pf::UIColor::whiteColor(), {200, 200}, 1));
    settle();
    EXPECT_EQ(topClass(), "TDXVCScan");
    // The player's card opens that player's page.
    list->sendImage(playerCard());
    settle();
    EXPECT_EQ(topClass(), "TDXVCDetailPlayer");
    EXPECT_EQ(topPlayerCode(), kPlayer);
    stack->dismissViewController(false);
}

TEST_F(ScanTest, TheCameraReadsTheCardInsideTheSquare) {
    auto card = playerCard();
    TDXVCScan::cameraSource() = [card] {
        return std::make_shared<pf::ScriptedCameraSource>([card](int) {
            // The card in the middle of a 320 x 568 picture, where the scan square is.
            pf::UIGraphicsImageContext ctx(pf::CGSize{320, 568}, true, 1);
            ctx.context().setFillColor(pf::UIColor::whiteColor());
            ctx.context().fillRect(pf::CGRect{pf::CGPoint{0, 0}, pf::CGSize{320, 568}});
            card->drawInRect(ctx.context(), pf::CGRect{pf::CGPoint{25, 70}, pf::CGSize{270, 350}});
            return ctx.image();
        });
    };
    pf::Device::setAuthorizationStatus(pf::PermissionKind::Camera,
                                       pf::AuthorizationStatus::Authorized);
    auto scan = pushScan();
    advance(0.2);
    settle();
    EXPECT_TRUE(scan->hadCleaned());
    EXPECT_EQ(topClass(), "TDXVCDetailPlayer");
    EXPECT_EQ(topPlayerCode(), kPlayer);
}

TEST_F(ScanTest, TextsThatAreNoAppCode) {
    auto scan = pushScan();
    int calls = 0;
    auto count = [&](bool, std::shared_ptr<void>) { ++calls; };
    TDXVCScan::scanQRCodeWithString("BEGIN:VCARD\nFN:x", scan.get(), count);
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(topClass(), "TDXVCScan");
    // Not a whole hex payload: plain text.
    TDXVCScan::scanQRCodeWithString(qrText(1, kPlayer) + "0", scan.get(), count);
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(topClass(), "TDXVCScanResult");
    auto result = std::dynamic_pointer_cast<TDXVCScanResult>(nav->viewControllers().back());
    EXPECT_EQ(result->text, qrText(1, kPlayer) + "0");
    result->copyText();
    EXPECT_EQ(pf::UIPasteboard::generalPasteboard().string(), result->text);
}

TEST_F(ScanTest, AForeignAddressAsksBeforeAnythingOpens) {
    auto scan = pushScan();
    TDXQRCode login;
    login.qrType = TDXQRCode::kTypeDesktopLogin;
    TDXVCScan::scanQRCodeWithString(TDXQRCode::getStrByQRCode(login, "https://evil.example"),
                                    scan.get());
    settle();
    EXPECT_TRUE(TDXAlertView::sharedView()->isShowing());
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(topClass(), "TDXVCScan");
    TDXAlertView::dismiss();
    settle();
    // Cancelled: still nothing.
    EXPECT_EQ(topClass(), "TDXVCScan");
    // The edition's own address opens at once.
    TDXVCScan::scanQRCodeWithString(qrText(1, kPlayer), scan.get());
    settle();
    EXPECT_EQ(topClass(), "TDXVCDetailPlayer");
}

TEST_F(ScanTest, ElementCodesOfOtherKindsOpenNothing) {
    auto scan = pushScan();
    bool taken = false;
    const uint64_t other = (3ull << 34) | 77;  // element type 3
    TDXVCScan::scanQRCodeWithString(qrText(1, other), scan.get(),
                                    [&](bool ok, std::shared_ptr<void>) { taken = ok; });
    settle();
    EXPECT_TRUE(taken);
    EXPECT_EQ(topClass(), "TDXVCScan");
}

TEST_F(ScanTest, CropIsRotatedAndNormalised) {
    auto crop = TDXVCScan::getScanCrop(pf::CGRect{pf::CGPoint{10, 20}, pf::CGSize{100, 50}},
                                       pf::CGRect{pf::CGPoint{0, 0}, pf::CGSize{200, 400}});
    EXPECT_DOUBLE_EQ(crop.origin.x, 0.05);
    EXPECT_DOUBLE_EQ(crop.origin.y, 0.05);
    EXPECT_DOUBLE_EQ(crop.size.width, 0.125);
    EXPECT_DOUBLE_EQ(crop.size.height, 0.5);
}

}  // namespace

namespace {

class ScanResultMenuTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        TDXClientEnv::setOffline(false);
    }
    std::shared_ptr<TDXVCScanResult> openResult(const std::string& text) {
        auto result = std::make_shared<TDXVCScanResult>();
        result->scanResultType = 7;
        result->text = text;
        nav->pushViewController(result, false);
        settle();
        return result;
    }
    // Opens the picker from the menu and hands back what it was opened with.
    std::shared_ptr<TDXViewController> forwardPicker(TDXVCScanResult& result) {
        result.showMenu();
        settle();
        result.btnClick(TDXVCScanResult::kTagForward);
        settle();
        auto shown = result.presentedViewController();
        if (!shown) shown = nav->presentedViewController();
        return std::dynamic_pointer_cast<TDXViewController>(shown);
    }
    static void choose(TDXViewController& picker, bool cancelled,
                       std::vector<std::shared_ptr<TDXData>> chosen) {
        using Picked = std::function<void(bool, const std::vector<std::shared_ptr<TDXData>>&)>;
        auto* block = std::any_cast<Picked>(&picker.mDicParam->at("block"));
        ASSERT_TRUE(block);
        (*block)(cancelled, chosen);
    }
    // The last text the HUD showed; it may have faded by the time the screens settle.
    static std::string hud() { return TDXHUD::sharedView()->stringLabel()->text(); }
    void confirm() {
        settle();
        auto* ok = driver->findByAccessibilityLabel("确定");
        ASSERT_TRUE(ok);
        driver->tap(ok);
        settle();
    }
};

TEST_F(ScanResultMenuTest, TheMenuCopiesTheTextOrClosesItself) {
    auto result = openResult("鱼汛 07:00");
    auto menu = result->alertView();
    ASSERT_EQ(menu->subviews().size(), 3u);
    const char* titles[] = {"复制", "转发", "取消"};
    for (int i = 0; i < 3; ++i) {
        auto* b = dynamic_cast<pf::UIButton*>(menu->subviews()[i].get());
        ASSERT_TRUE(b);
        EXPECT_EQ(b->tag(), TDXVCScanResult::kTagCopy + i);
        EXPECT_EQ(b->titleForState(pf::UIControlStateNormal).value_or(""), titles[i]);
        EXPECT_EQ(b->frame().origin.y, 40.0 * i);
    }
    pf::UIPasteboard::generalPasteboard().setString("");
    result->showMenu();
    settle();
    EXPECT_TRUE(TDXAlertView::sharedView()->isShowing());
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "qr35_scan_result_menu.png").string());
    result->btnClick(TDXVCScanResult::kTagCancel);
    settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    EXPECT_EQ(pf::UIPasteboard::generalPasteboard().string(), "");
    result->showMenu();
    settle();
    result->btnClick(TDXVCScanResult::kTagCopy);
    settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    EXPECT_EQ(pf::UIPasteboard::generalPasteboard().string(), "鱼汛 07:00");
}

TEST_F(ScanResultMenuTest, ForwardingAsksThenSendsTheTextToEveryChoice) {
    auto result = openResult("鱼汛 07:00");
    auto picker = forwardPicker(*result);
    ASSERT_TRUE(picker);
    const auto& p = *picker->mDicParam;
    EXPECT_EQ(std::any_cast<int>(p.at("maxSelCount")), 9);
    EXPECT_FALSE(std::any_cast<bool>(p.at("isSelfConsider")));
    EXPECT_TRUE(std::any_cast<bool>(p.at("needSelRoom")));
    EXPECT_TRUE(std::any_cast<bool>(p.at("isMulti")));

    // Cancelled: the picker closes and nothing goes out.
    const size_t before = engine->posted.size();
    choose(*picker, true, {});
    settle();
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(engine->posted.size(), before);

    // A room first: the room wording; the text goes to the room and to the player.
    picker = forwardPicker(*result);
    ASSERT_TRUE(picker);
    auto room = TDXData::init<TDXDataRoom>();
    room->code = 0x7700;
    room->setRoomName("钓友群");
    auto player = TDXData::init<TDXDataPlayer>();
    player->playerCode = 0x7701;
    choose(*picker, false, {room, player});
    settle();
    EXPECT_TRUE(driver->findByTextContaining("确定转发消息到群‘钓友群’"));
    EXPECT_EQ(engine->posted.size(), before);
    confirm();
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(engine->posted.size() - before, 2u) << "one send per receiver";
    // The sends were refused: the failure shows and the screen closes all the same.
    settle();
    EXPECT_EQ(hud(), "发送失败！");
    EXPECT_NE(topClass(), "TDXVCScanResult");

    // Accepted this time.
    engine->script(engine->posted.back().cmd, {{0, {}}});
    result = openResult("鱼汛 07:00");
    picker = forwardPicker(*result);
    ASSERT_TRUE(picker);
    choose(*picker, false, {player});
    confirm();
    settle();
    EXPECT_EQ(hud(), "转发成功");
    EXPECT_NE(topClass(), "TDXVCScanResult");
}

TEST_F(ScanResultMenuTest, PlayersAloneAreCountedInTheQuestion) {
    auto result = openResult("x");
    auto picker = forwardPicker(*result);
    ASSERT_TRUE(picker);
    std::vector<std::shared_ptr<TDXData>> chosen;
    for (uint64_t c : {0x7701u, 0x7702u, 0x7703u}) {
        auto p = TDXData::init<TDXDataPlayer>();
        p->playerCode = c;
        chosen.push_back(p);
    }
    choose(*picker, false, chosen);
    settle();
    EXPECT_TRUE(driver->findByTextContaining("确定转发消息给选中的3个人"));
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "qr35_scan_result_forward.png").string());
}

}  // namespace
