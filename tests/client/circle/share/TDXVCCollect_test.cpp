#include "client/feeds/circle/TDXVCCollect.h"

#include "CircleFixture.h"
#include "client/core/TDXDataText.h"
#include "client/feeds/circle/TDXCircleShareScreens.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

namespace {

// Records which part of a card was tapped.
class RecordingCollect : public TDXVCollectCellDelegate {
public:
    void actionIconWithMsg(const std::shared_ptr<TDXDataMsg>&) override { calls.push_back("icon"); }
    void scanTextWithMsg(const std::shared_ptr<TDXDataMsg>&) override { calls.push_back("text"); }
    void scanImgWithMsg(const std::shared_ptr<TDXDataMsg>&) override { calls.push_back("img"); }
    void scanVedioWithMsg(const std::shared_ptr<TDXDataMsg>&) override { calls.push_back("video"); }
    void scanUrlWithMsg(const std::shared_ptr<TDXDataMsg>&) override { calls.push_back("url"); }
    std::vector<std::string> calls;
};

class CollectTest : public CircleTest {
protected:
    std::shared_ptr<TDXVCCollect> open() {
        auto vc = std::make_shared<TDXVCCollect>();
        show(vc);
        return vc;
    }
    static std::shared_ptr<TDXDataMsg> item(uint8_t kind, const std::string& text = "",
                                            bool picture = false) {
        auto m = TDXData::init<TDXDataMsg>();
        m->msgType = kind;
        if (!text.empty()) m->setText(TDXDataText::initWithText(text));
        if (picture)
            m->mDicCache[TDXVCollectCell::kImagesKey] = std::vector<std::string>{"ic_circle_temp"};
        return m;
    }
};

TEST_F(CollectTest, OpensWithNineSampleRowsAndNoRequest) {
    auto vc = open();
    ASSERT_EQ(vc->entries().size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(vc->entries()[i]->msgCode, i + 1);
        EXPECT_EQ(vc->entries()[i]->msgType, 10 + i);
    }
    EXPECT_TRUE(engine->posted.empty());
    render("collect");
}

TEST_F(CollectTest, HeightsByKindOnNormalAndLargeScreens) {
    const double q = (375.0 - 15) / 4;
    struct Case {
        double scale;
        uint8_t kind;
        bool picture;
        double height;
    } cases[] = {{2, 15, false, 74},  {3, 15, false, 77},     {2, 12, false, 139},
                 {3, 12, false, 142}, {2, 18, false, 84 + q}, {2, 10, true, 84 + q}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "@" + std::to_string(c.scale));
        TDXBundle::setMainScreenScale(c.scale);
        auto m = item(c.kind, "", c.picture);
        EXPECT_DOUBLE_EQ(TDXVCollectCell::getCellHeight(*m), c.height);
        EXPECT_DOUBLE_EQ(m->contentHeight, c.height);
    }
    TDXBundle::setMainScreenScale(2);
    // A long text stops at three lines.
    auto longText = item(11, std::string(600, 'w') + " end");
    const double h = TDXVCollectCell::getCellHeight(*longText);
    auto three = item(11, "a\nb\nc");
    EXPECT_LE(h, TDXVCollectCell::getCellHeight(*three) + 1);
}

TEST_F(CollectTest, TapsGoToThePartUnderTheFinger) {
    auto cell =
        TDXVCollectCell::initWithStyle(pf::UITableViewCellStyle::Subtitle, TDXVCollectCell::kReuse);
    auto rec = std::make_shared<RecordingCollect>();
    cell->delegate1 = rec;
    auto m = item(18, "666");
    cell->setFrame(pf::CGRect{{0, 80}, {375, TDXVCollectCell::getCellHeight(*m)}});
    nav->topViewController()->view()->addSubview(cell);
    cell->setupData(m);
    driver->settle();
    auto at = [&](double x, double y) {
        driver->tapAt(pf::CGPoint{x, 80 + y});
        driver->settle();
    };
    at(30, 30);   // header picture
    at(30, 66);   // text
    at(40, 120);  // video tile
    at(150, 52);  // the time: no area
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"icon", "text", "video"}));
}

