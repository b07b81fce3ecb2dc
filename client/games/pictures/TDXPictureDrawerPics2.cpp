// Placeholders until these pictures are drawn: each draws nothing.
#include "client/games/pictures/TDXPictureDrawer.h"

TDXPictureImage TDXPictureDrawer::drawBailuChina() const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawFullScreenPictureWithImage(const Image&) const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawRoadDiagram() const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawRoad(pf::CGSize) const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawButtonImageWithTitle(const std::string&, pf::CGSize) const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawBaigao() const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::golfData() const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawBaiqiaoDiagram() const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawBridge(bool) const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::bradgeOval() const {
    return nullptr;
}
