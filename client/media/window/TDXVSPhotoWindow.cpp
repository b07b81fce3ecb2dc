#include "client/media/window/TDXVSPhotoWindow.h"

#include "client/foundation/TDXThemeConfig.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/media/window/TDXSPhotoPicker.h"

using namespace pf;

namespace {

std::string folderOrTempSelect(const std::string& folder) {
    return folder.empty() ? TDXThemeConfig::path_MediaTempSelect() : folder;
}

}  // namespace

TDXVSPhotoWindow::TDXVSPhotoWindow()
    : UIWindow(UIScreen::mainScreen().bounds()), picker_(std::make_shared<TDXSPhotoPicker>()) {
    auto f = UIScreen::mainScreen().bounds();
    f.origin = CGPoint{0, 0};
    setFrame(f);
    setBackgroundColor(UIColor::clearColor());
    // The status bar stays above the dimmed sheet.
    setWindowLevel(UIWindowLevelStatusBar - 1.0);
}

std::shared_ptr<TDXVSPhotoWindow> TDXVSPhotoWindow::initWithCutType(
    uint8_t cutType, bool isPickVideo, int64_t maxSelect, const std::string& imagePath,
    bool isAllowMulSel, bool isCleanFolder) {
    auto w = std::make_shared<TDXVSPhotoWindow>();
    w->setCutType(cutType);
    w->setIsPickVideo(isPickVideo);
    w->setMaxSelCount(maxSelect);
    w->setImagePath(imagePath);
    w->setIsCleanFolder(isCleanFolder);
    w->setIsAllowMulSel(isAllowMulSel);
    if (isCleanFolder) TDXPhotoPickerManager::deleteFiles(folderOrTempSelect(imagePath));
    w->installHandlers();
    w->picker_->imagePath = folderOrTempSelect(imagePath);
    w->setUserInteractionEnabled(true);
    w->setRootViewController(w->picker_);
    return w;
}

std::shared_ptr<TDXVSPhotoWindow> TDXVSPhotoWindow::init() {
    auto w = std::make_shared<TDXVSPhotoWindow>();
    const std::string folder = TDXThemeConfig::path_MediaTempSelect();
    w->setImagePath(folder);
    w->setMaxSelCount(9);
    w->setIsAllowMulSel(true);
    w->setCutType(0);
    w->setMaxImageShowInPicker(30);
    TDXPhotoPickerManager::deleteFiles(folder);
    w->setIsCleanFolder(true);
    w->installHandlers();
    w->setUserInteractionEnabled(true);
    w->setRootViewController(w->picker_);
    return w;
}

bool TDXVSPhotoWindow::cleanFolder(const std::string& folder) {
    return TDXPhotoPickerManager::deleteFiles(folderOrTempSelect(folder));
}

void TDXVSPhotoWindow::installHandlers() {
    std::weak_ptr<TDXVSPhotoWindow> weak = sharedAs<TDXVSPhotoWindow>();
    picker_->sendBlock = [weak](std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
        auto w = weak.lock();
        if (!w || !w->delegate_.lock()) return;
        // A recording that could not be handed over reports nothing picked.
        if (infos.empty())
            w->report(std::nullopt);
        else
            w->report(infos);
        if (w->cutType_ != 0) w->dismiss();
    };
    picker_->dismissBlock = [weak] {
        if (auto w = weak.lock()) w->report(std::nullopt);
    };
}

void TDXVSPhotoWindow::report(
    const std::optional<std::vector<std::shared_ptr<TDXDataPhotoInfo>>>& images) {
    // One pick calls the delegate once: the sheet's closing after a result is not a cancel.
    if (reported_) return;
    auto d = delegate_.lock();
    if (!d) return;
    reported_ = true;
    d->photoWindowSendImages(*this, images);
}

void TDXVSPhotoWindow::dismiss() {
    setRootViewController(nullptr);
    removeFromSuperview();
    setHidden(true);
}

void TDXVSPhotoWindow::setCutType(uint8_t v) {
    cutType_ = v;
    picker_->cutType = v;
}
void TDXVSPhotoWindow::setIsPickVideo(bool v) {
    isPickVideo_ = v;
    picker_->isPickVideo = v;
}
void TDXVSPhotoWindow::setIsAllowMulSel(bool v) {
    isAllowMulSel_ = v;
    picker_->isAllowMulSel = v;
}
void TDXVSPhotoWindow::setMaxSelCount(int64_t v) {
    maxSelCount_ = v;
    picker_->maxSelCount = v;
}
void TDXVSPhotoWindow::setMaxImageShowInPicker(int64_t v) {
    maxImageShowInPicker_ = v;
    picker_->maxImageShowInPicker = v;
}
void TDXVSPhotoWindow::setImagePath(const std::string& v) {
    imagePath_ = v;
    picker_->imagePath = v;
}

void TDXVSPhotoWindow::setDelegate(const std::shared_ptr<TDXVSPhotoWindowDelegate>& d) {
    if (d) delegate_ = d;
}
