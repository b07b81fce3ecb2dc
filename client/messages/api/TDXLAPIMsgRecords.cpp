// The message command class's history pages, gap fills, extension updates and media pulls.
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/messages/api/TDXMsgVoice.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgTags.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/files.h"
#include "platform/ui/UIWindow.h"

namespace {

using Tag = TDXMsgTag;

struct RecordTag {
    static constexpr uint16_t kFrom = 0x11;
    static constexpr uint16_t kTimeMicro = 0x88;
    static constexpr uint16_t kTimeSecond = 0x290;
    static constexpr uint16_t kNewer = 0x294;
    static constexpr uint16_t kCount = 0x29D;
    static constexpr uint16_t kGapStart = 0x29E;
    static constexpr uint16_t kGapEnd = 0x29F;
    static constexpr uint16_t kMsgCode = 0x8012;
    static constexpr uint16_t kUrl = 0x10A;
};

// Page sizes of a chat history.
uint32_t historyPageSize(uint8_t type, bool hasAnchor) {
    if (type != 0) return 50;
    if (!hasAnchor) return 10;
    auto mode = pf::UIScreen::mainScreen().currentMode().size;
    const bool large =
        (mode.width == 1242 && mode.height == 2208) || (mode.width == 750 && mode.height == 1334);
    return large ? 50 : 30;
}

// The media record a message was received with, when its record has an extension.
std::optional<TDXBytes> storedMediaRecord(TDXDataMsg& msg) {
    if (dynamic_cast<TDXDataMsgCircle*>(&msg) && msg.aData) return *msg.aData;
    if (!msg.tlvData) return std::nullopt;
    auto record = msg.tlvData->seekData(Tag::kRecord);
    if (!record || record->size() <= TDXDataMsg::kHeaderSize) return std::nullopt;
    TDXTLV ext(std::span<const uint8_t>(*record).subspan(TDXDataMsg::kHeaderSize));
    return ext.seekData(Tag::kMediaRecord);
}

std::string_view asText(const TDXBytes& b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

// Writes pulled bytes where the media's readers look for them. Voice arrives as AMR and is
// decoded into the playable file.
void saveMedia(TDXDataMedia& media, const TDXBytes& bytes) {
    auto name = media.fileName();
    auto dir = media.filePath();
    if (!name || !dir) return;
    pf::makeDirectories(*dir);
    if (media.mediaClass() != TDXDataMedia::kVoice) {
        pf::writeFileAtomic(*name, asText(bytes));
        return;
    }
    const std::string base =
        TDXDataMedia::isMD5(media.mediaMD5) ? media.mediaMD5 : std::to_string(media.msgCode);
    const std::string amr = *dir + "/" + base + ".amr";
    if (!pf::writeFileAtomic(amr, asText(bytes))) return;
    auto& decode = TDXMsgVoice::decoder();
    if (decode && decode(amr, *name)) std::remove(amr.c_str());
}

}  // namespace

std::function<bool(const std::string&, const std::string&)>& TDXMsgVoice::decoder() {
    static std::function<bool(const std::string&, const std::string&)> f;
    return f;
}

void TDXLAPIMsg::msgUpdateExt(const MsgPtr& msg, const std::vector<uint16_t>& tags,
                              const TDXTLV& values, TDXResultBlock block) {
    if (!msg || tags.empty()) return;
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Msg_Update);
    t->addTagWithByte(Tag::kIsCircle, dynamic_cast<TDXDataMsgCircle*>(msg.get()) ? 1 : 0);
    t->addTagWithByte(Tag::kIsLocal, msg->isLocalMsg ? 1 : 0);
    t->addTagWithLargeInt(Tag::kFrom, msg->msgFrom);
    t->addTagWithLargeInt(Tag::kMsgCode, msg->msgCode);
    t->addTagWithData(Tag::kDetails, values.data());
    for (uint16_t tag : tags) t->addTagWithShort(Tag::kExtTag, tag);
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgRecord(uint64_t code, const MsgPtr& anchor, uint8_t type, bool isOld,
                           TDXResultBlock block) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Msg_Select_Target);
    t->addTagWithByte(RecordTag::kNewer, isOld ? 0 : 1);
    t->addTagWithLargeInt(RecordTag::kFrom, code);
    const uint32_t second = anchor ? anchor->media()->timeSecond : 0;
    const uint32_t micro = anchor ? anchor->media()->timeMicro : 0;
    t->addTagWithInt(RecordTag::kTimeSecond, second);
    t->addTagWithInt(RecordTag::kTimeMicro, micro);
    t->addTagWithInt(RecordTag::kCount, historyPageSize(type, anchor != nullptr));
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgRecordChatDummy(const MsgPtr& dummy, TDXResultBlock block) {
    if (!dummy) return;
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Msg_Get_Dummy);
    t->addTagWithLargeInt(RecordTag::kMsgCode, dummy->msgCode);
    t->addTagWithLargeInt(RecordTag::kFrom, dummy->msgFrom);
    t->addTagWithLargeInt(RecordTag::kGapStart, dummy->msgReceiver);
    t->addTagWithLargeInt(RecordTag::kGapEnd, dummy->msgRelated);
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::msgMediaPull(const MsgPtr& msg, const std::shared_ptr<TDXDataMedia>& media,
                              uint8_t mStyle, TDXResultBlock block) {
    (void)media;  // standalone media records are not part of the message model
    if (!msg) return;
    auto& main = msg->media();
    if (mStyle == 1 || mStyle == 2)
        msg->mediaRaw()->progress = 1;
    else
        main->progress = 1;
    auto* circle = dynamic_cast<TDXDataMsgCircle*>(msg.get());
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Msg_Get_Media);
    t->addTagWithLargeInt(Tag::kFrom, msg->msgFrom);
    t->addTagWithLargeInt(Tag::kCode, msg->msgCode);
    t->addTagWithByte(Tag::kCircle, circle ? 1 : 0);
    if (msg->mediaClass() == TDXDataMedia::kVideo) t->addTagWithString(Tag::kMD5, main->mediaMD5);
    TDXTLV details;
    if (circle) {
        details.addTagWithInt(Tag::kZone, circle->zoneType);
        details.addTagWithInt(Tag::kItemIndex, circle->msgCircleIndex);
        details.addTagWithByte(Tag::kPhoto, main->isPhoto);
        if (circle->zoneType == 20) details.addTagWithByte(Tag::kBarb, 1);
    }
    t->addTagWithData(Tag::kDetails, details.data());
    if (auto record = storedMediaRecord(*msg)) t->addTagWithData(Tag::kMediaRecord, *record);
    t->addTagWithByte(Tag::kVideoAV, mStyle);

    MsgPtr keep = msg;
    cmdPost(t, TDXClientEnv::globalQueue(), [keep, mStyle, block](const TDXDataErrorPtr& e) {
        // The engine answers a media it already holds with status 1: found, not failed.
        if (e->errStatus == 1) e->errStatus = 0;
        TDXSharedBytes bytes;
        if (e->succeed() && e->tlvResult) {
            TDXTLV a(e->tlvResult->data());
            if (auto d = a.seekData(Tag::kRecord)) {
                bytes = std::make_shared<const TDXBytes>(std::move(*d));
                auto& main = keep->media();
                if (mStyle == 1 || mStyle == 2) {
                    main->mediaData = bytes;
                    keep->mediaRaw()->progress = 0;
                } else {
                    main->progress = 0;
                }
                if (!a.seekString(RecordTag::kUrl).empty()) keep->mediaRaw()->progress = 0;
                if (mStyle == 0 || main->mediaClass() == TDXDataMedia::kDocument)
                    saveMedia(*main, *bytes);
            }
        }
        if (!block) return;
        TDXClientEnv::mainQueue()([block, e] { block(e); });
    });
}
