// What a message shows: its text, display kind, bubble, avatar and highlight rules, its sender,
// the fish-drop image and whether it may be deleted on the server.
#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"

namespace {

bool in(uint8_t v, std::initializer_list<uint8_t> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

}  // namespace

const TDXMedia& TDXDataMsg::media() {
    if (!media_) media_ = TDXDataMedia::init();
    return media_;
}

const TDXMedia& TDXDataMsg::mediaNormal() {
    if (!mediaNormal_) {
        mediaNormal_ = TDXDataMedia::initWithMediaClass(mediaClass(), media()->mediaSubType);
        mediaNormal_->mediaMD5 = media()->mediaMD5;
        mediaNormal_->mediaFlag = 1;
    }
    return mediaNormal_;
}

const TDXMedia& TDXDataMsg::mediaRaw() {
    if (!mediaRaw_) {
        mediaRaw_ = TDXDataMedia::initWithMediaClass(mediaClass(), media()->mediaSubType);
        mediaRaw_->mediaMD5 = media()->mediaMD5;
        mediaRaw_->mediaFlag = 2;
    }
    return mediaRaw_;
}

int8_t TDXDataMsg::mediaClass() const {
    return media_ ? media_->mediaClass() : int8_t{TDXDataMedia::kNone};
}

int8_t TDXDataMsg::senderTDType() const {
    return TDXCode(msgSender).type();
}

std::shared_ptr<TDXDataText> TDXDataMsg::text() {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto& m = media();
    if (!text_ && (isAT || isSecret)) {
        auto t = TDXDataText::init();
        const TDXColor orange = tdxColorFromColor(theme.color_Btn_Orange());
        if (isSecret) {
            const std::string p =
                TDXBundle::localizedString("strMirelMsg_Private", "Localizable_Mirel");
            if (m->isATMe) {
                std::optional<TDXColor> c;
                if (!isSendBySelf()) c = orange;
                t->addText("[" + p + "]悄悄@了我：", c);
            } else {
                t->addText("[" + p + "]");
                t->addCode(msgReceiver, "");
                t->addText(":");
            }
        }
        if (!m->text.empty()) t->addText(m->text);
        const uint64_t own = TDXClientEnv::loginAccountCode();
        const bool roomNames = dynamic_cast<const TDXDataMsgRoom*>(this) && msgFrom == m->roomAT;
        for (auto& at : m->mentions) {
            std::optional<TDXColor> c;
            if (own != 0 && at.code == own) c = orange;
            t->addText("@", c);
            if (roomNames)
                t->addCode(at.code, TDXDataPartion::kRoomMember, msgFrom, "", c);
            else
                t->addCode(at.code, at.nickName, c);
            t->addText(" " + at.desc + " ");
        }
        text_ = t;
    }
    if (!text_) {
        std::string s = m->text;
        if (s.empty() && m->mediaClass() != TDXDataMedia::kComposite && theme.runingMode() == 0) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "class:%d type:%d", msgClass, msgType);
            s = buf;
        }
        text_ = TDXDataText::initWithText(s);
    }
    const int8_t mc = m->mediaClass();
    if (dispType() == 0 && (mc == TDXDataMedia::kComposite || mc == TDXDataMedia::kText)) {
        text_->font = specFromFont(theme.font_Chat_Title());
        text_->parseType = 24;
        text_->hideAllSpecial = false;
    } else {
        text_->font = specFromFont(mc == TDXDataMedia::kComposite ? theme.font_Chat_Title()
                                                                  : theme.font_Chat_Desc());
    }
    if (mc != TDXDataMedia::kComposite) text_->numberOfline = 0;
    return text_;
}

int8_t TDXDataMsg::dispType() const {
    if (msgClass == 100 && msgType == 2) return 1;
    if (dynamic_cast<const TDXDataMsgRoom*>(this) && (isBigFish || in(msgType, {54, 56}))) return 2;
    if (msgClass == 202 && msgType == 33) return 2;
    if (msgClass == 29 && in(msgType, {37, 38, 39, 60})) return 2;
    if (msgClass == 18 && msgType == 49) return 2;
    return media_ ? media_->dispType() : TDXDataMedia().dispType();
}

bool TDXDataMsg::isBubbleArrow() const {
    if (msgClass == 6 && msgType == 39) return false;
    if (msgClass == 2 && msgType == 42) return false;
    if (msgClass == 200 && in(msgType, {54, 56})) return false;
    if (msgClass == 202 && msgType == 33) return false;
    if (msgClass == 29 && in(msgType, {37, 38, 39, 40})) return false;
    if (msgClass == 18 && msgType == 49) return false;
    return true;
}

