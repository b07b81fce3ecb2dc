// The client record of one message of any kind, read from the message TLV the engine delivers:
// a 56-byte header of seven little-endian 64-bit fields in tag 0x28B followed by an extension
// TLV. Also its display properties, its send encoding, and the subclasses of each conversation
// kind.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/core/TDXData.h"
#include "client/core/TDXDataText.h"
#include "client/messages/model/TDXDataMedia.h"

class TDXDataMsg;
class TDXDataGift;
class TDXDataPokerInfo;
class TDXDataPokerDetail;
class TDXDataTraceTecord;
class TDXDataTrace;
class TDXDataBill;
class TDXDataBoatTeam;
class TDXDataPondFishHistory;
class TDXDataPlayer;
using TDXMsg = std::shared_ptr<TDXDataMsg>;

class TDXDataMsg : public TDXDataKind<TDXDataMsg> {
public:
    static constexpr size_t kHeaderSize = 56;
    // Status words.
    static constexpr uint32_t kStatusSending = 0x100;
    static constexpr uint32_t kStatusSent = 0x1000;
    static constexpr uint32_t kStatusFailed = 0x2000;

    // A message of the receiving class parsed from a message TLV.
    template <class T = TDXDataMsg>
    static std::shared_ptr<T> initWithTlv(const TDXTLV* tlv) {
        return TDXData::initWithTlv<T>(tlv);
    }
    static TDXMsg init() { return TDXData::init<TDXDataMsg>(); }

    void setDefaultValue() override;
    void updateWithTlv(const TDXTLV* tlv) override;
    // The hook the parse calls last with the extension (nullptr without a record).
    virtual void parseMore(TDXTLV* ext);
    // The line of a dragon-boat race event (class 29).
    void parseMoreBoat(TDXTLV& ext, TDXDataText& text);
    // The line of a fishing-pond event (class 6).
    void parseMorePool(TDXTLV& ext, TDXDataText& text);

    // Merges the server's copy of this message: identity, status, progress and related code.
    void updateServer(const TDXDataMsg& server);
    // Prepares a message just posted for display as its local echo.
    void parseMoreLocal();
    // A new send identifier: the server-adjusted time in microseconds, always above the last one
    // so that messages built in one go never share an identifier.
    static uint64_t createNewSendID();
    // Asks the engine to change one extension tag of the stored message (type 0 string, 1 byte,
    // 2 u32, 3 u16, 4 u64, 5 data); the caller sets the matching field itself.
    using ExtValue = std::variant<std::string, int64_t, TDXBytes>;
    void updateExtend(uint16_t tag, const ExtValue& value, uint8_t type);
    // Drops the cached layout; drops loaded icons when a cell is reused.
    virtual void prepareUpdate();
    virtual void prepareForReuse();

    // The final subclass of a generic message and the notification it travels with; called at
    // once. Nothing for a conversation kind the client does not show.
    static void getTargetMsg(const TDXMsg& msg,
                             const std::function<void(TDXMsg, const std::string&)>& block);
    static TDXMsg parseSystemMsg(const TDXMsg& msg);

    // Same message: equal non-zero codes, else equal non-zero send identifiers.
    virtual bool isEqualMsg(const TDXDataMsg& other) const;
    // A re-parsed copy that carries this message's media object along.
    TDXMsg copyMsg() const;
    // A message of this message's own class parsed from another message TLV.
    TDXMsg msgOfSameKind(const TDXTLV* tlv) const;

    uint32_t msgTime() const;
    uint64_t msgTimeMicro() const;

    // --- Send encoding. ---
    // The send TLV of command 0x802; sets msgStatus to sending and a new msgSendID.
    virtual std::shared_ptr<TDXTLV> getSendMsg();
    virtual TDXTLV getSendExt();
    // The item TLV of this message's media.
    TDXTLV getSendExtTlv();
    void addTagText(TDXTLV& t);
    void addTagFace(TDXTLV& t);
    void addTagCard(TDXTLV& t);
    void addTagMap(TDXTLV& t);
    void addTagURL(TDXTLV& t);

