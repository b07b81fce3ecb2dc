// The input bar riding on the keyboard and on its boards: input modes, button swaps, growth
// with the text, and the height reports to the owner.
#include <algorithm>

#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/input/TDXVChatInput.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr int64_t kBarOption = 128;
constexpr int64_t kLinearOption = 0x30000;
constexpr int64_t kKeyboardCurveBits = 7 << 16;

bool barRestsOnScreen(int64_t type) {
    return type == 1 || type == 4 || type == 5;
}

}  // namespace

void TDXVChatInput::keyboardNotifierRemove(bool remove) {
    auto& app = pf::UIApplication::sharedApplication();
    if (keyboardToken_) app.removeKeyboardObserver(keyboardToken_);
    keyboardToken_ = 0;
    if (remove) return;
    std::weak_ptr<TDXVChatInput> weak = sharedAs<TDXVChatInput>();
    keyboardToken_ =
        app.addKeyboardObserver([weak](pf::UIKeyboardEvent e, const pf::UIKeyboardInfo& info) {
            auto bar = weak.lock();
            if (!bar) return;
            if (e == pf::UIKeyboardEvent::WillShow)
                bar->handleKeyboard(true, info.frameEnd, info.animationDuration);
            else if (e == pf::UIKeyboardEvent::WillHide)
                bar->handleKeyboard(false, info.frameEnd, info.animationDuration);
        });
}

double TDXVChatInput::statusAdjust() {
    return pf::UIApplication::sharedApplication().statusBarFrame().size.height == 40 ? -20 : 0;
}

double TDXVChatInput::textHeight() const {
    return mTextView_ ? mTextView_->frame().size.height : 30;
}

bool TDXVChatInput::isDisp() const {
    // The in-call bar lifts the resting bar as much as a raised one.
    return frame().origin.y < viewH() - textHeight() - 16 + statusAdjust() - 0.5;
}

double TDXVChatInput::deltaH() const {
    return mInputBar_ ? mInputBar_->frame().size.height - kHeight : 0;
}

double TDXVChatInput::restingTop() const {
    if (mBtnSpeak_ && !mBtnSpeak_->isHidden()) return viewH() - kHeight;
    return viewH() - (textHeight() + 16);
}

void TDXVChatInput::didHeightChage(bool animate, double duration, int64_t option, double height) {
    TDXChatInputHeight change{animate, duration, option, height - mPreHeight_};
    if (auto d = delegate()) d->chatInputHeightChanged(change);
    mPreHeight_ = height;
}

void TDXVChatInput::handleKeyboard(bool show, const pf::CGRect& end, double duration) {
    std::weak_ptr<TDXVChatInput> weak = sharedAs<TDXVChatInput>();
    if (show) {
        if (mFaceBoardView_) mFaceBoardView_->setHidden(true);
        curInputType_ = kModeKeyboard;
        if (end.size.height == 0 && isClickBtnBoard_) return;
        isClickBtnBoard_ = false;
        // The keyboard's frame is in screen coordinates; the bar lives in its owner's view.
        const double kbTop =
            superview() ? superview()->convertRectFromView(end, nullptr).origin.y : end.origin.y;
        const double top = kbTop - textHeight() - 16 + offset + statusAdjust();
        pf::UIView::animate(
            duration, 0, kKeyboardCurveBits,
            [&] {
                auto f = frame();
                setFrame({f.origin.x, top, f.size.width, viewH() - top});
            },
            [weak, end](bool finished) {
                if (auto bar = weak.lock(); bar && finished) bar->mKeyboardFrame_ = end;
            });
        if (mInputViewType == 3 && mBtnKeyBoard_ && mBtnEmoji_) {
            mBtnKeyBoard_->setFrame(mBtnEmoji_->frame());
            mBtnKeyBoard_->setHidden(true);
            mBtnEmoji_->setHidden(false);
        }
        if (end.size.height != 0)
            didHeightChage(false, duration, kKeyboardCurveBits, viewH() - frame().origin.y);
        return;
    }
    if (willDisapear || isClickBtnBoard_) return;
    double top = restingTop() + (isHideOprBar ? 33 : 0) + statusAdjust();
    if (!barRestsOnScreen(mInputViewType)) top = 1.5 * viewH();
    pf::UIView::animate(
        duration, 0, kKeyboardCurveBits,
        [&] {
            auto f = frame();
            setFrame({f.origin.x, top, f.size.width, f.size.height});
        },
        [weak](bool finished) {
            if (auto bar = weak.lock(); bar && finished) bar->mKeyboardFrame_ = {};
        });
    didHeightChage(false, duration, kKeyboardCurveBits, viewH() - frame().origin.y);
}

