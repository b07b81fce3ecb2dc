// What the browser screens share: the portal base address, the service's own web origin, and
// the edition record of the logged-in account.
#pragma once

#include <memory>
#include <string>

class TDXDataEntityIssuer;

namespace TDXWebShared {

// "https://host": the test portal while the logged-in account's mode is set, else production.
std::string portalBase();
// The origin pages must have to reach the app's native functions: the portal's, and only when
// the portal is served over https.
std::string bridgeOrigin();
// The logged-in account's edition record, else the edition's own.
std::shared_ptr<TDXDataEntityIssuer> issuer();
double screenWidth();
double screenHeight();

}  // namespace TDXWebShared
