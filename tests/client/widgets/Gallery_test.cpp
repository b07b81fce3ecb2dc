// Renders each widget on a plain screen to a PNG (TIDEMAR_WIDGETS_PNG names a folder to keep
// them), so their look can be checked by eye.
#include <algorithm>
#include <cctype>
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
#include "client/widgets/TDXRefresh.h"
#include "client/widgets/TDXTableViewCell.h"
#include "client/widgets/TDXVAttributeLabel.h"
#include "client/widgets/TDXVButton.h"
#include "client/widgets/TDXVFishCard.h"
#include "client/widgets/TDXVShowSelected.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/base/notification.h"
#include "platform/base/pinyin.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/EmptyDataSet.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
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

// The lists' pieces: a header refreshing above a table whose first row is swiped open, and a
// footer that has loaded the last page.
TEST_F(GalleryTest, RefreshHeaderFooterAndSwipeRow) {
    auto& t = TDXThemeConfig::sharedInstance();
    for (auto& v : screen->view()->subviews())
        if (v->frame().origin.y >= 80) v->setHidden(true);
    struct Rows : UITableViewDataSource {
        int64_t numberOfRows(UITableView&, int64_t) override { return 6; }
        std::shared_ptr<UITableViewCell> cellForRow(UITableView&, NSIndexPath ip) override {
            auto c = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
                UITableViewCellStyle::Default, "r");
            c->setBackgroundColor(UIColor::whiteColor());
            c->txtVTitle()->redrawViewWithTDXDataText(
                TDXDataText::initWithText("钓友 " + std::to_string(ip.row + 1)));
            if (ip.row == 0)
                c->setRightButtons(
                    {TDXSwipeTableCell::buttonWithTitle(
                         "删除", nullptr, TDXThemeConfig::sharedInstance().color_Badge(), 60),
                     TDXSwipeTableCell::buttonWithTitle(
                         "置顶", nullptr, UIColor::colorWithRGB255(199, 199, 204), 80)});
            return c;
        }
    };
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<UITableView>(CGRect(0, 64, 320, 504));
    table->rowHeight = 50;
    table->setBackgroundColor(t.color_Bg_VC());
    table->dataSource = rows;
    screen->view()->addSubview(table);
    auto header = TDXRefreshHeader::headerWithRefreshingAction(nullptr);
    header->installIn(*table);
    auto footer = TDXRefreshFooter::footerWithRefreshingAction(nullptr);
    footer->installIn(*table);
    table->reloadData();
    driver->settle();
    header->beginRefreshing();
    footer->endRefreshingWithNoMoreData();
    driver->settle();
    auto first = std::dynamic_pointer_cast<TDXSwipeTableCell>(table->cellForRow({0, 0}));
    ASSERT_NE(first, nullptr);
    first->setSwipeOpen(true, false);
    driver->advance(0.2);
    snap("refresh_header_swipe_row");
    EXPECT_TRUE(driver->isVisible(header->stateLabel()));

    // Pulled past the height: the arrow turns up.
    header->endRefreshing();
    driver->settle();
    auto& app = UIApplication::sharedApplication();
    app.sendTouch(UITouchPhase::Began, {160, 200});
    for (int i = 1; i <= 8; ++i) {
        driver->advance(0.03);
        app.sendTouch(UITouchPhase::Moved, {160, 200 + 20.0 * i});
    }
    driver->advance(0.3);
    snap("refresh_header_pulling");
    EXPECT_EQ(header->state(), TDXRefreshComponent::Pulling);
    app.sendTouch(UITouchPhase::Cancelled, {160, 360});
}

