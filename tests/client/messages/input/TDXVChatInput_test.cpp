// The input bar: its text rules and sending, boards and height reports, mentions and secret
// messages, the family row, and hold-to-talk recording on the virtual microphone.
#include "client/messages/input/TDXVChatInput.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/foundation/TDXLModeChatMore.h"
#include "client/messages/input/TDXVoiceHud.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/device/device.h"
#include "platform/media/audio/amr.h"
#include "platform/media/audio/audio_device.h"
#include "platform/media/audio/audio_session.h"
#include "platform/ui/UIStatusBar.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/messages/input/InputFixture.h"

namespace {

class Owner : public TDXVChatInputDelegate {
public:
    void chatInputSendText(const std::string& text,
                           const std::vector<TDXChatMention>& config) override {
        texts.push_back(text);
        lists.push_back(config);
    }
    void chatInputSendAudio(const std::string& path, double durationMs) override {
        audio.push_back({path, durationMs});
        auto bytes = pf::readFile(path);
        clips.push_back(bytes ? *bytes : std::string());
    }
    void chatInputHeightChanged(const TDXChatInputHeight& c) override { heights.push_back(c); }
    void chatInputSendMode(const std::shared_ptr<TDXLModeChatMore>& m) override {
        modes.push_back(m->eType);
    }
    void chatInputDidTextChanged(const std::string& text) override { changed.push_back(text); }
    void chatInputFamily(int64_t index) override { family.push_back(index); }
    void keyBoardHideDone() override { ++hideDone; }
    void callRelated() override { ++related; }

    std::vector<std::string> texts, changed, clips;
    std::vector<std::vector<TDXChatMention>> lists;
    std::vector<std::pair<std::string, double>> audio;
    std::vector<TDXChatInputHeight> heights;
    std::vector<int8_t> modes;
    std::vector<int64_t> family;
    int hideDone = 0, related = 0;
};

std::string str(const TDXChatMention& m, const char* key) {
    return std::any_cast<std::string>(m.at(key));
}
bool secret(const TDXChatMention& m) {
    return std::any_cast<bool>(m.at("isPrivate"));
}

class ChatInputTest : public InputTest {
protected:
    std::shared_ptr<TDXVChatInput> make(int64_t type, double width = 375) {
        if (bar) {
            bar->resignFirstResponder();
            bar->cleanSelf();
            bar->removeFromSuperview();
        }
        bar = TDXVChatInput::initWithType(type, owner, width, 667);
        screen->view()->addSubview(bar);
        driver->settle();
        return bar;
    }
    pf::UITextView* field() { return bar->growingTextView()->internalTextView(); }
    void type(const std::string& text) { driver->typeText(text, field()); }
    void allowMicrophone() {
        pf::Device::setRequestAnswer(pf::PermissionKind::Microphone, true);
        pf::AudioSession::sharedInstance().setRecordPermission(
            pf::AudioSession::RecordPermission::Granted);
        pf::VirtualMicrophone::setTone(440, 0.5);
    }
    // Holds the speak button for `seconds` on the clock and lifts the finger on it.
    void hold(double seconds) {
        bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchDown);
        driver->runUntilIdle();
        driver->advance(seconds);
        bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
        driver->runUntilIdle();
    }
    size_t filesIn(const std::string& folder) {
        if (folder.empty() || !std::filesystem::exists(folder)) return 0;
        return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
    }

    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<TDXVChatInput> bar;
};

TEST_F(ChatInputTest, ReturnSendsTheTextWholeAndABlankTextNothing) {
    make(1);
    bar->setStrPlace("说点什么");
    EXPECT_FALSE(bar->placeHolder()->isHidden());
    type("   ");
    driver->pressReturn();
    EXPECT_TRUE(owner->texts.empty());
    EXPECT_EQ(bar->currentText(), "   ");  // no line break went in

    bar->setCurrentText("");
    type("hello @nobody");
    EXPECT_TRUE(bar->placeHolder()->isHidden());
    EXPECT_EQ(owner->changed.back(), "hello @nobody");
    driver->pressReturn();
    ASSERT_EQ(owner->texts, (std::vector<std::string>{"hello @nobody"}));
    EXPECT_TRUE(owner->lists[0].empty());
    EXPECT_EQ(bar->currentText(), "");
    EXPECT_FALSE(bar->placeHolder()->isHidden());
}

