// The chat screen against a scripted engine: opening, history pages, pushed messages and the
// timed merge, sending with a local echo, and the row menu.
#include "client/messages/chat/TDXVCChat.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <thread>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXRichTextMenu.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/URLHelper.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"
#include "tests/platform/media/video/film_fixture.h"

namespace {

constexpr uint64_t kSelfCode = (uint64_t{1} << 39) | 7;
constexpr uint64_t kPeerCode = (uint64_t{1} << 39) | 5;
constexpr uint32_t kBase = 1765843200;  // seconds of the first test message

class ChatTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCChat> chat;

    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount a;
        a.accountCode = kSelfCode;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        TDXVCChat::registerScreens();
        record("Notification_CleanUnread");
    }
    void TearDown() override {
        if (chat) chat->cleanSelf();
        chat.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    void open(uint64_t code = kPeerCode) {
        chat = std::dynamic_pointer_cast<TDXVCChat>(TDXScreenRegistry::create("TDXVCChat"));
        ASSERT_TRUE(chat);
        chat->receiverCode = code;
        chat->navTitle = "marlo";
        nav = std::make_shared<pf::UINavigationController>(chat);
        driver->showRoot(nav);
        settle();
    }

    // A received message record of the conversation at `sec` seconds (and `micro`).
    static TDXMsg message(uint32_t sec, uint32_t micro, uint64_t sender, const std::string& text,
                          uint64_t from = kPeerCode, uint8_t msgClass = 100) {
        auto t = rec(sec, micro, sender, text, from, msgClass);
        return TDXDataMsg::initWithTlv<TDXDataMsgPlayer>(&t);
    }
    static TDXTLV rec(uint32_t sec, uint32_t micro, uint64_t sender, const std::string& text,
                      uint64_t from = kPeerCode, uint8_t msgClass = 100, uint32_t status = 0,
                      uint64_t sendID = 0) {
        const uint64_t code = sec | (uint64_t{micro} << 32);
        const uint64_t flags = (uint64_t{32} << 56) | (uint64_t{msgClass} << 48);
        TDXTLV ext;
        ext.addTagWithString(TDXMsgTag::kText, text);
        if (status) ext.addTagWithInt(TDXMsgTag::kStatus, status);
        TDXBytes bytes;
        for (uint64_t v :
             {code, flags, uint64_t{0}, sender, uint64_t{0}, from, sendID ? sendID : code})
            for (int k = 0; k < 8; ++k) bytes.push_back(uint8_t(v >> (8 * k)));
        bytes.insert(bytes.end(), ext.data().begin(), ext.data().end());
        TDXTLV t;
        t.addTagWithData(TDXMsgTag::kRecord, bytes);
        return t;
    }
    static std::shared_ptr<TDXTLV> batch(uint8_t kind, const std::vector<TDXTLV>& records,
                                         uint64_t from = kPeerCode) {
        auto b = std::make_shared<TDXTLV>();
        b->addTagWithLargeInt(0x122, from);
        b->addTagWithByte(0x294, kind);
        for (auto r : records)
            b->addTagWithData(TDXMsgTag::kRecord, r.seekData(TDXMsgTag::kRecord).value());
        return b;
    }
    static void push(const TDXMsg& m) { postNotification("Notification_MSG_Chat", m); }
    static void pushBatch(const std::shared_ptr<TDXTLV>& b) {
        postNotification("Notification_MSG_Chat", std::vector<std::any>{std::any(), b});
    }
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < chat->msgCount(); ++i) out.push_back(chat->msgAt(i)->media()->text);
        return out;
    }
    // The screen presented over the chat, with the options it was opened with.
    std::shared_ptr<TDXViewController> presented() const {
        return std::dynamic_pointer_cast<TDXViewController>(nav->presentedViewController());
    }
    // Answers the presented player picker with the given players.
    void pick(const std::vector<uint64_t>& codes) {
        auto vc = presented();
        ASSERT_TRUE(vc && vc->mDicParam);
        auto block =
            std::any_cast<TDXVCChat::PickerBlock>(vc->mDicParam->at(TDXVCChat::kPickerBlock));
        std::vector<std::shared_ptr<TDXData>> players;
        for (auto c : codes) {
            auto p = TDXData::init<TDXDataPlayer>();
            p->playerCode = c;
            players.push_back(p);
        }
        block(false, players);
        settle();
    }
    // Taps the confirming (second) button of the alert on screen.
    void confirm() {
        settle();
        auto* b = driver->findByTag(TDXAlertView::kButtonTagBase + 1);
        ASSERT_TRUE(b);
        driver->tap(b);
        settle();
    }
    // The newest row once the echo of a send is on screen.
    TDXMsg last() {
        settle();
        return chat->msgAt(chat->msgCount() - 1);
    }
    static std::string hudText() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
};

TEST_F(ChatTest, OpensAPlayerByCodeAndAsksForTheFirstHistoryPage) {
    open();
    EXPECT_EQ(chat->dataPlayer->playerCode, kPeerCode);
    ASSERT_EQ(engine->count(_Cmd_Msg_Select_Target), 1u);
    TDXTLV asked(engine->last(_Cmd_Msg_Select_Target)->tlv);
    EXPECT_EQ(asked.seekLargeInt(0x11), kPeerCode);
    EXPECT_EQ(asked.seekInt(0x29D), 10u) << "no anchor: the first page is short";
    EXPECT_EQ(chat->chatInput()->type(), 1);
    EXPECT_TRUE(chat->timerDisp() && chat->timerDisp()->isValid());
}

TEST_F(ChatTest, AScreenWithoutPeerStaysEmptyAndAsksNothing) {
    open(0);
    EXPECT_EQ(chat->tableView(), nullptr);
    EXPECT_EQ(engine->count(_Cmd_Msg_Select_Target), 0u);
}

TEST_F(ChatTest, CleaningStopsTheMergeTimerOnceAndClearsTheUnreadMark) {
    open();
    auto timer = chat->timerDisp();
    ASSERT_TRUE(timer);
    push(message(kBase, 0, kPeerCode, "late"));
    chat->cleanSelf();
    EXPECT_EQ(chat->timerDisp(), nullptr);
    EXPECT_EQ(chat->msgCount(), 0u);
    advance(3);
    EXPECT_EQ(chat->msgCount(), 0u) << "no merge after clean-up";
    chat->cleanSelf();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "Notification_CleanUnread"), 1);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(std::any_cast<uint64_t>(objects[0]), kPeerCode);
}

