// The picker record: a new one is blank, and its size is always computed from what it holds.
#include "client/media/PhotoListCellModel.h"

#include <gtest/gtest.h>

#include "platform/graphics/image.h"
#include "tests/client/media/MediaFixture.h"

class PhotoListCellModelTest : public MediaTest {};

TEST_F(PhotoListCellModelTest, ANewRecordIsBlankAndHasNoSize) {
    auto r = PhotoListCellModel::init<PhotoListCellModel>();
    EXPECT_FALSE(r->isSelected || r->isOrigin || r->isWriteToFile);
    EXPECT_EQ(r->index, 0);
    EXPECT_FALSE(r->image || r->asset || r->thumb);
    EXPECT_TRUE(r->md5.empty());
    EXPECT_EQ(r->size(), 0.0f);
}

TEST_F(PhotoListCellModelTest, SizeComesFromTheAssetElseFromTheImagesJpeg) {
    addPicture("a.png", 40, 30);
    auto list = records();
    ASSERT_EQ(list.size(), 1u);
    auto& r = list[0];
    const float stored = float(r->asset->defaultRepresentation()->size());
    EXPECT_EQ(r->size(), stored);
    r->setSize(7);
    EXPECT_EQ(r->size(), stored);  // a set value is never read back

    auto picture = pf::UIImage::imageWithColor(pf::UIColor::redColor(), {20, 10});
    auto m = PhotoListCellModel::withImage(picture);
    EXPECT_EQ(m->size(), float(picture->jpegData(1.0).size()));
}
