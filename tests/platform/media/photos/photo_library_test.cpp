#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dispatch/dispatch.h"
#include "platform/media/photos/PHPhotoLibrary.h"
#include "tests/platform/media/video/film_fixture.h"

namespace pf {
namespace {

using Status = PHAuthorizationStatus;
using Type = PHAssetMediaType;

void setDate(const std::string& path, time_t seconds) {
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A JPEG of `image` that says it must be turned right to be shown (EXIF orientation 6).
std::string jpegTurnedRight(const UIImage& image) {
    auto jpeg = image.jpegData(0.95);
    const uint8_t exif[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,  'M', 'M',
                            0,    42,   0,    0,    0,   8,   0,   1,   1, 18, 0,   3,
                            0,    0,    0,    1,    0,   6,   0,   0,   0, 0,  0,   0};
    jpeg.insert(jpeg.begin() + 2, std::begin(exif), std::end(exif));
    return std::string(jpeg.begin(), jpeg.end());
}

class PhotoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures = root.file("Pictures");
        saved = root.file("app/SavedPictures");
        ASSERT_TRUE(makeDirectories(pictures + "/Trips"));
        library.emplace(pictures, saved);
    }
    void grant() { library->setAuthorizationStatus(Status::Authorized); }

    ManualClock clock;
    test::ScratchFolder root;
    std::string pictures, saved;
    std::optional<PHPhotoLibrary> library;
};

TEST_F(PhotoLibraryTest, ListsPicturesAndVideosUprightNewestFirstAndSkipsBadFiles) {
    auto halves = test::paint(40, 20, 0, test::paintHalves);
    ASSERT_TRUE(writeFileAtomic(pictures + "/turned.jpg", jpegTurnedRight(*halves)));
    auto png = halves->pngData();
    ASSERT_TRUE(
        writeFileAtomic(pictures + "/Trips/plain.PNG", std::string(png.begin(), png.end())));
    ASSERT_TRUE(
        test::writeFilm(pictures + "/Trips/film.mp4", 64, 32, 10, 10, test::paintHalves, 90));
    ASSERT_TRUE(writeFileAtomic(pictures + "/broken.jpg", "not a picture"));
    ASSERT_TRUE(writeFileAtomic(pictures + "/broken.mp4", "not a film"));
    ASSERT_TRUE(writeFileAtomic(pictures + "/notes.txt", "words"));
    ASSERT_TRUE(writeFileAtomic(pictures + "/huge.png",
                                std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\1\0\0\0\1\0\0", 24)));
    setDate(pictures + "/turned.jpg", 1'700'000'300);
    setDate(pictures + "/Trips/plain.PNG", 1'700'000'100);
    setDate(pictures + "/Trips/film.mp4", 1'700'000'200);
    grant();

    auto albums = library->albums();
    ASSERT_EQ(albums.size(), 3u);
    EXPECT_EQ(albums[0].localizedTitle, "所有照片");
    EXPECT_EQ(albums[1].localizedTitle, "Pictures");
    EXPECT_EQ(albums[2].localizedTitle, "Trips");
    std::vector<std::string> names;
    for (const auto& a : albums[0].assets) names.push_back(a.filename);
    EXPECT_EQ(names, (std::vector<std::string>{"turned.jpg", "film.mp4", "plain.PNG"}));

    const auto& photo = albums[0].assets[0];
    EXPECT_EQ(photo.mediaType, Type::Image);
    EXPECT_EQ(photo.pixelWidth, 20);  // shown turned
    EXPECT_EQ(photo.pixelHeight, 40);
    EXPECT_DOUBLE_EQ(photo.creationDate, 1'700'000'300);
    EXPECT_EQ(photo.fileSize, fileSize(photo.localIdentifier).value());
    auto image = library->requestFullImage(photo);
    ASSERT_TRUE(image) << library->error();
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_TRUE(test::isRed(image->pixelColor(10, 5)));
    EXPECT_TRUE(test::isBlue(image->pixelColor(10, 35)));
    EXPECT_EQ(library->requestImageData(photo)->size(), photo.fileSize);

    const auto& film = albums[0].assets[1];
    EXPECT_EQ(film.mediaType, Type::Video);
    EXPECT_EQ(film.pixelWidth, 32);
    EXPECT_EQ(film.pixelHeight, 64);
    EXPECT_NEAR(film.duration, 1.0, 0.05);
    auto poster = library->requestFullImage(film);
    ASSERT_TRUE(poster);
    EXPECT_TRUE(test::isRed(poster->pixelColor(16, 5)));

    EXPECT_EQ(library->fetchAssets(Type::Video).size(), 1u);
    EXPECT_EQ(library->fetchAssets(Type::Image).size(), 2u);
}

TEST_F(PhotoLibraryTest, SavesPicturesAndVideosUnderUniqueNamesInTheAppsAlbum) {
    grant();
    auto picture = test::paint(30, 10, 0, test::paintHalves);
    auto first = library->saveImage(*picture);
    auto second = library->saveImage(*picture);
    ASSERT_TRUE(first && second) << library->error();
    EXPECT_NE(first->localIdentifier, second->localIdentifier);
    EXPECT_EQ(first->localIdentifier.rfind(saved + "/", 0), 0u);
    EXPECT_EQ(first->pixelWidth, 30);

    const auto film = root.file("film.mp4");
    ASSERT_TRUE(test::writeFilm(film, 32, 16, 5, 10, test::paintGrey));
    auto video = library->saveVideoAtPath(film);
    ASSERT_TRUE(video) << library->error();
    EXPECT_EQ(video->mediaType, Type::Video);
    EXPECT_EQ(readFile(video->localIdentifier), readFile(film));

    const auto bad = root.file("bad.mp4");
    ASSERT_TRUE(writeFileAtomic(bad, "nothing playable"));
    EXPECT_FALSE(library->saveVideoAtPath(bad));
    EXPECT_FALSE(library->error().empty());

    auto albums = library->albums();
    ASSERT_EQ(albums.size(), 2u);
    EXPECT_TRUE(albums[1].isAppSaved);
    EXPECT_EQ(albums[1].assets.size(), 3u);  // no partial copy of the bad film either
    EXPECT_EQ(contentsOfDirectory(saved)->size(), 3u);
}

TEST_F(PhotoLibraryTest, AsksOnceAndAnswersEveryWaiterWhenTheAnswerArrives) {
    std::function<void(bool)> answer;
    int prompts = 0;
    library->setAuthorizationPrompt([&](std::function<void(bool)> a) {
        ++prompts;
        answer = std::move(a);
    });
    std::vector<Status> heard;
    library->requestAuthorization([&](Status s) { heard.push_back(s); });
    library->requestAuthorization([&](Status s) { heard.push_back(s); });
    clock.runUntilIdle();
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(library->authorizationStatus(), Status::NotDetermined);
    EXPECT_TRUE(library->albums().empty());

    answer(false);
    answer(true);                // a second answer changes nothing
    EXPECT_TRUE(heard.empty());  // handlers run on the main queue
    clock.runUntilIdle();
    EXPECT_EQ(heard, (std::vector<Status>{Status::Denied, Status::Denied}));
    EXPECT_FALSE(library->saveImage(*test::paint(4, 4, 0, test::paintGrey)));
    EXPECT_FALSE(library->error().empty());

    library->requestAuthorization([&](Status s) { heard.push_back(s); });
    clock.runUntilIdle();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(heard.back(), Status::Denied);
}

TEST_F(PhotoLibraryTest, AnAnswerAfterTheLibraryIsGoneIsIgnored) {
    std::function<void(bool)> answer;
    library->setAuthorizationPrompt([&](std::function<void(bool)> a) { answer = std::move(a); });
    bool called = false;
    library->requestAuthorization([&](Status) { called = true; });
    library.reset();
    answer(true);
    clock.runUntilIdle();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace pf
