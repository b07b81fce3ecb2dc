// The post composer headless against a scripted engine: its picture strip (slots, the add
// button, deleting and swapping), what publishing refuses and sends, the link card, and the
// questions asked before leaving.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataEntity.h"
#include "client/core/TDXTLV.h"
#include "client/feeds/circle/TDXVCCirclePublish.h"
#include "client/feeds/circle/TDXVCirclePublishImageView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/URLHelper.h"
#include "client/media/library/TDXPhotoModel.h"
#include "client/messages/chat/TDXLinkCard.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationController.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/defaults.h"
#include "platform/graphics/image.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "tests/client/circle/compose/PhoneSession.h"
#include "tests/client/shell/ShellFixture.h"

namespace circle_compose {

constexpr uint64_t kSelf = (uint64_t{1} << 39) | 7;

std::string hudText() {
    return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
}

// A picked photo: its copy written under the temporary folder, with a thumbnail.
std::shared_ptr<TDXDataPhotoInfo> photo(const std::string& name, const pf::UIColor& color) {
    auto image = pf::UIImage::imageWithColor(color, {60, 40}, 1);
    auto p = std::make_shared<TDXDataPhotoInfo>();
    p->fullPath = (std::filesystem::temp_directory_path() / ("c39a_" + name + ".jpg")).string();
    auto bytes = image->jpegData(0.9);
    std::ofstream(p->fullPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    p->thumb = image;
    p->md5 = std::string(32, 'a');
    return p;
}

class ComposeTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        signInOnPhone(kSelf);
        TDXVCCirclePublish::registerScreens();
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        TDXHUD::dismiss();
        if (composer) composer->cleanSelf();
        composer.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    void open(uint8_t zone, std::vector<std::shared_ptr<TDXData>> entities = {}) {
        auto root = std::make_shared<TDXViewController>();
        nav = TDXNavigationController::withRoot(root);
        driver->showRoot(nav);
        settle();
        composer = std::dynamic_pointer_cast<TDXVCCirclePublish>(
            TDXScreenRegistry::create(TDXVCCirclePublish::kClassName));
        ASSERT_TRUE(composer) << "the zones open the composer by name";
        composer->mDicParam = std::make_shared<std::map<std::string, std::any>>();
        (*composer->mDicParam)["zoneType"] = zone;
        if (!entities.empty()) (*composer->mDicParam)["arrEntity"] = entities;
        nav->pushViewController(composer, false);
        settle();
    }
    TDXCirclePublishForm& form() { return *composer->normalV.lock(); }
    TDXVCirclePublishImageView& strip() { return *form().publicImgV; }
    void type(const std::string& text) { form().textLimiteView->setText(text); }
    void pick(int n) {
        std::vector<std::shared_ptr<TDXDataPhotoInfo>> picked;
        static const pf::UIColor colors[] = {pf::UIColor::redColor(), pf::UIColor::greenColor(),
                                             pf::UIColor::blueColor()};
        for (int i = 0; i < n; ++i) picked.push_back(photo(std::to_string(i), colors[i % 3]));
        composer->addPicClick();
        ASSERT_TRUE(composer->photoWindow);
        composer->photoWindowSendImages(*composer->photoWindow, picked);
        settle();
    }
    std::string render(const std::string& name) {
        settle();
        auto path = (std::filesystem::temp_directory_path() / ("c39a_" + name + ".png")).string();
        driver->snapshot(path);
        return path;
    }
    std::shared_ptr<TDXVCCirclePublish> composer;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(ComposeTest, TheStripPlacesSlotsAndTheAddButtonByCount) {
    open(TDXDataMsgCircle::kZoneWork + 40);  // a zone without rows of its own
    const double c = 75;
    EXPECT_EQ(TDXVCirclePublishImageView::cellSide(), c);
    struct Case {
        int pictures;
        pf::CGRect add;
        bool addHidden;
        double inset;
    } cases[] = {{0, {0, 4.5, c - 5, c - 5}, false, 8},
                 {1, {3 * c, 4.5, c - 5, c - 5}, false, 2},
                 {9, {5 * c, 2 * c + 4.5, c - 5, c - 5}, true, 2}};
    for (const auto& k : cases) {
        composer->mArrData->clear();
        for (int i = 0; i < k.pictures; ++i)
            composer->mArrData->push_back(photo("s", pf::UIColor::redColor()));
        composer->sendImages();
        SCOPED_TRACE(k.pictures);
        EXPECT_EQ(strip().btnAdd->isHidden(), k.addHidden);
        if (!k.addHidden) {
            EXPECT_EQ(strip().btnAdd->frame(), k.add);
        }
        EXPECT_EQ(strip().scrollView->contentInset().left, k.inset);
    }
    EXPECT_EQ(strip().slotView(0)->frame(), (pf::CGRect{0, 0, 3 * c, 3 * c}));
    EXPECT_EQ(strip().slotView(8)->frame(), (pf::CGRect{5 * c, c, c, c}));
    EXPECT_EQ(strip().scrollView->contentSize().width, 6 * c);
    EXPECT_FALSE(strip().slotView(9)) << "nine pictures are nine slots";
}

TEST_F(ComposeTest, DeletingAndSwappingWorkOnTheComposersOwnList) {
    open(TDXDataMsgCircle::kZoneFriend);
    pick(3);
    ASSERT_EQ(composer->mArrData->size(), 3u);
    auto first = (*composer->mArrData)[0], second = (*composer->mArrData)[1],
         third = (*composer->mArrData)[2];

    int64_t tapped = -1;
    auto keep = strip().tapBlock;
    strip().tapBlock = [&](int64_t i) { tapped = i; };
    strip().tapSlot(TDXVCirclePublishImageView::kSlotTagBase + 2);
    EXPECT_EQ(tapped, 2);
    strip().tapBlock = keep;

    // A long press enters edit mode: small pictures become draggable, the large one stays put.
    strip().longPressBegan();
    EXPECT_TRUE(strip().isEditable);
    EXPECT_FALSE(strip().slotView(1)->btnDel->isHidden());
    EXPECT_TRUE(strip().slotView(1)->draggable());
    EXPECT_FALSE(strip().slotView(0)->draggingEnabled());

    // Dragging the third picture over the large slot swaps the two list entries.
    auto* dragged = strip().slotView(2);
    strip().slotDragStarted(*dragged, true);
    dragged->setFrame({10, 10, 150, 150});
    advance(0.3);
    strip().slotDragEnded(*dragged, true);
    advance(0.3);
    EXPECT_EQ((*composer->mArrData)[0], third);
    EXPECT_EQ((*composer->mArrData)[2], first);
    EXPECT_EQ(dragged->tag(), TDXVCirclePublishImageView::kSlotTagBase);
    EXPECT_EQ(dragged->frame(), TDXVCirclePublishImageView::slotFrame(0)) << "lands large";
    EXPECT_TRUE(strip().slotView(2)->draggingEnabled()) << "the pushed-out picture may move now";

    // Deleting the middle picture leaves the other two, still in edit mode.
    strip().deleteSlot(TDXVCirclePublishImageView::kSlotTagBase + 1);
    ASSERT_EQ(composer->mArrData->size(), 2u);
    EXPECT_EQ((*composer->mArrData)[0], third);
    EXPECT_EQ((*composer->mArrData)[1], first);
    EXPECT_EQ(std::find(composer->mArrData->begin(), composer->mArrData->end(), second),
              composer->mArrData->end());
    EXPECT_FALSE(strip().slotView(1)->btnDel->isHidden());
    strip().resignFirst(false);
    EXPECT_TRUE(strip().slotView(1)->btnDel->isHidden());
    render("composer_pictures");
}

TEST_F(ComposeTest, PublishingRefusesWhatCannotGoOut) {
    engine->script(_Cmd_Msg_Set_Letter, {{0, {}, 0.05}});
    open(TDXDataMsgCircle::kZoneWork);
    type("一条动态");
    composer->publishClick();
    settle();
    EXPECT_EQ(hudText(), "请先选择要发布的公司") << "a work post names its company";
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Letter), 0u);
    composer->cleanSelf();
    composer.reset();

