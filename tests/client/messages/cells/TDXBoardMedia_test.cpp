// The content card: sizes by media class, progress while sending or pulling, taps, and the
// drawing rules of each kind.
#include "client/messages/chat/TDXBoardMedia.h"

#include "CellsFixture.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/widgets/TDXImageView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {

std::vector<std::string> labelTexts(const UIView& v) {
    std::vector<std::string> out;
    for (auto& s : v.subviews())
        if (auto* l = dynamic_cast<UILabel*>(s.get())) out.push_back(l->text());
    return out;
}

}  // namespace

TEST_F(CellsTest, CardSizesByMediaClass) {
    struct Case {
        const char* what;
        TDXMsg msg;
        double width, height;
    };
    auto voice = [&](uint32_t span) {
        auto m = mediaMsg(kOther, TDXDataMedia::kVoice);
        m->media()->timeSpan = span;
        return m;
    };
    auto video = mediaMsg(kOther, TDXDataMedia::kVideo);
    video->media()->width = 160;
    video->media()->height = 120;
    const std::vector<Case> cases = {
        {"silent voice", voice(0), 70, 40},
        {"half-minute voice", voice(30), 70 + 62.5, 40},
        {"minute voice", voice(60), 195, 40},
        {"long voice", voice(300), 195, 40},
        {"video", video, 160, 120},
        {"document", mediaMsg(kOther, TDXDataMedia::kDocument), 195, 77},
        {"location", mediaMsg(kOther, TDXDataMedia::kLocation), 195, 108},
        {"link", mediaMsg(kOther, TDXDataMedia::kLink), 195, 86},
        {"name card", mediaMsg(kOther, TDXDataMedia::kCard), 195, 86},
        {"sticker", mediaMsg(kOther, TDXDataMedia::kSticker), 75, 75},
        {"class 4", mediaMsg(kOther, 4), 40, 40},
    };
    for (auto& c : cases) {
        EXPECT_DOUBLE_EQ(TDXBoardMedia::needHeightForBoard(*c.msg, peer()), c.height) << c.what;
        EXPECT_DOUBLE_EQ(c.msg->contentWidth, c.width) << c.what;
    }
    // A character narrower than 17 points keeps the 40-point minimum width; text height grows
    // by the insets.
    auto one = textMsg(kOther, "嗯");
    const double h = TDXBoardMedia::needHeightForBoard(*one, peer());
    EXPECT_DOUBLE_EQ(one->contentWidth, 40);
    EXPECT_NEAR(h, std::max(40.0, one->text()->heightUsed + 23), 1e-9);
}

TEST_F(CellsTest, SendingPictureShowsSpinnerAndPercentUntilSent) {
    auto pic = mediaMsg(kSelf, TDXDataMedia::kPicture);
    pic->media()->width = 100;
    pic->media()->height = 120;
    pic->msgStatus = 0x100;
    pic->progressValue = 0;
    auto row = showRow(pic, peer());
    auto card = std::dynamic_pointer_cast<TDXBoardMedia>(row->vBoard());
    ASSERT_TRUE(card && card->activity() && card->labProgress());
    EXPECT_EQ(card->labProgress()->text(), "0%");
    card->setProgress(60);
    EXPECT_EQ(card->labProgress()->text(), "60%");
    pic->msgStatus = 0x10;
    card->setProgress(100);
    card->layoutIfNeeded();
    EXPECT_FALSE(card->activity());
    EXPECT_FALSE(card->labProgress());
}

TEST_F(CellsTest, TappingAVideoWithoutItsFileShowsTheRingAtOnce) {
    auto video = mediaMsg(kOther, TDXDataMedia::kVideo);
    video->media()->width = 160;
    video->media()->height = 120;
    video->media()->mediaMD5 = std::string(32, 'a');
    auto row = showRow(video, peer());
    auto card = std::dynamic_pointer_cast<TDXBoardMedia>(row->vBoard());
    EXPECT_FALSE(card->progressRing());
    card->handleSingleTapMedia();
    card->layoutIfNeeded();
    EXPECT_TRUE(card->progressRing());
    EXPECT_EQ(chat->calls.back(), "full");
}

