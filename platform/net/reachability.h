// Whether the device has a usable network and of which kind, from the
// interfaces that are up and hold an address other than loopback.
#pragma once

namespace pf {

enum class NetworkType { None, Wifi, Cellular, Wired };

struct NetworkStatus {
    bool reachable = false;
    NetworkType type = NetworkType::None;
};

NetworkStatus currentNetworkStatus();

}  // namespace pf
