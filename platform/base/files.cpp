#include "platform/base/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace pf {

namespace {

bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Empties the directory open as `dirfd` (which this call closes), entry by entry
// relative to it, so a path swapped for a link mid-way is never followed.
bool emptyDirectory(int dirfd, int depth) {
    if (depth > 256) {
        ::close(dirfd);
        return false;
    }
    DIR* dir = ::fdopendir(dirfd);
    if (!dir) {
        ::close(dirfd);
        return false;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    bool ok = true;
    for (const std::string& name : names) {
        if (::unlinkat(dirfd, name.c_str(), 0) == 0 || errno == ENOENT) continue;
        if (errno != EISDIR && errno != EPERM) {
            ok = false;
            continue;
        }
        int child = ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0 || !emptyDirectory(child, depth + 1) ||
            (::unlinkat(dirfd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)) {
            ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}

}  // namespace

std::string pathJoin(std::string_view dir, std::string_view name) {
    std::string out(dir);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    if (out.empty()) return std::string(name);
    if (out != "/") out.push_back('/');
    out.append(name);
    return out;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<size_t> fileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<size_t>(st.st_size);
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    if (isDirectory(path)) return true;
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(path);
}

bool removeTree(const std::string& path) {
    if (path.empty()) return false;
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    if (errno != EISDIR && errno != EPERM) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    bool ok = emptyDirectory(fd, 0);
    return (::rmdir(path.c_str()) == 0 || errno == ENOENT) && ok;
}

bool writeFileAtomic(const std::string& path, std::string_view data) {
    if (path.empty() || path.back() == '/') return false;
    std::string tmp = path + ".tmp.XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    // The rename is durable only once the folder's entry is on disk.
    int dfd = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool copyTree(const std::string& from, const std::string& to) {
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) return false;
    if (S_ISREG(st.st_mode)) {
        auto bytes = readFile(from);
        if (!bytes) return false;
        int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return false;
        bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, *bytes);
        return (::close(fd) == 0) && ok;
    }
    if (!S_ISDIR(st.st_mode) || !makeDirectories(to)) return false;
    DIR* dir = ::opendir(from.c_str());
    if (!dir) return false;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    ::closedir(dir);
    bool ok = true;
    for (const std::string& name : names)
        ok = copyTree(pathJoin(from, name), pathJoin(to, name)) && ok;
    return ok;
}

bool appendFile(const std::string& path, std::string_view data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data);
    return (::close(fd) == 0) && ok;
}

bool setAsideDamaged(const std::string& path, std::string_view what) {
    std::string aside = path + ".bad";
    removeTree(aside);
    bool moved = ::rename(path.c_str(), aside.c_str()) == 0;
    std::fprintf(stderr, "files: %.*s %s cannot be read back; %s, starting from defaults\n",
                 static_cast<int>(what.size()), what.data(), path.c_str(),
                 moved ? "kept aside as .bad" : "left in place");
    return moved;
}

std::optional<std::string> readFile(const std::string& path, size_t maxBytes) {
    // Non-blocking, so a FIFO planted under the name cannot hang the caller.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

namespace {

double seconds(const struct statx_timestamp& t) {
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

}  // namespace

std::optional<FileAttributes> fileAttributes(const std::string& path) {
    struct statx st {};
    unsigned mask = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, mask, &st) != 0) return std::nullopt;
    FileAttributes a;
    a.isDirectory = S_ISDIR(st.stx_mode);
    a.isSymbolicLink = S_ISLNK(st.stx_mode);
    a.size = a.isDirectory ? 0 : st.stx_size;
    a.modificationDate = seconds(st.stx_mtime);
    a.creationDate = (st.stx_mask & STATX_BTIME) ? seconds(st.stx_btime) : a.modificationDate;
    return a;
}

std::optional<std::vector<DirectoryEntry>> contentsOfDirectory(const std::string& path) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
    if (!dir) return std::nullopt;
    std::vector<DirectoryEntry> out;
    while (dirent* e = ::readdir(dir.get())) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        DirectoryEntry entry;
        entry.name = std::string(n);
        entry.path = pathJoin(path, n);
        auto a = fileAttributes(entry.path);
        if (!a) continue;
        entry.attributes = *a;
        out.push_back(std::move(entry));
    }
    std::sort(out.begin(), out.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return out;
}

}  // namespace pf
