#include "client/messages/model/TDXDataSession.h"

#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXMsgTags.h"

namespace {

constexpr uint16_t kTagDraft = 0x2CE;
constexpr uint16_t kTagLastMsg = 0x8009;
constexpr uint8_t kKindRoomAssistant = 102;

struct SystemKind {
    uint8_t kind;
    const char* name;  // nullptr: the edition's label of the area + "消息"
    std::string TDXIssuerFields::*label;
    const char* icon;
    const char* desc;
};

const SystemKind kKinds[] = {
    {1, "好友消息", nullptr, "ic_session_friend", nullptr},
    {2, "游戏消息", nullptr, "ic_session_game", nullptr},
    {3, "鱼塔消息", nullptr, "ic_chat_input_expression_def", nullptr},
    {4, "推荐好友", nullptr, "ic_session_friend", "快来认识新朋友吧"},
    {5, "购买消息", nullptr, "ic_session_mall", nullptr},
    {6, "钓鱼消息", nullptr, "ic_session_game", nullptr},
    {7, "鱼报消息", nullptr, "ic_chat_input_expression_def", nullptr},
    {8, "鱼券消息", nullptr, "ic_chat_input_expression_def", nullptr},
    {9, "land消息", nullptr, "ic_chat_input_expression_def", nullptr},
    {10, "Pombi消息", nullptr, "ic_session_gift", "精选Pombi，惊喜不断"},
    {11, "鱼饼消息", nullptr, "ic_chat_input_expression_def", nullptr},
    {12, "系统消息", nullptr, "ic_session_system", nullptr},
    {13, "鱼鳞消息", nullptr, "ic_chat_input_expression_def", nullptr},
    {14, "我的日记薄", nullptr, "ic_session_diary", "让每天都成为有收获的一天"},
    {15, nullptr, &TDXIssuerFields::issuerNameZoneFriend, "ic_chat_input_expression_def", nullptr},
    {17, nullptr, &TDXIssuerFields::issuerNameZonePart, "ic_chat_input_expression_def", nullptr},
    {18, nullptr, &TDXIssuerFields::nameWork, "ic_session_work", nullptr},
    {19, "鱼传Fenot", nullptr, "ic_session_barb", "来自好友、公司的重要消息"},
    {20, "排行榜", nullptr, "ic_session_luck", nullptr},
    {21, "推荐群组", nullptr, "ic_session_room", "在这里，快速找到组织"},
    {23, "新手礼包", nullptr, "ic_session_present", nullptr},
    {24, nullptr, &TDXIssuerFields::nameBrush, "ic_session_brush", nullptr},
    {27, nullptr, &TDXIssuerFields::issuerNameCate, "ic_session_food", nullptr},
    {28, "钱包消息", nullptr, "ic_session_market", nullptr},
    {29, "龙舟赛消息", nullptr, "ic_session_market", nullptr},
    {30, "居住圈消息", nullptr, "ic_session_home", nullptr},
    {33, "拉力赛消息", nullptr, "ic_session_home", nullptr},
    {kKindRoomAssistant, "群组助手", nullptr, "ic_session_room_assistant", nullptr},
    {200, "群组消息", nullptr, "ic_session_room", nullptr},
    {202, "鱼客消息", nullptr, "ic_session_market", nullptr},
};

std::string issuerLabel(std::string TDXIssuerFields::*field) {
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    return issuer ? (*issuer).*field : std::string();
}

}  // namespace

void TDXDataSession::setDefaultValue() {
    isTimeDisp = true;
}

void TDXDataSession::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlvData) return;
    TDXTLV& t = *tlvData;
    auto record = t.seekData(TDXMsgTag::kRecord);
    if (!record || record->empty()) return;
    // A record shorter than its header reads as if padded with zeros.
    TDXPacked h(*record);
    msg_.reset();
    msgParsed_ = false;
    targetCode = h.u64(0);
    const uint32_t list = h.u32(8), state = h.u32(16);
    hasMsg = state & 1;
    hasCircle = state & 2;
    hasGame = state & 4;
    hasAT = state & 8;
    hasSecret = state & 16;
    top = h.u32(20);
    unreadCount = TDXCode::bits(state, 5, 7) != 0 ? 1 : 0;
    ackTime = h.u64(24);
    accountCode = t.seekLargeInt(TDXMsgTag::kAccount);
    msgClassMode = t.seekInt(TDXMsgTag::kClassMode);
    level = static_cast<uint32_t>(TDXCode::bits(list, 3, 6));
    if (name.empty()) {
        if (isFile()) {
            name = "文件传输助手";
            imgIcon = "ic_session_file";
        } else if (sessionType() == 31) {
            nameSystemKind();
        }
    }
}

void TDXDataSession::nameSystemKind() {
    const uint8_t kind = msgClass();
    for (const auto& k : kKinds) {
        if (k.kind != kind) continue;
        name = k.name ? k.name : issuerLabel(k.label) + "消息";
        imgIcon = k.icon;
        if (k.desc) {
            sessionDesc_ = k.desc;
        } else if (kind == kKindRoomAssistant) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "收进群组助手，不在%s显示",
                          issuerLabel(&TDXIssuerFields::nameMsg).c_str());
            sessionDesc_ = buf;
        }
        return;
    }
}

bool TDXDataSession::isEqualSession(const TDXDataSession& o) const {
    return this == &o || targetCode == o.targetCode;
}

void TDXDataSession::updateSelf(const TDXDataSession& other) {
    const bool deleted = isDel || other.isDel;
    if (other.tlvData) {
        TDXTLV copy(other.tlvData->data());
        updateWithTlv(&copy);
    }
    isDel = deleted;
    txtDesc_.reset();
}

