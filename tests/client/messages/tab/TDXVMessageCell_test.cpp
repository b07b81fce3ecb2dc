// The conversation row: which marks it shows for a session, and that answers to the records it
// fetches reach only the session they were asked for.
#include "client/messages/tab/TDXVMessageCell.h"

#include <gtest/gtest.h>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/client/messages/tab/TabFixture.h"

namespace {

using tabtest::codeOf;
using tabtest::session;

class MessageCell : public ShellTest {
protected:
    std::shared_ptr<TDXVMessageCell> cell;
    void SetUp() override {
        ShellTest::SetUp();
        TDXVMessageCell::sources() = {};
        cell = TDXTableViewCellBase::initWithStyle<TDXVMessageCell>(
            pf::UITableViewCellStyle::Default, "cellIdentifier");
        cell->setFrame({0, 0, 375, TDXVMessageCell::getCellHeight()});
    }
    void TearDown() override {
        TDXVMessageCell::sources() = {};
        TDXDataText::sources() = {};
        cell.reset();
        ShellTest::TearDown();
    }
    std::string title() const {
        return cell->titleIfAny() && cell->titleIfAny()->originalMsgText()
                   ? cell->titleIfAny()->originalMsgText()->showText()
                   : std::string();
    }
};

TEST_F(MessageCell, DotBarAndRibbonFollowTheSessionAlsoInAReusedRow) {
    struct Case {
        uint64_t code;
        uint32_t unread, top;
        bool dot, bar, ribbon;
    } cases[] = {
        {codeOf(tabtest::kPerson, 0, 1), 0, 0, false, false, false},
        {codeOf(tabtest::kPerson, 0, 2), 1, 0, true, false, false},
        {codeOf(tabtest::kPerson, 0, 3), 50, 1700000000, true, true, false},
        {codeOf(tabtest::kSystem, 4, 1), 0, 0, false, false, true},
        {codeOf(tabtest::kSystem, 21, 1), 0, 0, false, false, true},
        {codeOf(tabtest::kSystem, 1, 1), 3, 0, true, false, false},
    };
    for (auto& c : cases) {
        auto s = session(c.code, "name", 1700000000, c.unread, c.top);
        cell->setupData(s);
        EXPECT_EQ(!cell->labBadge()->isHidden(), c.dot) << c.code;
        EXPECT_EQ(!cell->viewTop()->isHidden(), c.bar) << c.code;
        EXPECT_EQ(!cell->viewIntro()->isHidden(), c.ribbon) << c.code;
        EXPECT_TRUE(cell->labBadge()->text().empty());
    }
    cell->layoutSubviews();
    EXPECT_EQ(cell->labBadge()->frame().size.width, 8);
    EXPECT_EQ(cell->viewTop()->frame().size.width, 4);
    EXPECT_EQ(cell->viewTop()->frame().origin.x, 0);
}

TEST_F(MessageCell, TaskRoomsShowTheMarkAndHighRiskLevels) {
    std::optional<uint32_t> level;
    int missionAsks = 0;
    TDXVMessageCell::sources().room = [](uint64_t code, auto done) {
        done(TDXMessageCellSources::Room{code, 7, 0});
    };
    TDXVMessageCell::sources().missionLevel = [&](uint64_t, auto done) {
        ++missionAsks;
        done(level);
    };
    for (uint32_t l : {0u, 1u, 2u, 3u, 4u}) {
        level = l;
        auto s = session(codeOf(tabtest::kRoom, 0, 10 + l), "Task", 1700000000);
        cell->setupData(s);
        EXPECT_FALSE(cell->imgVTask()->isHidden());
        EXPECT_EQ(title(), l == 2 || l == 3 ? "Task[高危]" : "Task") << l;
    }
    EXPECT_EQ(missionAsks, 5);
    // An ordinary room shows neither.
    TDXVMessageCell::sources().room = [](uint64_t code, auto done) {
        done(TDXMessageCellSources::Room{code, 1, 0});
    };
    auto plain = session(codeOf(tabtest::kRoom, 0, 99), "Plain", 1700000000);
    cell->setupData(plain);
    EXPECT_TRUE(cell->imgVTask()->isHidden());
    EXPECT_EQ(title(), "Plain");
}

TEST_F(MessageCell, LateFriendAnswerGoesToItsSessionNotTheReusedRow) {
    std::vector<std::pair<uint64_t, std::function<void(uint64_t, std::optional<bool>)>>> asked;
    TDXVMessageCell::sources().friendNotice = [&](uint64_t code, auto done) {
        asked.emplace_back(code, done);
    };
    auto first = session(codeOf(tabtest::kPerson, 0, 1), "first", 1700000000);
    auto second = session(codeOf(tabtest::kPerson, 0, 2), "second", 1700000000);
    second->friendHidesWarning = false;
    cell->setupData(first);
    cell->setupData(second);  // reused before the answer for `first` came
    ASSERT_EQ(asked.size(), 1u);
    asked[0].second(asked[0].first, true);
    EXPECT_EQ(first->friendHidesWarning, std::optional<bool>(true));
    EXPECT_EQ(second->friendHidesWarning, std::optional<bool>(false));
    EXPECT_TRUE(cell->txtNotice()->originalMsgText()->showText().empty());
    // Shown again, the muted friend's row carries the notice without a new fetch.
    cell->setupData(first);
    EXPECT_EQ(cell->txtNotice()->originalMsgText()->showText(), "[不通知]");
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(MessageCell, MutedFriendShowsTheNoticeWhenItsRecordArrives) {
    std::function<void(uint64_t, std::optional<bool>)> answer;
    TDXVMessageCell::sources().friendNotice = [&](uint64_t, auto done) { answer = done; };
    auto s = session(codeOf(tabtest::kPerson, 0, 5), "friend", 1700000000);
    cell->setupData(s);
    EXPECT_TRUE(cell->txtNotice()->originalMsgText()->showText().empty());
    ASSERT_TRUE(answer);
    answer(s->targetCode, true);
    EXPECT_EQ(cell->txtNotice()->originalMsgText()->showText(), "[不通知]");
}

TEST_F(MessageCell, NameThatNeverResolvesIsPulledOncePerSetup) {
    int pulls = 0;
    std::vector<TDXNameSources::Found> answers;
    TDXDataText::sources().playerDispName = [&](uint64_t, uint8_t, TDXNameSources::Found f) {
        ++pulls;
        answers.push_back(std::move(f));
    };
    auto s = session(codeOf(tabtest::kPerson, 0, 7), "", 1700000000);
    cell->setupData(s);
    const int afterSetup = pulls;
    EXPECT_GE(afterSetup, 1);
    // Nothing resolves: answers without a name must not start new pulls.
    for (size_t i = 0; i < answers.size(); ++i) answers[i](nullptr, std::nullopt);
    settle();
    EXPECT_EQ(pulls, afterSetup);
    // A name that resolves redraws the title once.
    answers.clear();
    cell->setupData(s);
    const int before = pulls;
    for (auto& f : std::vector<TDXNameSources::Found>(answers)) f(nullptr, std::string("Resolved"));
    settle();
    EXPECT_EQ(title(), "Resolved");
    EXPECT_LE(pulls, before + 1);
}

}  // namespace
