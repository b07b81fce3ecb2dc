// The executable's console output when it runs behind a pipe, as under the run script or a log
// collector: lines arrive as they are written, and a stop (SIGTERM) ends the app cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Child {
    pid_t pid = -1;
    int out = -1;
};

// Starts the app with its standard output and error on one pipe.
Child spawn(const std::vector<std::string>& args) {
    // What the window's toolkit keeps until the process ends is not this test's business.
    std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(fds[1]);
    c.out = fds[0];
    return c;
}

// Reads until `text` has arrived or the real-time limit passes; what was read.
std::string readUntil(int fd, const std::string& text, int limitMs) {
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (got.find(text) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[4096];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

TEST(AppExit, ConsoleLinesFlowThroughAPipeAndAStopEndsTheWindowCleanly) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the desktop window needs a display";
    fs::path root = fs::temp_directory_path() / ("tdx_app_exit_" + std::to_string(getpid()));
    fs::remove_all(root);
    Child app = spawn({TIDEMAR_APP, "--root", root.string()});
    ASSERT_GT(app.pid, 0);
    // The launch writes a console line; it must come through while the app still runs.
    std::string seen = readUntil(app.out, "开始检测登陆", 60000);
    EXPECT_NE(seen.find("开始检测登陆"), std::string::npos) << seen;
    kill(app.pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(app.pid, &status, 0), app.pid);
    close(app.out);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
