#include "client/games/pictures/diagram/TDXVDiagramView.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXTLV.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "client/games/pictures/diagram/TDXDiagramPictureModel.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/approot.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

using namespace pf;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<UIImage> solid(const char* hex, CGSize size = {10, 10}) {
    return UIImage::imageWithColor(colorWithARGBString(hex), size);
}

// A model whose load the test answers by hand.
class FakePicture : public TDXDiagramPictureModel {
public:
    explicit FakePicture(int32_t type) : type_(type) {}
    int32_t pictureType() const override { return type_; }
    uint64_t playerCode() const override { return 7; }
    void loadData(std::function<void(bool)> completion) override {
        ++loads;
        pending = std::move(completion);
    }
    bool isError() override { return type_ == 256 ? list.empty() : main == nullptr; }
    std::shared_ptr<UIImage> imgOmenMain() override { return main; }
    std::shared_ptr<UIImage> imgOmenOther() override { return other; }
    std::vector<std::shared_ptr<UIImage>> images() override { return list; }
    void answer(bool ok) {
        if (pending) pending(ok);
    }

    int loads = 0;
    std::function<void(bool)> pending;
    std::shared_ptr<UIImage> main, other;
    std::vector<std::shared_ptr<UIImage>> list;

private:
    int32_t type_;
};

// A model that draws its pictures with the drawer from records of its own.
class DrawnPicture : public TDXDiagramPictureModel {
public:
    DrawnPicture(int32_t type, std::shared_ptr<const TDXTLV> omen) : type_(type), omen_(omen) {}
    int32_t pictureType() const override { return type_; }
    uint64_t playerCode() const override { return 7; }
    void loadData(std::function<void(bool)> completion) override {
        result_ = TDXPictureDrawer::imageWithPictureType(type_, omen_, nullptr, {});
        completion(!result_.empty());
    }
    bool isError() override { return imgOmenMain() == nullptr; }
    std::shared_ptr<UIImage> imgOmenMain() override {
        return result_.image(TDXPictureResult::kMain);
    }
    std::shared_ptr<UIImage> imgOmenOther() override {
        return result_.image(TDXPictureResult::kOther);
    }
    std::vector<std::shared_ptr<UIImage>> images() override {
        return result_.array.value_or(std::vector<std::shared_ptr<UIImage>>{});
    }

private:
    int32_t type_;
    std::shared_ptr<const TDXTLV> omen_;
    TDXPictureResult result_;
};

class DiagramViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        root = (fs::temp_directory_path() /
                ("tdx_diagram_" + std::to_string(getpid()) + "_" + std::to_string(n++)))
                   .string();
        fs::create_directories(root);
        setAppRoot(root);
        TDXClientEnv::reset();
        TDXBundle::reset();
        TDXThemeConfig::sharedInstance().initStatic();
        TDXHUD::sharedView()->clean();
    }
    void TearDown() override {
        TDXHUD::sharedView()->clean();
        if (view) view->teardown();
        if (screen) screen->cleanSelf();
        view.reset();
        nav.reset();
        screen.reset();
        driver.reset();
        TDXBundle::reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The friends-picture screen's way: the view over the whole screen, its kind, the screen
    // as controller.
    void open(int32_t type, const std::string& profile = "375x667@2", bool withController = true) {
        if (view) view->teardown();
        if (screen) screen->cleanSelf();
        view.reset();
        nav.reset();
        screen.reset();
        driver.reset();  // before the next one, which would otherwise lose its screen profile
        driver = std::make_unique<UITestDriver>(profile);
        screen = std::make_shared<TDXViewController>();
        nav = std::make_shared<UINavigationController>(screen);
        nav->setNavigationBarHidden(true);  // the picture pages run under no bar
        driver->showRoot(nav);
        driver->settle();
        view = TDXVDiagramView::make(UIScreen::mainScreen().bounds());
        view->setPictureType(type);
        if (withController) view->setController(screen);
        screen->view()->addSubview(view);
        view->layoutIfNeeded();
        driver->runUntilIdle();
    }
    UIButton* blessing(int i) {
        return dynamic_cast<UIButton*>(view->viewWithTag(TDXVDiagramView::kTagBlessing + i));
    }
    UIButton* glyph(int i) {
        return dynamic_cast<UIButton*>(blessing(i)->viewWithTag(TDXVDiagramView::kTagGlyph));
    }
    std::string hudText() { return TDXHUD::sharedView()->stringLabel()->text(); }
    UIColor pixel(double x, double y) { return driver->colorAt(CGPoint{x, y}); }
    std::string png(const std::string& name) {
        return (fs::temp_directory_path() / ("tdx_diagram_" + name + ".png")).string();
    }

    std::string root;
    std::unique_ptr<UITestDriver> driver;
    std::shared_ptr<TDXViewController> screen;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<TDXVDiagramView> view;
};

