#include "client/messages/chat/TDXVDocumentButton.h"

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"

TDXVDocumentButton::TDXVDocumentButton(const pf::CGRect& frame) : pf::UIButton(frame) {
    auto& t = TDXThemeConfig::sharedInstance();
    const pf::CGRect b = bounds();
    maskLayer = pf::CAShapeLayer::layer();
    maskLayer->frame = b;
    maskLayer->path = pf::UIBezierPath::bezierPathWithRect(b);
    maskLayer->fillColor = t.color_d7d7d7();
    maskLayer->hidden = true;
    layer().addSublayer(maskLayer);
    titleLayer = pf::CATextLayer::layer();
    titleLayer->frame = pf::CGRect(0, 10, frame.size.width, 20);
    titleLayer->fontSize = t.fontSize_17();
    titleLayer->alignmentMode = pf::CATextLayerAlignmentMode::Center;
    titleLayer->truncationMode = pf::CATextLayerTruncationMode::Middle;
    titleLayer->foregroundColor = t.color_ffffff();
    titleLayer->contentsScale = TDXBundle::mainScreenScale();
    layer().addSublayer(titleLayer);
}

void TDXVDocumentButton::setDocumentTitle(const std::string& title) {
    titleLayer->string = title;
    setAccessibilityLabel(title);
    titleLayer->invalidate();
}

void TDXVDocumentButton::setDocumentTitleColor(const pf::UIColor& color, unsigned state) {
    if (state == 0) {
        colorNormal = color;
        titleLayer->foregroundColor = color;
    } else {
        colorSelected = color;
    }
}

void TDXVDocumentButton::setSelected(bool on) {
    pf::UIButton::setSelected(on);
    const auto& c = on ? colorSelected : colorNormal;
    if (c) titleLayer->foregroundColor = *c;
}

void TDXVDocumentButton::setProgress(double percent) {
    const pf::CGRect b = bounds();
    const double done = frame().size.width * percent / 100;
    maskLayer->path = pf::UIBezierPath::bezierPathWithRect(
        {done, b.origin.y, b.size.width - done, b.size.height});
    maskLayer->invalidate();
}
