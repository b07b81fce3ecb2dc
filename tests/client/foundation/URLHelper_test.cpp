#include "client/foundation/URLHelper.h"

#include <atomic>
#include <mutex>

#include "client/core/TDXDataError.h"
#include "client/foundation/TDXLModeBase.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/crypto.h"
#include "platform/dispatch/run_loop.h"
#include "platform/graphics/image.h"
#include "tests/client/foundation/Fixture.h"
#include "tests/support/loopback_http_server.h"

using URLHelperTest = FoundationTest;

TEST_F(URLHelperTest, QueryDictionaries) {
    auto d = URLHelper::dictionaryFromQuery("a=1&&b=2;c=%E4%B8%AD&d&e=1=2");
    EXPECT_EQ(d, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"c", "中"}}));
    EXPECT_TRUE(URLHelper::dictionaryFromQuery("").empty());
}

TEST_F(URLHelperTest, PortalAddresses) {
    std::string s = TDXBuildSettings::shared().portalServerProduction;
    EXPECT_EQ(URLHelper::getWebType(s + "/portal/paper/view?paperCode=12"), 0);
    EXPECT_EQ(URLHelper::getPaperCode(s + "/portal/paper/view?paperCode=12"), 12u);
    EXPECT_EQ(URLHelper::getWebType(s + "/portal/mobile/gift/3"), 1);
    EXPECT_EQ(URLHelper::getPaperCode(s + "/portal/mobile/gift/3?paperCode=4"), 0u);
    EXPECT_EQ(URLHelper::getWebType(s + "/family/x"), 2);
    EXPECT_EQ(URLHelper::getWebType(s + "/other"), 3);
    EXPECT_EQ(URLHelper::getWebType("https://elsewhere.example/portal/paper"), 4);
    EXPECT_EQ(URLHelper::getElementCode(s + "/portal/paper?elementCode=77&x=1"), 77u);
}

TEST_F(URLHelperTest, OnlyPublicWebAddressesAreFetched) {
    for (const char* bad :
         {"file:///etc/passwd", "ftp://93.184.216.34/x", "http://127.0.0.1/",
          "http://localhost:8080/", "http://10.1.2.3/", "http://172.16.0.1/", "http://192.168.1.1/",
          "http://169.254.169.254/latest", "http://[::1]/", "http://[fd00::1]/", "http://0.0.0.0/",
          "https://user@127.0.0.1/", "javascript:alert(1)", "http:///nohost"})
        EXPECT_FALSE(URLHelper::isFetchableAddress(bad)) << bad;
    EXPECT_TRUE(URLHelper::isFetchableAddress("http://93.184.216.34/page"));
    EXPECT_TRUE(URLHelper::isFetchableAddress("HTTPS://93.184.216.34:8443/page"));
}

TEST_F(URLHelperTest, PagesAreReadAsTextWithoutRunningScript) {
    auto f = URLHelper::readPage(
        "<html><head><script>document.title='<title>bad</title>'; var x = '<img "
        "src=evil>';</script>"
        "<!-- <title>commented</title> -->"
        "<TITLE>鱼汛 &amp; 潮水</TITLE><meta name=\"Keywords\" content=\"钓鱼\">"
        "<meta name='description' content=''><link rel=\"icon\" href=\"/i.png\"></head>"
        "<body><img src=\"/pic.jpg\"></body></html>");
    EXPECT_EQ(f.title, "鱼汛 & 潮水");
    EXPECT_EQ(f.description, "钓鱼") << "an empty description falls back to the keywords";
    EXPECT_EQ(f.imageSource, "/pic.jpg");
    EXPECT_EQ(f.iconHref, "/i.png");
    EXPECT_EQ(URLHelper::descriptionByMarker("<META NAME=\"description\" content=\"abc\" />",
                                             "<meta name=\"desc"),
              std::optional<std::string>("abc"));
    EXPECT_FALSE(
        URLHelper::descriptionByMarker("<meta name=\"description\">", "<meta name=\"desc"));
    EXPECT_EQ(URLHelper::decodePage(std::string("\xD6\xD0\xCE\xC4")), "中文") << "GB 18030 pages";
}

class PreviewTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        URLHelper::hostPolicy() = [](const std::string& h) { return h == "127.0.0.1"; };
        auto img = pf::UIImage::imageWithColor(pf::UIColor::redColor(), {300, 200});
        auto png = img->pngData();
        picture.assign(png.begin(), png.end());
        ASSERT_TRUE(pf::makeDirectories(TDXThemeConfig::path_Url()));
    }
    void TearDown() override {
        URLHelper::hostPolicy() = nullptr;
        FoundationTest::TearDown();
    }
    struct Result {
        int calls = 0;
        int32_t status = -1;
    };
    Result preview(const std::shared_ptr<TDXLinkPreview>& rec, bool wait = true) {
        auto helper = URLHelper::shareInstatance();
        auto result = std::make_shared<Result>();
        helper->getUrlInfo(rec, [result](const auto&, const std::shared_ptr<TDXDataError>& e) {
            ++result->calls;
            result->status = e ? e->errStatus : -2;
        });
        if (wait)
            pf::RunLoop::main().runUntil([&] { return result->calls > 0; }, pf::fromSeconds(20));
        pf::RunLoop::main().runUntil(std::function<bool()>([] { return false; }),
                                     pf::fromSeconds(0.2));
        return *result;
    }
    std::string picture;
};

TEST_F(PreviewTest, PageIsPreviewedOnceThenServedFromTheCache) {
    std::atomic<int> pageHits{0};
    std::string desc =
        "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一";  // 31 characters
    testing_http::LoopbackServer server([&](const std::string& req) {
        if (req.starts_with("GET /page ")) {
            ++pageHits;
            return testing_http::answer(
                "200 OK", "<html><head><title>潮汐表</title><meta name=\"description\" content=\"" +
                              desc + "\"></head><body><img src=\"/p.png\"></body></html>");
        }
        if (req.starts_with("GET /p.png "))
            return testing_http::answer("200 OK", picture, "image/png");
        return testing_http::answer("404 Not Found", "");
    });
    auto rec = std::make_shared<TDXLinkPreview>();
    rec->urlLink = server.url("/page");
    auto r = preview(rec);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(rec->urlTitle, "潮汐表");
    EXPECT_EQ(rec->urlDesc, "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十...");
    EXPECT_EQ(rec->progress, 0);
    ASSERT_TRUE(rec->mediaData);
    auto thumb = pf::UIImage::imageWithData(pf::asBytes(*rec->mediaData));
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->pixelWidth(), 120);

    TDXLModeUrl probe;
    pf::RunLoop::main().runUntil([&] { return pf::fileExists(probe.fileNameConfig_Full()); },
                                 pf::fromSeconds(5));
    auto again = std::make_shared<TDXLinkPreview>();
    again->urlLink = rec->urlLink;
    auto helper = URLHelper::shareInstatance();
    int calls = 0;
    helper->getUrlInfo(again, [&](const auto&, const auto& e) {
        ++calls;
        EXPECT_EQ(e->errStatus, 0);
    });
    EXPECT_EQ(calls, 1) << "a cached link answers before the call returns";
    EXPECT_EQ(again->urlTitle, "潮汐表");
    EXPECT_TRUE(again->mediaData);
    EXPECT_EQ(pageHits.load(), 1);
}

TEST_F(PreviewTest, FailuresEndWithNotDelivered) {
    testing_http::LoopbackServer server([&](const std::string& req) {
        if (req.starts_with("GET /huge "))
            return testing_http::answer("200 OK", std::string(3u << 20, 'x'));
        if (req.starts_with("GET /jump "))
            return std::string(
                "HTTP/1.0 302 Found\r\nLocation: http://10.0.0.1/\r\nContent-Length: 0\r\n\r\n");
        return testing_http::answer("404 Not Found", "");
    });
    for (std::string path : {"/huge", "/jump"}) {
        auto rec = std::make_shared<TDXLinkPreview>();
        rec->urlLink = server.url(path);
        auto r = preview(rec);
        EXPECT_EQ(r.calls, 1) << path;
        EXPECT_EQ(r.status, kStatusNotSent) << path;
    }
    URLHelper::hostPolicy() = nullptr;
    auto local = std::make_shared<TDXLinkPreview>();
    local->urlLink = server.url("/page");
    EXPECT_EQ(preview(local).status, kStatusNotSent) << "loopback is refused by default";
    auto done = std::make_shared<TDXLinkPreview>();
    done->urlLink = server.url("/page");
    done->isPullMedia = true;
    EXPECT_EQ(preview(done, false).calls, 0);
}
