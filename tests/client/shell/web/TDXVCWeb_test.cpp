#include "client/shell/web/TDXVCWeb.h"

#include <cstdlib>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIWindow.h"
#include "platform/web/FakeWebEngine.h"
#include "tests/client/shell/ShellFixture.h"

using namespace pf;
namespace Nav = TDXNavigationItem;

namespace {

const std::string P = "https://portal.tidemar.example";

class WebTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXClientEnv::setOffline(false);
        TDXThemeConfig::sharedInstance().issuer()->issuerNamePaper = "鱼报";
    }
    // A root screen with the browser pushed on it (or the browser as the root).
    std::shared_ptr<TDXVCWeb> open(std::function<void(TDXVCWeb&)> configure, bool asRoot = false) {
        web = std::make_shared<TDXVCWeb>();
        configure(*web);
        root = std::make_shared<TDXViewController>();
        nav = TDXNavigationController::withRoot(asRoot ? std::shared_ptr<UIViewController>(web)
                                                       : root);
        driver->showRoot(nav);
        settle();
        if (!asRoot) {
            nav->pushViewController(web, false);
            settle();
        }
        return web;
    }
    FakeWebEngine& page() { return dynamic_cast<FakeWebEngine&>(web->webView()->engine()); }
    std::string title() {
        auto t = Nav::dataText(web->navigationItem());
        return t ? t->showText() : std::string();
    }
    UIButton* rightButton() {
        return dynamic_cast<UIButton*>(Nav::rightView(web->navigationItem()));
    }
    void finish(const std::string& url, const std::string& pageTitle = "页") {
        ASSERT_TRUE(page().finishLoad(pageTitle, url));
        settle();
    }

    std::shared_ptr<TDXVCWeb> web;
    std::shared_ptr<TDXViewController> root;
    std::shared_ptr<TDXNavigationController> nav;
};

TEST_F(WebTest, AddressesAndKindsComeInAsPortalRequests) {
    struct Case {
        std::function<void(TDXVCWeb&)> set;
        uint8_t kind;
        std::string url;
        uint64_t code, element;
    } cases[] = {
        {[](TDXVCWeb& w) { w.setWebType(16); }, 0, P + "/resources/page/protocal_phone.html", 0, 0},
        {[](TDXVCWeb& w) { w.setWebType(18); }, 0, P + "/family/help/m/menu/2", 0, 0},
        {[](TDXVCWeb& w) { w.setWebUrl(P + "/portal/mobile/gift/detail/123"); }, 5, "", 123, 0},
        {[](TDXVCWeb& w) { w.setWebUrl(P + "/portal/paper/get?paperCode=77&elementCode=5"); }, 8,
         "", 77, 5},
        {[](TDXVCWeb& w) { w.setWebUrl(P + "/portal/paper/get?x=1"); }, 0,
         P + "/portal/paper/get?x=1", 0, 0},
        {[](TDXVCWeb& w) { w.setWebUrl("https://elsewhere.example/a"); }, 0,
         "https://elsewhere.example/a", 0, 0},
    };
    for (auto& c : cases) {
        TDXVCWeb w;
        c.set(w);
        EXPECT_EQ(w.webType(), c.kind) << c.url;
        EXPECT_EQ(w.webUrl(), c.url);
        EXPECT_EQ(w.code, c.code);
        EXPECT_EQ(w.elmentCode, c.element);
    }
    TDXLoginAccount tester;
    tester.accountMode = 1;
    TDXClientEnv::setLoginAccount(tester);
    TDXVCWeb w;
    w.setWebType(17);
    EXPECT_EQ(w.webUrl(), "https://portal-test.tidemar.example/family/help/m/menu/1");
}

TEST_F(WebTest, EmptyLinkShowsTheFailureViewAndLoadsNothing) {
    open([](TDXVCWeb&) {});
    EXPECT_FALSE(web->errorView()->isHidden());
    EXPECT_TRUE(web->webView()->isHidden());
    EXPECT_EQ(title(), "链接为空");
    ASSERT_NE(rightButton(), nullptr);
    EXPECT_EQ(rightButton()->currentTitle(), "关闭");
    EXPECT_TRUE(page().requests.empty());
    EXPECT_TRUE(engine->posted.empty());
}

