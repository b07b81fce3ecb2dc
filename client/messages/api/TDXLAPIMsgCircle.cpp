// The message command class's circle commands that read circle records: sending an action,
// the send box's pages, one post's detail, the list related to the own posts, filling a feed
// gap, honor posts, and the pull of a standalone media.
#include <cstdio>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXDate.h"
#include "client/messages/model/TDXDataMediaTag.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgTags.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

struct CircleCmdTag {
    static constexpr uint16_t kCode = 0x30;
    static constexpr uint16_t kMember = 0x30;
    static constexpr uint16_t kTarget = 0x3A;
    static constexpr uint16_t kLucky = 0x19;
    static constexpr uint16_t kTimeSecond = 0x86;
    static constexpr uint16_t kTimeMicro = 0x88;
    static constexpr uint16_t kFrom = 0x11;
    static constexpr uint16_t kPhoto = 0x106;
    static constexpr uint16_t kZone = 0x124;
    static constexpr uint16_t kPullTag = 0x28A;
    static constexpr uint16_t kRecord = 0x28B;
    static constexpr uint16_t kTime = 0x290;
    static constexpr uint16_t kMode = 0x294;
    static constexpr uint16_t kSubType = 0x296;
    static constexpr uint16_t kCount = 0x29D;
    static constexpr uint16_t kStart = 0x29E;
    static constexpr uint16_t kEnd = 0x29F;
    static constexpr uint16_t kEntry = 0x2B8;
    static constexpr uint16_t kAction = 0x2B9;
    static constexpr uint16_t kLevel = 0x2C3;
    static constexpr uint16_t kRoles = 0x2CA;
    static constexpr uint16_t kOwn = 0x2E1;
    static constexpr uint16_t kMain = 0x2E2;
    static constexpr uint16_t kIsCircle = 0x309;
    static constexpr uint16_t kText = 0x8004;
    static constexpr uint16_t kMsgCode = 0x8012;
    static constexpr uint16_t kMediaRecord = 0x8408;
    static constexpr uint16_t kBarb = 0x8410;
    static constexpr uint16_t kMD5 = 0x860F;
    static constexpr uint16_t kFromOther = 0x800A;
    static constexpr uint16_t kDetails = 0x8908;
};

constexpr uint32_t kSendBoxPage = 30;
constexpr uint32_t kRelatedPage = 30;
// An entry of the related list whose 0x309 says it is an action, not a post.
constexpr uint8_t kRelatedAction = 4;
// Roles 0-6 of an honor post each have a bit.
constexpr uint32_t kHonorRoleMax = 6;

std::shared_ptr<TDXTLV> circleRequest(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

// Zone 20 travels as zone 0 with the fish-letter flag.
void addCircleZone(TDXTLV& t, uint8_t zone) {
    if (zone == TDXDataMsgCircle::kZoneBarb) {
        t.addTagWithInt(CircleCmdTag::kZone, 0);
        t.addTagWithByte(CircleCmdTag::kBarb, 1);
    } else {
        t.addTagWithInt(CircleCmdTag::kZone, zone);
    }
}

// A TLV holding one value under 0x28B, as a record's parse expects it.
TDXTLV recordTlv(const TDXBytes& value) {
    TDXTLV t;
    t.addTagWithData(CircleCmdTag::kRecord, value);
    return t;
}

TDXDataMsgCircle* circleOf(const TDXLAPIMsg::MsgPtr& msg) {
    return dynamic_cast<TDXDataMsgCircle*>(msg.get());
}

}  // namespace

