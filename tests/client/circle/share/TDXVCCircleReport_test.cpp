#include "client/feeds/circle/TDXVCCircleReport.h"

#include "CircleFixture.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

namespace {

class ReportTest : public CircleTest {
protected:
    std::shared_ptr<TDXVCCircleReport> open(int64_t type) {
        auto vc = std::make_shared<TDXVCCircleReport>();
        vc->reportType = type;
        show(vc);
        return vc;
    }
    static std::vector<int64_t> chosen(const TDXVCCircleReport& vc) {
        std::vector<int64_t> out;
        for (const auto& m : vc.reasonsList)
            if (m.isSelected) out.push_back(m.indexCell);
        return out;
    }
};

TEST_F(ReportTest, SectionsAndFooterFollowTheReportType) {
    struct Case {
        int64_t type;
        int64_t sections;
        bool footer;
    } cases[] = {{0, 1, false}, {1, 2, true}, {2, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto vc = open(c.type);
        auto tv = vc->tableView.lock();
        ASSERT_TRUE(tv);
        EXPECT_EQ(tv->numberOfSections(), c.sections);
        EXPECT_EQ(tv->numberOfRows(0), 8);
        EXPECT_EQ(tv->tableFooterView() != nullptr, c.footer);
        nav->popViewController(false);
        vc->cleanSelf();
    }
}

TEST_F(ReportTest, OneReasonAtATimeByRowOrRadio) {
    auto vc = open(2);
    auto tv = vc->tableView.lock();
    EXPECT_TRUE(chosen(*vc).empty());
    driver->tap(tv->cellForRow({0, 3}).get());
    EXPECT_EQ(chosen(*vc), std::vector<int64_t>{3});
    auto cell = std::dynamic_pointer_cast<TDXVCCircleReportCell>(tv->cellForRow({0, 5}));
    ASSERT_TRUE(cell);
    driver->tap(cell->btnRight().get());
    driver->settle();
    EXPECT_EQ(chosen(*vc), std::vector<int64_t>{5});
    EXPECT_EQ(vc->selectedReason()->strTitle, "违法(暴力恐怖、违禁品等)");
}

TEST_F(ReportTest, ChatRecordsRowOnlyAnnouncesItself) {
    auto vc = open(1);
    auto tv = vc->tableView.lock();
    auto row = tv->cellForRow({1, 0});
    ASSERT_TRUE(row);
    EXPECT_TRUE(findText(row.get(), "未选择"));
    driver->tap(row.get());
    EXPECT_EQ(hudText(), "选择聊天记录");
    EXPECT_TRUE(chosen(*vc).empty());
    EXPECT_TRUE(findText(row.get(), "未选择"));
}

TEST_F(ReportTest, ExplanationCountsAndStopsAtForty) {
    auto vc = open(2);
    auto input = vc->limitTextView.lock();
    ASSERT_TRUE(input);
    driver->tap(input->textView());
    driver->typeText("举报这条消息的理由写好了", input->textView());
    driver->settle();
    EXPECT_EQ(vc->lblCount.lock()->text(), "12/40");
    driver->typeText(std::string(50, 'x'), input->textView());
    driver->settle();
    EXPECT_EQ(vc->lblCount.lock()->text(), "40/40");
    // Choosing a reason closes the keyboard.
    auto tv = vc->tableView.lock();
    auto rows = tv->indexPathsForVisibleRows();
    ASSERT_FALSE(rows.empty());
    vc->didSelectRow(*tv, rows.front());
    EXPECT_FALSE(input->textView()->isFirstResponder());
    render("report");
}

TEST_F(ReportTest, FinishOnlyLogs) {
    auto vc = open(2);
    driver->tap(vc->tableView.lock()->cellForRow({0, 1}).get());
    const size_t before = engine->posted.size();
    vc->reportClick();
    EXPECT_EQ(engine->posted.size(), before);
    EXPECT_EQ(chosen(*vc), std::vector<int64_t>{1});
}

}  // namespace
