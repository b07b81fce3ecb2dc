#include "client/account/ui/TDXVAccountList.h"

#include "engine/bridge/TDEngineNames.h"
#include "platform/graphics/context.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

struct ListHost : TDXVAccountListDelegate {
    std::vector<std::string> selected, deleted;
    int gone = 0;
    void accountListDidSelectAccount(const std::shared_ptr<TDXDataAccount>& a,
                                     pf::CGRect) override {
        selected.push_back(a->strAccount);
    }
    void accountListDidDeleteAccount(const std::shared_ptr<TDXDataAccount>& a) override {
        deleted.push_back(a->strAccount);
    }
    void accountListDidDisappear() override { ++gone; }
};

std::vector<std::shared_ptr<TDXDataAccount>> saved(size_t n) {
    std::vector<std::shared_ptr<TDXDataAccount>> out;
    for (size_t i = 0; i < n; ++i) {
        auto a = TDXData::init<TDXDataAccount>();
        a->account = std::make_shared<TDXLModeAccount>();
        a->account->accountCode = 500 + i;
        a->strAccount = "velto" + std::to_string(i);
        out.push_back(a);
    }
    return out;
}

class DropListTest : public AccountTest {
protected:
    std::shared_ptr<pf::UIViewController> screen = std::make_shared<pf::UIViewController>();
    std::shared_ptr<TDXVAccountList> list;
    std::shared_ptr<ListHost> host = std::make_shared<ListHost>();

    void show(size_t n) {
        driver->showRoot(screen);
        list = TDXVAccountList::initWithFrame(screen->view()->bounds());
        list->delegate = host;
        list->setImgBlurBg(blackPicture());
        list->setupData(saved(n));
        screen->view()->addSubview(list);
        settle();
    }
    static std::shared_ptr<pf::UIImage> blackPicture() {
        pf::UIGraphicsImageContext c(pf::CGSize(375, 667), true, 1);
        c.context().setFillColor(pf::UIColor::blackColor());
        c.context().fillRect(pf::CGRect(0, 0, 375, 667));
        return c.image();
    }
    TDXVAccountListCell* row(const std::string& name) const {
        auto* label = driver->findByText(name);
        for (auto* v = label; v; v = v->superview())
            if (auto* c = dynamic_cast<TDXVAccountListCell*>(v)) return c;
        return nullptr;
    }
};

TEST_F(DropListTest, ShortListsStandCentredLongOnesKeepAStripFree) {
    show(3);
    EXPECT_DOUBLE_EQ(list->tableView()->tableHeaderView()->frame().size.height, (667 - 210) / 2.0);
    EXPECT_DOUBLE_EQ(list->imgVHeader()->alpha(), 1);
    EXPECT_NE(list->imgVFooter()->image(), nullptr);
    list->setupData(saved(20));
    EXPECT_DOUBLE_EQ(list->tableView()->tableHeaderView()->frame().size.height, 70);
}

TEST_F(DropListTest, ATapBesideTheRowsClosesWithoutAChoiceAndARowIsChosen) {
    show(1);
    driver->tapAt(pf::CGPoint(187, 40));
    advance(0.3);
    EXPECT_EQ(host->gone, 0);
    advance(0.1);
    EXPECT_EQ(host->gone, 1);
    EXPECT_TRUE(host->selected.empty());

    host = std::make_shared<ListHost>();
    show(2);
    driver->tapAt(driver->frameOnScreen(row("velto1")->labAccount()).center());
    settle();
    EXPECT_EQ(host->selected, std::vector<std::string>{"velto1"});
    EXPECT_EQ(host->gone, 1);
}

TEST_F(DropListTest, DeletingRemovesTheSavedLoginOrSaysItFailed) {
    show(2);
    engine->script(kDelete, {{0x10066, {}, 0.1}});
    driver->tap(row("velto0")->btnDelete());
    EXPECT_FALSE(list->tableView()->isUserInteractionEnabled());
    advance(0.2);
    EXPECT_EQ(hudText(), "删除数据失败");
    EXPECT_TRUE(list->tableView()->isUserInteractionEnabled());
    EXPECT_EQ(list->mArrAccountList().size(), 2u);

    engine->script(kDelete, {{0, {}, 0.1}});
    driver->tap(row("velto0")->btnDelete());
    EXPECT_EQ(lastSent(kDelete).seekString(_Tag_Account), "velto0");
    advance(0.15);
    EXPECT_EQ(host->deleted, std::vector<std::string>{"velto0"});
    settle();
    EXPECT_EQ(list->mArrAccountList().size(), 1u);
    EXPECT_TRUE(list->tableView()->isUserInteractionEnabled());
    EXPECT_EQ(host->gone, 0);

    driver->tap(row("velto1")->btnDelete());
    advance(0.15);
    settle();
    EXPECT_TRUE(list->mArrAccountList().empty());
    EXPECT_EQ(host->gone, 1) << "the last row gone, the list closes";
}

}  // namespace