TEST_F(ChatTest, HistoryPagesKeepOrderStampsAndThePageLimit) {
    open();
    // A page holds 51 messages, newest last; a 750 x 1334 screen takes 50.
    std::vector<TDXTLV> page;
    for (uint32_t i = 0; i < 51; ++i)
        page.push_back(rec(kBase + i * 10, 0, kPeerCode, "m" + std::to_string(i)));
    pushBatch(batch(2, page));
    ASSERT_EQ(chat->msgCount(), 50u);
    EXPECT_EQ(chat->msgAt(0)->media()->text, "m0");
    EXPECT_TRUE(chat->msgAt(49)->isShowTimestamp) << "the page's last message shows its time";

    // Older pages: 190 s before the first stamp shows a stamp, 170 s does not.
    struct Case {
        uint32_t before;
        bool stamp;
    } cases[] = {{190, true}, {170, false}};
    for (auto c : cases) {
        TDXMsg ref;
        for (size_t i = 0; i < chat->msgCount() && !ref; ++i)
            if (chat->msgAt(i)->isShowTimestamp) ref = chat->msgAt(i);
        ASSERT_TRUE(ref);
        const uint32_t t = ref->msgTime() - c.before;
        const std::string name = "before " + std::to_string(c.before);
        pushBatch(batch(2, {rec(t, 0, kPeerCode, name), rec(t, 1, kPeerCode, "last")}));
        auto texts = shownTexts();
        auto at = std::find(texts.begin(), texts.end(), name) - texts.begin();
        ASSERT_LT(size_t(at), texts.size());
        EXPECT_EQ(chat->msgAt(size_t(at))->isShowTimestamp, c.stamp) << c.before;
    }
}

TEST_F(ChatTest, HistoryOfOnlyAGapPullsTheGapAtOnce) {
    open();
    pushBatch(batch(2, {rec(kBase, 0, kPeerCode, "", kPeerCode, 101)}));
    EXPECT_EQ(chat->msgCount(), 0u);
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Dummy), 1u);
}

TEST_F(ChatTest, PushedMessagesMergeOnTheTimerAndOnlyForThisConversation) {
    open();
    push(message(kBase, 0, kPeerCode, "hi"));
    push(message(kBase, 5, kSelfCode + 100, "elsewhere", kSelfCode + 100));
    EXPECT_EQ(chat->msgCount(), 0u) << "waits for the timer";
    advance(0.6);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"hi"});

    // While the user drags nothing moves; the queue applies once the table rests.
    chat->scrollViewWillBeginDragging(*chat->tableView());
    push(message(kBase + 1, 0, kPeerCode, "during drag"));
    advance(2);
    EXPECT_EQ(chat->msgCount(), 1u);
    chat->scrollViewDidEndDragging(*chat->tableView(), false);
    advance(1.1);
    EXPECT_EQ(chat->msgCount(), 2u);
}

TEST_F(ChatTest, ADeleteMergesBeforeAnInsertQueuedWithIt) {
    open();
    auto shown = message(kBase, 0, kPeerCode, "to delete");
    push(shown);
    advance(0.6);
    ASSERT_EQ(chat->msgCount(), 1u);
    chat->isFree = false;  // hold both changes in the queue
    chat->deelPrepared(message(kBase + 5, 0, kPeerCode, "new"), 0);
    auto gone = message(kBase, 0, kPeerCode, "to delete");
    gone->isDel = true;
    push(gone);
    EXPECT_EQ(chat->mArrPrepared.size(), 2u);
    chat->isFree = true;
    chat->mergePrepared();
    EXPECT_EQ(chat->msgCount(), 0u) << "the delete alone";
    EXPECT_EQ(chat->mArrPrepared.size(), 1u);
    chat->mergePrepared();
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"new"});
}

TEST_F(ChatTest, APushedBatchEndingInAGapEmptiesTheTableAtOnce) {
    open();
    pushBatch(batch(2, {rec(kBase, 0, kPeerCode, "a"), rec(kBase + 1, 0, kPeerCode, "b")}));
    ASSERT_EQ(chat->tableView()->numberOfRows(0), 2);
    pushBatch(batch(
        0, {rec(kBase + 2, 0, kPeerCode, "c"), rec(kBase + 3, 0, kPeerCode, "", kPeerCode, 101),
            rec(kBase + 4, 0, kPeerCode, "after the gap")}));
    EXPECT_EQ(chat->tableView()->numberOfRows(0), 0) << "reloaded without waiting for a merge";
    EXPECT_EQ(chat->mArrDummy.size(), 1u);
    advance(0.6);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"c"});
}

TEST_F(ChatTest, NewMessagesAwayFromTheBottomCountOnTheButton) {
    open();
    std::vector<TDXTLV> page;
    for (uint32_t i = 0; i < 30; ++i) page.push_back(rec(kBase + i, 0, kPeerCode, "m"));
    pushBatch(batch(2, page));
    chat->tableView()->setContentOffset({0, 0});
    for (uint32_t i = 1; i <= 2; ++i) {
        push(message(kBase + 100 + i, 0, kPeerCode, "new"));
        advance(0.6);
        EXPECT_EQ(chat->btnNewMsg()->currentTitle(), std::to_string(i));
    }
    chat->btnNewClicked();
    settle();
    EXPECT_EQ(chat->hideNewMsgCount, 0u);
}

