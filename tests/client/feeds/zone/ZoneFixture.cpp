#include "ZoneFixture.h"

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/ui/UIViewController.h"

namespace fs = std::filesystem;

void RecordingZone::actionZoneCell(const std::shared_ptr<TDXData>& post, int64_t actionType,
                                   const TDXZoneConfig& config) {
    last = post;
    lastConfig = config;
    std::string line = std::to_string(actionType);
    for (const auto& [key, value] : config) {
        line += " " + key;
        if (const auto* c = std::any_cast<uint64_t>(&value)) line += "=" + std::to_string(*c);
        if (const auto* i = std::any_cast<int>(&value)) line += "=" + std::to_string(*i);
        if (const auto* s = std::any_cast<std::string>(&value)) line += "=" + *s;
    }
    calls.push_back(line);
}

void ZoneTest::SetUp() {
    ShellTest::SetUp();
    TDXBundle::setMainScreenScale(2);
    TDXBundle::setMainScreenBounds({375, 667, false});
    TDXLoginAccount a;
    a.accountCode = kSelf;
    a.familyCode = 0x200000009;
    TDXClientEnv::setLoginAccount(a);
    TDXClientEnv::setOffline(false);
    screen = std::make_shared<pf::UIViewController>();
    driver->showRoot(screen);
    driver->settle();
}

void ZoneTest::TearDown() {
    screen.reset();
    ShellTest::TearDown();
}

TDXCircle ZoneTest::post(uint64_t from, const std::string& text) {
    auto p = TDXDataMsgCircle::init();
    p->setCircleType(TDXDataMsgCircle::kCircleMain);
    p->setZoneType(TDXDataMsgCircle::kZoneFriend);
    p->msgSender = from;
    p->msgCode = nextCode++;
    p->msgStatus = 0x1000;
    p->media()->setMediaClass(TDXDataMedia::kText);
    p->media()->text = text;
    p->media()->timeSecond = 1765843200;
    p->timeCreate = 1765843200;
    return p;
}

void ZoneTest::place(const std::shared_ptr<TDXVZoneCell>& cell, const TDXCircle& p, double y) {
    cell->delegateZone = zone;
    // As the zone does for a new cell: the post draws every row afresh.
    p->prepareForReuse();
    double h = cell->cellKind().getCellHeight(*p);
    cell->setFrame(pf::CGRect{0, y, 375, h});
    screen->view()->addSubview(cell);
    cell->setupData(p);
    cell->layoutIfNeeded();
}

std::string ZoneTest::render(const std::string& name) {
    driver->settle();
    auto path = (fs::temp_directory_path() / ("zone38a_" + name + ".png")).string();
    driver->snapshot(path);
    return path;
}

void ZoneTest::addPictures(const TDXCircle& p, int n, double w, double h) {
    for (int i = 0; i < n; ++i) {
        auto item = TDXDataMsgCircle::init();
        item->setCircleType(TDXDataMsgCircle::kCirclePicture);
        item->msgCode = p->msgCode;
        item->msgCircleIndex = static_cast<uint32_t>(i);
        auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0);
        media->width = w;
        media->height = h;
        item->setMedia(media);
        p->media()->mArrObj.push_back(item);
    }
}

TDXCircle ZoneTest::addSub(const TDXCircle& p, uint8_t circleType, uint64_t from,
                           const std::string& text) {
    auto sub = TDXDataMsgCircle::init();
    sub->circleType = circleType;
    sub->zoneType = p->zoneType;
    sub->msgSender = from;
    sub->msgRelated = p->msgCode;
    sub->msgCode = nextCode++;
    sub->media()->setMediaClass(TDXDataMedia::kText);
    sub->media()->text = text;
    sub->media()->timeSecond = 1765843300 + static_cast<uint32_t>(nextCode % 1000);
    sub->setMsgSenderName(TDXDataText::initWithCode(from, from == kSelf ? "我" : "渔友"));
    p->appendSub(sub);
    return sub;
}

std::string ZoneTest::lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += (i > 1 ? "\n" : "") + std::string("第") + std::to_string(i) + "行";
    return s;
}
