#include "client/core/TDXDataText.h"

#include <gtest/gtest.h>

#include <thread>

#include "FakeEngine.h"
#include "platform/base/json.h"
#include "platform/graphics/attributed_string.h"

namespace {

uint64_t codeOf(uint64_t type, uint64_t low) {
    return (type << 34) | low;
}

struct Text : ::testing::Test {
    fake::World world;
    Text() {
        TDXDataText::cleanSelf();
        TDXDataText::sources() = {};
    }
    ~Text() override {
        TDXDataText::cleanSelf();
        TDXDataText::sources() = {};
    }
};

TEST_F(Text, BuildersAndDisplayString) {
    auto empty = TDXDataText::initWithText("");
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->showText(), "");
    EXPECT_EQ(empty->widthSupport(), 10.0);

    auto t = TDXDataText::init();
    t->addText("你好😀");
    t->addCode(codeOf(0, 123), "");
    t->addCode(codeOf(0, 5), "老王");
    EXPECT_EQ(t->array[1]->type, 1u);
    EXPECT_EQ(t->array[1]->textShow(), std::to_string(codeOf(0, 123)));
    EXPECT_FALSE(t->array[1]->textDecode);
    EXPECT_TRUE(t->needPullText());
    EXPECT_EQ(*t->array[2]->textDecode, "老王");
    const std::string shown = t->showText();
    EXPECT_EQ(shown, "你好😀" + std::to_string(codeOf(0, 123)) + "老王");
    EXPECT_EQ(t->array[0]->range, (TDXRange{0, 4}));  // the emoji counts two units
    const uint64_t digits = std::to_string(codeOf(0, 123)).size();
    EXPECT_EQ(t->array[2]->range, (TDXRange{4 + digits, 2}));
    // A location at a part's end belongs to the next part.
    EXPECT_EQ(t->partion({4, 0}), t->array[1]);
    EXPECT_EQ(t->partion({3, 1}), t->array[0]);
    EXPECT_EQ(t->partion({100, 0}), nullptr);
}

TEST_F(Text, NoPlaceTextSkipsDecorations) {
    auto t = TDXDataText::init();
    t->addText("a");
    t->addText("[发送中]");
    t->addText("b");
    t->showText();
    t->array[1]->isReplaced = true;
    t->array[1]->range = {7, 7};
    EXPECT_EQ(t->showNoPlaceText(), "ab");
    EXPECT_EQ(t->array[1]->range, (TDXRange{7, 7}));
    EXPECT_EQ(t->array[2]->range, (TDXRange{1, 1}));
}

TEST_F(Text, FishLocationsAndControls) {
    auto t = TDXDataText::init();
    t->addFish(123, "");
    EXPECT_EQ(t->array[0]->textShow(), "鱼");
    t->addLocationLon(0, 30000000, true, "");
    EXPECT_EQ(*t->array[1]->textDecode, "未设置地址");
    t->addLocationLon(118125000, 32500000, false, "");
    EXPECT_EQ(t->array[2]->type, 22u);
    EXPECT_EQ(t->array[2]->textShow(), "经度:118.12, 纬度:32.50");
    EXPECT_FALSE(t->array[2]->textDecode);
    TDXDataText::sources().runingMode = [] { return 1; };
    t->addLocationLon(118125000, 32500000, true, "");
    EXPECT_EQ(t->array[3]->textShow(), "正在获取位置信息...");
    TDXDataText::sources().cachedAddress = [](int32_t, int32_t) { return std::string("南京路"); };
    t->addLocationLon(118125000, 32500000, true, "");
    EXPECT_EQ(*t->array[4]->textDecode, "南京路");

    EXPECT_FALSE(t->isSpecialView());
    t->addButton(9, "确定", 0xFFFFFFFF, std::nullopt, 0xFF16A8EF, 4, 0xFF000000, 1);
    EXPECT_TRUE(t->isSpecialView());
    auto copy = t->array.back()->copySelf();
    EXPECT_EQ(copy->type, 35u);
    EXPECT_EQ(copy->textDecode, t->array.back()->textDecode);
    EXPECT_FALSE(copy->containTitle);
    EXPECT_FALSE(copy->colorBg);
    EXPECT_EQ(copy->tag, 0);
}

TEST_F(Text, CopyAndDuplicate) {
    auto t = TDXDataText::initWithCode(codeOf(2, 9), "渔业公司");
    t->numberOfline = 3;
    t->parseExp = false;
    EXPECT_TRUE(t->copy()->isEmpty());
    auto d = TDXDataText::initWithDataText(t);
    ASSERT_EQ(d->array.size(), 1u);
    EXPECT_NE(d->array[0], t->array[0]);
    EXPECT_EQ(d->showText(), "渔业公司");
    EXPECT_EQ(d->numberOfline, 3);
    EXPECT_TRUE(d->parseExp);
}

