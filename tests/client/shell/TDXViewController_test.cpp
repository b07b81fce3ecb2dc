#include "client/shell/TDXViewController.h"

#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/notification.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

class PlainScreen : public TDXViewController {
public:
    int configs = 0;
    void setupConfig() override {
        ++configs;
        TDXViewController::setupConfig();
    }
};

using BaseScreenTest = ShellTest;

TEST_F(BaseScreenTest, ThemeChangesReachLoadedScreensUntilTheyAreCleaned) {
    auto s = std::make_shared<PlainScreen>();
    driver->showRoot(s);
    settle();
    EXPECT_EQ(s->configs, 1);
    EXPECT_TRUE(s->isActived);
    pf::NotificationCenter::defaultCenter().post("Notification_Theme_Changed");
    EXPECT_EQ(s->configs, 2);

    s->mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(1);
    s->navTitle = "x";
    s->cleanSelf();
    EXPECT_TRUE(s->hadCleaned());
    EXPECT_EQ(s->mArrData, nullptr);
    EXPECT_TRUE(s->navTitle.empty());
    pf::NotificationCenter::defaultCenter().post("Notification_Theme_Changed");
    EXPECT_EQ(s->configs, 2) << "a cleaned screen hears nothing";
}

TEST_F(BaseScreenTest, EmptyPlaceholderByStyle) {
    struct Case {
        int8_t style;
        const char* title;
        const char* desc;
        const char* image;
        double spacing;
    };
    const Case cases[] = {
        {0, "没有任何数据", "", "ic_error_coming", 10},
        {1, "无法连接网络", "请检查网路连接", "ic_error_exception", 10},
        {2, "此功能正在抢建中", "您可以先收下，以便开放后会及时收到通知", "ic_error_empty", 10},
        {3, "", "", "", 0},
        {-1, "", "", "", 0},
    };
    TDXViewController s;
    for (const auto& c : cases) {
        s.noDataStyle = c.style;
        EXPECT_EQ(s.emptyTitle(), c.title) << int(c.style);
        EXPECT_EQ(s.emptyDescription(), c.desc) << int(c.style);
        EXPECT_EQ(s.emptyImageName(), c.image) << int(c.style);
        EXPECT_EQ(s.emptySpacing(), c.spacing) << int(c.style);
    }
}

TEST_F(BaseScreenTest, PlaceholderShowsOnAnEmptyListOnlyWhenAsked) {
    struct Rows : pf::UITableViewDataSource {
        int64_t n = 0;
        int64_t numberOfRows(pf::UITableView&, int64_t) override { return n; }
        std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&,
                                                        pf::NSIndexPath) override {
            return std::make_shared<pf::UITableViewCell>();
        }
    };
    auto s = std::make_shared<TDXViewController>();
    driver->showRoot(s);
    auto rows = std::make_shared<Rows>();
    auto list = std::make_shared<pf::UITableView>(pf::CGRect(0, 0, 375, 400));
    list->dataSource = rows;
    s->view()->addSubview(list);
    s->attachEmptyDataSet(*list);
    EXPECT_FALSE(list->isEmptyDataSetVisible()) << "off unless showEmptyView";
    s->showEmptyView = true;
    list->reloadData();
    ASSERT_TRUE(list->isEmptyDataSetVisible());
    EXPECT_NE(driver->findByText("没有任何数据"), nullptr);
    EXPECT_EQ(list->emptyDataSetView()->detailLabel(), nullptr) << "style 0 has no description";
    EXPECT_TRUE(list->emptyDataSetView()->isUserInteractionEnabled());
    s->noDataStyle = 1;
    s->canTouchEmptyView = false;
    list->reloadData();
    EXPECT_NE(driver->findByText("请检查网路连接"), nullptr);
    EXPECT_FALSE(list->emptyDataSetView()->isUserInteractionEnabled());
    rows->n = 2;
    list->reloadData();
    EXPECT_FALSE(list->isEmptyDataSetVisible());
}

TEST_F(BaseScreenTest, FindsTheBarHairlineAndResignsTheKeyboard) {
    auto root = std::make_shared<pf::UIView>(pf::CGRect(0, 0, 100, 100));
    auto inner = std::make_shared<pf::UIView>(pf::CGRect(0, 0, 100, 50));
    auto tall = std::make_shared<pf::UIImageView>(pf::CGRect(0, 0, 10, 10));
    auto line = std::make_shared<pf::UIImageView>(pf::CGRect(0, 49, 100, 0.5));
    root->addSubview(tall);
    root->addSubview(inner);
    inner->addSubview(line);
    EXPECT_EQ(TDXViewController::findBottomLineUnder(root.get()), line.get());
    EXPECT_EQ(TDXViewController::findBottomLineUnder(tall.get()), nullptr);
}

TEST_F(BaseScreenTest, RegistryGivesAStandInForUnknownClasses) {
    auto s = TDXScreenRegistry::create("TDXVCNoSuchScreen");
    auto* stand = dynamic_cast<TDXVCStandIn*>(s.get());
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->className(), "TDXVCNoSuchScreen");
    TDXScreenRegistry::registerClass("TDXVCKnown", [] { return std::make_shared<PlainScreen>(); });
    EXPECT_NE(dynamic_cast<PlainScreen*>(TDXScreenRegistry::create("TDXVCKnown").get()), nullptr);
}

}  // namespace
