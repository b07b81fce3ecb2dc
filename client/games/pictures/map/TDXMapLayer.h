// The shape layer that shows one map element in the map view: its scaled outline filled in
// its colour, a centred two-line text (title and identifier), and a raised, shadowed look
// while selected.
#pragma once

#include <memory>

#include "client/games/pictures/map/TDXPictureMapElement.h"
#include "platform/ui/CALayer.h"

class TDXMapLayer;
using TDXMapLayerPtr = std::shared_ptr<TDXMapLayer>;

class TDXMapLayer : public pf::CAShapeLayer {
public:
    // REQUIRES: the element's pathScaled is set (the map view sets it first).
    explicit TDXMapLayer(const TDXPictureMapElementPtr& element);
    static TDXMapLayerPtr layerWithElement(const TDXPictureMapElementPtr& element);

    TDXPictureMapElementPtr element;
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    const std::shared_ptr<pf::CATextLayer>& textLayer() const { return textLayer_; }

private:
    bool selected_ = false;
    std::shared_ptr<pf::CATextLayer> textLayer_;
};