TEST_F(ChatTest, ALoneLinkIsConfirmedWithItsPreviewAndLeavesAsALinkCard) {
    engine->script(_Cmd_Msg_Set_Letter, {{0, {}, 0.5}});
    // No page is reachable here: the preview ends without a title.
    URLHelper::hostPolicy() = [](const std::string&) { return false; };
    open();
    chat->chatInputSendText("see www.example.com", {});
    EXPECT_EQ(last()->mediaClass(), TDXDataMedia::kText) << "a link among words is text";
    const size_t sent = engine->count(_Cmd_Msg_Set_Letter);

    // Cancelled: nothing leaves.
    chat->chatInputSendText("www.example.com", {});
    settle();
    auto* cancel = dynamic_cast<pf::UIButton*>(driver->findByTag(1004));
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(driver->tap(cancel));
    settle();
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Letter), sent);
    EXPECT_EQ(chat->msgSend, nullptr);

    // Sent once the preview has answered: the card carries the address with its scheme.
    chat->chatInputSendText(" www.example.com ", {});
    settle();
    auto* title = dynamic_cast<pf::UILabel*>(driver->findByTag(1001));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "链接");
    EXPECT_EQ(driver->findByTag(10002), nullptr) << "the spinner is gone";
    auto* send = dynamic_cast<pf::UIButton*>(driver->findByTag(1005));
    ASSERT_TRUE(send);
    ASSERT_TRUE(driver->tap(send));
    settle();
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Letter), sent + 1);
    EXPECT_EQ(last()->mediaClass(), TDXDataMedia::kLink);
    EXPECT_EQ(last()->msgType, 34);
    EXPECT_EQ(last()->media()->urlLink, "http://www.example.com");
    EXPECT_EQ(chat->msgSend, nullptr);
    URLHelper::hostPolicy() = nullptr;
}

TEST_F(ChatTest, SendingTextShowsTheEchoAtOnceAndSplitsLongTexts) {
    engine->script(_Cmd_Msg_Set_Letter, {{0, {}, 0.5}});
    open();
    driver->typeText("hello", chat->chatInput()->growingTextView()->internalTextView());
    driver->pressReturn();
    driver->runUntilIdle();
    ASSERT_EQ(chat->msgCount(), 1u);
    EXPECT_TRUE(chat->msgAt(0)->isSending());
    EXPECT_EQ(chat->msgAt(0)->media()->text, "hello");

    struct Case {
        size_t units;
        size_t sends;
    } cases[] = {{5000, 1}, {5001, 2}, {10001, 3}};
    for (auto c : cases) {
        const size_t before = engine->count(_Cmd_Msg_Set_Letter);
        chat->chatInputSendText(std::string(c.units, 'x'), {});
        EXPECT_EQ(engine->count(_Cmd_Msg_Set_Letter) - before, c.sends) << c.units;
    }
    TDXThemeConfig::sharedInstance().setRuningMode(0);
    chat->chatInputSendText("", {});
    EXPECT_EQ(hudText(), "怎么会发送空文本！！！！！");
}

TEST_F(ChatTest, TheEnginesCopyOvertakingTheEchoLeavesOneSentRow) {
    engine->script(_Cmd_Msg_Set_Letter, {{0, {}, 0.5}});
    open();
    chat->chatInputSendText("hello", {});
    const auto* sent = engine->last(_Cmd_Msg_Set_Letter);
    ASSERT_TRUE(sent);
    TDXTLV posted(sent->tlv);
    const uint64_t sendID = posted.seekLargeInt(TDXMsgTag::kSendID);
    ASSERT_NE(sendID, 0u);

    // The engine's stored copy, already sent, arrives before the echo's turn on the main queue.
    auto copy = rec(kBase, 1, kSelfCode, "hello", kPeerCode, 100, 0x1000, sendID);
    push(TDXDataMsg::initWithTlv<TDXDataMsgPlayer>(&copy));
    driver->runUntilIdle();
    advance(1);
    ASSERT_EQ(chat->msgCount(), 1u);
    EXPECT_TRUE(chat->msgAt(0)->isSendSuccess());
}

TEST_F(ChatTest, PicturesLeaveInOrderAndKeepTheFullSizeOnlyWhenAskedFor) {
    open();
    auto big =
        pf::UIImage::imageWithColor(pf::UIColor::colorWithRGB255(200, 40, 40), {3000, 2000}, 1);
    for (bool origin : {false, true}) {
        auto msg = chat->pictureMsg(*big, origin);
        EXPECT_EQ(msg->mediaClass(), TDXDataMedia::kPicture);
        EXPECT_TRUE(TDXDataMedia::isMD5(msg->media()->mediaMD5));
        EXPECT_LE(msg->media()->width, 200) << "the chat thumbnail";
        auto normal = pf::UIImage::imageWithData(*msg->mediaNormal()->mediaData);
        ASSERT_TRUE(normal);
        EXPECT_EQ(normal->size().width * normal->scale(), 1280);
        EXPECT_EQ(msg->mediaRaw()->mediaData != nullptr, origin) << origin;
    }
    const size_t before = engine->count(_Cmd_Msg_Set_Letter);
    chat->sendImages({big, nullptr, big}, false);
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Letter) - before, 2u);
    driver->runUntilIdle();
    ASSERT_EQ(chat->msgCount(), 2u);
    EXPECT_LT(chat->msgAt(0)->msgSendID, chat->msgAt(1)->msgSendID);
}

TEST_F(ChatTest, LinksOpenInTheBrowserOnlyForHttpAndHttpsAndWithoutTheBridge) {
    open();
    struct Case {
        std::string url;
        std::string opened;  // empty: nothing opens
        std::string hud;
    } cases[] = {
        {"https://www.example.com/a", "https://www.example.com/a", ""},
        {"HTTP://example.com", "HTTP://example.com", ""},
        {"www.example.com", "http://www.example.com", ""},
        {"javascript://alert(1)", "", "不支持打开此链接"},
        {"file:///etc/passwd", "", "不支持打开此链接"},
        {"tidemar://pay", "", "不支持打开此链接"},
        {"", "", "链接为空！"},
    };
    for (auto& c : cases) {
        TDXHUD::dismiss();
        settle();
        chat->openUrl(nullptr, c.url);
        settle();
        auto* web = dynamic_cast<TDXVCWeb*>(nav->topViewController().get());
        if (c.opened.empty()) {
            EXPECT_EQ(web, nullptr) << c.url;
            EXPECT_EQ(hudText(), c.hud) << c.url;
            continue;
        }
        ASSERT_TRUE(web) << c.url;
        EXPECT_EQ(web->webUrl(), c.opened);
        EXPECT_TRUE(web->noScriptBridge);
        nav->popViewController(false);
        settle();
    }
}