// An empty list under its placeholder, and a wheel of two columns with rows of its own.
TEST_F(GalleryTest, EmptyListAndPicker) {
    auto& t = TDXThemeConfig::sharedInstance();
    for (auto& v : screen->view()->subviews())
        if (v->frame().origin.y >= 80) v->setHidden(true);
    struct Source : UITableViewDataSource,
                    EmptyDataSetSource,
                    UIPickerViewDataSource,
                    UIPickerViewDelegate {
        int64_t numberOfRows(UITableView&, int64_t) override { return 0; }
        std::shared_ptr<UITableViewCell> cellForRow(UITableView&, NSIndexPath) override {
            return nullptr;
        }
        std::shared_ptr<NSAttributedString> titleForEmptyDataSet(UIScrollView&) override {
            auto& t = TDXThemeConfig::sharedInstance();
            TextAttributes a;
            a.font = t.font_15();
            a.foregroundColor = t.color_666666();
            return std::make_shared<NSAttributedString>("没有任何数据", a);
        }
        std::shared_ptr<NSAttributedString> descriptionForEmptyDataSet(UIScrollView&) override {
            auto& t = TDXThemeConfig::sharedInstance();
            TextAttributes a;
            a.font = t.font_13();
            a.foregroundColor = t.color_999999();
            return std::make_shared<NSAttributedString>("下拉刷新试试", a);
        }
        std::shared_ptr<UIImage> imageForEmptyDataSet(UIScrollView&) override {
            return imageWithFileName("ic_error_no_data");
        }
        CGFloat verticalOffsetForEmptyDataSet(UIScrollView&) override { return -30; }
        CGFloat spaceHeightForEmptyDataSet(UIScrollView&) override { return 10; }

        std::vector<std::string> provinces{"浙江", "江苏", "广东", "福建", "山东"};
        std::vector<std::string> cities{"杭州", "宁波", "温州", "绍兴", "湖州"};
        int64_t numberOfComponents(UIPickerView&) override { return 2; }
        int64_t numberOfRows(UIPickerView&, int64_t) override { return 5; }
        CGFloat rowHeightForComponent(UIPickerView&, int64_t c) override { return c ? 40 : 0; }
        std::optional<std::string> titleForRow(UIPickerView&, int64_t row, int64_t c) override {
            return c == 0 ? std::optional(provinces[size_t(row)]) : std::nullopt;
        }
        std::shared_ptr<UIView> viewForRow(UIPickerView&, int64_t row, int64_t c,
                                           const std::shared_ptr<UIView>& reuse) override {
            if (c == 0) return nullptr;
            auto l = std::dynamic_pointer_cast<UILabel>(reuse);
            if (!l) l = std::make_shared<UILabel>();
            l->setText("📍 " + cities[size_t(row)]);
            l->setTextColor(TDXThemeConfig::sharedInstance().color_16a8ef());
            l->setFont(TDXThemeConfig::sharedInstance().font_15());
            l->setTextAlignment(NSTextAlignment::Center);
            return l;
        }
    };
    auto source = std::make_shared<Source>();
    auto table = std::make_shared<UITableView>(CGRect(0, 64, 320, 280));
    table->setBackgroundColor(t.color_Bg_VC());
    table->dataSource = source;
    table->emptyDataSetSource = source;
    screen->view()->addSubview(table);
    table->reloadData();
    auto picker = std::make_shared<UIPickerView>(CGRect(0, 352, 320, 216));
    picker->setBackgroundColor(UIColor::whiteColor());
    picker->setDataSource(source);
    picker->setDelegate(source);
    screen->view()->addSubview(picker);
    picker->selectRow(1, 0, false);
    picker->selectRow(3, 1, true);
    driver->advance(0.1);  // the city wheel half-way round
    snap("empty_list_picker_turning");
    driver->settle();
    snap("empty_list_picker");
    EXPECT_TRUE(table->isEmptyDataSetVisible());
    EXPECT_EQ(UITestDriver::textOf(picker.get()), "江苏 📍 绍兴");
}

