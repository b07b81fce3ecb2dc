// Tiny films made at test time with the library's own writer: a picture per frame from a
// callback, optional sound, optional rotation metadata. Also a private scratch folder.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/media/video/Mp4Writer.h"
#include "platform/media/video/private_folder.h"

namespace pf::test {

struct ScratchFolder {
    std::string path = makePrivateFolder("tidemar-video-test-").value_or("");
    ~ScratchFolder() { removeTree(path); }
    std::string file(const std::string& name) const { return path + "/" + name; }
};

// Draws frame `index` into a context of the film's size.
using FramePainter = std::function<void(CGContext&, int index, CGSize size)>;

inline std::shared_ptr<UIImage> paint(int w, int h, int index, const FramePainter& painter) {
    UIGraphicsImageContext ctx(CGSize{double(w), double(h)}, true, 1);
    painter(ctx.context(), index, CGSize{double(w), double(h)});
    return ctx.image();
}

inline bool writeFilm(const std::string& path, int w, int h, int frames, double fps,
                      const FramePainter& painter, int rotation = 0, bool sound = false) {
    Mp4WriterOptions o;
    o.width = w;
    o.height = h;
    o.frameRate = fps;
    o.rotation = rotation;
    o.quality = 18;
    if (sound) {
        o.audioSampleRate = 44100;
        o.audioChannels = 1;
    }
    Mp4Writer writer;
    if (!writer.open(path, o)) return false;
    const size_t perFrame = size_t(44100 / fps);
    std::vector<float> tone(perFrame);
    for (int i = 0; i < frames; ++i) {
        if (!writer.appendImage(*paint(w, h, i, painter))) return false;
        if (sound) {
            for (size_t s = 0; s < perFrame; ++s)
                tone[s] = 0.3f * float(std::sin(2 * M_PI * 440 * double(i * perFrame + s) / 44100));
            if (!writer.appendAudio(tone.data(), tone.size())) return false;
        }
    }
    return writer.finish();
}

// Left half red, right half blue.
inline void paintHalves(CGContext& ctx, int, CGSize s) {
    ctx.setFillColor(UIColor(1, 0, 0));
    ctx.fillRect(CGRect(0, 0, s.width / 2, s.height));
    ctx.setFillColor(UIColor(0, 0, 1));
    ctx.fillRect(CGRect(s.width / 2, 0, s.width / 2, s.height));
}

// A flat grey that tells the frame's index.
inline double greyOf(int index) {
    return (20 + 22 * index) / 255.0;
}
inline void paintGrey(CGContext& ctx, int index, CGSize s) {
    ctx.setFillColor(UIColor(greyOf(index), greyOf(index), greyOf(index)));
    ctx.fillRect(CGRect(0, 0, s.width, s.height));
}
inline int indexOfGrey(const UIColor& c) {
    return int(std::lround((c.green * 255 - 20) / 22));
}

inline bool isRed(const UIColor& c) {
    return c.red > 0.7 && c.green < 0.3 && c.blue < 0.3;
}
inline bool isBlue(const UIColor& c) {
    return c.blue > 0.7 && c.red < 0.3 && c.green < 0.3;
}

}  // namespace pf::test
