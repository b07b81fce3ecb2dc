#include "client/foundation/TDXImageThumb.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/TDXBundle.h"

namespace TDXImageThumb {
namespace {

bool tallLong(double w, double h) {
    return w > 0 && h / w >= 3.0;
}
bool wideLong(double w, double h) {
    return h > 0 && w / h >= 3.0;
}

Image scaled(const pf::UIImage& img, double w, double h) {
    return img.scaledToSize({std::max(1.0, std::round(w)), std::max(1.0, std::round(h))}, 1.0);
}

Image crop(const Image& img, double x, double y, double w, double h) {
    if (!img) return nullptr;
    auto s = img->size();
    w = std::min(w, s.width - x);
    h = std::min(h, s.height - y);
    if (w <= 0 || h <= 0) return img;
    return img->croppedToRect({x, y, w, h});
}

std::vector<uint8_t> compress(Image& current, double startQuality, size_t limitBytes, double step,
                              bool recompressResult) {
    float q = float(startQuality);
    std::vector<uint8_t> data = current->jpegData(q);
    while (data.size() > limitBytes && q > 0.1f) {
        q -= float(step);
        data = current->jpegData(std::max(0.0f, q));
        if (recompressResult && !data.empty()) {
            if (auto next = pf::UIImage::imageWithData(data)) current = next;
        }
    }
    return data;
}

}  // namespace

Image getThumbImageForOther(const pf::UIImage& img) {
    return getCenterImage(img, {162, 162});
}
Image getThumbImageForMessage(const pf::UIImage& img) {
    return getThumbImagePrivate(img, 162, 324, 486);
}
Image getThumbImageForCircle(const pf::UIImage& img) {
    return getThumbImagePrivate(img, 355, 540, 540);
}

Image getThumbImagePrivate(const pf::UIImage& img, double a, double b, double c) {
    double w = img.size().width, h = img.size().height;
    if (w <= 0 || h <= 0) return nullptr;
    if (tallLong(w, h)) return crop(scaled(img, a, h * a / w), 0, 0, a, std::min(h * a / w, c));
    if (wideLong(w, h)) return crop(scaled(img, w * a / h, a), 0, 0, std::min(w * a / h, c), a);
    if (w >= h) {
        if (h * b / w < a) return crop(scaled(img, w * a / h, a), 0, 0, b, a);
        return scaled(img, b, h * b / w);
    }
    if (w * b / h < a) return crop(scaled(img, a, h * a / w), 0, 0, a, b);
    return scaled(img, w * b / h, b);
}

pf::CGSize thumbSizeOfKind(uint8_t kind, const pf::UIImage& img) {
    double s = TDXBundle::mainScreenScale();
    switch (kind) {
        case 0:
        case 7:
            return {120, 120};
        case 3:
            return {400, 216};
        case 4:
            return img.size().width > img.size().height ? pf::CGSize{216 * s, 142 * s}
                                                        : pf::CGSize{142 * s, 216 * s};
        case 5:
            return {138, 138};
        case 6:
            return {640, 640};
        case 8:
            return {300, 300};
        case 9:
            return {200, 200};
        default:
            return {216, 216};
    }
}

Image getThumbImageByType(const pf::UIImage& img, uint8_t kind, bool flag) {
    return getThumbImageBySize(img, thumbSizeOfKind(kind, img), flag, 200);
}

Image getCenterImage(const pf::UIImage& img, pf::CGSize t) {
    double w = img.size().width, h = img.size().height;
    if (w <= 0 || h <= 0) return nullptr;
    Image s =
        w < h ? scaled(img, t.width, h * t.width / w) : scaled(img, w * t.height / h, t.height);
    if (!s) return nullptr;
    double x = 0, y = 0;
    if (h <= w)
        x = std::trunc((s->size().width - t.width) / 2);
    else
        y = std::trunc((s->size().height - t.height) / 2);
    return crop(s, std::max(0.0, x), std::max(0.0, y), t.width, t.height);
}

Image getThumbImageBySize(const pf::UIImage& img, pf::CGSize size, bool flag, int64_t maxKiB,
                          std::vector<uint8_t>* jpegOut) {
    double w = img.size().width, h = img.size().height;
    if (w <= 0 || h <= 0) return nullptr;
    Image t;
    if (flag && tallLong(w, h))
        t = crop(scaled(img, size.width, h * size.width / w), 0, 0, size.width, size.height);
    else if (flag && wideLong(w, h))
        t = crop(scaled(img, w * size.height / h, size.height), 0, 0, size.width, size.height);
    else
        t = getCenterImage(img, size);
    if (!t) return nullptr;
    size_t limit = maxKiB <= 0 ? 0 : size_t(maxKiB) * 1024 + 1023;
    auto data = compress(t, 1.0, limit, 0.1, false);
    if (data.empty()) return nullptr;
    if (jpegOut) *jpegOut = data;
    return pf::UIImage::imageWithData(data);
}

Image scaleToSize(const pf::UIImage& img, pf::CGSize size) {
    return img.scaledToSize(size, 1.0);
}
Image adaptToSize(const pf::UIImage& img, pf::CGSize size) {
    return img.scaledToSize(size, TDXBundle::mainScreenScale());
}

namespace {
Image reduce(const pf::UIImage& img, double bound, double aim) {
    double w = img.size().width, h = img.size().height;
    if (w <= bound && h <= bound) return scaled(img, w, h);
    if (w >= h && h >= aim) return scaled(img, w * aim / h, aim);
    if (w < h && w >= aim) return scaled(img, aim, h * aim / w);
    return scaled(img, w / 2, h / 2);
}
}  // namespace

Image getMediumImage(const pf::UIImage& img) {
    return reduce(img, 1334, 750);
}

std::vector<uint8_t> getMediumImageData(const pf::UIImage& img) {
    Image m = getMediumImage(img);
    return m ? compress(m, 0.8, 716800, 0.2, true) : std::vector<uint8_t>();
}

std::vector<uint8_t> getRawImageData(const pf::UIImage& img) {
    Image m = reduce(img, 2000, 2000);
    return m ? compress(m, 0.8, 3145728, 0.2, true) : std::vector<uint8_t>();
}

}  // namespace TDXImageThumb