TEST_F(CellsTest, VoiceAnimationFollowsPlaybackAndATapStopsItAtOnce) {
    auto voice = mediaMsg(kOther, TDXDataMedia::kVoice);
    voice->media()->timeSpan = 8;
    auto row = showRow(voice, peer());
    auto card = std::dynamic_pointer_cast<TDXBoardMedia>(row->vBoard());
    ASSERT_TRUE(card->imgView());
    EXPECT_TRUE(card->imgView()->callStop());
    card->handleSingleTapMedia();
    EXPECT_FALSE(card->imgView()->callStop()) << "starts before the screen plays";
    voice->mDicCache[TDXBoardMedia::kVoicePlay] = true;
    card->handleSingleTapMedia();
    EXPECT_TRUE(card->imgView()->callStop()) << "stops before the screen stops the sound";
    row->playAudio(true);
    EXPECT_FALSE(card->imgView()->callStop());
    row->update();
    auto redrawn = std::dynamic_pointer_cast<TDXBoardMedia>(row->vBoard());
    redrawn->layoutIfNeeded();
    EXPECT_FALSE(redrawn->imgView()->callStop()) << "a redrawn card keeps playing";
}

TEST_F(CellsTest, LocationStripSideAndNoSpinnerWhileSending) {
    auto in = mediaMsg(kOther, TDXDataMedia::kLocation);
    in->media()->locDesc = "东湖渔场";
    auto out = mediaMsg(kSelf, TDXDataMedia::kLocation);
    out->msgStatus = 0x100;
    auto inCard = std::dynamic_pointer_cast<TDXBoardMedia>(showRow(in, peer())->vBoard());
    auto outCard = std::dynamic_pointer_cast<TDXBoardMedia>(showRow(out, peer(), 250)->vBoard());
    auto stripX = [](TDXBoardMedia& c) {
        for (auto& v : c.subviews())
            if (v->frame().size.height == 35 && !dynamic_cast<UILabel*>(v.get()))
                return v->frame().origin.x;
        return -1.0;
    };
    EXPECT_NEAR(stripX(*inCard), 0.65, 1e-9);
    EXPECT_DOUBLE_EQ(stripX(*outCard), 0);
    EXPECT_FALSE(outCard->activity());
    EXPECT_TRUE(in->mDicCache.count(TDXBoardMedia::kUIImage)) << "the strip is built once";
}

TEST_F(CellsTest, CardTextsOfStickersNameCardsLinksAndDocuments) {
    auto sticker = mediaMsg(kOther, TDXDataMedia::kSticker);
    sticker->setText(TDXDataText::initWithText("[不存在的表情]"));
    auto stickerCard = showRow(sticker, peer())->vBoard();
    EXPECT_EQ(labelTexts(*stickerCard), std::vector<std::string>{"[不存在的表情]"});

    auto card = mediaMsg(kOther, TDXDataMedia::kCard);
    card->media()->cardType = 9;
    EXPECT_EQ(labelTexts(*showRow(card, peer(), 150)->vBoard()).front(), "未知名片");
    card->media()->cardType = 4;
    EXPECT_EQ(labelTexts(*showRow(card, peer(), 150)->vBoard()).front(), "社区名片");

    auto link = mediaMsg(kOther, TDXDataMedia::kLink);
    link->media()->urlLink = "https://tide.example/a";
    EXPECT_EQ(labelTexts(*showRow(link, peer(), 260)->vBoard()),
              (std::vector<std::string>{"链接", "https://tide.example/a"}));

    auto doc = mediaMsg(kOther, TDXDataMedia::kDocument);
    doc->media()->documentName = "short.txt";
    auto docCard = showRow(doc, peer(), 370)->vBoard();
    auto* name = dynamic_cast<UILabel*>(docCard->subviews()[1].get());
    ASSERT_TRUE(name);
    EXPECT_EQ(name->numberOfLines(), 1);
    auto longDoc = mediaMsg(kOther, TDXDataMedia::kDocument);
    longDoc->media()->documentName = "二零二六年十二月全体渔场年度收获统计报表最终版本.xlsx";
    auto longCard = showRow(longDoc, peer(), 470)->vBoard();
    auto* longName = dynamic_cast<UILabel*>(longCard->subviews()[1].get());
    ASSERT_TRUE(longName);
    EXPECT_EQ(longName->numberOfLines(), 2);
}

TEST_F(CellsTest, OwnTextShowsNumbersAndLinksInTheDisabledColour) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto own = showRow(textMsg(kSelf, "电话 13800000000"), peer())->vBoard();
    auto* ownText = dynamic_cast<TDXRichTextView*>(own->subviews().front().get());
    ASSERT_TRUE(ownText);
    EXPECT_EQ(ownText->numberColor, t.color_Btn_Disabled());
    auto other = showRow(textMsg(kOther, "电话 13800000000"), peer(), 200)->vBoard();
    auto* otherText = dynamic_cast<TDXRichTextView*>(other->subviews().front().get());
    ASSERT_TRUE(otherText);
    EXPECT_FALSE(otherText->numberColor);
}
