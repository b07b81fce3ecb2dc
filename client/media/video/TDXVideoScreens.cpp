#include "client/media/video/TDXVideoScreens.h"

#include <memory>

#include "client/media/video/TDXVCTakeVideo.h"
#include "client/media/video/TDXVCVideoPlayer.h"

namespace TDXVideoScreens {

void registerScreens() {
    TDXVCVideoPlayer::registerScreens();
    TDXScreenRegistry::registerClass(TDXVCTakeVideo::kClassName,
                                     [] { return std::make_shared<TDXVCTakeVideo>(); });
}

}  // namespace TDXVideoScreens
