#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>

#include "platform/base/files.h"

namespace {

class AppRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tidemar-app-run-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        // Nothing the test starts should reach for the service's real hosts.
        ASSERT_TRUE(pf::makeDirectories(root + "/tidemar2.0"));
        ASSERT_TRUE(
            pf::writeFileAtomic(root + "/tidemar2.0/engine.conf",
                                "log_console = 0\nregister_host = 127.0.0.1\n"
                                "register_host2 = 127.0.0.1\nnet_check_host = 127.0.0.1\n"));
    }
    void TearDown() override { pf::removeTree(root); }

    // The app, headless, for half a second; its exit status.
    int Run() {
        std::string cmd = std::string(TIDEMAR_APP_PATH) + " --root '" + root +
                          "' --headless --seconds 0.5 >/dev/null 2>&1";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
    }
    std::string root;
};

TEST_F(AppRunTest, ADamagedDefaultsFileIsSetAsideAndTheAppStarts) {
    const std::string prefs = root + "/Preferences/defaults.plist";
    ASSERT_TRUE(pf::makeDirectories(root + "/Preferences"));
    ASSERT_TRUE(pf::writeFileAtomic(prefs, std::string("<key>\0</key>", 12)));
    EXPECT_EQ(0, Run());
    EXPECT_EQ(std::string("<key>\0</key>", 12), pf::readFile(prefs + ".bad"));
}

}  // namespace
