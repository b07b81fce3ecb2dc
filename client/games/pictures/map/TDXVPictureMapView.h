// A touchable picture map: one shape layer per element, scaled to fit the view from its top
// left corner. A touch selects the element under the finger; lifting on it reports the
// element to the click handler. The owner drills down by loading other maps; the view keeps
// the maps it left and goes back one (zooming out) or to the first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/games/pictures/map/TDXMapLayer.h"
#include "client/games/pictures/map/TDXPictureMap.h"
#include "platform/ui/UIView.h"

class TDXVPictureMapView : public pf::UIView {
public:
    using ClickHandler = std::function<void(const TDXPictureMapElementPtr&, const TDXMapLayerPtr&)>;

    explicit TDXVPictureMapView(const pf::CGRect& frame);

    // A map of exactly one element (a leaf) is never kept in the history.
    bool isMinimum() const;
    uint64_t elementCount() const { return mArrLayer.size(); }
    const TDXPictureMapPtr& pictureMap() const { return pictureMap_; }
    std::vector<TDXMapLayerPtr> mArrLayer;
    std::vector<TDXPictureMapPtr> mArrMapHis;
    const std::vector<pf::UIBezierPath>& scaledPaths() const { return scaledPaths_; }
    const ClickHandler& clickHandler() const { return clickHandler_; }
    pf::CGSize mapSize;

    void loadMap(const TDXPictureMapPtr& map);
    // The map of the SVG resource of that name.
    void loadMapWithName(const std::string& name);
    void setupData(const void* data) {}
    void touchHandleUsingBlock(ClickHandler handler) { clickHandler_ = std::move(handler); }
    void popMap();
    void popToRootMap();
    void reset();

    void touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesMoved(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesEnded(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesCancelled(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    // Status 1 began, 2 moved, 3 ended.
    void handleTouches(const pf::UITouchSet& touches, uint8_t status);

private:
    void showMap(const TDXPictureMapPtr& map, bool recordLeft);
    void deselectFirstSelected();

    TDXPictureMapPtr pictureMap_;
    std::vector<pf::UIBezierPath> scaledPaths_;
    ClickHandler clickHandler_;
};