bool TDXDataMsg::drawIcon() const {
    return dispType() != 1 && isBubbleArrow();
}

bool TDXDataMsg::drawBubble() const {
    if (msgClass == 100 && msgType == 32 && mediaClass() == TDXDataMedia::kVideo &&
        media_->isVideoAV)
        return false;
    if (msgClass == 100 && msgType == 35) return false;
    if (msgClass == 16 && msgType == 32 && dynamic_cast<const TDXDataMsgPlayer*>(this))
        return false;
    return true;
}

bool TDXDataMsg::isResponseHighLightBg() const {
    const int8_t mc = mediaClass();
    if (dispType() == 0 && (mc == TDXDataMedia::kText || mc == TDXDataMedia::kComposite))
        return true;
    if (msgClass == 6 && !isBigFish && in(msgType, {33, 34, 35, 36, 37, 40, 41, 42, 43}))
        return true;
    if (msgClass == 10 && msgType == 42) return true;
    if (msgClass == 16 && msgType == 39) return true;
    if (msgClass == 16 && msgType == 34 && media_ &&
        (media_->fishType == 173 || media_->fishType == 174))
        return true;
    if (isDummy()) return true;
    return msgClass == 29 && in(msgType, {32, 33});
}

bool TDXDataMsg::isSendBySelf() const {
    const uint64_t own = TDXClientEnv::loginAccountCode();
    if (msgReceiver == own) return msgSender == own && msgChannel == 0;
    return msgSender == own;
}

uint32_t TDXDataMsg::partionType() const {
    if (typeid(*this) == typeid(TDXDataMsgRoom)) return TDXDataPartion::kRoomMember;
    if (auto* c = dynamic_cast<const TDXDataMsgCircle*>(this); c && c->zoneType == 2)
        return TDXDataPartion::kWorkMember;
    return 1;
}

std::shared_ptr<TDXDataText> TDXDataMsg::msgSenderName() {
    if (msgSenderName_) return msgSenderName_;
    const uint32_t p = partionType();
    if (p == TDXDataPartion::kRoomMember) {
        msgSenderName_ = TDXDataText::initWithCode(msgSender, p, msgFrom, "");
        msgSenderName_->elementCode = msgFrom;
    } else if (p == TDXDataPartion::kWorkMember) {
        const uint64_t entity = media()->entityCode();
        msgSenderName_ = TDXDataText::initWithCode(msgSender, p, entity, "");
        msgSenderName_->elementCode = entity;
    } else {
        msgSenderName_ = TDXDataText::initWithCode(msgSender, "");
    }
    return msgSenderName_;
}

// Pictures: ic_dropping ic_dropping0265 (a gift's own fish picture falls back to ic_dropping)
std::optional<std::string> TDXDataMsg::dropTag(
    const std::function<bool(const std::string&)>& imageExists) const {
    if (flagOperated_Drop) return std::nullopt;
    char name[32];
    const bool self = isSendBySelf();
    if (!self && msgClass == 16 && msgType == 32 && media_) {
        const bool player = dynamic_cast<const TDXDataMsgPlayer*>(this) != nullptr;
        const bool roomForMe = dynamic_cast<const TDXDataMsgRoom*>(this) && media_->isATMe;
        if (player || roomForMe) {
            std::snprintf(name, sizeof name, "ic_dropping%04u", media_->fishType);
            if (imageExists && !imageExists(name)) return std::string("ic_dropping");
            return std::string(name);
        }
    }
    if (self && msgClass == 200 && in(msgType, {44, 49})) {
        std::snprintf(name, sizeof name, "ic_dropping%04d", 265);
        return std::string(name);
    }
    return std::nullopt;
}

bool TDXDataMsg::canDelServer() const {
    if (msgClass == 2 && in(msgType, {35, 39, 42})) return false;
    if (msgClass == 26 || msgClass == 29 || msgClass == 6) return false;
    if (msgClass == 16 && msgType == 45) return false;
    if (msgClass == 10 && msgType == 33) return false;
    if (msgClass == 202 && msgType == 33) return false;
    if (!isSendBySelf()) return false;
    // The server holds the message once it delivered a copy (0x10) or accepted the send
    // (0x1000); a message still sending or failed is nobody's to delete there.
    if (!(msgStatus & (0x10 | kStatusSent))) return false;
    return !isFishGift();
}

bool TDXDataMsg::isFishGift() const {
    return isFishGiftFlag || (msgClass == 16 && in(msgType, {32, 35, 36, 37, 41, 45}));
}

bool TDXDataMsg::isCircle() const {
    return (media_ && media_->circleMsg != 0) || dynamic_cast<const TDXDataMsgCircle*>(this);
}