void TDXLAPIMsg::msgSendCircleAction(const MsgPtr& action, TDXResultBlock block) {
    if (!action) return;
    cmdPost(action->getSendMsg(), TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgSendBoxList(const MsgPtr& anchor, bool isOld, CircleListBlock block) {
    auto t = circleRequest(_Cmd_Msg_Load_SendBox);
    auto* circle = circleOf(anchor);
    t->addTagWithLargeInt(CircleCmdTag::kTime, anchor ? anchor->msgSendID : 0);
    t->addTagWithByte(CircleCmdTag::kMode, isOld ? 0 : 1);
    t->addTagWithInt(CircleCmdTag::kCount, kSendBoxPage);
    addCircleZone(*t, circle ? circle->zoneType : 0);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed()) {
            block(std::nullopt, e);
            return;
        }
        std::vector<MsgPtr> list;
        TDXTLV answer(e->tlvResult ? e->tlvResult->data() : TDXBytes{});
        TDXTLV items(answer.seekData(CircleCmdTag::kRecord).value_or(TDXBytes{}));
        for (bool ok = items.seekTag(CircleCmdTag::kRecord); ok; ok = items.nextTLV()) {
            TDXTLV item(items.getAsData().value_or(TDXBytes{}));
            MsgPtr entry = TDXDataMsgCircle::init();
            if (item.seekData(CircleCmdTag::kEntry)) {
                if (auto act = item.seekData(CircleCmdTag::kAction)) {
                    TDXTLV t = recordTlv(*act);
                    entry = TDXDataMsgCircleAction::initWithTlv(&t);
                } else if (auto own = item.seekData(CircleCmdTag::kOwn)) {
                    TDXTLV t = recordTlv(*own);
                    entry->updateWithTlv(&t);
                }
                if (auto main = item.seekData(CircleCmdTag::kMain)) {
                    TDXTLV t = recordTlv(*main);
                    if (entry->msgSendID != 0) {
                        auto post = TDXDataMsgCircle::initWithTlv(&t);
                        entry->mDicCache["main_circle"] = post;
                        entry->msgFrom = post->msgSender;
                    } else {
                        entry->updateWithTlv(&t);
                    }
                }
            }
            list.push_back(entry);
        }
        block(std::move(list), e);
    });
}

void TDXLAPIMsg::msgGetMsgDetail(const MsgPtr& post, PostBlock block) {
    auto t = circleRequest(_Cmd_Msg_Get_MsgDetail);
    auto* circle = circleOf(post);
    const uint8_t zone = circle ? circle->zoneType : 0;
    t->addTagWithLargeInt(CircleCmdTag::kMsgCode, post ? post->msgRelated : 0);
    if (circle && circle->isBarb)
        t->addTagWithByte(CircleCmdTag::kBarb, 1);
    else
        t->addTagWithInt(CircleCmdTag::kZone, zone);
    t->addTagWithLargeInt(CircleCmdTag::kFrom, post ? post->msgFrom : 0);
    cmdPost(t, TDXClientEnv::mainQueue(), [block, zone](const TDXDataErrorPtr& e) {
        if (!block) return;
        MsgPtr found;
        if (e->succeed() && e->tlvResult) {
            TDXTLV answer(e->tlvResult->data());
            if (auto rec = answer.seekData(CircleCmdTag::kRecord))
                found = TDXDataMsgCircle::initWithHistory(TDXTLV(*rec), zone);
        }
        block(found, e);
    });
}

void TDXLAPIMsg::msgRecordCircleRelatedList(const MsgPtr& anchor, CircleListBlock block) {
    auto t = circleRequest(_Cmd_Msg_Load_Rank_Relate_Self);
    auto* circle = circleOf(anchor);
    t->addTagWithInt(CircleCmdTag::kZone, circle ? circle->zoneType : 0);
    t->addTagWithInt(CircleCmdTag::kTimeSecond, anchor ? anchor->media()->timeSecond : 0);
    t->addTagWithInt(CircleCmdTag::kTimeMicro, anchor ? anchor->media()->timeMicro : 0);
    t->addTagWithInt(CircleCmdTag::kCount, kRelatedPage);
    t->addTagWithByte(CircleCmdTag::kMode, 0);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed()) {
            block(std::nullopt, e);
            return;
        }
        std::vector<MsgPtr> list;
        TDXTLV answer(e->tlvResult ? e->tlvResult->data() : TDXBytes{});
        for (bool ok = answer.seekTag(CircleCmdTag::kRecord); ok; ok = answer.nextTLV()) {
            TDXTLV entry(answer.getAsData().value_or(TDXBytes{}));
            std::shared_ptr<TDXDataMsgCircle> r;
            if (entry.seekByte(CircleCmdTag::kIsCircle) == kRelatedAction)
                r = TDXDataMsgCircleAction::initWithTlv(&entry);
            else
                r = TDXDataMsgCircle::initWithTlv(&entry);
            r->typeSub = entry.seekByte(CircleCmdTag::kSubType);
            if (r->typeSub == 2)
                r->luckyTag = entry.seekByte(CircleCmdTag::kLucky);
            else if (r->typeSub == 3)
                r->strMain = entry.seekString(CircleCmdTag::kText);
            else if (r->typeSub == 4)
                r->strMain = "[链接]\n" + entry.seekString(CircleCmdTag::kText);
            list.push_back(r);
        }
        block(std::move(list), e);
    });
}

