#include "engine/grive/grive_media.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/grive/grive_player.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "share/drive/drive_cell.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_pool.h"
#include "tests/engine/grive/grive_fixture.h"

namespace {

struct Md5 {
    uint8_t b[16];
};
Md5 Tag(uint8_t first, uint8_t seed) {
    Md5 m;
    for (int i = 0; i < 16; ++i) m.b[i] = static_cast<uint8_t>(seed + i * 13);
    m.b[0] = first;
    return m;
}
uint64_t Code_With(const Md5& m, uint64_t owner) {
    uint64_t c = owner & ~(0xFFFFull << 18);
    return c | (uint64_t{m.b[0]} << 18) | (uint64_t{m.b[1]} << 26);
}
Media_Key Key_Of(const Md5& m, uint64_t owner) {
    Media_Key k{};
    k.nCode = Code_With(m, owner);
    std::memcpy(k.aMd5Mid, m.b + 2, 6);
    std::memcpy(k.aMd5Tail, m.b + 8, 8);
    return k;
}

class MediaTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        media_ = std::make_unique<GTDMedia>(nullptr);
    }
    void TearDown() override {
        media_.reset();
        StoreTest::TearDown();
    }
    uint32_t In_Use() {
        media_->Cell(0)->Flush();
        return media_->Cell(0)->Pool()->Units_In_Use();
    }
    std::unique_ptr<GTDMedia> media_;
};

TEST_F(MediaTest, TagAndCodeSelectTheSameTable) {
    Md5 m = Tag(0x0F, 3);
    ASSERT_EQ(media_->Insert_Media(Code_With(m, 0x777), m.b), 1);
    Gable_Media* byTag = media_->Current();
    Media_Key k = Key_Of(m, 0x777);
    ASSERT_EQ(media_->Find_Media_Code(&k), 1);
    EXPECT_EQ(media_->Current(), byTag);
    EXPECT_TRUE(Logged("nIndex = 7"));
    ASSERT_EQ(media_->Find_Media(m.b), 1);
}

TEST_F(MediaTest, CompletePartialAndUnknownBodies) {
    uint32_t base = In_Use();
    Md5 m = Tag(0x21, 9);
    Media_Key k = Key_Of(m, 0x1234);
    ASSERT_EQ(media_->Insert_Media(k.nCode, m.b), 1);
    std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
    Gable_Media* t = media_->Current();
    ASSERT_EQ(t->Append_Data(a.data(), 100, 1, 300), 1);
    ASSERT_EQ(t->Append_Data(b.data(), 100, 1, 300), 1);
    EXPECT_EQ(t->Cur().aPart1.nState & 3, 2u);
    uint32_t partial = 0;
    EXPECT_EQ(media_->Get_Media(&k, 1, &partial), 0u);
    EXPECT_EQ(partial, 200u);
    ASSERT_EQ(media_->Find_Media_Code(&k), 1);
    ASSERT_EQ(media_->Current()->Append_Data(c.data(), 100, 1, 300), 1);
    ASSERT_EQ(media_->Get_Media(&k, 1, &partial), 300u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(media_->Current()->Buffer().data()), 300),
              a + b + c);
    ASSERT_EQ(media_->Current()->Set_Data("zz", 2, 0), 1);
    EXPECT_EQ(media_->Get_Media(&k, 0, nullptr), 2u);

    Media_Key unknown = Key_Of(Tag(0x21, 77), 0x1234);
    EXPECT_EQ(media_->Get_Media(&unknown, 0, nullptr), 0u);
    EXPECT_TRUE(Logged("本地检查不到有此md5的图片"));

    // Deleting frees every part.
    ASSERT_EQ(media_->Find_Media_Code(&k), 1);
    EXPECT_EQ(media_->Current()->Set_Data(nullptr, 0, 0), 0);
    EXPECT_EQ(media_->Find_Media_Code(&k), 0);
    EXPECT_EQ(In_Use(), base);
}