void TDXVChatInput::parkBoards() {
    for (int8_t mode = kModeEmoji; mode <= kModeGame; ++mode)
        if (auto* b = board(mode)) b->setFrame({0, kBoardHeight, W_, kBoardHeight});
}

void TDXVChatInput::hideKeyBoard(bool resign, bool completely) {
    if (resign) resignFirstResponder();
    double top = mInputViewType == 3 ? 1.5 * viewH()
                                     : (completely ? viewH() : restingTop()) + statusAdjust();
    std::weak_ptr<TDXVChatInput> weak = sharedAs<TDXVChatInput>();
    pf::UIView::animate(
        0.2, 0, kLinearOption,
        [&] {
            auto f = frame();
            setFrame({f.origin.x, top, f.size.width, f.size.height});
        },
        [weak, completely](bool finished) {
            auto bar = weak.lock();
            if (!bar || !finished) return;
            bar->mKeyboardFrame_ = {};
            if (bar->mBtnKeyBoard_) bar->mBtnKeyBoard_->setHidden(true);
            if (bar->mBtnBack_) bar->mBtnBack_->setHidden(true);
            for (auto* b : {bar->mBtnEmoji_.get(), bar->mBtnMore_.get(), bar->mBtnAudio_.get()})
                if (b) b->setHidden(false);
            bar->isFaceBoardShow_ = false;
            bar->parkBoards();
            if (completely)
                if (auto d = bar->delegate()) d->keyBoardHideDone();
        });
    didHeightChage(false, 0.25, kBarOption, viewH() - frame().origin.y);
}

void TDXVChatInput::hideKeyBoard() {
    resignFirstResponder();
    std::weak_ptr<TDXVChatInput> weak = sharedAs<TDXVChatInput>();
    pf::UIView::animate(
        0.25, 0, kBarOption,
        [&] {
            auto f = frame();
            if (mInputViewType == 3) {
                setFrame({f.origin.x, viewH(), f.size.width, f.size.height});
            } else if (mInputBar_) {
                auto r = mInputBar_->frame();
                setFrame({r.origin.x, restingTop() + statusAdjust(), r.size.width, r.size.height});
            }
        },
        [weak](bool finished) {
            auto bar = weak.lock();
            if (!bar || !finished) return;
            bar->mKeyboardFrame_ = {};
            if (bar->mBtnKeyBoard_) bar->mBtnKeyBoard_->setHidden(true);
            if (bar->mBtnBack_) bar->mBtnBack_->setHidden(true);
            for (auto* b : {bar->mBtnEmoji_.get(), bar->mBtnMore_.get(), bar->mBtnAudio_.get()})
                if (b) b->setHidden(false);
            bar->isFaceBoardShow_ = false;
            bar->parkBoards();
        });
    didHeightChage(false, 0.25, kBarOption, viewH() - frame().origin.y);
}

pf::UIView* TDXVChatInput::board(int8_t mode) {
    if (!mFaceBoardView_ || mode < kModeEmoji || mode > kModeGame) return nullptr;
    auto& slot = boards_[mode];
    if (!slot) {
        static const int8_t kTypes[] = {kBoardEmoji, kBoardMore, kBoardYudian, kBoardSence,
                                        kBoardGame};
        const int8_t type = kTypes[mode - 1];
        if (auto& maker = boardMaker()) slot = maker(type, *this);
        if (!slot) {
            slot = std::make_shared<pf::UIView>();
            slot->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_Chat());
        }
        slot->setFrame({0, kBoardHeight, W_, kBoardHeight});
    }
    if (slot->superview() != mFaceBoardView_.get()) mFaceBoardView_->addSubview(slot);
    return slot.get();
}

