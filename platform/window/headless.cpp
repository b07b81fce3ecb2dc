#include "platform/window/headless.h"

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"

namespace pf {

std::shared_ptr<UIImage> renderScreen(ScreenHost& host) {
    CGSize size = host.screenSize();
    // Opaque like a display: what no window covers is black.
    UIGraphicsImageContext ic(size, true, host.screenScale());
    host.drawScreen(ic.context(), CGRect({0, 0}, size));
    return ic.image();
}

bool renderScreenToPNG(ScreenHost& host, const std::string& path) {
    auto img = renderScreen(host);
    return img && img->writePNG(path);
}

}  // namespace pf
