// Renders each widget on a plain screen to a PNG (TIDEMAR_WIDGETS_PNG names a folder to keep
// them), so their look can be checked by eye.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "client/core/TDXData.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXDataNetHarvest.h"
#include "client/widgets/TDXDataPickView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXImageView.h"
#include "client/widgets/TDXMenuDrop.h"
#include "client/widgets/TDXPageControl.h"
#include "client/widgets/TDXPageScrollView.h"
#include "client/widgets/TDXTableViewCell.h"
#include "client/widgets/TDXVAttributeLabel.h"
#include "client/widgets/TDXVButton.h"
#include "client/widgets/TDXVFishCard.h"
#include "client/widgets/TDXVShowSelected.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

class GalleryTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        showScreen();
        auto& t = TDXThemeConfig::sharedInstance();
        auto root = screen->view();
        root->setBackgroundColor(t.color_Bg_VC());
        auto nav = std::make_shared<UIView>(CGRect(0, 0, 320, 64));
        nav->setBackgroundColor(t.color_Bg_Nav());
        root->addSubview(nav);
        auto title = std::make_shared<UILabel>(CGRect(0, 20, 320, 44));
        title->setText("潮码");
        title->setTextColor(t.color_NavTitle());
        title->setFont(t.font_Title());
        title->setTextAlignment(NSTextAlignment::Center);
        nav->addSubview(title);
        for (int i = 0; i < 6; ++i) {
            auto row = std::make_shared<UILabel>(CGRect(0, 80.0 + i * 50, 320, 49));
            row->setBackgroundColor(UIColor::whiteColor());
            row->setText("  第" + std::to_string(i + 1) + "行 钓鱼记录");
            row->setFont(t.font_Content());
            row->setTextColor(t.color_Title());
            root->addSubview(row);
        }
        const char* dir = std::getenv("TIDEMAR_WIDGETS_PNG");
        folder = dir ? dir : root_;
        if (dir) std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        TDXAlertView::sharedView()->clean();
        TDXAlertView::sharedView()->removeFromSuperview();
        WidgetsTest::TearDown();
    }
    void snap(const std::string& name) {
        ASSERT_TRUE(driver->snapshot(folder + "/" + name + ".png"));
    }
    std::string folder;
    std::string& root_ = root;
};

TEST_F(GalleryTest, HUDText) {
    TDXHUD::showWithText("昵称已修改");
    driver->settle(0.3);
    snap("hud_text");
    // The dark box shows under its centre.
    UIColor c = driver->colorAt({160, std::floor(568 * 0.45) - 12});
    EXPECT_LT(c.red, 0.5);
}

TEST_F(GalleryTest, HUDSpinnerAndFailure) {
    TDXHUD::showWithType(TDXHUD::TypeSpinner, "加载中");
    driver->advance(0.3);
    snap("hud_spinner");
    TDXHUD::showWithType(TDXHUD::TypeFailure, "网络不给力，请稍后再试");
    driver->advance(0.3);
    snap("hud_failure");
}

TEST_F(GalleryTest, MenuThroughTheOverlay) {
    TDXHUD::menuDropWithItems(
        TDXMenuDropItem::itemsWithTitles({"删除记录", "分享", "帮助与反馈"}, std::nullopt), 2,
        nullptr);
    driver->settle(0.3);
    snap("menu");
}

TEST_F(GalleryTest, AlertAndSheet) {
    TDXAlertView::alertWithTitle(std::string("提示"), "确定要删除这条钓鱼记录吗？删除后不可恢复。",
                                 std::nullopt, nullptr);
    driver->settle();
    snap("alert");
    TDXAlertView::dismiss();
    driver->settle();
    TDXAlertView::alertWithTitle(std::string("选择方式"),
                                 std::vector<std::string>{"拍照", "相册", "取消"}, nullptr);
    driver->settle();
    snap("alert_three");
    TDXAlertView::dismiss();
    driver->settle();
    TDXAlertView::actionSheetWithTitle("分享到", {"朋友圈", "微信好友", "取消"}, nullptr);
    driver->settle();
    snap("sheet");
}

