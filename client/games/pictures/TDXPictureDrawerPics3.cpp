// Placeholders until these pictures are drawn: each draws nothing.
#include "client/games/pictures/TDXPictureDrawer.h"

TDXPictureImage TDXPictureDrawer::drawBaiyuan() const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawTreeDiagram() const {
    return nullptr;
}
void TDXPictureDrawer::drawBranchWithPoints(pf::CGPoint*, int32_t) const {}
TDXPictureImage TDXPictureDrawer::drawBaihengDiagram() const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawBaiheng() const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawEightangle(pf::CGSize) const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawBaifen() const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawBaiyang() const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::wordDataWithImage(const Image&, const std::string&,
                                                    const pf::UIColor&) const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawTasteDiagram() const {
    return nullptr;
}
TDXPictureImage TDXPictureDrawer::drawHeaderWithType(int64_t, int64_t) const {
    return nullptr;
}