TEST_F(ChatInputTest, TheLengthLimitHoldsForTheTextAfterTheChange) {
    make(2);
    bar->maxLength = 10;
    bar->becomeFirstResponder();  // this layout waits below the screen until typing starts
    driver->settle();
    type("12345678");
    // A paste that would cross the limit from below is refused whole.
    EXPECT_FALSE(bar->growingTextViewShouldChange(*bar->growingTextView(), {8, 0}, "abc"));
    EXPECT_TRUE(bar->growingTextViewShouldChange(*bar->growingTextView(), {8, 0}, "ab"));
    // Replacing a selection counts what it removes; a deletion always passes.
    EXPECT_TRUE(bar->growingTextViewShouldChange(*bar->growingTextView(), {0, 3}, "abcde"));
    type("90x");
    EXPECT_EQ(bar->currentText(), "1234567890");
    driver->deleteBackward();
    EXPECT_EQ(bar->currentText(), "123456789");
    // Emoji from the board are held to it in this layout too.
    auto emoji = std::make_shared<TDXLModeChatMore>();
    emoji->eType = 100;
    emoji->title = "[笑]";
    bar->faceBoardItemClicked(emoji);
    EXPECT_EQ(bar->currentText(), "123456789");

    // The chat layouts leave the length to the chat screen.
    make(1);
    bar->maxLength = 3;
    type("abcdef");
    EXPECT_EQ(bar->currentText(), "abcdef");
}

TEST_F(ChatInputTest, EmojiCodesAreDeletedAsOneUnitOnlyRightAfterTheirBracket) {
    make(1);
    auto key = [](const std::string& title) {
        auto m = std::make_shared<TDXLModeChatMore>();
        m->eType = 100;
        m->title = title;
        return m;
    };
    type("a");
    bar->faceBoardItemClicked(key("[微笑]"));
    EXPECT_EQ(bar->currentText(), "a[微笑]");
    bar->faceBoardItemClicked(key("D"));
    EXPECT_EQ(bar->currentText(), "a");
    bar->setCurrentText("x]");
    bar->faceBoardItemClicked(key("D"));
    EXPECT_EQ(bar->currentText(), "x");
    // Other entries go to the owner; 54 opens the fish sticker board with the back button.
    auto pic = key("");
    pic->eType = 50;
    bar->faceBoardItemClicked(pic);
    EXPECT_EQ(owner->modes, (std::vector<int8_t>{50}));
}

TEST_F(ChatInputTest, BoardsRaiseTheBarAndEveryMoveIsReported) {
    make(1);
    EXPECT_DOUBLE_EQ(bar->frame().origin.y, 667 - 48);
    driver->tap(bar->btnEmoji());
    driver->settle();
    EXPECT_EQ(bar->curInputType(), TDXVChatInput::kModeEmoji);
    EXPECT_DOUBLE_EQ(bar->frame().origin.y, 667 - (30 + 16 + 216));
    EXPECT_FALSE(bar->btnKeyBoard()->isHidden());
    EXPECT_EQ(bar->btnKeyBoard()->frame(), bar->btnEmoji()->frame());
    ASSERT_FALSE(owner->heights.empty());
    EXPECT_DOUBLE_EQ(owner->heights.back().heightChanged, 30 + 16 + 216 - 48);
    EXPECT_DOUBLE_EQ(owner->heights.back().duration, 0.25);

    // The same board again re-runs a 0.2 s move; another board swaps in place.
    bar->emojiClick();
    EXPECT_DOUBLE_EQ(owner->heights.back().duration, 0.2);
    bar->moreClick();
    driver->settle();
    EXPECT_EQ(bar->curInputType(), TDXVChatInput::kModeMore);
    EXPECT_DOUBLE_EQ(bar->board(TDXVChatInput::kModeMore)->frame().origin.y, 0);
    EXPECT_DOUBLE_EQ(bar->board(TDXVChatInput::kModeEmoji)->frame().origin.y, 216);
    bar->yudianClick();
    driver->settle();
    EXPECT_FALSE(bar->btnBack()->isHidden());
    bar->backClick();
    driver->settle();
    EXPECT_TRUE(bar->btnBack()->isHidden());
    EXPECT_EQ(bar->curInputType(), TDXVChatInput::kModeMore);

    // A complete lowering parks the bar below the screen and tells the owner.
    bar->hideKeyBoard(true);
    driver->settle();
    EXPECT_DOUBLE_EQ(bar->frame().origin.y, 667);
    EXPECT_EQ(owner->hideDone, 1);
    EXPECT_FALSE(bar->isFaceBoardShow());
    double sum = 0;
    for (auto& h : owner->heights) sum += h.heightChanged;
    EXPECT_DOUBLE_EQ(sum, -48);  // the reports add up to the move from resting to out of sight
}

