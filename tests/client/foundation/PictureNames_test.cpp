// Every picture the client code names has a file: a name in the code is a string literal
// starting with "ic_"; a name built at run time (a format, or a prefix joined to a table's
// words) is listed in a "// Pictures:" comment where it is built. The settings table (a .inc
// file) is not read: its "ic_help..." keys only share the names of help overlays.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXImageName.h"
#include "tests/client/foundation/Fixture.h"

namespace {

namespace fs = std::filesystem;

struct Found {
    std::map<std::string, std::string> names;  // name -> a file that uses it
    std::vector<std::string> unlisted;         // files that build names but list none
};

bool nameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@';
}

// The "ic_..." words of a listing line.
void listedNames(const std::string& line, const std::string& file, Found& out) {
    for (size_t at = line.find("ic_"); at != std::string::npos; at = line.find("ic_", at + 1)) {
        if (at > 0 && nameChar(line[at - 1])) continue;
        size_t end = at;
        while (end < line.size() && nameChar(line[end])) ++end;
        out.names.emplace(line.substr(at, end - at), file);
        at = end - 1;
    }
}

Found scanSources() {
    Found out;
    for (const char* top : {"client", "app"}) {
        for (auto& e : fs::recursive_directory_iterator(fs::path(TIDEMAR_SOURCE_DIR) / top)) {
            auto ext = e.path().extension();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(e.path());
            std::string file = fs::relative(e.path(), TIDEMAR_SOURCE_DIR).string();
            bool built = false, hasListing = false;
            for (std::string line; std::getline(in, line);) {
                if (size_t l = line.find("// Pictures:"); l != std::string::npos) {
                    hasListing = true;
                    listedNames(line.substr(l), file, out);
                    continue;
                }
                for (size_t at = line.find("\"ic_"); at != std::string::npos;
                     at = line.find("\"ic_", at + 1)) {
                    size_t close = line.find('"', at + 1);
                    if (close == std::string::npos) break;
                    std::string name = line.substr(at + 1, close - at - 1);
                    if (name.find('%') != std::string::npos || name.back() == '_')
                        built = true;
                    else
                        out.names.emplace(name, file);
                    at = close;
                }
            }
            if (built && !hasListing) out.unlisted.push_back(file);
        }
    }
    return out;
}

// A picture of the main resources or of the edition, or a frame sequence whose frames all are.
bool resolves(const std::string& name) {
    if (imagePathWithName(name, 2) || imageWithFileNameIssuer(name) ||
        imageWithFileNameFullScreen(name))
        return true;
    pf::Json frames = TDXAppSettings::getExpPlistInfo(name);
    if (!frames.is_object() || frames.empty()) return false;
    for (const auto& [frame, ms] : frames.items())
        if (!imagePathWithName(frame, 2)) return false;
    return true;
}

class PictureNamesTest : public FoundationTest {};

TEST_F(PictureNamesTest, EveryPictureNameInTheCodeHasAFile) {
    Found found = scanSources();
    std::string unlisted;
    for (const auto& f : found.unlisted) unlisted += " " + f;
    EXPECT_TRUE(found.unlisted.empty())
        << "picture names built at run time without a \"// Pictures:\" list in" << unlisted;
    // The scan finds the names it must (a guard against a scan that finds nothing).
    EXPECT_TRUE(found.names.count("ic_navb_msg_nor"));
    EXPECT_TRUE(found.names.count("ic_navi_more"));
    for (const auto& [name, file] : found.names)
        EXPECT_TRUE(resolves(name)) << name << " (" << file << ") has no picture";
}

}  // namespace
