// The page model: which requests a picture type makes, when it draws and what it reports, and
// that two answers racing on two threads draw and report success exactly once.
#include "client/contacts/picture/TDXLModePicture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXTLV.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/ui/UITestDriver.h"

namespace {

using Requests = TDXLModePicture::Requests;
using TLVPtr = TDXLModePicture::TLVPtr;

// Twelve star counts: enough for the star atlas (type 8) to draw.
TLVPtr stars() {
    auto t = std::make_shared<TDXTLV>();
    std::vector<uint8_t> v(64, 0);
    v[0] = 3;
    t->addTagWithData(TDXOmenTag::StarAtlas, std::span<const uint8_t>(v));
    return t;
}

class ModePictureTest : public ::testing::Test {
protected:
    struct Sent {
        int32_t type;
        uint64_t code;
        Requests::PictureDone done;
    };
    void SetUp() override {
        TDXBundle::reset();
        TDXThemeConfig::sharedInstance().initStatic();
        driver = std::make_unique<pf::UITestDriver>("375x667@2");
        TDXClientEnv::setMainQueue([this](std::function<void()> f) {
            std::lock_guard<std::mutex> g(mainLock);
            mainTasks.push_back(std::move(f));
        });
        Requests r;
        r.fishPicture = [this](int32_t type, uint64_t code, Requests::PictureDone done) {
            sent.push_back({type, code, std::move(done)});
        };
        r.surnames = [this](Requests::SurnameDone done) { surnameAsks.push_back(std::move(done)); };
        TDXLModePicture::setRequests(r);
    }
    void TearDown() override {
        TDXLModePicture::setRequests({});
        TDXClientEnv::setMainQueue(nullptr);
        driver.reset();
        TDXBundle::reset();
    }
    // Runs what was posted to the main queue, in order.
    void drain() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> g(mainLock);
            tasks.swap(mainTasks);
        }
        for (auto& t : tasks) t();
    }
    std::shared_ptr<TDXLModePicture> load(int32_t type, uint64_t code = 77) {
        auto m = TDXLModePicture::make(code, type);
        m->loadData([this](bool ok) { reports.push_back(ok); });
        return m;
    }

    std::unique_ptr<pf::UITestDriver> driver;
    std::mutex mainLock;
    std::vector<std::function<void()>> mainTasks;
    std::vector<Sent> sent;
    std::vector<Requests::SurnameDone> surnameAsks;
    std::vector<bool> reports;
};

}  // namespace

TEST_F(ModePictureTest, OneRequestTypesDrawAfterTheirAnswerAndReportAFailureAfterwards) {
    for (bool ok : {true, false}) {
        sent.clear();
        reports.clear();
        auto m = load(TDXPictureType::StarAtlas);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, TDXPictureType::StarAtlas);
        EXPECT_EQ(sent[0].code, 77u);
        EXPECT_TRUE(surnameAsks.empty());
        sent[0].done(stars(), ok);
        drain();
        EXPECT_TRUE(m->hadLoad());
        EXPECT_FALSE(m->isError());
        EXPECT_EQ(reports, (ok ? std::vector<bool>{true} : std::vector<bool>{true, false}));
    }
}

TEST_F(ModePictureTest, TheFishEmblemWaitsForBothRecords) {
    auto m = load(TDXPictureType::Tidemar);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, TDXPictureType::Tidemar);
    EXPECT_EQ(sent[1].type, TDXPictureType::Wuxing);
    auto wuxing = std::make_shared<TDXTLV>();
    sent[1].done(wuxing, true);
    drain();
    EXPECT_FALSE(m->hadLoad());
    EXPECT_TRUE(reports.empty());
    auto omen = std::make_shared<TDXTLV>();
    sent[0].done(omen, true);
    drain();
    EXPECT_TRUE(m->hadLoad());
    EXPECT_EQ(m->dataOmen(), omen);
    EXPECT_EQ(m->dataWuxing(), wuxing);
    EXPECT_EQ(reports, std::vector<bool>{true});
}

TEST_F(ModePictureTest, AFailedSurnameListNeverDraws) {
    // Second answer: nothing is drawn.
    auto late = load(TDXPictureType::Surname);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(surnameAsks.size(), 1u);
    sent[0].done(std::make_shared<TDXTLV>(), true);
    surnameAsks[0](std::nullopt);
    drain();
    EXPECT_FALSE(late->hadLoad());
    EXPECT_EQ(reports, std::vector<bool>{false});

    // First answer: the picture answer after it draws without surnames.
    reports.clear();
    auto early = load(TDXPictureType::Surname);
    surnameAsks[1](std::nullopt);
    sent[1].done(std::make_shared<TDXTLV>(), true);
    drain();
    EXPECT_TRUE(early->hadLoad());
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
}

TEST_F(ModePictureTest, ALoadedModelAnswersAtOnceAndAnEmptyOneFetchesAgain) {
    auto m = load(TDXPictureType::StarAtlas);
    sent[0].done(stars(), true);
    drain();
    reports.clear();
    m->loadData([this](bool ok) { reports.push_back(ok); });
    EXPECT_EQ(reports, std::vector<bool>{true});  // within the call
    EXPECT_EQ(sent.size(), 1u);

    // Blessings that drew no set count as an error, and a new load asks again.
    auto b = load(TDXPictureType::Baifu);
    sent[1].done(std::make_shared<TDXTLV>(), true);
    drain();
    EXPECT_TRUE(b->isError());
    b->loadData(nullptr);
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(ModePictureTest, ReadingAnImageOfAnUndrawnModelDrawsItOnce) {
    auto m = TDXLModePicture::make(5, TDXPictureType::Tree);
    EXPECT_FALSE(m->hadLoad());
    EXPECT_EQ(m->imgOmenMain(), nullptr);  // no records: nothing to draw
    EXPECT_TRUE(m->hadLoad());
    EXPECT_TRUE(m->isError());
    EXPECT_TRUE(sent.empty());
}

TEST_F(ModePictureTest, TwoRacingAnswersDrawAndReportSuccessOnce) {
    for (int round = 0; round < 20; ++round) {
        sent.clear();
        reports.clear();
        auto m = load(TDXPictureType::Tidemar);
        ASSERT_EQ(sent.size(), 2u);
        std::atomic<bool> go{false};
        auto answer = [&](size_t i) {
            while (!go) std::this_thread::yield();
            sent[i].done(std::make_shared<TDXTLV>(), true);
        };
        std::thread a(answer, 0), b(answer, 1);
        go = true;
        a.join();
        b.join();
        drain();
        EXPECT_EQ(reports, std::vector<bool>{true}) << round;
        EXPECT_TRUE(m->hadLoad());
    }
}
