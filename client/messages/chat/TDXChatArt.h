// The chat's small pictures by name: the app's image of that name when it has one, else a plain
// picture drawn here, so that rows never lose a status mark, play symbol or placeholder to a
// missing resource.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pf {
class UIImage;
}

namespace TDXChatArt {

std::shared_ptr<pf::UIImage> imageNamed(const std::string& name);
// The speaker frames of a voice card (quiet to loud) for the animation key, when the app has
// none of its own.
std::vector<std::shared_ptr<pf::UIImage>> speakerFrames(bool outgoing);

}  // namespace TDXChatArt
