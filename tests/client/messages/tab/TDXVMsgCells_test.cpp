// The notice cards: which header, button and look a notice gets, the card heights, and that a
// reused card shows nothing of the notice before.
#include <gtest/gtest.h>

#include <cmath>

#include "client/core/TDXCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/tab/TDXVMsgSpecialCell.h"
#include "client/messages/tab/TDXVMsgUniverseCell.h"
#include "client/messages/tab/TDXVSysMsgCell.h"
#include "platform/graphics/font.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "tests/client/messages/tab/TabFixture.h"

namespace {

template <class T>
std::shared_ptr<T> notice(uint8_t msgClass, uint8_t msgType, const std::string& text,
                          uint8_t handled = 0) {
    auto m = TDXData::init<T>();
    m->msgClass = msgClass;
    m->msgType = msgType;
    m->flagOperated = handled;
    m->setText(TDXDataText::initWithText(text));
    return m;
}

class NoticeCell : public ShellTest {
protected:
    std::shared_ptr<TDXVMsgUniverseCell> cell;
    void SetUp() override {
        ShellTest::SetUp();
        cell =
            TDXVMsgUniverseCell::initWithStyle(pf::UITableViewCellStyle::Default, "cellIdentifier");
    }
    void TearDown() override {
        cell.reset();
        ShellTest::TearDown();
    }
    TDXThemeConfig& theme() { return TDXThemeConfig::sharedInstance(); }
};

struct Delegate : TDXTableViewCellDelegate {
    int ops = 0, taps = 0;
    void cellItemOperation(TDXTableViewCell&) override { ++ops; }
    void cellElementClicked(TDXTableViewCell&) override { ++taps; }
};

TEST_F(NoticeCell, ButtonFollowsKindAndHandledState) {
    auto& t = theme();
    auto room = [](uint8_t type, uint8_t handled) {
        auto m = notice<TDXDataMsgSystem>(200, type, "加入", handled);
        m->dataRoom = TDXData::init<TDXDataRoom>();
        m->dataPlayer = TDXData::init<TDXDataPlayer>();
        return m;
    };
    struct Case {
        const char* what;
        TDXMsg msg;
        bool shown, enabled;
        std::string title;
        std::optional<pf::UIColor> bg;
    } cases[] = {
        {"friend request", notice<TDXDataMsgSysFriend>(1, 32, "加好友"), true, true, "同意",
         t.color_16a8ef()},
        {"friend request answered", notice<TDXDataMsgSysFriend>(1, 32, "加好友", 1), true, false,
         "已同意", t.color_ffffff()},
        {"friend confirmed", notice<TDXDataMsgSysFriend>(1, 33, "成为好友", 1), true, true, "聊天",
         t.color_Btn_Orange()},
        {"friend deleted", notice<TDXDataMsgSysFriend>(1, 34, "删除"), false, true, "", {}},
        {"room invitation", room(50, 0), true, true, "同意", t.color_Btn_Blue()},
        {"room invitation answered", room(50, 1), true, false, "已同意", pf::UIColor::clearColor()},
        {"join application answered", room(51, 1), true, false, "已同意", t.color_Btn_Disabled()},
        {"wallet", notice<TDXDataMsgSystem>(28, 32, "到账"), false, true, "", {}},
        {"work application", notice<TDXDataMsgSysWork>(18, 100, "申请"), true, true, "同意",
         t.color_Btn_Blue()},
        {"merchant gift answered", notice<TDXDataMsgSystem>(202, 32, "送鱼", 1), true, false,
         "已接受", t.color_Btn_Disabled()},
    };
    for (auto& c : cases) {
        cell->setupData(c.msg);
        auto* b = cell->btnOpr();
        EXPECT_EQ(!b->isHidden(), c.shown) << c.what;
        if (!c.shown) continue;
        EXPECT_EQ(b->isEnabled(), c.enabled) << c.what;
        EXPECT_EQ(b->currentTitle(), c.title) << c.what;
        EXPECT_EQ(b->backgroundColor(), c.bg) << c.what;
    }
    // Handled, the friend request's title turns grey.
    cell->setupData(notice<TDXDataMsgSysFriend>(1, 32, "加好友", 1));
    EXPECT_EQ(cell->btnOpr()->currentTitleColor(), t.color_999999());
}

TEST_F(NoticeCell, HeightsOfEmptyAndNetCatchCards) {
    const double title = theme().font_Title().lineHeight();
    EXPECT_DOUBLE_EQ(TDXVMsgUniverseCell::getCellHeight(notice<TDXDataMsgSystem>(28, 32, "")), 105);

    auto caught = notice<TDXDataMsgSystem>(2, 32, "");
    caught->count = 500;
    caught->objCode = tabtest::codeOf(7, 0, 1);
    EXPECT_DOUBLE_EQ(TDXVMsgUniverseCell::getCellHeight(caught), 105 + title + 12);
    cell->setupData(caught);
    EXPECT_EQ(cell->labMsgName()->text(), "鱼网消息");
    EXPECT_FALSE(cell->labCount()->isHidden());
    EXPECT_EQ(cell->labCount()->text(), "500g");
    EXPECT_FALSE(cell->textViewAddr()->isHidden());
    EXPECT_EQ(cell->textViewContent()->originalMsgText()->showText(), "捞得你的：资讯");

    // A reused card shows none of the net catch's extras.
    cell->setupData(notice<TDXDataMsgSystem>(28, 32, "到账"));
    EXPECT_TRUE(cell->labCount()->isHidden());
    EXPECT_TRUE(cell->textViewAddr()->isHidden());
}

TEST_F(NoticeCell, ReusedForAFriendNoticeShowsThePlainHeaderOnly) {
    auto room = notice<TDXDataMsgSystem>(200, 37, "群通知");
    room->typeName = "群消息";
    room->dataRoom = TDXData::init<TDXDataRoom>();
    cell->setupData(room);
    EXPECT_TRUE(cell->labMsgName()->isHidden());
    EXPECT_FALSE(cell->textViewName()->isHidden());

    auto f = notice<TDXDataMsgSysFriend>(1, 32, "加好友");
    f->typeName = "好友请求";
    cell->setupData(f);
    EXPECT_FALSE(cell->labMsgName()->isHidden());
    EXPECT_EQ(cell->labMsgName()->text(), "好友请求");
    EXPECT_TRUE(cell->textViewName()->isHidden());
}

TEST_F(NoticeCell, JoinReasonShowsAtMostTwoLines) {
    auto m = notice<TDXDataMsgSystem>(200, 51, "申请加入");
    m->dataPlayer = TDXData::init<TDXDataPlayer>();
    m->msgDesc = std::string(30, 'x') + "我想加入这个群，因为我很喜欢钓鱼，每周都去水库。" +
                 "我还有很多钓友也想一起来，希望群主同意，谢谢！再多说几句让它更长一些。";
    cell->setupData(m);
    EXPECT_LE(cell->textViewContent()->numberOfline, 2);
}

TEST_F(NoticeCell, TapsReportToTheDelegateWhenThereIsOne) {
    cell->setupData(notice<TDXDataMsgSysFriend>(1, 32, "加好友"));
    pf::UIControl dummy;
    cell->btnClicked(dummy);
    cell->handleElementClicked();  // no delegate: nothing happens
    auto d = std::make_shared<Delegate>();
    cell->delegateCell = d;
    cell->btnClicked(dummy);
    cell->handleElementClicked();
    EXPECT_EQ(d->ops, 1);
    EXPECT_EQ(d->taps, 1);
}

TEST_F(NoticeCell, SpecialCardIsAsHighAsItsWholeLines) {
    const double line = theme().font_Content().lineHeight();
    auto m = notice<TDXDataMsgSystem>(12, 50, "银鱼回退");
    std::shared_ptr<TDXDataText> text;
    // Grow the text until it lays out to three lines.
    std::string body;
    for (int i = 0; i < 200; ++i) {
        body += "银鱼退回给了好友，";
        text = TDXDataText::initWithText(body);
        text->numberOfline = 0;
        TDXRichTextView::sizeOfTDXDataText(*text, TDXTableViewCell::getCellWidth() - 24);
        if (std::ceil(text->heightUsed / line - 1e-6) == 3) break;
    }
    m->setText(TDXDataText::initWithText(body));
    EXPECT_DOUBLE_EQ(TDXVMsgSpecialCell::getCellHeight(m), 3 * line + 53);
    auto special =
        TDXVMsgSpecialCell::initWithStyle(pf::UITableViewCellStyle::Default, "cell_reuse");
    special->setupData(m);
    EXPECT_DOUBLE_EQ(special->txtVcontent()->frame().size.height, 3 * line);
    EXPECT_EQ(special->txtVcontent()->originalMsgText()->showText(), body);
}

}  // namespace

