// The send encoding of an outgoing message: the flat tags of command 0x802 and the send
// extension, whose content tags are the ones the media parser reads back.
#include "client/core/TDXLAPIMsg.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgTags.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

using Tag = TDXMsgTag;

void addBytes(TDXTLV& t, uint16_t tag, const TDXSharedBytes& bytes) {
    if (bytes && !bytes->empty()) t.addTagWithData(tag, *bytes);
}

// Rows from the digest to the variants' data, shared by the send TLV and the item TLV.
void addMediaRows(TDXTLV& t, TDXDataMsg& msg) {
    auto& m = msg.media();
    if (!m->mediaMD5.empty()) {
        t.addTagWithString(Tag::kMD5, m->mediaMD5);
        t.addTagWithInt(Tag::kTimeSpan, m->timeSpan);
        t.addTagWithInt(Tag::kDataSize, m->dataSize);
        // Sizes travel in tens; a side of 2,560 or more keeps only the low 8 bits.
        t.addTagWithByte(Tag::kWidth, static_cast<uint8_t>(static_cast<int64_t>(m->width) / 10));
        t.addTagWithByte(Tag::kHeight, static_cast<uint8_t>(static_cast<int64_t>(m->height) / 10));
    }
    addBytes(t, Tag::kData, m->mediaData);
    addBytes(t, Tag::kRawData, msg.mediaRaw()->mediaData);
    addBytes(t, Tag::kNormalData, msg.mediaNormal()->mediaData);
}

}  // namespace

void TDXDataMsg::addMediaItem(TDXTLV& t, TDXDataMsg& owner) {
    auto& m = owner.media();
    t.addTagWithByte(Tag::kMediaClass, static_cast<uint8_t>(m->mediaClass()));
    t.addTagWithByte(Tag::kMediaSubType, m->mediaSubType);
    addMediaRows(t, owner);
}

std::shared_ptr<TDXTLV> TDXDataMsg::getSendMsg() {
    msgStatus = kStatusSending;
    msgSendID = createNewSendID();
    auto t = std::make_shared<TDXTLV>();
    t->addTagWithLargeInt(Tag::kSendID, msgSendID);
    t->addTagWithByte(Tag::kSendClass, msgClass);
    t->addTagWithByte(Tag::kSendType, msgType);
    t->addTagWithInt(Tag::kSendAT, isAT ? 1 : 0);
    t->addTagWithInt(Tag::kSendSecret, isSecret ? 1 : 0);
    t->addTagWithInt(Tag::kSendFishGift, isFishGift() ? 1 : 0);
    t->addTagWithInt(Tag::kSendAttrib, msgAttrib);
    if (!mArrFrom.empty()) {
        TDXBytes codes;
        codes.reserve(mArrFrom.size() * 8);
        for (uint64_t c : mArrFrom)
            for (int k = 0; k < 8; ++k) codes.push_back(static_cast<uint8_t>(c >> (8 * k)));
        t->addTagWithData(Tag::kReceivers, codes);
    } else {
        t->addTagWithLargeInt(Tag::kReceivers, msgFrom);
    }
    t->addTagWithLargeInt(Tag::kRelated, msgRelated);
    if (isSecret) t->addTagWithLargeInt(Tag::kReceiver, msgReceiver);
    auto& m = media();
    if (m->mediaClass() <= 19) {
        t->addTagWithByte(Tag::kMediaClass, static_cast<uint8_t>(m->mediaClass()));
        t->addTagWithByte(Tag::kMediaSubType, m->mediaSubType);
    }
    addMediaRows(*t, *this);
    if (m->mediaClass() == TDXDataMedia::kComposite) {
        for (auto& item : m->mArrObj) {
            TDXTLV one = item->getSendExtTlv();
            t->addTagWithData(Tag::kMediaRecord, one.data());
        }
    }
    TDXTLV ext = getSendExt();
    t->addTagWithData(Tag::kDetails, ext.data());
    t->setCmd(_Cmd_Msg_Set_Letter);
    return t;
}

TDXTLV TDXDataMsg::getSendExtTlv() {
    TDXTLV t;
    addMediaItem(t, *this);
    return t;
}

TDXTLV TDXDataMsg::getSendExt() {
    TDXTLV t;
    auto& m = media();
    switch (m->mediaClass()) {
        case TDXDataMedia::kComposite:
            addTagText(t);
            if (!m->urlLink.empty()) addTagURL(t);
            if (!m->locDesc.empty()) addTagMap(t);
            break;
        case TDXDataMedia::kText:
            addTagText(t);
            break;
        case TDXDataMedia::kLocation:
            addTagMap(t);
            break;
        case TDXDataMedia::kLink:
            addTagURL(t);
            break;
        case TDXDataMedia::kSticker:
            addTagFace(t);
            break;
        case TDXDataMedia::kCard:
            addTagCard(t);
            break;
        case TDXDataMedia::kVideo:
            t.addTagWithByte(Tag::kVideoAV, m->isVideoAV ? 1 : 0);
            break;
        default:
            break;
    }
    return t;
}

void TDXDataMsg::addTagText(TDXTLV& t) {
    auto& m = media();
    t.addTagWithString(Tag::kText, m->text);
    if (!isAT) return;
    t.addTagWithLargeInt(Tag::kRoomAT, msgFrom);
    for (auto& at : m->mentions) {
        TDXTLV entry;
        entry.addTagWithLargeInt(Tag::kAccount, at.code);
        entry.addTagWithString(Tag::kNickName, at.nickName);
        entry.addTagWithString(Tag::kDesc, at.desc);
        t.addTagWithData(Tag::kRecord, entry.data());
    }
}

void TDXDataMsg::addTagFace(TDXTLV& t) {
    t.addTagWithString(Tag::kText, media()->text);
}

void TDXDataMsg::addTagCard(TDXTLV& t) {
    auto& m = media();
    t.addTagWithLargeInt(Tag::kAccount, m->cardCode());
    t.addTagWithString(Tag::kPlace, m->text);
    t.addTagWithString(Tag::kDesc, m->cardDesc);
    t.addTagWithByte(Tag::kCardType, m->cardType);
}

void TDXDataMsg::addTagMap(TDXTLV& t) {
    auto& m = media();
    t.addTagWithString(Tag::kPlace, m->locDesc);
    t.addTagWithInt(Tag::kLongitude, static_cast<uint32_t>(m->longitude));
    t.addTagWithInt(Tag::kLatitude, static_cast<uint32_t>(m->latitude));
}

void TDXDataMsg::addTagURL(TDXTLV& t) {
    auto& m = media();
    t.addTagWithString(Tag::kUrlLink, m->urlLink);
    t.addTagWithString(Tag::kUrlTitle, m->urlTitle);
    t.addTagWithString(Tag::kUrlDesc, m->urlDesc);
    t.addTagWithLargeInt(Tag::kUrlFrom, m->urlFrom);
    if (m->mediaData) t.addTagWithData(Tag::kData, *m->mediaData);
}
