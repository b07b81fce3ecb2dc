// The bubble behind a card: its kind, the picture mask, the notice pill and the picture loading.
#include "client/messages/chat/TDXVChatBubble.h"

#include "CellsFixture.h"
#include "client/foundation/TDXColorExt.h"
#include "client/messages/chat/TDXVChatInfo.h"
#include "platform/graphics/image.h"

using namespace pf;

TEST_F(CellsTest, BubbleKinds) {
    struct Case {
        TDXMsg msg;
        int8_t kind;
    };
    auto card = mediaMsg(kOther, TDXDataMedia::kCard);
    auto doc = mediaMsg(kOther, TDXDataMedia::kDocument);
    // Pond events are cards only for a big fish.
    auto pond = [&](uint8_t type) {
        auto m = roomMsg(kOther, 6, type, "p");
        m->isBigFish = true;
        return m;
    };
    const std::vector<Case> cases = {
        {textMsg(kOther, "x"), 0},
        {card, 1},
        {doc, 1},
        {pond(39), 3},
        {pond(40), 2},
        {roomMsg(kOther, 2, 35, "k"), 7},
        {roomMsg(kOther, 2, 42, "k"), 8},
        {roomMsg(kOther, 29, 38, "b"), -1},
        {roomMsg(kOther, 16, 32, "f"), 1},
    };
    for (auto& c : cases)
        EXPECT_EQ(TDXVChatBubble::bubbleKind(*c.msg), c.kind)
            << int(c.msg->msgClass) << "/" << int(c.msg->msgType);
}

TEST_F(CellsTest, PictureMasksFollowTheSideAndGoWhenTheBubbleIsReused) {
    auto pic = mediaMsg(kSelf, TDXDataMedia::kPicture);
    pic->media()->width = 100;
    pic->media()->height = 80;
    auto row = showRow(pic, peer());
    auto mask = row->vBubble()->maskLayer();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->layerDirection, 1u);
    EXPECT_EQ(mask->borderLayer->superlayer(), &row->vBubble()->layer());
    auto border = mask->borderLayer;
    row->updateWidthMsg(textMsg(kOther, "换成文字"), peer(), false);
    EXPECT_FALSE(row->vBubble()->maskLayer());
    EXPECT_EQ(border->superlayer(), nullptr);
}

TEST_F(CellsTest, SendingPictureIsBlurredAndAPullShowsACentredIcon) {
    auto pic = mediaMsg(kSelf, TDXDataMedia::kPicture);
    pic->media()->width = 100;
    pic->media()->height = 100;
    pic->media()->mediaData = std::make_shared<const TDXBytes>(
        UIImage::imageWithColor(UIColor::redColor(), {10, 10})->pngData());
    pic->msgStatus = 0x100;
    auto row = showRow(pic, peer());
    driver->snapshot(root + "/blur.png");
    EXPECT_TRUE(row->vBubble()->lastDrawBlurred());
    pic->msgStatus = 0x10;
    row->update();
    driver->snapshot(root + "/sharp.png");
    EXPECT_FALSE(row->vBubble()->lastDrawBlurred());

    for (auto [side, expected] : std::vector<std::pair<double, double>>{{40, 30}, {120, 50}}) {
        auto pulling = mediaMsg(kOther, TDXDataMedia::kPicture);
        pulling->media()->width = pulling->media()->height = side;
        pulling->media()->progress = 30;
        auto r = showRow(pulling, peer(), 300);
        driver->snapshot(root + "/pull.png");
        EXPECT_DOUBLE_EQ(r->vBubble()->lastPullIconSide(), expected) << side;
    }
}

TEST_F(CellsTest, LocationAsksTheMapLayerOnceAndUpdatesItsRowWhenThePictureArrives) {
    auto loc = mediaMsg(kOther, TDXDataMedia::kLocation);
    loc->media()->longitude = 121000000;
    loc->media()->latitude = 31000000;
    // Without a map layer the default picture shows and nothing is asked.
    auto row = showRow(loc, peer());
    driver->snapshot(root + "/loc.png");
    EXPECT_EQ(row->vBubble()->lastDrawKind(), 1);
    EXPECT_FALSE(loc->media()->isPullMedia());

    int asked = 0;
    std::function<void(std::optional<TDXBytes>)> answer;
    TDXVChatBubble::mapPicture() = [&](int32_t lon, int32_t lat, auto done) {
        EXPECT_EQ(lon, 121000000);
        ++asked;
        answer = done;
    };
    row->update();
    driver->snapshot(root + "/loc.png");
    row->update();
    driver->snapshot(root + "/loc.png");
    EXPECT_EQ(asked, 1) << "a location being pulled is not asked again";
    answer(UIImage::imageWithColor(UIColor::blueColor(), {20, 20})->pngData());
    EXPECT_TRUE(loc->media()->mediaData);
    EXPECT_EQ(loc->media()->progress, 0u);
    TDXVChatBubble::mapPicture() = nullptr;
}

TEST_F(CellsTest, NoticePillHighlightsGreyAndTheCarBlinksTenTimes) {
    auto car = std::static_pointer_cast<TDXDataMsgRoom>(roomMsg(kOther, 200, 44, "来车了"));
    car->carCode = 9;
    car->carComming = true;
    auto row = showRow(car, room());
    auto bubble = row->vBubble();
    const UIColor normal = bubble->pillFill();
    bubble->setIsHLight(true);
    EXPECT_EQ(bubble->pillFill(), colorWithARGBString("#cccccc"));
    bubble->setIsHLight(false);
    for (int i = 0; i < 12; ++i) {
        driver->snapshot(root + "/car.png");
        driver->advance(0.31);
    }
    EXPECT_EQ(bubble->lightCount(), 0);
    EXPECT_FALSE(car->carComming);
    EXPECT_EQ(bubble->pillFill(), normal) << "the blink ends in the normal colours";

    // A bubble reused for another message ends the blink of the one it was scheduled for.
    auto other = std::static_pointer_cast<TDXDataMsgRoom>(roomMsg(kOther, 200, 44, "又来车"));
    other->carCode = 9;
    other->carComming = true;
    row->updateWidthMsg(other, room(), false);
    driver->snapshot(root + "/car.png");
    row->updateWidthMsg(textMsg(kOther, "别的"), peer(), false);
    driver->advance(0.31);
    EXPECT_FALSE(other->carComming);
}
