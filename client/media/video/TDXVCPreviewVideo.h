// The screen after a recording: plays the exported film (not by itself, not in a loop), saves
// it to the photo album, sends it, or throws the recording away after asking.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/shell/TDXViewController.h"
#include "platform/base/notification.h"

namespace pf {
class AVPlayer;
class AVPlayerLayer;
class UIButton;
class UIControl;
class UIImage;
}  // namespace pf

// A recorded film handed on: its path, first picture, length in seconds and size in bytes.
using TDXRecordedVideoBlock = std::function<void(
    const std::string& path, std::shared_ptr<pf::UIImage> thumb, double duration, uint64_t size)>;

class TDXVCPreviewVideo : public TDXViewController {
public:
    // Set before the screen loads.
    std::string videoPath;
    TDXRecordedVideoBlock block;

    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;

    void playClick(pf::UIControl&);
    void tapClick();
    void playbackFinished();
    void saveClick(pf::UIControl&);
    void sendClick(pf::UIControl&);
    void dismissClick();
    void alertClickedButtonAtIndex(int64_t index);

    pf::UIView* preview() const { return preview_.get(); }
    pf::AVPlayer* player() const { return player_.get(); }
    pf::UIButton* btnPlay() const { return btnPlay_.get(); }
    pf::UIButton* btnSave() const { return btnSave_.get(); }
    pf::UIButton* btnSend() const { return btnSend_.get(); }

private:
    void addNotification();
    void removeNotification();
    void closeStack();

    std::shared_ptr<pf::UIView> preview_;
    std::shared_ptr<pf::AVPlayer> player_;
    std::shared_ptr<pf::AVPlayerLayer> layer_;
    std::shared_ptr<pf::UIButton> btnPlay_, btnSave_, btnSend_;
    pf::ObserverToken endToken_ = 0;
};
