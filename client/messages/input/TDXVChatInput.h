// The chat input bar that the chat screen and the composing screens place at the bottom of their
// view: a row with a growing text view and its buttons, a 216 pt board area under it, hold-to-talk
// voice recording with its HUD, @ mentions and secret messages, and the family service row.
// The owner picks a layout type at creation and is the bar's delegate.
//
// Layouts: 0 certificate theme (Done key), 1 chat, 2 zone comments, 3 composing screens (the row
// only toggles keyboard and emoji board for the owner's text view), 4 family chat (1 plus the
// service row), 5 file chat (file and send buttons).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/timer.h"
#include "platform/media/audio/audio_recorder.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGrowingTextView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"

class TDXData;
class TDXDataMsg;
class TDXLModeChatMore;
class TDXVoiceHud;

// A mention entry of the bar: "code" (uint64_t), "nickName", "desc" (std::string) and
// "isPrivate" (bool).
using TDXChatMention = std::map<std::string, std::any>;

// A member the room's picker hands back.
struct TDXChatMember {
    uint64_t code = 0;
    std::string name;
};

// Every change of the bar's visible height.
struct TDXChatInputHeight {
    bool animate = false;
    double duration = 0;
    int64_t option = 0;
    double heightChanged = 0;  // new visible height minus the one reported before
};

class TDXVChatInputDelegate {
public:
    virtual ~TDXVChatInputDelegate() = default;
    virtual void chatInputSendText(const std::string& text,
                                   const std::vector<TDXChatMention>& config) = 0;
    // `path` is the converted AMR file; it stays until the bar is torn down.
    virtual void chatInputSendAudio(const std::string& path, double durationMs) {}
    virtual void chatInputHeightChanged(const TDXChatInputHeight& change) {}
    virtual void chatInputSendMode(const std::shared_ptr<TDXLModeChatMore>& mode) {}
    virtual void chatInputDidTextChanged(const std::string& text) {}
    virtual void chatInputFamily(int64_t index) {}
    virtual void keyBoardHideDone() {}
    virtual void chatinputOprWithType(int8_t type) {}
    // "@" typed in a room chat: open the member picker (its answer comes to keyBoardAT).
    virtual void callRelated() {}
};

// What a board shown in the bar's board area may be told; boards are plain views otherwise.
class TDXChatInputBoard {
public:
    virtual ~TDXChatInputBoard() = default;
    virtual void inputTextChanged(bool hasText) {}
};

class TDXVChatInput : public pf::UIView, public pf::UIGrowingTextViewDelegate {
public:
    static constexpr double kHeight = 48;
    static constexpr double kBoardHeight = 216;
    // Input modes.
    enum : int8_t { kModeKeyboard = 0, kModeEmoji, kModeMore, kModeYudian, kModeSence, kModeGame };
    // Board types given to the board maker.
    enum : int8_t {
        kBoardEmoji = 0,
        kBoardMore = 1,
        kBoardYudian = 54,
        kBoardSence = 55,
        kBoardGame = 56
    };
    // The voice limits.
    static constexpr double kRecordMinSeconds = 1.0;
    static constexpr double kRecordMaxSeconds = 60.0;

    // W and H are the main screen's unless given: the owner's view width and height.
    static std::shared_ptr<TDXVChatInput> initWithType(
        int64_t type, const std::shared_ptr<TDXVChatInputDelegate>& target);
    static std::shared_ptr<TDXVChatInput> initWithType(
        int64_t type, const std::shared_ptr<TDXVChatInputDelegate>& target, double width,
        double height);

    // Makes the view a board type shows; the face boards install theirs. Without one a board
    // is an empty view.
    using BoardMaker = std::function<std::shared_ptr<pf::UIView>(int8_t type, TDXVChatInput& bar)>;
    static BoardMaker& boardMaker();
    // Looks up a message sender's name (the public element query by default).
    using SenderLookup = std::function<void(
        uint64_t code, std::function<void(std::optional<TDXChatMember>, const std::string& err)>)>;
    static SenderLookup& senderLookup();