TEST_F(Text, FrameAndLayoutState) {
    auto t = TDXDataText::initWithText("x");
    t->setRFrame(1, 2, -100, 20);
    EXPECT_EQ(t->widthSupport(), 100.0);
    EXPECT_EQ(t->heightSupport, 20.0);
    t->attString = std::make_shared<pf::NSMutableAttributedString>("x");
    t->cleanPullTag();
    EXPECT_FALSE(t->hadAnalyzed());
    EXPECT_EQ(t->widthSupport(), 10.0);
}

TEST_F(Text, SealAnalysis) {
    auto& src = TDXDataText::sources();
    src.signName = [](uint8_t s) { return s == 0 ? std::string() : "seal" + std::to_string(s); };
    TDXDataText::setCacheSealSign(TDXDataSign{77, "", 3});
    auto p = std::make_shared<TDXDataPartion>();
    p->type = TDXDataPartion::kFishSeal;
    p->code = 77;
    p->textDecode = "3,0,5";
    EXPECT_EQ(p->textAnalyze(), "[seal3][空章][seal5,ff9800]");
    src.hideSign = [] { return true; };
    EXPECT_EQ(p->textAnalyze(), " ");
    EXPECT_EQ(*p->textDecode, " ");

    auto boat = std::make_shared<TDXDataPartion>();
    boat->type = TDXDataPartion::kEntitySeal;
    boat->textDecode = "1,2";
    EXPECT_EQ(boat->textAnalyze(), "[boatx01][boat02]");
}

// ---- caches ----

TDXPartion part(uint32_t type, uint64_t code, uint64_t ele = 0, std::string name = "") {
    auto p = std::make_shared<TDXDataPartion>();
    p->type = type;
    p->code = code;
    p->elementCode = ele;
    if (!name.empty()) p->setName(name);
    return p;
}

TEST_F(Text, NameCachePreferences) {
    TDXDataText::setCacheData(part(32, 5, 0, "群外"), true);
    TDXDataText::setCacheData(part(32, 5, 9, "群昵称"), true);
    auto probe = part(32, 5, 9);
    TDXDataText::getCacheData(probe, true);
    EXPECT_EQ(*probe->textDecode, "群昵称");
    TDXDataText::setCacheData(part(30, 5, 0, "备注名"), true);
    probe = part(32, 5, 9);
    TDXDataText::getCacheData(probe, true);
    EXPECT_EQ(*probe->textDecode, "备注名");

    TDXDataText::setCacheData(part(1, 6, 0, "老六"), true);
    probe = part(32, 6, 4);
    TDXDataText::getCacheData(probe, true);
    EXPECT_EQ(*probe->textDecode, "老六");
}

TEST_F(Text, CacheReplacesAndRemovesEntries) {
    TDXDataText::setCacheData(part(14, 8, 0, "旧群名"), true);
    TDXDataText::setCacheData(part(14, 8, 0, "新群名"), true);
    EXPECT_EQ(TDXDataText::cacheCount(part(14, 8), true), 1u);
    // Entries handed in as a list replace those with the same key too.
    TDXDataText::setCacheData({TDXCacheEntry{8, 14, std::string("列表群名"), 0}}, part(14, 0));
    auto probe = part(14, 8);
    TDXDataText::getCacheData(probe, true);
    EXPECT_EQ(*probe->textDecode, "列表群名");
    EXPECT_EQ(TDXDataText::cacheCount(part(14, 8), true), 1u);
    auto blank = part(14, 8);
    blank->textDecode = "";
    TDXDataText::setCacheData(blank, true);
    EXPECT_EQ(TDXDataText::cacheCount(part(14, 8), true), 0u);

    auto icon = part(1, 5, 3);
    icon->dataIcon = std::make_shared<const TDXBytes>(TDXBytes{1, 2});
    TDXDataText::setCacheData(icon, false);
    auto member = part(32, 5, 99);
    TDXDataText::getCacheData(member, false);
    ASSERT_TRUE(member->dataIcon);
    TDXDataText::setCacheData(part(1, 5), false);
    member = part(32, 5, 99);
    TDXDataText::getCacheData(member, false);
    EXPECT_FALSE(member->dataIcon);
}

