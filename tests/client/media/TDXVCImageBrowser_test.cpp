// The full-screen image browser: the counter, deleting pages with the deleted picture's own
// identity, closing with the last page or a tap, the full-size button of a message whose
// full-size picture is on the server, the engine's progress on the ring, media records pulled
// into the browser's own copies, and the long-press menu: reading a QR code through the scan
// dispatcher, saving to the phone and forwarding a chat picture to fish friends; and the large
// profile picture of an account, a player or a room, fetched once onto the only page.
#include "client/media/browser/TDXVCImageBrowser.h"

#include <gtest/gtest.h>

#include "client/contacts/qr/QRCodeGenerator.h"
#include "client/contacts/qr/TDXVCScan.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/TDXMediaScreens.h"
#include "client/media/browser/TDXVCircleProgress.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMediaTag.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/graphics/image.h"
#include "platform/ui/UILabel.h"
#include "tests/client/media/MediaFixture.h"

namespace {

class ImageBrowserTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        root = std::make_shared<pf::UIViewController>();
        driver->showRoot(root);
        browser = std::make_shared<TDXVCImageBrowser>();
    }
    void TearDown() override {
        browser->cleanSelf();
        TDXVCImageBrowser::qrScanner() = nullptr;
        MediaTest::TearDown();
    }
    void login() {
        TDXLoginAccount account;
        account.accountCode = 1001;
        TDXClientEnv::setLoginAccount(account);
        TDXClientEnv::setOffline(false);
    }
    std::shared_ptr<TDXDataMsg> pictureMsg(uint64_t code, bool hasRaw) {
        auto msg = TDXData::init<TDXDataMsg>();
        msg->msgCode = code;
        auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0);
        auto jpeg = colour(0, 0.5, 1)->jpegData(0.9);
        media->mediaData = std::make_shared<const TDXBytes>(jpeg.begin(), jpeg.end());
        media->hasRaw = hasRaw;
        msg->setMedia(media);
        return msg;
    }
    TDXPhotoView* currentPage() {
        auto item = browser->swipeView()->itemViewAtIndex(browser->swipeView()->currentItemIndex());
        return item ? dynamic_cast<TDXPhotoView*>(item->viewWithTag(TDXVCImageBrowser::kPageTag))
                    : nullptr;
    }
    // Long-presses the page on show and picks a row of the menu.
    void menu(const std::string& row) {
        auto* page = currentPage();
        ASSERT_TRUE(page);
        browser->photoViewLongTap(*page);
        settle();
        auto* item = driver->findByText(row);
        ASSERT_TRUE(item) << row;
        ASSERT_TRUE(driver->tap(item));
        driver->runUntilIdle();
        settle();
    }
    static std::string hudText() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    static std::shared_ptr<pf::UIImage> colour(double r, double g, double b) {
        return pf::UIImage::imageWithColor(pf::UIColor{r, g, b, 1}, {40, 30});
    }
    std::shared_ptr<pf::UIViewController> root;
    std::shared_ptr<TDXVCImageBrowser> browser;
};

TEST_F(ImageBrowserTest, DeletingReportsEachPagesOwnPictureAndTheLastPageCloses) {
    browser->images = {colour(1, 0, 0), colour(0, 1, 0), colour(0, 0, 1)};
    const auto md5 = [&](size_t i) {
        return TDXDataMedia::getMediaMD5(browser->images[i]->jpegData(1.0));
    };
    const std::string red = md5(0), green = md5(1), blue = md5(2);
    std::vector<std::pair<int64_t, std::string>> deleted;
    browser->isCanBeDeleted = true;
    browser->currentPhotoIndex = 2;
    browser->deleteBlockWithMd5 = [&](int64_t i, const std::string& m) {
        deleted.emplace_back(i, m);
    };
    browser->show();
    settle();
    EXPECT_EQ(browser->lblPage()->text(), "3/3");
    snapshot("tdx_image_browser");

    ASSERT_TRUE(driver->tap(browser->btnDelete()));
    EXPECT_EQ(browser->lblPage()->text(), "2/2");
    browser->swipeView()->scrollToItemAtIndex(0, 0);
    browser->deleteClick();  // the first page: red
    browser->deleteClick();  // now the only page: green, not the element left at index 0
    settle();
    const std::vector<std::pair<int64_t, std::string>> expected{{2, blue}, {0, red}, {0, green}};
    EXPECT_EQ(deleted, expected);
    EXPECT_FALSE(browser->view()->superview());
    EXPECT_FALSE(browser->parentViewController());
}

