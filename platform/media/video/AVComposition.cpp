#include "platform/media/video/AVComposition.h"

#include <algorithm>

#include "platform/media/video/Mp4Writer.h"
#include "platform/media/video/av_internal.h"

namespace pf {

bool AVComposition::joinFilms(const std::vector<std::string>& inputs, const std::string& output,
                              std::string& error) {
    av::quietLogs();
    if (inputs.empty()) {
        error = "nothing to join";
        return false;
    }
    Mp4Writer writer;
    bool opened = false;
    for (const auto& path : inputs) {
        av::VideoReader reader;
        if (!reader.open(path, error)) return false;
        if (!opened) {
            const AVStream* st = reader.stream();
            Mp4WriterOptions o;
            o.width = st->codecpar->width;
            o.height = st->codecpar->height;
            const double fps = st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0
                                   ? av_q2d(st->avg_frame_rate)
                                   : 30;
            o.frameRate = std::clamp(fps, 1.0, 60.0);
            o.rotation = reader.rotation();
            if (!writer.open(output, o)) {
                error = writer.error();
                return false;
            }
            opened = true;
        }
        while (AVFrame* frame = reader.next())
            if (!writer.appendFrame(frame)) {
                error = writer.error();
                writer.cancel();
                return false;
            }
        if (!reader.error().empty()) {
            error = reader.error();
            writer.cancel();
            return false;
        }
    }
    if (!writer.finish()) {
        error = writer.error();
        return false;
    }
    return true;
}

}  // namespace pf
