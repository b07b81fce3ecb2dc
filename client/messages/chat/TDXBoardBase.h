// The card drawn inside a chat bubble: the message and receiver it shows, its colour style, the
// default sizes, the action button's behaviour, its three gestures and the long-press menu.
// Everything a user does with a card goes to its delegate (the chat cell).
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "client/core/TDXRichTextMenu.h"
#include "client/core/TDXRichTextView.h"
#include "client/messages/model/TDXDataMsg.h"
#include "platform/base/notification.h"
#include "platform/ui/UIView.h"

namespace pf {
class UIButton;
class UIControl;
class UIImage;
}  // namespace pf

// Implemented by the chat cell. Every call is optional for other owners.
class TDXBoardBaseDelegate {
public:
    virtual ~TDXBoardBaseDelegate() = default;
    virtual void cancelOpr() {}
    virtual void actionBoard(int64_t actionType, const std::any& config) {}
    virtual void needUpdate() {}
    virtual void actionMenuOpr(int8_t menuType) {}
    virtual void chatSpecial(bool isPrivate) {}
    virtual void actionWithCode(uint64_t code) {}
    virtual void boardHighLightChanged(bool on) {}
    virtual void actionWithFullBoard() {}
    virtual void actionRichRun(const TDXRun& run) {}
};

// Menu kinds a card reports; the chat screen acts on them.
enum TDXChatMenuOpr : int8_t {
    kMenuDelete = 0,
    kMenuRevoke = 1,
    kMenuTransmit = 3,
    kMenuSendFish = 6,
    kMenuVoiceMode = 7,
    kMenuResendMark = 8,
    kMenuResend = 9,
};

// A 64-bit element code any view can carry; a view that never got one reads 0.
uint64_t viewCode(const pf::UIView& view);
void setViewCode(pf::UIView& view, uint64_t code);

class TDXBoardBase : public pf::UIView, public TDXRichTextViewDelegate, public TDXMenuTarget {
public:
    TDXBoardBase() = default;
    ~TDXBoardBase() override;
    // Makes a card of class T with its gestures.
    template <class T>
    static std::shared_ptr<T> initWithFrame(const pf::CGRect& frame,
                                            const std::shared_ptr<TDXBoardBaseDelegate>& target,
                                            const TDXMsg& msg,
                                            const std::shared_ptr<TDXData>& receiver) {
        auto b = std::make_shared<T>();
        b->setup(frame, target, msg, receiver);
        return b;
    }

    // Class-level sizes; every card class has its own pair.
    static double needHeightForBoard(TDXDataMsg& msg, const std::shared_ptr<TDXData>& receiver);
    static double needWidthForBoard(TDXDataMsg& msg, const std::shared_ptr<TDXData>& receiver);
    // Width of an action button with this title.
    static double getBoardActionWidth(const std::string& title);
    static int8_t getBoardStyle(int32_t type, uint32_t fishRemain) { return 2; }

    // The card's content is rebuilt in the next layout pass: subviews are views of the
    // message's present state, never kept across draws.
    void setNeedsRebuild();
    void layoutSubviews() override;
    // Clears the card and the layout values; subclasses call it first, then add their views.
    virtual void rebuildContent();

    double widthContent() const { return frame().size.width - 23; }
    void setBoardStyle(int8_t style);
    int8_t boardStyle() const { return boardStyle_; }
    bool isHLight() const { return isHLight_; }
    void setIsHLight(bool on);

    // A line in the separator colour; with `span` moved into the middle of a 5-point gap.
    void drawLine(pf::CGRect rect, bool span);
    // The fish of the message's media (with its name above when asked); returns the y below.
    double drawFish(bool showName);

    // The action button.
    void actionClick(pf::UIControl& button);
    void actionStart(pf::UIControl& button, const std::any& config);
    void updateActionBtnStyle(pf::UIButton& button, bool canOpr);

    // Gestures.
    void handleSingleTap();
    void handleDoubleTap();
    void handleLongPress(pf::UIGestureRecognizer& g);
    // The items the long-press menu offers now, by action name, in order.
    std::vector<TDXMenuItem> menuItems();

    // Menu actions.
    void actionTransend();
    void actionResend();
    void actionCopy();
    void actionDelete();
    void actionDeleteServer();
    void actionChangeVoiceMode();
    void actionSendFish();

    bool canBecomeFirstResponder() const override { return true; }
    bool resignFirstResponder() override;
    bool canPerformAction(const std::string& action) const override;
    void performAction(const std::string& action) override;
    bool richTextViewTouchEndRun(TDXRichTextView& view, const TDXRun& run) override;

    // A transfer percentage from the cell; only the media card shows it.
    virtual void setProgress(int64_t progress) {}
    virtual void dispose();

    std::shared_ptr<pf::UIImage> imgBackground;
    std::shared_ptr<pf::UIImage> imgMedia;
    std::shared_ptr<pf::UIButton> btnOpr;
    bool roomType = false;
    std::weak_ptr<TDXDataMsg> msg;
    std::weak_ptr<TDXData> msgReceiver;
    std::weak_ptr<TDXBoardBaseDelegate> delegate;
    std::string color_title;
    std::optional<pf::UIColor> color_desc;
    std::string color_separator;
    std::optional<pf::UIColor> color_oprdesc;
    int32_t actionClass = 0;
    std::string imgAttach;
    std::string imgCell_bg;
    std::optional<pf::UIColor> color_action_bg;
    uint32_t action_Boarder_Width = 0;
    std::optional<pf::UIColor> color_action_border;
    double action_Corner = 0;

    // Layout values of the last rebuild.
    double deltaY = 11.5;
    double widthBoardContent = 0;
    pf::CGRect frameRightAction;

protected:
    void setup(const pf::CGRect& frame, const std::shared_ptr<TDXBoardBaseDelegate>& target,
               const TDXMsg& message, const std::shared_ptr<TDXData>& receiver);
    std::shared_ptr<TDXBoardBaseDelegate> delegateRef() const { return delegate.lock(); }
    TDXMsg message() const { return msg.lock(); }
    bool isOneToOne() const;

private:
    void stopObservingMenu();
    void handleMenuWillShow();
    void handleMenuWillHide();
    bool canSendFish(TDXDataMsg& m) const;

    int8_t boardStyle_ = 0;
    bool isHLight_ = false;
    bool needsRebuild_ = true;
    pf::ObserverToken menuShowToken_ = 0, menuHideToken_ = 0;
};
