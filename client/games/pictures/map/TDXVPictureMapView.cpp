#include "client/games/pictures/map/TDXVPictureMapView.h"

#include <algorithm>

#include "client/games/pictures/map/TDXSVG.h"

namespace {

enum : uint8_t { kTouchBegan = 1, kTouchMoved = 2, kTouchEnded = 3 };

bool contains(const std::optional<pf::UIBezierPath>& path, pf::CGPoint p) {
    return path && path->containsPoint(p);
}

}  // namespace

TDXVPictureMapView::TDXVPictureMapView(const pf::CGRect& frame) : pf::UIView(frame) {}

bool TDXVPictureMapView::isMinimum() const {
    return pictureMap_ && pictureMap_->mArrElements.size() == 1;
}

void TDXVPictureMapView::loadMap(const TDXPictureMapPtr& map) {
    showMap(map, true);
}

void TDXVPictureMapView::loadMapWithName(const std::string& name) {
    loadMap(TDXPictureMap::initWithSvg(*TDXSVG::svgWithFile(name)));
}

void TDXVPictureMapView::showMap(const TDXPictureMapPtr& map, bool recordLeft) {
    reset();
    if (recordLeft && pictureMap_ && !isMinimum()) mArrMapHis.push_back(pictureMap_);
    pictureMap_ = map;
    if (!map) return;
    const pf::CGRect& mb = map->bounds();
    pf::CGRect f = frame();
    float s = std::min(static_cast<float>(f.size.width) / static_cast<float>(mb.size.width),
                       static_cast<float>(f.size.height) / static_cast<float>(mb.size.height));
    // Fitted from the top left corner, keeping proportions.
    pf::CGAffineTransform fit = pf::CGAffineTransform::makeTranslation(-mb.origin.x, -mb.origin.y)
                                    .concat(pf::CGAffineTransform::makeScale(s, s));
    for (const auto& element : map->mArrElements) {
        if (element->identifier && *element->identifier == "China") {
            if (auto asia = map->elementWithIdentity("Asia")) asia->addSubElement(element);
        }
        pf::UIBezierPath scaled = element->pathOriginal.value_or(pf::UIBezierPath());
        scaled.applyTransform(fit);
        element->pathScaled = scaled;
        scaledPaths_.push_back(scaled);
        auto layer = TDXMapLayer::layerWithElement(element);
        layer->frame = pf::CGRect(0, 0, f.size.width, f.size.height);
        layer->strokeColor = element->strokeColor;
        layer->lineWidth = element->strokeWidth;
        layer->textLayer()->fontSize = 13;
        this->layer().addSublayer(layer);
        mArrLayer.push_back(layer);
    }
    setNeedsDisplay();
}

void TDXVPictureMapView::reset() {
    for (auto& layer : mArrLayer) layer->removeFromSuperlayer();
    mArrLayer.clear();
    scaledPaths_.clear();
    setNeedsDisplay();
}

void TDXVPictureMapView::popMap() {
    if (mArrMapHis.empty()) return;
    auto self = std::static_pointer_cast<TDXVPictureMapView>(shared_from_this());
    std::weak_ptr<TDXVPictureMapView> weak = self;
    setUserInteractionEnabled(false);
    pf::UIView::animate(
        0.25,
        [self] {
            self->setTransform(pf::CGAffineTransform::makeScale(5, 5));
            self->setAlpha(0);
        },
        [weak](bool) {
            auto view = weak.lock();
            if (!view) return;
            view->reset();
            view->setAlpha(1);
            view->setTransform(pf::CGAffineTransform{});
            if (!view->mArrMapHis.empty()) {
                auto back = view->mArrMapHis.back();
                view->showMap(back, false);
                view->mArrMapHis.pop_back();
            }
            view->setUserInteractionEnabled(true);
        });
}

void TDXVPictureMapView::popToRootMap() {
    if (mArrMapHis.empty()) return;
    auto root = mArrMapHis.front();
    loadMap(root);
    mArrMapHis.clear();
}

void TDXVPictureMapView::deselectFirstSelected() {
    for (auto& layer : mArrLayer) {
        if (layer->isSelected()) {
            layer->setSelected(false);
            break;
        }
    }
    setNeedsDisplay();
}

void TDXVPictureMapView::handleTouches(const pf::UITouchSet& touches, uint8_t status) {
    if (touches.empty() || !pictureMap_) return;
    pf::CGPoint p = touches.front()->locationInView(this);
    const auto& elements = pictureMap_->mArrElements;
    size_t hit = elements.size();
    for (size_t i = 0; i < elements.size() && i < mArrLayer.size(); ++i) {
        if (contains(elements[i]->pathScaled, p)) {
            hit = i;
            break;
        }
    }
    if (hit == elements.size()) {
        if (status == kTouchMoved) deselectFirstSelected();
        return;
    }
    const auto& element = elements[hit];
    TDXMapLayerPtr layer = mArrLayer[hit];
    TDXPictureMapElementPtr target = element;
    if (element->subElements && !element->subElements->empty()) {
        const auto& last = element->subElements->back();
        if (contains(last->pathScaled, p)) {
            auto at = std::find(elements.begin(), elements.end(), last);
            if (at != elements.end() &&
                static_cast<size_t>(at - elements.begin()) < mArrLayer.size()) {
                layer = mArrLayer[at - elements.begin()];
                target = last;
            }
        }
    }
    if (!layer->isSelected() && element->canReciveTouch) {
        deselectFirstSelected();
        layer->setSelected(true);
        setNeedsDisplay();
    } else if (!layer->isSelected()) {
        return;
    }
    if (status == kTouchEnded && clickHandler_) clickHandler_(target, layer);
}

void TDXVPictureMapView::touchesBegan(const pf::UITouchSet& touches, pf::UIEvent*) {
    handleTouches(touches, kTouchBegan);
}

void TDXVPictureMapView::touchesMoved(const pf::UITouchSet& touches, pf::UIEvent*) {
    handleTouches(touches, kTouchMoved);
}

void TDXVPictureMapView::touchesEnded(const pf::UITouchSet& touches, pf::UIEvent*) {
    handleTouches(touches, kTouchEnded);
}

void TDXVPictureMapView::touchesCancelled(const pf::UITouchSet&, pf::UIEvent*) {
    deselectFirstSelected();
}
