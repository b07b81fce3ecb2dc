// The typed server address of development runs: a two-second press on a login screen opens a
// dialog for the address and port the later logins send. Release runs have neither.
#pragma once

#include <string>

#include "platform/ui/UIView.h"

namespace TDXServerAddress {

// The run mode in which the dialog exists.
bool isAvailable();
// Installs the two-second press on `view` (development runs only); false when not installed.
bool addIP(pf::UIView& view);
// Builds and shows the dialog (development runs only).
void setupDebug();
// Four groups of one to three digits, each at most 255, and nothing else.
bool isDottedIPv4(const std::string& text);
// The address "重置" fills in: an edition setting ("TidemarDebugServer"), empty when unset.
std::string defaultAddress();
constexpr const char* kDefaultPort = "50805";
enum : int64_t { kTagTitle = 1000, kTagAddress = 2000, kTagPort = 3000 };

}  // namespace TDXServerAddress
