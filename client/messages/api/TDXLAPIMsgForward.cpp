// The message command class's sends of stored messages: forwarding media to several receivers,
// re-sending and forwarding, deletion and revocation, fish-letter confirmation, and the screen
// the engine is told is shown.
#include <memory>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgTags.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

struct ForwardTag {
    static constexpr uint16_t kConversation = 0x122;
    static constexpr uint16_t kTarget = 0x2CB;
    static constexpr uint16_t kSender = 0x800A;
    static constexpr uint16_t kRelated = 0x800B;
    static constexpr uint16_t kSendID = 0x8902;
    static constexpr uint16_t kCode = 0x8903;
    static constexpr uint16_t kCircle = 0x890B;
    static constexpr uint16_t kItemIndex = 0x287;
    static constexpr uint16_t kUnsent = 0x294;
    static constexpr uint16_t kGameZone = 0x296;
    static constexpr uint16_t kBarb = 0x8410;
    static constexpr uint16_t kZone = 0x124;
    static constexpr uint16_t kSecretPair = 0x840F;
    static constexpr uint16_t kRevoke = 0x2B8;
    static constexpr uint16_t kScreen = 0x8906;
    static constexpr uint16_t kFuncToken = 0x30A;
};

// The fish letter's reading is confirmed as a class-19 type-32 message.
constexpr uint8_t kBarbReadClass = 19;
constexpr uint8_t kBarbReadType = 32;
constexpr uint32_t kBarbReadCircle = 3;

std::shared_ptr<TDXTLV> forwardRequest(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

}  // namespace