void TDXVChatInput::showFaceBoard(int8_t mode) {
    isClickBtnBoard_ = true;
    curInputType_ = mode;
    const double extra = mInputViewType == 3 ? 33 : 0;
    auto* target = board(mode);
    if (!target) return;
    const double h = textHeight() + 16 + kBoardHeight;
    std::weak_ptr<TDXVChatInput> weak = sharedAs<TDXVChatInput>();
    auto clearClick = [weak](bool) {
        if (auto bar = weak.lock()) bar->isClickBtnBoard_ = false;
    };
    double duration = 0.25;
    if (!isFaceBoardShow_) {
        isFaceBoardShow_ = true;
        target->setFrame({0, 0, W_, kBoardHeight});
        mFaceBoardView_->bringSubviewToFront(target);
        mFaceBoardView_->setFrame({0, textHeight() + 16, W_, kBoardHeight});
        const double top =
            viewH() - h + statusAdjust() + extra + (mInputViewType == 3 ? offset : 0);
        pf::UIView::animate(
            0.25, 0, kBarOption,
            [&] {
                auto f = frame();
                setFrame({f.origin.x, top, f.size.width, h});
            },
            clearClick);
    } else {
        pf::UIView* shown = nullptr;
        for (int8_t m = kModeEmoji; m <= kModeGame && !shown; ++m) {
            auto it = boards_.find(m);
            if (it != boards_.end() && it->second && it->second->frame().origin.y == 0)
                shown = it->second.get();
        }
        if (shown == target) {
            duration = 0.2;
            const double top = viewH() - h + offset + statusAdjust() + extra;
            pf::UIView::animate(
                0.2, 0, kBarOption,
                [&] {
                    auto f = frame();
                    setFrame({f.origin.x, top, f.size.width, h});
                },
                clearClick);
        } else {
            mFaceBoardView_->bringSubviewToFront(target);
            const double top = viewH() - h + statusAdjust() + extra;
            std::weak_ptr<pf::UIView> previous =
                shown ? shown->sharedAs<pf::UIView>() : std::shared_ptr<pf::UIView>();
            const double W = W_;
            pf::UIView::animate(
                0.25, 0, kBarOption,
                [&] {
                    auto f = frame();
                    setFrame({f.origin.x, top, f.size.width, h});
                    target->setFrame({0, 0, W_, kBoardHeight});
                },
                [weak, previous, W](bool) {
                    if (auto p = previous.lock()) p->setFrame({0, kBoardHeight, W, kBoardHeight});
                    if (auto bar = weak.lock()) bar->isClickBtnBoard_ = false;
                });
        }
    }
    didHeightChage(false, duration, kBarOption, viewH() - frame().origin.y);
}

void TDXVChatInput::hideFaceBoardWithAnimate() {
    isFaceBoardShow_ = false;
    const double h = mBtnSpeak_ && !mBtnSpeak_->isHidden()
                         ? kHeight
                         : (mInputBar_ ? mInputBar_->frame().size.height : kHeight);
    pf::UIView::animate(0.25, 0, kBarOption, [&] { setFrame({0, viewH() - h, W_, h}); });
    didHeightChage(false, 0.25, kBarOption, viewH() - frame().origin.y);
}

void TDXVChatInput::growingTextViewWillChangeHeight(pf::UIGrowingTextView&, double height) {
    if (!mInputBar_) return;
    const double r = height + 16;
    const double barH = r + (frame().size.height - mInputBar_->frame().size.height);
    const double top = (mKeyboardFrame_.size.height == 0 && mKeyboardFrame_.origin.y == 0)
                           ? viewH() - kBoardHeight - r
                           : viewH() - barH;
    // Resting without keyboard or board, the row grows upwards from the bottom.
    const double restTop =
        (isFaceBoardShow_ || mKeyboardFrame_.size.height != 0 ? top : viewH() - barH) +
        statusAdjust();
    setFrame({0, restTop, frame().size.width, barH});
    if (mFaceBoardView_) mFaceBoardView_->setFrame({0, r, W_, kBoardHeight});
    auto rf = mInputBar_->frame();
    mInputBar_->setFrame({rf.origin.x, rf.origin.y, rf.size.width, r});
    if (vertivalLine_) {
        auto f = vertivalLine_->frame;
        vertivalLine_->frame = {f.origin.x, f.origin.y, f.size.width, r};
    }
    if (horizonLine_) {
        auto f = horizonLine_->frame;
        horizonLine_->frame = {f.origin.x, r - 0.5, f.size.width, f.size.height};
    }
    didHeightChage(true, 0, kBarOption, viewH() - frame().origin.y);
}

