// The gesture lock: nine nodes in three rows of three that follow the finger, mark each node it
// passes and draw a line through them. A drawing is reported as the node indexes (0 to 8) in the
// order touched, joined with ",".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/UIView.h"

class TDXVGestureLockView;

class TDXVGestureLockViewDelegate {
public:
    virtual ~TDXVGestureLockViewDelegate() = default;
    virtual void gestureLockViewDidBegin(TDXVGestureLockView&, const std::string& passcode) {}
    virtual void gestureLockViewDidEnd(TDXVGestureLockView&, const std::string& passcode) {}
};

class TDXVGestureLockView : public pf::UIView {
public:
    explicit TDXVGestureLockView(const pf::CGRect& frame);

    std::shared_ptr<pf::UIImage> normalImage, selectedImage;
    pf::UIColor lineColor = pf::UIColor::blackColor();
    double lineWidth = 1.5;
    std::weak_ptr<TDXVGestureLockViewDelegate> delegate;

    // The centre of node i (0..8) in the view's coordinates.
    pf::CGPoint nodeCenter(int i) const;
    double nodeSide() const;
    const std::vector<int>& selected() const { return selected_; }

    void touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesMoved(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesEnded(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesCancelled(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

private:
    void follow(pf::CGPoint p);
    std::string passcode() const;

    std::vector<int> selected_;
    std::optional<pf::CGPoint> finger_;
};
