#include "platform/base/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/base/approot.h"
#include "temp_dir.h"

namespace {

TEST(Files, AtomicWriteReplacesWholeAndAFailedOneKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir / "record.dat";
    ASSERT_TRUE(pf::writeFileAtomic(path, "old contents"));
    ASSERT_TRUE(pf::writeFileAtomic(path, "new contents"));
    EXPECT_EQ(pf::readFile(path), "new contents");

    // A file-size limit makes the write fail half way, even for root.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = pf::writeFileAtomic(path, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(pf::readFile(path), "new contents");
    // No temporary file is left behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++entries;
    EXPECT_EQ(entries, 1u);

    EXPECT_FALSE(pf::writeFileAtomic(dir / "no/such/folder/file", "x"));
}

TEST(Files, AppendReadCapAndMkdir) {
    TempDir dir;
    const std::string nested = dir / "a/b/c";
    ASSERT_TRUE(pf::makeDirectories(nested));
    EXPECT_TRUE(pf::makeDirectories(nested));
    EXPECT_TRUE(pf::isDirectory(nested));
    const std::string log = pf::pathJoin(nested, "log.txt");
    ASSERT_TRUE(pf::appendFile(log, "one\n"));
    ASSERT_TRUE(pf::appendFile(log, "two\n"));
    EXPECT_EQ(pf::readFile(log), "one\ntwo\n");
    EXPECT_EQ(pf::fileSize(log), 8u);
    EXPECT_EQ(pf::readFile(log, 8), "one\ntwo\n");
    EXPECT_FALSE(pf::readFile(log, 7).has_value());
    EXPECT_FALSE(pf::readFile(dir / "missing").has_value());
    EXPECT_FALSE(pf::readFile(nested).has_value());
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(pf::readFile(dir / "fifo").has_value());  // and does not hang
    // A file in the way of a folder.
    EXPECT_FALSE(pf::makeDirectories(pf::pathJoin(log, "sub")));
    EXPECT_EQ(pf::pathJoin("/a/", "/b"), "/a/b");
    EXPECT_EQ(pf::pathJoin("/", "b"), "/b");
}

TEST(Files, RemoveTreeDoesNotFollowLinks) {
    TempDir dir;
    const std::string outside = dir / "outside";
    ASSERT_TRUE(pf::makeDirectories(outside));
    ASSERT_TRUE(pf::writeFileAtomic(pf::pathJoin(outside, "keep"), "k"));
    const std::string tree = dir / "tree";
    ASSERT_TRUE(pf::makeDirectories(tree + "/sub/deeper"));
    ASSERT_TRUE(pf::writeFileAtomic(tree + "/sub/deeper/f", "f"));
    ASSERT_EQ(::symlink(outside.c_str(), (tree + "/sub/link").c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (dir / "toplink").c_str()), 0);

    EXPECT_TRUE(pf::removeTree(tree));
    EXPECT_FALSE(pf::fileExists(tree));
    EXPECT_TRUE(pf::removeTree(dir / "toplink"));
    EXPECT_FALSE(pf::fileExists(dir / "toplink"));
    EXPECT_EQ(pf::readFile(pf::pathJoin(outside, "keep")), "k");
    EXPECT_TRUE(pf::removeTree(dir / "never-existed"));
}

TEST(AppRoot, ResolutionOrder) {
    ::setenv("TIDEMAR_ROOT", "/env/root", 1);
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(pf::resolveAppRoot("/cli"), "/cli");
    EXPECT_EQ(pf::resolveAppRoot(), "/env/root");
    ::unsetenv("TIDEMAR_ROOT");
    EXPECT_EQ(pf::resolveAppRoot(), "/xdg/tidemar");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(pf::resolveAppRoot(), "/home/u/.local/share/tidemar");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(pf::resolveAppRoot(), "/home/u/.local/share/tidemar");

    TempDir dir;
    pf::setAppRoot(dir.path);
    EXPECT_EQ(pf::appRoot(), dir.path);
    EXPECT_EQ(pf::engineFolder(), dir / "tidemar2.0");
    EXPECT_EQ(pf::clientFolder(), dir / "tidemar2.0/TDXUI");
    EXPECT_TRUE(pf::makeAppFolders());
    EXPECT_TRUE(pf::isDirectory(pf::clientFolder()));
}

mode_t modeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

// What the app keeps is its user's alone, whatever the umask or an older version left.
TEST(Files, AppFoldersAndCopiesAreTheUsersAlone) {
    TempDir dir;
    pf::setAppRoot(dir.path);
    ASSERT_EQ(0, ::mkdir(pf::engineFolder().c_str(), 0755));
    ASSERT_EQ(0, ::mkdir(pf::clientFolder().c_str(), 0755));
    EXPECT_TRUE(pf::makeAppFolders());
    EXPECT_EQ(0700u, modeOf(pf::engineFolder()));
    EXPECT_EQ(0700u, modeOf(pf::clientFolder()));

    ASSERT_EQ(0, ::mkdir((dir / "bundle").c_str(), 0755));
    ASSERT_EQ(0, ::mkdir((dir / "bundle/sub").c_str(), 0755));
    ASSERT_TRUE(pf::writeFileAtomic(dir / "bundle/sub/a.png", "png"));
    ASSERT_EQ(0, ::chmod((dir / "bundle/sub/a.png").c_str(), 0644));
    ASSERT_EQ(0, ::symlink("/etc/passwd", (dir / "bundle/link").c_str()));
    EXPECT_FALSE(pf::copyTree(dir / "bundle", dir / "copy"));  // the link is not followed
    EXPECT_EQ(pf::readFile(dir / "copy/sub/a.png"), "png");
    EXPECT_EQ(0700u, modeOf(dir / "copy"));
    EXPECT_EQ(0700u, modeOf(dir / "copy/sub"));
    EXPECT_EQ(0600u, modeOf(dir / "copy/sub/a.png"));
    EXPECT_FALSE(pf::fileExists(dir / "copy/link"));
    EXPECT_TRUE(pf::appendFile(dir / "log", "x"));
    EXPECT_EQ(0600u, modeOf(dir / "log"));
}

TEST(Files, ListingGivesEachItemItsKindSizeAndTimes) {
    TempDir dir;
    ASSERT_TRUE(pf::writeFileAtomic(dir / "UI_LOG_b.log", std::string(1500, 'x')));
    ASSERT_TRUE(pf::writeFileAtomic(dir / "a.txt", ""));
    ASSERT_TRUE(pf::makeDirectories(dir / "crash"));
    ASSERT_EQ(::symlink("/nowhere", (dir / "link").c_str()), 0);
    // A known modification time, as a log viewer shows it.
    struct timespec times[2] = {{1700000000, 0}, {1700000000, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "UI_LOG_b.log").c_str(), times, 0), 0);