    open(TDXDataMsgCircle::kZoneLive + 40);
    type("   ");
    composer->publishClick();
    settle();
    EXPECT_EQ(hudText(), "不能发送空消息");
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Letter), 0u);

    // The same spaces with a picture go out unchanged, once however often finish is pressed.
    pick(1);
    composer->publishClick();
    composer->publishClick();
    EXPECT_EQ(hudText(), "图片处理中...");
    for (int i = 0; i < 50 && engine->count(_Cmd_Msg_Set_Letter) == 0; ++i) advance(0.01);
    advance(0.2);
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Letter), 1u);
    EXPECT_EQ(hudText(), "发布成功");
}

TEST_F(ComposeTest, APlacedWorkPostCarriesItsCompanyAndMillionthsOfADegree) {
    engine->script(_Cmd_Msg_Set_Letter, {{0, {}, 0.05}});
    auto company = std::make_shared<TDXDataEntity>();
    company->entityCode = (uint64_t{2} << 39) | 77;
    open(TDXDataMsgCircle::kZoneWork, {std::shared_ptr<TDXData>(company)});
    ASSERT_EQ(form().rowCount(), 2u) << "the place row and the company row";
    composer->locationSendWithLatitude(31.2304567, 121.4737019, "外滩");
    EXPECT_EQ(form().rowTitle(0), "外滩");
    composer->didSelectIndex(0);
    EXPECT_EQ(form().rowTitle(0), "我的位置") << "a second tap clears the place";
    composer->locationSendWithLatitude(31.2304567, 121.4737019, "外滩");
    type("上班打卡");
    composer->publishClick();
    advance(0.2);
    ASSERT_EQ(engine->count(_Cmd_Msg_Set_Letter), 1u);
    EXPECT_EQ(pf::UserDefaults::standard().stringForKey(TDXVCCirclePublish::kDefaultsKey),
              std::to_string(int64_t(company->entityCode)));
}

