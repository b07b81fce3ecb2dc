#include "client/shell/search/TDXSearchDisplay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXData.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/approot.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITestDriver.h"

namespace fs = std::filesystem;
using pf::CGRect;

namespace {

std::string show(const std::optional<std::string>& s) {
    return s ? *s : "nil";
}

struct Screen : TDXSearchDisplayDelegate {
    unsigned forms = kSearchPlain;
    std::vector<std::string> calls;
    std::vector<Completion> pending;
    int64_t rows = 0;
    std::optional<std::vector<std::shared_ptr<TDXData>>> records;
    unsigned searchForms() const override { return forms; }
    void displayWillShow(TDXSearchDisplay&, pf::UISearchBar&) override { calls.push_back("show"); }
    void displayWillHide(TDXSearchDisplay&, pf::UISearchBar&) override { calls.push_back("hide"); }
    void searchTextDidChange(pf::UISearchBar&, const std::optional<std::string>& t) override {
        calls.push_back("plain " + show(t));
    }
    void searchTextDidChange(pf::UISearchBar&, const std::optional<std::string>& t,
                             Completion done) override {
        calls.push_back("block " + show(t));
        pending.push_back(std::move(done));
    }
    void searchTextDidChangeShortLook(pf::UISearchBar&, const std::optional<std::string>& t,
                                      const std::optional<std::string>& key) override {
        calls.push_back("short " + show(t) + " " + show(key));
    }
    std::optional<int64_t> numberOfRows(pf::UITableView&, int64_t) override { return rows; }
    std::optional<std::vector<std::shared_ptr<TDXData>>> displayDataSource(
        pf::UITableView&) override {
        return records;
    }
    void didSelectRow(pf::UITableView&, pf::NSIndexPath ip) override { calls.push_back("select"); }
    std::vector<std::string> names;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override {
        if (names.empty()) return nullptr;
        auto c = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, "r");
        c->setBackgroundColor(pf::UIColor::whiteColor());
        c->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(names[size_t(ip.row)]));
        return c;
    }
};

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override { start("320x568@2"); }
    void start(const std::string& profile) {
        static int n = 0;
        root = (fs::temp_directory_path() /
                ("tdx_search_" + std::to_string(getpid()) + "_" + std::to_string(n++)))
                   .string();
        fs::create_directories(root);
        pf::setAppRoot(root);
        TDXClientEnv::reset();
        TDXBundle::reset();
        TDXThemeConfig::sharedInstance().initStatic();
        driver = std::make_unique<pf::UITestDriver>(profile);
        TDXHUD::sharedView()->clean();
        vc = std::make_shared<TDXViewController>();
        nav = TDXNavigationController::withRoot(vc);
        driver->showRoot(nav);
        driver->settle();
        bar = std::make_shared<pf::UISearchBar>(CGRect(0, 64, vc->view()->bounds().size.width, 44));
        vc->view()->addSubview(bar);
        display = TDXSearchDisplay::initWithSearchBar(bar, vc);
        display->delegate = screen;
    }
    void TearDown() override { stop(); }
    void stop() {
        display->setHidden(true);
        driver->settle();  // no bar animation may outlive its bar
        display->cleanSelf();
        display.reset();
        bar.reset();
        nav.reset();
        vc.reset();
        TDXHUD::sharedView()->clean();
        driver.reset();
        TDXBundle::reset();
        TDXClientEnv::reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void choose(size_t index) {
        auto* key = dynamic_cast<pf::UIControl*>(
            display->searchResultsTableView()->tableHeaderView()->viewWithTag(
                TDXSearchDisplay::kKeyTagBase + int64_t(index)));
        ASSERT_NE(key, nullptr);
        display->btnClicked(*key);
    }

    std::string root;
    std::unique_ptr<pf::UITestDriver> driver;
    std::shared_ptr<TDXViewController> vc;
    std::shared_ptr<TDXNavigationController> nav;
    std::shared_ptr<pf::UISearchBar> bar;
    std::shared_ptr<TDXSearchDisplay> display;
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

TEST_F(SearchTest, ShowingAndHidingHappenOnceAndClearTheSearch) {
    EXPECT_TRUE(display->isHidden());
    EXPECT_EQ(display->frame(), CGRect(0, 64, 320, 568 - 64));
    display->setHidden(false);
    display->setHidden(false);
    driver->settle();
    EXPECT_FALSE(display->isHidden());
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_FALSE(vc->isPopGuestureEnable());
    EXPECT_NE(display->image(), nullptr) << "the blurred snapshot";
    vc->showEmptyView = true;
    display->setHidden(true);
    display->setHidden(true);
    driver->settle();
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"show", "plain nil", "hide", "plain nil"}));
    EXPECT_TRUE(display->isHidden());
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_FALSE(vc->showEmptyView);
    EXPECT_EQ(display->image(), nullptr);
}

