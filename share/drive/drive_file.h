// Files under the engine root: the root directory itself, a positioned
// read/write file, and the directory helpers the stores and the log use.
#pragma once

#include <cstdint>
#include <string>

// The engine root (the application's documents directory), cut to 256 characters.
void Drive_Set_Root(const char* path);
const std::string& Drive_Get_Root();
// root + "/" + relative path.
std::string Drive_Full_Path(const std::string& rel);

// Creates every directory of `path` below the root (the last component only
// when the path ends with '/'), mode 0700. 1 on success, 0 on the first failure.
int Make_Dir(const std::string& path);
// Make_Dir of the part of `path` up to its last '/'.
int Make_File_Dir(const std::string& path);
// Removes everything below the absolute directory `path`; the directory stays.
// Returns 0 when all went, -1 otherwise.
int Remove_Dir(const std::string& path);

// What the engine's files are told, in order: tests record it to replay power cuts.
// Calls come on the writing thread, after the operation succeeded.
class Drive_File_Watch {
public:
    virtual ~Drive_File_Watch() = default;
    virtual void On_Write(const std::string& path, uint64_t offset, const void* data,
                          uint32_t len) = 0;
    virtual void On_Truncate(const std::string& path, uint64_t length) = 0;
    virtual void On_Sync(const std::string& path) = 0;
};
// Installs the watch (not owned); null removes it.
void Drive_Set_File_Watch(Drive_File_Watch* watch);

class CDriveFile {
public:
    // Opens root/path for reading and writing, creating it (mode 0600) and its
    // directories. When it cannot be opened and `exitOnFail` is set the process
    // ends; otherwise IsOpen() is false and every operation fails.
    explicit CDriveFile(const std::string& path, bool exitOnFail = true);
    virtual ~CDriveFile();
    CDriveFile(const CDriveFile&) = delete;
    CDriveFile& operator=(const CDriveFile&) = delete;

    bool IsOpen() const { return m_nFd >= 0; }
    // Bytes read; the rest of the buffer is zero-filled. 0 when the seek fails.
    uint32_t Read(uint64_t offset, void* buffer, uint32_t len);
    // Bytes written, 0 on failure.
    uint32_t Write(uint64_t offset, const void* buffer, uint32_t len);
    uint64_t Size();
    int Truncate(uint64_t length);
    // Makes the data written so far durable (fdatasync). With TIDEMAR_NO_SYNC set in the
    // environment the disk is not asked: for test runs on machines that never lose power.
    int Sync();
    const std::string& Path() const { return m_strPath; }

    // Paths relative to the root.
    static int Remove(const std::string& path);
    // Removes the plain entries of a directory; stops at the first failure (-1).
    static int Clear_Dir(const std::string& path);
    static int Make_Dir(const std::string& path) { return ::Make_Dir(path); }

private:
    int m_nFd = -1;
    std::string m_strPath;
};
