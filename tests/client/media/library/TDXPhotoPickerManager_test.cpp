// The library manager over a test library: albums and items, request sizes, copies named by
// their MD5 (each completion once, unreadable or unwritable items left out and told), video
// export, and its texts, toast and folder helpers.
#include "client/media/library/TDXPhotoPickerManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/widgets/TDXHUD.h"
#include "platform/base/crypto.h"
#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "platform/ui/UILabel.h"
#include "tests/client/shell/ShellFixture.h"
#include "tests/platform/media/video/film_fixture.h"

namespace fs = std::filesystem;
using namespace pf;

namespace {

class ManagerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        pictures = root + "/Pictures";
        fs::create_directories(pictures);
        writePicture("a.jpg", 400, 300, UIColor(1, 0, 0, 1));
        writePicture("wide.jpg", 4000, 1000, UIColor(0, 1, 0, 1));
        writePicture("b.png", 200, 200, UIColor(0, 0, 1, 1));
        ASSERT_TRUE(test::writeFilm(pictures + "/film.mp4", 64, 48, 10, 10, test::paintHalves));
        library = std::make_shared<PHPhotoLibrary>(pictures, root + "/Saved");
        library->setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        manager().setPhotoLibrary(library);
        manager().sortAscendingByModificationDate = true;
    }
    void TearDown() override {
        manager().dismissAlert();
        manager().setPhotoLibrary(nullptr);
        ShellTest::TearDown();
    }
    static TDXPhotoPickerManager& manager() { return TDXPhotoPickerManager::shareManager(); }
    void writePicture(const std::string& name, int w, int h, UIColor c) {
        auto image = UIImage::imageWithColor(c, CGSize{double(w), double(h)}, 1);
        auto bytes = name.ends_with(".png") ? image->pngData() : image->jpegData(0.9);
        std::ofstream(pictures + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<std::shared_ptr<TDXPhotoModel>> items(bool video) {
        std::vector<std::shared_ptr<TDXPhotoModel>> out;
        manager().getDefalutAlbum(video, [&](std::shared_ptr<TDXAlbumModel> album) {
            manager().getAssetsFromResult(album->result, video, [&](auto list) { out = list; });
        });
        return out;
    }
    std::shared_ptr<TDXPhotoModel> named(const std::string& file) {
        for (auto& m : items(false))
            if (m->asset->filename == file) return m;
        return nullptr;
    }
    // Runs the main queue (and the work the manual clock runs in place) until `done`.
    template <class P>
    bool waitFor(P done) {
        for (int i = 0; i < 200000 && !done(); ++i) {
            driver->runUntilIdle();
            std::this_thread::yield();
        }
        return done();
    }
    static std::string hudText() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }

    std::string pictures;
    std::shared_ptr<PHPhotoLibrary> library;
};

TEST_F(ManagerTest, SizeAndDurationTexts) {
    const std::pair<int64_t, const char*> sizes[] = {{0, "0B"},
                                                     {1023, "1023B"},
                                                     {1024, "1K"},
                                                     {104857, "102K"},
                                                     {104858, "0.1M"},
                                                     {1048576, "1.0M"},
                                                     {int64_t(5) << 32, "20480.0M"}};
    for (auto [n, text] : sizes) EXPECT_EQ(TDXPhotoPickerManager::getBytesFromDataLength(n), text);
    const std::pair<int64_t, const char*> times[] = {{0, "0:00"},   {9, "0:09"},    {10, "0:10"},
                                                     {59, "0:59"},  {60, "1:00"},   {65, "1:05"},
                                                     {125, "2:05"}, {3600, "60:00"}};
    for (auto [s, text] : times)
        EXPECT_EQ(TDXPhotoPickerManager::getNewTimeFromDurationSecond(s), text);
    const std::pair<const char*, const char*> names[] = {{"Camera Roll", "相机胶卷"},
                                                         {"Selfies", "自拍"},
                                                         {"Screenshots", "截屏"},
                                                         {"Bursts", "Bursts"},
                                                         {"My Photo Stream", "我的照片流"}};
    for (auto [title, name] : names) EXPECT_EQ(TDXPhotoPickerManager::getNewAlbumName(title), name);
}