// --- Buttons. ---

void TDXVChatInput::swapKeyboardWith(pf::UIButton* button) {
    if (!mBtnKeyBoard_ || !button) return;
    mBtnKeyBoard_->setFrame(button->frame());
    mBtnKeyBoard_->setHidden(false);
}

void TDXVChatInput::showBtnExcept(pf::UIButton* button) {
    for (auto* b : {mBtnAudio_.get(), mBtnEmoji_.get(), mBtnMore_.get()})
        if (b) b->setHidden(false);
    if (button) button->setHidden(true);
}

void TDXVChatInput::audioClick() {
    if (mInputViewType == 5) return fileClick();
    if (!mBtnSpeak_) return;
    swapKeyboardWith(mBtnAudio_.get());
    if (mBtnBack_) mBtnBack_->setHidden(true);
    if (mBtnMore_) mBtnMore_->setHidden(false);
    showBtnExcept(mBtnAudio_.get());
    mTextView_->setHidden(true);
    mBtnSpeak_->setHidden(false);
    if (!mTextView_->isFirstResponder()) hideFaceBoardWithAnimate();
    resignFirstResponder();
}

void TDXVChatInput::moreClick() {
    if (mFaceBoardView_) mFaceBoardView_->setHidden(false);
    swapKeyboardWith(mBtnMore_.get());
    if (mBtnSpeak_) mBtnSpeak_->setHidden(true);
    if (mTextView_ && mInputViewType != 3) mTextView_->setHidden(false);
    showBtnExcept(mBtnMore_.get());
    swapKeyboardWith(mBtnMore_.get());
    showFaceBoard(kModeMore);
    resignFirstResponder();
}

void TDXVChatInput::emojiClick() {
    if (mInputViewType == 5) return sendClick();
    if (mFaceBoardView_) mFaceBoardView_->setHidden(false);
    if (mBtnSpeak_) mBtnSpeak_->setHidden(true);
    if (mBtnBack_) mBtnBack_->setHidden(true);
    if (mBtnMore_) mBtnMore_->setHidden(false);
    if (mTextView_ && mInputViewType != 3) mTextView_->setHidden(false);
    showBtnExcept(mBtnEmoji_.get());
    swapKeyboardWith(mBtnEmoji_.get());
    showFaceBoard(kModeEmoji);
    resignFirstResponder();
}

void TDXVChatInput::keyBoardClick() {
    isClickBtnBoard_ = true;
    if (mBtnAudio_ && mBtnAudio_->isHidden()) {
        mBtnAudio_->setHidden(false);
        if (mTextView_) mTextView_->setHidden(mInputViewType == 3);
        if (mBtnSpeak_) mBtnSpeak_->setHidden(true);
    }
    if (mBtnEmoji_) mBtnEmoji_->setHidden(false);
    if (mBtnMore_) mBtnMore_->setHidden(false);
    if (mBtnKeyBoard_) mBtnKeyBoard_->setHidden(true);
    becomeFirstResponder();
}

void TDXVChatInput::backClick() {
    if (mFaceBoardView_) mFaceBoardView_->setHidden(false);
    showFaceBoard(kModeMore);
    if (mBtnMore_) mBtnMore_->setHidden(true);
    if (mBtnBack_) mBtnBack_->setHidden(true);
    swapKeyboardWith(mBtnMore_.get());
    resignFirstResponder();
}

namespace {
void openSubBoard(TDXVChatInput& bar, int8_t mode) {
    if (auto* v = bar.faceBoardView()) v->setHidden(false);
    bar.showFaceBoard(mode);
    if (auto* b = bar.btnBack()) b->setHidden(false);
    if (auto* b = bar.btnKeyBoard()) b->setHidden(true);
    if (auto* b = bar.btnMore()) b->setHidden(true);
}
}  // namespace

void TDXVChatInput::yudianClick() {
    openSubBoard(*this, kModeYudian);
}
void TDXVChatInput::senceClick() {
    openSubBoard(*this, kModeSence);
}
void TDXVChatInput::gameClick() {
    openSubBoard(*this, kModeGame);
}