TEST_F(CollectTest, AReusedCellDropsThePreviousLinkCard) {
    auto cell =
        TDXVCollectCell::initWithStyle(pf::UITableViewCellStyle::Subtitle, TDXVCollectCell::kReuse);
    auto link = item(14);
    TDXVCollectCell::getCellHeight(*link);
    cell->setupData(link);
    const size_t withCard = cell->contentView()->subviews().size();
    EXPECT_TRUE(findText(cell->contentView(), "￥150"));
    auto plain = item(15, "555");
    TDXVCollectCell::getCellHeight(*plain);
    cell->setupData(plain);
    EXPECT_LT(cell->contentView()->subviews().size(), withCard);
    EXPECT_FALSE(findText(cell->contentView(), "Pombi"));
    EXPECT_EQ(cell->frameURL.size.width, 0);
}

TEST_F(CollectTest, CardsAndPicturesAnswerWithToasts) {
    auto vc = open();
    const auto& e = vc->entries();
    vc->scanUrlWithMsg(e[3]);
    EXPECT_EQ(hudText(), "地图");
    vc->scanUrlWithMsg(e[4]);
    EXPECT_EQ(hudText(), "Pombi");
    TDXHUD::dismiss();
    driver->settle();
    vc->scanUrlWithMsg(e[2]);
    EXPECT_EQ(hudText(), "");
    vc->scanVedioWithMsg(e[8]);
    EXPECT_EQ(hudText(), "查看视频");
}

TEST_F(CollectTest, LongPressCopiesTheText) {
    auto vc = open();
    pf::UIPasteboard::generalPasteboard().setString("");
    vc->longPressWithMsg(vc->entries()[5]);
    driver->settle();
    ASSERT_TRUE(TDXAlertView::sharedView()->isShowing());
    auto* copy = findText(TDXAlertView::sharedView().get(), "复制");
    ASSERT_TRUE(copy);
    driver->tap(copy);
    driver->settle();
    EXPECT_EQ(pf::UIPasteboard::generalPasteboard().string(), "555");
}

TEST_F(CollectTest, RemovalsLastOnlyAsLongAsTheScreen) {
    auto vc = open();
    auto tv = vc->tableView.lock();
    for (int i = 0; i < 3; ++i) {
        auto cell = std::dynamic_pointer_cast<TDXVCollectCell>(tv->cellForRow({0, 0}));
        ASSERT_TRUE(cell);
        cell->setSwipeOpen(true, false);
        driver->tap(cell->rightButtons().front().get());
        driver->settle();
    }
    EXPECT_EQ(vc->entries().size(), 6u);
    EXPECT_EQ(vc->entries().front()->msgCode, 4u);
    vc->cleanSelf();
    nav->popViewController(false);
    EXPECT_EQ(open()->entries().size(), 9u);
}

TEST_F(CollectTest, EditedTextChangesOnlyItsRowAndAvatarOpensPlayerOne) {
    auto vc = open();
    vc->scanTextWithMsg(vc->entries()[6]);
    driver->settle();
    auto page = std::dynamic_pointer_cast<TDXViewController>(nav->topViewController());
    ASSERT_TRUE(page && page->mDicParam);
    EXPECT_EQ(std::any_cast<std::string>(page->mDicParam->at("strContent")), "666");
    auto changed = std::any_cast<std::function<void(const std::string&)>>(
        page->mDicParam->at("didTextChanged"));
    changed("edited");
    EXPECT_EQ(vc->entries()[6]->text()->showText(), "edited");
    EXPECT_EQ(vc->entries()[8]->text()->showText(), "666");
    nav->popViewController(false);
    vc->actionIconWithMsg(vc->entries()[0]);
    driver->settle();
    auto player = std::dynamic_pointer_cast<TDXViewController>(nav->topViewController());
    ASSERT_TRUE(player && player->mDicParam);
    EXPECT_EQ(std::any_cast<uint64_t>(player->mDicParam->at("playerCode")), 1u);
}

}  // namespace

namespace {

TEST(CircleShareScreens, EveryScreenOpensByItsName) {
    TDXCircleShareScreens::registerScreens();
    for (const char* name : {"TDXVCCircleReport", "TDXVCCollect", "TDXVCCircleShare",
                             "TDXVCCircleEdit", "TDXVCCenterPublish", "TDXVCCircleMsgList"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(TDXScreenRegistry::isRegistered(name));
        EXPECT_FALSE(std::dynamic_pointer_cast<TDXVCStandIn>(TDXScreenRegistry::create(name)));
    }
}

}  // namespace
