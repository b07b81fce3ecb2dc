#include "platform/media/qr/ShiftJIS.h"

#include <errno.h>
#include <iconv.h>

#include <vector>

#include "platform/base/strings.h"

namespace pf {

std::string rereadShiftJISAsUTF8(std::string_view text) {
    if (text.empty()) return std::string();
    iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    std::vector<char> out(text.size() * 2 + 8);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1) || inLeft != 0) return std::string(text);
    std::string bytes(out.data(), out.size() - outLeft);
    if (bytes.empty() || !isValidUtf8(bytes)) return std::string(text);
    return bytes;
}

}  // namespace pf
