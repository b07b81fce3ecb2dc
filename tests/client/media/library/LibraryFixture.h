// A shell test over a photo library of its own: pictures (and films) written into a scratch
// folder with known dates, the picker manager reading it, an opener on screen, and a way to
// wait for the decoding and copying done off the main queue.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "client/media/library/TDXPhotoPickerManager.h"
#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "platform/ui/UILabel.h"
#include "tests/client/shell/ShellFixture.h"
#include "tests/platform/media/video/film_fixture.h"

class LibraryTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        pictures = root + "/Pictures";
        pf::makeDirectories(pictures);
        library = std::make_shared<pf::PHPhotoLibrary>(pictures, root + "/Saved");
        library->setAuthorizationStatus(pf::PHAuthorizationStatus::Authorized);
        TDXPhotoPickerManager::shareManager().setPhotoLibrary(library);
        opener = std::make_shared<pf::UIViewController>();
        driver->showRoot(opener);
    }
    void TearDown() override {
        TDXPhotoPickerManager::shareManager().dismissAlert();
        TDXPhotoPickerManager::shareManager().setPhotoLibrary(nullptr);
        ShellTest::TearDown();
    }
    // A JPEG picture; later calls are newer.
    std::string addPicture(const std::string& name, int w, int h,
                           const pf::UIColor& color = pf::UIColor(0.2, 0.5, 0.8, 1)) {
        const std::string path = pictures + "/" + name;
        auto bytes =
            pf::UIImage::imageWithColor(color, pf::CGSize{double(w), double(h)}, 1)->jpegData(0.8);
        pf::writeFileAtomic(path, std::string(bytes.begin(), bytes.end()));
        stamp(path);
        return path;
    }
    std::string addFilm(const std::string& name) {
        const std::string path = pictures + "/" + name;
        pf::test::writeFilm(path, 64, 32, 6, 10, pf::test::paintHalves);
        stamp(path);
        return path;
    }
    template <class P>
    bool waitFor(P done) {
        for (int i = 0; i < 200000 && !done(); ++i) {
            driver->runUntilIdle();
            std::this_thread::yield();
        }
        return done();
    }
    // The toast on show, taken away so that the next one can show.
    static std::string takeToast() {
        auto& manager = TDXPhotoPickerManager::shareManager();
        auto* a = manager.alert();
        std::string text = a && a->superview() ? a->text() : std::string();
        manager.dismissAlert();
        return text;
    }
    void snapshot(const std::string& name) {
        driver->snapshot((std::filesystem::temp_directory_path() / (name + ".png")).string());
    }

    std::string pictures;
    std::shared_ptr<pf::PHPhotoLibrary> library;
    std::shared_ptr<pf::UIViewController> opener;

private:
    void stamp(const std::string& path) {
        timespec times[2] = {{++date_, 0}, {date_, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    time_t date_ = 1'700'000'000;
};
