#include "client/contacts/TDXDataFriend.h"

#include "client/contacts/TDXFriendTags.h"
#include "client/core/TDXDataPartion.h"

using namespace friend_tags;

namespace {

// A reading copy: seeks move a cursor, and the caller's TLV stays as it was.
TDXTLV reader(const TDXTLV* tlv) {
    return TDXTLV(tlv->data());
}

}  // namespace

void TDXDataFriendRecord::updateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    TDXData::updateWithTlv(tlv);
    TDXTLV t = reader(tlv);
    code = t.seekLargeInt(kCode);
    extend = t.seekByte(kExtend);
    hot = t.seekShort(kHeat);
    hotValue = static_cast<uint16_t>(t.seekInt(kHeatValue));
    floatFriend = t.seekByte(kFloat);
    merchantFriend = t.seekShort(kMerchant);
    noteSpec = t.seekByte(kNote);
    linkSpec = t.seekByte(kLink);
    order = t.seekShort(kOrder);
    createTime = t.seekInt(kCreateTime);
    updateTime = t.seekInt(kUpdateTime);
    topTime = t.seekInt(kTopTime);
    scoreRecv = t.seekInt(kScoreRecv);
    scoreSend = t.seekInt(kScoreSend);
}

void TDXDataFriendSetting::updateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    TDXData::updateWithTlv(tlv);
    TDXTLV t = reader(tlv);
    hideWarningSound = t.seekByte(kSoundOffRead);
    hideWarningVibrate = t.seekByte(kVibrateOffRead);
    hideWarningMsg = t.seekByte(kNoticeOff);
    secretaryMe = t.seekByte(kSecretaryMe);
    secretaryFriend = t.seekByte(kSecretaryFriend);
    blackMe = t.seekByte(kBlackMe);
    blackFriend = t.seekByte(kBlackFriend);
    hideSendCycle = t.seekByte(kHideSendCycle);
    hideRecvCycle = t.seekByte(kHideRecvCycle);
    hideActivity = t.seekByte(kHideActivity);
    hideMyCycle = t.seekByte(kHideMyCycle);
}

void TDXDataFriendDaily::updateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    TDXTLV t = reader(tlv);
    daily = t.seekInt(kDayValue);
    chatSec = t.seekShort(kChatSec);
    chatOther = t.seekShort(kChatOther);
    scoreChat = t.seekShort(kScoreChat);
    scoreFish = t.seekShort(kFish);
    scoreGift = t.seekShort(kScoreGift);
    scoreRank = t.seekShort(kRank);
    scorePool = t.seekShort(kScorePool);
    countPod = t.seekShort(kCountPod);
    countScale = t.seekShort(kCountScale);
    reserved = t.seekShort(kReserved);
    countSendSafty = t.seekShort(kSendSafety);
}

void TDXDataSymbol::updateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    TDXData::updateWithTlv(tlv);
    TDXTLV t = reader(tlv);
    friendCode = t.seekLargeInt(kCode);
    symbolSend = t.seekShort(kCharmSent);
    symbolRecv = t.seekShort(kCharmRecv);
    symbolType = t.seekShort(kCharmType);
}

uint64_t TDXDataSymbol::weightOfType(uint16_t type) {
    if (type < 858) return 1000;
    if (type < 874) return 10000;
    if (type < 890) return 100000;
    return 1000000;
}

uint64_t TDXDataSymbol::totalWeightSend(const std::vector<std::shared_ptr<TDXDataSymbol>>& list) {
    uint64_t sum = 0;
    for (const auto& s : list)
        if (s) sum += s->weightSend();
    return sum;
}

uint64_t TDXDataSymbol::totalWeightRecv(const std::vector<std::shared_ptr<TDXDataSymbol>>& list) {
    uint64_t sum = 0;
    for (const auto& s : list)
        if (s) sum += s->weightRecv();
    return sum;
}

void TDXDataFriend::setDefaultValue() {
    TDXDataPlayer::setDefaultValue();
    dataRecord = TDXData::init<TDXDataFriendRecord>();
    settings = TDXData::init<TDXDataFriendSetting>();
    dataDaily = TDXData::init<TDXDataFriendDaily>();
    dataSymbol = TDXData::init<TDXDataSymbol>();
}

void TDXDataFriend::updateWithTlv(const TDXTLV* tlv) {
    TDXDataPlayer::updateWithTlv(tlv);
    if (!tlv) return;
    TDXTLV t = reader(tlv);
    playerCode = t.seekTag(kCode) ? t.getAsLargeInt() : t.seekLargeInt(kCodeOther);
    setNickName(t.seekString(kName));
    if (std::string note = t.seekString(kNote); !note.empty()) setNoteName(note);
    nickSpell = t.seekString(kSpell);
    noteSpell = nickSpell;
    firstLetter = t.seekInt(kIndexLetter);
    if (!dataSign) dataSign = TDXData::init<TDXDataSign>();
    dataSign->signWeek = t.seekShort(kSealWeek);
    dataSign->signType = t.seekShort(kSealType);
    dataSign->code = playerCode;
    if (!dataRecord) dataRecord = TDXData::init<TDXDataFriendRecord>();
    dataRecord->hot = static_cast<uint16_t>(t.seekInt(kHeat));
    dataRecord->createTime = t.seekLargeInt(kCreateTime);
}

std::shared_ptr<TDXDataText> TDXDataFriend::noteNameText() {
    auto text = nickNameText();
    text->showNameType = 4;
    return text;
}

std::string TDXDataFriend::retrieval() const {
    return std::string(1, static_cast<char>(firstLetter + 64));
}

std::shared_ptr<TDXDataText> TDXDataFriend::txtSearch() {
    if (!txtSearch_) txtSearch_ = TDXDataText::init();
    return txtSearch_;
}

std::shared_ptr<TDXDataText> TDXDataFriend::txtSearchDesc() {
    if (!txtSearchDesc_) txtSearchDesc_ = TDXDataText::init();
    return txtSearchDesc_;
}

std::shared_ptr<TDXDataText> TDXDataFriend::txtSearchNick() {
    if (!txtSearchNick_)
        txtSearchNick_ =
            TDXDataText::initWithCode(playerCode, TDXDataPartion::kPlayerPlain, 0, nickName());
    return txtSearchNick_;
}

void TDXDataFriendGroup::setDefaultValue() {
    TDXData::setDefaultValue();
    friends.clear();
}

void TDXDataFriendGroup::updateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    TDXData::updateWithTlv(tlv);
    TDXTLV t = reader(tlv);
    code = t.seekLargeInt(kCode);
    groupName = t.seekString(kName);
    firstCode = t.seekLargeInt(kFriend);
    std::vector<std::shared_ptr<TDXDataFriend>> list;
    for (bool ok = t.seekTag(kGroupMember); ok; ok = t.nextTLV()) {
        TDXTLV member(t.currentValue());
        list.push_back(TDXData::initWithTlv<TDXDataFriend>(&member));
    }
    friends = std::move(list);
}
