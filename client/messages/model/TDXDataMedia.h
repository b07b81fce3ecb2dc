// The attachment half of every message record: what a message carries (picture, voice, video,
// document, composite post, text, location, link, sticker, name card), the 18-byte media record
// of tag 0x8408 and the class-specific extension tags, display values, and the media's files.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "client/core/TDXDataText.h"

class TDXDataMsg;

// One @-mention of a text message.
struct TDXMsgMention {
    uint64_t code = 0;
    std::string nickName;
    std::string desc;
    bool isPrivate = false;
};

class TDXDataMedia : public TDXDataKind<TDXDataMedia> {
public:
    // Media classes.
    enum : int8_t {
        kNone = 0,
        kPicture = 1,
        kVoice = 2,
        kVideo = 3,
        kDocument = 5,
        kComposite = 20,
        kText = 21,
        kLocation = 22,
        kLink = 23,
        kSticker = 24,
        kCard = 25,
    };
    // Size of the media record; a shorter one reads its missing bytes as zero.
    static constexpr size_t kRecordSize = 18;

    static std::shared_ptr<TDXDataMedia> init() { return TDXData::init<TDXDataMedia>(); }
    static std::shared_ptr<TDXDataMedia> initWithMediaClass(int8_t mediaClass, uint8_t subType);
    static std::shared_ptr<TDXDataMedia> initWithTlv(const TDXTLV* tlv) {
        return TDXData::initWithTlv<TDXDataMedia>(tlv);
    }
    // A media-transfer progress event of the message channel.
    static std::shared_ptr<TDXDataMedia> initWithProgerss(const TDXTLV& tlv);

    void updateWithTlv(const TDXTLV* tlv) override;
    // The base copy with the same bytes in memory.
    std::shared_ptr<TDXDataMedia> copyMedia() const;

    // Reads the media record of the TLV into the target and fits its display size (isCircle:
    // 216 x 108 limits, else the chat's limits from the screen scale).
    static void seekMediaData(TDXTLV& tlv, TDXDataMedia& media, uint8_t isCircle);
    // The chat fit of a display box: the longer side at most (scale + 0.5) x 54, each at least 54.
    static void fitChat(double& width, double& height);
    // The feed fit: the longer side at most 216, each at least 108.
    static void fitCircle(double& width, double& height);

    // Class readers on the extension TLV.
    void seekMediaText(TDXTLV& ext);
    void seekAT(TDXTLV& ext);
    void seekMediaFace(TDXTLV& ext);
    void seekMediaCard(TDXTLV& ext);
    void seekMediaMap(TDXTLV& ext);
    void seekMediaURL(TDXTLV& ext);
    void seekMediaDocument(TDXTLV& ext);

    // Derived.
    int8_t mediaClass() const;
    void setMediaClass(int8_t c) { mediaClass_ = c; }
    int8_t storedMediaClass() const { return mediaClass_; }
    int8_t dispType() const;
    uint64_t msgID() const { return msgID_ ? msgID_ : msgCode; }
    void setMsgID(uint64_t v) { msgID_ = v; }
    bool isCircleMsg() const { return circleMsg != 0; }
    bool isPullMedia() const { return progress >= 1 && progress <= 99; }
    std::string sizeDesc() const;

    // Files. The folder of the media's class and variant, or nothing for a class without files.
    std::optional<std::string> filePath() const;
    std::string fileSuffix() const;
    // The file's full name: the MD5 (only a well-formed one) or the message code names it, and a
    // document keeps its own last path component when that is a safe name.
    std::optional<std::string> fileName() const;
    bool docCanOpened() const;
    static std::string getMediaMD5(std::span<const uint8_t> bytes);
    // True for exactly 32 hexadecimal digits.
    static bool isMD5(const std::string& text);
    // A document name reduced to its last path component; nothing when it is not a safe name.
    static std::optional<std::string> safeDocumentName(const std::string& name);

    std::shared_ptr<TDXDataText> fishName();
    void setFishName(std::shared_ptr<TDXDataText> t) { fishName_ = std::move(t); }
    bool hasFishName() const { return fishName_ != nullptr; }
    void prepareForReuse();

    // Name cards.
    void setEntityCode(uint64_t code);
    void setPaperCode(uint64_t code);
    void setProdCode(uint64_t code);
    void setCardCode(uint64_t code);
    uint64_t entityCode() const { return entityCode_; }
    uint64_t paperCode() const { return paperCode_; }
    uint64_t prodCode() const { return prodCode_; }
    uint64_t cardCode() const { return cardCode_; }

    uint8_t msgType = 0;
    uint8_t msgClass = 0;
    bool isSecret = false;
    bool isAT = false;
    bool isATMe = false;
    bool hasMedia = false;
    uint8_t circleMsg = 0;
    uint8_t mediaSubType = 0;
    bool hasNormal = false;
    bool hasRaw = false;
    bool hasThumb = false;
    bool isVideoAV = false;
    uint8_t cardType = 0;
    bool isMediaLoaded = false;
    uint8_t mediaFlag = 0;
    uint8_t zoneType = 0;
    uint8_t isPhoto = 0;
    uint32_t msgCircleIndex = 0;
    uint32_t timeSecond = 0;
    uint32_t timeMicro = 0;
    uint32_t funcToken = 0;
    uint32_t dataSize = 0;
    uint32_t timeSpan = 0;
    int32_t longitude = 0;
    int32_t latitude = 0;
    uint32_t progress = 0;
    uint32_t receiveStatus = 0;
    uint32_t fishType = 0;
    uint32_t fishWeight = 0;
    uint32_t fishCount = 0;
    uint64_t msgCode = 0;
    std::string atMeDesc;
    uint64_t roomAT = 0;
    uint64_t mediaCode = 0;
    TDXSharedBytes mediaData;
    std::string mediaMD5;
    double width = 0;
    double height = 0;
    std::string text;
    std::shared_ptr<TDXDataText> dataText;
    std::string urlTitle;
    std::string urlLink;
    std::string urlDesc;
    uint64_t urlFrom = 0;
    std::string documentName;
    std::string documentType;
    std::string locDesc;
    std::string cardDesc;
    uint64_t mediaReceiver = 0;
    uint64_t msgFrom = 0;
    uint64_t fishReceiver = 0;
    std::shared_ptr<TDXDataText> fishDesc;
    std::string fishNameText;  // the fish's name when a sender gave it (gifts built by the chat)
    // Composite post items (circle records).
    std::vector<std::shared_ptr<TDXDataMsg>> mArrObj;
    // @-mentions of a text, and the players a gift goes to.
    std::vector<TDXMsgMention> mentions;

private:
    void parseComposite(TDXTLV& ext, uint64_t flags);
    void setDefaultText();

    int8_t mediaClass_ = 0;
    uint64_t msgID_ = 0;
    uint64_t entityCode_ = 0, paperCode_ = 0, prodCode_ = 0, cardCode_ = 0;
    std::shared_ptr<TDXDataText> fishName_;
};

using TDXMedia = std::shared_ptr<TDXDataMedia>;