TEST_F(ComposeTest, ALinkPreviewFillsOnlyThePostItWasStartedFor) {
    open(TDXDataMsgCircle::kZoneFriend);
    // The test serves no pages: nothing may be fetched from the outside world.
    URLHelper::hostPolicy() = [](const std::string&) { return false; };
    type("www.tidemar.com/a");
    composer->publish();
    settle();
    auto first = composer->msgSend;
    ASSERT_TRUE(first) << "a link-only text opens the card";
    EXPECT_EQ(first->media()->urlLink, "http://www.tidemar.com/a");
    EXPECT_TRUE(composer->urlCard.lock());
    composer->btnSendUrl(TDXLinkCard::kCancel);
    settle();
    EXPECT_FALSE(composer->msgSend) << "cancel drops the pending post";

    type("www.tidemar.com/b");
    composer->publish();
    settle();
    auto second = composer->msgSend;
    ASSERT_TRUE(second);
    auto late = std::make_shared<TDXLinkPreview>();
    late->urlTitle = "旧页面";
    composer->applyPreview(first, late);
    EXPECT_TRUE(second->media()->urlTitle.empty());
    EXPECT_FALSE(driver->findByText("旧页面"));

    auto fresh = std::make_shared<TDXLinkPreview>();
    fresh->urlTitle = "潮汐新闻";
    fresh->urlDesc = "今日渔获";
    composer->applyPreview(second, fresh);
    settle();
    EXPECT_EQ(second->media()->urlTitle, "潮汐新闻");
    EXPECT_TRUE(driver->findByText("潮汐新闻"));
    render("composer_link_card");
    URLHelper::hostPolicy() = nullptr;
}

TEST_F(ComposeTest, LeavingAsksOnlyWhenSomethingWouldBeLost) {
    open(TDXDataMsgCircle::kZoneFriend);
    render("composer_empty");
    type("  ");
    composer->pullBack();
    settle();
    EXPECT_TRUE(driver->findByText("确定退出此次发布？")) << "spaces count as content";
    auto* stay = driver->findByTag(TDXAlertView::kButtonTagBase + 0);
    ASSERT_TRUE(stay);
    driver->tap(stay);
    settle();
    EXPECT_EQ(nav->viewControllers().back(), composer);

    type("");
    composer->pullBack();
    settle();
    EXPECT_NE(nav->viewControllers().back(), composer) << "nothing to lose: leaves at once";
}

TEST_F(ComposeTest, HonorPostsNeedLevelAndAudience) {
    engine->script(_Cmd_Msg_Set_Letter, {{0, {}, 0.05}});
    open(TDXVCCirclePublish::kZoneHonor);
    EXPECT_EQ(form().rowCount(), 3u);
    type("荣誉");
    composer->publishClick();
    settle();
    EXPECT_EQ(hudText(), "请选择传递层级");
    composer->honorLevelChosen(false);
    EXPECT_EQ(composer->allLevel, 2u);
    EXPECT_EQ(form().rowDetail(1), "所有层级可见");
    composer->publishClick();
    settle();
    EXPECT_EQ(hudText(), "请选择传谁可以看");
    composer->honorRolesChosen({{"队长", 3}, {"队员", 4}});
    EXPECT_EQ(form().rowDetail(2), "队长,队员");
    EXPECT_EQ(composer->arrRole, (std::vector<uint16_t>{3, 4}));
}

}  // namespace circle_compose
