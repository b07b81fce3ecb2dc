// The card a link is previewed on before it is sent, in a chat or a circle post: the page's
// title (a loading text with a spinner until there is one), its picture and description, and
// cancel and send buttons; send acts only once the preview is in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace pf {
class UIView;
}
class TDXDataMedia;

namespace TDXLinkCard {

// View tags of the card's parts.
enum : int64_t {
    kTitle = 1001,
    kIcon = 1002,
    kDesc = 1003,
    kCancel = 1004,
    kSend = 1005,
    kSpinner = 10002
};

using ButtonBlock = std::function<void(int64_t tag)>;

// A card 270 points wide for the link media; `pressed` hears the buttons that act.
std::shared_ptr<pf::UIView> make(const TDXDataMedia* media, ButtonBlock pressed);
// Shows the preview now in the media ("链接" without a title) and lets send act.
void fill(pf::UIView& card, const TDXDataMedia& media, ButtonBlock pressed);

}  // namespace TDXLinkCard
