// zbar guesses the text encoding of a QR code's bytes and may take UTF-8 for Shift-JIS; writing
// the text back as Shift-JIS gives the original bytes again.
#pragma once

#include <string>
#include <string_view>

namespace pf {

// The Shift-JIS bytes of `text` read as UTF-8 when both steps work; otherwise `text` unchanged,
// so a text that was right is never lost.
std::string rereadShiftJISAsUTF8(std::string_view text);

}  // namespace pf
