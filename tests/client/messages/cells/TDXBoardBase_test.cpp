// The card base: its long-press menu, the action button's look and the taps it reports.
#include "client/messages/chat/TDXBoardBase.h"

#include "CellsFixture.h"
#include "client/core/TDXRichTextMenu.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

std::string actionsOf(const std::vector<TDXMenuItem>& items) {
    std::string s;
    for (auto& i : items) s += (s.empty() ? "" : " ") + i.action;
    return s;
}

std::shared_ptr<TDXBoardBase> card(const TDXMsg& m, const std::shared_ptr<TDXData>& r,
                                   const std::shared_ptr<TDXBoardBaseDelegate>& d = nullptr) {
    return TDXBoardBase::initWithFrame<TDXBoardBase>({0, 0, 195, 60}, d, m, r);
}

}  // namespace

TEST_F(CellsTest, MenuItemsFollowTheMessageAndTheConversation) {
    auto sent = textMsg(kSelf, "好的");
    sent->msgStatus = 0x10;
    auto failed = textMsg(kSelf, "没发出");
    failed->msgStatus = TDXDataMsg::kStatusFailed;
    auto secret = textMsg(kOther, "悄悄话");
    secret->isSecret = true;
    auto voice = mediaMsg(kOther, TDXDataMedia::kVoice);
    auto boat = roomMsg(kOther, 29, 33, "龙舟");
    auto picture = mediaMsg(kOther, TDXDataMedia::kPicture);
    struct Case {
        const char* what;
        TDXMsg msg;
        std::shared_ptr<TDXData> receiver;
        const char* items;
    };
    const std::vector<Case> cases = {
        {"own sent text", sent, peer(),
         "actionCopy actionTransend actionDeleteServer actionDelete"},
        {"own text in the chat with oneself", sent, peer(kSelf),
         "actionCopy actionTransend actionDelete"},
        {"own text in a room", sent, room(),
         "actionCopy actionTransend actionDeleteServer actionDelete"},
        {"failed own text", failed, peer(), "actionResend actionCopy actionTransend actionDelete"},
        {"other's text", textMsg(kOther, "你好"), peer(),
         "actionSendFish actionCopy actionTransend actionDelete"},
        {"other's text in the family chat", textMsg(kOther, "你好"), peer(0x200000009),
         "actionCopy actionTransend actionDelete"},
        {"private mention", secret, peer(), "actionSendFish actionDelete"},
        {"voice", voice, peer(),
         "actionSendFish actionChangeVoiceMode actionTransend actionDelete"},
        {"picture", picture, peer(), "actionSendFish actionTransend actionDelete"},
        {"boat race event", boat, room(), "actionDelete"},
    };
    for (auto& c : cases)
        EXPECT_EQ(actionsOf(card(c.msg, c.receiver)->menuItems()), c.items) << c.what;

    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    ASSERT_TRUE(issuer);
    issuer->hideChatFish = true;
    EXPECT_EQ(actionsOf(card(textMsg(kOther, "你好"), peer())->menuItems()),
              "actionCopy actionTransend actionDelete");
    issuer->hideChatFish = false;
}

TEST_F(CellsTest, LongPressShowsNoMenuForSendingRelatedOrWelcomeMessages) {
    auto sending = textMsg(kSelf, "发送中");
    sending->msgStatus = 0x100;
    auto related = textMsg(kOther, "引用");
    related->isRelatedMsg = true;
    auto welcome = roomMsg(kOther, 200, 55, "欢迎");
    auto plain = textMsg(kOther, "长按我");
    auto& menu = TDXRichTextMenu::shared();
    for (auto& [m, r, shows] :
         std::vector<std::tuple<TDXMsg, std::shared_ptr<TDXData>, bool>>{{sending, peer(), false},
                                                                         {related, peer(), false},
                                                                         {welcome, room(), false},
                                                                         {plain, peer(), true}}) {
        auto row = showRow(m, r);
        ASSERT_TRUE(driver->longPress(row->vBoard().get()));
        EXPECT_EQ(menu.isMenuVisible(), shows) << m->media()->text;
        EXPECT_EQ(row->vBoard()->isHLight(), shows);
        menu.setMenuVisible(false, false);
        row->removeFromSuperview();
    }
}

