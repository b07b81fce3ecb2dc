// Circle posts against the loopback service: velto, logged in through the real engine, writes a
// post with three pictures and a link, publishes it, finds it in the friends zone and on the
// personal page, and deletes it; a post the service refuses waits in the send box and goes out
// when sent again. marlo, velto's friend, reads the circles on the service's side.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "client/feeds/circle/TDXCirclePostScreens.h"
#include "client/feeds/circle/TDXVCCircleBox.h"
#include "client/feeds/circle/TDXVCCirclePersonal.h"
#include "client/feeds/circle/TDXVCCirclePublish.h"
#include "client/feeds/circle/TDXVCirclePublishImageView.h"
#include "client/feeds/zone/TDXVCZoneFriend.h"
#include "client/feeds/zone/TDXZoneFeed.h"
#include "client/media/library/TDXPhotoModel.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "engine/cate/msg/msg_main.h"
#include "platform/graphics/image.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_msg_circle.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class CircleComposeEndToEnd : public AppEndToEnd {
protected:
    CircleComposeEndToEnd() : AppEndToEnd("tdx_circle_compose", {{8u, Msg_Install}}) {}

    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerMsgCircle> circles;
    uint64_t marlo = 0;

    void Seed_Peer() override {
        CTestPeer::KeyLookup keys = [this](uint64_t c, auto& a, auto& b) {
            return accounts && accounts->Keys(c, a, b);
        };
        peer.SetKeyLookup(keys);
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(peer, keys);
        messages->Seed({code, marlo});
        circles = std::make_unique<CPeerMsgCircle>(peer, keys);
        circles->Seed({code, marlo});
        circles->Serve_Post_Deletes();
        circles->Set_Friends([this](uint64_t a, uint64_t b) {
            return (a == code && b == marlo) || (a == marlo && b == code);
        });
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        AppEndToEnd::TearDown();
        peer.SetKeyLookup(nullptr);
        circles.reset();
        messages.reset();
    }
    void logIn() {
        TDXMsgRouter::install();
        TDXVCZoneFriend::registerScreens();
        TDXCirclePostScreens::registerScreens();
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), "velto2026", "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
        ASSERT_TRUE(pumpUntil([&] { return messages->Heartbeat_Port(code) != 0; }));
    }
    pf::UINavigationController* mainNav() const {
        auto main = app->vcMain.lock();
        if (!main || main->viewControllers().empty()) return nullptr;
        return dynamic_cast<pf::UINavigationController*>(main->viewControllers()[0].get());
    }
    template <class T>
    std::shared_ptr<T> push(const std::string& name, std::map<std::string, std::any> params = {}) {
        auto vc = std::dynamic_pointer_cast<T>(TDXScreenRegistry::create(name));
        EXPECT_TRUE(vc) << name;
        if (!vc) return nullptr;
        vc->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
        mainNav()->pushViewController(vc, false);
        driver->settle();
        return vc;
    }
    std::shared_ptr<TDXDataPhotoInfo> photo(int i) {
        static const pf::UIColor colors[] = {pf::UIColor::redColor(), pf::UIColor::greenColor(),
                                             pf::UIColor::blueColor()};
        auto image = pf::UIImage::imageWithColor(colors[i % 3], {120, 90}, 1);
        auto p = std::make_shared<TDXDataPhotoInfo>();
        p->fullPath = root + "/picked_" + std::to_string(i) + ".jpg";
        auto bytes = image->jpegData(0.9);
        std::ofstream(p->fullPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        p->thumb = image;
        p->md5 = TDXDataMedia::getMediaMD5(bytes);
        return p;
    }
    // Writes a post in the composer and presses finish, confirming the fish cost.
    std::shared_ptr<TDXVCCirclePublish> compose(const std::string& text, int pictures) {
        auto composer =
            push<TDXVCCirclePublish>(TDXVCCirclePublish::kClassName, {{"zoneType", uint8_t{0}}});
        if (!composer) return nullptr;
        std::vector<std::shared_ptr<TDXDataPhotoInfo>> picked;
        for (int i = 0; i < pictures; ++i) picked.push_back(photo(i));
        composer->addPicClick();
        composer->photoWindowSendImages(*composer->photoWindow, picked);
        composer->normalV.lock()->textLimiteView->setText(text);
        composer->publishClick();
        driver->settle();
        if (auto* ok = driver->findByTag(TDXAlertView::kButtonTagBase + 1)) driver->tap(ok);
        return composer;
    }
    std::vector<TDXCircle> listed(TDXVCZone& zone) {
        return zone.feed->withList([](std::vector<TDXCircle>& l) { return l; });
    }
    std::string snapshot(const std::string& name) {
        driver->settle();
        auto path =
            (std::filesystem::temp_directory_path() / ("c39a_e2e_" + name + ".png")).string();
        driver->snapshot(path);
        return path;
    }
};

}  // namespace

