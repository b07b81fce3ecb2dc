// Registers the screens around single circle posts that are opened by name: the fish-letter
// zone and its unconfirmed list, the post detail, its text and pictures, and the rankings; and
// opens such screens by name for the pages that lead to them.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

class TDXData;
namespace pf {
class UIViewController;
}

namespace TDXCirclePages {
void registerScreens();
// Pushes the screen registered under `name` on `from`'s navigation stack with `params` (and
// `data` as its record); nothing outside a navigation stack.
void pushNamed(pf::UIViewController& from, const std::string& name,
               std::map<std::string, std::any> params = {},
               const std::shared_ptr<TDXData>& data = nullptr);
}  // namespace TDXCirclePages
