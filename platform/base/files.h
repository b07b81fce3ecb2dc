// Files and folders: existence, mkdir -p, removal of a tree without following
// links, whole-file reads with a size cap, appends, crash-safe replacement, and
// folder listings with each item's kind, size and times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// Joins two path parts with exactly one '/' between them.
std::string pathJoin(std::string_view dir, std::string_view name);

bool fileExists(const std::string& path);   // any kind of entry; a dangling link counts
bool isDirectory(const std::string& path);  // follows links
std::optional<size_t> fileSize(const std::string& path);

// Creates `path` and any missing parents (mode 0700). True when it exists as a
// directory afterwards.
bool makeDirectories(const std::string& path);

// Removes `path` and everything under it. Symbolic links are removed, never
// followed, so a link inside the tree cannot reach files outside it. True when
// nothing remains (also when nothing was there).
bool removeTree(const std::string& path);

// Replaces `path` with `data` through a temporary file in the same folder that
// is written, flushed to disk and renamed over the target, and then the folder
// is flushed. On any failure the old file is left whole and false is returned.
bool writeFileAtomic(const std::string& path, std::string_view data);

// Copies the folder `from` with everything under it into `to` (created as needed):
// folders mode 0700, files 0600 whatever the source's modes; links are not followed.
// True when everything was copied.
bool copyTree(const std::string& from, const std::string& to);

// Appends `data`, creating the file (mode 0600) when missing.
bool appendFile(const std::string& path, std::string_view data);

// Moves a file the app could not read back (damaged, foreign or oversized) out of the
// way to `<path>.bad`, replacing an older copy there, so the caller starts from defaults
// and the damaged one stays for a look. Logs one line naming `what` and the path. False
// when it could not be moved.
bool setAsideDamaged(const std::string& path, std::string_view what);

// Reads the whole regular file. Returns nullopt when it cannot be read, is not a
// regular file, or is larger than `maxBytes`.
constexpr size_t kDefaultMaxRead = 64u << 20;
std::optional<std::string> readFile(const std::string& path, size_t maxBytes = kDefaultMaxRead);

// What the file system keeps of an item. Times are seconds since 1970.
struct FileAttributes {
    bool isDirectory = false;
    bool isSymbolicLink = false;
    uint64_t size = 0;  // bytes
    double modificationDate = 0;
    double creationDate = 0;  // the modification date where the file system keeps none
};

// The item itself: a symbolic link is described, not followed. Nullopt when it is missing.
std::optional<FileAttributes> fileAttributes(const std::string& path);

struct DirectoryEntry {
    std::string name;  // as stored on disk, which need not be valid UTF-8
    std::string path;  // the folder and the name
    FileAttributes attributes;
};

// The items of a folder ("." and ".." left out), sorted by name bytes. Nullopt when `path`
// is not a folder that can be read. Items that vanish while they are listed are left out.
std::optional<std::vector<DirectoryEntry>> contentsOfDirectory(const std::string& path);

}  // namespace pf
