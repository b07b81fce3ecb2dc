#include "platform/media/video/private_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace pf {

std::optional<std::string> makePrivateFolder(std::string_view prefix, std::string parent) {
    if (parent.empty()) {
        const char* tmp = getenv("TMPDIR");
        parent = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = parent + "/" + std::string(prefix) + "XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return std::nullopt;
    return std::string(buf.data());
}

std::optional<std::string> makeUniqueFile(const std::string& folder, std::string_view stem,
                                          std::string_view ext) {
    std::string pattern = folder + "/" + std::string(stem) + "-XXXXXX";
    int suffix = 0;
    if (!ext.empty()) {
        pattern += "." + std::string(ext);
        suffix = static_cast<int>(ext.size()) + 1;
    }
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = mkstemps(buf.data(), suffix);
    if (fd < 0) return std::nullopt;
    close(fd);
    return std::string(buf.data());
}

}  // namespace pf
