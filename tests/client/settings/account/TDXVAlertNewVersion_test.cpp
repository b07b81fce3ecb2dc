// The new-version prompt: what it shows of the version record, its buttons forced or not, and
// the choice it reports.
#include "client/settings/TDXVAlertNewVersion.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <optional>
#include <string>

#include "client/core/TDXSmallRecords.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

class NewVersionTest : public ShellTest {
protected:
    std::shared_ptr<TDXDataVersion> record(uint32_t now, uint32_t size, const std::string& desc) {
        auto v = TDXData::init<TDXDataVersion>();
        v->versionNow = now;
        v->versionSize = size;
        v->versionDesc = desc;
        return v;
    }
    static pf::UILabel* labelWith(pf::UIView& in, const std::string& prefix) {
        for (auto& sub : in.subviews()) {
            if (auto* l = dynamic_cast<pf::UILabel*>(sub.get());
                l && l->text().rfind(prefix, 0) == 0)
                return l;
            if (auto* found = labelWith(*sub, prefix)) return found;
        }
        return nullptr;
    }
};

TEST_F(NewVersionTest, ShowsTheVersionSizeAndNotes) {
    const struct {
        uint32_t now, size;
        const char *badge, *sizeLine;
    } cases[] = {
        {300, 0, "3.0", "版本大小：(0.0M)"},
        {305, 1572864, "3.0.5", "版本大小：(1.5M)"},
        {213, 1048576, "2.1.3", "版本大小：(1.0M)"},
    };
    for (const auto& c : cases) {
        auto v = TDXVAlertNewVersion::initWithDesc(*record(c.now, c.size, "修复问题"), false);
        EXPECT_NE(labelWith(*v, c.badge), nullptr) << c.badge;
        EXPECT_NE(labelWith(*v, c.sizeLine), nullptr) << c.sizeLine;
    }
}

TEST_F(NewVersionTest, ReportsTheChoiceOnlyOnceABlockIsInstalled) {
    auto v = TDXVAlertNewVersion::initWithDesc(
        *record(305, 1572864, "新增了鱼塘排行榜。\n修复了若干问题，提升了稳定性。"), false);
    auto* upgrade = dynamic_cast<pf::UIButton*>(v->viewWithTag(TDXVAlertNewVersion::kUpgradeTag));
    auto* ignore = dynamic_cast<pf::UIButton*>(v->viewWithTag(TDXVAlertNewVersion::kIgnoreTag));
    ASSERT_TRUE(upgrade && ignore);
    // A tap before any block is harmless.
    upgrade->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    std::optional<TDXVAlertNewVersion::Result> got;
    v->actionResult(
        [&](const std::any& r) { got = std::any_cast<TDXVAlertNewVersion::Result>(r); });
    ignore->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->first, 2);
    EXPECT_FALSE(got->second);
    upgrade->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    EXPECT_EQ(got->first, 1);

    driver->showRoot(std::make_shared<TDXViewController>());
    TDXAlertView::alertWithView(v, [](int64_t, bool) {});
    settle();
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_new_version.png").string());
    TDXAlertView::dismiss();
    settle();
}

TEST_F(NewVersionTest, AForcedUpdateOffersOnlyTheUpgrade) {
    auto v = TDXVAlertNewVersion::initWithDesc(*record(305, 0, ""), true);
    auto* upgrade = v->viewWithTag(TDXVAlertNewVersion::kUpgradeTag);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(v->viewWithTag(TDXVAlertNewVersion::kIgnoreTag), nullptr);
    EXPECT_EQ(upgrade->frame().origin.x, 25);
    EXPECT_EQ(upgrade->frame().size.width, 150);
    // No notes: the buttons sit 15 pt below where the notes would start.
    auto* heading = labelWith(*v, "更新内容：");
    ASSERT_NE(heading, nullptr);
    EXPECT_DOUBLE_EQ(upgrade->frame().origin.y,
                     heading->frame().origin.y + heading->frame().size.height + 8 + 15);
}

}  // namespace