TEST_F(ManagerTest, ListsPicturesAndVideosApartWithSizesAndRequestSizes) {
    auto pics = items(false);
    ASSERT_EQ(pics.size(), 3u);
    for (auto& m : pics) {
        EXPECT_FALSE(m->selected);
        EXPECT_FALSE(m->isRaw);
        EXPECT_EQ(m->type, TDXPhotoModel::kPicture);
        EXPECT_EQ(m->timeLength, "0:00");
    }
    auto films = items(true);
    ASSERT_EQ(films.size(), 1u);
    EXPECT_EQ(films[0]->type, TDXPhotoModel::kVideo);
    EXPECT_EQ(films[0]->timeLength, "0:01");

    auto wide = named("wide.jpg");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size, (CGSize{4000, 1000}));
    EXPECT_EQ(manager().targetSize(*wide->asset, 80), (CGSize{2000, 500}));
    EXPECT_EQ(manager().targetSize(*named("a.jpg")->asset, 80), (CGSize{160, 120}));

    // Measured once, then answered from the record.
    auto a = named("a.jpg");
    EXPECT_EQ(a->byteLen, 0);
    manager().getAssetLength(a, nullptr);
    const int64_t len = a->byteLen;
    EXPECT_EQ(len, int64_t(*fileSize(a->asset->localIdentifier)));
    fs::remove(a->asset->localIdentifier);
    int calls = 0;
    manager().getAssetLength(a, [&](auto m) { calls += m->byteLen == len; });
    EXPECT_EQ(calls, 1);

    auto odd = TDXPhotoModel::modelWithAsset(nullptr, 2);
    EXPECT_EQ(odd->size, (CGSize{0, 0}));
    EXPECT_EQ(manager().getPhotoWithAsset(nullptr, 80, [](auto, bool) {}), 0);
}

TEST_F(ManagerTest, PicturesArriveOffTheMainQueueShrunkToTheRequest) {
    std::shared_ptr<UIImage> got;
    int calls = 0;
    EXPECT_NE(manager().getPhotoWithAsset(named("a.jpg")->asset, 80,
                                          [&](auto image, bool degraded) {
                                              got = image;
                                              ++calls;
                                              EXPECT_FALSE(degraded);
                                          }),
              0);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got->pixelWidth(), 160);
    EXPECT_EQ(got->pixelHeight(), 120);
}

TEST_F(ManagerTest, CopiesAreNamedByTheirMD5AndEachCopyCompletesOnceInOrder) {
    auto a = named("a.jpg"), b = named("b.png");
    a->isRaw = true;
    const std::string folder = root + "/select";
    int calls = 0;
    std::vector<std::shared_ptr<TDXDataPhotoInfo>> got;
    manager().putImageInFolder(folder, {b, a}, [&](auto infos) {
        ++calls;
        got = infos;
    });
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    driver->runUntilIdle();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(got.size(), 2u);
    auto bytes = readFile(b->asset->localIdentifier);
    EXPECT_EQ(got[0]->md5, md5Hex(asBytes(*bytes)));
    EXPECT_EQ(got[0]->fullPath, folder + "/" + got[0]->md5);
    EXPECT_EQ(readFile(got[0]->fullPath), bytes);
    EXPECT_TRUE(got[1]->isRaw);
    EXPECT_EQ(got[1]->asset, a->asset);
    ASSERT_TRUE(waitFor([&] { return got[0]->thumb && got[1]->thumb; }));
    for (auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().size(), 32u) << "no temporary file stays";

    // Nothing asked: the completion still comes, once, with nothing.
    calls = 0;
    manager().putImageInFolder(folder, {}, [&](auto infos) { calls += infos.empty(); });
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    driver->runUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST_F(ManagerTest, AnItemWithoutLocalDataOrThatCannotBeWrittenIsLeftOutAndTheUserTold) {
    auto a = named("a.jpg"), b = named("b.png");
    fs::remove(b->asset->localIdentifier);
    int calls = 0;
    std::vector<std::shared_ptr<TDXDataPhotoInfo>> got;
    manager().putImageInFolder(root + "/select", {a, b}, [&](auto infos) {
        ++calls;
        got = infos;
    });
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->asset, a->asset);
    driver->advance(0.3);
    EXPECT_EQ(hudText(), TDXPhotoPickerManager::kNotLocalText);
    EXPECT_FALSE(fs::exists(root + "/select/" + md5Hex(ByteView())));

    // A folder that is a file: the write fails, the record is left out, the user is told.
    std::ofstream(root + "/blocked") << "x";
    calls = 0;
    manager().putImageInFolder(root + "/blocked", {a}, [&](auto infos) {
        ++calls;
        got = infos;
    });
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    driver->runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got.empty());
    driver->advance(0.3);
    EXPECT_EQ(hudText(), TDXPhotoPickerManager::kWriteFailedText);
}

