#include "client/contacts/players/TDXPlayerHooks.h"

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXDataText.h"

namespace TDXPlayerHooks {

void install() {
    // Texts name players without a context, from the device's copy: the engine falls back to
    // the server itself when it has none.
    TDXDataText::sources().playerDispName = [](uint64_t player, uint8_t showType,
                                               TDXNameSources::Found found) {
        TDXLAPIPlayer::getPlayerDispName(0, 0, player, showType, kPlayerGetLocal,
                                         [found](const TDXPlayerPtr& p, const TDXDataErrorPtr& e) {
                                             if (!found) return;
                                             if (!p || !e || !e->succeed())
                                                 return found(nullptr, std::nullopt);
                                             found(p, p->nickName());
                                         });
    };
}

}  // namespace TDXPlayerHooks
