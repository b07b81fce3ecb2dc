#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BoardFixture.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/messages/input/TDXVCChatFishSetting.h"
#include "platform/base/notification.h"

namespace {

std::vector<TDXChatFishRecord> records(int used, int others) {
    std::vector<TDXChatFishRecord> out;
    for (int i = 0; i < used + others; ++i)
        out.push_back({uint64_t(100 + i), "鱼" + std::to_string(i), 50, 0, 0, i < used});
    return out;
}

std::vector<uint32_t> types(const std::vector<std::shared_ptr<TDXLModeChatMoreFish>>& list) {
    std::vector<uint32_t> out;
    for (auto& m : list) out.push_back(m->fishType);
    return out;
}

class ChatFishSettingTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        auto& lib = TDXVCChatFishSetting::library();
        lib.list = [this](TDXChatFishLibrary::ListDone d) { lists.push_back(d); };
        lib.setting = [this](uint32_t t, int p, int o, TDXChatFishLibrary::SetDone d) {
            sent.emplace_back(t, p, o);
            answers.push_back(d);
        };
        observer = pf::NotificationCenter::defaultCenter().addObserver(
            kNotification_FaceBoardData_Changed, nullptr, [this](const pf::Notification& n) {
                if (auto* t = n.info<int8_t>("Type")) posted.push_back(*t);
            });
    }
    void TearDown() override {
        pf::NotificationCenter::defaultCenter().removeObserver(observer);
        TDXVCChatFishSetting::library() = {};
        setting.reset();
        nav.reset();
        BoardTest::TearDown();
    }
    void open() {
        setting = std::make_shared<TDXVCChatFishSetting>();
        setting->setIsFish(true);
        nav = std::make_shared<pf::UINavigationController>(screen);
        driver->showRoot(nav);
        nav->pushViewController(setting, false);
        settle();
    }
    TDXVChatFishSettingCell* cell(pf::UICollectionView* cv, int64_t row) {
        cv->layoutIfNeeded();
        return dynamic_cast<TDXVChatFishSettingCell*>(
            cv->cellForItem(pf::NSIndexPath::forItem(row, 0)).get());
    }

    std::shared_ptr<TDXVCChatFishSetting> setting;
    std::shared_ptr<pf::UINavigationController> nav;
    std::vector<TDXChatFishLibrary::ListDone> lists;
    std::vector<std::tuple<uint32_t, int, int>> sent;
    std::vector<TDXChatFishLibrary::SetDone> answers;
    std::vector<int> posted;
    pf::ObserverToken observer = 0;
};

TEST_F(ChatFishSettingTest, StoredListFillsAndOnlyANewCountRebuilds) {
    open();
    ASSERT_EQ(lists.size(), 1u);
    lists[0](std::vector<TDXChatFishRecord>{}, false);
    EXPECT_TRUE(setting->arrylibraryUse().empty());
    setting->collectionUse()->layoutIfNeeded();
    EXPECT_EQ(setting->collectionUse()->numberOfItems(0), 0);

    lists[0](records(3, 2), false);
    EXPECT_EQ(types(setting->arrylibraryUse()), (std::vector<uint32_t>{100, 101, 102}));
    EXPECT_EQ(types(setting->arrylibraryNoUse()), (std::vector<uint32_t>{103, 104}));
    EXPECT_TRUE(setting->arrylibraryNoUse()[0]->isHide);
    setting->collectionNotUse()->layoutIfNeeded();
    EXPECT_EQ(setting->collectionNotUse()->numberOfItems(0), 2);

    // The same number of fish from the server is ignored even when the flags differ.
    lists[0](records(1, 4), true);
    EXPECT_EQ(setting->arrylibraryUse().size(), 3u);
    lists[0](records(1, 5), true);
    EXPECT_EQ(setting->arrylibraryUse().size(), 1u);
    EXPECT_EQ(setting->arrylibraryNoUse().size(), 5u);
}

TEST_F(ChatFishSettingTest, TapPutsFirstAndLongPressMovesBetweenGrids) {
    open();
    lists[0](records(3, 1), false);
    settle();
    auto* use = setting->collectionUse();
    ASSERT_TRUE(driver->tap(cell(use, 2)));
    EXPECT_EQ(types(setting->arrylibraryUse()), (std::vector<uint32_t>{102, 100, 101}));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_tuple(102u, 1, 1));
    answers[0](true, "");
    EXPECT_TRUE(setting->hasChange());
    EXPECT_NE(driver->findByText("置顶成功"), nullptr);

    ASSERT_TRUE(driver->longPress(cell(use, 0)));
    EXPECT_EQ(types(setting->arrylibraryUse()), (std::vector<uint32_t>{100, 101}));
    EXPECT_EQ(types(setting->arrylibraryNoUse()), (std::vector<uint32_t>{103, 102}));
    EXPECT_EQ(sent.back(), std::make_tuple(102u, 2, 0));
    answers.back()(false, "网络异常");
    EXPECT_NE(driver->findByText("网络异常"), nullptr);
    EXPECT_EQ(setting->arrylibraryNoUse().size(), 2u) << "a refused move is not undone";

    // On the other page a tap does nothing and a long press moves the fish into use.
    setting->currentIndex = 1;
    auto* other = setting->collectionNotUse();
    setting->tapClick(*cell(other, 0));
    EXPECT_EQ(sent.size(), 2u);
    setting->longClick(*cell(other, 0));
    EXPECT_EQ(types(setting->arrylibraryUse()), (std::vector<uint32_t>{100, 101, 103}));
    EXPECT_FALSE(setting->arrylibraryUse().back()->isHide);
    EXPECT_EQ(sent.back(), std::make_tuple(103u, 2, 1));
    snapshot("fish_setting");
}

TEST_F(ChatFishSettingTest, LeavingAfterAnAcceptedChangeReloadsTheBoardsASecondLater) {
    struct Case {
        std::vector<bool> answers;
        std::vector<int> posted;
    } cases[] = {{{}, {}}, {{false}, {}}, {{false, true}, {54}}};
    for (auto& c : cases) {
        sent.clear();
        answers.clear();
        posted.clear();
        lists.clear();
        open();
        lists[0](records(3, 0), false);
        for (bool ok : c.answers) {
            setting->tapClick(*cell(setting->collectionUse(), 1));
            answers.back()(ok, "x");
        }
        setting->pullBack();
        driver->advance(0.9);
        EXPECT_TRUE(posted.empty());
        driver->advance(0.2);
        EXPECT_EQ(posted, c.posted);
    }
}

TEST_F(ChatFishSettingTest, ItemSizeByScreen) {
    struct Case {
        double w, h, scale;
        int columns;
        double itemW, itemH;
    } cases[] = {{414, 736, 3, 5, (414 - 5 * 0.5) / 5, (414 - 5 * 0.5) / 5},
                 {375, 667, 2, 4, (375 - 5 * 0.5) / 4, 93},
                 {320, 568, 2, 4, (320 - 4 * 0.5) / 4, 80}};
    for (auto& c : cases) {
        TDXBundle::setMainScreenBounds({c.w, c.h, false});
        TDXBundle::setMainScreenScale(c.scale);
        EXPECT_EQ(TDXVChatFishSettingCell::columnCount(), c.columns) << c.w;
        auto size = TDXVChatFishSettingCell::getItemSize();
        EXPECT_DOUBLE_EQ(size.width, c.itemW) << c.w;
        EXPECT_DOUBLE_EQ(size.height, c.itemH) << c.w;
    }
}

}  // namespace