void TDXLAPIMsg::msgDialogChanged(uint32_t screen, TDXResultBlock block) {
    auto t = forwardRequest(_Cmd_On_WhichDlg);
    t->addTagWithInt(ForwardTag::kScreen, screen);
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

std::vector<uint64_t> TDXLAPIMsg::receiverCodes(const std::vector<std::shared_ptr<TDXData>>& list) {
    std::vector<uint64_t> codes;
    for (auto& r : list)
        if (auto* p = dynamic_cast<TDXDataPlayer*>(r.get())) codes.push_back(p->playerCode);
    return codes;
}

void TDXLAPIMsg::msgSendMedia(const std::shared_ptr<TDXDataMedia>& media, const MsgPtr& source,
                              const std::vector<uint64_t>& receivers,
                              std::function<void(uint32_t)> block) {
    if (receivers.empty()) {
        if (block) block(0);
        return;
    }
    auto msg = TDXDataMsg::init();
    msg->msgSendID = TDXDataMsg::createNewSendID();
    if (media) {
        msg->setMedia(media);
        if (media->mediaClass() == TDXDataMedia::kLink) {
            msg->msgType = 34;
            media->urlFrom = TDXClientEnv::loginAccountCode();
        } else if (media->mediaClass() == TDXDataMedia::kCard) {
            msg->msgType = 38;
        }
    } else if (source) {
        msg->setMedia(source->media());
        msg->setMediaNormal(source->mediaNormal());
        msg->setMediaRaw(source->mediaRaw());
    } else {
        return;
    }

    if (msg->mediaClass() == TDXDataMedia::kPicture) {
        msg->mArrFrom = receivers;
        const auto n = static_cast<uint32_t>(receivers.size());
        msgSend(msg, [block, n](const TDXDataErrorPtr& e) {
            if (block) block(e->succeed() ? n : 0);
        });
        return;
    }
    // One send per receiver; the counts live with the answers, which all arrive on the main
    // queue.
    struct Counts {
        size_t pending;
        uint32_t succeeded = 0;
    };
    auto counts = std::make_shared<Counts>(Counts{receivers.size()});
    for (uint64_t code : receivers) {
        msg->msgFrom = code;
        msgSend(msg, [counts, block](const TDXDataErrorPtr& e) {
            if (e->succeed()) ++counts->succeeded;
            if (--counts->pending == 0 && block) block(counts->succeeded);
        });
    }
}

void TDXLAPIMsg::msgSendOther(const MsgPtr& msg, uint8_t flag,
                              const std::vector<uint64_t>& receivers, TDXResultBlock block) {
    if (!msg) return;
    auto t = forwardRequest(receivers.empty() ? _Cmd_Msg_Resend : _Cmd_Msg_Set_Transfer);
    t->addTagWithLargeInt(ForwardTag::kCode, msg->msgCode);
    t->addTagWithLargeInt(ForwardTag::kConversation, msg->msgFrom);
    t->addTagWithInt(ForwardTag::kCircle, flag);
    if (flag >= 2) t->addTagWithLargeInt(ForwardTag::kRelated, msg->msgRelated);
    if (auto* circle = dynamic_cast<TDXDataMsgCircle*>(msg.get());
        flag != 0 && circle && circle->circleType == 1)
        t->addTagWithByte(ForwardTag::kItemIndex, static_cast<uint8_t>(circle->msgCircleIndex));
    for (uint64_t code : receivers) t->addTagWithLargeInt(ForwardTag::kTarget, code);
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgReSendAction(const MsgPtr& action, TDXResultBlock block) {
    if (!action) return;
    auto t = forwardRequest(_Cmd_Msg_Resend_Rank_Action);
    t->addTagWithLargeInt(ForwardTag::kSendID, action->msgSendID);
    t->addTagWithLargeInt(ForwardTag::kSender, action->msgFrom);
    t->addTagWithLargeInt(ForwardTag::kCode, action->msgRelated);
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgDelete(const MsgPtr& msg, bool isRevoke, TDXResultBlock block) {
    if (!msg) return;
    auto t = forwardRequest(_Cmd_Msg_Del_Msg);
    t->addTagWithLargeInt(ForwardTag::kCode, msg->msgCode);
    t->addTagWithLargeInt(ForwardTag::kConversation, msg->msgFrom);
    t->addTagWithLargeInt(ForwardTag::kSender, msg->msgSender);
    if (auto* circle = dynamic_cast<TDXDataMsgCircle*>(msg.get())) {
        t->addTagWithInt(ForwardTag::kCircle, circle->circleType);
        t->addTagWithByte(ForwardTag::kUnsent, msg->isSendSuccess() ? 0 : 1);
        if (circle->circleType == 2 || circle->circleType == 3)
            t->addTagWithLargeInt(ForwardTag::kRelated, msg->msgRelated);
        // A reply is deleted from the conversation of the one it answered.
        if (circle->circleType == 3 && msg->msgReceiver != 0) {
            t->delTag(ForwardTag::kConversation);
            t->addTagWithLargeInt(ForwardTag::kConversation, msg->msgReceiver);
        }
        if (circle->zoneType == 1) t->addTagWithByte(ForwardTag::kGameZone, 1);
        t->addTagWithByte(ForwardTag::kBarb, circle->zoneType == 20 ? 1 : 0);
        t->addTagWithInt(ForwardTag::kZone, circle->zoneType);
    } else {
        t->addTagWithInt(ForwardTag::kCircle, 0);
        if (msg->isSecret) {
            t->addTagWithLargeInt(ForwardTag::kSecretPair, msg->msgReceiver);
            t->addTagWithLargeInt(ForwardTag::kSecretPair, TDXClientEnv::loginAccountCode());
        }
    }
    t->addTagWithByte(ForwardTag::kRevoke, isRevoke ? 1 : 0);
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgBarbConfirm(const MsgPtr& msg, TDXResultBlock block) {
    if (!msg) return;
    auto t = forwardRequest(_Cmd_Msg_Barb_Read);
    t->addTagWithByte(TDXMsgTag::kSendClass, kBarbReadClass);
    t->addTagWithByte(TDXMsgTag::kSendType, kBarbReadType);
    t->addTagWithLargeInt(ForwardTag::kRelated, msg->msgCode);
    t->addTagWithInt(ForwardTag::kCircle, kBarbReadCircle);
    t->addTagWithLargeInt(ForwardTag::kConversation, msg->msgSender);
    t->addTagWithByte(ForwardTag::kBarb, 1);
    t->addTagWithInt(ForwardTag::kFuncToken, msg->media()->funcToken);
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}
