// The card of an event in a one-to-one chat: coin and fish presents, seal and charm events, the
// silver-fish gift with its claim button, fish-cub petting and the dragon-boat race. The class
// also sizes the bubble for each kind before the cell lays itself out.
#pragma once

#include <memory>

#include "client/messages/chat/TDXBoardBase.h"

class TDXBoardPlayer : public TDXBoardBase {
public:
    static double needHeightForBoard(TDXDataMsg& msg, const std::shared_ptr<TDXData>& receiver);
    static double needWidthForBoard(TDXDataMsg& msg, const std::shared_ptr<TDXData>& receiver);

    void rebuildContent() override;

    std::shared_ptr<TDXDataMsgPlayer> msgPlayer() const;

private:
    void drawCoin(const pf::CGRect& rect);
    void drawFishEx(const pf::CGRect& rect);
    void drawFishSalt(const pf::CGRect& rect);
    void drawGiftFeed(const pf::CGRect& rect);
};
