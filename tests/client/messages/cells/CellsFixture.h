// A headless 375x667@2 screen, a fresh app root and a logged-in account for the chat row tests,
// with builders of the messages the rows show and a chat screen stand-in that records what the
// rows report.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXDataPlayer.h"
#include "client/messages/chat/TDXVChatCell.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"

// What the rows told the chat screen, one line per call ("board 39", "menu 8", ...).
class RecordingScreen : public TDXVChatCellDelegate {
public:
    void actionBoard(const TDXMsg& msg, int64_t type, const std::any&) override;
    void actionMenuOpr(const TDXMsg& msg, int8_t type) override;
    void actionWithCode(uint64_t code) override;
    void chatSpecial(const TDXMsg& msg, bool isPrivate) override;
    void actionWithFullBoard(const TDXMsg& msg) override;
    void boardHighLightChanged(bool on) override;
    void needUpdate(const TDXMsg& msg) override;
    std::vector<std::string> calls;
    TDXMsg last;
};

// A conversation record that is not a player: a room.
class TestRoom : public TDXData {};

class CellsTest : public ::testing::Test {
protected:
    static constexpr uint64_t kSelf = 0x200000001;
    static constexpr uint64_t kOther = 0x200000002;
    static constexpr uint64_t kRoomCode = 0x500000003;

    void SetUp() override;
    void TearDown() override;

    // Message builders. `from` is the sender; a one-to-one message goes to the other party.
    TDXMsg textMsg(uint64_t from, const std::string& text);
    TDXMsg mediaMsg(uint64_t from, int8_t mediaClass);
    TDXMsg roomMsg(uint64_t from, uint8_t msgClass, uint8_t msgType, const std::string& text);
    TDXMsg noticeMsg(const std::string& text);
    std::shared_ptr<TDXDataPlayer> peer(uint64_t code = kOther);
    std::shared_ptr<TDXData> room();

    // A row laid out for a message on the shown screen, at y (table coordinates).
    std::shared_ptr<TDXVChatCell> showRow(const TDXMsg& msg, const std::shared_ptr<TDXData>& r,
                                          double y = 64);
    void settle() { driver->settle(0.5); }
    double W() const { return 375; }

    std::unique_ptr<pf::UITestDriver> driver;
    std::shared_ptr<pf::UIViewController> screen;
    std::shared_ptr<RecordingScreen> chat = std::make_shared<RecordingScreen>();
    std::vector<std::shared_ptr<TDXVChatCell>> rows;
    std::vector<std::shared_ptr<void>> kept;
    std::string root;
};
