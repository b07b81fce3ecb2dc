// The camera as the chat's pickers use it: a picture, or a film of at most a given length
// timed on the one clock, delivered as the phone's camera result (media kind, film file,
// original picture). Films go to a private folder (mkdtemp, 0700) under unique names.
//
//   pf::CameraCapture camera(pf::CameraCapture::defaultSource());
//   camera.videoMaximumDuration = 10;
//   camera.onFinish = [](const pf::CameraResult& r) { send(r.mediaURL); };
//   camera.startVideoCapture();   // ends by itself after 10 s, or at stopVideoCapture()
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/video/MediaPermission.h"
#include "platform/media/video/Mp4Writer.h"

namespace pf {

class CameraSource;
class Timer;
class UIImage;

// Media kinds of a camera result.
inline constexpr const char* kUTTypeImage = "public.image";
inline constexpr const char* kUTTypeMovie = "public.movie";

struct CameraResult {
    std::string mediaType;                   // kUTTypeImage or kUTTypeMovie
    std::shared_ptr<UIImage> originalImage;  // pictures
    std::string mediaURL;                    // films: the MPEG-4 file's path
    double duration = 0;                     // films, seconds
};

class CameraCapture {
public:
    // A camera device where one opens, otherwise the scripted test pattern.
    static std::shared_ptr<CameraSource> defaultSource();
    static bool isCameraDeviceAvailable();
    // The camera permission of the process, shared by every capture.
    static MediaPermission& permission();

    // Films are written into `folder`, or into a private folder made on first use.
    explicit CameraCapture(std::shared_ptr<CameraSource> source, std::string folder = {});
    ~CameraCapture();
    CameraCapture(const CameraCapture&) = delete;
    CameraCapture& operator=(const CameraCapture&) = delete;

    double videoMaximumDuration = 600;  // seconds
    // Results and failures arrive on the main queue.
    std::function<void(const CameraResult&)> onFinish;
    std::function<void(const std::string& error)> onFail;

    // Takes one picture. False (and onFail) when the camera is busy filming or not allowed.
    bool takePicture();
    // A film ends at videoMaximumDuration on the clock, at stopVideoCapture(), or failed
    // (onFail, nothing kept) when the camera stops giving pictures.
    bool startVideoCapture();
    // Ends the film now; its result follows.
    void stopVideoCapture();
    bool isCapturingVideo() const { return writer_ != nullptr; }

    // The live picture: every picture the camera gives, on the main queue, while the preview
    // runs (pulled at the source's rate) and while filming (the film's own pictures).
    std::function<void(const std::shared_ptr<UIImage>&)> onPreview;
    // False when the camera is not allowed or does not start; films and pictures taken
    // meanwhile keep the preview going.
    bool startPreview();
    void stopPreview();
    bool isPreviewing() const { return previewTimer_ != nullptr; }
    const std::string& folder() const { return folder_; }

private:
    bool ready(std::string& error);
    void tick();
    void previewTick();
    void finishFilm(std::string error);
    void fail(std::string error);

    std::shared_ptr<CameraSource> source_;
    std::string folder_;
    bool started_ = false;
    std::unique_ptr<Mp4Writer> writer_;
    std::shared_ptr<Timer> timer_;
    std::shared_ptr<Timer> previewTimer_;
    std::string filmPath_;
    int64_t maxFrames_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pf
