// The notice line of a chat: a message of display kind 1 (revoke notices, room and game events,
// the history-gap placeholder) drawn as a short centred line, with an optional event icon, tap
// arrow, car-safety button and, for two room events, a companion card below. Its style and
// size are measured once per message and cached on the message for the view and the bubble.
#pragma once

#include <any>
#include <cstdint>
#include <memory>

#include "client/core/TDXRichTextView.h"
#include "client/messages/model/TDXDataMsg.h"
#include "platform/ui/UIView.h"

namespace pf {
class UIButton;
class UIControl;
}  // namespace pf

// Implemented by the chat cell.
class TDXVChatInfoDelegate {
public:
    virtual ~TDXVChatInfoDelegate() = default;
    virtual void actionWithCode(uint64_t code) {}
    virtual void actionBoard(int64_t actionType, const std::any& config) {}
    virtual void needUpdate() {}
    virtual void boardHighLightChanged(bool on) {}
    virtual void pullMsg() {}
};

class TDXVChatInfo : public pf::UIView, public TDXRichTextViewDelegate {
public:
    // Cache keys of the layout record.
    static constexpr const char* kCanTap = "CanTap";
    static constexpr const char* kCanTouch = "CanTouch";
    static constexpr const char* kHasBorder = "HasBorder";
    static constexpr const char* kHasSmallBubble = "HasSmallBubble";
    static constexpr const char* kHasCar = "HasCar";
    static constexpr const char* kHasImage = "HasImage";
    static constexpr const char* kHas4s = "Has4s";
    static constexpr const char* kColorText = "ColorText";
    static constexpr const char* kColorBorder = "ColorBorder";
    static constexpr const char* kColorBg = "ColorBg";
    static constexpr const char* kIsLeft = "IsLeft";
    static constexpr const char* kActType = "ActType";
    static constexpr const char* kOffX = "OffX";
    static constexpr const char* kLineCount = "LineCount";

    static std::shared_ptr<TDXVChatInfo> initWithTarget(
        const std::shared_ptr<TDXVChatInfoDelegate>& target);

    // The view height of the message's notice; fills the layout record on the message.
    static double needHeightForInfo(TDXDataMsg& msg, const std::shared_ptr<TDXData>& receiver);

    void updateWidthMsg(const TDXMsg& msg, const std::shared_ptr<TDXData>& receiver);
    void layoutSubviews() override;

    void handleSingleTap();
    void actionClick(pf::UIControl& button);
    bool isHLight() const { return isHLight_; }
    void setIsHLight(bool on);

    const std::shared_ptr<TDXRichTextView>& txtDesc() const { return txtDesc_; }
    int64_t actType() const { return actType_; }

    std::weak_ptr<TDXDataMsg> msg;
    std::weak_ptr<TDXData> receiver;
    std::weak_ptr<TDXVChatInfoDelegate> delegate;

private:
    void rebuild();
    void drawImage(TDXDataMsg& m);
    void drawBomb(TDXDataMsgRoom& room, double y0);
    double drawCarShop(TDXDataMsgRoom& room, double y0);
    void drawMerchant(TDXDataMsgRoom& room, double y, bool shopLine);
    std::shared_ptr<pf::UIButton> addButton(const pf::CGRect& frame, int64_t tag, pf::UIView& host);

    std::shared_ptr<TDXRichTextView> txtDesc_;
    bool isHLight_ = false;
    bool canTap_ = false, canTouch_ = false, hasBorder_ = false, hasSmallBubble_ = false,
         hasCar_ = false, hasImage_ = false, isLeft_ = true;
    int64_t actType_ = 0;
    int64_t lineCount_ = 0;
    double offX_ = 0;
    std::optional<pf::UIColor> colorText_, colorBorder_, colorBg_;
    bool needsRebuild_ = false;
};
