// A conversation through the screens, the engine and the loopback peer: velto logs in, opens
// the chat with marlo from the registry, sends a text, receives marlo's reply, and works the
// long-press menu of its own message.
#include <gtest/gtest.h>

#include "client/core/TDXRichTextMenu.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/graphics/image.h"
#include "tests/support/msg_e2e_fixture.h"

namespace {

class ChatEndToEnd : public MsgEndToEnd {
protected:
    ChatEndToEnd() : MsgEndToEnd("tdx_chat") {}

    TDXVChatCell* cellOf(const TDXMsg& msg) const {
        for (size_t i = 0; auto* c = driver->findByClass<TDXVChatCell>(i); ++i)
            if (c->msg.lock() == msg) return c;
        return nullptr;
    }
};

TEST_F(ChatEndToEnd, SendsReceivesAndWorksTheMenuOfAConversation) {
    logInAndOpen();
    EXPECT_EQ(chat->dataPlayer->playerCode, marlo);

    // Sending: the echo shows at once, and the engine's copy marks it sent.
    driver->typeText("hello marlo", chat->chatInput()->growingTextView()->internalTextView());
    driver->pressReturn();
    ASSERT_TRUE(pumpUntil([&] { return shown("hello marlo") != nullptr; }));
    auto mine = shown("hello marlo");
    EXPECT_TRUE(mine->isSendBySelf());
    ASSERT_TRUE(pumpUntil([&] { return mine->isSendSuccess(); }));
    EXPECT_EQ(messages->Count(code, marlo), 1u);

    // A picture goes up with its variants and is stored for marlo too.
    chat->sendImages(
        {pf::UIImage::imageWithColor(pf::UIColor::colorWithRGB255(40, 120, 200), {320, 240}, 1)},
        false);
    auto pictureShown = [&]() -> TDXMsg {
        auto all = shownOf(TDXDataMedia::kPicture);
        return all.empty() ? nullptr : all.front();
    };
    ASSERT_TRUE(pumpUntil([&] { return pictureShown() != nullptr; }));
    auto picture = pictureShown();
    EXPECT_TRUE(picture->isSendBySelf());
    ASSERT_TRUE(pumpUntil([&] { return picture->isSendSuccess(); }));
    EXPECT_EQ(messages->Count(code, marlo), 2u);

    // Receiving: marlo's reply comes through the heartbeat, the pull and the merge.
    messages->Deliver(marlo, code, "hi velto");
    ASSERT_TRUE(pumpUntil([&] { return shown("hi velto") != nullptr; }));
    EXPECT_FALSE(shown("hi velto")->isSendBySelf());
    EXPECT_LT(chat->tableView()->indexPathsForVisibleRows().size(), 10u);

    // The long-press menu of the own message.
    driver->settle();
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_chat_e2e.png").string());
    // Late answers may still redraw the rows and give the cell a new card: press the card
    // the row shows once the screen has come to rest.
    bool pressed = false;
    for (int attempt = 0; attempt < 5 && !pressed; ++attempt) {
        driver->settle();
        auto* cell = cellOf(mine);
        ASSERT_TRUE(cell && cell->vBoard());
        auto board = cell->vBoard();
        pressed = driver->longPress(board.get());
    }
    ASSERT_TRUE(pressed);
    auto& menu = TDXRichTextMenu::shared();
    ASSERT_TRUE(menu.isMenuVisible());
    std::vector<std::string> actions;
    for (auto& item : menu.menuItems) actions.push_back(item.action);
    EXPECT_NE(std::find(actions.begin(), actions.end(), "actionDelete"), actions.end());
    menu.setMenuVisible(false, false);

    // Revoke, from the menu: a message the engine marked sent in this session offers it.
    auto revoke = std::find_if(menu.menuItems.begin(), menu.menuItems.end(),
                               [](auto& item) { return item.action == "actionDeleteServer"; });
    ASSERT_NE(revoke, menu.menuItems.end());
    const size_t before = chat->msgCount();
    revoke->handler();
    menu.setMenuVisible(false, false);
    EXPECT_EQ(chat->msgCount(), before - 1);
    // The revoke reaches the service, which takes the message out of the conversation (two
    // sent, one received before); the row stays gone.
    ASSERT_TRUE(pumpUntil([&] { return messages->Count(code, marlo) == 2u; }));
    driver->settle();
    EXPECT_EQ(shown("hello marlo"), nullptr);

    // A place and a name card leave through the engine and are stored for marlo.
    chat->locationSendWithLatitude(31.2304, 121.4737, "外滩");
    ASSERT_TRUE(pumpUntil([&] { return messages->Count(code, marlo) == 3u; }));
    chat->sendNameCard(marlo, "marlo2026");
    ASSERT_TRUE(pumpUntil([&] { return messages->Count(code, marlo) == 4u; }));
    auto sentOf = [&](int8_t mediaClass) -> TDXMsg {
        auto all = shownOf(mediaClass);
        return all.empty() ? nullptr : all.front();
    };
    ASSERT_TRUE(
        pumpUntil([&] { return sentOf(TDXDataMedia::kLocation) && sentOf(TDXDataMedia::kCard); }));
    EXPECT_EQ(sentOf(TDXDataMedia::kLocation)->media()->latitude, 31230400);

    // Forward marlo's reply back to marlo: the picker answers, the question is confirmed, and
    // the engine sends a copy into the conversation.
    chat->actionMenuOpr(shown("hi velto"), 3);
    auto picker = std::dynamic_pointer_cast<TDXViewController>(chat->presentedPicker());
    ASSERT_TRUE(picker && picker->mDicParam);
    auto block =
        std::any_cast<TDXVCChat::PickerBlock>(picker->mDicParam->at(TDXVCChat::kPickerBlock));
    auto target = TDXData::init<TDXDataPlayer>();
    target->playerCode = marlo;
    block(false, {target});
    driver->settle();
    auto* yes = driver->findByTag(TDXAlertView::kButtonTagBase + 1);
    ASSERT_TRUE(yes);
    driver->tap(yes);
    ASSERT_TRUE(pumpUntil([&] { return messages->Count(code, marlo) == 5u; }));

    // Opened again, the sent picture's card draws the stored thumbnail, not a placeholder.
    closeChat();
    open(marlo, "marlo2026");
    ASSERT_TRUE(pumpUntil([&] { return sentOf(TDXDataMedia::kPicture) != nullptr; }));
    auto again = sentOf(TDXDataMedia::kPicture);
    ASSERT_TRUE(pumpUntil([&] {
        driver->settle();
        auto* cell = cellOf(again);
        return cell && cell->vBubble() && cell->vBubble()->findPicture(*again) != nullptr;
    }));
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_chat_e2e_again.png").string());
}

}  // namespace
