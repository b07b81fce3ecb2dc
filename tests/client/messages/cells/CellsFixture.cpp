#include "CellsFixture.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXRichTextMenu.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/approot.h"

namespace fs = std::filesystem;

void RecordingScreen::actionBoard(const TDXMsg& msg, int64_t type, const std::any&) {
    last = msg;
    calls.push_back("board " + std::to_string(type));
}
void RecordingScreen::actionMenuOpr(const TDXMsg& msg, int8_t type) {
    last = msg;
    calls.push_back("menu " + std::to_string(type));
}
void RecordingScreen::actionWithCode(uint64_t code) {
    calls.push_back("code " + std::to_string(code));
}
void RecordingScreen::chatSpecial(const TDXMsg& msg, bool isPrivate) {
    last = msg;
    calls.push_back(isPrivate ? "special private" : "special");
}
void RecordingScreen::actionWithFullBoard(const TDXMsg& msg) {
    last = msg;
    calls.push_back("full");
}
void RecordingScreen::boardHighLightChanged(bool on) {
    calls.push_back(on ? "light on" : "light off");
}
void RecordingScreen::needUpdate(const TDXMsg& msg) {
    last = msg;
    calls.push_back("update");
}

void CellsTest::SetUp() {
    static std::atomic<int> n{0};
    root = (fs::temp_directory_path() /
            ("tdx_cells_" + std::to_string(getpid()) + "_" + std::to_string(n++)))
               .string();
    fs::remove_all(root);
    fs::create_directories(root);
    pf::setAppRoot(root);
    TDXClientEnv::reset();
    TDXBundle::reset();
    driver = std::make_unique<pf::UITestDriver>("375x667@2");
    TDXBundle::setMainScreenScale(2);
    TDXBundle::setMainScreenBounds({375, 667, false});
    TDXThemeConfig::sharedInstance().initStatic();
    TDXLoginAccount a;
    a.accountCode = kSelf;
    a.familyCode = 0x200000009;
    TDXClientEnv::setLoginAccount(a);
    screen = std::make_shared<pf::UIViewController>();
    driver->showRoot(screen);
    driver->settle();
}

void CellsTest::TearDown() {
    TDXRichTextMenu::shared().setMenuVisible(false, false);
    rows.clear();
    kept.clear();
    screen.reset();
    driver.reset();
    TDXBundle::reset();
    TDXClientEnv::reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

TDXMsg CellsTest::mediaMsg(uint64_t from, int8_t mediaClass) {
    auto m = TDXDataMsg::init();
    m->msgSender = from;
    m->msgReceiver = from == kSelf ? kOther : kSelf;
    m->msgCode = 0x7000 + rows.size() * 7 + from % 5 + static_cast<uint64_t>(mediaClass) * 31;
    m->msgClass = 100;
    m->msgType = 32;
    m->msgStatus = 0x1000;
    auto media = TDXDataMedia::initWithMediaClass(mediaClass, 0);
    media->msgClass = 100;
    media->msgType = 32;
    media->timeSecond = static_cast<uint32_t>(TDXClientEnv::deviceTimeMicro() / 1000000);
    m->setMedia(media);
    return m;
}

TDXMsg CellsTest::textMsg(uint64_t from, const std::string& text) {
    auto m = mediaMsg(from, TDXDataMedia::kText);
    m->media()->text = text;
    return m;
}

TDXMsg CellsTest::roomMsg(uint64_t from, uint8_t msgClass, uint8_t msgType,
                          const std::string& text) {
    auto m = TDXData::init<TDXDataMsgRoom>();
    m->msgSender = from;
    m->msgReceiver = kRoomCode;
    m->msgFrom = kRoomCode;
    m->msgClass = msgClass;
    m->msgType = msgType;
    m->msgStatus = 0x1000;
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kText, 0);
    media->msgClass = msgClass;
    media->msgType = msgType;
    media->text = text;
    m->setMedia(media);
    return m;
}

TDXMsg CellsTest::noticeMsg(const std::string& text) {
    auto m = mediaMsg(kOther, TDXDataMedia::kText);
    m->msgClass = 100;
    m->msgType = 2;
    m->media()->msgType = 2;
    m->setText(TDXDataText::initWithText(text));
    return m;
}

std::shared_ptr<TDXDataPlayer> CellsTest::peer(uint64_t code) {
    auto p = TDXData::init<TDXDataPlayer>();
    p->playerCode = code;
    return p;
}

std::shared_ptr<TDXData> CellsTest::room() {
    return TDXData::init<TestRoom>();
}

std::shared_ptr<TDXVChatCell> CellsTest::showRow(const TDXMsg& msg,
                                                 const std::shared_ptr<TDXData>& r, double y) {
    auto cell = TDXVChatCell::initWithStyle(pf::UITableViewCellStyle::Default,
                                            TDXVChatCell::kCellIdentifier, chat);
    // The screen's list owns the messages; the rows hold them weakly.
    kept.push_back(msg);
    kept.push_back(r);
    cell->setSeparatorInternal(false, pf::UIColor::clearColor());
    cell->updateWidthMsg(msg, r, false);
    cell->setFrame({0, y, W(), cell->cellHeight()});
    screen->view()->addSubview(cell);
    rows.push_back(cell);
    driver->settle(0.2);
    return cell;
}
