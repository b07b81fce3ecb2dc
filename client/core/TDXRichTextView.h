// The standard view of a display text: measures it for its frame, draws it with its runs, and
// reports taps on touchable runs to its delegate. Created with user interaction off; an owner
// that wants taps turns it on and sets a delegate.
#pragma once

#include <memory>
#include <optional>

#include "client/core/TDXAttLabel.h"
#include "client/core/TDXRichTextLayout.h"
#include "client/core/TDXRichTextMenu.h"
#include "platform/dispatch/timer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIView.h"

class TDXRichTextView;

// Every operation is optional: the defaults answer "not handled".
class TDXRichTextViewDelegate {
public:
    virtual ~TDXRichTextViewDelegate() = default;
    virtual bool richTextViewTouchEndRun(TDXRichTextView& view, const TDXRun& run) { return false; }
    virtual bool richTextViewReplyTo(TDXRichTextView& view, int64_t replyTo) { return false; }
    // Items of the long-press menu in place of the copy item; nullopt keeps the copy item.
    virtual std::optional<std::vector<TDXMenuItem>> richTextViewLongPressItems() {
        return std::nullopt;
    }
    virtual bool richTextViewLongPressCopy(TDXRichTextView& view) { return false; }
};

class TDXRichTextView : public pf::UIView,
                        public pf::UIGestureRecognizerDelegate,
                        public TDXAttLabelDelegate,
                        public TDXMenuTarget {
public:
    // Title of the copy item of the long-press menu.
    static const std::string& copyTitle();

    TDXRichTextView();
    static std::shared_ptr<TDXRichTextView> initWithTDXDataText(
        TDXText text, const std::shared_ptr<TDXRichTextViewDelegate>& target,
        const pf::CGRect& frame);

    void redrawViewWithTDXDataText(TDXText text, bool first = false);
    static void sizeOfTDXDataText(TDXDataText& text, double widthSupport) {
        TDXRichTextLayout::sizeOfTDXDataText(text, widthSupport);
    }
    static std::shared_ptr<TDXAttLabel> getAttLabel(TDXDataText& text, double widthSupport) {
        return TDXRichTextLayout::getAttLabel(text, widthSupport);
    }
    // Shows a text with embedded views through its label.
    void redrawSpecial(const TDXText& text);
    const std::shared_ptr<TDXAttLabel>& tLabel() const { return tLabel_; }
    static pf::CGSize sizeOfText(const std::string& text, const TDXFontSpec& font, double width) {
        return TDXRichTextLayout::sizeOfText(text, font, width);
    }

    // Overrides; unset ones fall back to the text, then the theme.
    std::optional<pf::UIFont> font;
    std::optional<pf::UIColor> textColor;
    std::optional<pf::UIColor> htmlColor;
    std::optional<pf::UIColor> numberColor;
    std::optional<pf::UIColor> urlColor;
    double widthSupport() const;
    double heightSupport() const;
    void setRFrame(const pf::CGRect& r);
    pf::CGRect rFrame() const;
    int64_t numberOfline = -1;
    int64_t textAlignment = 0;
    bool responseHit = false;
    bool isAutoPullRefuse = false;
    bool hideCollect = false;
    bool isDrawAsyc = false;
    int8_t longPressType = 0;
    int64_t replyTo = 0;
    uint8_t circleType = 0;
    int64_t relatedMsgCode = 0;
    std::weak_ptr<TDXRichTextViewDelegate> delegage;

    bool handleTap() const { return handleTap_; }
    void setHandleTap(bool on);
    bool handleLongPress() const { return handleLongPress_; }
    void setHandleLongPress(bool on);

    const TDXText& originalMsgText() const { return text_; }
    double widthUsed() const { return text_ ? text_->widthUsed : 0; }
    double heightUsed() const { return text_ ? text_->heightUsed : 0; }
    bool isNeedMorelines() const { return text_ && text_->isNeedMorelines(); }
    pf::CGRect drawFrame() const { return drawFrame_; }

    // Remembered background, and a temporary one that touches show.
    void setBgColor(const std::optional<pf::UIColor>& c);
    void setTempBgColor(const pf::UIColor& c) { setBackgroundColor(c); }

    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;
    void touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesEnded(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesCancelled(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    bool canBecomeFirstResponder() const override { return true; }
    bool resignFirstResponder() override;

    bool shouldReceiveTouch(pf::UIGestureRecognizer& g, const pf::UITouch& touch) override;
    bool canPerformAction(const std::string& action) const override;
    void performAction(const std::string& action) override;
    void handleLongPress(pf::UIGestureRecognizer& g);
    void handleMenuWillShowNotification();
    void handleMenuWillHideNotification();

    void beginHighLightRun(const TDXRun& run);
    // Reports a tapped run (or, for reply texts, the tap beside the runs).
    void actionStart(const TDXRun& run);
    // Copies the shown text (or lets the delegate copy).
    void copyInfo();

    // Scrolls a one-line text that does not fit: left until its end shows, a pause of the
    // text's deltaTime, back to its start, a pause, and so on until stopPlay.
    void setIsAutoPlay(bool on);
    void startPlay();
    void stopPlay();
    double deltaPlay() const { return deltaPlay_; }
    ~TDXRichTextView() override;

private:
    TDXRichTextStyle style() const;
    void handleSingleTap(pf::UIGestureRecognizer& g);
    std::vector<TDXRun> runsAt(pf::CGPoint p) const;
    void stopObservingMenu();

    TDXText text_;
    double widthSupport_ = 0, heightSupport_ = 0;
    pf::CGPoint original_;
    bool handleTap_ = true;
    bool handleLongPress_ = false;
    pf::CGRect drawFrame_;
    double deltaPlay_ = 0;
    TDXRun runSelected_;
    std::shared_ptr<pf::UITapGestureRecognizer> singleGesture_;
    std::shared_ptr<pf::UILongPressGestureRecognizer> longPressGesture_;
    std::optional<pf::UIColor> originalBgColor_;
    std::shared_ptr<pf::Timer> timerPlay_;
    bool isMoveBack_ = false;
    bool canPlay_ = true;
    std::shared_ptr<TDXAttLabel> tLabel_;
    uint64_t menuShowToken_ = 0, menuHideToken_ = 0;
};