    // --- Display properties. ---
    std::shared_ptr<TDXDataText> text();
    void setText(std::shared_ptr<TDXDataText> t) { text_ = std::move(t); }
    bool hasText() const { return text_ != nullptr; }
    int8_t dispType() const;
    bool isBubbleArrow() const;
    bool drawIcon() const;
    bool drawBubble() const;
    bool isResponseHighLightBg() const;
    bool isResponseHighLightContent() const { return false; }
    bool isSendBySelf() const;
    int8_t direction() const { return isSendBySelf() ? 1 : 0; }
    bool isSending() const { return msgStatus >= 256 && msgStatus <= 4095; }
    bool isSendSuccess() const { return msgStatus == 0 || (msgStatus & 0x1010) != 0; }
    uint32_t partionType() const;
    std::shared_ptr<TDXDataText> msgSenderName();
    void setMsgSenderName(std::shared_ptr<TDXDataText> t) { msgSenderName_ = std::move(t); }
    // The image of the fish-drop animation, or nothing; `imageExists` tells whether the app has
    // an image of that name.
    std::optional<std::string> dropTag(
        const std::function<bool(const std::string&)>& imageExists = {}) const;
    uint32_t dropCount() const { return 9; }
    uint8_t dropType() const { return 3; }
    bool canDelServer() const;
    bool isFishGift() const;
    bool isCircle() const;
    bool isDummy() const { return isDummy_ || msgClass == 101; }
    void setIsDummy(bool v) { isDummy_ = v; }
    int8_t mediaClass() const;
    int8_t senderTDType() const;
    const TDXMedia& media();
    void setMedia(TDXMedia m) { media_ = std::move(m); }
    bool hasMediaObject() const { return media_ != nullptr; }
    const TDXMedia& mediaNormal();
    const TDXMedia& mediaRaw();
    void setMediaNormal(TDXMedia m) { mediaNormal_ = std::move(m); }
    void setMediaRaw(TDXMedia m) { mediaRaw_ = std::move(m); }

    // Record fields.
    uint64_t msgCode = 0, msgSendID = 0, msgReceiver = 0, msgSender = 0, msgRelated = 0,
             msgFrom = 0;
    uint8_t msgClass = 100, msgType = 32;
    bool hasMedia = false, isAT = false, isSecret = false, isFishGiftFlag = false,
         isLocalMsg = false;
    uint32_t msgAttrib = 0, progressValue = 0, msgChannel = 0;
    uint8_t workLucky = 0;
    uint32_t msgStatus = 0;
    uint64_t msgCodeDel = 0;
    uint8_t flagOperated = 0, flagOperated_1 = 0, flagOperated_Drop = 0, flagOperatedAT = 0;
    uint32_t msgClassMode = 0;
    uint64_t msgAccount = 0;

    // Filled by the parsers of events and subclasses.
    std::shared_ptr<TDXDataText> txtFrom;
    uint64_t codeFrom = 0;
    std::string msgDesc;
    std::vector<std::shared_ptr<TDXData>> mArrObject;
    std::shared_ptr<TDXDataGift> gift;
    std::shared_ptr<TDXDataBoatTeam> boatTeam;
    std::shared_ptr<TDXDataPondFishHistory> podPush;
    // Pond game fields.
    uint32_t fishGold = 0, fishSeliver = 0, poolActNumber = 0, poolSetCount = 0, poolActTime = 0,
             poolSet = 0, poolVSTool = 0, poolVSToTool = 0, poolPodCount = 0, poolFishCount = 0,
             poolJoin = 0, poolFishWeight = 0;
    uint64_t poolVS = 0, poolVSTo = 0, poolPod = 0, poolOwn = 0;
    uint8_t poolPodClass = 0;
    bool isBigFish = false, isAddFish = false, isAddFishPK = false;
    std::string poolImage;

    // Set by callers.
    std::vector<uint64_t> mArrFrom;
    uint64_t msgFriendCode = 0;
    bool isSessionSpecial = false, isRelatedMsg = false, isShareWechat = false, isDel = false,
         isHide = false;
    uint8_t oprType = 0;
    uint32_t statusWord = 0;

    // Layout caches and view states kept for the screens.
    double contentHeight = 0, contentWidth = 0, cellHeight = 0, textHeight = 0, textWidth = 0,
           boardHeight = 0, topHeight = 0;
    bool isClean = false, isShowTimestamp = false, isPulling = false, isOnAction = false,
         isExpand_Circle_AC = false, isShow_Circle_Desc_More = false, isCircle_Desc_Changed = false,
         isCircle_User_Changed = false, isCircle_Image_Changed = false;
    std::map<std::string, std::any> mDicCache;

protected:
    std::shared_ptr<TDXDataText> text_;
    std::shared_ptr<TDXDataText> msgSenderName_;
    TDXMedia media_, mediaNormal_, mediaRaw_;
    bool isDummy_ = false;
    // True while the parse that made the media object runs: event texts are built once.
    bool firstParse_ = false;

private:
    void parsePoolHook(TDXTLV& ext, TDXDataText& text);
    // The item TLV of one media with its variants.
    static void addMediaItem(TDXTLV& t, TDXDataMsg& owner);
};

