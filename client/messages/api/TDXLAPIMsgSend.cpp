// The message command class's senders: the general send with its local echo and the special
// senders it routes fish gifts, grabs, shared places and work locations to.
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/messages/model/TDXDataMsg.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

// Request tags of the special senders.
struct SendTag {
    static constexpr uint16_t kCode = 0x30;
    static constexpr uint16_t kEntity = 0x32;
    static constexpr uint16_t kConversation = 0x122;
    static constexpr uint16_t kPersons = 0x123;
    static constexpr uint16_t kZone = 0x124;
    static constexpr uint16_t kPlace = 0x292;
    static constexpr uint16_t kMode = 0x294;
    static constexpr uint16_t kKind = 0x296;
    static constexpr uint16_t kCount = 0x29D;
    static constexpr uint16_t kRelated = 0x2B3;
    static constexpr uint16_t kClass = 0x2B4;
    static constexpr uint16_t kProduct = 0x2BA;
    static constexpr uint16_t kFishType = 0x2C2;
    static constexpr uint16_t kWeight = 0x2C6;
    static constexpr uint16_t kToken = 0x2C9;
    static constexpr uint16_t kFlag = 0x2E3;
    static constexpr uint16_t kFish = 0x304;
    static constexpr uint16_t kCircle = 0x309;
    static constexpr uint16_t kFuncToken = 0x30A;
    static constexpr uint16_t kNickName = 0x100;
    static constexpr uint16_t kLongitude = 0xB1;
    static constexpr uint16_t kLatitude = 0xB2;
    static constexpr uint16_t kRoom = 0x800;
    static constexpr uint16_t kText = 0x8004;
    static constexpr uint16_t kMsgCode = 0x8012;
    static constexpr uint16_t kSendIDs = 0x8417;
};

// The fish type of the insured gift, which has its own command.
constexpr uint32_t kFishTypeSafe = 50013;
// The grab of a room's big-fish event names this fish type.
constexpr uint32_t kFishTypeRoomGrab = 619;
// The room fish grab has no catalogue row.
constexpr uint32_t kCmdRoomFishGrab = 0xA1B;

