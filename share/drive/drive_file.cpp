#include "share/drive/drive_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace {

std::atomic<Drive_File_Watch*> g_watch{nullptr};

bool Sync_Wanted() {
    static const bool b = getenv("TIDEMAR_NO_SYNC") == nullptr;
    return b;
}

std::mutex g_rootLock;
std::string& rootRef() {
    static std::string root;
    return root;
}

}  // namespace

void Drive_Set_File_Watch(Drive_File_Watch* watch) {
    g_watch.store(watch);
}

void Drive_Set_Root(const char* path) {
    std::lock_guard<std::mutex> g(g_rootLock);
    std::string p = path ? path : "";
    if (p.size() > 256) p.resize(256);
    rootRef() = p;
}

const std::string& Drive_Get_Root() {
    return rootRef();
}

std::string Drive_Full_Path(const std::string& rel) {
    std::string r = Drive_Get_Root();
    r += '/';
    r += rel;
    return r;
}

int Make_Dir(const std::string& path) {
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '/' || i == 0) continue;
        std::string part = path.substr(0, i);
        std::string full = Drive_Full_Path(part);
        struct stat st;
        if (stat(full.c_str(), &st) == 0) continue;
        if (mkdir(full.c_str(), 0700) != 0 && errno != EEXIST) {
            printf("make dir false %s with error:%d\n", full.c_str(), errno);
            return 0;
        }
    }
    return 1;
}

int Make_File_Dir(const std::string& path) {
    size_t p = path.rfind('/');
    if (p == std::string::npos) return Make_Dir(path);
    return Make_Dir(path.substr(0, p + 1));
}

namespace {

int removeTree(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) {
        perror("opendir:");
        return -1;
    }
    int rc = 0;
    while (dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        std::string p = dir + "/" + e->d_name;
        struct stat st;
        if (lstat(p.c_str(), &st) != 0) {
            rc = -1;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (removeTree(p) != 0) rc = -1;
            if (rmdir(p.c_str()) != 0) rc = -1;
        } else if (unlink(p.c_str()) != 0) {
            rc = -1;
        }
    }
    closedir(d);
    return rc;
}

}  // namespace

int Remove_Dir(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        fputs("not a dir or access error\n", stderr);
        return -1;
    }
    // Absolute paths instead of changing the working directory: other threads share it.
    return removeTree(path);
}

CDriveFile::CDriveFile(const std::string& path, bool exitOnFail) : m_strPath(path) {
    if (m_strPath.size() > 1023) m_strPath.resize(1023);
    Make_File_Dir(m_strPath);
    std::string full = Drive_Full_Path(m_strPath);
    m_nFd = open(full.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_nFd < 0) {
        printf("open file %s error: %d.\n", full.c_str(), errno);
        fflush(stdout);
        if (exitOnFail) exit(1);
    }
}

CDriveFile::~CDriveFile() {
    if (m_nFd >= 0) close(m_nFd);
}

uint32_t CDriveFile::Read(uint64_t offset, void* buffer, uint32_t len) {
    if (m_nFd < 0 || !buffer) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < len) {
        ssize_t r = pread(m_nFd, out + done, len - done, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<uint32_t>(r);
    }
    if (done < len) memset(out + done, 0, len - done);
    return done;
}

uint32_t CDriveFile::Write(uint64_t offset, const void* buffer, uint32_t len) {
    if (m_nFd < 0 || (!buffer && len)) return 0;
    auto* in = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < len) {
        ssize_t r = pwrite(m_nFd, in + done, len - done, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<uint32_t>(r);
    }
    if (Drive_File_Watch* w = g_watch.load(); w && done) w->On_Write(m_strPath, offset, in, done);
    return done;
}

uint64_t CDriveFile::Size() {
    struct stat st;
    if (m_nFd >= 0 && fstat(m_nFd, &st) == 0) return static_cast<uint64_t>(st.st_size);
    return 0;
}

int CDriveFile::Truncate(uint64_t length) {
    if (m_nFd < 0 || ftruncate(m_nFd, static_cast<off_t>(length)) != 0) return 0;
    if (Drive_File_Watch* w = g_watch.load()) w->On_Truncate(m_strPath, length);
    return 1;
}

int CDriveFile::Sync() {
    if (m_nFd < 0) return 0;
    if (Sync_Wanted() && fdatasync(m_nFd) != 0) return 0;
    if (Drive_File_Watch* w = g_watch.load()) w->On_Sync(m_strPath);
    return 1;
}

int CDriveFile::Remove(const std::string& path) {
    return unlink(Drive_Full_Path(path).c_str()) == 0 ? 0 : -1;
}

int CDriveFile::Clear_Dir(const std::string& path) {
    std::string full = Drive_Full_Path(path);
    DIR* d = opendir(full.c_str());
    if (!d) return -1;
    int rc = 0;
    while (dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        if (unlink((full + "/" + e->d_name).c_str()) != 0) {
            rc = -1;
            break;
        }
    }
    closedir(d);
    return rc;
}
