// The card of an event in a room: fish gifts, drops, awards and foodie fish, fish cubs, pond
// activities, poker rounds, walk traces, dragon-boat races, a restaurant's welcome, bit fish,
// merchant fish tickets and mission notices. The class also sizes the bubble of each kind
// before the cell lays itself out; the sizes and the layouts agree.
#pragma once

#include <memory>

#include "client/messages/chat/TDXBoardBase.h"

namespace pf {
class UILabel;
}

class TDXBoardRoom : public TDXBoardBase {
public:
    static double needHeightForBoard(TDXDataMsg& msg, const std::shared_ptr<TDXData>& receiver);
    static double needWidthForBoard(TDXDataMsg& msg, const std::shared_ptr<TDXData>& receiver);
    // Seats of a poker round up to the first empty one.
    static size_t pokerSeatCount(const TDXDataMsgRoom& msg);
    // Writes a statistic into a round label; counts above 10000 show in ten-thousands with a
    // "万" badge.
    static void deelPoolSub(pf::UILabel& label, uint32_t count);

    void rebuildContent() override;

    std::shared_ptr<TDXDataMsgRoom> msgRoom() const;
    std::shared_ptr<TDXData> room() const { return msgReceiver.lock(); }

private:
    void drawCoin(const pf::CGRect& rect);
    void drawGift(const pf::CGRect& rect);
    void drawMarket(const pf::CGRect& rect);
    void drawBitFish(const pf::CGRect& rect);
    void drawWelcome(const pf::CGRect& rect);
    void drawPoolStart(const pf::CGRect& rect);
    void drawPoolEnd(const pf::CGRect& rect);
    void drawPoolFishing(const pf::CGRect& rect);
    void drawPoker(const pf::CGRect& rect);
    void drawPokerFinal(const pf::CGRect& rect);
    void drawPokerRound(const pf::CGRect& rect);
    void drawTrace(const pf::CGRect& rect);
    void drawMissionNotice(const pf::CGRect& rect);
};
