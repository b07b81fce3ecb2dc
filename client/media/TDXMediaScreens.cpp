#include "client/media/TDXMediaScreens.h"

#include <any>
#include <map>
#include <string>

#include "client/media/browser/TDXVCImageBrowser.h"
#include "client/media/picker/TDXCImagePicker.h"
#include "client/media/picker/TDXVCPhotoList.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/widgets/TDXHUD.h"
#include "platform/graphics/image.h"

TDXCPhotoPickerByName::TDXCPhotoPickerByName() {
    modalPresentationStyle = pf::UIModalPresentationStyle::OverFullScreen;
}

void TDXCPhotoPickerByName::viewDidLoad() {
    delegate = std::dynamic_pointer_cast<TDXCPhotoPickerDelegate>(sharedController());
    TDXCPhotoPicker::viewDidLoad();
}

void TDXCPhotoPickerByName::viewWillAppear(bool animated) {
    TDXCPhotoPicker::viewWillAppear(animated);
    // The rows that open the camera or the albums do so over the sheet's opener, after the
    // sheet has gone.
    if (auto* presenter = presentingViewController()) opener_ = presenter->sharedController();
}

bool TDXCPhotoPickerByName::pickedFromRecord(const PhotoListCellModel& record, TDXChatPicked& out) {
    if (!record.asset) {
        out.image = record.image;
        out.isOrigin = record.isOrigin;
        return bool(out.image);
    }
    auto rep = record.asset->defaultRepresentation();
    if (record.isVideo()) {
        if (!rep) {
            TDXHUD::showWithText(std::string("视频文件无法读取"));
            return false;
        }
        const auto& name = rep->filename();
        const auto dot = name.rfind('.');
        out.videoPath = record.asset->phAsset().localIdentifier + "&ext=" +
                        (dot == std::string::npos ? std::string("mp4") : name.substr(dot + 1));
        return true;
    }
    auto picture =
        rep ? (record.isOrigin ? rep->fullResolutionImage() : rep->fullScreenImage()) : nullptr;
    if (!picture) {
        // Never an empty picture reported as picked.
        TDXHUD::showWithText(std::string("图片未从iCloud同步"));
        return false;
    }
    out.image = picture;
    out.isOrigin = record.isOrigin;
    return true;
}

namespace {

// Hands what the album pickers return to the block the opener gave the sheet.
class PickedToBlock : public TDXPhotoListDelegate {
public:
    explicit PickedToBlock(TDXVCChat::PhotoBlock block) : block_(std::move(block)) {}
    void sendImages(const PhotoList& images) override {
        std::vector<TDXChatPicked> picked;
        for (auto& r : images) {
            TDXChatPicked one;
            if (r && TDXCPhotoPickerByName::pickedFromRecord(*r, one)) picked.push_back(one);
        }
        if (!picked.empty() && block_) block_(picked);
    }
    void sendImage(const std::shared_ptr<pf::UIImage>& image) override {
        TDXChatPicked one;
        one.image = image;
        if (image && block_) block_({one});
    }

private:
    TDXVCChat::PhotoBlock block_;
};

const char kPickedToBlockKey = 0;

// Hands what the camera took to the block the opener gave the sheet, then hides the camera.
class CameraToBlock : public pf::UIImagePickerControllerDelegate {
public:
    explicit CameraToBlock(TDXVCChat::PhotoBlock block) : block_(std::move(block)) {}
    // The camera holds its delegate weakly; the one shown keeps its receiver here.
    static std::shared_ptr<CameraToBlock>& current() {
        static auto* shown = new std::shared_ptr<CameraToBlock>();
        return *shown;
    }
    void imagePickerControllerDidFinishPickingMediaWithInfo(
        pf::UIImagePickerController&, const pf::UIImagePickerInfo& info) override {
        auto keep = current();
        TDXChatPicked one;
        if (auto it = info.find(pf::UIImagePickerControllerOriginalImage); it != info.end())
            if (auto* image = std::any_cast<std::shared_ptr<pf::UIImage>>(&it->second))
                one.image = *image;
        if (auto it = info.find(pf::UIImagePickerControllerMediaURL); it != info.end())
            if (auto* path = std::any_cast<std::string>(&it->second)) one.videoPath = *path;
        TDXCImagePicker::hidePicker(true);
        if ((one.image || !one.videoPath.empty()) && block_) block_({one});
    }
    void imagePickerControllerDidCancel(pf::UIImagePickerController&) override {
        auto keep = current();
        TDXCImagePicker::hidePicker(true);
    }

private:
    TDXVCChat::PhotoBlock block_;
};

}  // namespace