TEST_F(ChatTest, ADropIsQueuedOncePlaysInTurnAndIsStoredAsPlayed) {
    open();
    auto first = message(kBase, 0, kPeerCode, "gift 1");
    auto second = message(kBase + 1, 0, kPeerCode, "gift 2");
    chat->startDrop(first);
    EXPECT_TRUE(chat->isDropping());
    EXPECT_EQ(first->flagOperated_Drop, 1);
    EXPECT_EQ(engine->count(_Cmd_Msg_Update), 1u) << "stored as played before it plays";
    // Rows drawn again while the drops wait ask again, also with fresh copies of the record.
    for (int i = 0; i < 3; ++i) {
        chat->startDrop(second);
        chat->startDrop(message(kBase + 1, 0, kPeerCode, "gift 2"));
        chat->startDrop(first);
    }
    EXPECT_EQ(chat->mArrDropObj.size(), 2u);
    chat->animationKeyDidStop();
    EXPECT_EQ(second->flagOperated_Drop, 1);
    chat->animationKeyDidStop();
    EXPECT_TRUE(chat->mArrDropObj.empty());
    EXPECT_FALSE(chat->isDropping());
    chat->startDrop(first);
    EXPECT_TRUE(chat->mArrDropObj.empty()) << "a played drop never plays again";
}

// Runs the main queue until `done` holds while a film is exported on a worker thread.
template <class P>
bool waitFor(pf::UITestDriver& driver, P done) {
    for (int i = 0; i < 2000000 && !done(); ++i) {
        driver.runUntilIdle();
        std::this_thread::yield();
    }
    return done();
}

TEST_F(ChatTest, VideosExportUnderATemporaryNameAndFailuresEndTheSpinner) {
    open();
    TDXThemeConfig::sharedInstance().setRuningMode(0);
    const std::string folder = root + "/films";
    std::filesystem::create_directories(folder);
    const std::string mov = folder + "/film.mov";
    ASSERT_TRUE(pf::test::writeFilm(mov, 64, 32, 6, 10, pf::test::paintHalves));
    const std::string out = TDXThemeConfig::path_TempVideo() + "/film-1.mp4";

    chat->sendVideoFile(mov, "film-1");
    ASSERT_TRUE(waitFor(*driver, [&] { return engine->count(_Cmd_Msg_Set_Letter) == 1; }));
    EXPECT_TRUE(pf::fileExists(out));
    EXPECT_FALSE(pf::fileExists(out + ".part"));
    TDXTLV sent(engine->last(_Cmd_Msg_Set_Letter)->tlv);
    EXPECT_EQ(sent.seekByte(TDXMsgTag::kMediaClass), TDXDataMedia::kVideo);

    // Not a film: the export fails, nothing is left behind and the spinner gives way.
    const std::string bad = folder + "/notes.mov";
    std::ofstream(bad) << "not a film";
    chat->sendVideoFile(bad, "film-2");
    ASSERT_TRUE(waitFor(*driver, [&] { return hudText() == "视频处理失败"; }));
    EXPECT_FALSE(pf::fileExists(TDXThemeConfig::path_TempVideo() + "/film-2.mp4"));
    EXPECT_FALSE(pf::fileExists(TDXThemeConfig::path_TempVideo() + "/film-2.mp4.part"));

    // A film whose size cannot be read is not sent.
    chat->sendVideo(folder + "/missing.mp4", false);
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Letter), 1u);
    EXPECT_EQ(hudText(), "视频文件无法读取");
}

TEST_F(ChatTest, VideoKindsComeFromTheExtensionAfterExt) {
    struct Case {
        const char* path;
        uint8_t kind;
    } cases[] = {{"assets-library://asset/a.MP4?id=1&ext=MP4", 3},
                 {"assets-library://asset/a.mov?id=1&ext=mov", 5},
                 {"/tmp/a.mp4", 0},
                 {"x&ext=webm", 4},
                 {"x&ext=mpeg4", 3}};
    for (auto c : cases) EXPECT_EQ(TDXVCChat::getVideoType(c.path), c.kind) << c.path;
}

TEST_F(ChatTest, RevokeIsRefusedAfterThreeMinutesAndAFailedOnePutsTheRowBack) {
    engine->script(_Cmd_Msg_Del_Msg, {{0x10066, {}, 0.2}});
    open();
    const uint32_t now = uint32_t(TDXClientEnv::timeMicro() / 1000000);
    pushBatch(
        batch(2, {rec(now - 181, 0, kSelfCode, "old"), rec(now - 180, 0, kSelfCode, "fresh")}));
    ASSERT_EQ(chat->msgCount(), 2u);

    chat->actionMenuOpr(chat->msgAt(0), 1);
    EXPECT_EQ(hudText(), "发送时间超过3分钟的消息，不可撤回");
    EXPECT_EQ(engine->count(_Cmd_Msg_Del_Msg), 0u);

    chat->actionMenuOpr(chat->msgAt(1), 1);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"old"}) << "removed at once";
    ASSERT_EQ(engine->count(_Cmd_Msg_Del_Msg), 1u);
    TDXTLV sent(engine->last(_Cmd_Msg_Del_Msg)->tlv);
    EXPECT_EQ(sent.seekByte(0x2B8), 1);
    advance(0.3);
    advance(0.6);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"old", "fresh"}))
        << "the failure puts it back";
}

TEST_F(ChatTest, DeleteRemovesOnlyOnSuccessAndAFailedResendPutsTheRowBack) {
    engine->script(_Cmd_Msg_Del_Msg, {{0x10066, {}, 0.1}});
    engine->script(_Cmd_Msg_Resend, {{0x10066, {}, 0.1}});
    open();
    pushBatch(batch(2, {rec(kBase, 0, kPeerCode, "theirs"), rec(kBase + 1, 0, kSelfCode, "mine")}));
    chat->actionMenuOpr(chat->msgAt(0), 0);
    advance(0.2);
    EXPECT_EQ(chat->msgCount(), 2u) << "a failed delete leaves the row";

    auto mine = chat->msgAt(1);
    mine->msgStatus = TDXDataMsg::kStatusFailed;
    chat->actionMenuOpr(mine, 9);
    EXPECT_EQ(chat->msgCount(), 1u) << "taken out while it is sent again";
    EXPECT_EQ(engine->count(_Cmd_Msg_Resend), 1u);
    advance(0.2);
    advance(0.6);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"theirs", "mine"}));

    engine->script(_Cmd_Msg_Del_Msg, {{0, {}, 0.1}});
    chat->actionMenuOpr(chat->msgAt(0), 0);
    advance(0.2);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"mine"});
}

