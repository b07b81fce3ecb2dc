// Pieces the newer account screens build alike: input fields, white form rows with their
// separator lines, the SMS-code button and the wide action button.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIControl.h"
#include "platform/ui/UITextField.h"

namespace TDXAccountViews {

// The accent colour of the newer account screens.
pf::UIColor tint();
// A field in the system font of 16: no autocorrection or capitalisation, a clear button while
// editing, vertically centred, with a light placeholder.
std::shared_ptr<pf::UITextField> field(const pf::CGRect& frame, const std::string& placeholder);
// A white row with lines along its top and bottom edges.
std::shared_ptr<pf::UIView> row(const pf::CGRect& frame);
// "获取": the tint when it can be tapped, grey while it waits or counts down.
std::shared_ptr<pf::UIButton> codeButton(const pf::CGRect& frame);
// A 40-point action button: white title on the tint, grey when pressed or disabled.
std::shared_ptr<pf::UIButton> actionButton(const pf::CGRect& frame, const std::string& title);
// A white row with a label of 60 points ("昵称", "密码") and a field filling the rest; `topLine`
// draws the upper separator too. The field is returned.
std::shared_ptr<pf::UITextField> labeledRow(pf::UIView& parent, double y, const std::string& label,
                                            const std::string& placeholder, bool topLine);
// The rule text under a form: at least 20 points high, as many lines as it needs.
std::shared_ptr<pf::UIView> ruleLabel(pf::UIView& parent, double y, const std::string& text);
// A password in the rules of the account screens, or the message that refuses it.
std::optional<std::string> passwordProblem(const std::string& password);
// Strips the prefixes a mainland number may be pasted with, once, from the start.
std::string stripCountryPrefix(const std::string& text);
// An optional white-space lead, an optional sign, then only digits, at least one.
bool readsAsInteger(const std::string& text);

}  // namespace TDXAccountViews