TEST_F(SearchTest, ShortLookPassesTheChosenKeyAndTheLastKeyMeansNone) {
    screen->forms = Screen::kSearchShortLook;
    display->setIsShortLook(true);
    display->setHidden(false);
    bar->setText("li");
    choose(2);
    choose(26);  // "#"
    choose(3);
    display->setHidden(true);
    display->setHidden(false);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"show", "short nil nil", "short li C",
                                                       "short li nil", "short li D", "hide",
                                                       "short nil D", "show", "short nil nil"}));
    EXPECT_EQ(display->shortIndex(), 3);
}

TEST_F(SearchTest, KeyGridFitsTheScreenWidth) {
    struct Case {
        const char* profile;
        double firstX, height;
        size_t perRow;
    } cases[] = {{"320x568@2", 5, 130, 7}, {"375x667@2", 10, 130, 8}, {"414x736@3", 7, 100, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        stop();
        start(c.profile);
        auto header = display->tableViewHeader();
        EXPECT_EQ(header->frame().size.height, c.height);
        EXPECT_EQ(header->viewWithTag(1000)->frame().origin.x, c.firstX);
        EXPECT_EQ(header->viewWithTag(1000 + int64_t(c.perRow))->frame().origin.y, 5 + 30 + 2.5);
        EXPECT_EQ(header->viewWithTag(1000 + int64_t(c.perRow) - 1)->frame().origin.y, 5 + 2.5);
        EXPECT_EQ(display->mArrShortLook().size(), 27u);
    }
}

TEST_F(SearchTest, OnlyTheNewestAsynchronousSearchEndsTheSpinner) {
    screen->forms = Screen::kSearchBlock;
    display->setHidden(false);
    display->searchTextDidChange(bar.get(), std::string("  "));
    EXPECT_FALSE(display->isSearching()) << "a blank text starts no search";
    display->searchTextDidChange(bar.get(), std::string("wa"));
    display->searchTextDidChange(bar.get(), std::string("wan"));
    EXPECT_TRUE(display->isSearching());
    ASSERT_EQ(screen->pending.size(), 3u);
    screen->pending[1](true, "");  // the answer to "wa" comes late
    driver->settle();
    EXPECT_TRUE(display->isSearching());
    screen->pending[2](false, "");
    driver->settle();
    EXPECT_FALSE(display->isSearching());

    display->searchTextDidChange(bar.get(), std::string("wang"));
    display->setHidden(true);
    screen->pending.back()(true, "");
    driver->settle();
    EXPECT_FALSE(display->isSearching());
}

TEST_F(SearchTest, ConfirmCountWidensTheCancelButton) {
    display->setHidden(false);
    display->searchBarTextDidBeginEditing(*bar);
    ASSERT_NE(display->cancelBtn(), nullptr);
    const CGRect first = display->cancelBtn()->frame();
    const double field = display->searchTxtF()->frame().size.width;
    struct Case {
        size_t selected;
        double wider;
        std::string title;
    } cases[] = {{9, 20, "确定(9)"}, {10, 30, "确定(10)"}, {100, 40, "确定(100)"}, {0, 0, "取消"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        screen->records = std::vector<std::shared_ptr<TDXData>>();
        for (size_t i = 0; i < 120; ++i) {
            auto r = std::make_shared<TDXData>();
            r->isSelected = i < c.selected;
            screen->records->push_back(r);
        }
        display->updateRightItem();
        EXPECT_EQ(display->cancelBtn()->currentTitle(), c.title);
        EXPECT_EQ(display->cancelBtn()->frame().size.width, first.size.width + c.wider);
        EXPECT_EQ(display->cancelBtn()->frame().origin.x, first.origin.x - c.wider);
        EXPECT_EQ(display->searchTxtF()->frame().size.width, field - c.wider);
    }
}

TEST_F(SearchTest, PullDownBeyondAHundredPointsCloses) {
    display->setHidden(false);
    auto* table = display->searchResultsTableView();
    table->setContentOffset({0, -100});
    display->scrollViewDidEndDragging(*table, false);
    EXPECT_FALSE(display->isHidden());
    table->setContentOffset({0, -100.5});
    display->scrollViewDidEndDragging(*table, false);
    EXPECT_TRUE(display->isHidden());
}

TEST_F(SearchTest, EmptyPlaceholderAndSelection) {
    display->setHidden(false);
    ASSERT_NE(display->emptyView(), nullptr);
    EXPECT_EQ(display->emptyVerticalOffset(), -100);
    display->setIsShortLook(true);
    EXPECT_EQ(display->emptyVerticalOffset(), -50);
    display->setIsShortLook(false);

    screen->rows = 3;
    display->isHideWhenCellSelected = false;
    display->searchTextDidChange(bar.get(), std::string("x"));
    EXPECT_EQ(display->emptyView(), nullptr);
    display->didSelectRow(*display->searchResultsTableView(), {0, 1});
    EXPECT_FALSE(display->isHidden());
    display->isHideWhenCellSelected = true;
    display->didSelectRow(*display->searchResultsTableView(), {0, 1});
    EXPECT_TRUE(display->isHidden());
    EXPECT_EQ(std::count(screen->calls.begin(), screen->calls.end(), "select"), 2);

    display->setHidden(false);
    screen->rows = 0;
    display->searchTextDidChange(bar.get(), std::string("y"));
    ASSERT_NE(display->emptyView(), nullptr);
    display->emptyViewTapped();
    EXPECT_TRUE(display->isHidden());
}

// Renders the overlay over a list (TIDEMAR_WIDGETS_PNG names a folder to keep the PNG).
TEST_F(SearchTest, GalleryShowsResultsUnderTheKeyGrid) {
    auto& t = TDXThemeConfig::sharedInstance();
    vc->view()->setBackgroundColor(t.color_Bg_VC());
    bar->setFrame({0, 20, 320, 44});  // where the list's bar sits once the navigation bar is gone
    for (int i = 0; i < 8; ++i) {
        auto label = std::make_shared<pf::UILabel>(CGRect(0, 110.0 + i * 50, 320, 49));
        label->setBackgroundColor(pf::UIColor::whiteColor());
        label->setText("  钓友 " + std::to_string(i + 1));
        vc->view()->insertSubviewBelow(label, display.get());
    }
    screen->forms = Screen::kSearchShortLook;
    screen->names = {"李大钓", "李小渔", "李海"};
    screen->rows = 3;
    display->setIsShortLook(true);
    display->setHidden(false);
    display->searchBarTextDidBeginEditing(*bar);
    bar->setText("李");
    choose(11);
    driver->settle();
    const char* dir = std::getenv("TIDEMAR_WIDGETS_PNG");
    ASSERT_TRUE(driver->snapshot((dir ? std::string(dir) : root) + "/search_overlay.png"));
    EXPECT_EQ(screen->calls.back(), "short 李 L");
    screen->rows = 0;
    choose(12);
    driver->settle();
    ASSERT_TRUE(driver->snapshot((dir ? std::string(dir) : root) + "/search_empty.png"));
    EXPECT_NE(display->emptyView(), nullptr);
}

}  // namespace