    // Configuration.
    int64_t type() const { return mInputViewType; }
    std::weak_ptr<pf::UITextView> textView;  // the owner's own text view (layout 3)
    void setTextView(const std::shared_ptr<pf::UITextView>& tv) { textView = tv; }
    void setStrPlace(const std::string& text);
    void setStrDefault(const std::string& text);
    void setKeyBoardType(pf::UIKeyboardType t);
    void setReturnKeyType(pf::UIReturnKeyType t);
    int64_t maxLength = 1000;
    std::shared_ptr<TDXData> receiver;
    bool isFamily = false;
    bool isChatRoom = false;
    bool isHideOprBar = false;
    double offset = 0;
    void setWillDisapear(bool on) { willDisapear = on; }
    bool willDisapear = false;

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void cleanSelf();

    // Keyboard and boards.
    void keyboardNotifierRemove(bool remove);
    bool isObservingKeyboard() const { return keyboardToken_ != 0; }
    void hideKeyBoard();
    void hideKeyBoard(bool completely) { hideKeyBoard(true, completely); }
    void hideKeyBoard(bool resign, bool completely);
    void showFaceBoard(int8_t mode);
    void hideFaceBoardWithAnimate();
    bool isDisp() const;
    double deltaH() const;
    int8_t curInputType() const { return curInputType_; }
    bool isFaceBoardShow() const { return isFaceBoardShow_; }
    pf::UIView* board(int8_t mode);

    // Buttons.
    void audioClick();
    void moreClick();
    void emojiClick();
    void keyBoardClick();
    void backClick();
    void yudianClick();
    void senceClick();
    void gameClick();
    void showBtnExcept(pf::UIButton* button);

    // From the boards.
    void faceBoardItemClicked(const std::shared_ptr<TDXLModeChatMore>& entry);
    bool faceBoardCanSendText() const;
    // 0 sends the text; any other code goes to the delegate.
    void faceBoardOprWithType(int8_t type);
    void deleteByFaceItem();

    // Mentions and secret messages.
    void keyBoardAT(const std::vector<TDXChatMember>& members);
    bool insertSpecialTextWithMsg(const std::shared_ptr<TDXDataMsg>& msg, bool isPrivate);
    bool proAtMsg(bool isPrivate, const std::shared_ptr<TDXDataMsg>& msg);
    void setPrivateMsg(const std::string& name);
    void setAtInfo(const std::string& text);
    const std::vector<TDXChatMention>& mentions() const { return arrayPrivate; }
    const std::string& msgHeader() const { return strMsgHeader; }

    // Family service row.
    void familyShowClick();
    void familyHideClick();
    void familyClick(int64_t tag);
    pf::UIView* familyInputBar() const { return familyInputBar_.get(); }

    // Hold-to-talk.
    void recordBegin();
    void recordPrepareCancel();
    void recordContinue();
    void recordEnd();
    void recordCancel();
    void recordOvertime();
    void changeVoice();
    bool isRecording() const { return mLoopTimer_ != nullptr; }
    TDXVoiceHud* voiceHud() const { return mVoiceHud_.get(); }
    // The private folder this bar records into.
    const std::string& recordFolder() const { return recordFolder_; }

    // Parts, for the owner and tests.
    pf::UIGrowingTextView* growingTextView() const { return mTextView_.get(); }
    pf::UIView* inputBar() const { return mInputBar_.get(); }
    pf::UIView* faceBoardView() const { return mFaceBoardView_.get(); }
    pf::UILabel* placeHolder() const { return lblPlaceHolder_.get(); }
    pf::UIButton* btnAudio() const { return mBtnAudio_.get(); }
    pf::UIButton* btnMore() const { return mBtnMore_.get(); }
    pf::UIButton* btnEmoji() const { return mBtnEmoji_.get(); }
    pf::UIButton* btnKeyBoard() const { return mBtnKeyBoard_.get(); }
    pf::UIButton* btnBack() const { return mBtnBack_.get(); }
    pf::UIButton* btnSpeak() const { return mBtnSpeak_.get(); }
    pf::UIButton* btnFamily() const { return mBtnFamily_.get(); }
    // The text the bar works on: the growing view's, else the owner's text view's.
    std::string currentText() const;
    void setCurrentText(const std::string& text);