TEST_F(WebTest, AddressLoadsTrimmedWithShortTimeout) {
    open([](TDXVCWeb& w) { w.setWebUrl("  https://elsewhere.example/a \n"); });
    ASSERT_EQ(page().requests.size(), 1u);
    EXPECT_EQ(page().requests[0].url, "https://elsewhere.example/a");
    EXPECT_EQ(page().requests[0].method, "GET");
    EXPECT_EQ(page().requests[0].timeoutInterval, 5);
}

TEST_F(WebTest, KindsPostTheSealedRequestToThePortal) {
    engine->script(280, {{0, TLVBuilder().u8(1, 0xAB).bytes(), 0}});
    open([](TDXVCWeb& w) {
        w.setWebType(2);
        w.code = 42;
    });
    ASSERT_EQ(engine->count(_Cmd_Acct_WebData_Crypto), 1u);
    ASSERT_EQ(page().requests.size(), 1u);
    const auto& r = page().requests[0];
    EXPECT_EQ(r.url, P + "/portal/public/m");
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.body, "token=010001AB");  // tag 1 (two bytes), length 1, 0xAB

    engine->script(280, {{0x100FF, {}, 0}});
    open([](TDXVCWeb& w) { w.setWebType(4); });
    EXPECT_TRUE(page().requests.empty());
    EXPECT_EQ(web->progressView()->progress(), 0);
}

TEST_F(WebTest, BarsFollowThePageAndKind) {
    engine->script(280, {{0, TLVBuilder().u8(1, 1).bytes(), 0}});
    double w = 375, h = 667;
    open([](TDXVCWeb& v) { v.setWebType(2); });
    finish(P + "/portal/work/circle");
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(web->webView()->frame(), CGRect(0, 20, w, h - 20));
    EXPECT_FALSE(web->statusBarView()->isHidden());

    open([](TDXVCWeb& v) { v.setWebUrl(P + "/portal/paper/get?paperCode=7"); });
    finish(P + "/portal/paper/getAuditPaper?paperCode=7");
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_EQ(title(), "鱼报");

    open([](TDXVCWeb& v) { v.setWebUrl(P + "/resources/page/protocal_phone.html"); });
    finish(P + "/resources/page/protocal_phone.html");
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_EQ(title(), "服务协议");
    ASSERT_NE(rightButton(), nullptr);
    EXPECT_EQ(rightButton()->currentTitle(), "关闭");

    open([](TDXVCWeb& v) { v.setWebUrl("https://pay.tidemar.example/order"); });
    finish("https://pay.tidemar.example/order");
    EXPECT_EQ(title(), "订单支付");
    EXPECT_EQ(rightButton(), nullptr);
}

TEST_F(WebTest, BridgeIsOfferedOnlyToThePortal) {
    int64_t got = -1;
    open([&](TDXVCWeb& v) {
        v.setWebUrl(P + "/case");
        v.block = [&](int64_t n) { got = n; };
    });
    finish(P + "/case");
    EXPECT_EQ(page().functionOrigin, P);
    EXPECT_EQ(page().functionNames.size(), TDXVCWeb::bridgeFunctionNames().size());

    page().callFunction("setCaseAnswer", Json::array({"12"}));
    settle();
    EXPECT_EQ(got, 12);
    EXPECT_EQ(nav->topViewController(), web);

    page().callFunction("copyString", Json::array({"a", "b"}));
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "b");

    page().callFunction("codeString", Json::array({R"({"elementCode": 5, "type": 4})"}));
    settle();
    auto card = std::dynamic_pointer_cast<TDXViewController>(nav->topViewController());
    ASSERT_NE(card, web);
    ASSERT_TRUE(card && card->mDicParam);
    EXPECT_EQ(std::any_cast<int64_t>(card->mDicParam->at("cardType")), 8);
    EXPECT_EQ(std::any_cast<uint64_t>(card->mDicParam->at("code")), 5u);
    nav->popViewController(false);
    settle();

    FakeWebEngine& engineOfPage = page();
    engineOfPage.callFunction("setCaseId", Json::array({34}));
    settle();
    EXPECT_EQ(got, 34);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_TRUE(web->hadCleaned());
    // A page still calling after the screen left changes nothing.
    got = -1;
    if (FakeWebEngine::last() == &engineOfPage)
        engineOfPage.callFunction("setCaseAnswer", Json::array({"1"}));
    settle();
    EXPECT_EQ(got, -1);
}