TEST_F(ChatTest, ALongPressOnAnOwnMessageOffersRevokeAndItsChoiceReachesTheScreen) {
    engine->script(_Cmd_Msg_Del_Msg, {{0x10066, {}, 0.1}});
    open();
    const uint32_t now = uint32_t(TDXClientEnv::timeMicro() / 1000000);
    pushBatch(batch(2, {rec(now - 10, 0, kPeerCode, "theirs"),
                        rec(now - 5, 0, kSelfCode, "mine", kPeerCode, 100, 0x10)}));
    settle();
    TDXVChatCell* mine = nullptr;
    for (size_t i = 0; auto* c = driver->findByClass<TDXVChatCell>(i); ++i)
        if (auto m = c->msg.lock(); m && m->isSendBySelf()) mine = c;
    ASSERT_TRUE(mine && mine->vBoard());
    ASSERT_TRUE(driver->longPress(mine->vBoard().get()));
    auto& menu = TDXRichTextMenu::shared();
    ASSERT_TRUE(menu.isMenuVisible());
    std::vector<std::string> actions;
    for (auto& item : menu.menuItems) actions.push_back(item.action);
    EXPECT_NE(std::find(actions.begin(), actions.end(), "actionDeleteServer"), actions.end());
    for (auto& item : menu.menuItems)
        if (item.action == "actionDeleteServer") item.handler();
    EXPECT_EQ(engine->count(_Cmd_Msg_Del_Msg), 1u);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"theirs"});
    menu.setMenuVisible(false, false);
}

TEST_F(ChatTest, VoicePlaceStickerAndNameCardLeaveAsTheirRecords) {
    engine->script(_Cmd_Msg_Set_Letter, {{0, {}, 0.5}});
    open();
    const std::string voice = root + "/voice.amr";
    {
        std::ofstream f(voice, std::ios::binary);
        f << "#!AMR\n0123456789";
    }
    struct Case {
        double ms;
        uint32_t seconds;
    } spans[] = {{999, 0}, {60000, 60}};
    for (auto c : spans) {
        chat->chatInputSendAudio(voice, c.ms);
        EXPECT_EQ(last()->mediaClass(), TDXDataMedia::kVoice);
        EXPECT_EQ(last()->media()->timeSpan, c.seconds) << c.ms;
        EXPECT_EQ(last()->media()->dataSize, 16u);
    }
    const size_t before = chat->msgCount();
    chat->chatInputSendAudio(root + "/missing.amr", 1000);
    EXPECT_EQ(hudText(), "没有找到音频文件");
    chat->locationSendWithLatitude(-24.4798765, 121.5, "");
    EXPECT_EQ(hudText(), "未获取到位置描述");
    EXPECT_EQ(chat->msgCount(), before) << "nothing sent for either";

    chat->locationSendWithLatitude(-24.4798765, 121.5, "港口");
    EXPECT_EQ(last()->msgType, 33);
    EXPECT_EQ(last()->media()->latitude, -24479876);
    EXPECT_EQ(last()->media()->longitude, 121500000);
    EXPECT_EQ(last()->media()->locDesc, "港口");

    auto sticker = std::make_shared<TDXLModeChatMore>();
    sticker->eType = 101;
    sticker->title = "[微笑]";
    chat->chatInputSendMode(sticker);
    EXPECT_EQ(last()->msgType, 35);
    EXPECT_EQ(last()->mediaClass(), TDXDataMedia::kSticker);
    EXPECT_EQ(last()->media()->text, "[微笑]");

    // The name card: the picker stays under the question, so a cancel lets the user pick again.
    auto card = std::make_shared<TDXLModeChatMore>();
    card->eType = 52;
    chat->chatInputSendMode(card);
    EXPECT_FALSE(chat->chatInput()->isObservingKeyboard());
    pick({kPeerCode + 10});
    ASSERT_TRUE(TDXAlertView::sharedView()->isShowing());
    driver->tap(driver->findByTag(TDXAlertView::kButtonTagBase));
    settle();
    EXPECT_TRUE(presented()) << "a cancelled question leaves the picker open";
    pick({kPeerCode + 10});
    confirm();
    EXPECT_EQ(last()->msgType, 38);
    EXPECT_EQ(last()->media()->cardCode(), kPeerCode + 10);
    EXPECT_FALSE(presented());
    EXPECT_TRUE(chat->chatInput()->isObservingKeyboard());
}

TEST_F(ChatTest, ForwardingAsksWithTheNumberPickedAndSendsToThem) {
    engine->script(_Cmd_Msg_Set_Transfer, {{0, {}, 0.1}});
    open();
    pushBatch(batch(2, {rec(kBase, 0, kPeerCode, "pass it on")}));
    chat->actionMenuOpr(chat->msgAt(0), 3);
    auto vc = presented();
    ASSERT_TRUE(vc);
    EXPECT_EQ(std::any_cast<int>(vc->mDicParam->at("maxSelCount")), 9);
    pick({kPeerCode + 1, kPeerCode + 2, kPeerCode + 3});
    EXPECT_NE(driver->findByText("确定转发消息给选中的3个人"), nullptr);
    confirm();
    ASSERT_EQ(engine->count(_Cmd_Msg_Set_Transfer), 1u);
    advance(0.2);
    EXPECT_EQ(hudText(), "转发成功");
    EXPECT_FALSE(presented());

    // A cancelled picker sends nothing and gives the keyboard back.
    chat->actionMenuOpr(chat->msgAt(0), 3);
    auto block =
        std::any_cast<TDXVCChat::PickerBlock>(presented()->mDicParam->at(TDXVCChat::kPickerBlock));
    block(true, {});
    settle();
    EXPECT_FALSE(presented());
    EXPECT_EQ(engine->count(_Cmd_Msg_Set_Transfer), 1u);
    EXPECT_TRUE(chat->chatInput()->isObservingKeyboard());
}

