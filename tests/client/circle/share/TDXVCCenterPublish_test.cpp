#include "client/feeds/circle/TDXVCCenterPublish.h"

#include "CircleFixture.h"
#include "client/core/TDXDataPlayer.h"
#include "client/feeds/circle/TDXFishLetter.h"
#include "client/foundation/TDXImageName.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

namespace {

class LetterComposerTest : public CircleTest {
protected:
    std::shared_ptr<TDXVCCenterPublish> vc;

    void SetUp() override {
        CircleTest::SetUp();
        vc = std::make_shared<TDXVCCenterPublish>();
        show(vc);
    }
    std::shared_ptr<TDXVCenterPublishPage> textPage() { return vc->publishText.lock(); }
    std::shared_ptr<TDXVCenterPublishPage> voicePage() { return vc->publishVoice.lock(); }
    static std::vector<std::shared_ptr<TDXData>> friends(int n) {
        std::vector<std::shared_ptr<TDXData>> out;
        for (int i = 0; i < n; ++i) {
            auto p = TDXData::init<TDXDataPlayer>();
            p->playerCode = kOther + static_cast<uint64_t>(i);
            out.push_back(p);
        }
        return out;
    }
    void fill(TDXVCenterPublishPage& page, const std::string& text, const std::string& weight,
              int receivers) {
        if (auto in = page.textInput.lock()) in->setText(text);
        page.weightField.lock()->setText(weight);
        page.setReceivers(friends(receivers));
    }
    void showVoicePage() {
        auto sv = vc->scrollView.lock();
        sv->setContentOffset(pf::CGPoint{sv->frame().size.width, 0});
        driver->settle();
    }
};

TEST_F(LetterComposerTest, TextAndVoicePagesHoldTheirRows) {
    auto text = textPage();
    auto tv = text->tableView.lock();
    EXPECT_EQ(tv->numberOfSections(), 2);
    EXPECT_DOUBLE_EQ(text->heightForRow(*tv, {0, 0}), 78);
    EXPECT_EQ(tv->numberOfRows(1), 2);
    auto voice = voicePage();
    auto vtv = voice->tableView.lock();
    EXPECT_EQ(vtv->numberOfSections(), 1);
    EXPECT_EQ(vtv->numberOfRows(0), 2);
    auto rec = voice->recordView.lock();
    ASSERT_TRUE(rec);
    EXPECT_DOUBLE_EQ(rec->frame().size.height, 140);
    EXPECT_DOUBLE_EQ(rec->frame().origin.y + 140, voice->bounds().size.height);
    text->setReceivers(friends(3));
    EXPECT_EQ(text->chooseCell->labRightDesc()->text(), "共选择3人");
    render("letter_text");
}

TEST_F(LetterComposerTest, ChecksRunInOrderAndTheFirstFailureShows) {
    auto page = textPage();
    fill(*page, "", "", 1);
    vc->actionPublish();
    EXPECT_EQ(hudText(), "心情不能为空");
    fill(*page, "今晚加鱼", "", 0);
    vc->actionPublish();
    EXPECT_EQ(hudText(), "还没有选择任何发送对象");
    EXPECT_EQ(engine->count(kCmdCircleSend), 0u);
    EXPECT_EQ(nav->topViewController(), vc);
}

TEST_F(LetterComposerTest, WeightsAreCheckedBeforeAnyNarrowing) {
    struct Case {
        const char* text;
        std::optional<uint32_t> grams;
    } cases[] = {{"", 10},
                 {"9", std::nullopt},
                 {"10", 10},
                 {"10000", 10000},
                 {"10001", std::nullopt},
                 {"-5", std::nullopt},
                 {"4294967306", std::nullopt},
                 {"abc", std::nullopt}};
    auto page = textPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fill(*page, "加鱼", c.text, 2);
        TDXHUD::dismiss();
        driver->settle();
        auto letter = vc->letterOf(*page);
        if (c.grams) {
            ASSERT_TRUE(letter);
            EXPECT_EQ(letter->media()->fishWeight, *c.grams);
            EXPECT_EQ(letter->mArrBarb().size(), 2u);
            EXPECT_TRUE(letter->media()->mArrObj.empty());
        } else {
            EXPECT_FALSE(letter);
            EXPECT_EQ(hudText(), TDXFishLetter::kWeightRangeText);
        }
    }
}

TEST_F(LetterComposerTest, AVoicePageNeedsARecordingFirst) {
    showVoicePage();
    ASSERT_EQ(vc->curPublish, voicePage());
    auto page = voicePage();
    fill(*page, "", "20", 1);
    page->sendImages({PhotoListCellModel::withImage(imageWithFileName("ic_circle_temp"))});
    vc->actionPublish();
    EXPECT_EQ(hudText(), "还没有录制语音");
    auto clip = TDXDataMedia::initWithMediaClass(TDXDataMedia::kVoice, 0);
    clip->mediaMD5 = "0123456789abcdef0123456789abcdef";
    clip->timeSpan = 3;
    page->dataMedia = clip;
    auto letter = vc->letterOf(*page);
    ASSERT_TRUE(letter);
    ASSERT_EQ(letter->media()->mArrObj.size(), 1u);
    EXPECT_EQ(letter->media()->mArrObj[0]->media()->mediaMD5, clip->mediaMD5);
    // The picture joins last when the letter is sent.
    auto picture = vc->getImageData();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->zoneType, TDXDataMsgCircle::kZoneBarb);
}

TEST_F(LetterComposerTest, NothingHappensBetweenThePages) {
    auto sv = vc->scrollView.lock();
    sv->setContentOffset(pf::CGPoint{sv->frame().size.width / 3, 0});
    EXPECT_FALSE(vc->curPublish);
    fill(*textPage(), "加鱼", "", 1);
    vc->actionPublish();
    EXPECT_EQ(engine->count(kCmdCircleSend), 0u);
    EXPECT_EQ(hudText(), "");
}

TEST_F(LetterComposerTest, TheLetterLeavesBeforeTheScreenCloses) {
    engine->script(kCmdCircleSend, {{0x100FF, {}, 1.0}});
    fill(*textPage(), "加鱼", "", 2);
    vc->actionPublish();
    // Already posted from the main queue when the screen goes.
    EXPECT_EQ(engine->count(kCmdCircleSend), 1u);
    EXPECT_TRUE(vc->isPublishing);
    vc->sendMsg(TDXFishLetter::letter(kSelf));
    EXPECT_EQ(engine->count(kCmdCircleSend), 1u);
    driver->settle();
    EXPECT_NE(nav->topViewController(), vc);
    std::weak_ptr<TDXVCCenterPublish> weak = vc;
    vc.reset();
    advance(1.5);
    EXPECT_EQ(hudText(), "未知错误");
}

TEST_F(LetterComposerTest, BackAsksOnlyWhenThePageInViewHoldsSomething) {
    fill(*textPage(), "加鱼", "", 0);
    vc->pullBack();
    driver->settle();
    ASSERT_TRUE(findText(TDXAlertView::sharedView().get(), "确定退出此次发布？"));
    driver->tap(findText(TDXAlertView::sharedView().get(), "取消"));
    driver->settle();
    EXPECT_EQ(nav->topViewController(), vc);
    textPage()->textInput.lock()->setText("");
    vc->pullBack();
    driver->settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    EXPECT_NE(nav->topViewController(), vc);
}

}  // namespace