TEST_F(GalleryTest, FrameAnimationAndLimitInput) {
    auto fish = TDXImageView::initWithFrameFileNameConfig(
        {20, 400, 64, 64}, "ic_animate002",
        {{"ic_animate002001", 120}, {"ic_animate002002", 120}, {"ic_animate002003", 120}});
    screen->view()->addSubview(fish);
    fish->setCallStop(false);
    auto input = TDXVTextLimitInput::initWithFrame({100, 400, 200, 80}, 1);
    input->setMaxLength(20);
    input->setPlaceholder("请输入签名");
    screen->view()->addSubview(input);
    driver->advance(0.35);
    snap("frames_input");
    EXPECT_NE(fish->image(), nullptr);
}

TEST_F(GalleryTest, PickerStripButtonsAndStrokedLabel) {
    auto& t = TDXThemeConfig::sharedInstance();
    for (auto& v : screen->view()->subviews())
        if (v->frame().origin.y >= 80) v->setHidden(true);
    auto photo = std::make_shared<UIView>(CGRect(12, 80, 296, 50));
    photo->setBackgroundColor(t.color_77c8f0());
    screen->view()->addSubview(photo);
    auto caption =
        std::make_shared<TDXVAttributeLabel>(CGRect(20, 90, 280, 30), t.font_17(), "今日渔获 12 斤",
                                             UIColor::whiteColor(), -3, t.color_16a8ef());
    screen->view()->addSubview(caption);
    auto button = std::make_shared<TDXVButton>(
        CGRect(20, 140, 80, 60), 2,
        std::map<std::string, std::string>{{"title", "发布"},
                                           {"img_nor", "ic_animate003"},
                                           {"img_width", "32"},
                                           {"img_height", "32"}});
    button->setSelected(true);
    screen->view()->addSubview(button);
    auto strip = TDXVShowSelected::initWithFrame({0, 260, 320, 49});
    screen->view()->addSubview(strip);
    for (int i = 0; i < 4; ++i) strip->updateSelData(std::make_shared<TDXData>());
    auto pick = TDXDataPickView::initWithFrame({0, 568 - 244, 320, 244},
                                               {"白羊座", "金牛座", "双子座", "巨蟹座"});
    screen->view()->addSubview(pick);
    pick->setSelRow(1);
    driver->settle();
    snap("picker_strip_buttons");
}

TEST_F(GalleryTest, TableRows) {
    auto& t = TDXThemeConfig::sharedInstance();
    t.setRuningMode(1);
    for (auto& v : screen->view()->subviews())
        if (v->frame().origin.y >= 80) v->setHidden(true);
    double y = 80;
    auto place = [&](const std::shared_ptr<TDXTableViewCellOne>& c) {
        c->setBackgroundColor(UIColor::whiteColor());
        screen->view()->addSubview(c);
        c->setFrame({0, y, 320, c->cellHeight()});
        y += c->cellHeight();
    };
    auto small = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
        UITableViewCellStyle::Default, "r");
    place(small);
    small->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText("消息提醒"));
    small->switchView()->setOn(true);
    auto one = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
        UITableViewCellStyle::Default, "r");
    place(one);
    one->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText("我的渔场"));
    one->btnRight();
    one->labRightDesc()->setText("3 个鱼塘");
    auto two = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
        UITableViewCellStyle::Default, "r");
    place(two);
    two->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText("老张"));
    two->txtVSecond()->redrawViewWithTDXDataText(
        TDXDataText::initWithText("今天在东湖钓了三条鲫鱼"));
    auto add = two->btnRightOpr();
    add->setTitle("加好友", UIControlStateNormal);
    auto three = TDXTableViewCellBase::initWithStyle<TDXTableViewCellThree>(
        UITableViewCellStyle::Default, "r");
    place(three);
    three->setHideTopSeparate(false);
    three->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText("周末钓鱼活动"));
    three->txtVSecond()->redrawViewWithTDXDataText(TDXDataText::initWithText("地点：西湖北岸"));
    three->txtVThird()->redrawViewWithTDXDataText(
        TDXDataText::initWithText("报名截止：周五 18:00"));
    three->imgVRight();
    three->setLayerBottomLine(nullptr);
    driver->settle();
    snap("table_rows");
    t.setRuningMode(0);
    EXPECT_EQ(two->btnRightOprIfAny()->frame(), CGRect(320 - 12 - 55, (65 - 22) / 2.0, 55, 22));
}

