#include "client/messages/input/TDXVChatInput.h"

#include <algorithm>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/messages/input/TDXVoiceHud.h"
#include "client/messages/input/VoicePlayer.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/base/utf16.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIWindow.h"

namespace {

bool inputLayoutRests(int64_t type) {
    return type == 1 || type == 4 || type == 5;
}

}  // namespace

TDXVChatInput::BoardMaker& TDXVChatInput::boardMaker() {
    static BoardMaker maker;
    return maker;
}

std::shared_ptr<TDXVChatInput> TDXVChatInput::initWithType(
    int64_t type, const std::shared_ptr<TDXVChatInputDelegate>& target) {
    auto b = pf::UIScreen::mainScreen().bounds();
    return initWithType(type, target, b.size.width, b.size.height);
}

std::shared_ptr<TDXVChatInput> TDXVChatInput::initWithType(
    int64_t type, const std::shared_ptr<TDXVChatInputDelegate>& target, double width,
    double height) {
    auto bar = std::make_shared<TDXVChatInput>();
    bar->W_ = width;
    bar->H_ = height;
    bar->isClickBtnBoard_ = false;
    bar->isFaceBoardShow_ = false;
    bar->mInputViewType = std::clamp<int64_t>(type, 0, 5);
    bar->maxLength = 1000;
    bar->delegate_ = target;
    bar->setupUI();
    return bar;
}

void TDXVChatInput::setupUI() {
    auto& theme = TDXThemeConfig::sharedInstance();
    mPreHeight_ = kHeight;
    setFrame(
        {0, (inputLayoutRests(mInputViewType) ? H_ - kHeight : H_) + statusAdjust(), W_, kHeight});
    setBackgroundColor(theme.color_Bg_VC());
    setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                        pf::UIViewAutoresizingFlexibleTopMargin);
    setUserInteractionEnabled(true);

    switch (mInputViewType) {
        case 0:
            setupInputBar();
            setupTextView({10, 8, W_ - 20, 30});
            break;
        case 1:
        case 4:
            mVoiceHud_ = TDXVoiceHud::initWithCenter({W_ / 2, H_ / 2}, {130, 130});
            setupInputBar();
            setupMirelUI();
            if (mInputViewType == 4) setupFamily();
            break;
        case 2:
            setupInputBar();
            setupSelkaCommitUI();
            break;
        case 3:
            setupInputBar();
            setupSelkaEditUI();
            break;
        default:
            setupInputBar();
            setFileUI();
            break;
    }
    if (mInputViewType != 3) keyboardNotifierRemove(false);
    if (mTextView_)
        mTextView_->internalTextView()->returnKeyType =
            mInputViewType == 0 ? pf::UIReturnKeyType::Done : pf::UIReturnKeyType::Send;
}

void TDXVChatInput::setupInputBar() {
    auto& theme = TDXThemeConfig::sharedInstance();
    mInputBar_ = std::make_shared<pf::UIView>(pf::CGRect{0, 0, W_, kHeight});
    mInputBar_->setBackgroundColor(pf::UIColor::colorWithHex("#fafafa", pf::UIColor::whiteColor()));
    addSubview(mInputBar_);
    mInputBar_->layer().addSublayer(lineWithFrame({0, 0, W_, 0.5}, theme.color_Separate()));
    horizonLine_ =
        lineWithFrame({0, kHeight - theme.height_Separate(), W_, 0.5}, theme.color_Separate());
    mInputBar_->layer().addSublayer(horizonLine_);
}