TEST_F(WebTest, OtherOriginsGetNoFunctions) {
    int64_t got = -1;
    open([&](TDXVCWeb& v) {
        v.setWebUrl("https://elsewhere.example/");
        v.block = [&](int64_t n) { got = n; };
    });
    finish("https://elsewhere.example/");
    page().callFunction("setCaseAnswer", Json::array({"3"}));
    finish("http://portal.tidemar.example/plain");
    page().callFunction("setCaseAnswer", Json::array({"4"}));
    settle();
    EXPECT_EQ(got, -1);
}

TEST_F(WebTest, LinksLoseTheirSessionSegment) {
    struct Case {
        std::string page, link;
    } cases[] = {
        {"https://e.example/a;jsessionid=XYZ?x=1", "https://e.example/a?x=1"},
        {"https://e.example/a;jsessionid=XYZ/b", "https://e.example/a/b"},
        {"https://e.example/a;jsessionid=XYZ", "https://e.example/a"},
        {"https://e.example/a", "https://e.example/a"},
    };
    open([](TDXVCWeb& v) { v.setWebUrl("https://e.example/"); });
    for (auto& c : cases) {
        finish(c.page);
        EXPECT_EQ(web->getLink(), c.link);
    }
    web->code = 77;
    EXPECT_EQ(web->proLink(P + "/portal/paper/getAuditPaper?paperCode=77"),
              P + "/portal/paper/getPublicAuditPaper?paperCode=77&elementCode=" +
                  std::to_string(TDXCode::getCodeWithVeltoType(2, 77)));
}

TEST_F(WebTest, CopyLinkCopiesOnlyARealLink) {
    open([](TDXVCWeb& v) { v.setWebUrl("https://e.example/page"); });
    UIPasteboard::generalPasteboard().setString("before");
    web->handleOption(false,
                      TDXWebOptionId::CopyLink);  // nothing loaded yet: the request's address
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "https://e.example/page");

    open([](TDXVCWeb& v) { v.setWebType(3); });  // a portal request not sent yet: no address
    UIPasteboard::generalPasteboard().setString("before");
    web->handleOption(false, TDXWebOptionId::CopyLink);
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "before");
}

TEST_F(WebTest, OptionsWhileOfflineOnlySayWhy) {
    open([](TDXVCWeb& v) { v.setWebUrl("https://e.example/"); });
    TDXClientEnv::setOffline(true);
    web->optionClick();
    EXPECT_NE(driver->findByText("已下线不能进行此操作"), nullptr);
    EXPECT_EQ(driver->findByClass<TDXVWebOption>(), nullptr);
    TDXClientEnv::setOffline(false);
    web->optionClick();
    settle();
    EXPECT_NE(driver->findByClass<TDXVWebOption>(), nullptr);
    if (const char* dir = std::getenv("TIDEMAR_SNAPSHOT_DIR")) {
        EXPECT_TRUE(driver->snapshot(std::string(dir) + "/browser_options.png"));
    }
}

TEST_F(WebTest, PlaceDescriptionsReachThePageWhole) {
    open([](TDXVCWeb& v) { v.setWebUrl("https://e.example/"); });
    web->locationSendWithLatitude(30.5, 120.25, "他说\"到\"\n这里");
    ASSERT_FALSE(page().scripts.empty());
    EXPECT_EQ(page().scripts.back(),
              "selectMapPosition(120.250000, 30.500000, \"他说\\\"到\\\"\\n这里\")");
}