TEST_F(ManagerTest, AVideoExportsOnceToItsMD5NameAndAFailedOneEndsOnceWithNothing) {
    auto film = items(true).at(0);
    const std::string folder = root + "/video";
    std::vector<std::string> paths;
    for (int i = 0; i < 2; ++i) {
        int calls = 0;
        manager().getVideoOutputPathWithAsset(film->asset, folder, [&](auto info) {
            ++calls;
            ASSERT_TRUE(info);
            paths.push_back(info->fullPath);
            EXPECT_EQ(info->fullPath, folder + "/" + info->md5 + ".mp4");
            EXPECT_EQ(TDXPhotoPickerManager::getFileMD5WithPath(info->fullPath), info->md5);
            EXPECT_TRUE(info->thumb);
        });
        ASSERT_TRUE(waitFor([&] { return calls > 0; }));
        driver->runUntilIdle();
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(paths[0], paths[1]);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    std::ofstream(root + "/bad.mp4") << "not a film";
    int calls = 0;
    manager().startExportVideoWithVideoAsset(root + "/bad.mp4", nullptr, folder, [&](auto info) {
        ++calls;
        EXPECT_FALSE(info);
    });
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    driver->runUntilIdle();
    EXPECT_EQ(calls, 1);
    driver->advance(0.3);
    EXPECT_EQ(hudText(), TDXPhotoPickerManager::kExportFailedText);
}

TEST_F(ManagerTest, PathsFileMD5sFoldersAndTheToast) {
    EXPECT_EQ(TDXPhotoPickerManager::picturePath("/f", "../../etc/passwd"), "");
    EXPECT_EQ(TDXPhotoPickerManager::videoPath("/f", ""), "");
    const std::string md5(32, 'a');
    EXPECT_EQ(TDXPhotoPickerManager::videoPath("/f", md5), "/f/" + md5 + ".mp4");

    const std::string file = root + "/big.bin";
    std::string data(20000, 'x');
    std::ofstream(file, std::ios::binary) << data;
    EXPECT_EQ(TDXPhotoPickerManager::getFileMD5WithPath(file), md5Hex(asBytes(data)));
    EXPECT_EQ(TDXPhotoPickerManager::getFileMD5WithPath(root + "/missing"), "");

    EXPECT_FALSE(TDXPhotoPickerManager::deleteFiles(root + "/none"));
    ASSERT_TRUE(TDXPhotoPickerManager::createFolder(root + "/x/y"));
    std::ofstream(root + "/x/y/f") << "1";
    EXPECT_TRUE(TDXPhotoPickerManager::deleteFiles(root + "/x/y"));
    EXPECT_TRUE(fs::is_empty(root + "/x/y"));

    auto view = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
    manager().showInView(*view, "已保存到本地");
    manager().showInView(*view, "保存到本地失败");
    ASSERT_TRUE(manager().alert());
    EXPECT_EQ(manager().alert()->text(), "已保存到本地");
    driver->advance(1.1);
    EXPECT_FALSE(manager().alert());
    EXPECT_TRUE(view->subviews().empty());
}

}  // namespace