void TDXVChatInput::setupTextView(const pf::CGRect& frame) {
    mTextView_ = pf::UIGrowingTextView::make(frame);
    mTextView_->setDelegate(
        std::static_pointer_cast<pf::UIGrowingTextViewDelegate>(sharedAs<TDXVChatInput>()));
    mTextView_->internalTextView()->scrollEnabled = false;
    mTextView_->setMinNumberOfLines(1);
    mTextView_->setMaxNumberOfLines(3);
    mTextView_->setFont(pf::UIFont::systemFontOfSize(16));
    mTextView_->setBackgroundColor(pf::UIColor::whiteColor());
    mTextView_->internalTextView()->keyboardType = pf::UIKeyboardType::Default;
    mTextView_->internalTextView()->returnKeyType = pf::UIReturnKeyType::Send;
    mTextView_->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth);
    mTextView_->layer().borderWidth = 0.5;
    mTextView_->layer().borderColor =
        pf::UIColor::colorWithHex("#c9c9c9", pf::UIColor::grayColor());
    mTextView_->layer().cornerRadius = 4;
    mTextView_->setClipsToBounds(true);
    mInputBar_->addSubview(mTextView_);
}

std::shared_ptr<pf::UIButton> TDXVChatInput::makeButton(
    const pf::CGRect& frame, const std::string& normal, const std::string& highlighted,
    std::function<void(TDXVChatInput&)> action) {
    auto b = std::make_shared<pf::UIButton>(frame);
    if (!normal.empty()) b->setImage(imageWithFileName(normal), pf::UIControlStateNormal);
    if (!highlighted.empty())
        b->setImage(imageWithFileName(highlighted), pf::UIControlStateHighlighted);
    std::weak_ptr<TDXVChatInput> weak = sharedAs<TDXVChatInput>();
    b->addAction(pf::UIControlEventTouchUpInside, [weak, action](pf::UIControl&) {
        if (auto bar = weak.lock()) action(*bar);
    });
    mInputBar_->addSubview(b);
    return b;
}

void TDXVChatInput::setupBtnKeyBoard() {
    mBtnKeyBoard_ = makeButton({0, 0, 30, 30}, "ic_chat_input_keyboard_def",
                               "ic_chat_input_keyboard_pre", [](auto& b) { b.keyBoardClick(); });
    mBtnKeyBoard_->setHidden(true);
}

void TDXVChatInput::setupFaceView() {
    mFaceBoardView_ = std::make_shared<pf::UIView>(pf::CGRect{0, kHeight, W_, kBoardHeight});
    mFaceBoardView_->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_Chat());
    mFaceBoardView_->setClipsToBounds(true);
    addSubview(mFaceBoardView_);
}

void TDXVChatInput::setupMirelUI() {
    setupBtnKeyBoard();
    setupFaceView();
    const double audioX = mInputViewType == 4 ? 50 : 10;
    mBtnAudio_ = makeButton({audioX, 8, 30, 30}, "ic_chat_input_voice_def",
                            "ic_chat_input_voice_pre", [](auto& b) { b.audioClick(); });
    mBtnMore_ = makeButton({W_ - 40, 8, 30, 30}, "ic_chat_input_more_def", "ic_chat_input_more_pre",
                           [](auto& b) { b.moreClick(); });
    mBtnBack_ = makeButton({W_ - 40, 8, 30, 30}, "ic_chat_input_back_def", "ic_chat_input_back_pre",
                           [](auto& b) { b.backClick(); });
    mBtnBack_->setHidden(true);
    mBtnEmoji_ = makeButton({W_ - 80, 8, 30, 30}, "ic_chat_input_expression_def",
                            "ic_chat_input_expression_pre", [](auto& b) { b.emojiClick(); });
    const double x = mBtnAudio_->frame().maxX() + 10;
    setupTextView({x, 8, mBtnEmoji_->frame().origin.x - 10 - x, 30});
    setupBtnSpeak();
}

void TDXVChatInput::setupSelkaCommitUI() {
    setupBtnKeyBoard();
    setupFaceView();
    mBtnEmoji_ = makeButton({W_ - 40, 8, 30, 30}, "ic_chat_input_expression_def",
                            "ic_chat_input_expression_pre", [](auto& b) { b.emojiClick(); });
    setupTextView({10, 8, W_ - 60, 30});
}

