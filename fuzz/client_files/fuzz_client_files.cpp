// The client's own files read back: the account settings, the configuration lists the
// panels keep as JSON arrays, and display texts kept as keyed archives. A damaged file
// is set aside; whatever is read writes back and reads again.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXLModeBase.h"
#include "client/foundation/TDXLModeBase.inl"
#include "client/foundation/TDXLModeChatMore.h"
#include "fuzz/common/fuzz_input.h"
#include "platform/base/files.h"
#include "platform/base/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = Fuzz_Scratch_Dir("client");
    if (size < 1 || size > 65536) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0:
            if (auto text = TDXDataText::unarchiveData(bytes)) {
                auto again = text->archivedData();
                if (again && !TDXDataText::unarchiveData(*again)) __builtin_trap();
            }
            break;
        case 1:
            if (auto json = pf::parseJson(bytes)) {
                TDXAppSettings settings;
                settings.fromJson(*json);
                pf::Json back = pf::Json::object();
                settings.toJson(back);
                pf::dumpJson(back);
            }
            break;
        default: {
            const std::string path = pf::pathJoin(dir, "list.txt");
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (data[0] & 1)
                readModeList<TDXLModeChatMore>(path);
            else
                readModeList<TDXLModeUrl>(path);
            pf::removeTree(path + ".bad");
            break;
        }
    }
    return 0;
}
