#include "client/feeds/centre/TDXCentreDraw.h"

#include "platform/graphics/context.h"

namespace TDXCentreDraw {

std::shared_ptr<pf::UIImage> mirrored(const std::shared_ptr<pf::UIImage>& img, bool horizontally) {
    if (!img) return nullptr;
    const pf::CGSize size = img->size();
    pf::UIGraphicsBeginImageContextWithOptions(size, false, img->scale());
    std::shared_ptr<pf::UIImage> out;
    if (pf::CGContext* ctx = pf::UIGraphicsGetCurrentContext()) {
        if (horizontally) {
            ctx->translateCTM(size.width, 0);
            ctx->scaleCTM(-1, 1);
        } else {
            ctx->translateCTM(0, size.height);
            ctx->scaleCTM(1, -1);
        }
        img->drawInRect(*ctx, pf::CGRect{{0, 0}, size});
        out = pf::UIGraphicsGetImageFromCurrentImageContext();
    }
    pf::UIGraphicsEndImageContext();
    return out;
}

}  // namespace TDXCentreDraw