void expectColor(const UIColor& got, const char* hex) {
    UIColor want = colorWithARGBString(hex);
    EXPECT_NEAR(got.red, want.red, 0.02) << hex;
    EXPECT_NEAR(got.green, want.green, 0.02) << hex;
    EXPECT_NEAR(got.blue, want.blue, 0.02) << hex;
}

TEST_F(DiagramViewTest, ALoadShowsTheModelsImagesAndAFailureKeepsThePreviousOnes) {
    open(4);
    view->setupData(nullptr);  // the screen's first call, before any friend page
    EXPECT_EQ(view->dataPicture(), nullptr);

    auto first = std::make_shared<FakePicture>(4);
    first->main = solid("#ff0000");
    first->other = solid("#00ff00");
    view->setupData(first);
    EXPECT_EQ(first->loads, 1);
    EXPECT_EQ(TDXHUD::sharedView()->hudType(), TDXHUD::TypeSpinner);
    first->answer(true);
    EXPECT_EQ(view->contentView()->image(), first->main);
    EXPECT_EQ(view->viewOtherInfos()->image(), first->other);
    EXPECT_EQ(view->viewOtherInfos()->frame(), (CGRect{0, 527, 375, 140}));

    view->setupData(first);  // the model already shown: no reset, no second load
    EXPECT_EQ(first->loads, 1);

    auto broken = std::make_shared<FakePicture>(4);
    view->setupData(broken);
    broken->answer(true);  // drawn, but without a main image
    EXPECT_EQ(TDXHUD::sharedView()->hudType(), TDXHUD::TypeFailure);
    EXPECT_EQ(hudText(), "获取数据失败");
    EXPECT_EQ(view->contentView()->image(), first->main);
    EXPECT_EQ(view->viewOtherInfos()->image(), first->other);
}

TEST_F(DiagramViewTest, OnlyTheCurrentModelsCompletionActs) {
    open(16);
    auto swipedAway = std::make_shared<FakePicture>(16);
    swipedAway->main = solid("#ff0000");
    auto current = std::make_shared<FakePicture>(16);
    current->main = solid("#0000ff");
    view->setupData(swipedAway);
    view->setupData(current);
    current->answer(true);
    swipedAway->answer(true);  // arrives late
    swipedAway->answer(false);
    EXPECT_EQ(view->contentView()->image(), current->main);
    EXPECT_NE(TDXHUD::sharedView()->hudType(), TDXHUD::TypeFailure);
}

TEST_F(DiagramViewTest, BlessingButtonsChooseTheImageAndKeepTheChoiceAcrossLayoutPasses) {
    open(256);
    auto model = std::make_shared<FakePicture>(256);
    for (const char* hex : {"#100000", "#200000", "#300000", "#400000"})
        model->list.push_back(solid(hex));
    view->setupData(model);
    model->answer(true);
    EXPECT_EQ(view->contentView()->image(), model->list[0]);
    EXPECT_TRUE(blessing(0)->isSelected());
    EXPECT_TRUE(glyph(0)->isSelected());

    ASSERT_TRUE(driver->tap(blessing(3)));
    EXPECT_EQ(view->baifuTag(), 3);
    EXPECT_FALSE(blessing(0)->isSelected());
    EXPECT_FALSE(glyph(0)->isSelected());
    EXPECT_TRUE(blessing(3)->isSelected());
    EXPECT_TRUE(glyph(3)->isSelected());
    EXPECT_EQ(view->contentView()->image(), model->list[3]);

    ASSERT_TRUE(driver->tap(blessing(3)));  // already chosen: nothing changes
    EXPECT_EQ(view->baifuTag(), 3);
    EXPECT_TRUE(blessing(3)->isSelected());

    view->setNeedsLayout();
    view->layoutIfNeeded();  // a later pass builds nothing and keeps the choice
    EXPECT_EQ(view->baifuTag(), 3);
    EXPECT_TRUE(blessing(3)->isSelected());
    EXPECT_EQ(view->contentView()->image(), model->list[3]);
    int buttons = 0;
    for (auto& v : view->subviews()) buttons += v->tag() >= 1000 && v->tag() <= 1004;
    EXPECT_EQ(buttons, 5);

    ASSERT_TRUE(driver->tap(blessing(4)));  // beyond the four images: selection only
    EXPECT_EQ(view->baifuTag(), 4);
    EXPECT_EQ(view->contentView()->image(), model->list[3]);

    view->reset();
    EXPECT_EQ(view->baifuTag(), 0);
    EXPECT_TRUE(blessing(0)->isSelected());
    EXPECT_FALSE(blessing(4)->isSelected());
    EXPECT_FALSE(glyph(4)->isSelected());
}

