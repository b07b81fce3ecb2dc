#include "client/shell/pages/TDXVFeatureWindow.h"

#include <filesystem>
#include <fstream>

#include "client/foundation/TDXBundle.h"
#include "platform/base/files.h"
#include "tests/client/shell/ShellFixture.h"

using namespace pf;
namespace fs = std::filesystem;

namespace {

struct Closes : TDXVFeatureWindowDelegate {
    int will = 0, did = 0;
    void featureWindowWillClosed(TDXVFeatureWindow&) override { ++will; }
    void featureWindowDidClosed(TDXVFeatureWindow&) override { ++did; }
};

class FeatureTest : public ShellTest {
protected:
    // A bundle whose default image folder has probe pictures for pages 1..n.
    void bundleWithPages(int n) {
        std::string bundle = root + "/Bundle";
        fs::create_directories(bundle + "/NewFeature.bundle/Images");
        for (int i = 1; i <= n; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "/NewFeature.bundle/Images/ic_feature_ip06_%02d.png",
                          i);
            std::ofstream(bundle + name) << "x";
        }
        TDXBundle::setMainBundlePath(bundle);
    }
    std::shared_ptr<TDXVFeatureWindow> show(std::vector<std::string> colors) {
        auto w = std::make_shared<TDXVFeatureWindow>();
        auto root = std::make_shared<TDXVCFeature>();
        root->colorFeature = std::move(colors);
        root->delegate = std::dynamic_pointer_cast<TDXVCFeatureDelegate>(w->sharedView());
        w->setRootViewController(root);
        w->delegate = closes;
        w->makeKeyAndVisible();
        feature = root;
        settle();
        return w;
    }
    std::shared_ptr<Closes> closes = std::make_shared<Closes>();
    std::shared_ptr<TDXVCFeature> feature;
};

TEST_F(FeatureTest, PagesEndAtTheFirstMissingPicture) {
    bundleWithPages(4);
    auto w = show({"#111111", "", "#333333", "#444444", "#555555", "#666666"});
    EXPECT_EQ(feature->pageCount, 4);
    EXPECT_EQ(feature->arrColors().size(), 6u);
    EXPECT_EQ(feature->arrColors()[1], UIColor::whiteColor());
    EXPECT_DOUBLE_EQ(feature->scrollView()->contentSize().width, 375 * 4);
    ASSERT_NE(feature->btnEnter(), nullptr);
    EXPECT_TRUE(feature->btnEnter()->isHidden());
    EXPECT_EQ(feature->newsPageControl()->mArrPageViews().size(), 4u);
}

TEST_F(FeatureTest, RestingOnTheLastPageEntersUnlessTheUserTurnsBack) {
    bundleWithPages(3);
    auto w = show({"#111111", "#222222", "#333333"});
    auto* sv = feature->scrollView();
    sv->setContentOffset(CGPoint(750, 0));
    EXPECT_FALSE(feature->btnEnter()->isHidden());
    EXPECT_TRUE(feature->hasPendingTimer());
    advance(2);
    sv->setContentOffset(CGPoint(740, 0));  // back by more than 5 points
    advance(2);
    EXPECT_EQ(closes->will, 0);
    sv->setContentOffset(CGPoint(750, 0));
    advance(2.9);
    EXPECT_EQ(closes->will, 0);
    advance(0.2);
    EXPECT_EQ(closes->will, 1);
    advance(0.3);
    EXPECT_EQ(closes->did, 1);
    EXPECT_DOUBLE_EQ(w->alpha(), 0);
}

TEST_F(FeatureTest, PullingPastTheLastPageEntersAtOnce) {
    bundleWithPages(2);
    auto w = show({"#111111", "#222222"});
    feature->scrollView()->setContentOffset(CGPoint(375 + 11, 0));
    settle();
    EXPECT_EQ(closes->will, 1);
    EXPECT_EQ(closes->did, 1);
}

TEST_F(FeatureTest, NoPagesMeansNoTrap) {
    bundleWithPages(0);
    auto w = show({});
    EXPECT_EQ(feature->pageCount, 0);
    EXPECT_EQ(feature->arrColors().size(), 5u);
    settle();
    EXPECT_EQ(closes->did, 1);
}

}  // namespace
