// The brief page of a room seen from outside (a scanned or listed room): its icon, name and
// member count, and one button that enters a free-entry room at once or applies to join any
// other room with a short message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXViewController.h"

class TDXRichTextView;
class TDXVCEditMultiLine;
namespace pf {
class UIButton;
class UIImageView;
class UILabel;
}  // namespace pf

class TDXVCRoomBrief : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCRoomBrief";
    // The status of an application that now waits for the owner's approval, and of a user who
    // is already a member.
    static constexpr int32_t kStatusWaiting = 1410;
    static constexpr int32_t kStatusAlreadyMember = 1424;
    static constexpr uint32_t kMaxApplication = 40;
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    void btnApplyClick();
    // Sends the application with the text the editor handed over.
    void apply(const std::string& text, const std::weak_ptr<TDXVCEditMultiLine>& editor);
    // The stack's first screen, then `vc`: the page and whatever opened it leave the stack.
    void pushToChatVC(const std::shared_ptr<pf::UIViewController>& vc);

    std::shared_ptr<TDXDataRoom> dataRoom;
    pf::UIImageView* iconRoom() const { return iconRoom_.lock().get(); }
    TDXRichTextView* txtRoomName() const { return txtRoomName_.lock().get(); }
    pf::UILabel* labMemberCount() const { return labMemberCount_.lock().get(); }
    pf::UIButton* btn() const { return btn_.lock().get(); }

private:
    std::shared_ptr<TDXVCRoomBrief> me() {
        return std::static_pointer_cast<TDXVCRoomBrief>(sharedController());
    }

    std::weak_ptr<pf::UIImageView> iconRoom_;
    std::weak_ptr<TDXRichTextView> txtRoomName_;
    std::weak_ptr<pf::UILabel> labMemberCount_;
    std::weak_ptr<pf::UIButton> btn_;
};
