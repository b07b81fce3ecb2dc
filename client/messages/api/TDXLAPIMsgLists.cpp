// The message command class's loaders of circle feeds and sessions, and its single requests
// that read a value from the answer: related-list operations, tide fish, the referred message
// and a player's photo messages.
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/shell/TDXShellNotifications.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/date.h"
#include "platform/ui/UIWindow.h"

namespace {

struct ListTag {
    static constexpr uint16_t kCode = 0x30;
    static constexpr uint16_t kRelated = 0x37;
    static constexpr uint16_t kSession = 0x11;
    static constexpr uint16_t kTimeSecond = 0x86;
    static constexpr uint16_t kTimeMicro = 0x88;
    static constexpr uint16_t kPhoto = 0x106;
    static constexpr uint16_t kOwner = 0x122;
    static constexpr uint16_t kZone = 0x124;
    static constexpr uint16_t kEntity = 0x170;
    static constexpr uint16_t kTime = 0x290;
    static constexpr uint16_t kNewer = 0x294;
    static constexpr uint16_t kCount = 0x29D;
    static constexpr uint16_t kKind = 0x2B4;
    static constexpr uint16_t kWeight = 0x2BA;
    static constexpr uint16_t kOpr = 0x2C0;
    static constexpr uint16_t kLevel = 0x2C3;
    static constexpr uint16_t kAction = 0x2E3;
    static constexpr uint16_t kSender = 0x800A;
    static constexpr uint16_t kMsgCode = 0x8012;
    static constexpr uint16_t kBarb = 0x8410;
};

// The page owner's own page.
constexpr uint8_t kPersonalPage = 1;
// Photo messages a player's page asks for.
constexpr uint32_t kPhotoCount = 3;
// The channel's event kind of a photo-list entry.
constexpr uint32_t kEventPhotoEntry = 52;
// An entry of the photo list is a photo message pulled from the server.
constexpr uint8_t kPhotoPulled = 2;

// Posts per feed page: fewer on the small screens.
uint32_t feedPageSize() {
    auto size = pf::UIScreen::mainScreen().currentMode().size;
    auto is = [&](double w, double h) { return size.width == w && size.height == h; };
    if (is(320, 480) || is(640, 960)) return 5;
    if (is(640, 1136)) return 7;
    return 10;
}

void addZone(TDXTLV& t, const TDXDataMsgCircle* circle) {
    if (circle && circle->isBarb)
        t.addTagWithByte(ListTag::kBarb, 1);
    else
        t.addTagWithInt(ListTag::kZone, circle ? circle->zoneType : 0);
}

void feedLog(const char* what) {
    const double now = static_cast<double>(TDXClientEnv::timeMicro()) / 1e6;
    std::fprintf(stderr, "%s：%s\n", what, pf::formatDate(now, "yyyy-MM-dd HH:mm:ss.SSS").c_str());
}

std::shared_ptr<TDXTLV> listRequest(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

}  // namespace

void TDXLAPIMsg::msgRecordSession(uint8_t level, TDXResultBlock block) {
    auto t = listRequest(_Cmd_Msg_Operator_Dialog);
    t->addTagWithInt(ListTag::kLevel, level);
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgSessionOpr(uint16_t opr, uint64_t code,
                               std::function<void(uint32_t, const TDXDataErrorPtr&)> block) {
    auto t = listRequest(_Cmd_Msg_Operator_Dialog);
    t->addTagWithByte(ListTag::kOpr, static_cast<uint8_t>(opr));
    t->addTagWithLargeInt(ListTag::kSession, code);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        uint32_t value = 0;
        if (e->tlvResult) value = TDXTLV(e->tlvResult->data()).seekInt(ListTag::kTime);
        block(value, e);
    });
}

void TDXLAPIMsg::msgRecordCircle(uint64_t owner, const MsgPtr& anchor, bool isOld,
                                 TDXResultBlock block) {
    auto t = listRequest(_Cmd_Msg_LoadMsgs);
    addZone(*t, dynamic_cast<TDXDataMsgCircle*>(anchor.get()));
    if (const uint64_t time = anchor ? anchor->msgTimeMicro() : 0; time != 0)
        t->addTagWithLargeInt(ListTag::kTime, time);
    t->addTagWithByte(ListTag::kNewer, isOld ? 0 : 1);
    t->addTagWithInt(ListTag::kCount, feedPageSize());
    if (owner != 0) {
        t->addTagWithLargeInt(ListTag::kOwner, owner);
        t->addTagWithByte(ListTag::kOpr, kPersonalPage);
    }
    feedLog("开始加载圈子数据");
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        feedLog("结束加载圈子数据");
        if (block) block(e);
    });
}