void TDXLAPIMsg::msgRecordCircleDummy(const MsgPtr& dummy, TDXResultBlock block) {
    auto* circle = circleOf(dummy);
    if (!circle) return;
    std::shared_ptr<TDXTLV> t;
    if (circle->isTide) {
        t = circleRequest(_Cmd_Msg_Get_Wave);
        t->addTagWithLargeInt(CircleCmdTag::kCode, dummy->media()->entityCode());
    } else {
        t = circleRequest(_Cmd_Msg_Get_Code);
        t->addTagWithLargeInt(CircleCmdTag::kCode, dummy->msgCode);
        t->addTagWithLargeInt(CircleCmdTag::kFromOther, dummy->msgFrom);
        if (circle->isBarb)
            t->addTagWithByte(CircleCmdTag::kBarb, 1);
        else
            t->addTagWithInt(CircleCmdTag::kZone, circle->zoneType);
        t->addTagWithByte(CircleCmdTag::kPhoto, static_cast<uint8_t>(circle->isPhoto));
    }
    t->addTagWithLargeInt(CircleCmdTag::kStart, circle->timeStart);
    t->addTagWithLargeInt(CircleCmdTag::kEnd, 0);
    // Equal ends mark the gap as being filled until the answer says otherwise.
    circle->timeEnd = circle->timeStart;
    MsgPtr keep = dummy;
    cmdPost(t, TDXClientEnv::mainQueue(), [keep, block](const TDXDataErrorPtr& e) {
        if (!e->succeed()) {
            if (auto* c = dynamic_cast<TDXDataMsgCircle*>(keep.get())) c->timeEnd = 0;
            std::fprintf(stderr, "拉取空消息失败：%s %llu\n", e->errDesc().c_str(),
                         static_cast<unsigned long long>(keep->msgCode));
        }
        if (block) block(e);
    });
}

void TDXLAPIMsg::msgSendHonor(const MsgPtr& post, TDXResultBlock block) {
    if (!post) return;
    auto t = circleRequest(_Cmd_Annual_Honor_Message);
    for (auto& item : post->media()->mArrObj)
        if (item) t->addTagWithData(CircleCmdTag::kMediaRecord, item->getSendExtTlv().data());
    auto* circle = circleOf(post);
    t->addTagWithLargeInt(CircleCmdTag::kTarget, circle ? circle->honorTarget : 0);
    t->addTagWithLargeInt(CircleCmdTag::kMember, circle ? circle->honorMember : 0);
    t->addTagWithInt(CircleCmdTag::kLevel, circle ? circle->honorLevel : 0);
    t->addTagWithData(CircleCmdTag::kRecord, post->getSendExt().data());
    if (circle && !circle->honorRole.empty()) {
        uint16_t mask = 0;
        for (uint32_t role : circle->honorRole)
            if (role <= kHonorRoleMax) mask |= static_cast<uint16_t>(1u << role);
        t->addTagWithInt(CircleCmdTag::kRoles, mask);
    }
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::mediaPull(const std::shared_ptr<TDXDataMediaTag>& tag, uint8_t mStyle,
                           MediaTagBlock block) {
    if (!tag) return;
    auto t = circleRequest(_Cmd_Msg_Get_Media);
    TDXTLV item;
    item.addTagWithString(CircleCmdTag::kMD5, tag->mD5_32);
    item.addTagWithByte(CircleCmdTag::kPullTag, tag->pullTag);
    item.addTagWithLargeInt(CircleCmdTag::kCode, tag->otherCode);
    t->addTagWithData(CircleCmdTag::kDetails, item.data());
    tag->progress = 1;
    if (tag->aData) t->addTagWithData(CircleCmdTag::kMediaRecord, *tag->aData);
    t->addTagWithByte(CircleCmdTag::kSubType, mStyle);
    cmdPost(t, TDXClientEnv::globalQueue(), [tag, block](const TDXDataErrorPtr& e) {
        // The engine answers a media it already holds with status 1: found, not failed.
        if (e->errStatus == 1) e->errStatus = 0;
        if (e->succeed() && e->tlvResult) {
            TDXTLV answer(e->tlvResult->data());
            if (auto bytes = answer.seekData(CircleCmdTag::kRecord)) {
                tag->progress = 0;
                tag->mediaData = std::make_shared<const TDXBytes>(std::move(*bytes));
            }
        }
        if (!block) return;
        TDXClientEnv::mainQueue()([block, tag, e] { block(tag, e); });
    });
}
