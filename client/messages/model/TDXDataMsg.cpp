#include "client/messages/model/TDXDataMsg.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/widgets/TDXHUD.h"

namespace {

using Tag = TDXMsgTag;

// Element-code types of conversations.
constexpr int8_t kConvPlayer = 0;
constexpr int8_t kConvRoom = 5;
constexpr int8_t kConvRoomOther = 6;
constexpr int8_t kConvSystem = 31;

}  // namespace

void TDXDataMsg::setDefaultValue() {
    msgClass = 100;
    msgType = 32;
    mDicCache.clear();
}

void TDXDataMsg::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlvData) return;
    TDXTLV& outer = *tlvData;
    std::optional<TDXTLV> ext;
    if (auto record = outer.seekData(Tag::kRecord); record && !record->empty()) {
        // A record shorter than its header reads the missing bytes as zero.
        TDXPacked h(*record);
        const uint64_t flags = h.u64(8);
        msgCode = h.u64(0);
        hasMedia = flags & 1;
        isAT = flags & 2;
        isFishGiftFlag = flags & 8;
        isSecret = flags & 4;
        msgAttrib = static_cast<uint32_t>(TDXCode::bits(flags, 4, 2));
        isLocalMsg = TDXCode::bits(flags, 9, 2) != 0;
        msgClass = static_cast<uint8_t>(flags >> 48);
        msgType = static_cast<uint8_t>(flags >> 56);
        msgReceiver = h.u64(16);
        msgRelated = h.u64(32);
        msgSender = h.u64(24);
        workLucky = static_cast<uint8_t>(TDXCode::bits(flags, 23, 1));
        msgFrom = h.u64(40);
        msgSendID = h.u64(48);
        progressValue = static_cast<uint32_t>(TDXCode::bits(flags, 11, 7));
        msgChannel = static_cast<uint32_t>(TDXCode::bits(flags, 25, 2));

        ext.emplace(record->size() > kHeaderSize
                        ? TDXTLV(std::span<const uint8_t>(*record).subspan(kHeaderSize))
                        : TDXTLV());
        TDXTLV& e = *ext;
        if (e.seekTag(Tag::kSendID)) msgSendID = e.getAsLargeInt();
        if (msgCode == 0) msgCode = e.seekLargeInt(Tag::kCode);
        if (msgCode == 0) msgCode = msgSendID;
        if (msgType == 2) msgCodeDel = e.seekLargeInt(Tag::kCodeDel);
        msgStatus = e.seekInt(Tag::kStatus);
        if (!media_) {
            flagOperated = e.seekByte(Tag::kOperated);
            flagOperated_Drop = e.seekByte(Tag::kOperatedDrop);
            flagOperated_1 = e.seekByte(Tag::kOperated1);
            flagOperatedAT = e.seekByte(Tag::kOperatedAT);
        }
    }
    firstParse_ = !media_;
    if (!media_) media_ = TDXDataMedia::initWithTlv(&outer);
    msgClassMode = outer.seekInt(Tag::kClassMode);
    msgAccount = outer.seekLargeInt(Tag::kAccount);
    // A circle post reads its own records.
    if (typeid(*this) != typeid(TDXDataMsgCircle)) parseMore(ext ? &*ext : nullptr);
    firstParse_ = false;
    if (media_->fishDesc) media_->fishDesc->numberOfline = 0;
}

void TDXDataMsg::parseMore(TDXTLV* ext) {
    (void)ext;
    auto t = TDXDataText::init();
    if (isDummy()) {
        msgStatus = 16;
        media()->setMediaClass(TDXDataMedia::kText);
        media()->text = "哑消息";
        t->addText("历史多条消息\n");
        t->addText("    点击查看");
        t->textAlignment = 1;
    }
    if (msgType == 2) {
        isSessionSpecial = true;
        if (isSendBySelf())
            t->addText("您");
        else
            t->addCode(msgSender, "");
        t->addText("撤回了一条消息");
        t->textAlignment = 1;
    }
    if (msgClass == 6 && ext) parseMorePool(*ext, *t);
    if (msgClass == 29 && ext) parseMoreBoat(*ext, *t);
    if (mediaClass() == TDXDataMedia::kDocument) t->addText("[文件]");
    if (!t->isEmpty()) {
        t->elementCode = msgFrom;
        text_ = t;
    }
}