    auto list = pf::contentsOfDirectory(dir.path);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ((*list)[0].name, "UI_LOG_b.log");  // by name bytes: upper case first
    EXPECT_EQ((*list)[1].name, "a.txt");
    EXPECT_EQ((*list)[2].name, "crash");
    EXPECT_EQ((*list)[3].name, "link");
    const auto& log = (*list)[0];
    EXPECT_EQ(log.path, dir / "UI_LOG_b.log");
    EXPECT_EQ(log.attributes.size, 1500u);
    EXPECT_FALSE(log.attributes.isDirectory);
    EXPECT_DOUBLE_EQ(log.attributes.modificationDate, 1700000000.5);
    EXPECT_GT(log.attributes.creationDate, 0);
    EXPECT_TRUE((*list)[2].attributes.isDirectory);
    EXPECT_EQ((*list)[2].attributes.size, 0u);
    // The dangling link is listed as a link, not followed.
    EXPECT_TRUE((*list)[3].attributes.isSymbolicLink);

    EXPECT_FALSE(pf::contentsOfDirectory(dir / "a.txt"));
    EXPECT_FALSE(pf::contentsOfDirectory(dir / "missing"));
    EXPECT_FALSE(pf::fileAttributes(dir / "missing"));
    ASSERT_TRUE(pf::contentsOfDirectory(dir / "crash"));
    EXPECT_TRUE(pf::contentsOfDirectory(dir / "crash")->empty());
}

}  // namespace
