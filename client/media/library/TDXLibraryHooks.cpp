#include "client/media/library/TDXLibraryHooks.h"

#include <memory>
#include <optional>

#include "client/media/browser/TDXVCImageBrowser.h"
#include "client/media/library/TDXPhotoModel.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "platform/media/photos/ALAssetsLibrary.h"

namespace TDXLibraryHooks {

void install() {
    TDXVCImageBrowser::pickedCopyReader() = [](const std::shared_ptr<TDXData>& element)
        -> std::optional<TDXVCImageBrowser::PickedCopy> {
        auto info = std::dynamic_pointer_cast<TDXDataPhotoInfo>(element);
        if (!info) return std::nullopt;
        TDXVCImageBrowser::PickedCopy copy{info->fullPath, info->thumb, nullptr};
        // The browser's pages show library items through the older interface over the same
        // library.
        if (info->asset)
            copy.asset = std::make_shared<pf::ALAsset>(
                &TDXPhotoPickerManager::shareManager().library(), *info->asset);
        return copy;
    };
}

}  // namespace TDXLibraryHooks