void TDXVChatInput::setupSelkaEditUI() {
    setupSelkaCommitUI();
    mTextView_->setHidden(true);
    mTextView_->setAlpha(0);
    mTextView_->setMinNumberOfLines(1);
    mTextView_->setMaxNumberOfLines(1);
}

void TDXVChatInput::setFileUI() {
    auto& theme = TDXThemeConfig::sharedInstance();
    mBtnAudio_ =
        makeButton({10, 8, 30, 30}, "ic_chat_input_file", "", [](auto& b) { b.fileClick(); });
    mBtnEmoji_ = makeButton({W_ - 40, 8, 30, 30}, "", "", [](auto& b) { b.sendClick(); });
    mBtnEmoji_->setTitle(std::string("发送"), pf::UIControlStateNormal);
    mBtnEmoji_->setTitleFont(theme.font_13());
    customStyleWithColor(*mBtnEmoji_, theme.color_16a8ef(), 15);
    mBtnEmoji_->setEnabled(false);
    setupTextView({50, 8, W_ - 100, 30});
}

void TDXVChatInput::setupBtnSpeak() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const auto tf = mTextView_->frame();
    mBtnSpeak_ = std::make_shared<pf::UIButton>(pf::CGRect{tf.origin.x, 6, tf.size.width, 36});
    mBtnSpeak_->layer().cornerRadius = 3;
    mBtnSpeak_->layer().borderWidth = 0.5;
    mBtnSpeak_->layer().borderColor = theme.color_Btn_Blue();
    mBtnSpeak_->setClipsToBounds(true);
    mBtnSpeak_->setTitle(TDXBundle::localizedString("strMirelMsg_Audio_Press", "Localizable_Mirel"),
                         pf::UIControlStateNormal);
    mBtnSpeak_->setTitle(
        TDXBundle::localizedString("strMirelMsg_Audio_Loosen", "Localizable_Mirel"),
        pf::UIControlStateHighlighted);
    mBtnSpeak_->setTitleColor(theme.color_Btn_Blue(), pf::UIControlStateNormal);
    mBtnSpeak_->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateHighlighted);
    mBtnSpeak_->setBackgroundColorForState(theme.color_Btn_Blue(), pf::UIControlStateHighlighted);
    std::weak_ptr<TDXVChatInput> weak = sharedAs<TDXVChatInput>();
    auto on = [&](unsigned events, void (TDXVChatInput::*fn)()) {
        mBtnSpeak_->addAction(events, [weak, fn](pf::UIControl&) {
            if (auto bar = weak.lock()) ((*bar).*fn)();
        });
    };
    on(pf::UIControlEventTouchDown, &TDXVChatInput::recordBegin);
    on(pf::UIControlEventTouchDragOutside, &TDXVChatInput::recordPrepareCancel);
    on(pf::UIControlEventTouchDragInside, &TDXVChatInput::recordContinue);
    on(pf::UIControlEventTouchUpInside, &TDXVChatInput::recordEnd);
    on(pf::UIControlEventTouchUpOutside | pf::UIControlEventTouchCancel,
       &TDXVChatInput::recordCancel);
    mBtnSpeak_->setHidden(true);
    mInputBar_->addSubview(mBtnSpeak_);
}

// --- Configuration. ---

void TDXVChatInput::setStrPlace(const std::string& text) {
    strPlace_ = text;
    if (!mTextView_) return;
    if (!lblPlaceHolder_) {
        auto& theme = TDXThemeConfig::sharedInstance();
        const auto f = mTextView_->frame();
        const double d = (f.size.height - 15) / 2;
        lblPlaceHolder_ = std::make_shared<pf::UILabel>(pf::CGRect{d, d, f.size.width, 15});
        lblPlaceHolder_->setFont(theme.font_Content());
        lblPlaceHolder_->setTextColor(theme.color_Content());
        lblPlaceHolder_->setUserInteractionEnabled(false);
        mTextView_->addSubview(lblPlaceHolder_);
        lblPlaceHolder_->setHidden(!mTextView_->text().empty());
    }
    lblPlaceHolder_->setText(text);
}

