// Converts a video file to an MPEG-4 film (H.264 and AAC) at a medium or a low preset, off
// the main thread. The film appears at the output path only once it is complete.
//
//   auto session = pf::AVAssetExportSession::exportSessionWithAsset(asset, Preset::Medium);
//   session->outputURL = folder + "/film.mp4";
//   session->exportAsynchronously([session] { if (session->status() == Status::Completed) ... });
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pf {

class AVURLAsset;

enum class AVAssetExportPreset {
    MediumQuality,  // fits in 480x360, stereo 44.1 kHz
    LowQuality,     // fits in 192x144, mono 22.05 kHz
};

enum class AVAssetExportSessionStatus { Unknown, Waiting, Exporting, Completed, Failed, Cancelled };

class AVAssetExportSession : public std::enable_shared_from_this<AVAssetExportSession> {
public:
    using Preset = AVAssetExportPreset;
    using Status = AVAssetExportSessionStatus;

    // Both presets for a playable asset; none for one that cannot be played.
    static std::vector<Preset> exportPresetsCompatibleWithAsset(const AVURLAsset& asset);
    // Null when the preset is not compatible with the asset.
    static std::shared_ptr<AVAssetExportSession> exportSessionWithAsset(
        std::shared_ptr<AVURLAsset> asset, Preset preset);

    std::string outputURL;  // a path; must not exist yet
    std::string outputFileType = "public.mpeg-4";

    // Runs the export on a global queue and calls `done` there when it has ended, whatever
    // the outcome (status() and error() tell).
    void exportAsynchronously(std::function<void()> done);
    // The same, on the calling thread. Returns status() == Completed.
    bool exportNow();
    // Stops an export under way; it ends Cancelled and leaves nothing at the output path.
    void cancelExport();

    Status status() const;
    std::string error() const;
    float progress() const { return progress_.load(); }

    AVAssetExportSession(std::shared_ptr<AVURLAsset> asset, Preset preset);

private:
    void setStatus(Status s, std::string error = {});
    bool run();

    std::shared_ptr<AVURLAsset> asset_;
    Preset preset_;
    mutable std::mutex mutex_;
    Status status_ = Status::Unknown;
    std::string error_;
    std::atomic<bool> cancelled_{false};
    std::atomic<float> progress_{0};
};

}  // namespace pf