TDXMsg TDXDataSession::msg() {
    if (msgParsed_) return msg_;
    msgParsed_ = true;
    if (!tlvData) return nullptr;
    auto record = tlvData->seekData(TDXMsgTag::kRecord);
    if (!record || record->size() <= kHeaderSize) return nullptr;
    TDXTLV body(std::span<const uint8_t>(*record).subspan(kHeaderSize));
    unSendText = body.seekCharArray(kTagDraft);
    auto last = body.seekData(kTagLastMsg);
    if (!last) return nullptr;
    TDXTLV wrapped;
    wrapped.addTagWithData(TDXMsgTag::kRecord, *last);
    auto generic = TDXDataMsg::initWithTlv(&wrapped);
    TDXDataMsg::getTargetMsg(generic, [this](TDXMsg typed, const std::string&) {
        msg_ = std::move(typed);
        if (msg_ && msg_->media()->isATMe) msgRelate = msg_;
    });
    return msg_;
}

std::shared_ptr<TDXDataText> TDXDataSession::sessionName() {
    if (!sessionName_) sessionName_ = TDXDataText::initWithCode(targetCode, name);
    return sessionName_;
}

std::shared_ptr<TDXDataText> TDXDataSession::txtDesc() {
    if (txtDesc_) return txtDesc_;
    auto d = TDXDataText::init();
    auto last = msg();
    if (last) {
        if (dynamic_cast<TDXDataMsgRoom*>(last.get()) && TDXCode(last->msgSender).type() == 0) {
            if (msgRelate && !msgRelate->isSendBySelf())
                d->addText(msgRelate->media()->atMeDesc,
                           tdxColorFromColor(TDXThemeConfig::sharedInstance().color_16a8ef()));
            if (!last->isSessionSpecial) {
                d->addCode(last->msgSender, TDXDataPartion::kRoomMember, targetCode, "");
                d->addText("：");
            }
        }
        if (last->msgClass == 100 && last->msgType == 35) {
            d->parseExp = false;
            d->addText("动画表情");
        }
        auto text = last->text();
        if (!last->media()->isATMe)
            for (auto& p : text->array) p->color.reset();
        text->parseType = 0;
        auto kept = d->array;
        d->updateWithMsgText(text);
        d->array.insert(d->array.begin(), kept.begin(), kept.end());
    }
    std::optional<std::string> mark;
    if (delayType == 0) {
        const uint32_t status = last ? last->msgStatus : 0;
        if (status >= 256 && status <= 4095)
            mark = "[发送中]";
        else if (status & 0x2000)
            mark = "[发送失败]";
        else if (unSendText && !unSendText->empty())
            mark = "[未发送]";
    } else if (delayType == 1) {
        mark = "[不通知]";
    } else if (delayType == 2 || delayType == 3) {
        mark = "[不接收]";
    } else {
        mark = "";
    }
    if (mark) {
        auto part = std::make_shared<TDXDataPartion>();
        part->setName(*mark);
        part->isReplaced = true;
        d->array.insert(d->array.begin(), part);
    }
    if (msgClass() == kKindRoomAssistant) d->removeAllText();
    if (d->isEmpty())
        if (auto desc = sessionDesc()) d->addText(*desc);
    txtDesc_ = d;
    return txtDesc_;
}

std::shared_ptr<TDXDataText> TDXDataSession::txtNotice() const {
    auto t = TDXDataText::init();
    if (friendHidesWarning) {
        if (*friendHidesWarning) t->addText("[不通知]");
    } else if (sessionType() == 5 && roomMsgNotice && *roomMsgNotice != 0) {
        t->addText(*roomMsgNotice == 1 ? "[不通知]" : "[不接收]");
    }
    return t;
}

std::optional<std::string> TDXDataSession::sessionDesc() {
    if (sessionDesc_) return sessionDesc_;
    if (TDXThemeConfig::sharedInstance().runingMode() != 0) return std::nullopt;
    sessionDesc_ = "消息：" + std::to_string(static_cast<int64_t>(msgCode()));
    return sessionDesc_;
}

std::string TDXDataSession::sessionTime() {
    return TDXDate::date2StringWithInterval(static_cast<int64_t>(time()), true);
}

bool TDXDataSession::isVoice() const {
    if (friendHidesWarning) return !*friendHidesWarning;
    if (sessionType() == 5 && roomMsgNotice) return *roomMsgNotice == 0;
    return true;
}

bool TDXDataSession::isFile() const {
    const uint64_t own = TDXClientEnv::loginAccountCode();
    return own != 0 && targetCode == own;
}

uint8_t TDXDataSession::msgClass() const {
    return static_cast<uint8_t>(TDXCode(targetCode).number());
}

uint8_t TDXDataSession::sessionType() const {
    return static_cast<uint8_t>(TDXCode(targetCode).type());
}

uint32_t TDXDataSession::time() {
    auto m = msg();
    return m ? m->msgTime() : static_cast<uint32_t>(ackTime / 1000000);
}

uint64_t TDXDataSession::msgSendID() {
    auto m = msg();
    return m ? m->msgSendID : 0;
}
uint64_t TDXDataSession::msgCode() {
    auto m = msg();
    return m ? m->msgCode : 0;
}
uint32_t TDXDataSession::msgStatus() {
    auto m = msg();
    return m ? m->msgStatus : 0;
}
uint64_t TDXDataSession::senderCode() {
    auto m = msg();
    return m ? m->msgSender : 0;
}
