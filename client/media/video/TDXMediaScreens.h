// Registers the media screens the other features open by class name: the shared video player
// and the segmented video recorder.
#pragma once

namespace TDXMediaScreens {
void registerScreens();
}
