// Private scratch folders for media files: made with mkdtemp (mode 0700) so no other user
// can guess, read or swap the files written inside, and unique file names within them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pf {

// A new folder "<parent>/<prefix>XXXXXX" (mode 0700). `parent` empty: $TMPDIR, else /tmp.
// Nullopt when it cannot be made.
std::optional<std::string> makePrivateFolder(std::string_view prefix, std::string parent = {});

// A path in `folder` that names no existing file: "<stem>-<unique>.<ext>". The file is
// created empty (mode 0600) so that two callers never get the same name.
std::optional<std::string> makeUniqueFile(const std::string& folder, std::string_view stem,
                                          std::string_view ext);

}  // namespace pf