void TDXDataMsg::updateServer(const TDXDataMsg& s) {
    auto* room = dynamic_cast<TDXDataMsgRoom*>(this);
    auto* serverRoom = dynamic_cast<const TDXDataMsgRoom*>(&s);
    if (room && serverRoom) room->updateServerRoom(*serverRoom);
    if (s.msgCode == s.msgSendID || s.msgCode == 0) return;
    msgCode = s.msgCode;
    msgSendID = s.msgSendID;
    msgStatus = s.msgStatus;
    progressValue = s.progressValue;
    if (s.media_) {
        media()->progress = s.media_->progress;
        media()->funcToken = s.media_->funcToken;
        media()->setMsgID(s.media_->msgID());
    }
    msgRelated = s.msgRelated;
    if (s.txtFrom) {
        txtFrom = TDXDataText::initWithDataText(s.txtFrom);
        prepareUpdate();
    }
    if (s.tlvData) tlvData = std::make_shared<TDXTLV>(s.tlvData->data());
    if (typeid(*this) == typeid(TDXDataMsgCircle))
        for (auto& item : media()->mArrObj)
            if (item->media()->mediaClass() == TDXDataMedia::kPicture) item->msgCode = msgCode;
}

void TDXDataMsg::parseMoreLocal() {
    mediaNormal_.reset();
    mediaRaw_.reset();
    auto& m = media();
    m->timeSecond = static_cast<uint32_t>(TDXClientEnv::timeMicro() / 1000000);
    m->timeMicro = static_cast<uint32_t>(msgSendID % 1000000);
    msgCode = msgSendID;
    msgStatus = kStatusSending;
    msgSender = TDXClientEnv::loginAccountCode();
    m->msgType = msgType;
    m->msgClass = msgClass;
    m->isSecret = isSecret;
    m->isAT = isAT;
    TDXDataMedia::fitChat(m->width, m->height);
}

uint64_t TDXDataMsg::createNewSendID() {
    static std::atomic<uint64_t> last{0};
    const uint64_t now = static_cast<uint64_t>(std::max<int64_t>(TDXClientEnv::timeMicro(), 0));
    uint64_t prev = last.load();
    uint64_t next;
    do {
        next = std::max(now, prev + 1);
    } while (!last.compare_exchange_weak(prev, next));
    return next;
}

void TDXDataMsg::updateExtend(uint16_t tag, const ExtValue& value, uint8_t type) {
    if (!tlvData || !tlvData->seekTag(Tag::kRecord)) return;
    auto number = [&]() -> int64_t {
        if (auto* n = std::get_if<int64_t>(&value)) return *n;
        if (auto* s = std::get_if<std::string>(&value)) return std::atoll(s->c_str());
        return 0;
    };
    TDXTLV values;
    switch (type) {
        case 0:
            if (auto* s = std::get_if<std::string>(&value))
                values.addTagWithString(tag, *s);
            else
                values.addTagWithString(tag, std::to_string(number()));
            break;
        case 1:
            values.addTagWithByte(tag, static_cast<uint8_t>(number()));
            break;
        case 2:
            values.addTagWithInt(tag, static_cast<uint32_t>(number()));
            break;
        case 3:
            values.addTagWithShort(tag, static_cast<uint16_t>(number()));
            break;
        case 4:
            values.addTagWithLargeInt(tag, static_cast<uint64_t>(number()));
            break;
        case 5:
            if (auto* d = std::get_if<TDXBytes>(&value)) values.addTagWithData(tag, *d);
            break;
        default:
            break;
    }
    std::string shown;
    if (auto* s = std::get_if<std::string>(&value))
        shown = *s;
    else if (auto* n = std::get_if<int64_t>(&value))
        shown = std::to_string(*n);
    else
        shown = "<" + std::to_string(std::get<TDXBytes>(value).size()) + " bytes>";
    auto self = std::static_pointer_cast<TDXDataMsg>(shared_from_this());
    TDXLAPIMsg::msgUpdateExt(self, {tag}, values, [tag, shown](const TDXDataErrorPtr& e) {
        if (e->succeed()) return;
        char line[512];
        std::snprintf(line, sizeof line, "更新消息扩展tag失败 tag=%d, value=%s  %s", tag,
                      shown.c_str(), e->errDesc().c_str());
        TDXHUD::showWithText(std::string(line));
    });
}

