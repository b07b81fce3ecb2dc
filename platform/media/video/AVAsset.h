// A video file as the chat sees it: its tracks, whether it can be played, its duration,
// and its first picture shown upright.
//
//   auto asset = pf::AVURLAsset::assetWithPath(path);
//   if (!asset->isPlayable()) log(asset->error());
//   auto poster = pf::AVAssetImageGenerator::firstFrame(path);  // null + error when bad
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pf {

class UIImage;

enum class AVMediaType { Video, Audio, Other };

struct AVAssetTrack {
    AVMediaType mediaType = AVMediaType::Other;
    std::string codec;  // the FFmpeg codec name ("h264", "aac")
    int width = 0;      // stored picture size, before rotation
    int height = 0;
    int rotation = 0;        // clockwise degrees that show the picture upright
    double duration = 0;     // seconds; 0 when the file does not say
    double frameRate = 0;    // nominal pictures per second (video)
    int sampleRate = 0;      // audio
    int channels = 0;        // audio
    bool decodable = false;  // a decoder for the codec exists
};

class AVURLAsset {
public:
    // Reads the file's headers (never the whole file). A file that cannot be read gives an
    // asset with no tracks, not playable, and error() saying why.
    static std::shared_ptr<AVURLAsset> assetWithPath(const std::string& path);

    const std::string& path() const { return path_; }
    const std::vector<AVAssetTrack>& tracks() const { return tracks_; }
    std::vector<AVAssetTrack> tracksWithMediaType(AVMediaType type) const;
    // A video track that can be decoded, of a size within the limits.
    bool isPlayable() const { return playable_; }
    double duration() const { return duration_; }  // seconds
    const std::string& error() const { return error_; }

private:
    std::string path_;
    std::vector<AVAssetTrack> tracks_;
    bool playable_ = false;
    double duration_ = 0;
    std::string error_;
};

class AVAssetImageGenerator {
public:
    // The first picture of the file's video track, turned by the track's rotation so that it
    // shows upright. Null with `error` set for a file that is not a readable video.
    static std::shared_ptr<UIImage> firstFrame(const std::string& path,
                                               std::string* error = nullptr);
};

}  // namespace pf
