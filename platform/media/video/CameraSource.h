// Where camera pictures come from: a capture device through the FFmpeg device library
// (video4linux on the desktop) where one exists, or a script that paints each picture
// (tests, and desktops without a camera).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace pf {

class UIImage;

class CameraSource {
public:
    virtual ~CameraSource() = default;
    // Prepares the source; false with `error` set when it cannot deliver pictures.
    virtual bool start(std::string& error) = 0;
    // The next picture, upright; null with `error` set on failure.
    virtual std::shared_ptr<UIImage> nextPicture(std::string& error) = 0;
    virtual double frameRate() const = 0;
    virtual void stop() {}
};

// Pictures painted by a callback given the picture's index (0, 1, ...). A test makes the
// source fail from a given picture on.
class ScriptedCameraSource : public CameraSource {
public:
    using Painter = std::function<std::shared_ptr<UIImage>(int index)>;
    ScriptedCameraSource(Painter painter, double frameRate = 30);
    // A plain moving pattern of `width`x`height`: the desktop's stand-in camera.
    static std::shared_ptr<ScriptedCameraSource> testPattern(int width, int height);

    bool start(std::string& error) override;
    std::shared_ptr<UIImage> nextPicture(std::string& error) override;
    double frameRate() const override { return rate_; }
    void failFrom(int index, std::string error) {
        failFrom_ = index;
        failure_ = std::move(error);
    }
    void setStartError(std::string error) { startError_ = std::move(error); }
    int picturesTaken() const { return next_; }

private:
    Painter painter_;
    double rate_;
    int next_ = 0;
    int failFrom_ = -1;
    std::string failure_, startError_;
};

// A capture device ("/dev/video0") opened through libavdevice's video4linux input.
class DeviceCameraSource : public CameraSource {
public:
    explicit DeviceCameraSource(std::string device = "/dev/video0");
    ~DeviceCameraSource() override;
    // The first video device that opens, or null.
    static std::shared_ptr<DeviceCameraSource> firstAvailable();

    bool start(std::string& error) override;
    std::shared_ptr<UIImage> nextPicture(std::string& error) override;
    double frameRate() const override;
    void stop() override;

    struct Impl;

private:
    std::string device_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