TEST_F(ImageBrowserTest, ASingleTapClosesWithAFade) {
    browser->images = {colour(1, 1, 0)};
    browser->show();
    settle();
    ASSERT_TRUE(driver->tapAt({180, 300}));
    advance(0.35);
    EXPECT_TRUE(browser->view()->superview());
    advance(0.5);
    EXPECT_FALSE(browser->view()->superview());
}

TEST_F(ImageBrowserTest, AMessageWithAFullSizePictureOnTheServerOffersAndPullsIt) {
    TDXLoginAccount account;
    account.accountCode = 1001;
    TDXClientEnv::setLoginAccount(account);
    TDXClientEnv::setOffline(false);
    auto msg = TDXData::init<TDXDataMsg>();
    msg->msgCode = 77;
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0);
    auto jpeg = colour(0, 0.5, 1)->jpegData(0.9);
    media->mediaData = std::make_shared<const TDXBytes>(jpeg.begin(), jpeg.end());
    media->hasRaw = true;
    msg->setMedia(media);
    browser->mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(
        std::vector<std::shared_ptr<TDXData>>{msg});
    browser->show();
    settle();
    EXPECT_EQ(browser->pageAt(0)->code, 77u);
    EXPECT_EQ(browser->pageAt(0)->image->pixelWidth(), 40);
    ASSERT_FALSE(browser->btnRaw()->isHidden());
    const size_t before = engine->count(_Cmd_Msg_Get_Media);
    ASSERT_TRUE(driver->tap(browser->btnRaw()));
    driver->runUntilIdle();
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Media), before + 1);
    EXPECT_TRUE(browser->btnRaw()->isHidden());
}

TEST_F(ImageBrowserTest, TheRingFollowsTheEnginesProgressOnlyForTheMessageOnShow) {
    login();
    auto msg = pictureMsg(77, false);
    browser->mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(
        std::vector<std::shared_ptr<TDXData>>{msg});
    browser->show();
    settle();
    auto* ring = browser->progressBar();
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isHidden());
    const auto push = [&](uint64_t code, uint32_t progress) {
        auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0);
        media->msgCode = code;
        media->progress = progress;
        postNotification("Notification_MSG_Chat", media);
        driver->runUntilIdle();
    };
    push(99, 50);
    EXPECT_TRUE(ring->isHidden()) << "a message not in the list";
    push(77, 40);
    EXPECT_FALSE(ring->isHidden());
    EXPECT_DOUBLE_EQ(ring->progress(), 0.4);
    push(77, 30);
    EXPECT_DOUBLE_EQ(ring->progress(), 0.4) << "the ring does not go back";
    snapshot("med_image_browser_ring");
    push(77, 100);
    EXPECT_TRUE(ring->isHidden());
    EXPECT_EQ(msg->progressValue, 100u);
}

TEST_F(ImageBrowserTest, MediaRecordsArePulledIntoTheBrowsersOwnCopies) {
    login();
    auto tag = TDXData::init<TDXDataMediaTag>();
    tag->code = 5;
    tag->mediaClass = TDXDataMedia::kPicture;
    tag->mD5_32 = std::string(32, 'a');
    browser->mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(
        std::vector<std::shared_ptr<TDXData>>{tag});
    browser->show();
    settle();
    ASSERT_EQ(browser->mediaTags().size(), 1u);
    EXPECT_NE(browser->mediaTags()[0], tag);
    EXPECT_EQ(browser->pageAt(0)->code, 5u);
    EXPECT_TRUE(browser->pageAt(0)->image) << "the stand-in picture until pulled";

    auto other = TDXData::init<TDXDataMediaTag>();
    other->mD5_32 = std::string(32, 'b');
    other->progress = 50;
    postNotification("Notification_Media_Photo", other);
    driver->runUntilIdle();
    EXPECT_TRUE(browser->progressBar()->isHidden()) << "a record not in the list";
    auto progress = TDXData::init<TDXDataMediaTag>();
    progress->mD5_32 = tag->mD5_32;
    progress->progress = 60;
    postNotification("Notification_Media_Photo", progress);
    driver->runUntilIdle();
    EXPECT_FALSE(browser->progressBar()->isHidden());
    EXPECT_DOUBLE_EQ(browser->progressBar()->progress(), 0.6);
    EXPECT_EQ(tag->progress, 0u) << "the opener's record is untouched";
}

