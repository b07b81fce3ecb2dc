#include "tests/client/media/MediaFixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "tests/platform/media/video/film_fixture.h"

namespace {

void stamp(const std::string& path, time_t seconds) {
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

void MediaTest::SetUp() {
    ShellTest::SetUp();
    pictures = root + "/TestPictures";
    pf::makeDirectories(pictures);
    photos.emplace(pictures, root + "/TestSaved");
    photos->setAuthorizationStatus(pf::PHAuthorizationStatus::Authorized);
}

void MediaTest::TearDown() {
    TDXHUD::dismiss();
    ShellTest::TearDown();
}

std::string MediaTest::addPicture(const std::string& name, int w, int h, const pf::UIColor& color) {
    const std::string path = pictures + "/" + name;
    auto png = pf::UIImage::imageWithColor(color, {double(w), double(h)}, 1)->pngData();
    pf::writeFileAtomic(path, std::string(png.begin(), png.end()));
    stamp(path, ++nextDate_);
    return path;
}

std::string MediaTest::addFilm(const std::string& name) {
    const std::string path = pictures + "/" + name;
    pf::test::writeFilm(path, 64, 32, 6, 10, pf::test::paintHalves);
    stamp(path, ++nextDate_);
    return path;
}

PhotoList MediaTest::records(pf::ALAssetsFilter filter) {
    PhotoList out;
    auto groups = assetsLibrary().groupsWithTypes(pf::ALAssetsGroupSavedPhotos);
    if (groups.empty()) return out;
    groups[0]->setAssetsFilter(filter);
    groups[0]->enumerateAssets(
        pf::ALEnumerationOptions::Reverse, [&](const pf::ALAssetPtr& a, int64_t, bool&) {
            if (a) out.push_back(PhotoListCellModel::withAsset(a, int64_t(out.size())));
        });
    return out;
}

TDXDataList MediaTest::dataList(const PhotoList& list) {
    auto out = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    for (auto& r : list) out->push_back(r);
    return out;
}

void MediaTest::snapshot(const std::string& name) {
    driver->snapshot((std::filesystem::temp_directory_path() / (name + ".png")).string());
}