// Layers: a pin turned about its bottom, siblings drawn by z position, a round mask, text
// layers, and a pop-in group half-way.
TEST_F(GalleryTest, LayersAndAnimationGroups) {
    auto& t = TDXThemeConfig::sharedInstance();
    for (auto& v : screen->view()->subviews())
        if (v->frame().origin.y >= 80) v->setHidden(true);
    auto root = screen->view();
    auto pin = std::make_shared<UIView>(CGRect(40, 100, 20, 60));
    pin->setBackgroundColor(t.color_16a8ef());
    pin->layer().cornerRadius = 4;
    root->addSubview(pin);
    pin->layer().setAnchorPoint({0.5, 1.0});
    pin->setTransform(CGAffineTransform::makeRotation(M_PI / 6));
    auto dot = std::make_shared<UIView>(CGRect(47, 127, 6, 6));  // where the pin stands
    dot->setBackgroundColor(UIColor::redColor());
    dot->layer().cornerRadius = 3;
    root->addSubview(dot);

    for (int i = 0; i < 3; ++i) {
        auto card = CALayer::layer();
        card->frame = CGRect(110 + 25.0 * i, 100 + 10.0 * i, 60, 60);
        card->backgroundColor = std::vector<UIColor>{UIColor::redColor(), t.color_16a8ef(),
                                                     UIColor::colorWithRGB255(0xff, 0x98, 0)}[i];
        card->cornerRadius = 6;
        card->zPosition = i == 1 ? 10 : 0;  // the middle one on top
        root->layer().addSublayer(card);
    }

    auto photo = std::make_shared<UIView>(CGRect(230, 100, 70, 70));
    photo->setBackgroundColor(UIColor::colorWithRGB255(0x59, 0xd7, 0xa9));
    auto round = CAShapeLayer::layer();
    round->frame = CGRect(0, 0, 70, 70);
    round->path = UIBezierPath::bezierPathWithOvalInRect(CGRect(0, 0, 70, 70));
    photo->layer().mask = round;
    root->addSubview(photo);

    auto title = CATextLayer::layer();
    title->frame = CGRect(20, 200, 280, 24);
    title->string = "文档：二〇二五年钓鱼比赛规则与报名须知（最终版）.pdf";
    title->fontSize = 17;
    title->foregroundColor = t.color_333333();
    title->alignmentMode = CATextLayerAlignmentMode::Center;
    title->truncationMode = CATextLayerTruncationMode::Middle;
    root->layer().addSublayer(title);
    auto block = CATextLayer::layer();
    block->frame = CGRect(20, 234, 130, 60);
    block->string = "东湖\n鲫鱼 3 条";
    block->fontSize = 13;
    block->wrapped = true;
    block->foregroundColor = UIColor::whiteColor();
    block->backgroundColor = t.color_16a8ef();
    block->alignmentMode = CATextLayerAlignmentMode::Center;
    root->layer().addSublayer(block);

    auto badge = std::make_shared<UIView>(CGRect(200, 240, 60, 60));
    badge->setBackgroundColor(UIColor::redColor());
    badge->layer().cornerRadius = 30;
    root->addSubview(badge);
    auto pop = CAKeyframeAnimation::animationWithKeyPath("transform.scale");
    pop->values = {0.0, 1.2, 0.7, 1.0};
    pop->keyTimes = {0, 0.4, 0.7, 1.0};
    pop->duration = 0.25;
    auto group = CAAnimationGroup::animation();
    group->animations = {pop};
    group->duration = 0.25;
    group->removedOnCompletion = false;
    group->fillMode = CAFillMode::Forwards;
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    badge->layer().addAnimation(group, "showanimation");
    CATransaction::commit();
    driver->advance(0.1);  // at the overshoot
    snap("layers_and_groups");
    EXPECT_NEAR(badge->layer().presentationValue("transform.scale")->number(), 1.2, 1e-6);
}

// The edit menu over a message bubble, a zoomed picture, and a text view's lines and caret.
TEST_F(GalleryTest, EditMenuZoomAndTextLayout) {
    auto& t = TDXThemeConfig::sharedInstance();
    for (auto& v : screen->view()->subviews())
        if (v->frame().origin.y >= 80) v->setHidden(true);
    struct Bubble : UILabel {
        bool canBecomeFirstResponder() const override { return true; }
        bool canPerformAction(const std::string& a) const override {
            return a == "copy:" || a == "actionTransend" || a == "actionDelete";
        }
    };
    auto bubble = std::make_shared<Bubble>();
    bubble->setFrame(CGRect(60, 150, 200, 40));
    bubble->setText("  明天早上六点东湖见！");
    bubble->setBackgroundColor(t.color_16a8ef());
    bubble->setTextColor(UIColor::whiteColor());
    bubble->layer().cornerRadius = 8;
    bubble->setClipsToBounds(true);
    screen->view()->addSubview(bubble);
    ASSERT_TRUE(bubble->becomeFirstResponder());
    auto& menu = UIMenuController::sharedMenuController();
    menu.menuItems = {{"转发", "actionTransend"}, {"删除", "actionDelete"}};
    menu.setTargetRect(bubble->bounds().insetBy(0, 4), bubble.get());
    menu.setMenuVisible(true, true);

    struct Zoom : UIScrollViewDelegate {
        std::shared_ptr<UIView> picture;
        UIView* viewForZooming(UIScrollView&) override { return picture.get(); }
    };
    auto zoom = std::make_shared<Zoom>();
    auto sv = std::make_shared<UIScrollView>(CGRect(20, 210, 130, 130));
    sv->setBackgroundColor(UIColor::blackColor());
    zoom->picture = std::make_shared<UIImageView>(imageWithFileName("ic_animate002"));
    zoom->picture->setFrame(CGRect(0, 0, 130, 130));
    sv->addSubview(zoom->picture);
    sv->delegate = zoom;
    sv->maximumZoomScale = 2.5;
    screen->view()->addSubview(sv);
    sv->zoomToRect(CGRect(40, 40, 50, 50), false);

    auto tv = std::make_shared<UITextView>(CGRect(160, 210, 150, 130));
    tv->setFont(t.font_15());
    tv->setText("钓鱼的人在湖边等了一整天，终于等到了一条大鱼。");
    tv->setBackgroundColor(UIColor::whiteColor());
    screen->view()->addSubview(tv);
    int i = 0;
    for (CGRect r : tv->lineRects()) {
        auto line = CALayer::layer();
        line->frame = r;
        line->backgroundColor =
            (i++ % 2 ? t.color_16a8ef() : UIColor::colorWithRGB255(0xff, 0x98, 0))
                .colorWithAlphaComponent(0.2);
        tv->layer().addSublayer(line);
    }
    auto caret = CALayer::layer();
    caret->frame = tv->caretRectForPosition(6);
    caret->frame.size.width = 2;
    caret->backgroundColor = UIColor::redColor();
    tv->layer().addSublayer(caret);
    driver->settle();
    snap("edit_menu_zoom_text");
    EXPECT_TRUE(menu.isMenuVisible());
    EXPECT_EQ(sv->zoomScale(), 2.5);
    menu.setMenuVisible(false);
}