TEST_F(ChatTest, AFishGiftChecksTheAmountAndAsksToPayBeforeItLeaves) {
    open();
    auto fish = std::make_shared<TDXLModeChatMoreFish>();
    fish->eType = 102;
    fish->fishType = 7;
    fish->fishWeight = 9;
    chat->chatInputSendMode(fish);
    EXPECT_EQ(engine->count(_Cmd_Weel_GetFishNumSize), 1u) << "9 g means the weights are unknown";

    fish->fishWeight = 10;
    fish->fishWeightMax = 100;
    chat->chatInputSendMode(fish);
    EXPECT_EQ(engine->count(_Cmd_Weel_GetFishNumSize), 1u);
    settle();
    auto* amount = dynamic_cast<pf::UITextField*>(driver->findByTag(1001));
    ASSERT_TRUE(amount);
    struct Case {
        const char* typed;
        const char* refusal;
    } refused[] = {{"9", "一次可送鱼10~100克"},
                   {"101", "一次可送鱼10~100克"},
                   {"0", "请输入送鱼克数"},
                   {"-3", "输入有误，请重新输入"}};
    for (auto c : refused) {
        amount->setText(c.typed);
        confirm();
        EXPECT_EQ(hudText(), c.refusal) << c.typed;
        EXPECT_NE(driver->findByTag(1001), nullptr) << "the alert stays for a new entry";
    }
    amount->setText("100");
    confirm();
    EXPECT_NE(driver->findByText("发送此信息需支付100克鱼"), nullptr);
    confirm();
    ASSERT_EQ(engine->count(_Cmd_Weel_SendFish), 1u) << "a gift leaves without an echo";
    TDXTLV sent(engine->last(_Cmd_Weel_SendFish)->tlv);
    EXPECT_EQ(sent.seekInt(0x2C6), 100u);
    EXPECT_TRUE(chat->chatInput()->isObservingKeyboard());

    // Safety portions count in tens of grams.
    fish->fishType = 50013;
    fish->fishWeightMax = 100;
    chat->chatInputSendMode(fish);
    settle();
    dynamic_cast<pf::UITextField*>(driver->findByTag(1001))->setText("3");
    confirm();
    EXPECT_NE(driver->findByText("发送此信息需支付30克鱼"), nullptr);
    confirm();
    ASSERT_EQ(engine->count(_Cmd_Fish_Ins_SendSafty), 1u);
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Fish_Ins_SendSafty)->tlv).seekInt(0x2C6), 30u);
}

// A voice player that plays nothing and reports what the test says.
class FakeVoice : public TDXChatVoicePlayer {
public:
    bool isPlaying() const override { return playing; }
    void stopPlay() override { playing = false; }
    TDXMsg dataMsg() const override { return msg; }
    void setDataMsg(const TDXMsg& m) override { msg = m; }
    void playAudio() override {
        playing = true;
        started.push_back(msg);
    }
    void setIsProxi(bool on) override { proxi = on; }
    void updateVoiceModel() override {}
    int state() const override { return st; }
    int errorKind() const override { return 0; }
    void end(int s) {
        playing = false;
        st = s;
        postNotification("Notification_VoiceStatus_Changed");
    }
    bool playing = false, proxi = true;
    int st = 0;
    TDXMsg msg;
    std::vector<TDXMsg> started;
};

TEST_F(ChatTest, ReceivedVoicesPlayOneAfterAnotherUntilOneIsStopped) {
    auto voice = std::make_shared<FakeVoice>();
    TDXChatVoicePlayer::shared() = voice;
    open();
    std::vector<TDXMsg> voices;
    for (uint32_t k = 0; k < 4; ++k) {
        auto m = message(kBase + k, 0, k == 3 ? kSelfCode : kPeerCode, "");
        // The parsed attachment keeps the record's time; it only changes its kind.
        auto& media = m->media();
        media->setMediaClass(TDXDataMedia::kVoice);
        media->mediaMD5 = std::string(31, '0') + char('a' + k);
        auto file = media->fileName();
        pf::makeDirectories(*media->filePath());
        std::ofstream(*file) << "amr";
        voices.push_back(m);
        push(m);
    }
    advance(0.6);
    ASSERT_EQ(chat->msgCount(), 4u);
    EXPECT_EQ(chat->mArrAudios.size(), 3u) << "the own voice is never played by the chain";

    chat->actionWithFullBoard(voices[0]);
    ASSERT_EQ(voice->started.size(), 1u);
    EXPECT_EQ(voices[0]->flagOperated, 1) << "heard once started";
    EXPECT_EQ(engine->count(_Cmd_Msg_Update), 1u);
    voice->end(3);
    ASSERT_EQ(voice->started.size(), 2u);
    EXPECT_EQ(voice->started[1], voices[1]);
    voice->end(2);  // stopped by hand
    EXPECT_EQ(voice->started.size(), 2u);
    EXPECT_FALSE(voice->proxi);

    // A second tap on a playing voice only stops it.
    chat->playAudio(voices[2]);
    EXPECT_TRUE(voice->playing);
    chat->playAudio(voices[2]);
    EXPECT_FALSE(voice->playing);
    EXPECT_EQ(voice->started.size(), 3u);
    TDXChatVoicePlayer::shared().reset();
}

TEST_F(ChatTest, MentionsWaitInTheNoticeBarUntilTappedClosedOrSeen) {
    open();
    auto mention = [&](uint32_t sec, const std::string& text) {
        auto m = message(sec, 0, kPeerCode, text);
        m->media()->isATMe = true;
        return m;
    };
    // Scrolled away from the bottom, so neither row comes into view by itself.
    for (uint32_t k = 0; k < 30; ++k) push(message(kBase + k, 0, kPeerCode, "line"));
    advance(0.6);
    chat->tableView()->setContentOffset({0, 0});
    settle();
    auto a = mention(kBase + 100, "@me first");
    auto b = mention(kBase + 101, "@me second");
    push(a);
    push(b);
    advance(0.6);
    settle();
    EXPECT_FALSE(chat->cellNotice()->isHidden());
    EXPECT_EQ(chat->noticeCount()->text(), "(2)");
    EXPECT_EQ(chat->hideNewMsgCount, 0u) << "mentions do not count as new messages";

    chat->cleanNotice(false);
    settle();
    EXPECT_EQ(chat->noticeCount()->text(), "(1)");
    EXPECT_EQ(b->flagOperatedAT, 1) << "the newer one was shown and handled";
    chat->cleanNotice(true);
    settle();
    EXPECT_TRUE(chat->cellNotice()->isHidden());
    EXPECT_EQ(a->flagOperatedAT, 1);
}

