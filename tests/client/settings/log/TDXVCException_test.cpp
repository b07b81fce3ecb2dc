// The log list and the log detail: both folders merged newest first, sizes, categories, links
// that lead out of the log folders, and the detail's clearing, match stepping and search bar.
#include "client/settings/log/TDXVCException.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/settings/log/TDXVCExceptionDetail.h"
#include "client/settings/log/TDXVTextView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace fs = std::filesystem;

namespace {

class LogViewerTest : public ShellTest {
protected:
    fs::path engineDir, exceptionDir, outside;
    std::shared_ptr<pf::UINavigationController> nav;

    void SetUp() override {
        ShellTest::SetUp();
        fs::path base = fs::path(root) / "logs";
        engineDir = base / "engine";
        exceptionDir = base / "Exception";
        outside = base / "elsewhere";
        for (const auto& d : {engineDir, exceptionDir, outside}) fs::create_directories(d);
    }
    void TearDown() override {
        if (nav)
            for (auto& vc : nav->viewControllers()) cleanSelf(*vc);
        nav.reset();
        ShellTest::TearDown();
    }
    // A file whose modification time is `hour`:00 of one day.
    static void file(const fs::path& p, const std::string& text, int hour) {
        std::ofstream(p, std::ios::binary) << text;
        auto t = std::chrono::system_clock::from_time_t(1700000000 + hour * 3600);
        fs::last_write_time(p, std::chrono::file_clock::from_sys(t));
    }
    std::vector<std::string> folders() const { return {engineDir, exceptionDir}; }
    static std::vector<std::string> names(const std::vector<TDXLogEntry>& list) {
        std::vector<std::string> out;
        for (const auto& e : list) out.push_back(e.name);
        return out;
    }
    std::shared_ptr<TDXVCException> openList() {
        auto vc = std::make_shared<TDXVCException>();
        vc->logFolders = folders();
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
        return vc;
    }
    std::shared_ptr<TDXVCExceptionDetail> openDetail(const fs::path& p) {
        auto vc = std::make_shared<TDXVCExceptionDetail>();
        vc->name = p.filename().string();
        vc->fileName = p.string();
        vc->dic = TDXLogFiles::list(folders()).front();
        vc->logFolders = folders();
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
        return vc;
    }
};

TEST_F(LogViewerTest, BothFoldersMergeNewestFirst) {
    file(engineDir / "engine.log", "e", 10);
    file(exceptionDir / "UI_LOG_2017-03-01.log", "u", 12);
    file(exceptionDir / "step_1.log", "s", 11);
    file(engineDir / "old.log", "o", 9);
    EXPECT_EQ(
        names(TDXLogFiles::list(folders())),
        (std::vector<std::string>{"UI_LOG_2017-03-01.log", "step_1.log", "engine.log", "old.log"}));
    EXPECT_TRUE(TDXLogFiles::list({(fs::path(root) / "missing").string()}).empty());
}

TEST_F(LogViewerTest, SizesInKilobytesOrMegabytes) {
    struct Case {
        uint64_t bytes;
        const char* text;
    } cases[] = {{0, "0.00k"}, {1048576, "1024.00k"}, {1048577, "1.00M"}, {1536, "1.50k"}};
    for (const auto& c : cases) EXPECT_EQ(TDXLogFiles::sizeText(c.bytes), c.text) << c.bytes;
}

TEST_F(LogViewerTest, LinksOutOfTheLogFoldersAreNeitherListedNorRead) {
    file(outside / "secret.txt", "not a log", 10);
    file(exceptionDir / "trace_1_2.log", "inside", 11);
    fs::create_symlink(outside / "secret.txt", exceptionDir / "escape.log");
    fs::create_symlink(exceptionDir / "trace_1_2.log", engineDir / "alias.log");
    EXPECT_EQ(names(TDXLogFiles::list(folders())),
              (std::vector<std::string>{"trace_1_2.log", "alias.log"}));
    EXPECT_FALSE(TDXLogFiles::readText((exceptionDir / "escape.log").string(), folders()));
    EXPECT_FALSE(
        TDXLogFiles::readText((exceptionDir / "../elsewhere/secret.txt").string(), folders()));
    EXPECT_EQ(TDXLogFiles::readText((engineDir / "alias.log").string(), folders()), "inside");
}

TEST_F(LogViewerTest, CategoriesNarrowTheListAndARowOpensItsOwnEntry) {
    file(exceptionDir / "UI_LOG_2017-03-01.log", "ui text", 12);
    file(exceptionDir / "Exception_(1)crash.txt", "boom", 11);
    file(exceptionDir / "EXCEPTION_other.txt", "boom", 10);
    file(engineDir / "engine.log", "engine", 9);
    file(exceptionDir / "build.txt", "b", 8);
    auto vc = openList();
    driver->snapshot((fs::temp_directory_path() / "settings_log_list.png").string());
    ASSERT_EQ(vc->shownEntries().size(), 5u);
    EXPECT_EQ(vc->tableViewLog()->numberOfRows(0), 5);

    vc->applyCategory(3);
    EXPECT_EQ(names(vc->shownEntries()),
              (std::vector<std::string>{"UI_LOG_2017-03-01.log", "build.txt"}));
    vc->applyCategory(1);
    EXPECT_EQ(names(vc->shownEntries()),
              (std::vector<std::string>{"Exception_(1)crash.txt", "EXCEPTION_other.txt"}));

    vc->didSelectRow(*vc->tableViewLog(), pf::NSIndexPath::forRow(1, 0));
    settle();
    auto* detail = dynamic_cast<TDXVCExceptionDetail*>(nav->topViewController().get());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->name, "EXCEPTION_other.txt");
    EXPECT_EQ(detail->textView()->text(), "boom");
    nav->popViewController(false);
    settle();