TEST_F(CircleComposeEndToEnd, APostWithPicturesAndALinkReachesTheFriendAndIsDeleted) {
    logIn();
    ASSERT_TRUE(mainNav());
    const std::string text = "今天的渔获 http://www.tidemar.com/tide";
    auto composer = compose(text, 3);
    ASSERT_TRUE(composer);
    ASSERT_TRUE(pumpUntil([&] { return circles->Posts(code).size() == 1; }))
        << "the service keeps the post under its poster";
    ASSERT_TRUE(pumpUntil([&] { return mainNav()->topViewController() != composer; }))
        << "the composer leaves after its success";
    composer->cleanSelf();

    // marlo, the friend, has it marked in the friends circle.
    const uint64_t post = [&] {
        auto rec = circles->Posts(code)[0];
        uint64_t c;
        std::memcpy(&c, rec.data(), 8);
        return c;
    }();
    bool marked = false;
    for (const auto& m : circles->Marks(CPeerMsgCircle::Circle_Of(marlo, 0, 0, false))) {
        uint64_t c;
        std::memcpy(&c, m.data(), 8);
        marked = marked || c == post;
    }
    EXPECT_TRUE(marked) << "the friend's circle lists the post";

    // The friends zone shows it with its three pictures and its text.
    auto zone = push<TDXVCZoneFriend>(TDXVCZoneFriend::kClassName);
    ASSERT_TRUE(zone);
    ASSERT_TRUE(pumpUntil([&] {
        driver->advance(0.3);
        for (auto& p : listed(*zone))
            if (p->msgCode == post) return true;
        return false;
    })) << "the friends zone shows the new post";
    TDXCircle shown;
    for (auto& p : listed(*zone))
        if (p->msgCode == post) shown = p;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->media()->text, text);
    auto pictures = shown->getMediaArrayWithClass(TDXDataMedia::kPicture);
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->size(), 3u);
    snapshot("friends_zone");
    mainNav()->popViewController(false);
    zone->cleanSelf();

    // The personal page lists it; its row deletes it.
    auto page = push<TDXVCCirclePersonal>(TDXVCCirclePersonal::kClassName, {{"code", code}});
    ASSERT_TRUE(page);
    ASSERT_TRUE(pumpUntil([&] {
        driver->advance(0.3);
        for (auto& p : listed(*page))
            if (p->msgCode == post) return true;
        return false;
    })) << "the personal page shows the post";
    snapshot("personal_page");
    TDXCircle mine;
    for (auto& p : listed(*page))
        if (p->msgCode == post) mine = p;
    page->deletePost(mine);
    driver->settle();
    auto* ok = driver->findByTag(TDXAlertView::kButtonTagBase + 1);
    ASSERT_TRUE(ok);
    driver->tap(ok);
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& p : listed(*page))
            if (p->msgCode == post) return false;
        return true;
    })) << "the deleted post leaves the page";
    EXPECT_TRUE(circles->Posts(code).empty()) << "and the service";
    for (const auto& m : circles->Marks(CPeerMsgCircle::Circle_Of(marlo, 0, 0, false))) {
        uint64_t c;
        std::memcpy(&c, m.data(), 8);
        EXPECT_NE(c, post) << "the friend's circle no longer lists it";
    }
    mainNav()->popViewController(false);
    page->cleanSelf();
}

TEST_F(CircleComposeEndToEnd, TheSendBoxSendsARefusedPostAgain) {
    logIn();
    ASSERT_TRUE(mainNav());
    circles->Refuse_Actions(1);
    auto composer = compose("风太大，稍后再发", 0);
    ASSERT_TRUE(composer);
    ASSERT_TRUE(pumpUntil([&] { return !composer->isPublishing; }));
    EXPECT_EQ(mainNav()->topViewController(), composer) << "a failure keeps the composer open";
    EXPECT_TRUE(circles->Posts(code).empty());
    mainNav()->popViewController(false);
    composer->cleanSelf();

    circles->Refuse_Actions(0);
    auto box = push<TDXVCCircleBox>(TDXVCCircleBox::kClassName, {{"zoneType", uint8_t{0}}});
    ASSERT_TRUE(box);
    ASSERT_TRUE(pumpUntil([&] { return box->mArrData && !box->mArrData->empty(); }))
        << "the refused post waits in the send box";
    auto waiting = box->entryAt(0);
    ASSERT_TRUE(waiting);
    snapshot("send_box");
    box->reSend(waiting);
    ASSERT_TRUE(pumpUntil([&] { return circles->Posts(code).size() == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return box->mArrData->empty(); }));
}