TEST_F(DiagramViewTest, TheLayoutPassSetsEachKindsColourAndFrames) {
    struct Case {
        int32_t type;
        const char* bg;
        CGRect content;
    };
    const CGRect page{0, 0, 375, 667};
    for (const Case& c : {
             Case{1, "#fbf8ef", CGRect{0, 146, 375, 375}},
             Case{4, "#16a8ef", page},
             Case{8, "#eeeeee", page},
             Case{16, "#eeeeee", page},
             Case{32, "#ecebd7", page},
             Case{64, "#ecebd7", page},
             Case{128, "#ffffff", page},
             Case{256, "#627583", CGRect{0, 198, 375, 395}},
             Case{790, "#eeeeee", page},
             Case{791, "#38b273", page},
             Case{792, "#379fd8", page},
             Case{793, "#eeeeee", CGRect{0, 90, 375, 500}},
             Case{4096, "#6a949e", page},
             Case{8192, "#16a8ef", page},
             Case{16384, "#1d2231", page},
             Case{32768, "#fdf9ec", CGRect{0, 104.5, 375, 562.5}},
             Case{12345, "#eeeeee", page},
         }) {
        open(c.type);
        ASSERT_TRUE(view->bgColor().has_value()) << c.type;
        EXPECT_EQ(colorToString(*view->bgColor()), colorToString(colorWithARGBString(c.bg)))
            << c.type;
        EXPECT_EQ(view->contentView()->frame(), c.content) << c.type;
        if (c.type == 8)
            expectColor(pixel(3, 100), "#0d1b3e");  // the star background covers the page
        else
            expectColor(pixel(3, 100), c.bg);  // the page fill
        view->teardown();
    }
}

TEST_F(DiagramViewTest, BlessingsBackdropAndButtonsFollowTheScreen) {
    open(256);
    std::vector<double> xs;
    for (int i = 0; i < 5; ++i) {
        xs.push_back(blessing(i)->frame().origin.x);
        EXPECT_EQ(blessing(i)->frame().origin.y, 158);
    }
    EXPECT_EQ(xs, (std::vector<double>{25, 95, 165, 235, 305}));
    // Buttons sit under the content image view.
    auto& subs = view->subviews();
    size_t content = 0, button = 0;
    for (size_t i = 0; i < subs.size(); ++i) {
        if (subs[i] == view->contentView()) content = i;
        if (subs[i]->tag() == 1004) button = i;
    }
    EXPECT_LT(button, content);
    // Backdrop: the page above the wave band, the wall fill, the black line at T + 88.
    expectColor(pixel(3, 100), "#627583");
    expectColor(pixel(3, 150), "#eae5bb");
    expectColor(pixel(3, 197), "#000000");
    driver->snapshot(png("blessings"));

    open(256, "320x480@2");
    EXPECT_EQ(blessing(0)->frame().origin.y, 90);
    EXPECT_EQ(view->contentView()->frame().origin.y, 130);
    expectColor(pixel(3, 30), "#627583");
    expectColor(pixel(3, 80), "#eae5bb");
    expectColor(pixel(3, 129), "#000000");
}

TEST_F(DiagramViewTest, TheSpendingStripPagesByThePageWidth) {
    open(128);
    auto strip = view->bottomView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->frame(), (CGRect{0, 507, 375, 140}));
    EXPECT_EQ(strip->contentSize(), (CGSize{1125, 140}));
    EXPECT_EQ(view->viewOtherInfos()->superview(), strip.get());
    EXPECT_EQ(view->viewOtherInfos()->frame(), (CGRect{0, 0, 1125, 140}));

    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->bottomView(), strip);  // no second strip

    auto dots = view->pageControl();
    dots->setCurrentPage(2);
    dots->sendActionsForControlEvents(UIControlEventValueChanged);
    driver->settle();
    EXPECT_EQ(strip->contentOffset().x, 750);

    for (auto [rest, page] : {std::pair{1.4, 1}, std::pair{1.5, 2}, std::pair{0.2, 0}}) {
        strip->setContentOffset(CGPoint{rest * 375, 0});
        view->scrollViewDidEndDecelerating(*strip);
        EXPECT_EQ(dots->currentPage(), page) << rest;
    }
    view->reset();
    EXPECT_EQ(strip->contentOffset().x, 0);
    EXPECT_EQ(dots->currentPage(), 0);
}

