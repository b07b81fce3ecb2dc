#include "tests/client/foundation/Fixture.h"

#include <unistd.h>

#include <atomic>

#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXAppSettings.h"

namespace fs = std::filesystem;

void FoundationTest::SetUp() {
    static std::atomic<int> n{0};
    root = (fs::temp_directory_path() /
            ("tdx_foundation_" + std::to_string(getpid()) + "_" + std::to_string(n++)))
               .string();
    fs::remove_all(root);
    fs::create_directories(root);
    pf::setAppRoot(root);
    TDXClientEnv::reset();
    TDXBundle::reset();
    TDXBuildSettings::reset();
    TDXFoundationHooks::shared() = {};
    TDXAppSettings::dispose();
    TDXThemeConfig::sharedInstance().initStatic();
}

void FoundationTest::TearDown() {
    TDXAppSettings::dispose();
    TDXClientEnv::reset();
    TDXBundle::reset();
    TDXBuildSettings::reset();
    TDXFoundationHooks::shared() = {};
    TDXLAPIPublic::setIssuerAppSource(nullptr);
    TDXLAPIPublic::sources() = {};
    std::error_code ec;
    fs::remove_all(root, ec);
}

void FoundationTest::login(uint64_t code, uint8_t mode) {
    if (code == 0) {
        TDXClientEnv::setLoginAccount(std::nullopt);
        return;
    }
    TDXLoginAccount a;
    a.accountCode = code;
    a.accountMode = mode;
    TDXClientEnv::setLoginAccount(a);
}

std::string FoundationTest::copyBundle() {
    std::string dst = root + "/bundle";
    fs::copy(TDXBundle::mainBundlePath(), dst, fs::copy_options::recursive);
    TDXBundle::setMainBundlePath(dst);
    return dst;
}

void FoundationTest::writePlist(const std::string& path, const std::string& xmlDict) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" +
                       xmlDict + "</dict></plist>\n";
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(pf::writeFileAtomic(path, text));
}