void TDXCPhotoPickerByName::presentOnceGone(const std::shared_ptr<pf::UIViewController>& opener,
                                            const std::shared_ptr<pf::UIViewController>& vc) {
    // The sheet leaves as the row is chosen; what the row opens comes up over the opener after.
    std::weak_ptr<pf::UIViewController> weak = opener;
    whenGone([weak, vc] {
        if (auto o = weak.lock()) o->presentViewController(vc, true);
    });
}

void TDXCPhotoPickerByName::deliver(const std::vector<TDXChatPicked>& picked) {
    if (!mDicParam) return;
    auto it = mDicParam->find(TDXVCChat::kPickerBlock);
    if (it == mDicParam->end()) return;
    if (auto* block = std::any_cast<TDXVCChat::PhotoBlock>(&it->second); block && *block)
        (*block)(picked);
}

void TDXCPhotoPickerByName::didSelectMenu(TDXCPhotoPicker&, int64_t index,
                                          const PhotoList& selectedPhotos) {
    if (index == 0 && !selectedPhotos.empty()) {
        std::vector<TDXChatPicked> picked;
        for (auto& r : selectedPhotos) {
            TDXChatPicked one;
            if (pickedFromRecord(*r, one)) picked.push_back(std::move(one));
        }
        if (!picked.empty()) deliver(picked);
        return;
    }
    if (index == 2) return;
    auto opener = opener_.lock();
    if (!opener) return;
    TDXVCChat::PhotoBlock block;
    if (mDicParam)
        if (auto it = mDicParam->find(TDXVCChat::kPickerBlock); it != mDicParam->end())
            if (auto* b = std::any_cast<TDXVCChat::PhotoBlock>(&it->second)) block = *b;
    if (index == 1) {
        auto bridge = std::make_shared<PickedToBlock>(block);
        auto stack = TDXVCPhotoList::albumStack(lib, isPickImage, maxSelectCount, cropType, bridge);
        // The stack keeps the bridge as long as it is shown.
        stack->view()->setAssociatedObject(&kPickedToBlockKey, bridge);
        presentOnceGone(opener, stack);
        return;
    }
    // The camera comes up once the sheet has gone, above everything.
    auto receiver = std::make_shared<CameraToBlock>(block);
    whenGone([receiver, pickImage = isPickImage] {
        CameraToBlock::current() = receiver;
        auto camera = TDXCImagePicker::sharedInstance();
        camera->setIsPickImage(pickImage);
        camera->setDelegate(receiver);
        TDXCImagePicker::showPicker(true);
    });
}

void TDXCPhotoPickerByName::didPhotoPickerSendImage(const std::shared_ptr<pf::UIImage>& image) {
    if (!image) return;
    TDXChatPicked one;
    one.image = image;
    one.isOrigin = cropType == 5;
    deliver({one});
}

namespace TDXMediaScreens {

void registerScreens() {
    TDXScreenRegistry::registerClass("TDXCPhotoPicker",
                                     [] { return std::make_shared<TDXCPhotoPickerByName>(); });
    TDXScreenRegistry::registerClass("TDXVCImageBrowser", [] {
        auto b = std::make_shared<TDXVCImageBrowser>();
        b->modalPresentationStyle = pf::UIModalPresentationStyle::OverFullScreen;
        return b;
    });
}

}  // namespace TDXMediaScreens
