#include "client/messages/model/TDXMsgRouter.h"

#include <any>

#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/shell/TDXVCMain.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

bool parseMsg(const TDXTLV& event, uint64_t target, std::any& object, std::string& name) {
    auto msg = TDXDataMsg::initWithTlv(&event);
    if (target != 0) msg->msgFrom = target;
    TDXMsg typed;
    TDXDataMsg::getTargetMsg(msg, [&](TDXMsg m, const std::string& n) {
        typed = std::move(m);
        name = n;
    });
    if (!typed) return false;
    object = typed;
    return true;
}

void buildRecords(uint32_t kind, const TDXTLV& event,
                  std::vector<std::pair<std::string, std::any>>& posts) {
    if (kind != kNotify_Media_Progress) return;
    TDXTLV t(event.data());
    // Progress of a standalone media (no owning message) belongs to the photo records.
    if (t.seekLargeInt(TDXMsgTag::kCode) == 0) return;
    auto media = TDXDataMedia::initWithProgerss(t);
    std::string name = "Notification_MSG_Chat";
    if (media->circleMsg == 1)
        name = media->isPhoto ? "Notification_MSG_Circle_Phonto" : "Notification_MSG_Circle";
    posts.emplace_back(name, media);
}

}  // namespace

void TDXMsgRouter::install() {
    auto& records = TDXVCMain::pushRecords();
    records.parseMsg = parseMsg;
    records.buildRecords = buildRecords;
}
