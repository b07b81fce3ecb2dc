// The related-messages row: its height from the text, the action line, one separator however
// often it is filled, the square for text and gift posts, and a post fetched for a record the
// row no longer shows left out of the row.
#include "client/feeds/circle/TDXVCircleMsgListCell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../../feeds/zone/ZoneFixture.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXTLV.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

class MsgListCell : public ZoneTest {
protected:
    TDXCircle entry(uint8_t circleType, const std::string& text, uint8_t typeSub = 3) {
        auto e = addSub(post(kSelf, "原帖"), circleType, kOther, text);
        e->typeSub = typeSub;
        e->strMain = "原帖的字";
        return e;
    }
    std::shared_ptr<TDXVCircleMsgListCell> cell() {
        auto c = TDXTableViewCellBase::initWithStyle<TDXVCircleMsgListCell>(
            pf::UITableViewCellStyle::Subtitle, "cellIdentifier");
        c->setFrame(pf::CGRect{0, 0, 375, 80});
        screen->view()->addSubview(c);
        return c;
    }
};

TEST_F(MsgListCell, HeightFollowsTheTextWithAFloor) {
    auto empty = entry(TDXDataMsgCircle::kCircleLike, "");
    const double line = std::ceil(lineHeightUsed(TDXThemeConfig::sharedInstance().font_13()));
    EXPECT_DOUBLE_EQ(TDXVCircleMsgListCell::getCellHeight(*empty),
                     std::max(20 + 29 + line + 5, 80.0));
    EXPECT_DOUBLE_EQ(empty->textHeight, 20);
    auto longer = entry(TDXDataMsgCircle::kCircleComment, lines(6));
    const double h = TDXVCircleMsgListCell::getCellHeight(*longer);
    EXPECT_GT(longer->textHeight, 25);
    EXPECT_DOUBLE_EQ(h, longer->textHeight + 29 + line + 5);
    EXPECT_DOUBLE_EQ(longer->contentHeight, h);
}

TEST_F(MsgListCell, ActionLineCountsRepeats) {
    EXPECT_EQ(TDXVCircleMsgListCell::actionText("点赞", 1)->showText(), "[点赞] (点赞)");
    EXPECT_EQ(TDXVCircleMsgListCell::actionText("抚摸", 3)->showText(), "[点赞] (抚摸3次)");
}

TEST_F(MsgListCell, OneSeparatorAndTheSquareOfTheReferredPost) {
    auto c = cell();
    auto comment = entry(TDXDataMsgCircle::kCircleComment, "好鱼", 4);
    comment->strMain = "[链接]\n一篇文章";
    TDXVCircleMsgListCell::getCellHeight(*comment);
    c->setupData(comment);
    c->setupData(comment);
    int separators = 0;
    for (auto& v : c->contentView()->subviews())
        if (v->tag() == TDXVCircleMsgListCell::kTagSeparator) ++separators;
    EXPECT_EQ(separators, 1);
    EXPECT_FALSE(c->labMain->isHidden());
    EXPECT_EQ(c->labMain->text(), "[链接]\n一篇文章");
    render("msg_list_cell");

    auto gift = entry(TDXDataMsgCircle::kCircleLike, "", 2);
    TDXVCircleMsgListCell::getCellHeight(*gift);
    c->setupData(gift);
    EXPECT_TRUE(c->labMain->isHidden());
    EXPECT_FALSE(c->imgVMain->isHidden());
    EXPECT_TRUE(c->imgVMain->image()) << "the empty gift figure";
}

TEST_F(MsgListCell, APostFetchedForAnEarlierRecordStaysOut) {
    auto c = cell();
    auto first = this->entry(TDXDataMsgCircle::kCircleLike, "", 1);
    TDXVCircleMsgListCell::getCellHeight(*first);
    // The answer carries a post: a history entry with a 56-byte placeholder.
    TDXTLV entry;
    entry.addTagWithData(0x2B8, TDXBytes(56, 1));
    TDXTLV answer;
    answer.addTagWithData(0x28B, entry.data());
    engine->script(_Cmd_Msg_Get_MsgDetail, {{0, answer.data(), 1.0}});
    c->setupData(first);
    auto second = this->entry(TDXDataMsgCircle::kCircleComment, "第二条", 3);
    TDXVCircleMsgListCell::getCellHeight(*second);
    c->setupData(second);
    advance(1.5);
    EXPECT_EQ(c->msgSub, second);
    EXPECT_FALSE(c->circleMain) << "the late answer about the first record is dropped";
    EXPECT_FALSE(c->labMain->isHidden());

    // The same fetch for the record the row still shows is taken.
    auto third = this->entry(TDXDataMsgCircle::kCircleLike, "", 1);
    TDXVCircleMsgListCell::getCellHeight(*third);
    c->setupData(third);
    advance(1.5);
    EXPECT_TRUE(c->circleMain);
}

}  // namespace