// Friends filed under the index letters of their pinyin, as a sorted list shows them.
TEST_F(GalleryTest, PinyinSortedList) {
    auto& t = TDXThemeConfig::sharedInstance();
    for (auto& v : screen->view()->subviews())
        if (v->frame().origin.y >= 80) v->setHidden(true);
    std::vector<std::string> names{"张三", "李大钓", "王渔夫", "Tom",
                                   "李海", "赵钓手", "阿强",   "123"};
    auto key = [](const std::string& n) {
        std::string k = pf::pinyinJoined(n);
        for (char& c : k) c = char(std::tolower(static_cast<unsigned char>(c)));
        return k;
    };
    std::sort(names.begin(), names.end(),
              [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    double y = 70;
    std::string letter;
    for (const auto& n : names) {
        std::string l = pf::pinyinIndexLetter(n);
        if (l != letter) {
            letter = l;
            auto head = std::make_shared<UILabel>(CGRect(0, y, 320, 22));
            head->setBackgroundColor(t.color_Section());
            head->setText("  " + l);
            head->setFont(t.font_12());
            head->setTextColor(t.color_666666());
            screen->view()->addSubview(head);
            y += 22;
        }
        auto row = std::make_shared<UILabel>(CGRect(0, y, 320, 40));
        row->setBackgroundColor(UIColor::whiteColor());
        row->setText("  " + n + "    " + pf::pinyinInitials(n) + " · " + pf::pinyinJoined(n));
        row->setFont(t.font_15());
        row->setTextColor(t.color_Title());
        screen->view()->addSubview(row);
        y += 40;
    }
    driver->settle();
    snap("pinyin_list");
    EXPECT_EQ(names.front(), "123");
}

// The same rows on the smallest phone and on the tablet profile, wider than any phone.
TEST_F(GalleryTest, SmallestPhoneAndTabletScreens) {
    for (const char* profile : {"320x480@2", "768x1024@2"}) {
        screen.reset();
        driver.reset();  // one manual clock at a time
        driver = std::make_unique<UITestDriver>(profile);
        showScreen();
        auto& t = TDXThemeConfig::sharedInstance();
        CGSize size = UIScreen::mainScreen().bounds().size;
        screen->view()->setBackgroundColor(t.color_Bg_VC());
        auto nav = std::make_shared<UILabel>(CGRect(0, 0, size.width, 64));
        nav->setBackgroundColor(t.color_Bg_Nav());
        CGSize px = UIScreen::mainScreen().currentMode().size;
        bool pad = UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Pad;
        nav->setText(std::to_string(int(px.width)) + " × " + std::to_string(int(px.height)) +
                     (pad ? " 平板" : " 手机"));
        nav->setTextAlignment(NSTextAlignment::Center);
        nav->setTextColor(t.color_NavTitle());
        screen->view()->addSubview(nav);
        for (int i = 0; i < 4; ++i) {
            auto row = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
                UITableViewCellStyle::Default, "r");
            row->setBackgroundColor(UIColor::whiteColor());
            screen->view()->addSubview(row);
            row->setFrame({0, 80.0 + i * row->cellHeight(), size.width, row->cellHeight()});
            row->txtVTitle()->redrawViewWithTDXDataText(
                TDXDataText::initWithText(size.width > 414 ? "宽屏：每行多显示一列" : "小屏"));
            row->btnRight();
        }
        driver->settle();
        snap(std::string("screen_") + profile);
    }
    EXPECT_EQ(UIScreen::mainScreen().currentMode().size, (CGSize{1536, 2048}));
}

}  // namespace