TEST_F(ChatInputTest, TheInCallStatusBarLiftsEveryPositionOfTheBar) {
    auto& ui = pf::UIApplication::sharedApplication();
    pf::setInCallStatusBar(true);
    struct Restore {
        ~Restore() { pf::setInCallStatusBar(false); }
    } restore;
    make(1);
    EXPECT_DOUBLE_EQ(bar->frame().origin.y, 667 - 48 - 20);
    driver->tap(bar->btnEmoji());
    driver->settle();
    EXPECT_DOUBLE_EQ(bar->frame().origin.y, 667 - (30 + 16 + 216) - 20);
    EXPECT_TRUE(bar->isDisp());
    driver->tap(field());
    driver->settle();
    const double kbTop = ui.keyboardFrame().origin.y;
    ASSERT_LT(kbTop, 667);
    EXPECT_DOUBLE_EQ(bar->frame().origin.y, kbTop - 46 - 20);
    bar->hideKeyBoard();
    driver->settle();
    EXPECT_DOUBLE_EQ(bar->frame().origin.y, 667 - 46 - 20);
    pf::setInCallStatusBar(false);
    make(1);
    EXPECT_DOUBLE_EQ(bar->frame().origin.y, 667 - 48);
}

TEST_F(ChatInputTest, TheSpeakButtonTakesTheTextViewsPlace) {
    make(1);
    driver->tap(bar->btnAudio());
    driver->settle();
    EXPECT_FALSE(bar->btnSpeak()->isHidden());
    EXPECT_TRUE(bar->growingTextView()->isHidden());
    EXPECT_FALSE(bar->btnKeyBoard()->isHidden());
    driver->tap(bar->btnKeyBoard());
    driver->settle();
    EXPECT_TRUE(bar->btnSpeak()->isHidden());
    EXPECT_FALSE(bar->growingTextView()->isHidden());
    EXPECT_TRUE(bar->growingTextView()->isFirstResponder());
}

TEST_F(ChatInputTest, FileLayoutSendsWithItsButtonAndPicksFiles) {
    make(5);
    EXPECT_FALSE(bar->btnEmoji()->isEnabled());
    type("x");
    EXPECT_TRUE(bar->btnEmoji()->isEnabled());
    driver->settle();
    driver->tap(bar->btnEmoji());
    EXPECT_EQ(owner->texts, (std::vector<std::string>{"x"}));
    EXPECT_FALSE(bar->btnEmoji()->isEnabled());
    driver->tap(bar->btnAudio());
    EXPECT_EQ(owner->modes, (std::vector<int8_t>{50}));
}

TEST_F(ChatInputTest, MentionsSplitOffTheLeadingTextWithTheirDescriptions) {
    make(1);
    bar->isChatRoom = true;
    type("Hi @");
    EXPECT_EQ(owner->related, 1);
    bar->keyBoardAT({{11, "Ann"}, {12, "Bob"}});
    EXPECT_EQ(bar->currentText(), "Hi @Ann @Bob ");
    bar->setCurrentText(bar->currentText() + "see you");
    bar->faceBoardOprWithType(0);
    ASSERT_EQ(owner->texts, (std::vector<std::string>{"Hi "}));
    ASSERT_EQ(owner->lists[0].size(), 2u);
    EXPECT_EQ(str(owner->lists[0][0], "nickName"), "Ann");
    EXPECT_EQ(std::any_cast<uint64_t>(owner->lists[0][0].at("code")), 11u);
    EXPECT_EQ(str(owner->lists[0][0], "desc"), "");
    EXPECT_EQ(str(owner->lists[0][1], "desc"), "see you");
    EXPECT_FALSE(secret(owner->lists[0][1]));
    EXPECT_TRUE(bar->mentions().empty());
}