TEST_F(WebTest, PullBackAtTheRootReloadsInAFreshWebView) {
    open([](TDXVCWeb& v) { v.setWebUrl("https://e.example/"); }, true);
    UIWebView* first = web->webView();
    web->pullBackWeb();
    settle();
    ASSERT_NE(web->webView(), nullptr);
    EXPECT_NE(web->webView(), first);
    EXPECT_TRUE(web->isNewCreated);
    EXPECT_EQ(page().requests.size(), 1u);
    finish("https://e.example/");
    EXPECT_EQ(web->webView()->frame(), CGRect(0, 64, 375, 667 - 20 - 44 - 49));
}

}  // namespace

namespace {

TEST_F(WebTest, CircleSharesOfPaperPagesSayWhetherTheyAskQuestions) {
    std::vector<std::pair<uint8_t, std::string>> shared;
    TDXWebShareHooks::shared().sendToCircle =
        [&](UINavigationController&, const TDXWebShareHooks::LinkCard& c, uint8_t zone) {
            shared.emplace_back(c.webType, c.urlDesc);
        };
    open([](TDXVCWeb& v) { v.setWebUrl(P + "/portal/paper/get?x=1"); });
    finish(P + "/portal/paper/get?x=1");
    struct Case {
        std::string html;
        uint8_t kind;
    } cases[] = {
        {"<p>答题</p><p>A. 鲫鱼</p><p>答对 3</p><p>答错 1</p>", 9},
        {"<p>A. 鲫鱼 答对 答错</p><p>答题</p>", 8},
        {"<p>普通页面</p>", 8},
    };
    for (auto& c : cases) {
        page().scriptResult = [&c](const std::string& script) -> std::optional<std::string> {
            if (script == "document.documentElement.innerHTML") return c.html;
            return std::string("描述");
        };
        web->handleOption(true, TDXWebOptionId::ShareWorkZone);
        settle();
    }
    TDXWebShareHooks::shared() = TDXWebShareHooks{};
    ASSERT_EQ(shared.size(), 3u);
    EXPECT_EQ(shared[0], std::make_pair(uint8_t(9), std::string("描述")));
    EXPECT_EQ(shared[1].first, 8);
    EXPECT_EQ(shared[2].first, 8);
}

}  // namespace

namespace {

TEST_F(WebTest, PaperHistoryFetchesTheAuditPaperItShows) {
    engine->script(280, {{0, TLVBuilder().u8(1, 1).bytes(), 0}});
    open([](TDXVCWeb& v) {
        v.setWebType(10);
        v.elmentCode = 3;
    });
    size_t before = engine->count(_Cmd_Acct_Paper_Ins_PublicGetList);
    finish(P + "/portal/paper/getAuditPaper?x=1");
    EXPECT_EQ(engine->count(_Cmd_Acct_Paper_Ins_PublicGetList), before);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    finish(P + "/portal/paper/getAuditPaper?paperCode=9&elementCode=3");
    ASSERT_EQ(engine->count(_Cmd_Acct_Paper_Ins_PublicGetList), before + 1);
    TDXTLV sent;
    sent.setTlvData(engine->last(_Cmd_Acct_Paper_Ins_PublicGetList)->tlv);
    EXPECT_EQ(sent.seekLargeInt(59), 9u);
    EXPECT_EQ(sent.seekLargeInt(49), 3u);
}

}  // namespace

namespace {

TEST_F(WebTest, TheMessagingAppsAnswerShowsAsTheDelegatePostsIt) {
    open([](TDXVCWeb& v) { v.setWebType(8); });
    web->shareToWeChat(false);  // no kit here: only the install hint, but the answer is awaited
    EXPECT_NE(driver->findByText("您未安装微信，请先下载微信"), nullptr);
    AppDelegate delegate;
    delegate.onResp(-2, 0);
    EXPECT_NE(driver->findByText("已取消分享"), nullptr);
    delegate.onResp(0, 0);
    EXPECT_NE(driver->findByText("分享成功"), nullptr);
}

}  // namespace