void TDXDataMsg::prepareUpdate() {
    cellHeight = 0;
    isClean = false;
    if (text_) text_->cleanPullTag();
    if (txtFrom) txtFrom->cleanPullTag();
    if (media_) {
        if (media_->fishDesc) media_->fishDesc->cleanPullTag();
        media_->fishName()->cleanPullTag();
    }
    if (msgSenderName_) msgSenderName_->cleanPullTag();
    mDicCache.clear();
}

void TDXDataMsg::prepareForReuse() {
    if (msgSenderName_) msgSenderName_->dataIcon.reset();
    if (media_) media_->prepareForReuse();
    if (mediaRaw_) mediaRaw_->prepareForReuse();
    if (mediaNormal_) mediaNormal_->prepareForReuse();
}

void TDXDataMsg::getTargetMsg(const TDXMsg& msg,
                              const std::function<void(TDXMsg, const std::string&)>& block) {
    TDXMsg typed;
    std::string name;
    if (msg) {
        const TDXTLV* source = msg->tlvData.get();
        switch (TDXCode(msg->msgFrom).type()) {
            case kConvPlayer:
                typed = initWithTlv<TDXDataMsgPlayer>(source);
                name = "Notification_MSG_Chat";
                break;
            case kConvRoom:
            case kConvRoomOther:
                typed = initWithTlv<TDXDataMsgRoom>(source);
                name = "Notification_MSG_Chat";
                break;
            case kConvSystem:
                typed = parseSystemMsg(msg);
                name = "Notification_MSG_System";
                break;
            default:
                break;
        }
        // The event may name the conversation where the record does not.
        if (typed && typed->msgFrom == 0) typed->msgFrom = msg->msgFrom;
    }
    if (block) block(typed, name);
}

TDXMsg TDXDataMsg::parseSystemMsg(const TDXMsg& msg) {
    if (!msg) return nullptr;
    const TDXTLV* s = msg->tlvData.get();
    switch (msg->msgClass) {
        case 1:
        case 4:
        case 21:
            return initWithTlv<TDXDataMsgSysFriend>(s);
        case 3:
            return initWithTlv<TDXDataMsgSysTower>(s);
        case 5:
            return initWithTlv<TDXDataMsgSysShop>(s);
        case 6:
            return initWithTlv<TDXDataMsgSysPool>(s);
        case 10:
            return initWithTlv<TDXDataMsgSysGift>(s);
        case 18:
            return initWithTlv<TDXDataMsgSysWork>(s);
        case 20:
            return initWithTlv<TDXDataMsgSysRank>(s);
        case 2:
        case 12:
        case 14:
        case 23:
        case 24:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 33:
        case 200:
        case 202:
            return initWithTlv<TDXDataMsgSystem>(s);
        default:
            return nullptr;
    }
}

bool TDXDataMsg::isEqualMsg(const TDXDataMsg& o) const {
    if (this == &o) return true;
    bool same =
        (msgCode != 0 && msgCode == o.msgCode) || (msgSendID != 0 && msgSendID == o.msgSendID);
    if (!same) return false;
    if (auto* circle = dynamic_cast<const TDXDataMsgCircle*>(&o); circle && circle->memo)
        return msgSender == o.msgSender;
    return true;
}

TDXMsg TDXDataMsg::copyMsg() const {
    auto c = std::static_pointer_cast<TDXDataMsg>(copy());
    if (media_) c->media_ = media_->copyMedia();
    return c;
}

TDXMsg TDXDataMsg::msgOfSameKind(const TDXTLV* tlv) const {
    auto m = std::static_pointer_cast<TDXDataMsg>(makeEmpty());
    m->setDefaultValue();
    m->updateWithTlv(tlv);
    return m;
}

uint32_t TDXDataMsg::msgTime() const {
    return media_ ? media_->timeSecond : 0;
}

uint64_t TDXDataMsg::msgTimeMicro() const {
    return media_ ? uint64_t{media_->timeSecond} * 1000000 + media_->timeMicro : 0;
}