TEST_F(ChatInputTest, AMentionIsOnlyTheLongestKnownNameEndedByASpace) {
    make(1);
    bar->keyBoardAT({{1, "Ann"}, {2, "Ann Lee"}, {3, "Bo"}});
    struct Case {
        const char* text;
        const char* header;
        std::vector<std::pair<std::string, std::string>> mentions;  // name, desc
    } cases[] = {
        {"@Ann Lee hi", "", {{"Ann Lee", "hi"}}},
        {"@Ann hi", "", {{"Ann", "hi"}}},
        {"@Annie hi", "@Annie hi", {}},  // a name must end at a space
        {"x @Bob", "x @Bob", {}},        // not a known name
        {"@Bo", "", {{"Bo", ""}}},       // or at the end
        {"mail a@Ann.com", "mail a@Ann.com", {}},
        {"hey @Bo @Annx", "hey ", {{"Bo", "@Annx"}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        bar->setAtInfo(c.text);
        EXPECT_EQ(bar->msgHeader(), c.header);
        ASSERT_EQ(bar->mentions().size(), c.mentions.size());
        for (size_t i = 0; i < c.mentions.size(); ++i) {
            EXPECT_EQ(str(bar->mentions()[i], "nickName"), c.mentions[i].first);
            EXPECT_EQ(str(bar->mentions()[i], "desc"), c.mentions[i].second);
        }
    }
}

TEST_F(ChatInputTest, ASecretMessageGoesOnlyToTheHeaderAtTheStart) {
    make(1);
    std::vector<TDXChatMember> answers;
    TDXVChatInput::senderLookup() = [&](uint64_t code, auto done) {
        done(TDXChatMember{code, code == 21 ? "Ann" : "Bob"}, "");
    };
    auto from = [](uint64_t sender) {
        auto m = TDXDataMsg::init();
        m->msgSender = sender;
        return m;
    };
    type("hello");
    bar->insertSpecialTextWithMsg(from(21), true);
    driver->runUntilIdle();
    EXPECT_EQ(bar->currentText(), "悄悄@Ann hello");
    // The header cannot be typed in front of.
    EXPECT_FALSE(bar->growingTextViewShouldChange(*bar->growingTextView(), {0, 0}, "x"));
    // Choosing Bob replaces Ann's header and keeps the rest.
    bar->insertSpecialTextWithMsg(from(22), true);
    driver->runUntilIdle();
    EXPECT_EQ(bar->currentText(), "悄悄@Bob hello");
    // A public mention is refused while the text is secret.
    EXPECT_FALSE(bar->proAtMsg(false, from(21)));
    EXPECT_EQ(bar->currentText(), "悄悄@Bob hello");

    bar->faceBoardOprWithType(0);
    ASSERT_EQ(owner->texts.back(), "");
    ASSERT_EQ(owner->lists.back().size(), 1u);
    EXPECT_EQ(str(owner->lists.back()[0], "nickName"), "Bob");
    EXPECT_EQ(str(owner->lists.back()[0], "desc"), "hello");
    EXPECT_TRUE(secret(owner->lists.back()[0]));

    // "悄悄@Bob" in the middle of a text is no secret message.
    bar->keyBoardAT({});
    bar->setCurrentText("tell 悄悄@Bobby later");
    bar->faceBoardOprWithType(0);
    EXPECT_EQ(owner->texts.back(), "tell 悄悄@Bobby later");
    EXPECT_TRUE(owner->lists.back().empty());
    TDXVChatInput::senderLookup() = nullptr;
}

TEST_F(ChatInputTest, FamilyChatsStartOnTheServiceRow) {
    TDXVChatInput::initWithType(4, owner, 320, 667).swap(bar);
    screen->view()->addSubview(bar);
    driver->settle();
    ASSERT_TRUE(bar->familyInputBar());
    EXPECT_FALSE(bar->familyInputBar()->isHidden());
    EXPECT_DOUBLE_EQ(bar->inputBar()->frame().origin.y, 144);
    auto* faq = bar->familyInputBar()->viewWithTag(90);
    auto* intro = bar->familyInputBar()->viewWithTag(91);
    ASSERT_TRUE(faq && intro);
    EXPECT_DOUBLE_EQ(faq->frame().size.width, 137.5);
    EXPECT_DOUBLE_EQ(faq->frame().origin.x, 45.5);
    EXPECT_DOUBLE_EQ(intro->frame().origin.x, 183);
    driver->tap(faq);
    driver->tap(intro);
    EXPECT_EQ(owner->family, (std::vector<int64_t>{0, 1}));
    bar->familyHideClick();
    driver->settle();
    EXPECT_TRUE(bar->familyInputBar()->isHidden());
    EXPECT_DOUBLE_EQ(bar->inputBar()->frame().origin.y, 0);
    driver->tap(bar->btnFamily());
    driver->settle();
    EXPECT_FALSE(bar->familyInputBar()->isHidden());
}

TEST_F(ChatInputTest, ARecordingOfAtLeastOneSecondIsConvertedAndSentWithItsDuration) {
    allowMicrophone();
    make(1);
    bar->audioClick();
    hold(2.5);
    ASSERT_EQ(owner->audio.size(), 1u);
    EXPECT_DOUBLE_EQ(owner->audio[0].second, 2500);
    EXPECT_EQ(owner->clips[0].substr(0, 6), "#!AMR\n");
    EXPECT_EQ(pf::amrFrameCount(std::span(reinterpret_cast<const uint8_t*>(owner->clips[0].data()),
                                          owner->clips[0].size())),
              125u);
    EXPECT_EQ(bar->voiceHud()->currentStatus(), TDXVoiceHud::kRecordEnd);
    // Only the clip stays in the bar's private folder; the next recording has its own.
    EXPECT_EQ(filesIn(bar->recordFolder()), 1u);
    hold(1.0);
    ASSERT_EQ(owner->audio.size(), 2u);
    EXPECT_NE(owner->audio[1].first, owner->audio[0].first);
    EXPECT_DOUBLE_EQ(owner->audio[1].second, 1000);

    // Shorter than a second: nothing sent, the file gone, the HUD says so.
    hold(0.9);
    EXPECT_EQ(owner->audio.size(), 2u);
    EXPECT_EQ(bar->voiceHud()->currentStatus(), TDXVoiceHud::kRecordTimeLack);
    EXPECT_EQ(filesIn(bar->recordFolder()), 2u);
    const std::string folder = bar->recordFolder();
    bar->cleanSelf();
    EXPECT_FALSE(pf::fileExists(folder));
}

TEST_F(ChatInputTest, SlidingOffCancelsAndTheSixtySecondLimitSends) {
    allowMicrophone();
    make(1);
    bar->audioClick();
    auto* speak = bar->btnSpeak();
    auto* hud = bar->voiceHud();
    speak->sendActionsForControlEvents(pf::UIControlEventTouchDown);
    driver->runUntilIdle();
    EXPECT_FALSE(hud->isHidden());
    EXPECT_EQ(hud->labelTitle()->text(), "手指上滑\n取消发送");
    driver->advance(3);
    EXPECT_TRUE(hud->volumeLayer());  // the meter moved with the tone
    speak->sendActionsForControlEvents(pf::UIControlEventTouchDragOutside);
    EXPECT_EQ(hud->labelTitle()->text(), "松开手指\n取消发送");
    EXPECT_TRUE(hud->viewVolume()->isHidden());
    speak->sendActionsForControlEvents(pf::UIControlEventTouchDragInside);
    EXPECT_FALSE(hud->viewVolume()->isHidden());
    speak->sendActionsForControlEvents(pf::UIControlEventTouchDragOutside);
    speak->sendActionsForControlEvents(pf::UIControlEventTouchUpOutside);
    EXPECT_EQ(hud->labelTitle()->text(), "取消发送");
    EXPECT_TRUE(owner->audio.empty());
    EXPECT_EQ(filesIn(bar->recordFolder()), 0u);
    // Later statuses are ignored until the next start.
    hud->recordWorking();
    EXPECT_EQ(hud->labelTitle()->text(), "取消发送");

    speak->sendActionsForControlEvents(pf::UIControlEventTouchDown);
    driver->runUntilIdle();
    driver->advance(60.0);
    ASSERT_EQ(owner->audio.size(), 1u);
    EXPECT_NEAR(owner->audio[0].second, 60000, 50);
    EXPECT_EQ(hud->labelTitle()->text(), "语音录取\n最多60S");
    EXPECT_FALSE(bar->isRecording());
    speak->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    driver->runUntilIdle();
    EXPECT_EQ(owner->audio.size(), 1u);
}

TEST_F(ChatInputTest, NothingRecordsWhenTheFingerLeftBeforeThePermissionAnswer) {
    allowMicrophone();
    make(1);
    bar->audioClick();
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchDown);
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    driver->runUntilIdle();  // the answer arrives now
    EXPECT_FALSE(bar->isRecording());
    driver->advance(61);
    EXPECT_TRUE(owner->audio.empty());
    EXPECT_EQ(filesIn(bar->recordFolder()), 0u);

    // Refused: no HUD, nothing recorded.
    pf::Device::setAuthorizationStatus(pf::PermissionKind::Microphone,
                                       pf::AuthorizationStatus::Denied);
    pf::Device::setRequestAnswer(pf::PermissionKind::Microphone, false);
    hold(2);
    EXPECT_TRUE(owner->audio.empty());
    TDXHUD::dismiss();
}

TEST_F(ChatInputTest, AFailedConversionSendsNothingNotEvenAnEarlierClip) {
    allowMicrophone();
    make(1);
    bar->audioClick();
    hold(1.5);
    ASSERT_EQ(owner->audio.size(), 1u);
    // A recording whose file cannot be written converts to nothing.
    pf::AudioSession::sharedInstance().failNext(pf::AudioSession::Operation::SetCategory, "busy");
    hold(2);
    EXPECT_EQ(owner->audio.size(), 1u);
    // The clip's place is taken (a folder stands where the AMR file would go): the conversion
    // fails, and neither this recording nor the earlier clip beside it is sent.
    std::filesystem::create_directory(bar->recordFolder() + "/voice2.amr");
    hold(2);
    EXPECT_EQ(owner->audio.size(), 1u);
}

}  // namespace

