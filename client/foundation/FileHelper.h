// The client's small file toolkit: tests for files, deletes and empties folders, writes and
// appends text files, and saves configuration models as JSON in their own files. Every write
// replaces its file atomically; the old file stays whole when a write fails.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDXLModeBase;
class TDXLModeChatMore;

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

    // Chat panel configuration files.
    static std::shared_ptr<TDXLModeChatMore> getModeWithChatExpType(int64_t kind);
    // Rebuilds the files on a background queue unless both "more" panel files exist.
    static void checkExpressionData(std::function<void()> done = nullptr);
    static void copyExpressionImageToGloble();
    static void createdAnimate(bool global);
    static void createdFishModel(bool global);
    static void createdMore(bool global);
    static void createdFishSence(bool global);
    static void createdGame(bool global);
    // A range "a~b" or single "a" gives {a, b}; a pair "k:v" gives {v, v} with isPair.
    struct ConfigEntry {
        bool isPair = false;
        std::string first, second;
    };
    static std::optional<std::vector<ConfigEntry>> getConfigWithType(int64_t type);
    static void initExpFish(int64_t type, const TDXLModeChatMore& group, bool global);
    static void createItems(int64_t ignored, int64_t from, int64_t to,
                            std::vector<std::shared_ptr<TDXLModeBase>>& list,
                            const TDXLModeChatMore& group);
};