TEST_F(MediaTest, FailedWriteKeepsTheOldBody) {
    Md5 m = Tag(0x02, 1);
    Media_Key k = Key_Of(m, 0x99);
    media_->Insert_Media(k.nCode, m.b);
    ASSERT_EQ(media_->Current()->Set_Data("old body", 8, 0), 1);
    char tiny[1] = {};
    EXPECT_EQ(media_->Current()->Set_Data(tiny, 0x2000001, 0), 0);  // no chunk that large
    EXPECT_EQ(media_->Current()->Append_Data(tiny, 0x2000000, 0, 0x3000000), 0);
    ASSERT_EQ(media_->Get_Media(&k, 0, nullptr), 8u);
    EXPECT_EQ(std::memcmp(media_->Current()->Buffer().data(), "old body", 8), 0);
}

TEST_F(MediaTest, DeletingAVideoRemovesItsFile) {
    Md5 m = Tag(0x05, 4);
    Media_Key k = Key_Of(m, 0x55);
    media_->Insert_Media(k.nCode, m.b);
    Gable_Media* t = media_->Current();
    t->Cur().nFlag |= 3u << 7;
    t->Save(1, 0);
    std::string hex;
    char buf[3];
    for (uint8_t b : m.b) {
        snprintf(buf, sizeof buf, "%02x", b);
        hex += buf;
    }
    std::string rel = "tidemar2.0/data/video/" + hex + ".mp4";
    { CDriveFile f(rel); }
    struct stat st;
    ASSERT_EQ(stat((root_ + "/" + rel).c_str(), &st), 0);
    Gable_Media::Set_Engine_Mode(4);
    t->Delete_Media();
    EXPECT_NE(stat((root_ + "/" + rel).c_str(), &st), 0);
}

TEST_F(MediaTest, ClearOverTimeKeepsRecordsExactlyAtTheAge) {
    Drive_Clock_Set_Scale(1.0);
    Md5 old = Tag(0x10, 1), edge = Tag(0x10, 2);
    media_->Insert_Media(Code_With(old, 1), old.b);
    Drive_Clock_Advance_Ms(1000);
    media_->Insert_Media(Code_With(edge, 1), edge.b);
    Drive_Clock_Advance_Ms(86400ull * 1000);
    media_->Media_Clear_OverTime(0);
    EXPECT_EQ(media_->Find_Media(old.b), 0);
    EXPECT_EQ(media_->Find_Media(edge.b), 1);
}

class PhotoTest : public StoreTest {};

TEST_F(PhotoTest, SlotsMarksAndAge) {
    Drive_Clock_Set_Scale(1.0);
    GTDPhoto p(nullptr);
    p.Cell(0)->Flush();
    uint32_t base = p.Cell(0)->Pool()->Units_In_Use();
    EXPECT_EQ(p.Set_Photo(5, 0, "x", 0), 0);
    EXPECT_EQ(p.Delete_Photo(5), 0);
    ASSERT_EQ(p.Set_Start_Photo(5, 1, 77, "abc", 3), 1);
    EXPECT_EQ(p.Get_Start_Photo_Mark(5), 77u);
    int calls = 0;
    EXPECT_EQ(p.Get_Photo(5, 0, [&](const Cecord_Photo*, const void*, uint32_t) { ++calls; }), 0u);
    EXPECT_EQ(calls, 0);
    std::string got;
    EXPECT_EQ(p.Get_Photo(5, 1,
                          [&](const Cecord_Photo*, const void* d, uint32_t n) {
                              got.assign(static_cast<const char*>(d), n);
                          }),
              3u);
    EXPECT_EQ(got, "abc");
    ASSERT_EQ(p.Set_Photo(5, 2, "de", 2), 1);
    EXPECT_EQ(p.Get_Start_Photo_Mark(5), 0u);  // a plain store clears the mark
    ASSERT_EQ(p.Set_Photo(6, 0, "f", 1), 1);
    Drive_Clock_Advance_Ms(10000);
    p.Get_Photo(6, 0, nullptr);  // stamps photo 6
    EXPECT_EQ(p.Delete_Photo_OverTime(10), 1u);
    EXPECT_EQ(p.Delete_Photo_OverTime(0), 1u);
    // Photos sync at checkpoints; a checkpoint gives the freed chunks back.
    p.Checkpoint();
    EXPECT_EQ(p.Cell(0)->Pool()->Units_In_Use(), base);  // every slot's chunk went with its photo
}

class PlayerTest : public StoreTest {};

