// A text or sticker message shown full screen over the chat: the text larger and centred
// (scrollable when taller than the screen) with its numbers, links and names still tappable, a
// sticker at one and a half times its chat size. One tap anywhere closes it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/core/TDXRichTextView.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/shell/TDXViewController.h"

namespace pf {
class UIImageView;
class UIScrollView;
}  // namespace pf

class TDXVCChatPreview : public TDXViewController, public TDXRichTextViewDelegate {
public:
    void setMsg(const TDXMsg& m) { msg = m; }
    void viewDidLoad() override;
    void setup() override;
    bool richTextViewTouchEndRun(TDXRichTextView& view, const TDXRun& run) override;
    void actionRichRun(const TDXRun& run);
    // Opens a link of the text: "http://" is put before an address without a scheme.
    void openUrl(const std::string& text);
    void actionWithCode(uint64_t code);
    // The tap that closes the preview.
    void handleTap();
    void cleanSelf() override;

    // Shown inside an alert, the preview has no navigation stack of its own: the chat screen
    // opens the pages it asks for (a link in the in-app browser, a player's page). The
    // preview closes first.
    std::function<void(const std::string& url)> onOpenUrl;
    std::function<void(uint64_t playerCode)> onOpenPlayer;

    std::weak_ptr<TDXDataMsg> msg;
    std::shared_ptr<TDXRichTextView> txtView;
    std::weak_ptr<pf::UIImageView> imgVAnimate;
    std::weak_ptr<pf::UIScrollView> scrollView;
};