    // Of the growing text view.
    bool growingTextViewShouldChange(pf::UIGrowingTextView& view, pf::NSRange range,
                                     const std::string& text) override;
    void growingTextViewDidChange(pf::UIGrowingTextView& view) override;
    void growingTextViewDidBeginEditing(pf::UIGrowingTextView& view) override;
    void growingTextViewWillChangeHeight(pf::UIGrowingTextView& view, double height) override;

private:
    void setupUI();
    void setupInputBar();
    void setupTextView(const pf::CGRect& frame);
    void setupMirelUI();
    void setupSelkaCommitUI();
    void setupSelkaEditUI();
    void setFileUI();
    void setupFaceView();
    void setupBtnKeyBoard();
    void setupBtnSpeak();
    void setupFamily();
    std::shared_ptr<pf::UIButton> makeButton(const pf::CGRect& frame, const std::string& normal,
                                             const std::string& highlighted,
                                             std::function<void(TDXVChatInput&)> action);
    std::shared_ptr<TDXVChatInputDelegate> delegate() const { return delegate_.lock(); }

    void handleKeyboard(bool show, const pf::CGRect& end, double duration);
    void didHeightChage(bool animate, double duration, int64_t option, double height);
    double textHeight() const;
    double restingTop() const;
    void swapKeyboardWith(pf::UIButton* button);
    void parkBoards();
    void fileClick();
    void sendClick();
    void startRecording();
    void stopTimers();
    void refuseLength();
    pf::UITextView* targetTextView() const;

    // The owner's view height (the screen's before the bar is placed): owners lay their views
    // out after making the bar, so it is read when needed.
    // -20 while the doubled in-call status bar pushes the screen down, else 0.
    static double statusAdjust();
    double viewH() const { return superview() ? superview()->bounds().size.height : H_; }
    double W_ = 0, H_ = 0;
    int64_t mInputViewType = 1;
    std::weak_ptr<TDXVChatInputDelegate> delegate_;
    std::shared_ptr<pf::UIView> mInputBar_;
    std::shared_ptr<pf::UIGrowingTextView> mTextView_;
    std::shared_ptr<pf::UILabel> lblPlaceHolder_;
    std::string strPlace_, strDefault_;
    std::shared_ptr<pf::UIButton> mBtnAudio_, mBtnMore_, mBtnEmoji_, mBtnKeyBoard_, mBtnBack_,
        mBtnSpeak_, mBtnFamily_;
    std::shared_ptr<pf::CALayer> horizonLine_, vertivalLine_;
    std::shared_ptr<pf::UIView> mFaceBoardView_;
    std::map<int8_t, std::shared_ptr<pf::UIView>> boards_;  // by mode
    std::shared_ptr<pf::UIView> familyInputBar_;
    int8_t curInputType_ = 0;
    bool isFaceBoardShow_ = false, isClickBtnBoard_ = false;
    pf::CGRect mKeyboardFrame_{};
    double mPreHeight_ = kHeight;
    int keyboardToken_ = 0;

    // Mentions.
    std::map<std::string, uint64_t> dictNickCode;
    std::vector<std::string> nickOrder_;  // names in the order they were first written
    std::vector<TDXChatMention> arrayPrivate;
    std::string strMsgHeader;
    bool isParseAtMessage = false;

    // Recording.
    std::shared_ptr<TDXVoiceHud> mVoiceHud_;
    std::shared_ptr<pf::AudioRecorder> mAudioRecorder_;
    std::shared_ptr<pf::Timer> mLoopTimer_, mWatchVoiceTimer_;
    std::string mAudioRecordPath_;
    std::string recordFolder_;
    int recordSerial_ = 0;
    bool isMicrophoneAvailable_ = false;
    bool fingerDown_ = false;
};
