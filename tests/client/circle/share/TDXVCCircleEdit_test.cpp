#include "client/feeds/circle/TDXVCCircleEdit.h"

#include "CircleFixture.h"
#include "client/foundation/TDXImageName.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/ui/UIControl.h"

namespace {

class EditTest : public CircleTest {
protected:
    std::shared_ptr<TDXVCCircleEdit> open(bool withPost = true) {
        auto vc = std::make_shared<TDXVCCircleEdit>();
        if (withPost) {
            vc->msgCircle = TDXDataMsgCircle::init();
            vc->msgCircle->msgCode = 0x7700;
        }
        show(vc);
        return vc;
    }
    void pick(TDXVCCircleEdit& vc, int n) {
        PhotoList list;
        for (int i = 0; i < n; ++i)
            list.push_back(PhotoListCellModel::withImage(imageWithFileName("ic_circle_temp")));
        vc.sendImages(list);
        driver->settle();
    }
    static bool addShown(TDXVCCircleEdit& vc) { return !vc.btnAdd.lock()->isHidden(); }
};

TEST_F(EditTest, EmptyGridShowsThePlaceholderAndFinishSendsNothing) {
    auto vc = open();
    EXPECT_FALSE(addShown(*vc));
    render("edit_empty");
    vc->publishClick();
    driver->settle();
    EXPECT_EQ(hudText(), "编辑提交");
    EXPECT_EQ(engine->count(kCmdCircleSend), 0u);
}

TEST_F(EditTest, AddTileFollowsTheLastPictureUpToTen) {
    auto vc = open();
    pick(*vc, 4);
    EXPECT_TRUE(addShown(*vc));
    const double s = TDXVCCircleEdit::side();
    EXPECT_DOUBLE_EQ(vc->btnAdd.lock()->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(vc->btnAdd.lock()->frame().origin.y, s);
    render("edit_four");
    pick(*vc, 5);
    EXPECT_TRUE(addShown(*vc));
    pick(*vc, 1);
    EXPECT_EQ(vc->models.size(), 10u);
    EXPECT_FALSE(addShown(*vc));
    // The picker never hands over more than there is room for.
    pick(*vc, 3);
    EXPECT_EQ(vc->models.size(), 10u);
}

TEST_F(EditTest, DeletingTheOnlyPictureEmptiesTheGrid) {
    auto vc = open();
    pick(*vc, 1);
    EXPECT_TRUE(vc->models.front()->isNewAdd);
    vc->deleteModel(0);
    driver->settle();
    EXPECT_TRUE(vc->models.empty());
    EXPECT_FALSE(addShown(*vc));
}

TEST_F(EditTest, DraggingMovesAndFlipsTheDeleteButtons) {
    auto vc = open();
    pick(*vc, 3);
    auto a = vc->models[0], b = vc->models[1], c = vc->models[2];
    auto cv = vc->collectionView.lock();
    vc->moveItemAtIndexPath(*cv, {0, 0}, {0, 2});
    driver->settle();
    EXPECT_EQ(vc->models, (std::vector<std::shared_ptr<TDXVCCircleEditModel>>{b, c, a}));
    EXPECT_TRUE(vc->isEditable);
    auto cell = std::dynamic_pointer_cast<TDXVCCircleEditCell>(cv->cellForItem({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->btnDelete.lock()->isHidden());
    vc->moveItemAtIndexPath(*cv, {0, 1}, {0, 0});
    driver->settle();
    EXPECT_FALSE(vc->isEditable);
}

TEST_F(EditTest, FinishingTwiceSendsEachPictureOnceAndRetriesAFailure) {
    auto vc = open();
    pick(*vc, 2);
    engine->script(kCmdCircleSend, {{0x100FF, {}, 1.0}});
    vc->publishClick();
    vc->publishClick();
    EXPECT_EQ(engine->count(kCmdCircleSend), 2u);
    advance(1.5);
    EXPECT_EQ(hudText(), "未知错误");
    engine->script(kCmdCircleSend, {{0, {}, 0}});
    vc->publishClick();
    driver->settle();
    EXPECT_EQ(engine->count(kCmdCircleSend), 4u);
    vc->publishClick();
    driver->settle();
    EXPECT_EQ(engine->count(kCmdCircleSend), 4u);
}

TEST_F(EditTest, PicturesGoOutOnlyWithTheirPost) {
    auto vc = open(false);
    pick(*vc, 2);
    vc->publishClick();
    driver->settle();
    EXPECT_EQ(engine->count(kCmdCircleSend), 0u);
    EXPECT_EQ(hudText(), "未找到要编辑的动态");
}

TEST_F(EditTest, APictureItemCarriesItsPostAndOneVariant) {
    auto vc = open();
    pick(*vc, 1);
    auto& model = *vc->models.front();
    for (bool origin : {false, true}) {
        SCOPED_TRACE(origin);
        model.photoModel()->isOrigin = origin;
        auto item = vc->pictureItem(model);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->circleType, 2);
        EXPECT_EQ(item->msgType, 37);
        EXPECT_EQ(item->msgRelated, 0x7700u);
        EXPECT_EQ(item->msgFrom, kSelf);
        const auto& media = item->media();
        EXPECT_EQ(media->mediaMD5.size(), 32u);
        const auto& variant = origin ? item->mediaRaw() : item->mediaNormal();
        ASSERT_TRUE(variant);
        EXPECT_EQ(media->dataSize, variant->mediaData->size());
        EXPECT_GT(media->width, 0);
    }
}

}  // namespace
