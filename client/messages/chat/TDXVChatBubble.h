// The view behind one message's card in a chat row: the picture of an image, video or location
// message clipped to the bubble outline, the pill of a notice line styled from the info view's
// cache entries, or a stretchable bubble for every other message. It starts the download of a
// missing picture and tells its delegate (the cell) when the picture has arrived.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "client/messages/model/TDXDataMsg.h"
#include "platform/graphics/bezier_path.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIView.h"

namespace pf {
class UIImage;
}

class TDXVChatBubbleDelegate {
public:
    virtual ~TDXVChatBubbleDelegate() = default;
    // The bubble's picture finished loading.
    virtual void needUpdate() {}
};

// The bubble outline as a mask, with its thin border on top of the masked picture.
class TDXMaskLayer : public pf::CAShapeLayer {
public:
    // 0: an incoming message, arrow on the left; 1: outgoing, arrow on the right.
    void setFrame(const pf::CGRect& rect, uint64_t direction);
    void initSubLayers();
    static pf::UIBezierPath outline(double w, double h, uint64_t direction);

    std::shared_ptr<pf::CAShapeLayer> borderLayer;
    uint64_t layerDirection = 0;
};

class TDXVChatBubble : public pf::UIView {
public:
    static std::shared_ptr<TDXVChatBubble> initWithTarget(
        const std::shared_ptr<TDXVChatBubbleDelegate>& target);
    ~TDXVChatBubble() override;

    void updateWidthMsg(const TDXMsg& msg, const std::shared_ptr<TDXData>& receiver);
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;
    bool isHLight() const { return isHLight_; }
    void setIsHLight(bool on);

    // The bubble kind of a message (its picture family); -1 for the invisible boat-race bubble.
    static int8_t bubbleKind(const TDXDataMsg& msg);
    // The picture of a picture-like message now, or null; starts a missing download.
    std::shared_ptr<pf::UIImage> findPicture(TDXDataMsg& msg);
    // The static-map picture of a location, as the map layer provides it (unset until the map
    // layer installs it: the location then shows the default picture).
    using MapPicture =
        std::function<void(int32_t lon, int32_t lat, std::function<void(std::optional<TDXBytes>)>)>;
    static MapPicture& mapPicture();

    // The mask installed by the last draw of a picture-like message, or null.
    std::shared_ptr<TDXMaskLayer> maskLayer() const;
    // Fill of the notice pill now (for tests of the highlight and the blink).
    pf::UIColor pillFill() const;
    int64_t lightCount() const { return lightCount_; }
    // What the last draw drew: 0 nothing, 1 picture, 2 notice pill, 3 bubble image.
    int lastDrawKind() const { return lastDrawKind_; }
    // Side of the centred icon of the last picture draw while a pull ran, else 0.
    double lastPullIconSide() const { return lastPullIconSide_; }
    bool lastDrawBlurred() const { return lastBlurred_; }

    std::weak_ptr<TDXDataMsg> msg;
    std::weak_ptr<TDXData> receiver;
    std::weak_ptr<TDXVChatBubbleDelegate> delegate;

private:
    void drawSpecialMedia(pf::CGContext& ctx, const pf::CGRect& rect,
                          const std::shared_ptr<pf::UIImage>& image, bool cover, TDXDataMsg& m);
    void drawInfo(pf::CGContext& ctx, const pf::CGRect& rect);
    void drawSpecialInfo(pf::CGContext& ctx, const pf::CGRect& rect);
    void drawBubbleImage(pf::CGContext& ctx, const pf::CGRect& rect, TDXDataMsg& m);
    void updateBG(pf::CGContext& ctx);
    void updateSpecial();
    void blinkStep(const TDXMsg& scheduled);
    void loadStyle(const TDXDataMsg& m);
    void removeMask();

    bool isHLight_ = false;
    std::optional<pf::UIColor> colorBorder_, colorBg_;
    bool hasBoarder_ = false, hasSmallBubble_ = false, hasCar_ = false, hasImage_ = false,
         isLeft_ = false;
    int32_t lineCount_ = 0;
    int64_t lightCount_ = 0;
    int lastDrawKind_ = 0;
    double lastPullIconSide_ = 0;
    bool lastBlurred_ = false;
    bool blinkScheduled_ = false;
};
