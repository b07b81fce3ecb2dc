#include "client/messages/chat/TDXChatMetrics.h"

#include "client/core/TDXDataPlayer.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"

namespace TDXChatMetrics {

double screenWidth() {
    return TDXBundle::mainScreenBounds().width;
}

double screenHeight() {
    return TDXBundle::mainScreenBounds().height;
}

bool isLargeScreen() {
    return TDXBundle::mainScreenScale() > 2;
}

double avatarColumn() {
    return isLargeScreen() ? 59 : 56;
}

double lineText() {
    return lineOf(TDXThemeConfig::sharedInstance().font_Text());
}

double lineOf(const pf::UIFont& font) {
    return lineHeightUsed(font);
}

bool isPlayerReceiver(const std::shared_ptr<TDXData>& receiver) {
    return dynamic_cast<const TDXDataPlayer*>(receiver.get()) != nullptr;
}

bool isRoomReceiver(const std::shared_ptr<TDXData>& receiver) {
    return receiver && !isPlayerReceiver(receiver);
}

namespace {
template <class T>
const T* chatCacheEntry(const TDXDataMsg& msg, const char* key) {
    auto it = msg.mDicCache.find(key);
    return it == msg.mDicCache.end() ? nullptr : std::any_cast<T>(&it->second);
}
}  // namespace

bool cacheBool(const TDXDataMsg& msg, const char* key) {
    const bool* v = chatCacheEntry<bool>(msg, key);
    return v && *v;
}

int64_t cacheInt(const TDXDataMsg& msg, const char* key) {
    const int64_t* v = chatCacheEntry<int64_t>(msg, key);
    return v ? *v : 0;
}

double cacheDouble(const TDXDataMsg& msg, const char* key) {
    const double* v = chatCacheEntry<double>(msg, key);
    return v ? *v : 0;
}

std::optional<pf::UIColor> cacheColor(const TDXDataMsg& msg, const char* key) {
    const pf::UIColor* v = chatCacheEntry<pf::UIColor>(msg, key);
    return v ? std::optional<pf::UIColor>(*v) : std::nullopt;
}

TDXMsg cacheMsg(const TDXDataMsg& msg) {
    const TDXMsg* v = chatCacheEntry<TDXMsg>(msg, "msg");
    return v ? *v : nullptr;
}

}  // namespace TDXChatMetrics
