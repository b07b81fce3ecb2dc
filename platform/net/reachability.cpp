#include "platform/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <string>

namespace pf {

namespace {

bool isWireless(const char* name) {
    struct stat st;
    return stat(("/sys/class/net/" + std::string(name) + "/wireless").c_str(), &st) == 0;
}

bool isCellular(const char* name) {
    std::string n(name);
    return n.rfind("wwan", 0) == 0 || n.rfind("rmnet", 0) == 0 || n.rfind("ppp", 0) == 0;
}

}  // namespace

NetworkStatus currentNetworkStatus() {
    NetworkStatus s;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return s;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
        if (i->ifa_flags & IFF_LOOPBACK) continue;
        int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        NetworkType t = isWireless(i->ifa_name)   ? NetworkType::Wifi
                        : isCellular(i->ifa_name) ? NetworkType::Cellular
                                                  : NetworkType::Wired;
        // Prefer the kind a phone would report first: Wi-Fi over cellular over anything else.
        if (!s.reachable || t == NetworkType::Wifi ||
            (t == NetworkType::Cellular && s.type == NetworkType::Wired))
            s.type = t;
        s.reachable = true;
    }
    freeifaddrs(list);
    return s;
}

}  // namespace pf
