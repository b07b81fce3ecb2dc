// The client's small file toolkit: tests for files, deletes and empties folders, writes and
// appends text files, and saves configuration models as JSON in their own files. Every write
// replaces its file atomically; the old file stays whole when a write fails.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TDXLModeBase;

class FileHelper {
public:
    static bool isFileExist(const std::string& path);
    static void deleteFileAtPath(const std::string& path);
    // YES removes the path; NO empties a folder and leaves it in place.
    static void deleteFileAtPath(const std::string& path, bool withDir);
    // The folder must exist. False when nothing could be written.
    static bool writeString(const std::string& text, const std::string& path);
    static bool AppendString(const std::string& text, const std::string& path);
    static bool writeModeToFile(const TDXLModeBase& model);
    static bool writeArrayToFile(const std::vector<std::shared_ptr<TDXLModeBase>>& list,
                                 const TDXLModeBase& model, bool global = false);
    // Into the model's global (iconPath_Full) or own (configPath_Full) file, creating its folder.
    static bool writeStringToFile(const std::string& text, const TDXLModeBase& model, bool global);
};
