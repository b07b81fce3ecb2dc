// The voice decoder the media pull uses to turn a pulled AMR clip into the playable file; the
// chat input installs it. Without it the clip stays as its .amr file.
#pragma once

#include <functional>
#include <string>

namespace TDXMsgVoice {

// Decodes `amrPath` into `targetPath`; true on success.
std::function<bool(const std::string& amrPath, const std::string& targetPath)>& decoder();

}  // namespace TDXMsgVoice