TEST_F(PlayerTest, GataPagesFollowTheCodeAndProductsStoreOnce) {
    GTDPlayer pl(nullptr);
    uint64_t c1 = 5ull << 6, c2 = 9ull << 6;
    uint8_t a[16] = {1}, b[16] = {2}, out[16];
    ASSERT_EQ(pl.Set_Gata(c1, 2, 0, a, 16), 16u);
    ASSERT_EQ(pl.Set_Gata(c2, 2, 0, b, 16), 16u);
    ASSERT_EQ(pl.Get_Gata(c1, 2, 0, out, 16), 1u);
    EXPECT_EQ(out[0], 1);
    ASSERT_EQ(pl.Get_Gata(c2, 2, 0, out, 16), 1u);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(pl.Clear_Step(3), 0);

    GTDProduct pr(nullptr);
    uint8_t rec[96] = {};
    uint64_t code = 4242;
    std::memcpy(rec, &code, 8);
    rec[50] = 7;
    EXPECT_EQ(pr.Insert_Product(rec, 96), 96u);
    rec[50] = 8;
    EXPECT_EQ(pr.Insert_Product(rec, 96), 0u);
    EXPECT_EQ(pr.Clear_Step(1), 0);
    GTDLand land(nullptr);
    EXPECT_EQ(land.Clear_Step(0), 0);
}

TEST_F(PlayerTest, SharedStoresOpenInTheirDirectoryAndMediaResets) {
    ASSERT_EQ(GTD_Open_Shared(4), 1);
    for (const char* n : {"public", "player", "product", "photo", "media", "land"}) {
        struct stat st;
        EXPECT_EQ(stat((root_ + "/tidemar2.0/data/public/" + n + "_table.dat").c_str(), &st), 0)
            << n;
        EXPECT_EQ(stat((root_ + "/tidemar2.0/data/public/" + n + "_storage.dat").c_str(), &st), 0)
            << n;
    }
    Md5 m = Tag(3, 3);
    {
        GTD_Media_Lock lock;
        ASSERT_NE(lock.Media(), nullptr);
        lock.Media()->Insert_Media(Code_With(m, 1), m.b);
    }
    EXPECT_EQ(GTD_Reset_Media(), 1);
    {
        GTD_Media_Lock lock;
        EXPECT_EQ(lock.Media()->Find_Media(m.b), 0);
    }
    GTD_Close_Shared();
    EXPECT_EQ(GTD_Public(), nullptr);
    ASSERT_EQ(GTD_Open_Shared(2), 1);
    EXPECT_NE(GTD_Public(), nullptr);
    EXPECT_EQ(GTD_Player(), nullptr);
    GTD_Close_Shared();
}

}  // namespace

#include "engine/grive/grive_engine.h"
#include "engine/main/engine_store.h"

namespace {

TEST_F(PlayerTest, EngineHooksOpenAndCloseTheSharedStores) {
    GTD_Install_Engine_Hooks();
    ASSERT_TRUE(Engine_Store_Hooks().open_shared);
    Engine_Store_Hooks().open_shared();
    EXPECT_NE(GTD_Public(), nullptr);
    Engine_Store_Hooks().close_shared();
    EXPECT_EQ(GTD_Public(), nullptr);
    Engine_Set_Store_Hooks({});
}

}  // namespace

#include <atomic>
#include <thread>

namespace {

// Loopers use the media store in sequences while it is reset: each sequence sees one store.
TEST_F(PlayerTest, MediaSequencesAndResetDoNotInterleave) {
    ASSERT_EQ(GTD_Open_Shared(4), 1);
    std::atomic<int> broken{0};
    auto worker = [&](uint8_t seed) {
        for (int i = 0; i < 60; ++i) {
            Md5 m = Tag(static_cast<uint8_t>(i), static_cast<uint8_t>(seed + i));
            GTD_Media_Lock lock;
            GTDMedia* media = lock.Media();
            if (!media->Insert_Media(Code_With(m, seed), m.b)) ++broken;
            if (!media->Find_Media(m.b)) ++broken;
            if (!media->Current()->Set_Data("body", 4, 0)) ++broken;
            if (media->Load_Media(0) != 4) ++broken;
        }
    };
    std::thread a(worker, 1), b(worker, 101);
    for (int i = 0; i < 5; ++i) GTD_Reset_Media();
    a.join();
    b.join();
    EXPECT_EQ(broken.load(), 0);
    GTD_Close_Shared();
}

}  // namespace