TEST_F(GalleryTest, FishCardAndPager) {
    auto& t = TDXThemeConfig::sharedInstance();
    for (auto& v : screen->view()->subviews())
        if (v->frame().origin.y >= 80) v->setHidden(true);
    TDXVFishCard::devicePosition() = [] {
        return std::make_optional(std::make_pair(120150000, 30280000));
    };
    auto card = std::make_shared<TDXVFishCard>(CGRect(10, 80, 300, 110));
    card->setBackgroundColor(t.color_16a8ef());
    card->layer().cornerRadius = 6;
    screen->view()->addSubview(card);
    auto h = std::make_shared<TDXDataNetHarvest>();
    h->harvestFish = 1350;
    h->harvestTime = 1700049600;
    h->harvestLongitude = 120180000;
    h->harvestLatitude = 30260000;
    card->setupData(h);
    card->textVName()->redrawViewWithTDXDataText(TDXDataText::initWithText("东湖钓友[男]"));
    card->imgVIcon()->setImage(imageWithFileName("ic_animate002"));

    struct Colours : TDXPageScrollViewDatasource {
        std::vector<UIColor> colours{UIColor::colorWithRGB255(0x59, 0xd7, 0xa9),
                                     UIColor::colorWithRGB255(0xff, 0x98, 0),
                                     UIColor::colorWithRGB255(0x7d, 0x94, 0xf4)};
        std::shared_ptr<TDXPageControl> dots;
        int64_t numberOfPage(TDXPageScrollView&) override { return 3; }
        std::shared_ptr<UIView> viewForPage(TDXPageScrollView&, int64_t page) override {
            auto v = std::make_shared<UILabel>(CGRect(0, 0, 320, 180));
            v->setBackgroundColor(colours[size_t(page)]);
            v->setText("第 " + std::to_string(page + 1) + " 页");
            v->setTextAlignment(NSTextAlignment::Center);
            v->setTextColor(UIColor::whiteColor());
            return v;
        }
        void pageChangeToIndex(TDXPageScrollView&, int64_t page) override {
            if (dots) dots->setCurrentPage(page);
        }
    };
    auto source = std::make_shared<Colours>();
    auto pager = TDXPageScrollView::initWithFrame({0, 210, 320, 180});
    screen->view()->addSubview(pager);
    auto dots = std::make_shared<TDXPageControl>(CGRect(0, 395, 320, 20));
    dots->setNumberOfPages(3);
    screen->view()->addSubview(dots);
    source->dots = dots;
    pager->datasource = source;
    pager->setCurrentPage(0);
    pager->setContentOffset(
        {320 * 0.6, 0});  // a swipe caught half-way: page 2 shows, page 3 loaded
    driver->settle();
    snap("fish_card_pager");
    EXPECT_EQ(dots->currentPage(), 1);
    TDXVFishCard::devicePosition() = nullptr;
}

TEST_F(GalleryTest, HUDSuccessAndSmallMarks) {
    // The finish mark sits on the dark bar; check marks and the row arrow on a row.
    double x = 200;
    for (const char* name : {"ic_check_blue_nor", "ic_check_blue_sel", "ic_cell_arrow_right"}) {
        auto v = std::make_shared<UIImageView>(imageWithFileName(name));
        v->setFrame({x, 92, 22, 22});
        screen->view()->addSubview(v);
        x += 40;
    }
    auto finish = std::make_shared<UIImageView>(imageWithFileName("ic_navi_finish"));
    finish->setFrame({280, 31, 22, 22});
    screen->view()->addSubview(finish);
    TDXHUD::showWithType(TDXHUD::TypeSuccess, "已保存");
    driver->advance(0.3);
    snap("hud_success");
}

}  // namespace