TEST_F(CellsTest, MenuChoicesReachTheScreenAndCopyTakesTheRightText) {
    auto link = mediaMsg(kOther, TDXDataMedia::kLink);
    link->media()->urlLink = "https://tide.example/p/1";
    link->media()->text = "链接说明";
    auto row = showRow(link, peer());
    auto board = row->vBoard();
    board->actionCopy();
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "https://tide.example/p/1");
    board->actionTransend();
    board->actionDelete();
    board->actionDeleteServer();
    board->actionResend();
    board->actionSendFish();
    board->actionChangeVoiceMode();
    EXPECT_EQ(chat->calls, (std::vector<std::string>{"menu 3", "menu 0", "menu 1", "menu 9",
                                                     "menu 6", "menu 7"}));
    EXPECT_EQ(chat->last, link);

    auto text = textMsg(kOther, "复制这段");
    card(text, peer())->actionCopy();
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "复制这段");
}

TEST_F(CellsTest, ActionButtonGreysOutWhileItsActionRunsExceptKeptTags) {
    auto m = roomMsg(kOther, 10, 41, "鱼苗");
    auto row = showRow(m, room());
    auto board = row->vBoard();
    auto press = [&](int64_t tag) {
        auto b = std::make_shared<UIButton>(CGRect(0, 0, 60, 24));
        b->setTag(tag);
        board->addSubview(b);
        board->updateActionBtnStyle(*b, true);
        return b;
    };
    auto claim = press(12);
    ASSERT_TRUE(claim->isEnabled());
    claim->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(m->isOnAction);
    EXPECT_FALSE(claim->isEnabled());
    EXPECT_EQ(chat->calls, std::vector<std::string>{"board 12"});
    // While it runs a second press does nothing.
    claim->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(chat->calls.size(), 1u);

    m->isOnAction = false;
    m->flagOperated = 1;
    EXPECT_FALSE(press(12)->isEnabled());
    EXPECT_TRUE(press(19)->isEnabled());
    EXPECT_TRUE(press(36)->isEnabled());
    EXPECT_TRUE(press(24)->isEnabled());
    m->flagOperated_1 = 0;
    EXPECT_TRUE(press(27)->isEnabled());
    m->flagOperated = 0;
    m->msgSender = kSelf;
    m->msgStatus = 0x100;
    EXPECT_FALSE(press(12)->isEnabled()) << "an own message not yet sent";
}

TEST_F(CellsTest, SmallContractsOfTheCardBase) {
    EXPECT_DOUBLE_EQ(TDXBoardBase::getBoardActionWidth("领"), 22);
    EXPECT_DOUBLE_EQ(TDXBoardBase::getBoardActionWidth("领取"), 22 + 16);
    auto v = std::make_shared<UIView>();
    EXPECT_EQ(viewCode(*v), 0u);
    setViewCode(*v, 0x1234);
    EXPECT_EQ(viewCode(*v), 0x1234u);

    auto b = card(textMsg(kOther, "x"), peer());
    b->setBoardStyle(3);
    EXPECT_EQ(b->color_title, "#ff5974");
    EXPECT_EQ(b->imgAttach, "board_attach_red");
    b->setBoardStyle(0);
    EXPECT_EQ(b->color_title, "#999999");
    EXPECT_EQ(b->imgAttach, "board_attach_red") << "other styles keep the attachment";
}

TEST_F(CellsTest, TapsOnCards) {
    // A double tap on a room member's card starts a private mention of the sender.
    auto member = roomMsg(kOther, 100, 32, "双击我");
    member->media()->msgClass = 100;
    auto row = showRow(member, room());
    row->vBoard()->handleDoubleTap();
    ASSERT_FALSE(chat->calls.empty());
    EXPECT_EQ(chat->calls.back(), "special private");
    chat->calls.clear();
    // Not in a one-to-one chat, nor on one's own message.
    showRow(textMsg(kOther, "x"), peer(), 200)->vBoard()->handleDoubleTap();
    showRow(textMsg(kSelf, "y"), room(), 300)->vBoard()->handleDoubleTap();
    EXPECT_TRUE(chat->calls.empty());

    // A single tap opens content cards and only two kinds of event cards.
    showRow(textMsg(kOther, "打开"), peer(), 400)->vBoard()->handleSingleTap();
    EXPECT_EQ(chat->calls, std::vector<std::string>{"full"});
    chat->calls.clear();
    showRow(roomMsg(kOther, 16, 32, "送鱼"), room(), 500)->vBoard()->handleSingleTap();
    EXPECT_TRUE(chat->calls.empty());
}
