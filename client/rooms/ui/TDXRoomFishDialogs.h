// The two fish dialogs of a room's settings: the bubble-fish amount managers set (grams per
// message, 1 to 255) and a member's donation to the room's public account (1 to 99999 grams).
// The limits live here so the dialogs and their tests read the same rules.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pf {
class UITextField;
class UILabel;
class UIView;
}  // namespace pf

namespace TDXRoomFishDialogs {

constexpr uint32_t kBubbleFishMax = 255;
constexpr uint32_t kDonationMax = 99999;
constexpr int64_t kDonateFieldTag = 10001;

// Whether the field's text followed by the typed characters still reads as at most 255.
bool bubbleFishAccepts(const std::string& current, const std::string& typed);
// The grams of a confirmed bubble-fish entry, or the text that refuses it.
struct Checked {
    uint32_t grams = 0;
    std::optional<std::string> refusal;
};
Checked checkBubbleFish(const std::string& text);
Checked checkDonation(const std::string& text);

// The bubble-fish panel: a title, the number field with its unit; the field is returned too.
std::shared_ptr<pf::UIView> bubbleFishPanel(std::shared_ptr<pf::UITextField>& field);
// The donation panel: the title, the balance line, the number field and the "捐鱼" button.
struct DonatePanel {
    std::shared_ptr<pf::UIView> view;
    std::shared_ptr<pf::UILabel> balance;
    std::shared_ptr<pf::UITextField> field;
};
DonatePanel donatePanel(std::function<void()> donateTapped);
// Fills the balance line: the grams left, or the failure text when they are unknown.
void showBalance(pf::UILabel& label, std::optional<uint64_t> grams);

}  // namespace TDXRoomFishDialogs
