// Helpers of the event card tests: event messages of both conversation kinds, and reading a
// card back as its texts and buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CellsFixture.h"
#include "client/messages/chat/TDXBoardBase.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "platform/ui/UIControl.h"

class EventCardsTest : public CellsTest {
protected:
    // A one-to-one event from `from`.
    std::shared_ptr<TDXDataMsgPlayer> playerEvent(uint64_t from, uint8_t msgClass, uint8_t msgType,
                                                  const std::string& text = "");
    // A room event from `from`.
    std::shared_ptr<TDXDataMsgRoom> roomEvent(uint64_t from, uint8_t msgClass, uint8_t msgType,
                                              const std::string& text = "");
    // A card of class T for the message, laid out at its own size and ready to read.
    template <class T>
    std::shared_ptr<T> cardOf(const TDXMsg& m, const std::shared_ptr<TDXData>& r) {
        const double h = T::needHeightForBoard(*m, r);
        auto card = TDXBoardBase::initWithFrame<T>({0, 0, m->contentWidth, h}, delegate, m, r);
        kept.push_back(m);
        kept.push_back(r);
        card->layoutSubviews();
        return card;
    }

    // Every text the card shows (labels, painted texts, button titles), in view order.
    static std::vector<std::string> textsOf(const pf::UIView& view);
    static bool shows(const pf::UIView& view, const std::string& text);
    // The visible button with this action code, or null.
    static std::shared_ptr<pf::UIButton> buttonOf(const pf::UIView& view, int64_t tag);
    // "title:enabled" of every visible button with an action code, e.g. "抢:1".
    static std::vector<std::string> buttonsOf(const pf::UIView& view);

    // The card reports to this stand-in of the chat cell.
    struct Recorder : TDXBoardBaseDelegate {
        void actionBoard(int64_t type, const std::any&) override {
            calls.push_back("board " + std::to_string(type));
        }
        void needUpdate() override { calls.push_back("update"); }
        void actionWithFullBoard() override { calls.push_back("full"); }
        std::vector<std::string> calls;
    };
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
};
