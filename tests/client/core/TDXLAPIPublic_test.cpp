#include "client/core/TDXLAPIPublic.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "FakeEngine.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

struct Public : ::testing::Test {
    fake::World world;
    Public() { TDXClientEnv::setOffline(false); }
    // The tags of the last posted request, in order.
    std::vector<uint16_t> postedTags() {
        std::vector<uint16_t> tags;
        const TDXBytes& b = world.posted.back().tlv;
        TDXTLV t(b);
        uint32_t pos = 0;
        while (pos + 3 <= b.size()) {
            uint16_t tag = static_cast<uint16_t>(b[pos] | (b[pos + 1] << 8));
            uint32_t len = 0;
            uint32_t f = t.getLength(pos + 2, &len);
            if (!f) break;
            tags.push_back(tag);
            pos += 2 + f + len;
        }
        return tags;
    }
    TDXTLV postedTlv() { return TDXTLV(world.posted.back().tlv); }
};

TDXBytes basicRecord(uint64_t code, const std::string& name) {
    TDXBytes b(104, 0);
    for (int k = 0; k < 8; ++k) b[k] = static_cast<uint8_t>(code >> (8 * k));
    std::copy(name.begin(), name.end(), b.begin() + 44);
    return b;
}

TEST_F(Public, BasicRecordsComeFromTheFirstPresentTag) {
    TDXTLV answer;
    answer.addTagWithData(_Tag_Entity, basicRecord(2, "fifty"));
    answer.addTagWithData(_Tag_Data, basicRecord(1, "甲"));
    answer.addTagWithData(_Tag_Data, basicRecord(3, "乙"));
    world.script(33, {{0, answer.data(), 0}});
    TDXList<TDXData5Element> got;
    TDXLAPIPublic::get5ElementInfo({1, 3}, 4, [&](auto list, auto) { got = list; });
    EXPECT_EQ(postedTags(), (std::vector<uint16_t>{35104, 48, 48}));
    world.runUntilIdle();
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 2u);
    EXPECT_EQ((*got)[0]->name, "甲");
    EXPECT_EQ((*got)[1]->code, 3u);

    TDXLAPIPublic::get5ElementInfo({}, 4, nullptr);
    EXPECT_EQ(postedTags(), (std::vector<uint16_t>{35104}));
}

TEST_F(Public, FailedQueriesGiveNoRecords) {
    world.script(33, {{0x10066, {}, 0}});
    bool called = false;
    TDXLAPIPublic::get5ElementInfo({1}, 4, [&](auto list, const TDXDataErrorPtr& e) {
        called = true;
        EXPECT_FALSE(list);
        EXPECT_EQ(e->errDesc(), "通讯失败,请检查您的网络~");
    });
    world.runUntilIdle();
    EXPECT_TRUE(called);
}

TEST_F(Public, RankingsTakeTenPairsAndSkipZeroCodes) {
    TDXTLV answer;
    for (uint32_t i = 0; i < 12; ++i) answer.addTagWithInt(_Tag_Data, 100 + i);
    for (uint64_t i = 0; i < 12; ++i) answer.addTagWithLargeInt(_Tag_P1, i == 4 ? 0 : 1000 + i);
    answer.addTagWithInt(_Tag_P2, 55);
    world.script(48, {{0, answer.data(), 0}});
    uint32_t mine = 0;
    TDXList<TDXDataRank> ranks;
    TDXLAPIPublic::getRankWithType(2, [&](uint32_t m, auto list, auto) {
        mine = m;
        ranks = list;
    });
    world.runUntilIdle();
    EXPECT_EQ(mine, 55u);
    ASSERT_EQ(ranks->size(), 9u);
    EXPECT_EQ((*ranks)[4]->code, 1005u);
    EXPECT_EQ((*ranks)[4]->rankData, 105u);
}

TEST_F(Public, PapersNewestFirst) {
    TDXTLV answer;
    for (uint32_t created : {5u, 9u, 7u}) {
        TDXBytes rec(92, 0);
        rec[24] = static_cast<uint8_t>(created);
        TDXTLV paper;
        paper.addTagWithData(_Tag_Mode, rec);
        answer.addTagWithData(_Tag_Record, paper.data());
    }
    world.script(413, {{0, answer.data(), 0}});
    std::vector<uint32_t> order;
    TDXLAPIPublic::getPaperWithType(1, 77, [&](TDXList<TDXDataPaper> list, auto) {
        for (auto& p : *list) order.push_back(p->createTime);
    });
    world.runUntilIdle();
    EXPECT_EQ(order, (std::vector<uint32_t>{9, 7, 5}));
    EXPECT_EQ(postedTlv().seekLargeInt(_Tag_Paper), 0u);
}

