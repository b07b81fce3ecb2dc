// Rows of a long mixed chat in a real table: reused cells show the message they were given,
// and every row's height is cached on its message.
#include "CellsFixture.h"
#include "platform/ui/UITableView.h"

using namespace pf;

namespace {

class ChatList : public UITableViewDataSource, public UITableViewDelegate {
public:
    int64_t numberOfRows(UITableView&, int64_t) override { return int64_t(msgs.size()); }
    std::shared_ptr<UITableViewCell> cellForRow(UITableView& tv, NSIndexPath ip) override {
        auto cell = tv.dequeue<TDXVChatCell>(TDXVChatCell::kCellIdentifier);
        if (!cell) {
            cell = TDXVChatCell::initWithStyle(UITableViewCellStyle::Default,
                                               TDXVChatCell::kCellIdentifier, screen);
            ++made;
        }
        cell->updateWidthMsg(msgs[size_t(ip.row)], receiver, false);
        return cell;
    }
    CGFloat heightForRow(UITableView&, NSIndexPath ip) override {
        return TDXVChatCell::getCellHeight(*msgs[size_t(ip.row)], receiver);
    }
    std::vector<TDXMsg> msgs;
    std::shared_ptr<TDXData> receiver;
    std::shared_ptr<TDXVChatCellDelegate> screen;
    int made = 0;
};

}  // namespace

TEST_F(CellsTest, ReusedRowsShowTheirOwnMessageWithCachedHeights) {
    auto list = std::make_shared<ChatList>();
    list->receiver = peer();
    list->screen = chat;
    for (int i = 0; i < 120; ++i) {
        TDXMsg m;
        switch (i % 4) {
            case 0:
                m = textMsg(i % 8 ? kOther : kSelf, "第" + std::to_string(i) + "条");
                break;
            case 1:
                m = mediaMsg(kOther, TDXDataMedia::kVoice);
                m->media()->timeSpan = i % 60;
                break;
            case 2:
                m = mediaMsg(kSelf, TDXDataMedia::kPicture);
                m->media()->width = 100;
                m->media()->height = 60 + i % 40;
                break;
            default:
                m = noticeMsg("通知" + std::to_string(i));
                break;
        }
        m->msgCode = 10000 + i;
        list->msgs.push_back(m);
    }
    auto table = std::make_shared<UITableView>(CGRect(0, 0, 375, 667));
    table->separatorStyle = UITableViewCellSeparatorStyle::None;
    table->dataSource = list;
    table->setDelegate(list);
    screen->view()->addSubview(table);
    table->reloadData();
    driver->settle();
    const int measured = [&] {
        int n = 0;
        for (auto& m : list->msgs) n += m->cellHeight > 0;
        return n;
    }();
    EXPECT_EQ(measured, 120);
    for (int step = 0; step < 30; ++step) {
        table->setContentOffset({0, table->contentOffset().y + 200});
        driver->settle(0.05);
    }
    EXPECT_LT(list->made, 30) << "rows are reused while scrolling";
    for (auto* v : driver->findAll([](UIView& v) { return dynamic_cast<TDXVChatCell*>(&v); })) {
        auto* cell = static_cast<TDXVChatCell*>(v);
        auto m = cell->msg.lock();
        ASSERT_TRUE(m);
        EXPECT_DOUBLE_EQ(cell->cellHeight(), m->cellHeight);
        if (m->dispType() == 1)
            EXPECT_FALSE(cell->vInfo()->isHidden());
        else
            EXPECT_TRUE(cell->vInfo()->isHidden());
    }
}
