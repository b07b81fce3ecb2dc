#include "client/account/ui/TDXVAccountListView.h"

#include "client/core/TDXClientEnv.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

std::vector<std::shared_ptr<TDXDataAccount>> accounts(size_t n) {
    std::vector<std::shared_ptr<TDXDataAccount>> out;
    for (size_t i = 0; i < n; ++i) {
        auto a = TDXData::init<TDXDataAccount>();
        a->account = std::make_shared<TDXLModeAccount>();
        a->account->accountCode = 100 + i;
        a->strAccount = "velto" + std::to_string(i);
        out.push_back(a);
    }
    return out;
}

struct Recorder : TDXVAccountListViewDelegate {
    std::vector<int64_t> picked, deleted;
    void accountListDidSelectIndex(TDXVAccountListView&, int64_t i) override {
        picked.push_back(i);
    }
    void accountListDidDeleteIndex(TDXVAccountListView&, int64_t i) override {
        deleted.push_back(i);
    }
};

class AccountListTest : public AccountTest {
protected:
    std::shared_ptr<TDXVAccountListView> list;
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();

    void show(size_t n) {
        auto host = std::make_shared<pf::UIViewController>();
        driver->showRoot(host);
        list = TDXVAccountListView::initWithPoint(pf::CGPoint(187.5, 100), accounts(n));
        list->delegate = rec;
        host->view()->addSubview(list);
        settle();
    }
    TDXVAccountCell* cell(size_t i) const { return driver->findByClass<TDXVAccountCell>(i); }
};

TEST_F(AccountListTest, HeightFollowsTheRowsUpToThreeAndTheWidthTheScreen) {
    struct Case {
        size_t rows;
        double height;
    } cases[] = {{0, 10}, {1, 91}, {2, 172}, {3, 253}, {5, 253}};
    for (const auto& c : cases) {
        auto l = TDXVAccountListView::initWithPoint(pf::CGPoint(100, 50), accounts(c.rows));
        EXPECT_DOUBLE_EQ(l->frame().size.height, c.height) << c.rows;
        EXPECT_DOUBLE_EQ(l->frame().size.width, 310);
        EXPECT_DOUBLE_EQ(l->frame().origin.x, 100 - 155);
        EXPECT_DOUBLE_EQ(l->frame().origin.y, 50);
    }
    driver.reset();
    driver = std::make_unique<pf::UITestDriver>("320x568@2");
    EXPECT_DOUBLE_EQ(TDXVAccountListView::initWithPoint({}, accounts(1))->frame().size.width, 290);
}

TEST_F(AccountListTest, EveryRowButTheLastHasASeparatorAndAnyTapOnARowPicksIt) {
    show(3);
    ASSERT_NE(cell(2), nullptr);
    std::vector<bool> lines;
    for (size_t i = 0; i < 3; ++i) lines.push_back(cell(i)->showBottomSeparator());
    // Rows are found front-most first; count the separators instead of relying on order.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), true), 2);
    auto* row = driver->findByText("velto1");
    ASSERT_NE(row, nullptr);
    driver->tap(row);
    auto* icon = static_cast<TDXVAccountCell*>(row->superview()->superview())->btnIcon();
    driver->tap(icon);
    EXPECT_EQ(rec->picked, (std::vector<int64_t>{1, 1}));
    EXPECT_TRUE(rec->deleted.empty());
}

TEST_F(AccountListTest, AFailedDeletionKeepsTheRowAndSaysWhy) {
    show(2);
    engine->script(kDelete, {{0x10066, {}, 0}});
    auto* row = driver->findByText("velto0");
    ASSERT_NE(row, nullptr);
    auto* c = static_cast<TDXVAccountCell*>(row->superview()->superview());
    driver->tap(c->btnDelete());
    advance(0.1);
    EXPECT_EQ(list->mArrAccounts().size(), 2u);
    EXPECT_TRUE(rec->deleted.empty());
    EXPECT_EQ(hudText(), "通讯失败,请检查您的网络~");
}

TEST_F(AccountListTest, OverlappingDeletionsRemoveTheirOwnEntries) {
    show(3);
    engine->script(kDelete, {{0, {}, 0.5}});
    auto cellOf = [&](const std::string& name) {
        return static_cast<TDXVAccountCell*>(driver->findByText(name)->superview()->superview());
    };
    driver->tap(cellOf("velto0")->btnDelete());
    driver->tap(cellOf("velto2")->btnDelete());
    advance(1);
    settle();
    ASSERT_EQ(list->mArrAccounts().size(), 1u);
    EXPECT_EQ(list->mArrAccounts()[0]->strAccount, "velto1");
    EXPECT_EQ(list->tableView()->numberOfRows(0), 1);
    EXPECT_EQ(rec->deleted, (std::vector<int64_t>{0, 1}));
    EXPECT_DOUBLE_EQ(list->frame().size.height, 253) << "keeps its size";
}

}  // namespace
