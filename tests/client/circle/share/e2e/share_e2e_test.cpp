// Sharing a web page into the friends zone through the app, against the loopback service: the
// cost question, the send and the closing of the screen, and the post the service keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/feeds/circle/TDXCircleShareScreens.h"
#include "client/feeds/circle/TDXVCCircleShare.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "engine/cate/msg/msg_main.h"
#include "platform/ui/UILabel.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_msg_circle.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

pf::UIView* findText(pf::UIView* root, const std::string& text) {
    if (!root) return nullptr;
    if (!root->isHidden() && root->accessibilityText() == text) return root;
    for (const auto& v : root->subviews())
        if (auto* hit = findText(v.get(), text)) return hit;
    return nullptr;
}

class ShareEndToEnd : public AppEndToEnd {
protected:
    ShareEndToEnd() : AppEndToEnd("tdx_circle_share", {{8u, Msg_Install}}) {}

    uint64_t marlo = 0;
    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerMsgCircle> circles;

    void Seed_Peer() override {
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        auto keys = [this](uint64_t c, std::array<uint8_t, 16>& a, std::array<uint8_t, 16>& b) {
            return accounts && accounts->Keys(c, a, b);
        };
        messages = std::make_unique<CPeerMsg>(peer, keys);
        messages->Seed({code, marlo});
        circles = std::make_unique<CPeerMsgCircle>(peer, keys);
        circles->Seed({code, marlo});
    }
    void SetUp() override {
        AppEndToEnd::SetUp();
        TDXMsgRouter::install();
        TDXCircleShareScreens::registerScreens();
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        circles.reset();
        messages.reset();
    }
    pf::UINavigationController* mainNav() const {
        auto main = app->vcMain.lock();
        if (!main || main->viewControllers().empty()) return nullptr;
        return dynamic_cast<pf::UINavigationController*>(main->viewControllers()[0].get());
    }
};

TEST_F(ShareEndToEnd, ALinkGoesToTheFriendsZoneAfterTheCostQuestion) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    login(loginScreen(), "velto2026", "tide2026");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    auto* nav = mainNav();
    ASSERT_TRUE(nav);

    auto post = TDXDataMsgCircle::init();
    post->setCircleType(TDXDataMsgCircle::kCircleMain);
    post->setZoneType(TDXDataMsgCircle::kZoneFriend);
    post->msgFrom = code;
    auto media = TDXDataMedia::initWithMediaClass(20, 0);
    media->urlTitle = "秋季钓鲫鱼";
    media->urlLink = "https://example.org/autumn";
    post->setMedia(media);
    auto vc = std::dynamic_pointer_cast<TDXVCCircleShare>(
        TDXScreenRegistry::create(TDXVCCircleShare::kClassName));
    ASSERT_TRUE(vc);
    vc->mDicParam = std::make_shared<std::map<std::string, std::any>>(
        std::map<std::string, std::any>{{"msgCircle", post}, {"zoneType", uint8_t{0}}});
    nav->pushViewController(vc, false);
    driver->settle();
    auto in = vc->limitInput.lock();
    driver->tap(in->textView());
    driver->typeText("好文分享", in->textView());

    vc->shareClick();
    driver->settle();
    auto* ok = findText(TDXAlertView::sharedView().get(), "确定");
    ASSERT_TRUE(ok) << "the friends zone asks about the fish first";
    driver->tap(ok);
    ASSERT_TRUE(pumpUntil([&] { return vc->isShared; }));
    ASSERT_TRUE(pumpUntil([&] { return circles->Posts(code).size() == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return nav->topViewController() != vc; }));
    EXPECT_EQ(post->media()->text, "好文分享");
}

}  // namespace
