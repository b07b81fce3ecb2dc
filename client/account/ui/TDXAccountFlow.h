// What the account screens share once a command has answered: handing a logged-in account to
// the app shell, looking up the account code behind a typed ID, and calling the hotline.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/account/TDXAccountTool.h"
#include "client/account/TDXLAPILogin.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXDataAccount.h"
#include "platform/ui/UIViewController.h"

namespace TDXAccountFlow {

// The account becomes the app's logged-in account, the edition settings are reloaded (when
// `reloadEdition`) and the edition's issuer record is fetched; `beforeRoot` runs when that
// fetch ends (after a failure as well), then the window switches to the logged-in root.
void finishLogin(const std::shared_ptr<TDXDataAccount>& account, std::function<void()> beforeRoot,
                 bool reloadEdition = true);

// The account code registered for an ID (0 when none or on failure) and the ID the request
// carried, so a late answer for an older ID can be told apart.
using CodeBlock = std::function<void(uint64_t code, const std::string& requestedId)>;
void getCodeWithID(const std::string& id, CodeBlock block);

// Logs the device in as a guest: refused with an alert naming the edition's app when the
// device is already bound to a formal account; otherwise the guest becomes the logged-in
// account and the window switches to the logged-in root. Messages go through the HUD.
void loginForTourism(const std::string& appName);

// Asks, with the hotline number as the alert's title, whether to call it; "呼叫" dials.
void offerHotlineCall();

// Presents the edition's terms page in a navigation controller of its own.
void presentTermsPage(pf::UIViewController& from);

// The shared alert of a refused login: the server's message and "确定".
void showRefusal(const std::string& text);

// The locked-account alert; a tap on its text reaches `delegate`, which calls the hotline.
void showLockedAlert(const std::shared_ptr<TDXRichTextViewDelegate>& delegate);

// Tells why a login was refused where every login screen tells it the same way: the lock alert
// (its text reaches `delegate`) or the refusal's text in an alert. False, showing nothing, for
// the refusals each screen answers in its own way (Abnormal and Other).
bool showLoginRefusal(TDXLoginRefusal kind, const std::string& text,
                      const std::shared_ptr<TDXRichTextViewDelegate>& delegate);

// Opens the dialler on the number when the platform can dial.
void dial(const std::string& number);

}  // namespace TDXAccountFlow

// A screen further along an account flow: the attempt it carries on and, for the phone
// verification screen, whether it serves registration (0) or password recovery (1).
class TDXAccountStep {
public:
    virtual ~TDXAccountStep() = default;
    std::shared_ptr<TDXDataAccountMode> accountMode;
    int verifyType = 0;
};