std::shared_ptr<TDXTLV> request(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

void appendLE(TDXBytes& out, uint64_t v) {
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

void refuse(const TDXResultBlock& block) {
    TDXLAPIMsg::answerNoCommand(block);
}

}  // namespace

void TDXLAPIMsg::answerNoCommand(const TDXResultBlock& block) {
    if (!block) return;
    TDXClientEnv::mainQueue()([block] {
        auto e = TDXDataError::errWithStatus(TDXDataError::kStatusClient, nullptr);
        e->apiClass = apiClassOf<TDXLAPIMsg>();
        block(e);
    });
}

void TDXLAPIMsg::msgSendFishRob(const MsgPtr& msg, TDXResultBlock block) {
    auto t = request(_Cmd_Weel_KnockFish);
    auto& m = msg->media();
    t->addTagWithLargeInt(SendTag::kCode, msg->msgSender);
    t->addTagWithLargeInt(SendTag::kRelated, m->msgID());
    t->addTagWithInt(SendTag::kFuncToken, m->funcToken);
    if (msg->msgClass != 200) {
        t->addTagWithInt(SendTag::kFishType, m->fishType);
    } else if (msg->msgType == 44) {
        t->addTagWithInt(SendTag::kFishType, kFishTypeRoomGrab);
        t->addTagWithInt(SendTag::kFlag, 1);
    }
    t->addTagWithLargeInt(SendTag::kConversation, msg->msgFrom);
    t->addTagWithLargeInt(SendTag::kSendIDs, TDXDataMsg::createNewSendID());
    t->addTagWithLargeInt(SendTag::kMsgCode, msg->msgCode);
    TDXLAPIMsg::cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgSendCateRob(const MsgPtr& msg, TDXResultBlock block) {
    auto t = request(_Cmd_Player_Food_Rob);
    auto& m = msg->media();
    t->addTagWithLargeInt(SendTag::kEntity, m->entityCode());
    t->addTagWithLargeInt(SendTag::kRelated, msg->msgCode);
    t->addTagWithInt(SendTag::kToken, m->funcToken);
    t->addTagWithShort(SendTag::kKind, static_cast<uint16_t>(m->fishType));
    t->addTagWithLargeInt(SendTag::kRoom, msg->msgFrom);
    t->addTagWithLargeInt(SendTag::kSendIDs, TDXDataMsg::createNewSendID());
    t->addTagWithLargeInt(SendTag::kCode, msg->msgSender);
    TDXLAPIMsg::cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgSendBitRob(const MsgPtr& msg, TDXResultBlock block) {
    auto t = request(kCmdRoomFishGrab);
    auto& m = msg->media();
    t->addTagWithLargeInt(SendTag::kRoom, msg->msgReceiver);
    t->addTagWithLargeInt(SendTag::kProduct, m->prodCode());
    t->addTagWithInt(SendTag::kToken, m->funcToken);
    t->addTagWithLargeInt(SendTag::kRelated, msg->msgCode);
    TDXLAPIMsg::cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (block) block(e);
    });
}

namespace {

// A place shared by a net game or a work clock-in.
void sendPlace(uint32_t cmd, const TDXMsg& msg, TDXResultBlock block) {
    auto t = request(cmd);
    auto& m = msg->media();
    if (cmd == _Cmd_Game_Net_Share)
        t->addTagWithInt(SendTag::kFlag, 1);
    else
        t->addTagWithLargeInt(SendTag::kCode, m->entityCode());
    t->addTagWithInt(SendTag::kLatitude, static_cast<uint32_t>(m->latitude));
    t->addTagWithInt(SendTag::kLongitude, static_cast<uint32_t>(m->longitude));
    t->addTagWithString(SendTag::kPlace, m->locDesc);
    t->addTagWithString(SendTag::kText, m->text);
    TDXLAPIMsg::cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

}  // namespace

void TDXLAPIMsg::msgSendNetShared(const MsgPtr& msg, TDXResultBlock block) {
    if (msg) sendPlace(_Cmd_Game_Net_Share, msg, std::move(block));
}

void TDXLAPIMsg::msgSendWorkLocation(const MsgPtr& msg, TDXResultBlock block) {
    if (msg) sendPlace(_Cmd_Work_Location, msg, std::move(block));
}

TDXLAPIMsg::MsgPtr TDXLAPIMsg::msgSend(const MsgPtr& msg, TDXResultBlock block) {
    if (!msg) return nullptr;
    const uint8_t type = msg->msgType;
    switch (msg->msgClass) {
        case 100: {
            cmdPost(msg->getSendMsg(), TDXClientEnv::mainQueue(), std::move(block));
            if (dynamic_cast<TDXDataMsgCircle*>(msg.get())) return nullptr;
            msg->parseMoreLocal();
            return msg;
        }
        case 16:
            if (type == 32 || type == 33 || type == 35 || type == 36 || type == 37 || type == 45 ||
                type == 46)
                msgSendFish(msg, std::move(block));
            return nullptr;
        case 18:
            if (type == 50)
                msgSendHonor(msg, std::move(block));
            else
                msgSendWorkLocation(msg, std::move(block));
            return nullptr;
        case 2:
            if (type == 34) msgSendNetShared(msg, std::move(block));
            return nullptr;
        case 200:
            if (type == 44) msgSendFishRob(msg, std::move(block));
            if (type == 56) msgSendBitRob(msg, std::move(block));
            return nullptr;
        default:
            return nullptr;
    }
}

void TDXLAPIMsg::msgSendFish(const MsgPtr& msg, TDXResultBlock block) {
    if (!msg) return;
    const uint8_t type = msg->msgType;
    const bool foreign = msg->msgSender != 0 && !msg->isSendBySelf();
    auto& m = msg->media();
    if (type == 32 || type == 35 || type == 36) {
        if (foreign) {
            if (type == 35) msgSendFishRob(msg, std::move(block));
            return;
        }
    } else if (type == 45) {
        if (foreign) {
            msgSendCateRob(msg, std::move(block));
            return;
        }
        auto t = request(_Cmd_Player_Food_Face);
        t->addTagWithLargeInt(SendTag::kRoom, msg->msgFrom);
        t->addTagWithShort(SendTag::kKind, static_cast<uint16_t>(m->fishType));
        t->addTagWithLargeInt(SendTag::kSendIDs, TDXDataMsg::createNewSendID());
        cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
        return;
    } else {
        // Gift types without a command of their own.
        refuse(block);
        return;
    }

    auto t = request(m->fishType == kFishTypeSafe ? _Cmd_Fish_Ins_SendSafty : _Cmd_Weel_SendFish);
    const uint64_t first = TDXDataMsg::createNewSendID();
    if (type == 32) {
        TDXBytes persons, ids;
        uint64_t k = 0;
        for (auto& p : m->mentions) {
            appendLE(persons, p.code);
            appendLE(ids, first + ++k);
        }
        t->addTagWithData(SendTag::kPersons, persons);
        t->addTagWithData(SendTag::kSendIDs, ids);
        t->addTagWithInt(SendTag::kCount, static_cast<uint32_t>(k));
    } else if (type == 35) {
        TDXBytes ids;
        appendLE(ids, first);
        t->addTagWithData(SendTag::kSendIDs, ids);
        t->addTagWithByte(SendTag::kMode, 1);
        t->addTagWithInt(SendTag::kCount, m->fishCount * m->fishWeight);
    } else {
        t->setCmd(_Cmd_Fish_NoFish);
        t->addTagWithLargeInt(SendTag::kSendIDs, first);
        t->addTagWithByte(SendTag::kMode, 1);
        t->addTagWithShort(SendTag::kCount, static_cast<uint16_t>(m->fishCount));
        t->addTagWithInt(SendTag::kFlag, 1);
    }
    t->addTagWithLargeInt(SendTag::kConversation, msg->msgFrom);
    t->addTagWithInt(SendTag::kFishType, m->fishType);
    t->addTagWithInt(SendTag::kWeight, m->fishWeight);
    t->addTagWithByte(SendTag::kClass, msg->msgClass);
    t->addTagWithByte(SendTag::kKind, msg->msgType);
    if (auto* circle = dynamic_cast<TDXDataMsgCircle*>(msg.get())) {
        t->addTagWithByte(SendTag::kCircle, 3);
        t->addTagWithInt(SendTag::kZone, circle->zoneType);
        t->addTagWithLargeInt(SendTag::kRelated, msg->msgRelated);
    }
    TDXTLV fish;
    fish.addTagWithInt(SendTag::kFishType, m->fishType);
    fish.addTagWithInt(SendTag::kWeight, m->fishWeight);
    fish.addTagWithString(SendTag::kPlace, m->text);
    fish.addTagWithInt(SendTag::kCount, m->fishCount);
    if (auto name = m->fishName(); !name->needPullText())
        fish.addTagWithString(SendTag::kNickName, name->showText());
    t->addTagWithData(SendTag::kFish, fish.data());
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}
