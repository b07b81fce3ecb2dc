#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dispatch/dispatch.h"
#include "platform/media/photos/ALAssetsLibrary.h"
#include "tests/platform/media/video/film_fixture.h"

namespace pf {
namespace {

void stampDate(const std::string& path, time_t seconds) {
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class AssetsLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures = root.file("Pictures");
        ASSERT_TRUE(makeDirectories(pictures + "/Trips"));
        photos.emplace(pictures, root.file("saved"));
        photos->setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        // Oldest to newest: a.png, b.png (in Trips), film.mp4.
        writePng(pictures + "/a.png", 40, 20, 1'700'000'001);
        writePng(pictures + "/Trips/b.png", 30, 90, 1'700'000'002);
        ASSERT_TRUE(test::writeFilm(pictures + "/film.mp4", 32, 16, 5, 10, test::paintHalves));
        stampDate(pictures + "/film.mp4", 1'700'000'003);
    }
    void writePng(const std::string& path, int w, int h, time_t date) {
        auto png = test::paint(w, h, 0, test::paintHalves)->pngData();
        ASSERT_TRUE(writeFileAtomic(path, std::string(png.begin(), png.end())));
        stampDate(path, date);
    }
    ALAssetsGroupPtr savedPhotos() {
        auto groups = ALAssetsLibrary(*photos).groupsWithTypes(ALAssetsGroupSavedPhotos);
        return groups.size() == 1 ? groups[0] : nullptr;
    }

    ManualClock clock;
    test::ScratchFolder root;
    std::string pictures;
    std::optional<PHPhotoLibrary> photos;
};

TEST_F(AssetsLibraryTest, GroupsComeOnTheMainQueueEndingWithNullAndFailWithoutAccess) {
    std::vector<std::string> names;
    int ends = 0;
    ALAssetsLibrary lib(*photos);
    lib.enumerateGroupsWithTypes(
        ALAssetsGroupAll,
        [&](const ALAssetsGroupPtr& g, bool&) { g ? names.push_back(g->name()) : void(++ends); },
        [](const std::string&) { FAIL(); });
    EXPECT_TRUE(names.empty());  // not before the main queue runs
    clock.runUntilIdle();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "所有照片");
    EXPECT_EQ(ends, 1);

    photos->setAuthorizationStatus(PHAuthorizationStatus::Denied);
    std::string error;
    lib.enumerateGroupsWithTypes(
        ALAssetsGroupAll, [&](const ALAssetsGroupPtr&, bool&) { FAIL(); },
        [&](const std::string& e) { error = e; });
    clock.runUntilIdle();
    EXPECT_FALSE(error.empty());
}

TEST_F(AssetsLibraryTest, FiltersAndEnumeratesInBothOrdersWithForwardIndexes) {
    auto group = savedPhotos();
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->isSavedPhotos());
    EXPECT_EQ(group->numberOfAssets(), 3);
    group->setAssetsFilter(ALAssetsFilter::AllVideos);
    EXPECT_EQ(group->numberOfAssets(), 1);
    group->setAssetsFilter(ALAssetsFilter::AllPhotos);
    ASSERT_EQ(group->numberOfAssets(), 2);

    std::vector<std::pair<std::string, int64_t>> seen;
    auto collect = [&](const ALAssetPtr& a, int64_t i, bool&) {
        if (a) seen.emplace_back(a->defaultRepresentation()->filename(), i);
    };
    group->enumerateAssets(ALEnumerationOptions::Forward, collect);
    group->enumerateAssets(ALEnumerationOptions::Reverse, collect);
    const std::vector<std::pair<std::string, int64_t>> expected{
        {"a.png", 0}, {"b.png", 1}, {"b.png", 1}, {"a.png", 0}};
    EXPECT_EQ(seen, expected);

    int calls = 0;
    group->enumerateAssets([&](const ALAssetPtr&, int64_t, bool& stop) {
        ++calls;
        stop = true;
    });
    EXPECT_EQ(calls, 1);  // a stop ends it without the closing call
}

TEST_F(AssetsLibraryTest, RepresentationGivesBytesSizesAndPictures) {
    auto group = savedPhotos();
    ASSERT_TRUE(group);
    ALAssetPtr b, film;
    group->enumerateAssets([&](const ALAssetPtr& a, int64_t, bool&) {
        if (!a) return;
        if (a->phAsset().filename == "b.png") b = a;
        if (a->type() == ALAssetType::Video) film = a;
    });
    ASSERT_TRUE(b && film);
    EXPECT_EQ(b->type(), ALAssetType::Photo);
    EXPECT_GT(film->duration(), 0.4);

    auto rep = b->defaultRepresentation();
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->dimensions(), (CGSize{30, 90}));
    auto all = rep->allBytes();
    ASSERT_TRUE(all);
    EXPECT_EQ(int64_t(all->size()), rep->size());
    std::string part(10, '\0');
    EXPECT_EQ(rep->getBytes(reinterpret_cast<uint8_t*>(part.data()), 4, 10), 10u);
    EXPECT_EQ(part, all->substr(4, 10));
    EXPECT_EQ(rep->fullResolutionImage()->pixelWidth(), 30);
    EXPECT_EQ(b->thumbnail()->pixelWidth(), 150);
    EXPECT_EQ(b->aspectRatioThumbnail()->pixelHeight(), 90);  // never enlarged
    EXPECT_NE(rep->url(), film->defaultRepresentation()->url());
}

TEST_F(AssetsLibraryTest, AnAssetWhoseDataLeftTheDeviceHasNoRepresentation) {
    auto group = savedPhotos();
    ASSERT_TRUE(group);
    ALAssetPtr first;
    group->enumerateAssets([&](const ALAssetPtr& a, int64_t i, bool&) {
        if (i == 0) first = a;
    });
    ASSERT_TRUE(first);
    ASSERT_TRUE(removeTree(first->phAsset().localIdentifier));
    EXPECT_EQ(first->defaultRepresentation(), nullptr);
}

}  // namespace
}  // namespace pf
