// Installs the player screens under the class names other features open them with, and the
// small steps the player screens share.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/core/TDXTLV.h"

class TDXData;
class TDXDataPlayer;

namespace pf {
class UIViewController;
}

namespace TDXPlayerScreens {

// Registers the player screens and serves the display texts' element pictures.
void install();

// The key under which an opener hands its record to a pushed editor.
constexpr const char* kParamData = "param_adata";

// The signature carried by an element-image answer, when it carries a picture record.
std::optional<std::string> signatureOf(const TDXBytes& answer);
// The player record under "param_adata" of a screen's parameters (or its aData).
std::shared_ptr<TDXDataPlayer> paramPlayer(const pf::UIViewController& vc);
// Creates a screen by class name with parameters (and aData) and pushes it from `from`.
std::shared_ptr<pf::UIViewController> push(pf::UIViewController& from, const std::string& name,
                                           std::map<std::string, std::any> params = {},
                                           std::shared_ptr<TDXData> data = nullptr);
// The player's large picture over the window.
void showLargePicture(const std::shared_ptr<TDXDataPlayer>& player);
// Pops `vc` when it is still the top of its stack.
void popIfTop(const std::shared_ptr<pf::UIViewController>& vc);

}  // namespace TDXPlayerScreens
