// The message command class's operations on a message already stored: delete or revoke it,
// send it again, or forward it.
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgTags.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

struct OtherTag {
    static constexpr uint16_t kCode = TDXMsgTag::kCode;
    static constexpr uint16_t kFrom = 0x122;
    static constexpr uint16_t kSender = 0x800A;
    static constexpr uint16_t kRelated = 0x800B;
    static constexpr uint16_t kCircle = TDXMsgTag::kCircle;
    static constexpr uint16_t kUnsent = 0x294;
    static constexpr uint16_t kWork = 0x296;
    static constexpr uint16_t kCircleIndex = 0x287;
    static constexpr uint16_t kBarb = 0x8410;
    static constexpr uint16_t kZone = 0x124;
    static constexpr uint16_t kSecret = 0x840F;
    static constexpr uint16_t kRevoke = 0x2B8;
    static constexpr uint16_t kReceiver = 0x2CB;
};

}  // namespace

void TDXLAPIMsg::msgDelete(const MsgPtr& msg, bool isRevoke, TDXResultBlock block) {
    if (!msg) return;
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Msg_Del_Msg);
    t->addTagWithLargeInt(OtherTag::kCode, msg->msgCode);
    uint64_t from = msg->msgFrom;
    auto* circle = dynamic_cast<TDXDataMsgCircle*>(msg.get());
    // A reply in a circle names its post's owner as the conversation, so it goes last.
    const bool fromReceiver = circle && circle->circleType == 3 && msg->msgReceiver != 0;
    if (!fromReceiver) t->addTagWithLargeInt(OtherTag::kFrom, from);
    t->addTagWithLargeInt(OtherTag::kSender, msg->msgSender);
    if (circle) {
        t->addTagWithInt(OtherTag::kCircle, circle->circleType);
        t->addTagWithByte(OtherTag::kUnsent, msg->isSendSuccess() ? 0 : 1);
        if (circle->circleType == 2 || circle->circleType == 3)
            t->addTagWithLargeInt(OtherTag::kRelated, msg->msgRelated);
        if (fromReceiver) t->addTagWithLargeInt(OtherTag::kFrom, msg->msgReceiver);
        if (circle->zoneType == 1) t->addTagWithByte(OtherTag::kWork, 1);
        t->addTagWithByte(OtherTag::kBarb, circle->zoneType == 20 ? 1 : 0);
        t->addTagWithInt(OtherTag::kZone, circle->zoneType);
    } else {
        t->addTagWithInt(OtherTag::kCircle, 0);
        if (msg->isSecret) {
            t->addTagWithLargeInt(OtherTag::kSecret, msg->msgReceiver);
            t->addTagWithLargeInt(OtherTag::kSecret, TDXClientEnv::loginAccountCode());
        }
    }
    t->addTagWithByte(OtherTag::kRevoke, isRevoke ? 1 : 0);
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgSendOther(const MsgPtr& msg, uint8_t flag,
                              const std::vector<uint64_t>& receivers, TDXResultBlock block) {
    if (!msg) return;
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(receivers.empty() ? _Cmd_Msg_Resend : _Cmd_Msg_Set_Transfer);
    t->addTagWithLargeInt(OtherTag::kCode, msg->msgCode);
    t->addTagWithLargeInt(OtherTag::kFrom, msg->msgFrom);
    t->addTagWithInt(OtherTag::kCircle, flag);
    if (flag >= 2) t->addTagWithLargeInt(OtherTag::kRelated, msg->msgRelated);
    auto* circle = dynamic_cast<TDXDataMsgCircle*>(msg.get());
    if (flag != 0 && circle && circle->circleType == 1)
        t->addTagWithByte(OtherTag::kCircleIndex, uint8_t(circle->msgCircleIndex));
    for (uint64_t code : receivers) t->addTagWithLargeInt(OtherTag::kReceiver, code);
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}
