// The screens of writing posts and reading one player's posts, registered by name for the
// zones, profiles and shortcuts that open them.
#pragma once

namespace TDXCirclePostScreens {
void registerScreens();
}
