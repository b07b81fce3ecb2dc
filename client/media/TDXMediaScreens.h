// Registers the media screens that other features open by name, and the sheet those features
// open with their options and a block in the screen's parameters.
#pragma once

#include <memory>
#include <vector>

#include "client/media/picker/TDXCPhotoPicker.h"

struct TDXChatPicked;

// The picker sheet opened by name: reads "isPickImage", "maxSelectCount", "cropType" and the
// picked-items block from its parameters, and answers the rows itself: send hands the ticked
// items over as pictures or film paths, take and album open the camera and the album list.
class TDXCPhotoPickerByName : public TDXCPhotoPicker, public TDXCPhotoPickerDelegate {
public:
    TDXCPhotoPickerByName();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void didSelectMenu(TDXCPhotoPicker& picker, int64_t index,
                       const PhotoList& selectedPhotos) override;
    void didPhotoPickerSendImage(const std::shared_ptr<pf::UIImage>& image) override;

    // A ticked record as the chat sends it; false (with the message shown) for a picture
    // whose data is not on the device.
    static bool pickedFromRecord(const PhotoListCellModel& record, TDXChatPicked& out);

private:
    void deliver(const std::vector<TDXChatPicked>& picked);
    void presentOnceGone(const std::shared_ptr<pf::UIViewController>& opener,
                         const std::shared_ptr<pf::UIViewController>& vc);
    std::weak_ptr<pf::UIViewController> opener_;
};

namespace TDXMediaScreens {
void registerScreens();
}