void TDXVChatInput::setStrDefault(const std::string& text) {
    strDefault_ = text;
    if (auto tv = textView.lock())
        tv->setText(text);
    else if (mTextView_)
        mTextView_->setText(text);
}

void TDXVChatInput::setKeyBoardType(pf::UIKeyboardType t) {
    if (mTextView_) mTextView_->internalTextView()->keyboardType = t;
}

void TDXVChatInput::setReturnKeyType(pf::UIReturnKeyType t) {
    if (mTextView_) mTextView_->internalTextView()->returnKeyType = t;
}

bool TDXVChatInput::becomeFirstResponder() {
    if (mTextView_ && !mTextView_->isHidden()) mTextView_->becomeFirstResponder();
    if (auto tv = textView.lock()) tv->becomeFirstResponder();
    return true;
}

bool TDXVChatInput::resignFirstResponder() {
    if (auto* w = pf::UIApplication::sharedApplication().keyWindow()) w->endEditing(true);
    if (mTextView_) mTextView_->resignFirstResponder();
    if (auto tv = textView.lock()) tv->resignFirstResponder();
    return true;
}

pf::UITextView* TDXVChatInput::targetTextView() const {
    if (mTextView_) return mTextView_->internalTextView();
    return textView.lock().get();
}

std::string TDXVChatInput::currentText() const {
    auto* tv = targetTextView();
    return tv ? tv->text() : std::string();
}

void TDXVChatInput::setCurrentText(const std::string& text) {
    if (mTextView_)
        mTextView_->setText(text);
    else if (auto tv = textView.lock())
        tv->setText(text);
}

// --- The text view's rules. ---

void TDXVChatInput::refuseLength() {
    std::string msg = "字数不能超过" + std::to_string(maxLength) + "字";
    TDXHUD::showWithText(msg);
}

bool TDXVChatInput::growingTextViewShouldChange(pf::UIGrowingTextView& view, pf::NSRange range,
                                                const std::string& text) {
    const std::string& current = view.text();
    if (range.location == 0) {
        for (const auto& name : nickOrder_) {
            const std::string header = "悄悄@" + name;
            if (current.compare(0, header.size(), header) == 0) return false;
        }
    }
    if (text == "\n") {
        if (!isNilOrEmpty(current)) faceBoardOprWithType(0);
        return false;
    }
    if (text == "@" && isChatRoom && mInputViewType == 1) {
        const bool secret = std::any_of(arrayPrivate.begin(), arrayPrivate.end(), [](auto& m) {
            auto it = m.find("isPrivate");
            return it != m.end() && std::any_cast<bool>(it->second);
        });
        if (!secret)
            if (auto d = delegate()) d->callRelated();
    }
    if (mInputViewType == 0 || mInputViewType == 2 || mInputViewType == 3) {
        // The limit holds for the text as it would be, so one paste cannot cross it.
        const size_t now = pf::utf16Length(current);
        const size_t removed = std::min<size_t>(range.length, now);
        const size_t after = now - removed + pf::utf16Length(text);
        if (!isNilOrEmpty(text) && after > size_t(std::max<int64_t>(maxLength, 0))) {
            refuseLength();
            return false;
        }
    }
    return true;
}

void TDXVChatInput::growingTextViewDidChange(pf::UIGrowingTextView& view) {
    const std::string& text = view.text();
    if (lblPlaceHolder_) lblPlaceHolder_->setHidden(!text.empty());
    auto tv = textView.lock();
    if (tv && tv->text() != text) tv->setText(text);
    if (mInputViewType != 5)
        if (auto* emoji = dynamic_cast<TDXChatInputBoard*>(board(kModeEmoji)))
            emoji->inputTextChanged(!isNilOrEmpty(text));
    if (auto d = delegate()) d->chatInputDidTextChanged(tv ? tv->text() : text);
    if (mInputViewType == 5 && mBtnEmoji_) mBtnEmoji_->setEnabled(!text.empty());
}