TEST_F(ChatTest, StaleOrForeignProgressChangesNothing) {
    open();
    auto m = message(kBase, 0, kPeerCode, "");
    m->media()->setMediaClass(TDXDataMedia::kPicture);
    push(m);
    advance(0.6);
    auto progress = [&](uint64_t code, uint32_t value) {
        auto p = TDXDataMedia::init();
        p->msgCode = code;
        p->progress = value;
        return p;
    };
    chat->handleMediaPull(progress(m->msgCode, 60));
    EXPECT_EQ(m->progressValue, 60u);
    chat->handleMediaPull(progress(m->msgCode, 40));
    EXPECT_EQ(m->progressValue, 60u) << "older progress is ignored";
    chat->handleMediaPull(progress(m->msgCode + 1, 80));
    EXPECT_EQ(m->progressValue, 60u);
    auto failed = progress(m->msgCode, 0);
    failed->receiveStatus = 7;
    chat->handleMediaPull(failed);
    EXPECT_EQ(m->media()->receiveStatus, 7u);
}

TEST_F(ChatTest, CardsOpenTheirScreensThroughTheRegistry) {
    open();
    auto with = [&](uint32_t sec, int8_t mc, std::function<void(TDXDataMedia&)> fill) {
        auto m = message(sec, 0, kPeerCode, "");
        m->media()->setMediaClass(mc);
        fill(*m->media());
        push(m);
        return m;
    };
    auto first = with(kBase, TDXDataMedia::kPicture, [](auto&) {});
    auto second = with(kBase + 1, TDXDataMedia::kPicture, [](auto&) {});
    auto place = with(kBase + 2, TDXDataMedia::kLocation, [](TDXDataMedia& m) {
        m.latitude = 1;
        m.locDesc = "港口";
    });
    auto card = with(kBase + 3, TDXDataMedia::kCard, [](TDXDataMedia& m) {
        m.cardType = 3;
        m.setCardCode(42);
    });
    advance(0.6);

    chat->actionWithFullBoard(second);
    auto browser = std::dynamic_pointer_cast<TDXVCStandIn>(presented());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->className(), "TDXVCImageBrowser");
    EXPECT_EQ(browser->mArrData->size(), 2u);
    EXPECT_EQ(std::any_cast<int64_t>(browser->mDicParam->at("currentPhotoIndex")), 1);
    chat->dismissPicker();
    settle();

    struct Case {
        TDXMsg msg;
        const char* screen;
        const char* key;
    } pushes[] = {{place, "TDXVCLocationPreview", "desc"}, {card, "TDXVCDetailEntity", "type"}};
    for (auto& c : pushes) {
        chat->actionWithFullBoard(c.msg);
        settle();
        auto top = std::dynamic_pointer_cast<TDXVCStandIn>(nav->topViewController());
        ASSERT_TRUE(top) << c.screen;
        EXPECT_EQ(top->className(), c.screen);
        EXPECT_TRUE(top->mDicParam->count(c.key));
        nav->popViewController(false);
        settle();
    }
    auto top = std::dynamic_pointer_cast<TDXVCStandIn>(nav->topViewController());
    EXPECT_FALSE(top);
    chat->actionWithFullBoard(card);
    settle();
    top = std::dynamic_pointer_cast<TDXVCStandIn>(nav->topViewController());
    ASSERT_TRUE(top);
    EXPECT_EQ(std::any_cast<int>(top->mDicParam->at("type")), 0) << "card type 3 opens type 0";
}

TEST_F(ChatTest, AReceivedPictureShowsItsThumbnailOnceTheDownloadEnds) {
    open();
    auto m = message(kBase, 0, kPeerCode, "");
    auto& media = m->media();
    media->setMediaClass(TDXDataMedia::kPicture);
    media->mediaMD5 = std::string(32, 'c');
    media->width = 120;
    media->height = 120;
    push(m);
    advance(0.6);
    settle();
    TDXVChatCell* cell = nullptr;
    for (size_t i = 0; auto* c = driver->findByClass<TDXVChatCell>(i); ++i)
        if (c->msg.lock() == m) cell = c;
    ASSERT_TRUE(cell && cell->vBubble());
    auto bubble = cell->vBubble();
    auto centre = bubble->convertPointToView(
        {bubble->bounds().size.width / 2, bubble->bounds().size.height / 3}, nullptr);
    auto before = driver->colorAt(centre);
    EXPECT_LT(before.red - before.blue, 0.5) << "a placeholder while it downloads";
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Media), 1u) << "the card asks for the thumbnail";

    // The engine writes the file and reports the end of the transfer on the message channel.
    pf::makeDirectories(*media->filePath());
    auto red = pf::UIImage::imageWithColor(pf::UIColor::redColor(), {120, 120}, 1);
    auto jpeg = red->jpegData(1.0);
    std::ofstream(*media->fileName(), std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    auto done = TDXDataMedia::init();
    done->msgCode = m->msgCode;
    done->progress = 100;
    postNotification("Notification_MSG_Chat", done);
    advance(0.6);
    settle();
    auto after = driver->colorAt(centre);
    EXPECT_GT(after.red - after.blue, 0.5) << "the downloaded thumbnail is drawn";
}

}  // namespace

