// A shell test with a photo library of its own: pictures and films written into a scratch
// pictures folder, dated so that their order is known, and picker records made from them.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "client/media/PhotoListCellModel.h"
#include "client/shell/TDXViewController.h"
#include "platform/media/photos/ALAssetsLibrary.h"
#include "tests/client/shell/ShellFixture.h"

class MediaTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A picture of one colour; later calls are newer.
    std::string addPicture(const std::string& name, int w, int h,
                           const pf::UIColor& color = pf::UIColor::blueColor());
    std::string addFilm(const std::string& name);
    // One record per item of the camera roll, newest first, indexed in that order.
    PhotoList records(pf::ALAssetsFilter filter = pf::ALAssetsFilter::AllAssets);
    TDXDataList dataList(const PhotoList& list);
    pf::ALAssetsLibrary assetsLibrary() { return pf::ALAssetsLibrary(*photos); }
    void snapshot(const std::string& name);

    std::string pictures;
    std::optional<pf::PHPhotoLibrary> photos;

private:
    time_t nextDate_ = 1'700'000'000;
};
