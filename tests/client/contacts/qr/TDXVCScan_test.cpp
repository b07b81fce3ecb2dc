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
#include "client/widgets/TDXAlertView.h"
#include "platform/device/device.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/media/video/CameraSource.h"
#include "platform/ui/UIControl.h"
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
