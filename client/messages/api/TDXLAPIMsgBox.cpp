// The message command class's circle send box, clean-up of stored records, new-friend notices,
// award (fish sign-up) operations, food-fish commands and the static-map picture of a place.
#include <cstdio>
#include <mutex>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXLModeAddress.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgTags.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIWindow.h"

namespace {

struct BoxTag {
    static constexpr uint16_t kSession = 0x11;
    static constexpr uint16_t kCode = 0x30;
    static constexpr uint16_t kConversation = 0x122;
    static constexpr uint16_t kZone = 0x124;
    static constexpr uint16_t kTime = 0x290;
    static constexpr uint16_t kMode = 0x294;
    static constexpr uint16_t kGameZone = 0x296;
    static constexpr uint16_t kCount = 0x29D;
    static constexpr uint16_t kMsgID = 0x2B3;
    static constexpr uint16_t kOperator = 0x2B9;
    static constexpr uint16_t kOpr = 0x2E3;
    static constexpr uint16_t kCircle = 0x309;
    static constexpr uint16_t kFuncToken = 0x30A;
    static constexpr uint16_t kRelated = 0x800B;
    static constexpr uint16_t kMsgCode = 0x8012;
    static constexpr uint16_t kBarb = 0x8410;
    static constexpr uint16_t kSendIDs = 0x8417;
    static constexpr uint16_t kSendID = 0x8902;
};

// Zone 20 (fish letters) is not a zone number the engine files under: it travels as zone 0
// with the fish-letter flag.
constexpr uint8_t kZoneBarb = 20;
// The send box's circle types above 4 are stored as 4.
constexpr uint32_t kCircleTypeMax = 4;
// Send-box cleaning of one post, or of all of them.
constexpr uint32_t kCleanOne = 2;
constexpr uint32_t kCleanAll = 1;

void addBoxZone(TDXTLV& t, uint8_t zoneType) {
    if (zoneType == kZoneBarb) {
        t.addTagWithInt(BoxTag::kZone, 0);
        t.addTagWithByte(BoxTag::kBarb, 1);
    } else {
        t.addTagWithInt(BoxTag::kZone, zoneType);
    }
}

std::shared_ptr<TDXTLV> boxRequest(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

// A count read from the answer's 0x29D, 0 on failure.
TDXResultBlock countAnswer(TDXLAPIMsg::CountBlock block) {
    return [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        uint32_t n = 0;
        if (e->succeed() && e->tlvResult) n = TDXTLV(e->tlvResult->data()).seekInt(BoxTag::kCount);
        block(n, e);
    };
}

}  // namespace

void TDXLAPIMsg::msgSendBoxClean(const MsgPtr& post, TDXResultBlock block) {
    auto t = boxRequest(_Cmd_Msg_Del_SendBox);
    auto* circle = dynamic_cast<TDXDataMsgCircle*>(post.get());
    const uint8_t zone = circle ? circle->zoneType : 0;
    if (post) {
        const uint32_t type = circle ? circle->circleType : 0;
        t->addTagWithInt(BoxTag::kMode, kCleanOne);
        t->addTagWithLargeInt(BoxTag::kSendID, post->msgSendID);
        t->addTagWithInt(BoxTag::kCircle, std::min(type, kCircleTypeMax));
        if (zone > 1 || (type != 1 && type != 2))
            t->addTagWithLargeInt(BoxTag::kConversation, post->msgFrom);
        if (type != 1) t->addTagWithLargeInt(BoxTag::kRelated, post->msgRelated);
        if (zone == 1) t->addTagWithByte(BoxTag::kGameZone, 1);
    } else {
        t->addTagWithInt(BoxTag::kMode, kCleanAll);
    }
    addBoxZone(*t, zone);
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgSendBoxCount(uint8_t zoneType, CountBlock block) {
    auto t = boxRequest(_Cmd_Msg_Count_SendBox);
    addBoxZone(*t, zoneType);
    cmdPost(t, TDXClientEnv::mainQueue(), countAnswer(std::move(block)));
}

void TDXLAPIMsg::msgRecordClean(uint64_t code, CountBlock block) {
    auto t = boxRequest(_Cmd_Msg_Del_Target);
    t->addTagWithLargeInt(BoxTag::kSession, code);
    cmdPost(t, TDXClientEnv::mainQueue(), countAnswer(std::move(block)));
}

void TDXLAPIMsg::msgRecordCleanSevenMore(const MsgPtr& msg, TDXResultBlock block) {
    if (!msg) return;
    auto t = boxRequest(_Cmd_Msg_Del_Target);
    t->addTagWithLargeInt(BoxTag::kConversation, msg->msgFrom);
    if (auto* circle = dynamic_cast<TDXDataMsgCircle*>(msg.get())) {
        if (circle->isBarb)
            t->addTagWithByte(BoxTag::kBarb, 1);
        else
            t->addTagWithInt(BoxTag::kZone, circle->zoneType);
    }
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgGetNewFriend(std::function<void(FriendList, const TDXDataErrorPtr&)> block) {
    cmdPost(boxRequest(_Cmd_Msg_Load_NewFriend), TDXClientEnv::mainQueue(),
            [block](const TDXDataErrorPtr& e) {
                if (!block) return;
                FriendList list;
                if (e->succeed() && e->tlvResult) {
                    TDXTLV a(e->tlvResult->data());
                    for (bool ok = a.seekTag(TDXMsgTag::kRecord); ok; ok = a.nextTLV()) {
                        if (!list) list.emplace();
                        TDXTLV one(a.getAsData().value_or(TDXBytes{}));
                        list->push_back(TDXDataMsg::initWithTlv<TDXDataMsgSysFriend>(&one));
                    }
                }
                block(std::move(list), e);
            });
}

void TDXLAPIMsg::msgAwardOpr(const MsgPtr& msg, uint32_t opr,
                             std::function<void(OperatorList, const TDXDataErrorPtr&)> block) {
    if (!msg) return;
    auto t = boxRequest(_Cmd_Fish_SignUp);
    auto& m = msg->media();
    t->addTagWithInt(BoxTag::kOpr, opr);
    t->addTagWithLargeInt(BoxTag::kCode, msg->msgSender);
    switch (opr) {
        case 1:
            t->addTagWithLargeInt(BoxTag::kMsgID, m->msgID());
            t->addTagWithLargeInt(BoxTag::kConversation, msg->msgFrom);
            t->addTagWithInt(BoxTag::kFuncToken, m->funcToken);
            t->addTagWithLargeInt(BoxTag::kSendIDs, TDXDataMsg::createNewSendID());
            t->addTagWithLargeInt(BoxTag::kMsgCode, msg->msgCode);
            break;
        case 2:
            t->addTagWithInt(BoxTag::kTime, 0);
            break;
        case 3:
            t->addTagWithInt(BoxTag::kTime, 0);
            t->addTagWithLargeInt(BoxTag::kMsgID, m->msgID());
            break;
        case 4: {
            t->addTagWithLargeInt(BoxTag::kMsgID, m->msgID());
            TDXBytes players;
            for (auto& p : m->mentions)
                for (int k = 0; k < 8; ++k)
                    players.push_back(static_cast<uint8_t>(p.code >> (8 * k)));
            t->addTagWithData(BoxTag::kCode, players);
            break;
        }
        case 5:
        case 6:
            t->addTagWithLargeInt(BoxTag::kMsgID, m->msgID());
            break;
        default:
            break;
    }
    const bool lists = opr == 2 || opr == 3;
    cmdPost(t, TDXClientEnv::mainQueue(), [block, lists](const TDXDataErrorPtr& e) {
        if (!block) return;
        OperatorList list;
        if (lists && e->succeed() && e->tlvResult) {
            list.emplace();
            TDXTLV a(e->tlvResult->data());
            for (bool ok = a.seekTag(BoxTag::kOperator); ok; ok = a.nextTLV())
                list->push_back(
                    std::make_shared<const TDXBytes>(a.getAsData().value_or(TDXBytes{})));
        }
        block(std::move(list), e);
    });
}

void TDXLAPIMsg::foodSendFish(uint64_t, uint64_t, uint8_t, TDXResultBlock block) {
    answerNoCommand(block);
}

void TDXLAPIMsg::foodRobFish(uint64_t, uint64_t, uint64_t, uint64_t, uint8_t, uint32_t,
                             TDXResultBlock block) {
    answerNoCommand(block);
}

std::string TDXLAPIMsg::mapPicPath(int32_t longitude, int32_t latitude) {
    const double lon = longitude / 1000000.0;
    const double lat = latitude / 1000000.0;
    const double scale = pf::UIScreen::mainScreen().scale();
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "/v3/staticmap?location=%.6f,%.6f&zoom=17&size=%d*%d&markers=mid,0xFF0000,A:%.6f,"
                  "%.6f&key=",
                  lon, lat, static_cast<int>(scale * 195), static_cast<int>(scale * 108), lon, lat);
    return buf;
}

void TDXLAPIMsg::msgMapPic(
    int32_t longitude, int32_t latitude,
    std::function<void(std::optional<TDXBytes>, std::optional<std::string>)> block) {
    if (auto cached = TDXLModeAddress::getCacheAddress(longitude, latitude);
        cached && !cached->imgName().empty()) {
        if (auto image = cached->getImage()) {
            if (block) block(TDXBytes(image->begin(), image->end()), std::nullopt);
            return;
        }
    }
    auto entry = std::make_shared<TDXLModeAddress>();
    entry->longitude = longitude;
    entry->latitude = latitude;
    {
        std::lock_guard lock(TDXLModeAddress::cacheLock());
        TDXLModeAddress::loadAddress().push_back(entry);
    }
    auto& bs = TDXBuildSettings::shared();
    const std::string url = bs.mapWebHost + mapPicPath(longitude, latitude) + bs.mapWebKey;
    TDXLAPIPublic::requestData(
        url, false,
        [entry, block](std::optional<TDXBytes> bytes, std::optional<std::string> error) {
            if (bytes && !error) {
                const std::string data(bytes->begin(), bytes->end());
                if (entry->saveImage(data)) {
                    entry->imgNameAddr = entry->imgNameNew();
                    TDXLModeAddress::saveAddress();
                }
            }
            if (block) block(std::move(bytes), std::move(error));
        });
}