    // Cancel shows every file again.
    vc->applyCategory(6);
    EXPECT_EQ(vc->shownEntries().size(), 5u);
}

TEST_F(LogViewerTest, ClearingEmptiesTheTextButKeepsTheHeader) {
    file(engineDir / "engine.log", std::string(2048, 'x'), 10);
    auto vc = openDetail(engineDir / "engine.log");
    EXPECT_NE(driver->findByText("  文件大小：2.00K"), nullptr);
    vc->runMenu(4);
    EXPECT_EQ(pf::UIPasteboard::generalPasteboard().string(), std::string(2048, 'x'));
    vc->runMenu(5);
    EXPECT_EQ(vc->textView()->text(), "");
    EXPECT_EQ(fs::file_size(engineDir / "engine.log"), 0u);
    EXPECT_NE(driver->findByText("  文件大小：2.00K"), nullptr);
}

TEST_F(LogViewerTest, NonUtf8ShowsNothingAndCopiesNothing) {
    file(engineDir / "engine.log", std::string("ok\xff\xfe", 4), 10);
    auto vc = openDetail(engineDir / "engine.log");
    pf::UIPasteboard::generalPasteboard().setString("before");
    EXPECT_FALSE(vc->content);
    EXPECT_EQ(vc->textView()->text(), "");
    vc->runMenu(4);
    EXPECT_EQ(pf::UIPasteboard::generalPasteboard().string(), "before");
}

TEST_F(LogViewerTest, SearchStepsThroughMatchesAndSurvivesTheKeyboardClosing) {
    file(engineDir / "engine.log", "one ERROR\ntwo error\nthree Error\n", 10);
    auto vc = openDetail(engineDir / "engine.log");
    vc->runMenu(1);
    settle();
    auto* bar = vc->searchBar();
    ASSERT_FALSE(bar->isHidden());
    EXPECT_TRUE(vc->viewTop()->isHidden());
    EXPECT_FALSE(vc->viewTurn()->isHidden());
    driver->typeText("error", bar->searchField());
    settle();
    driver->snapshot((fs::temp_directory_path() / "settings_log_detail.png").string());
    ASSERT_EQ(vc->textView()->arrAllRanges().size(), 3u);

    auto* next = vc->viewTurn()->viewWithTag(TDXVCExceptionDetail::kTagNext);
    auto* prev = vc->viewTurn()->viewWithTag(TDXVCExceptionDetail::kTagPrevious);
    vc->turn(prev);
    EXPECT_EQ(vc->index, 0);
    for (int i = 0; i < 3; ++i) vc->turn(next);
    EXPECT_EQ(vc->index, 2);

    // The keyboard closes: the field empties, the matches and the panel stay usable.
    vc->hideBord();
    EXPECT_EQ(bar->text(), "");
    EXPECT_EQ(vc->textView()->arrAllRanges().size(), 3u);
    EXPECT_FALSE(vc->viewTurn()->isHidden());
    vc->turn(prev);
    EXPECT_EQ(vc->index, 1);

    // "查询" with the bar shown only closes the keyboard.
    vc->runMenu(1);
    EXPECT_FALSE(bar->isHidden());

    vc->cancelButtonClicked(*bar);
    settle();
    EXPECT_TRUE(vc->textView()->arrAllRanges().empty());
    EXPECT_TRUE(vc->textView()->setSecondHighlight().empty());
    EXPECT_TRUE(vc->viewTurn()->isHidden());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(vc->viewTop()->isHidden());
}

TEST_F(LogViewerTest, ADraggedPanelComesToRestAtAnEdge) {
    struct Case {
        pf::CGRect panel;
        pf::CGRect rest;
    } cases[] = {
        {{{100, 300}, {50, 150}}, {{0, 300}, {50, 150}}},
        {{{250, 20}, {50, 150}}, {{325, 64}, {50, 150}}},
        {{{10, 600}, {50, 150}}, {{0, 517}, {50, 150}}},
    };
    for (const auto& c : cases) {
        pf::CGRect r = TDXVCExceptionDetail::restingFrame(c.panel, 375, 667);
        EXPECT_EQ(r.origin.x, c.rest.origin.x);
        EXPECT_EQ(r.origin.y, c.rest.origin.y);
    }
}

}  // namespace
