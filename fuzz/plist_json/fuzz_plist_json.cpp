// The property-list and JSON readers over any bytes, as settings files and archives
// reach them: a value read must survive being written back and read again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/base/archive.h"
#include "platform/base/json.h"
#include "platform/base/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto v = pf::readPlist(text)) {
        for (auto written : {pf::writePlistXml(*v), pf::writePlistBinary(*v)})
            if (written && !pf::readPlist(*written)) __builtin_trap();
        pf::dumpJson(*v);
    }
    pf::unarchive(text);
    if (auto j = pf::parseJson(text)) {
        std::string back = pf::dumpJson(*j, size & 1);
        if (!pf::parseJson(back)) __builtin_trap();
        pf::jsonString(*j, "a");
        pf::jsonInt(*j, "a");
        pf::jsonDouble(*j, "a");
        pf::jsonBool(*j, "a");
    }
    return 0;
}