// A one-to-one chat message.
class TDXDataMsgPlayer : public TDXDataKind<TDXDataMsgPlayer, TDXDataMsg> {
public:
    // Player events (gifts, seals, charms, cub petting, logins elsewhere, merchant and food
    // fish) build their line here; anything else is an ordinary message.
    void parseMore(TDXTLV* ext) override;
    // A silver fish can no longer be claimed once more than seven days passed since it was sent.
    bool isSaltExpired(uint32_t now) const;

    uint32_t fishSaltSendTime = 0;
};

// A message of a room: chat content, or an event whose line the client builds from its class,
// type and extension tags.
class TDXDataMsgRoom : public TDXDataKind<TDXDataMsgRoom, TDXDataMsg> {
public:
    void parseMore(TDXTLV* ext) override;
    void parseMoreRoom(TDXTLV& ext, TDXDataText& text);
    void parseMoreFish(TDXTLV& ext, TDXDataText& text);
    void parseMorePoker(TDXTLV& ext, TDXDataText& text);
    void parseMoreTrace(TDXTLV& ext, TDXDataText& text);
    void parseMoreCub(TDXTLV& ext, TDXDataText& text);
    void parseMoreMerchant(TDXTLV& ext, TDXDataText& text);
    void parseMoreWork(TDXTLV& ext, TDXDataText& text);
    // A fish drop takes the server's count of grabs and is done once everybody grabbed.
    void updateServerRoom(const TDXDataMsgRoom& server);
    // The car's arrival sound, until the drop was shown.
    bool hasVoice() const { return hasVoice_ && flagOperated_Drop == 0; }
    void setHasVoice(bool v) { hasVoice_ = v; }

    uint32_t joinCount = 0;
    uint32_t bombCount = 0;
    uint8_t flagOperated_Poker = 0;
    uint64_t playerCode = 0;
    std::string entityName;
    uint64_t paperCode = 0;
    uint64_t carCode = 0;
    bool carComming = false;
    uint64_t code4s = 0;
    uint32_t ticketType = 0;
    uint32_t personCount = 0;
    std::shared_ptr<TDXDataPokerInfo> pokerInfo;
    std::shared_ptr<TDXDataPokerDetail> pokerDetail;
    std::shared_ptr<TDXDataBill> dataBill;
    std::shared_ptr<TDXDataTraceTecord> traceTecord;
    std::shared_ptr<TDXDataTrace> trace;

private:
    // Texts of the room's members: their name inside the room.
    void addMember(TDXDataText& t, uint64_t code, std::optional<TDXColor> color = std::nullopt);
    bool hasVoice_ = false;
};

// Friend messages, recommended friends and recommended groups: a kind title, the display text,
// and the history of requests or interactions the notice carries.
class TDXDataMsgSysFriend : public TDXDataKind<TDXDataMsgSysFriend, TDXDataMsg> {
public:
    void parseMore(TDXTLV* ext) override;
    // The name of a fish charm of a type, empty for none; the player feature installs it.
    static std::function<std::string(uint16_t)>& charmName();

    std::string typeName;
    std::shared_ptr<TDXDataText> textHis;
    uint32_t applyCount = 0;
    std::shared_ptr<TDXDataPlayer> player;
    std::vector<std::shared_ptr<TDXData>> mArrPlayers;
    std::vector<std::shared_ptr<TDXData>> mArrPlayerOpr;
    uint64_t myPreCode = 0;
    uint64_t otherPreCode = 0;
};
class TDXDataMsgSysTower : public TDXDataKind<TDXDataMsgSysTower, TDXDataMsg> {
public:
    std::string typeName;
};

// The circle post records are message records too, and so are the system notices.
#include "client/messages/model/TDXDataMsgCircle.h"  // IWYU pragma: export
#include "client/messages/model/TDXDataMsgSystem.h"  // IWYU pragma: export
