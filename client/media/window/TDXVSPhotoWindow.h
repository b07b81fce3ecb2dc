// The picker window: a transparent window just below the status bar whose root is the library
// photo picker sheet. A screen that wants pictures makes it with its options, becomes its
// delegate and shows it; the outcome comes back once, as the picked copies or nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/media/library/TDXPhotoModel.h"
#include "platform/ui/UIWindow.h"

class TDXSPhotoPicker;
class TDXVSPhotoWindow;

class TDXVSPhotoWindowDelegate {
public:
    virtual ~TDXVSPhotoWindowDelegate() = default;
    // The picked copies, or nothing when the user cancelled.
    virtual void photoWindowSendImages(
        TDXVSPhotoWindow& window,
        const std::optional<std::vector<std::shared_ptr<TDXDataPhotoInfo>>>& images) = 0;
};

class TDXVSPhotoWindow : public pf::UIWindow {
public:
    // `imagePath` empty: the temp-select folder. With `isCleanFolder` that folder is emptied.
    static std::shared_ptr<TDXVSPhotoWindow> initWithCutType(uint8_t cutType, bool isPickVideo,
                                                             int64_t maxSelect,
                                                             const std::string& imagePath,
                                                             bool isAllowMulSel,
                                                             bool isCleanFolder);
    // Nine pictures into the emptied temp-select folder, several at a time, no crop.
    static std::shared_ptr<TDXVSPhotoWindow> init();
    // Empties `folder` (empty: the temp-select folder); false when it could not be removed.
    static bool cleanFolder(const std::string& folder);

    TDXVSPhotoWindow();
    // Takes the picker off the window.
    void dismiss();

    void setCutType(uint8_t v);
    void setIsPickVideo(bool v);
    void setIsAllowMulSel(bool v);
    void setMaxSelCount(int64_t v);
    void setMaxImageShowInPicker(int64_t v);
    void setImagePath(const std::string& v);
    void setIsCleanFolder(bool v) { isCleanFolder_ = v; }
    // Null is ignored: the delegate held before stays.
    void setDelegate(const std::shared_ptr<TDXVSPhotoWindowDelegate>& d);

    uint8_t cutType() const { return cutType_; }
    bool isPickVideo() const { return isPickVideo_; }
    bool isAllowMulSel() const { return isAllowMulSel_; }
    bool isCleanFolder() const { return isCleanFolder_; }
    int64_t maxSelCount() const { return maxSelCount_; }
    int64_t maxImageShowInPicker() const { return maxImageShowInPicker_; }
    const std::string& imagePath() const { return imagePath_; }
    std::shared_ptr<TDXVSPhotoWindowDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<TDXSPhotoPicker>& picker() const { return picker_; }

private:
    void installHandlers();
    void report(const std::optional<std::vector<std::shared_ptr<TDXDataPhotoInfo>>>& images);

    bool isPickVideo_ = false;
    bool isAllowMulSel_ = false;
    uint8_t cutType_ = 0;
    bool isCleanFolder_ = false;
    std::weak_ptr<TDXVSPhotoWindowDelegate> delegate_;
    int64_t maxSelCount_ = 0;
    std::string imagePath_;
    int64_t maxImageShowInPicker_ = 0;
    std::shared_ptr<TDXSPhotoPicker> picker_;
    bool reported_ = false;
};
