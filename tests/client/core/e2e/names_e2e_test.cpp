// The app logged in through its screens against the loopback peer, then asking for what every
// screen shows: an account's name (command 33), its icon (0x90A) and the launch advert
// (0x90F), each resolved through the engine's public-data and photo modules.
#include <gtest/gtest.h>

#include <chrono>
#include <span>

#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXSmallRecords.h"
#include "engine/cate/photo/photo_main.h"
#include "engine/cate/public/public_main.h"
#include "engine/main/engine_code.h"
#include "platform/graphics/image.h"
#include "tests/peer/peer_photo.h"
#include "tests/peer/peer_public.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class NamesEndToEnd : public AppEndToEnd {
protected:
    NamesEndToEnd() : AppEndToEnd("tdx_names", {{0u, Public_Install}, {9u, Photo_Install}}) {}

    std::unique_ptr<CPeerPublic> publicData;
    std::unique_ptr<CPeerPhoto> photos;

    void Seed_Peer() override {
        publicData = std::make_unique<CPeerPublic>(peer);
        publicData->Seed({{code, "velto2026"}});
        photos = std::make_unique<CPeerPhoto>(peer);
        photos->Seed({code});
        photos->Set_Start_Photo(0);
    }
    void logIn() {
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), "velto2026", "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    }
    static std::shared_ptr<pf::UIImage> Decoded(const std::vector<uint8_t>& png) {
        return pf::UIImage::imageWithData(std::span<const uint8_t>(png.data(), png.size()));
    }
};

TEST_F(NamesEndToEnd, NamesIconsAndTheLaunchAdvertComeThroughTheEngine) {
    logIn();

    // The name, from the server first, then from the engine's store.
    for (uint8_t mode : {uint8_t{2}, uint8_t{1}}) {
        std::string name;
        bool done = false;
        TDXLAPIPublic::get5ElementInfo(
            {code}, mode, [&](TDXList<TDXData5Element> list, const TDXDataErrorPtr& e) {
                EXPECT_TRUE(e->succeed());
                if (list && !list->empty()) name = list->front()->name;
                done = true;
            });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        EXPECT_EQ(name, "velto2026") << int(mode);
    }

    // The icon: the peer's drawn avatar, thumbnail size.
    std::shared_ptr<const TDXBytes> answer;
    bool iconDone = false;
    TDXLAPIPublic::getElementImage(
        code, 4, 256, false, 0, [&](std::shared_ptr<const TDXBytes> b, const TDXDataErrorPtr& e) {
            EXPECT_TRUE(e->succeed());
            answer = std::move(b);
            iconDone = true;
        });
    ASSERT_TRUE(pumpUntil([&] { return iconDone; }));
    ASSERT_TRUE(answer);
    TDXTLV icon(*answer);
    auto thumb = icon.seekData(_Tag_Thumb);
    ASSERT_TRUE(thumb);
    CTDPhotoCode avatar(code & 0x7FFFFF800003FFFFull);
    avatar.SetIndex(1);
    avatar.SetType(30);
    EXPECT_EQ(*thumb, photos->Picture(avatar.GetData(), 0));
    auto image = Decoded(*thumb);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 48);

    // The edition's issuer, on the peer's server.
    CTDCode issuer;
    issuer.SetType(2);
    issuer.SetCode(600);
    issuer.SetServer((5u << 7) | 1u);
    TDXLAPIPublic::setIssuerAppSource([v = issuer.GetData()] { return v; });
    // The launch advert: nothing stored at first; each ask answers what is stored and then
    // refreshes it, so a later ask shows what the service has.
    auto askAdvert = [&] {
        std::optional<TDXBytes> got;
        bool done = false;
        TDXLAPIPublic::getImageLaunchAds(
            0, 256, [&](std::optional<TDXBytes> data, const TDXDataErrorPtr& e) {
                EXPECT_TRUE(e->succeed());
                got = std::move(data);
                done = true;
            });
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        return got;
    };
    auto first = askAdvert();
    EXPECT_FALSE(first && !first->empty());
    std::optional<TDXBytes> advert;
    // Bounded by time, not by asks: on a loaded machine many asks answer from the store before
    // the refresh has landed.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(advert && !advert->empty()) && std::chrono::steady_clock::now() < until)
        advert = askAdvert();
    ASSERT_TRUE(advert && !advert->empty());
    auto picture = Decoded(*advert);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 192);
}

}  // namespace
