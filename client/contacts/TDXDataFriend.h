// The friend records: a friend (a player with friend data), the relation between the user and
// the friend, the per-friend settings, a day's values of the friendship, a fish-charm entry and
// a friend group. Each reads one element of the friend module's answers; an absent tag reads
// as 0 or the empty text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXDataPlayer.h"

// The relation between the user and one friend.
class TDXDataFriendRecord : public TDXDataKind<TDXDataFriendRecord> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;

    uint64_t code = 0;
    uint8_t extend = 0;
    uint16_t hot = 0;       // the heat the charm home sorts friends by
    uint16_t hotValue = 0;  // the heat the charm screens show (low 16 bits of the answer)
    uint8_t floatFriend = 0;
    uint16_t merchantFriend = 0;
    uint8_t noteSpec = 0;
    uint8_t linkSpec = 0;
    uint16_t order = 0;
    uint64_t createTime = 0;
    uint32_t updateTime = 0;
    uint32_t topTime = 0;
    uint32_t scoreRecv = 0;
    uint32_t scoreSend = 0;
};

// The user's settings for one friend and the friend's for the user.
class TDXDataFriendSetting : public TDXDataKind<TDXDataFriendSetting> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;

    uint8_t hideWarningSound = 0;
    uint8_t hideWarningVibrate = 0;
    uint8_t hideWarningMsg = 0;
    uint8_t secretaryMe = 0;
    uint8_t secretaryFriend = 0;
    uint8_t blackMe = 0;      // the user is on the friend's black list
    uint8_t blackFriend = 0;  // the friend is on the user's black list
    uint8_t hideSendCycle = 0;
    uint8_t hideRecvCycle = 0;
    uint8_t hideActivity = 0;
    uint8_t hideMyCycle = 0;
};

// One day's values of a friendship.
class TDXDataFriendDaily : public TDXDataKind<TDXDataFriendDaily> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;

    uint32_t daily = 0, chatSec = 0, chatOther = 0, scoreChat = 0, scoreFish = 0, scoreGift = 0,
             scoreRank = 0, scorePool = 0, countPod = 0, countScale = 0, reserved = 0,
             countSendSafty = 0;
};

// A fish-charm entry between the user and a friend.
class TDXDataSymbol : public TDXDataKind<TDXDataSymbol> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;

    // Grams one charm of a kind weighs in totals.
    static uint64_t weightOfType(uint16_t symbolType);
    // Totals of the charms given and received; 64-bit, since a count of 65,535 top charms
    // alone passes 32 bits.
    uint64_t weightSend() const { return uint64_t(symbolSend) * weightOfType(symbolType); }
    uint64_t weightRecv() const { return uint64_t(symbolRecv) * weightOfType(symbolType); }
    static uint64_t totalWeightSend(const std::vector<std::shared_ptr<TDXDataSymbol>>& list);
    static uint64_t totalWeightRecv(const std::vector<std::shared_ptr<TDXDataSymbol>>& list);

    uint64_t friendCode = 0;
    uint16_t symbolSend = 0;
    uint16_t symbolRecv = 0;
    uint16_t symbolType = 0;
};

// A friend: a player record with the friend module's data. Its note name is its nickname, so a
// note replaces the nickname wherever the name is shown.
class TDXDataFriend : public TDXDataKind<TDXDataFriend, TDXDataPlayer> {
public:
    void setDefaultValue() override;
    void updateWithTlv(const TDXTLV* tlv) override;

    const std::string& noteName() const { return nickName(); }
    void setNoteName(const std::string& name) { setNickName(name); }
    // The name text set to show the note name.
    std::shared_ptr<TDXDataText> noteNameText();
    // The letter of firstLetter: 1 "A" .. 26 "Z" (character code firstLetter + 64).
    std::string retrieval() const override;

    // Search texts, made empty on first read; txtSearchNick holds the code and the nickname of
    // the moment it was first read.
    std::shared_ptr<TDXDataText> txtSearch();
    std::shared_ptr<TDXDataText> txtSearchDesc();
    std::shared_ptr<TDXDataText> txtSearchNick();
    void setTxtSearch(std::shared_ptr<TDXDataText> t) { txtSearch_ = std::move(t); }
    void setTxtSearchDesc(std::shared_ptr<TDXDataText> t) { txtSearchDesc_ = std::move(t); }
    void setTxtSearchNick(std::shared_ptr<TDXDataText> t) { txtSearchNick_ = std::move(t); }

    uint32_t friendType = 0;
    std::string noteSpell;
    uint32_t firstLetter = 0;
    std::shared_ptr<TDXDataFriendRecord> dataRecord;
    std::shared_ptr<TDXDataFriendSetting> settings;
    std::shared_ptr<TDXDataFriendDaily> dataDaily;
    std::shared_ptr<TDXDataSymbol> dataSymbol;

private:
    std::shared_ptr<TDXDataText> txtSearch_, txtSearchDesc_, txtSearchNick_;
};

// A friend group and its members.
class TDXDataFriendGroup : public TDXDataKind<TDXDataFriendGroup> {
public:
    void setDefaultValue() override;
    void updateWithTlv(const TDXTLV* tlv) override;

    uint64_t code = 0;
    uint64_t firstCode = 0;
    std::string groupName;
    std::vector<std::shared_ptr<TDXDataFriend>> friends;
    bool statusOpen = false;  // kept by the list screens only
};

// The entry at `index` of a list an answer may have left short; 0 past its end.
template <class T>
T TDXListEntry(const std::vector<T>& list, size_t index) {
    return index < list.size() ? list[index] : T{};
}

using TDXFriendPtr = std::shared_ptr<TDXDataFriend>;
using TDXFriendList = std::vector<TDXFriendPtr>;
