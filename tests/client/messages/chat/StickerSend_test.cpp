// A sticker picked on the emoji board leaves the chat as a sticker message.
#include <gtest/gtest.h>

#include <memory>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/input/TDXFaceBoard.h"
#include "client/messages/model/TDXDataMedia.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

constexpr uint64_t kSelf = (uint64_t{1} << 39) | 7;
constexpr uint64_t kPeer = (uint64_t{1} << 39) | 5;

// Stands in for the input bar: hands an animated sticker to the chat as a sticker message.
class StickerOwner : public TDXFaceBoardDelagate {
public:
    void faceBoardItemClicked(const TDXChatMorePtr& mode) override {
        auto c = chat.lock();
        if (!c || mode->eType != 101) return;
        auto msg = c->getSendMsg();
        msg->msgType = 35;
        auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kSticker, 0);
        media->text = mode->title;
        msg->setMedia(media);
        c->sendMsg(msg);
    }
    std::weak_ptr<TDXVCChat> chat;
};

class StickerSendTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount a;
        a.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        TDXVCChat::registerScreens();
        FileHelper::copyExpressionImageToGloble();
        TDXFaceBoard::cleanSelf();
    }
    void TearDown() override {
        TDXFaceBoard::cleanSelf();
        if (chat) chat->cleanSelf();
        chat.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCChat> chat;
};

TEST_F(StickerSendTest, APickedStickerLeavesAsAStickerMessage) {
    engine->script(_Cmd_Msg_Set_Letter, {{0, {}, 0.5}});
    chat = std::dynamic_pointer_cast<TDXVCChat>(TDXScreenRegistry::create("TDXVCChat"));
    ASSERT_TRUE(chat);
    chat->receiverCode = kPeer;
    nav = std::make_shared<pf::UINavigationController>(chat);
    driver->showRoot(nav);
    settle();

    auto owner = std::make_shared<StickerOwner>();
    owner->chat = chat;
    auto board = TDXFaceBoard::faceBoardWithType(0, owner, 667 - TDXFaceBoard::kHeight, 1);
    ASSERT_TRUE(board && board->hasLoadedData());
    // Where the keyboard would be: over the foot of the screen.
    driver->window()->addSubview(board);
    settle();
    // The sticker pack's tab, then its first sticker.
    ASSERT_EQ(board->mArrItem().size(), 2u);
    board->fbcItemClicked(board->mArrItem()[1]);
    settle();
    auto* page = dynamic_cast<TDXFaceBoardPage*>(board->viewPageScroll()->centerView().get());
    ASSERT_TRUE(page && !page->mArrBtn().empty());
    auto* sticker = page->mArrBtn()[0].get();
    ASSERT_EQ(sticker->mode()->eType, 101);
    page->btnClicked(*sticker);
    driver->runUntilIdle();

    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Letter), 1u);
    ASSERT_EQ(chat->msgCount(), 1u);
    EXPECT_EQ(chat->msgAt(0)->media()->mediaClass(), TDXDataMedia::kSticker);
    EXPECT_EQ(chat->msgAt(0)->media()->text, sticker->mode()->title);
}

}  // namespace