TEST_F(Text, CleanCacheByTypeCodeAndElement) {
    TDXDataText::setCacheData(part(23, 1, 0, "1,2"), true);
    TDXDataText::setCacheData(part(23, 2, 0, "3"), true);
    TDXDataText::setCacheData(part(24, 3, 0, "4"), true);
    TDXDataText::cleanCache(23, 0, 0, true);
    EXPECT_EQ(TDXDataText::cacheCount(part(24, 0), true), 1u);

    TDXDataText::setCacheData(part(33, 1, 7, "甲"), true);
    TDXDataText::setCacheData(part(33, 2, 7, "乙"), true);
    TDXDataText::setCacheData(part(33, 2, 8, "丙"), true);
    TDXDataText::cleanCache(33, 2, 8, true);
    EXPECT_EQ(TDXDataText::cacheCount(part(33, 0), true), 2u);
    TDXDataText::cleanCache(33, 0, 7, true);
    EXPECT_EQ(TDXDataText::cacheCount(part(33, 0), true), 0u);
}

TEST_F(Text, SealRecordsAndNoIconList) {
    TDXDataText::setCacheSealSign(TDXDataSign{5, "1,2", 1});
    TDXDataText::setCacheSealSign(TDXDataSign{5, "3", 2});
    EXPECT_EQ(TDXDataText::getSealSign(5)->signWeek, 2);
    auto seal = part(23, 5);
    TDXDataText::getCacheData(seal, true);
    EXPECT_EQ(*seal->textDecode, "3");

    auto p = part(1, 5);
    TDXDataText::setNOIcon(p, false);
    EXPECT_FALSE(TDXDataText::getNOIcon(p));
    TDXDataText::setNOIcon(p, true);
    TDXDataText::setNOIcon(p, true);
    EXPECT_TRUE(TDXDataText::getNOIcon(part(32, 5)));
    TDXDataText::cleanSelf();
    EXPECT_FALSE(TDXDataText::getNOIcon(p));
    seal = part(23, 5);
    TDXDataText::getCacheData(seal, true);
    EXPECT_FALSE(seal->textDecode);
}

TEST_F(Text, CachesAreSafeAcrossThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (uint64_t i = 0; i < 200; ++i) {
                TDXDataText::setCacheData(part(1, i, 0, "n" + std::to_string(t)), true);
                auto probe = part(32, i, 1);
                TDXDataText::getCacheData(probe, true);
                TDXDataText::cleanCache(1, i, 0, true);
            }
        });
    for (auto& th : threads) th.join();
    SUCCEED();
}

}  // namespace

namespace {

TEST_F(Text, KeyedArchiveKeepsOnlyTheParts) {
    auto t = TDXDataText::init();
    t->addText("看 ", 0xFF112233);
    t->addCode(codeOf(0, 5), "老王");
    t->array[1]->dataIcon = std::make_shared<const TDXBytes>(TDXBytes{0, 1, 255});
    t->array[1]->textConfig["k"] = "v";
    t->addButton(7, "好", 0xFFFFFFFF, TDXFontSpec{"", 12, true}, std::nullopt, 4);
    t->numberOfline = 3;

    auto bytes = t->archivedData();
    ASSERT_TRUE(bytes);
    auto back = TDXDataText::unarchiveData(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->numberOfline, 1);
    ASSERT_EQ(back->array.size(), 3u);
    EXPECT_EQ(back->showText(), t->showText());
    EXPECT_EQ(back->array[0]->color, 0xFF112233u);
    EXPECT_EQ(back->array[1]->code, codeOf(0, 5));
    EXPECT_EQ(*back->array[1]->textDecode, "老王");
    EXPECT_EQ(*back->array[1]->dataIcon, (TDXBytes{0, 1, 255}));
    EXPECT_EQ(back->array[1]->textConfig.at("k"), "v");
    EXPECT_EQ(back->array[2]->tag, 7);
    EXPECT_EQ(back->array[2]->font, (TDXFontSpec{"", 12, true}));
    EXPECT_EQ(back->array[2]->corner, 4);

    EXPECT_FALSE(TDXDataText::unarchiveData("not an archive"));
    // Fields of the wrong kind are ignored, not trusted.
    pf::Json coder = {{"array", {{{"code", "x"}, {"textDecode", 5}, {"font", 1}}, 3}}};
    auto odd = TDXDataText::initWithCoder(coder);
    ASSERT_EQ(odd->array.size(), 1u);
    EXPECT_EQ(odd->array[0]->code, 0u);
    EXPECT_FALSE(odd->array[0]->textDecode);
    EXPECT_TRUE(TDXDataText::initWithCoder(pf::Json()).get()->isEmpty());
}

}  // namespace
