#include "client/messages/model/TDXMsgRouter.h"

#include <any>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMediaTag.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/shell/TDXVCMain.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

using Posts = std::vector<std::pair<std::string, std::any>>;
const char* const kSession = "Notification_MSG_Session";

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

// The family's session is hidden by editions without the family feature.
bool hiddenFamily(const TDXDataSession& s) {
    auto account = TDXClientEnv::loginAccount();
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    return account && issuer && issuer->hideFamily && s.targetCode == account->familyCode;
}

void buildSession(uint32_t kind, const TDXTLV& event, Posts& posts) {
    auto s = TDXDataSession::initWithTlv(&event);
    if (kind == kNotify_Dialog_Ack) {
        if (s->msgClass() == 19 && !hiddenFamily(*s)) posts.emplace_back(kSession, s);
        return;
    }
    if (kind == kNotify_Dialog_Other) s->level = 1;
    if (s->msgClass() == 22) return;
    bool asSession = true;
    if (auto last = s->msg()) {
        const bool friendsNow = last->msgClass == 1 && last->msgType == 34;
        const bool roomNotice =
            last->msgClass == 200 && (last->msgType == 37 || last->msgType == 38);
        if (friendsNow || roomNotice) posts.emplace_back("Notification_MSG_Chat", s);
        asSession = !friendsNow;
    }
    if (s->msgClass() == 23 && TDXThemeConfig::sharedInstance().hideNew()) return;
    if (hiddenFamily(*s)) return;
    if (asSession) posts.emplace_back(kSession, s);
}

const char* circleName(bool photo) {
    return photo ? "Notification_MSG_Circle_Phonto" : "Notification_MSG_Circle";
}

// A circle post or action: a history record with its sub-records, or a record of its own. The
// engine wraps the post's event (its zone, form and record) as the inner buffer of the event.
void buildCircle(uint32_t kind, TDXTLV& event, Posts& posts) {
    TDXTLV c(event.seekData(TDXMsgTag::kRecord).value_or(TDXBytes()));
    const bool photo = c.seekByte(TDXMsgTag::kPhoto) != 0;
    const uint8_t zone = static_cast<uint8_t>(c.seekInt(TDXMsgTag::kZone));
    TDXCircle rec;
    if (c.seekByte(TDXMsgTag::kIsLocal) == 2) {
        TDXTLV entry(c.seekData(TDXMsgTag::kRecord).value_or(TDXBytes()));
        rec = TDXDataMsgCircle::initWithHistory(entry, zone);
    } else {
        if (kind == kNotify_Action)
            rec = TDXDataMsgCircleAction::initWithTlv(&c);
        else
            rec = TDXDataMsgCircle::initWithTlv(&c);
        if (rec && !rec->isBarb) rec->setZoneType(zone);
    }
    if (rec) posts.emplace_back(circleName(photo), rec);
}

// A gap of posts the engine knows of but has not pulled; a related gap is asked for at once.
void buildDummy(const TDXTLV& event, Posts& posts) {
    auto rec = TDXDataMsgCircle::initWithDummy(event);
    if (!rec) return;
    rec->setIsDummy(true);
    rec->media()->timeSecond = rec->dummyTimeSecond;
    rec->media()->timeMicro = rec->dummyTimeMicro;
    if (rec->isRelated && rec->hasNew())
        TDXLAPIMsg::msgRecordCircleDummy(rec, [](const TDXDataErrorPtr& e) {
            if (e && !e->succeed()) TDXHUD::showWithText(e->errDesc());
        });
    posts.emplace_back(circleName(rec->isPhoto != 0), rec);
}

void buildRecords(uint32_t kind, const TDXTLV& event, Posts& posts) {
    TDXTLV t(event.data());
    switch (kind) {
        case kNotify_Dialog_Ack:
        case kNotify_Dialog:
        case kNotify_Dialog_Other:
            buildSession(kind, t, posts);
            return;
        case kNotify_Dialog_Deleted: {
            TDXTLV inner(t.seekData(TDXMsgTag::kRecord).value_or(TDXBytes()));
            auto s = TDXData::init<TDXDataSession>();
            s->isDel = true;
            s->level = inner.seekByte(TDXMsgTag::kProgress);
            s->targetCode = inner.seekLargeInt(TDXMsgTag::kAccount);
            posts.emplace_back(kSession, s);
            return;
        }
        case kNotify_Circle:
        case kNotify_Action:
            buildCircle(kind, t, posts);
            return;
        case kNotify_Mark:
            buildDummy(t, posts);
            return;
        case kNotify_Tide:
            if (auto rec = TDXDataMsgCircle::initWithDummyPart(t)) {
                rec->setIsDummy(true);
                posts.emplace_back("Notification_MSG_Circle", rec);
            }
            return;
        case kNotify_Media_Progress: {
            // A standalone media (no owning message) reports to the screens that pulled it.
            if (t.seekLargeInt(TDXMsgTag::kCode) == 0) {
                posts.emplace_back("Notification_Media_Photo",
                                   TDXDataMediaTag::initWithProgress(t));
                return;
            }
            auto media = TDXDataMedia::initWithProgerss(t);
            std::string name = "Notification_MSG_Chat";
            if (media->circleMsg == 1)
                name =
                    media->isPhoto ? "Notification_MSG_Circle_Phonto" : "Notification_MSG_Circle";
            posts.emplace_back(name, media);
            return;
        }
        default:
            return;
    }
}

}  // namespace

void TDXMsgRouter::install() {
    auto& records = TDXVCMain::pushRecords();
    records.parseMsg = parseMsg;
    records.buildRecords = buildRecords;
}