namespace {

constexpr uint64_t kRoomChat = (uint64_t{5} << 39) | 77;
constexpr uint64_t kOtherRoom = (uint64_t{5} << 39) | 78;

class PokerChatTest : public ChatTest {
protected:
    // A room chat given its room, so nothing waits for a room fetch.
    void openRoom() {
        chat = std::dynamic_pointer_cast<TDXVCChat>(TDXScreenRegistry::create("TDXVCChat"));
        ASSERT_TRUE(chat);
        auto room = TDXData::init<TDXDataRoom>();
        room->code = kRoomChat;
        chat->receiver = room;
        nav = std::make_shared<pf::UINavigationController>(chat);
        driver->showRoot(nav);
        settle();
        ASSERT_TRUE(chat->dataRoom);
    }
    static TDXBytes running(uint64_t room, uint64_t start, uint8_t canContinue, uint8_t showed) {
        TDXTLV t;
        t.addTagWithLargeInt(0x800, room);
        t.addTagWithLargeInt(0x290, start);
        t.addTagWithByte(0x2F0, canContinue);
        t.addTagWithInt(0x2AA, showed);
        t.addTagWithInt(0x2C2, 2);
        return t.data();
    }
    static TDXBytes hand(uint64_t start) {
        TDXTLV t;
        t.addTagWithLargeInt(0x290, start);
        t.addTagWithData(TDXMsgTag::kRecord, TDXBytes(14, 0));
        return t.data();
    }
    void tapButton(int64_t index) {
        settle();
        auto* b = driver->findByTag(TDXAlertView::kButtonTagBase + index);
        ASSERT_TRUE(b) << index;
        driver->tap(b);
        settle();
    }
    std::shared_ptr<TDXLModeChatMore> item() {
        auto m = std::make_shared<TDXLModeChatMore>();
        m->eType = 104;
        m->title = "十三水";
        return m;
    }
};

TEST_F(PokerChatTest, ANewGameStartsAndItsWindowOpensOverTheChat) {
    engine->script(_Cmd_Game_Poker_First, {{0, {}, 0.1}});
    engine->script(_Cmd_Game_Poker_Start, {{0, hand(900), 0.1}});
    openRoom();
    chat->chatInputSendMode(item());
    tapButton(1);
    ASSERT_EQ(engine->count(_Cmd_Game_Poker_Start), 1u);
    auto window = chat->pokerWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(chat->pokerStartTime, 900u);
    EXPECT_EQ(nav->presentedViewController(), window) << "the window floats over the chat";
    chat->closePokerWindow();
    settle();
    EXPECT_EQ(chat->pokerWindow(), nullptr);
    EXPECT_EQ(chat->pokerStartTime, 0u);
}

TEST_F(PokerChatTest, AGameRunningInAnotherRoomEndsBeforeOneStartsHere) {
    engine->script(_Cmd_Game_Poker_First, {{527, running(kOtherRoom, 800, 1, 0), 0.1}});
    engine->script(_Cmd_Game_Poker_Final, {{0, {}, 0.1}});
    engine->script(_Cmd_Game_Poker_Start, {{0, hand(901), 0.1}});
    openRoom();
    chat->chatInputSendMode(item());
    settle();
    EXPECT_NE(driver->findByTextContaining("已发起牌局"), nullptr);
    tapButton(1);
    EXPECT_EQ(engine->count(_Cmd_Game_Poker_Final), 1u);
    EXPECT_EQ(engine->count(_Cmd_Game_Poker_Start), 1u);
    EXPECT_EQ(chat->pokerStartTime, 901u);
}

TEST_F(PokerChatTest, AGameRunningHereOffersToEndOrContinueIt) {
    // Can continue: the first button ends it.
    engine->script(_Cmd_Game_Poker_First, {{527, running(kRoomChat, 800, 1, 1), 0.1},
                                           {527, running(kRoomChat, 800, 1, 1), 0.1}});
    engine->script(_Cmd_Game_Poker_Final, {{0, {}, 0.1}});
    engine->script(_Cmd_Game_Poker_Get, {{0, hand(800), 0.1}});
    openRoom();
    chat->chatInputSendMode(item());
    settle();
    EXPECT_NE(driver->findByText("当前局数：2"), nullptr);
    tapButton(0);
    EXPECT_EQ(engine->count(_Cmd_Game_Poker_Final), 1u);
    EXPECT_EQ(chat->pokerWindow(), nullptr);

    // The second continues it, with the cards already shown.
    chat->chatInputSendMode(item());
    tapButton(1);
    EXPECT_EQ(engine->count(_Cmd_Game_Poker_Get), 1u);
    auto window = std::dynamic_pointer_cast<TDXViewController>(chat->pokerWindow());
    ASSERT_TRUE(window);
    auto data = std::dynamic_pointer_cast<TDXDataTowerPoker>(window->aData);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hadShowedCard);
    EXPECT_EQ(chat->pokerStartTime, 800u);
}

TEST_F(PokerChatTest, AFailedFinishClosesTheWindowAndMarksTheGameOnlyWhenItReachedTheServer) {
    struct Case {
        int32_t status;
        uint8_t marked;
    };
    for (const Case& c : {Case{0, 1}, Case{1794, 0}, Case{0x10066, 0}, Case{500, 1}}) {
        engine->script(_Cmd_Game_Poker_Start, {{0, hand(902), 0}});
        engine->script(_Cmd_Game_Poker_Final, {{c.status, {}, 0.1}});
        if (!chat) openRoom();
        auto game = TDXData::init<TDXDataMsgRoom>();
        game->msgCode = 42;
        game->msgSender = kSelfCode;
        chat->msgAction = game;
        chat->openPokerWindow(TDXData::init<TDXDataTowerPoker>(), 902);
        chat->pokerWindowDidFinish(true);
        settle();
        EXPECT_EQ(chat->pokerWindow(), nullptr) << c.status;
        EXPECT_EQ(game->flagOperated_Poker, c.marked) << c.status;
    }
}

}  // namespace

namespace {

TEST_F(ChatTest, AMissionLinkIsSharedOnlyWithAnAddressAndWeChatIsMissingHere) {
    open();
    auto card = TDXDataMsg::init();
    card->setMedia(TDXDataMedia::initWithMediaClass(TDXDataMedia::kLink, 0));
    chat->actionMissionShared(card);
    EXPECT_EQ(hudText(), "链接为空！");
    EXPECT_EQ(driver->findByText("微信好友"), nullptr) << "no sheet without an address";

    TDXHUD::dismiss();
    chat->hideKeyBoard();  // as a card's button does before it acts
    settle();
    card->media()->urlLink = "https://example.com/mission";
    chat->actionMissionShared(card);
    settle();
    ASSERT_NE(driver->findByText("朋友圈"), nullptr);
    auto* wechat = driver->findByAccessibilityLabel("微信好友");
    ASSERT_TRUE(wechat);
    ASSERT_TRUE(driver->tap(wechat));
    settle();
    EXPECT_EQ(hudText(), "您未安装微信，请先下载微信");
}

}  // namespace
