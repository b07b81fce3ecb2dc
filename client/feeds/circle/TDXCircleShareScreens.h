// Registers the circle screens other features open by class name: sharing into a circle, the
// report screen, the post picture editor, the fish-letter composer, the related-messages list and
// the favourites.
#pragma once

namespace TDXCircleShareScreens {
void registerScreens();
}
