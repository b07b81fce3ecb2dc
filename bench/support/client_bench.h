// A fresh app root for a client screen benchmark: a folder under the temp directory, the
// client's environment and bundle reset onto it and the theme loaded; the folder goes with it.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/approot.h"

namespace bench {

struct ClientRoot {
    explicit ClientRoot(const std::string& name)
        : path((std::filesystem::temp_directory_path() / name).string()) {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path);
        pf::setAppRoot(path);
        TDXClientEnv::reset();
        TDXBundle::reset();
        TDXThemeConfig::sharedInstance().initStatic();
    }
    ~ClientRoot() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ClientRoot(const ClientRoot&) = delete;
    ClientRoot& operator=(const ClientRoot&) = delete;

    std::string path;
};

}  // namespace bench
