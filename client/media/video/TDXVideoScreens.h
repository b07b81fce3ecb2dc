// Registers the video screens the other features open by class name: the shared video player
// and the segmented video recorder.
#pragma once

namespace TDXVideoScreens {
void registerScreens();
}