TEST_F(DiagramViewTest, ASecondPictureShownBeforeTheStripMovesIntoIt) {
    open(128);
    view->teardown();
    view = TDXVDiagramView::make(UIScreen::mainScreen().bounds());
    view->setPictureType(128);
    auto model = std::make_shared<FakePicture>(128);
    model->main = solid("#ffffff");
    model->other = solid("#00ff00", {60, 10});
    model->pending = nullptr;
    view->setupData(model);
    model->answer(true);  // before the first layout pass
    screen->view()->addSubview(view);
    view->layoutIfNeeded();
    EXPECT_EQ(view->viewOtherInfos()->image(), model->other);
    EXPECT_EQ(view->viewOtherInfos()->superview(), view->bottomView().get());
    int strays = 0;
    for (auto& v : view->subviews())
        strays += dynamic_cast<UIImageView*>(v.get()) && v != view->contentView();
    EXPECT_EQ(strays, 0);
}

TEST_F(DiagramViewTest, OnATabletThePageIsCentredAndOutlined) {
    open(256, "768x1024@2");
    const CGRect page = TDXVDiagramView::pageRect();
    EXPECT_EQ(page, (CGRect{177, 128, 414, 768}));
    EXPECT_EQ(view->contentView()->frame(), (CGRect{177, 326, 414, 434}));
    EXPECT_EQ(blessing(0)->frame().origin.x, 177 + (414 - 225) / 6.0);
    UIColor outline = pixel(177.2, 200);
    EXPECT_GT(outline.red - outline.green, 0.25);  // the red page outline, antialiased
    expectColor(pixel(100, 200), "#eeeeee");       // outside the page: the view's own background
    driver->snapshot(png("tablet"));

    open(128, "768x1024@2");
    auto strip = view->bottomView();
    strip->setContentOffset(CGPoint{1.5 * 414, 0});
    view->scrollViewDidEndDecelerating(*strip);
    EXPECT_EQ(view->pageControl()->currentPage(), 2);
}

TEST_F(DiagramViewTest, TheDetailButtonOpensTheEnterpriseDetailsOnlyWithAController) {
    open(793, "375x667@2", false);
    auto detail = view->btnDetail();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->frame(), (CGRect{143.5, 626, 87, 21}));
    EXPECT_EQ(detail->currentTitle(), "企业明细");
    ASSERT_TRUE(driver->tap(detail.get()));
    driver->settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    view->setController(screen);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->btnDetail(), detail);  // built once
    ASSERT_TRUE(driver->tap(detail.get()));
    driver->settle();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto* opened = dynamic_cast<TDXVCStandIn*>(nav->topViewController().get());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->className(), "TDXVCExploitDetail");

    open(793, "320x480@2");
    EXPECT_EQ(view->contentView()->frame(), (CGRect{20, 50, 280, 280 * 4 / 3.0}));
}

TEST_F(DiagramViewTest, DrawnPicturesShowOnTheirPages) {
    auto omen = std::make_shared<TDXTLV>();
    std::vector<uint8_t> tree(56, 0);
    tree[12] = 1;  // word 3: a tree of stage 4
    omen->addTagWithData(TDXOmenTag::Tree, tree);
    std::vector<uint8_t> taste(208, 0);
    for (size_t i = 0; i < 96; ++i) taste[16 + 2 * i] = static_cast<uint8_t>(i * 5);
    omen->addTagWithData(TDXOmenTag::Taste, taste);
    for (int32_t type : {16, 64, 790, 792, 4096, 16384}) {
        open(type);
        auto model = std::make_shared<DrawnPicture>(type, omen);
        view->setupData(model);
        driver->settle();
        ASSERT_TRUE(view->contentView()->image()) << type;
        EXPECT_NE(TDXHUD::sharedView()->hudType(), TDXHUD::TypeFailure) << type;
        driver->snapshot(png("page_" + std::to_string(type)));
    }
    open(793);
    driver->snapshot(png("page_793"));
}

}  // namespace