TEST_F(Public, EntityInfoComesFromTheBriefOfTheFirstRecord) {
    struct Case {
        uint16_t tag;  // 0: an empty answer
        bool entity;
        uint64_t code;
    } cases[] = {{50, true, 0x51}, {651, true, 0}, {0, false, 0}};
    for (const auto& c : cases) {
        TDXTLV answer;
        if (c.tag) answer.addTagWithData(c.tag, basicRecord(0x51, "渔港"));
        world.script(33, {{0, answer.data(), 0}});
        std::shared_ptr<TDXDataEntity> got;
        bool called = false;
        TDXLAPIPublic::getEntityInfo(0x51, 4, [&](auto e, auto) {
            called = true;
            got = e;
        });
        world.runUntilIdle();
        ASSERT_TRUE(called);
        ASSERT_EQ(bool(got), c.entity) << c.tag;
        if (got) {
            EXPECT_EQ(got->entityCode, c.code) << c.tag;
        }
    }
}

TEST_F(Public, FamousRecordGetsTheMerchantSeals) {
    const uint64_t merchant = (2ull << 34) | 9;
    TDXTLV ship;
    ship.addTagWithData(_Tag_P1, TDXBytes{1, 2, 3});
    world.script(834, {{0, ship.data(), 0}});
    TDXBytes rec = basicRecord(merchant, "船");
    rec[34] = 3;
    rec[35] = 12;
    TDXTLV entity;
    entity.addTagWithData(_Tag_Entity, rec);
    world.script(33, {{0, entity.data(), 0}});
    std::shared_ptr<TDXDataFamous> got;
    TDXLAPIPublic::getFamousInfo(merchant, [&](auto f, auto) { got = f; });
    EXPECT_EQ(postedTlv().seekInt(_Tag_Mode), 1u);
    world.runUntilIdle();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->mArrSign, (std::vector<int32_t>{3, 12, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(*got->aData, (TDXBytes{1, 2, 3}));
    EXPECT_EQ(TDXTLV(world.posted.back().tlv).seekInt(_Tag_Get_Type), 4u);

    // Without the ship record nothing more is asked.
    world.script(834, {{0, {}, 0}});
    const size_t before = world.posted.size();
    bool called = false;
    TDXLAPIPublic::getFamousInfo(5, [&](auto f, auto) {
        called = true;
        EXPECT_FALSE(f);
    });
    EXPECT_EQ(postedTlv().seekInt(_Tag_Mode), 2u);
    world.runUntilIdle();
    EXPECT_TRUE(called);
    EXPECT_EQ(world.posted.size(), before + 1);
}

TEST_F(Public, ServerTimeOffsetAndDirectionFlag) {
    struct Case {
        int64_t server;
        uint8_t flag;
        bool called;
    } cases[] = {
        {world.now + 5000, 0, true}, {world.now + 5000, 1, false}, {world.now - 100, 1, true}};
    for (const auto& c : cases) {
        TDXTLV answer;
        answer.addTagWithLargeInt(_Tag_MicroTime, static_cast<uint64_t>(c.server + 400));
        answer.addTagWithByte(_Tag_Flag, c.flag);
        world.script(57, {{0, answer.data(), 400}});
        std::optional<int64_t> got;
        TDXClientEnv::setLoginAccount(TDXLoginAccount{});
        TDXClientEnv::setTimeServerSpan(123456789);  // an older offset must not leak in
        const int64_t sent = world.now;
        TDXLAPIPublic::getServerTime([&](int64_t off) { got = off; });
        EXPECT_EQ(postedTlv().seekLargeInt(_Tag_MicroTime), static_cast<uint64_t>(sent));
        world.advance(400);
        EXPECT_EQ(got.has_value(), c.called);
        if (got) {
            EXPECT_EQ(*got, c.server - sent + 200);
        }
    }
}

TEST_F(Public, PortalDescriptionsAndShareLinks) {
    auto k1 = TDXLAPIPublic::getWorkCircleWebData(1, 0, 9, 0, 3);
    EXPECT_EQ(k1->seekString(_Tag_Web_Page), "paper");
    EXPECT_EQ(k1->data()[0], 0x96);  // tag 662 comes before the keyword
    auto k8 = TDXLAPIPublic::getWorkCircleWebData(8, 1, 2, 0, 3);
    EXPECT_EQ(k8->seekByte(_Tag_Type), 7);
    EXPECT_EQ(TDXLAPIPublic::getWorkCircleWebData(11, 1, 2, 0, 3)->length(), 0u);
    EXPECT_FALSE(TDXLAPIPublic::getSenceData(2, 5, 6)->seekTag(_Tag_Category));
    EXPECT_EQ(TDXLAPIPublic::getSenceData(1, 5, 6)->seekInt(_Tag_Category), 6u);

    world.script(280, {{0, TDXBytes{0xAB, 0x0C}, 0}});
    std::string link;
    TDXLAPIPublic::getWeChatUrl(3, 1, 2, 3, [&](const std::string& l, auto) { link = l; });
    auto sealed = postedTlv();
    EXPECT_EQ(sealed.seekString(_Tag_Web_Page), "policeCar");
    EXPECT_EQ(postedTags(), (std::vector<uint16_t>{281, 815, 838}));
    world.runUntilIdle();
    EXPECT_EQ(link, TDXLAPIPublic::portalServer() + "/portal/public/open?token=AB0C");

    TDXLoginAccount tester;
    tester.accountMode = 1;
    TDXClientEnv::setLoginAccount(tester);
    world.script(280, {{0, {}, 0}});
    TDXLAPIPublic::getWeChatUrl(9, 1, 2, 3, [&](const std::string& l, auto) { link = l; });
    EXPECT_EQ(postedTags(), (std::vector<uint16_t>{815, 838}));
    world.runUntilIdle();
    EXPECT_EQ(link, TDXLAPIPublic::portalTestServer() + "/portal/public/open?token=");

    TDXClientEnv::setOffline(true);
    TDXLAPIPublic::getWeChatUrl(3, 1, 2, 3, [&](const std::string& l, auto e) {
        link = l;
        EXPECT_EQ(e->errStatus, -101);
    });
    EXPECT_EQ(link, "");
}

TEST_F(Public, ImageRequestsAndUploads) {
    TDXLAPIPublic::getElementImage(7, 4, 0, false, 3, nullptr);
    EXPECT_EQ(postedTags(), (std::vector<uint16_t>{5, 35104, 647}));
    EXPECT_EQ(postedTlv().seekByte(_Tag_Start), 0);
    TDXLAPIPublic::getNavigationPic(7, 4, 0, 2, 1, nullptr);
    EXPECT_EQ(postedTags(), (std::vector<uint16_t>{5, 35104, 35079, 647, 32775}));

    std::vector<TDXUploadImage> imgs{{1, 0, {1}}, {2, 5, {2}}, {3, 2, {3}}};
    world.script(2307, {{0, {}, 0}});
    uint64_t got = 99;
    TDXLAPIPublic::setElementImage(7, 256, "", "", imgs, [&](uint64_t v, auto) { got = v; });
    // No sign given beside pictures: the stored sign must stay.
    EXPECT_EQ(postedTags(), (std::vector<uint16_t>{5, 35079, 662, 264, 662, 662, 286}));
    world.runUntilIdle();
    EXPECT_EQ(got, 0u);
    TDXLAPIPublic::setElementImage(7, 256, "name", "", {}, nullptr);
    EXPECT_EQ(postedTags(), (std::vector<uint16_t>{5, 35079, 256}));
    // An empty sign alone clears it.
    TDXLAPIPublic::setElementImage(7, 256, "", "", {}, nullptr);
    EXPECT_EQ(postedTags(), (std::vector<uint16_t>{5, 35079, 259}));

    TDXLAPIPublic::getImageLaunchAds(257, 3, nullptr);
    EXPECT_EQ(postedTlv().seekByte(_Tag_Start), 1);
}

TEST_F(Public, SettingsEntriesOnTheWire) {
    auto text = TDXData::init<TDXKeyValue>();
    text->aKey = 1;
    text->valueType = 0;
    text->sValue = "abc";
    auto num = TDXData::init<TDXKeyValue>();
    num->aKey = 2;
    num->lValue = 7;
    TDXTLV answer;
    TDXTLV entry;
    entry.addTagWithInt(_Tag_Eg_Key, 2);
    entry.addTagWithLargeInt(_Tag_Eg_Value, 8);
    answer.addTagWithData(_Tag_Data, entry.data());
    world.script(4, {{0, answer.data(), 0}});
    TDXList<TDXKeyValue> got;
    TDXLAPIPublic::setPublicSetting({text, num}, 1, [&](auto list, auto) { got = list; });
    TDXTLV req = postedTlv();
    std::vector<TDXBytes> entries;
    for (bool ok = req.seekTag(_Tag_Data); ok; ok = req.nextTLV())
        entries.push_back(*req.getAsData());
    ASSERT_EQ(entries.size(), 2u);
    TDXTLV e0(entries[0]), e1(entries[1]);
    EXPECT_EQ(e0.seekInt(_Tag_Mode), 1u);
    EXPECT_EQ(e0.seekString(_Tag_Eg_Value), "abc");
    EXPECT_EQ(e1.seekInt(_Tag_Mode), 0u);
    EXPECT_EQ(e1.seekData(_Tag_Eg_Value)->size(), 8u);
    world.runUntilIdle();
    ASSERT_EQ(got->size(), 1u);
    EXPECT_EQ((*got)[0]->lValue, 8u);

    TDXLAPIPublic::getPublicSetting({text}, 0, 9, nullptr);
    TDXTLV read(*postedTlv().seekData(_Tag_Data));
    EXPECT_FALSE(read.seekTag(_Tag_Eg_Value));
}

TEST_F(Public, ResourceDownloadLogsCompletionOnce) {
    TDXTLV p40, p100;
    p40.addTagWithInt(_Tag_Level, 40);
    p100.addTagWithInt(_Tag_Level, 100);
    world.script(273, {{0x10000, p40.data(), 0}, {0, p100.data(), 10}});
    std::vector<uint32_t> progress;
    TDXLAPIPublic::getResourceData(
        [&](uint32_t, uint32_t, uint32_t p, auto) { progress.push_back(p); });
    world.advance(10);
    EXPECT_EQ(progress, (std::vector<uint32_t>{40, 100}));
    std::string log = fake::readLog(world);
    EXPECT_NE(log.find("开始下载基础数据"), std::string::npos);
    EXPECT_EQ(log.find("基础数据下载完成"), log.rfind("基础数据下载完成"));
    EXPECT_NE(log.find("基础数据下载完成"), std::string::npos);
}

TEST(PublicVersion, DeviceNamesAndStorePage) {
    EXPECT_EQ(TDXLAPIPublic::deviceVersion("iPhone3,2"), "iPhone 4");
    EXPECT_EQ(TDXLAPIPublic::deviceVersion("iPhone6,1"), "iPhone 5S");
    EXPECT_EQ(TDXLAPIPublic::deviceVersion("iPad6,7"), "iPad Pro");
    EXPECT_EQ(TDXLAPIPublic::deviceVersion("iPhone9,1"), "iPhone9,1");
    struct Case {
        const char* piece;
        uint32_t now, start;
    } cases[] = {{"2.1", 210, 200}, {"2.0.9", 209, 200}, {"10.2.3", 1023, 1000}};
    for (const auto& c : cases) {
        auto v = TDXLAPIPublic::versionFromStorePage(
            std::string("<span itemprop=\"softwareVersion\">") + c.piece + "</span>");
        ASSERT_TRUE(v);
        EXPECT_EQ(v->versionNow, c.now);
        EXPECT_EQ(v->versionStart, c.start);
    }
    EXPECT_FALSE(TDXLAPIPublic::versionFromStorePage("no marker"));
}

}  // namespace

namespace {

TEST(PublicWeb, RequestsRefuseOtherSchemesOnTheMainQueue) {
    fake::World world;
    // The answer comes from a worker thread; this queue takes it under a lock.
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::function<void()>> posted;
    TDXClientEnv::setMainQueue([&](std::function<void()> task) {
        std::lock_guard g(m);
        posted.push_back(std::move(task));
        cv.notify_all();
    });
    std::optional<std::string> error;
    bool called = false;
    TDXLAPIPublic::requestData("file:///etc/passwd", false, [&](auto bytes, auto err) {
        called = true;
        EXPECT_FALSE(bytes);
        error = err;
    });
    {
        std::unique_lock g(m);
        ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(10), [&] { return !posted.empty(); }));
    }
    EXPECT_FALSE(called);  // only on the queue
    posted.front()();
    EXPECT_TRUE(called);
    EXPECT_TRUE(error);
}

}  // namespace
