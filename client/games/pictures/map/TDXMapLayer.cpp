#include "client/games/pictures/map/TDXMapLayer.h"

#include "client/foundation/TDXThemeConfig.h"

TDXMapLayer::TDXMapLayer(const TDXPictureMapElementPtr& e) : element(e) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    path = element->pathScaled;
    fillColor = element->fillColor ? *element->fillColor : theme.color_Separate();

    textLayer_ = pf::CATextLayer::layer();
    // An absent title or identifier shows as an empty line.
    textLayer_->string = element->title.value_or("") + "\n" + element->identifier.value_or("");
    textLayer_->fontSize = 8;
    textLayer_->alignmentMode = pf::CATextLayerAlignmentMode::Center;
    textLayer_->foregroundColor = theme.color_Text();
    textLayer_->contentsScale = 2.0;
    textLayer_->wrapped = true;
    // A text layer's text lives in a backing of the layer's size: what wraps past the 40-point
    // band of a small region is cut off, not spread over its neighbours.
    textLayer_->masksToBounds = true;
    pf::CGRect box = element->pathScaled ? element->pathScaled->pathBoundingBox() : pf::CGRect();
    if (box.isNull()) box = pf::CGRect();
    textLayer_->frame =
        pf::CGRect(box.origin.x, box.origin.y + box.size.height * 0.5 - 20, box.size.width, 40);
    addSublayer(textLayer_);
}

TDXMapLayerPtr TDXMapLayer::layerWithElement(const TDXPictureMapElementPtr& element) {
    return std::make_shared<TDXMapLayer>(element);
}

void TDXMapLayer::setSelected(bool selected) {
    selected_ = selected;
    if (selected) {
        zPosition = 10;
        shadowOpacity = 0.5;
        shadowColor = TDXThemeConfig::sharedInstance().color_333333();
        shadowRadius = 5;
        shadowOffset = pf::CGSize{0, 0};
        // The shadow follows the outline, as a shape layer's shadow follows its content.
        shadowPath = path;
    } else {
        zPosition = 0;
        shadowOpacity = 0;
    }
    invalidate();
}