void TDXLAPIMsg::msgRecordCircleServer(uint64_t owner, uint8_t zoneType, uint64_t start,
                                       uint64_t end, TDXResultBlock block) {
    (void)start;  // the engine asks the server for the newest marks whatever the range
    (void)end;
    auto t = listRequest(_Cmd_Msg_Get_Rank_Mark);
    t->addTagWithLargeInt(ListTag::kOwner, owner);
    t->addTagWithInt(ListTag::kZone, zoneType);
    if (zoneType == 20) t->addTagWithByte(ListTag::kBarb, 1);
    t->addTagWithInt(ListTag::kCount, feedPageSize());
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgRecordCircleRelatedMsg(
    const MsgPtr& post, uint32_t action,
    std::function<void(uint32_t, uint64_t, const TDXDataErrorPtr&)> block) {
    auto t = listRequest(_Cmd_Msg_Operate_Rank_Relate_Self);
    auto* circle = dynamic_cast<TDXDataMsgCircle*>(post.get());
    t->addTagWithInt(ListTag::kAction, action);
    t->addTagWithInt(ListTag::kZone, circle ? circle->zoneType : 0);
    if (action == 0 && post) {
        t->addTagWithLargeInt(ListTag::kCode, post->msgCode);
        t->addTagWithLargeInt(ListTag::kRelated, post->msgRelated);
        t->addTagWithLargeInt(ListTag::kOwner, post->msgFrom);
    }
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed() || !e->tlvResult) return block(0, 0, e);
        TDXTLV a(e->tlvResult->data());
        block(a.seekInt(ListTag::kCount), a.seekLargeInt(ListTag::kSender), e);
    });
}

void TDXLAPIMsg::msgPartFetch(uint64_t entity,
                              std::function<void(uint32_t, const TDXDataErrorPtr&)> block) {
    auto t = listRequest(_Cmd_Entity_Tide_Fish);
    t->addTagWithLargeInt(ListTag::kEntity, entity);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        uint32_t weight = 0;
        if (e->succeed() && e->tlvResult)
            weight = TDXTLV(e->tlvResult->data()).seekInt(ListTag::kWeight);
        block(weight, e);
    });
}

void TDXLAPIMsg::msgGetOriginal(const MsgPtr& msg,
                                std::function<void(MsgPtr, const TDXDataErrorPtr&)> block) {
    if (!msg) return;
    auto t = listRequest(_Cmd_Msg_Read);
    t->addTagWithLargeInt(ListTag::kCode, msg->msgFrom);
    t->addTagWithLargeInt(ListTag::kMsgCode, msg->msgRelated);
    MsgPtr kind = msg;
    cmdPost(t, TDXClientEnv::mainQueue(), [kind, block](const TDXDataErrorPtr& e) {
        if (!block) return;
        MsgPtr original;
        if (e->succeed() && e->tlvResult) {
            TDXTLV a(e->tlvResult->data());
            if (a.seekTag(TDXMsgTag::kRecord)) {
                TDXTLV whole(e->tlvResult->data());
                original = kind->msgOfSameKind(&whole);
                original->isRelatedMsg = true;
            }
        }
        block(original, e);
    });
}

void TDXLAPIMsg::msgRecordPhoto(uint64_t player, TDXResultBlock block) {
    (void)block;  // the photos arrive as notifications only
    auto t = listRequest(_Cmd_Msg_Get_PlayerPics);
    t->addTagWithLargeInt(ListTag::kOwner, player);
    t->addTagWithInt(ListTag::kCount, kPhotoCount);
    cmdPost(t, TDXClientEnv::mainQueue(), [](const TDXDataErrorPtr& e) {
        if (!e->succeed() || !e->tlvResult) return;
        TDXTLV a(e->tlvResult->data());
        auto list = a.seekData(TDXMsgTag::kRecord);
        if (!list) return;
        TDXTLV photos(*list);
        for (bool ok = photos.seekTag(TDXMsgTag::kRecord); ok; ok = photos.nextTLV()) {
            auto value = photos.getAsData();
            if (!value) continue;
            TDXTLV one(*value);
            TDXTLV record;
            record.addTagWithData(TDXMsgTag::kRecord, *value);
            record.addTagWithByte(ListTag::kNewer, kPhotoPulled);
            record.addTagWithByte(ListTag::kPhoto, 1);
            auto event = std::make_shared<TDXTLV>();
            event->addTagWithData(TDXMsgTag::kRecord, record.data());
            event->addTagWithInt(ListTag::kZone, one.seekInt(ListTag::kZone));
            event->addTagWithInt(ListTag::kKind, kEventPhotoEntry);
            postNotification("Notification_MSG", event);
        }
    });
}