namespace {

TEST_F(NoticeCell, PlainNoticeRowsByKind) {
    EXPECT_DOUBLE_EQ(TDXVMessageNoticeCell::getCellHeight(), 110);
    auto row = TDXTableViewCellBase::initWithStyle<TDXVMessageNoticeCell>(
        pf::UITableViewCellStyle::Default, "notice");
    auto request = notice<TDXDataMsgSysFriend>(1, 32, "加好友", 1);
    request->typeName = "好友请求";
    row->setupData(request);
    auto* b = row->cellTwo()->btnRightOprIfAny().get();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->currentTitle(), "已同意");
    EXPECT_FALSE(b->isEnabled());
    row->setupData(notice<TDXDataMsgSystem>(2, 40, "捞鱼"));
    EXPECT_EQ(row->labDesc()->text(), "游戏消息");
    EXPECT_EQ(row->cellTwo()->titleIfAny()->originalMsgText()->showText(), "文档更新中...");
    EXPECT_EQ(row->cellTwo()->secondIfAny()->originalMsgText()->showText(), "class:2 type:40");
    EXPECT_TRUE(b->isHidden());

    auto two = TDXTableViewCellBase::initWithStyle<TDXVSysMsgCell>(
        pf::UITableViewCellStyle::Default, "sys");
    auto sys = notice<TDXDataMsgSystem>(12, 32, "维护通知");
    sys->typeName = "系统消息";
    two->setupData(sys);
    EXPECT_EQ(two->titleIfAny()->originalMsgText()->showText(), "系统消息");
    EXPECT_FALSE(two->labelTime()->text().empty());
}

}  // namespace
