// Renders chat rows of every card kind on a plain chat screen to PNG (TIDEMAR_CELLS_PNG names a
// folder to keep them), so their look can be checked by eye.
#include <cstdlib>
#include <filesystem>

#include "CellsFixture.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/chat/TDXBoardMedia.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "platform/graphics/image.h"

using namespace pf;

namespace {

class CellsGallery : public CellsTest {
protected:
    void SetUp() override {
        CellsTest::SetUp();
        screen->view()->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
        const char* dir = std::getenv("TIDEMAR_CELLS_PNG");
        folder = dir ? dir : root;
        std::filesystem::create_directories(folder);
    }
    // Stacks the rows from the top of the screen.
    void stack(const std::vector<std::pair<TDXMsg, std::shared_ptr<TDXData>>>& list) {
        double y = 20;
        for (auto& [m, r] : list) {
            auto cell = showRow(m, r, y);
            y += cell->cellHeight();
        }
        driver->settle(0.5);
    }
    void snap(const std::string& name) {
        ASSERT_TRUE(driver->snapshot(folder + "/" + name + ".png"));
    }
    TDXMsg picture(uint64_t from, double w, double h, UIColor color) {
        auto m = mediaMsg(from, TDXDataMedia::kPicture);
        m->media()->width = w;
        m->media()->height = h;
        auto img = UIImage::imageWithColor(color, {w, h});
        m->media()->mediaData = std::make_shared<const TDXBytes>(img->pngData());
        return m;
    }
    std::string folder;
};

}  // namespace

TEST_F(CellsGallery, TextVoiceAndNotices) {
    auto stamped = textMsg(kOther, "今天的鱼情怎么样？");
    stamped->isShowTimestamp = true;
    auto voice = mediaMsg(kOther, TDXDataMedia::kVoice);
    voice->media()->timeSpan = 12;
    auto ownVoice = mediaMsg(kSelf, TDXDataMedia::kVoice);
    ownVoice->media()->timeSpan = 45;
    auto sending = textMsg(kSelf, "在路上了");
    sending->msgStatus = 0x100;
    auto failed = textMsg(kSelf, "这条没发出去");
    failed->msgStatus = TDXDataMsg::kStatusFailed;
    stack({{stamped, peer()},
           {textMsg(kSelf, "不错！刚钓到一条三斤的鲤鱼，晚上来家里吃鱼吧。"), peer()},
           {noticeMsg("你撤回了一条消息"), peer()},
           {voice, peer()},
           {ownVoice, peer()},
           {sending, peer()},
           {failed, peer()}});
    snap("cells_text_voice");
    // Others' text sits in a white bubble right of the avatar column.
    const CGRect bubble = driver->frameOnScreen(rows[0]->vBubble().get());
    EXPECT_EQ(driver->colorAt({bubble.origin.x + 20, bubble.maxY() - 4}).red, 1.0);
}

TEST_F(CellsGallery, PicturesAndRoomRows) {
    auto own = picture(kSelf, 120, 90, UIColor::colorWithRGB255(60, 140, 200));
    auto sendingPic = picture(kSelf, 90, 120, UIColor::colorWithRGB255(200, 120, 40));
    sendingPic->msgStatus = 0x100;
    sendingPic->progressValue = 42;
    auto member = roomMsg(kOther, 100, 32, "群里有人去水库吗？");
    member->media()->msgClass = 100;
    stack({{picture(kOther, 150, 100, UIColor::colorWithRGB255(90, 180, 90)), peer()},
           {own, peer()},
           {sendingPic, peer()},
           {member, room()}});
    snap("cells_pictures_room");
    // The picture fills its bubble outline.
    const CGRect first = driver->frameOnScreen(rows[0]->vBubble().get());
    const UIColor c = driver->colorAt({first.midX(), first.midY()});
    EXPECT_GT(c.green, c.red);
}

TEST_F(CellsGallery, VideoLocationAndStickers) {
    auto video = picture(kOther, 160, 120, UIColor::colorWithRGB255(40, 90, 120));
    video->media()->setMediaClass(TDXDataMedia::kVideo);
    video->media()->timeSpan = 75;
    video->media()->dataSize = 2400000;
    auto sendingVideo = picture(kSelf, 120, 120, UIColor::colorWithRGB255(120, 90, 40));
    sendingVideo->media()->setMediaClass(TDXDataMedia::kVideo);
    sendingVideo->msgStatus = 0x100;
    sendingVideo->progressValue = 35;
    auto place = mediaMsg(kOther, TDXDataMedia::kLocation);
    place->media()->locDesc = "东湖渔场北岸三号钓位，靠近停车场入口";
    auto sticker = mediaMsg(kSelf, TDXDataMedia::kSticker);
    sticker->msgType = 35;
    sticker->media()->msgType = 35;
    sticker->setText(TDXDataText::initWithText("摇尾"));
    stack({{video, peer()}, {sendingVideo, peer()}, {place, peer()}, {sticker, peer()}});
    snap("cells_video_location_sticker");
    auto stickerCard = rows[3]->vBoard();
    EXPECT_EQ(std::any_cast<std::string>(sticker->mDicCache[TDXBoardMedia::kAnimateKey]),
              "ic_animate001");
    EXPECT_TRUE(driver->isVisible(stickerCard.get()));
}

TEST_F(CellsGallery, LinkNameCardAndDocument) {
    auto link = mediaMsg(kOther, TDXDataMedia::kLink);
    link->media()->urlLink = "https://tide.example/article/42";
    link->media()->urlTitle = "冬季钓鲫鱼的五个要点";
    link->media()->urlDesc = "水温低时鱼口轻，换细线小钩，打窝要少而精。";
    auto card = mediaMsg(kSelf, TDXDataMedia::kCard);
    card->media()->cardType = 0;
    card->media()->dataText = TDXDataText::initWithText("老王 钓鱼达人");
    card->media()->cardDesc = "东湖渔场常驻";
    auto doc = mediaMsg(kOther, TDXDataMedia::kDocument);
    doc->media()->documentName = "二零二六年十二月渔场年度收获统计报表.xlsx";
    doc->media()->dataSize = 48213;
    stack({{link, peer()}, {card, peer()}, {doc, peer()}});
    snap("cells_link_card_document");
}

TEST_F(CellsGallery, NoticeLinesAndEventCards) {
    auto pond = roomMsg(kOther, 6, 35, "老王在池塘里钓起了一条大鱼");
    auto cub = roomMsg(kOther, 10, 42, "小李送出了鱼苗");
    cub->media()->fishCount = 3;
    auto car = std::static_pointer_cast<TDXDataMsgRoom>(roomMsg(kOther, 200, 44, "老王的车到了"));
    car->carCode = 5;
    auto gap = noticeMsg("查看更早的消息");
    gap->setIsDummy(true);
    auto gift = roomMsg(kOther, 16, 32, "送鱼");
    stack({{noticeMsg("你撤回了一条消息"), peer()},
           {pond, room()},
           {cub, room()},
           {car, room()},
           {gap, peer()},
           {noticeMsg(std::string("群公告：") + std::string(30, 'x') + "本周六上午八点东湖集合"),
            room()},
           {gift, room()}});
    snap("cells_notices_events");
}