TEST_F(ImageBrowserTest, ALongPressReadsAQRCodeThroughTheScanDispatcher) {
    TDXVCScan::registerScreens();
    auto home = std::make_shared<TDXViewController>();
    auto nav = std::make_shared<TDXNavigationController>(home);
    driver->showRoot(nav);
    auto code = QRCodeGenerator::qrImageForString("tidemar test note", std::nullopt, 300);
    ASSERT_TRUE(code);
    browser->images = {colour(0.3, 0.3, 0.3), code};
    browser->show();
    settle();

    menu("扫描二维码");
    EXPECT_EQ(hudText(), "不是有效的二维码！");
    EXPECT_TRUE(browser->view()->superview()) << "the browser stays";
    TDXHUD::dismiss();

    browser->swipeView()->scrollToItemAtIndex(1, 0);
    settle();
    snapshot("med_image_browser_qr");
    menu("扫描二维码");
    EXPECT_FALSE(browser->view()->superview()) << "a code taken closes the browser";
    EXPECT_TRUE(driver->findByTextContaining("tidemar test note"));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(ImageBrowserTest, SavingAndForwardingWhatTheLongPressedPageShows) {
    login();
    browser->images = {colour(0.9, 0.2, 0.2)};
    browser->show();
    settle();
    menu("保存到手机");
    EXPECT_EQ(hudText(), "保存成功");
    EXPECT_EQ(pf::PHPhotoLibrary::sharedPhotoLibrary().albums().size() > 0, true);
    TDXHUD::dismiss();
    browser->cleanSelf();

    // A chat picture is forwarded as the message it is, to the players chosen.
    auto player = TDXData::init<TDXDataPlayer>();
    player->playerCode = 4242;
    TDXScreenRegistry::registerClass("TDXVCSelectPlayer",
                                     [] { return std::make_shared<TDXViewController>(); });
    browser = std::make_shared<TDXVCImageBrowser>();
    auto msg = pictureMsg(88, false);
    browser->mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(
        std::vector<std::shared_ptr<TDXData>>{msg});
    browser->show();
    settle();
    menu("发送给鱼友");
    EXPECT_EQ(browser->view()->alpha(), 0) << "hidden while the picker shows";
    auto picker = std::dynamic_pointer_cast<TDXViewController>(root->presentedViewController());
    ASSERT_TRUE(picker && picker->mDicParam);
    auto block =
        std::any_cast<TDXVCChat::PickerBlock>(picker->mDicParam->at(TDXVCChat::kPickerBlock));
    const size_t before = engine->posted.size();
    block(false, {player});
    driver->runUntilIdle();
    settle();
    ASSERT_GT(engine->posted.size(), before) << "the message is forwarded";
    EXPECT_EQ(browser->view()->alpha(), 1) << "the browser comes back";
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ImageBrowserTest, AMemoryWarningDropsThePicturesOfDistantPagesOnly) {
    for (int i = 0; i < 10; ++i) browser->images.push_back(colour(0.1 * i, 0.2, 0.3));
    browser->currentPhotoIndex = 5;
    browser->show();
    settle();
    browser->didReceiveMemoryWarning();
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(bool(browser->pageAt(i)->image), i >= 4 && i <= 6) << i;
}

// The profile picture comes through the display texts' element-picture source: asked once, with
// the ring at 0.2 meanwhile; the answer's picture, else the display text's icon, fills the page,
// and a failure is told in the development running mode only.
TEST_F(ImageBrowserTest, AProfilePictureIsFetchedOnceOntoTheOnlyPage) {
    auto& source = TDXDataText::sources().elementImage;
    const auto saved = source;
    auto& theme = TDXThemeConfig::sharedInstance();
    const uint8_t mode = theme.runingMode();
    struct Ask {
        uint64_t code;
        uint8_t getType;
        uint32_t dlType;
        bool sign;
        uint8_t style;
    };
    std::vector<Ask> asks;
    std::function<void(std::optional<TDXNameSources::Image>, const TDXDataErrorPtr&)> answer;
    source = [&](uint64_t code, uint8_t getType, uint32_t dlType, bool sign, uint8_t style,
                 auto done) {
        asks.push_back({code, getType, dlType, sign, style});
        answer = done;
    };
    auto picture = colour(0.9, 0.2, 0.2)->jpegData(0.9);
    auto player = TDXData::init<TDXDataPlayer>();
    player->playerCode = 4242;
    auto account = TDXData::init<TDXDataAccount>();
    account->account = std::make_shared<TDXLModeAccount>();
    account->account->accountCode = 5151;
    auto room = TDXData::init<TDXDataRoom>();
    room->code = 6161;
    auto failure = std::make_shared<TDXDataError>();
    failure->errStatus = 0x10067;
    failure->setErrDesc("网络不给力");
    const struct {
        std::shared_ptr<TDXData> element;
        uint64_t code;
        bool ok;
        bool bytes;
        uint8_t mode;
    } cases[] = {{player, 4242, true, true, 1},
                 {account, 5151, false, false, 0},
                 {room, 6161, false, false, 1},
                 {account, 5151, true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TDXHUD::dismiss();
        asks.clear();
        theme.setRuningMode(c.mode);
        browser = std::make_shared<TDXVCImageBrowser>();
        browser->mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(
            std::vector<std::shared_ptr<TDXData>>{c.element, player});
        browser->show();
        settle();
        ASSERT_EQ(browser->pageCount(), 1u);
        ASSERT_EQ(asks.size(), 1u) << "every page request waits for the one fetch";
        EXPECT_EQ(asks[0].code, c.code);
        EXPECT_EQ(asks[0].getType, 3);
        EXPECT_EQ(asks[0].dlType, 256u);
        EXPECT_FALSE(asks[0].sign);
        EXPECT_EQ(asks[0].style, 1);
        EXPECT_FALSE(browser->progressBar()->isHidden());
        EXPECT_NEAR(browser->progressBar()->progress(), 0.2, 1e-6);
        EXPECT_FALSE(browser->isLoadImage);
        auto stand = browser->pageAt(0)->image;

        std::optional<TDXNameSources::Image> got;
        if (c.bytes)
            got = TDXNameSources::Image{
                nullptr, std::string(),
                std::make_shared<const TDXBytes>(picture.begin(), picture.end())};
        answer(got, c.ok ? std::make_shared<TDXDataError>() : failure);
        advance(0.3);
        EXPECT_TRUE(browser->isLoadImage);
        EXPECT_TRUE(browser->progressBar()->isHidden());
        auto shown = browser->pageAt(0)->image;
        ASSERT_TRUE(shown);
        EXPECT_NE(shown, stand);
        EXPECT_EQ(shown->pixelWidth() == 40, c.bytes) << "the answer's picture or the icon";
        EXPECT_EQ(hudText() == "网络不给力", !c.ok && c.mode == 0);
        if (c.bytes) snapshot("med_image_browser_profile");
        // Later page requests ask no more.
        browser->loadCurrentImage(0, false);
        EXPECT_EQ(asks.size(), 1u);
        browser->dismiss(false);
    }

    // A player's large picture opened by class name, with the player as the screen's data.
    asks.clear();
    TDXMediaScreens::registerScreens();
    auto byName = TDXScreenRegistry::create("TDXVCImageBrowser");
    std::dynamic_pointer_cast<TDXViewController>(byName)->aData = player;
    root->presentViewController(byName, false, nullptr);
    settle();
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].code, 4242u);
    browser = std::dynamic_pointer_cast<TDXVCImageBrowser>(byName);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->pageCount(), 1u);
    answer(std::nullopt, failure);
    advance(0.3);
    EXPECT_TRUE(browser->isLoadImage);
    browser->dismiss(false);
    settle();
    EXPECT_FALSE(root->presentedViewController());
    theme.setRuningMode(mode);
    source = saved;
}

}  // namespace
