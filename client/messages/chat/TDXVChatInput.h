// The chat's input bar as the conversation screen sees it: its delegate protocol and the least
// of the bar (a text field and a send button at the bottom). The full bar with stickers, voice
// and the "more" panel takes this interface over.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIControl.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"

class TDXData;

// A mention entry of the bar: "code" (uint64_t), "nickName", "desc" (std::string) and
// "isPrivate" (bool).
using TDXChatMention = std::map<std::string, std::any>;

class TDXVChatInputDelegate {
public:
    virtual ~TDXVChatInputDelegate() = default;
    virtual void chatInputSendText(const std::string& text,
                                   const std::vector<TDXChatMention>& config) = 0;
    virtual void chatInputSendAudio(const std::string& path, double durationMs) {}
    virtual void chatInputHeightChanged(double heightChanged) {}
};

class TDXVChatInput : public pf::UIView {
public:
    static constexpr double kHeight = 48;
    // Layout types: 1 chat, 4 family, 5 file transfer.
    static std::shared_ptr<TDXVChatInput> initWithType(
        uint8_t type, const std::shared_ptr<TDXVChatInputDelegate>& target, double width,
        double bottom);

    uint8_t type() const { return type_; }
    bool isChatRoom = false;
    bool isFamily = false;
    std::shared_ptr<TDXData> receiver;
    void setWillDisapear(bool on) { willDisapear_ = on; }
    bool willDisapear() const { return willDisapear_; }
    // YES removes the keyboard observers; NO installs them again.
    void keyboardNotifierRemove(bool remove) { observing_ = !remove; }
    bool isObservingKeyboard() const { return observing_; }
    // The bar stands above its resting place (a keyboard is up).
    bool isDisp() const;
    int8_t curInputType() const { return 0; }
    double deltaH() const { return frame().size.height - kHeight; }
    void hideKeyBoard(bool animated);
    bool becomeFirstResponder() override;
    void cleanSelf();

    pf::UITextField* textField() const { return field_.get(); }
    pf::UIButton* btnSend() const { return send_.get(); }

private:
    void setupViews();
    void sendClicked(pf::UIControl&);

    uint8_t type_ = 1;
    bool willDisapear_ = false;
    bool observing_ = true;
    std::weak_ptr<TDXVChatInputDelegate> target_;
    std::shared_ptr<pf::UITextField> field_;
    std::shared_ptr<pf::UIButton> send_;
};
