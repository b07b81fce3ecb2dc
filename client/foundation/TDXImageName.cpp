#include "client/foundation/TDXImageName.h"

#include <mutex>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/files.h"

namespace {

const char* extOf(int8_t type) {
    switch (type) {
        case 1:
            return "jpg";
        case 3:
            return "gif";
        case 4:
            return "bmp";
        default:
            return "png";
    }
}

int scaleNumber() {
    return TDXBundle::mainScreenScale() > 2.0 ? 3 : 2;
}
std::string scaleSuffix() {
    return scaleNumber() == 3 ? "@3x" : "@2x";
}

bool tallScreenMode() {
    auto b = TDXBundle::mainScreenBounds();
    double s = TDXBundle::mainScreenScale();
    return b.width * s == 750 && b.height * s == 1334;
}

// The platform's named lookup searches the main bundle.
TDXImagePtr named(const std::string& name) {
    static std::mutex m;
    static std::string configured;
    std::string bundle = TDXBundle::mainBundlePath();
    {
        std::lock_guard g(m);
        if (configured != bundle) {
            pf::UIImage::setResourceFolders({bundle});
            pf::UIImage::clearNamedCache();
            configured = bundle;
        }
    }
    pf::UIImage::setScreenScale(TDXBundle::mainScreenScale());
    return pf::UIImage::imageNamed(name);
}

bool safeName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name.front() != '/';
}

}  // namespace

std::optional<std::string> imagePathWithName(const std::string& name, int8_t type) {
    if (!safeName(name)) return std::nullopt;
    std::string ext = extOf(type);
    for (const std::string& cand :
         {name + "@" + std::to_string(scaleNumber()) + "x", name + "@2x", name + "@3x", name}) {
        std::string p = TDXBundle::pathForResource(cand, ext);
        if (!p.empty()) return p;
    }
    return std::nullopt;
}

TDXImagePtr imageWithFileName(const std::string& name, int8_t type) {
    if (!safeName(name)) return nullptr;
    if (auto img = named(name)) return img;
    auto p = imagePathWithName(name, type);
    return p ? pf::UIImage::imageWithContentsOfFile(*p) : nullptr;
}

TDXImagePtr imageWithBundleName(const std::string& bundle, const std::string& name,
                                const std::string& categ, const std::string& ext) {
    if (!safeName(name) || !safeName(bundle)) return nullptr;
    std::string dir = TDXBundle::pathForResource(bundle, "bundle");
    if (dir.empty()) return nullptr;
    std::string path = dir + "/" + categ + "/" + name + ext + ".png";
    if (!pf::fileExists(path)) return nullptr;
    return pf::UIImage::imageWithContentsOfFile(path);
}

TDXImagePtr imageWithFileNameFullScreen(const std::string& name) {
    return imageWithBundleName("FullScreen", name, "Images",
                               tallScreenMode() ? "x@3x" : scaleSuffix());
}

TDXImagePtr imageWithFileNameIssuer(const std::string& name) {
    auto lookups = [&](const std::string& categ) -> TDXImagePtr {
        if (tallScreenMode())
            if (auto i = imageWithBundleName("Issuer", name, categ, "x@3x")) return i;
        if (auto i = imageWithBundleName("Issuer", name, categ, scaleSuffix())) return i;
        if (auto i = imageWithBundleName("Issuer", name, categ, scaleNumber() == 3 ? "@2x" : ""))
            return i;
        return imageWithBundleName("Issuer", name, categ, "");
    };
    std::string categ = TDXThemeConfig::sharedInstance().imgCagetory();
    if (auto i = lookups(categ)) return i;
    if (categ != "Images") return lookups("Images");
    return nullptr;
}

bool fileExistSuffix(const std::string& text) {
    auto dot = text.rfind('.');
    std::string last = dot == std::string::npos ? text : text.substr(dot + 1);
    for (char& c : last) c = char(std::tolower(static_cast<unsigned char>(c)));
    return last == "png" || last == "bmp" || last == "gif" || last == "jpg" || last == "jpeg";
}

TDXImagePtr imageWithFileNameOutBundle(const std::string& path, int8_t type) {
    if (path.empty()) return nullptr;
    if (fileExistSuffix(path)) {
        auto data = pf::readFile(path);
        return data ? pf::UIImage::imageWithData(
                          {reinterpret_cast<const uint8_t*>(data->data()), data->size()})
                    : nullptr;
    }
    std::string ext = extOf(type);
    for (const std::string& cand : {path + "@" + std::to_string(scaleNumber()) + "x." + ext,
                                    path + "@2x." + ext, path + "@3x." + ext, path + "." + ext}) {
        auto data = pf::readFile(cand);
        if (data && !data->empty())
            return pf::UIImage::imageWithData(
                {reinterpret_cast<const uint8_t*>(data->data()), data->size()});
    }
    auto slash = path.rfind('/');
    return named(slash == std::string::npos ? path : path.substr(slash + 1));
}

TDXImagePtr imageWithFileNameFullScreenOutBundle(const std::string& path) {
    return imageWithFileNameOutBundle(path + (tallScreenMode() ? "x@3x" : scaleSuffix()));
}

std::string bubbleImageName(int8_t direction, int8_t bubbleType, bool select) {
    static const char* kKinds[] = {"default", "white",  "pool",  "poolx",  "download",
                                   "honor",   "ticket", "poker", "pokerx", "boat"};
    const char* kind = bubbleType >= 1 && bubbleType <= 9 ? kKinds[bubbleType] : "default";
    bool out = direction != 0 || bubbleType == 3 || bubbleType == 8;
    return std::string("bubble-flat-") + (out ? "outgoing" : "incoming") + "-" + kind +
           (select ? "-sel" : "");
}

pf::UIEdgeInsets bubbleCapInsets(int8_t direction, int8_t bubbleType) {
    if (bubbleType == 3 || bubbleType == 8) return {17, 17, 13, 17};
    return direction != 0 ? pf::UIEdgeInsets{17, 17, 13, 21} : pf::UIEdgeInsets{17, 21, 13, 17};
}

TDXImagePtr makeStretchableWithStype(const pf::UIImage& image, int8_t, int8_t direction,
                                     int8_t bubbleType) {
    return image.resizableImageWithCapInsets(bubbleCapInsets(direction, bubbleType),
                                             pf::UIImageResizingMode::Stretch);
}

TDXImagePtr bubbleImageWithStype(int8_t style, int8_t direction, int8_t bubbleType, bool select) {
    std::string name = bubbleImageName(direction, bubbleType, select);
    auto img = named(name);
    if (!img && select) img = named(bubbleImageName(direction, bubbleType, false));
    return img ? makeStretchableWithStype(*img, style, direction, bubbleType) : nullptr;
}

TDXImagePtr imageStretchedWithName(const std::string& name, pf::UIEdgeInsets capInsets) {
    auto img = imageWithFileName(name);
    return img ? img->resizableImageWithCapInsets(capInsets, pf::UIImageResizingMode::Stretch)
               : nullptr;
}