void TDXVChatInput::growingTextViewDidBeginEditing(pf::UIGrowingTextView&) {
    if (mBtnBack_) mBtnBack_->setHidden(true);
    if (mBtnKeyBoard_) showBtnExcept(mBtnKeyBoard_.get());
}

// --- Sending. ---

void TDXVChatInput::faceBoardOprWithType(int8_t type) {
    if (type != 0) {
        if (auto d = delegate()) d->chatinputOprWithType(type);
        return;
    }
    const std::string whole = currentText();
    setAtInfo(whole);
    const std::string text = isParseAtMessage ? strMsgHeader : whole;
    setCurrentText("");
    if (auto d = delegate()) d->chatInputSendText(text, arrayPrivate);
    strMsgHeader.clear();
    arrayPrivate.clear();
    isParseAtMessage = false;
}

bool TDXVChatInput::faceBoardCanSendText() const {
    return !isNilOrEmpty(currentText());
}

void TDXVChatInput::sendClick() {
    const std::string text = mTextView_ ? mTextView_->text() : std::string();
    if (mTextView_) mTextView_->setText("");
    if (auto d = delegate()) d->chatInputSendText(text, {});
}

void TDXVChatInput::fileClick() {
    auto mode = std::make_shared<TDXLModeChatMore>();
    mode->eType = 50;
    if (auto d = delegate()) d->chatInputSendMode(mode);
    endEditing(true);
    resignFirstResponder();
}

void TDXVChatInput::faceBoardItemClicked(const std::shared_ptr<TDXLModeChatMore>& entry) {
    if (!entry) return;
    switch (entry->eType) {
        case 54:
            yudianClick();
            return;
        case 55:
            senceClick();
            return;
        case 56:
            gameClick();
            return;
        case 100:
            break;
        default:
            if (auto d = delegate()) d->chatInputSendMode(entry);
            return;
    }
    if (entry->title == "D") {
        deleteByFaceItem();
        return;
    }
    auto* tv = targetTextView();
    if (!tv) return;
    if (mInputViewType == 2 &&
        pf::utf16Length(tv->text()) + pf::utf16Length(entry->title) > size_t(maxLength)) {
        refuseLength();
        return;
    }
    tv->insertText(entry->title);
}

void TDXVChatInput::deleteByFaceItem() {
    auto* tv = targetTextView();
    if (!tv || isNilOrEmpty(tv->text())) return;
    const std::string& text = tv->text();
    const pf::NSRange sel = tv->selectedRange();
    if (sel.length > 0) {
        tv->deleteBackward();
        return;
    }
    const size_t caret = pf::utf8OffsetOfUtf16Index(text, sel.location);
    const std::string before = text.substr(0, caret);
    if (!isNilOrEmpty(before) && before.back() == ']') {
        const size_t open = before.rfind('[');
        if (open != std::string::npos) {
            const size_t from = pf::utf16IndexOfUtf8Offset(text, open);
            tv->setSelectedRange({from, sel.location - from});
            tv->deleteBackward();
            return;
        }
    }
    tv->deleteBackward();
}

void TDXVChatInput::cleanSelf() {
    keyboardNotifierRemove(true);
    if (mVoiceHud_) mVoiceHud_->removeFromSuperview();
    VoicePlayer::stopPlay();
    if (mLoopTimer_ && mAudioRecorder_) {
        mAudioRecorder_->stop();
        mAudioRecorder_->deleteRecording();
    }
    stopTimers();
    arrayPrivate.clear();
    mAudioRecorder_.reset();
    mAudioRecordPath_.clear();
    if (!recordFolder_.empty()) pf::removeTree(recordFolder_);
    recordFolder_.clear();
    boards_.clear();
    receiver.reset();
    delegate_.reset();
}
