#include "client/widgets/TDXVShowSelected.h"

#include "client/core/TDXData.h"
#include "platform/ui/UICollectionView.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

class StripTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        showScreen();
        strip = TDXVShowSelected::initWithFrame({0, 568 - 49, 320, 49});
        screen->view()->addSubview(strip);
        for (int i = 0; i < 8; ++i) recs.push_back(std::make_shared<TDXData>());
    }
    std::shared_ptr<TDXVShowSelected> strip;
    std::vector<std::shared_ptr<TDXData>> recs;
};

struct Picker : TDXVShowSelectedDelegate {
    std::vector<std::shared_ptr<TDXData>> removed;
    void sendData(const std::vector<std::shared_ptr<TDXData>>&) override {}
    void dataRemoved(const std::shared_ptr<TDXData>& r) override { removed.push_back(r); }
};

TEST_F(StripTest, TheSixthIconScrollsTheRowToShowTheNewest) {
    for (int i = 0; i < 5; ++i) strip->updateSelData(recs[i]);
    EXPECT_EQ(strip->contentWidth(), 272);
    driver->settle();
    EXPECT_EQ(strip->scrollView()->contentOffset().x, 0);
    strip->updateSelData(recs[5]);
    EXPECT_EQ(strip->contentWidth(), 324);
    driver->settle();
    EXPECT_EQ(strip->scrollView()->contentOffset().x, 4);
}

TEST_F(StripTest, ARecordIsNeverHeldTwice) {
    strip->updateSelData(recs[0]);
    strip->updateSelData(recs[0]);
    EXPECT_TRUE(strip->mArrSelData().empty()) << "a second update removes it";
    strip->updateSelData(recs[2]);
    std::vector<std::shared_ptr<TDXData>> group{recs[1], recs[2], recs[3]};
    strip->updateWithArray(&group);
    EXPECT_EQ(strip->mArrSelData(),
              (std::vector<std::shared_ptr<TDXData>>{recs[2], recs[1], recs[3]}));
    std::vector<std::shared_ptr<TDXData>> again{recs[3], recs[4]};
    strip->updateWithArray(&again);  // first already chosen: the group's chosen ones go
    EXPECT_EQ(strip->mArrSelData(), (std::vector<std::shared_ptr<TDXData>>{recs[2], recs[1]}));
    strip->updateWithArray(&strip->mArrSelData());
    EXPECT_TRUE(strip->mArrSelData().empty());
    strip->updateSelData(recs[0]);
    strip->updateWithArray(nullptr);
    EXPECT_TRUE(strip->mArrSelData().empty());
}

TEST_F(StripTest, ATapDropsTheRecordOnlyWithADelegate) {
    strip->updateSelData(recs[0]);
    strip->updateSelData(recs[1]);
    recs[1]->isSelected = true;
    strip->iconTapped(1);
    EXPECT_EQ(strip->mArrSelData().size(), 2u);
    auto picker = std::make_shared<Picker>();
    strip->setDelegate(picker);
    strip->iconTapped(1);
    EXPECT_EQ(strip->mArrSelData().size(), 1u);
    EXPECT_FALSE(recs[1]->isSelected);
    ASSERT_EQ(picker->removed.size(), 1u);
    EXPECT_EQ(picker->removed[0], recs[1]);
}

}  // namespace