namespace {

// Renders the bar in its layouts and the HUD's statuses for a person to look at; the pixels
// checked are the ones a broken layout loses first (the row, the HUD's dark disc).
TEST_F(ChatInputTest, RendersTheBarAndTheHud) {
    const std::string out = std::filesystem::temp_directory_path().string();
    make(1);
    bar->setStrPlace("说点什么");
    driver->settle();
    ASSERT_TRUE(driver->snapshot(out + "/tdx_input_bar.png"));
    EXPECT_EQ(driver->colorAt({200, 667 - 48 + 2}), driver->colorAt({200, 667 - 48 + 44}));
    bar->emojiClick();
    driver->settle();
    ASSERT_TRUE(driver->snapshot(out + "/tdx_input_board.png"));
    bar->audioClick();
    driver->settle();
    ASSERT_TRUE(driver->snapshot(out + "/tdx_input_speak.png"));

    allowMicrophone();
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchDown);
    driver->runUntilIdle();
    driver->advance(1.0);
    ASSERT_TRUE(driver->snapshot(out + "/tdx_input_hud.png"));
    auto dark = driver->colorAt({187.5, 333.5 + 50});
    EXPECT_LT(dark.red + dark.green + dark.blue, 0.9);
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchDragOutside);
    ASSERT_TRUE(driver->snapshot(out + "/tdx_input_hud_cancel.png"));
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchUpOutside);

    make(4);
    ASSERT_TRUE(driver->snapshot(out + "/tdx_input_family.png"));
    make(5);
    ASSERT_TRUE(driver->snapshot(out + "/tdx_input_file.png"));
}

}  // namespace
