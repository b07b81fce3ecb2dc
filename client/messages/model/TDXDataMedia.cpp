#include "client/messages/model/TDXDataMedia.h"

#include <algorithm>
#include <cstdio>

#include "client/core/TDXCode.h"
#include "client/core/TDXEnginePort.h"
#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgTags.h"
#include "platform/base/crypto.h"

namespace {

using Tag = TDXMsgTag;

// Header offsets of the message record shared with the message parser.
constexpr size_t kHeaderSize = 56;

uint8_t zoneOfFlags(uint64_t flags) {
    return (flags & (1u << 8)) ? 20 : static_cast<uint8_t>(TDXCode::bits(flags, 19, 3));
}

// The extension TLV of a message record, empty when the record has none.
TDXTLV extensionOf(std::span<const uint8_t> record) {
    if (record.size() <= kHeaderSize) return TDXTLV();
    return TDXTLV(record.subspan(kHeaderSize));
}

}  // namespace

std::shared_ptr<TDXDataMedia> TDXDataMedia::initWithMediaClass(int8_t mediaClass, uint8_t subType) {
    auto m = init();
    m->mediaClass_ = mediaClass;
    m->mediaSubType = subType;
    return m;
}

std::shared_ptr<TDXDataMedia> TDXDataMedia::initWithProgerss(const TDXTLV& src) {
    auto m = init();
    TDXTLV t(src.data());
    m->mediaReceiver = t.seekLargeInt(Tag::kAccount);
    if (auto d = t.seekData(Tag::kRecord)) m->mediaData = std::make_shared<const TDXBytes>(*d);
    m->progress = t.seekInt(Tag::kProgress);
    m->mediaFlag = t.seekByte(Tag::kVideoAV);
    m->msgCode = t.seekLargeInt(Tag::kCode);
    m->receiveStatus = t.seekInt(Tag::kReceiveStatus);
    m->circleMsg = t.seekByte(Tag::kCircle);
    m->msgFrom = t.seekLargeInt(Tag::kFrom);
    if (auto d = t.seekData(Tag::kDetails)) {
        TDXTLV details(*d);
        if (m->circleMsg != 0) {
            m->zoneType = details.seekByte(Tag::kZone);
            m->msgCircleIndex = details.seekInt(Tag::kItemIndex);
            m->isPhoto = details.seekByte(Tag::kPhoto);
        }
        if (details.seekByte(Tag::kBarb) != 0) m->zoneType = 20;
    }
    return m;
}

void TDXDataMedia::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlvData) return;
    TDXTLV& outer = *tlvData;
    auto record = outer.seekData(Tag::kRecord);
    if (!record || record->empty()) return;
    TDXPacked h(*record);
    const uint64_t code = h.u64(0);
    const uint64_t flags = h.u64(8);
    timeSecond = static_cast<uint32_t>(code);
    timeMicro = static_cast<uint32_t>(TDXCode::bits(code, 32, 20));
    msgType = static_cast<uint8_t>(flags >> 56);
    msgClass = static_cast<uint8_t>(flags >> 48);
    hasMedia = flags & 1;
    isSecret = flags & 4;
    msgCode = code;
    msgFrom = h.u64(40);
    isAT = flags & 2;
    circleMsg = static_cast<uint8_t>(TDXCode::bits(flags, 6, 2));
    zoneType = zoneOfFlags(flags);

    TDXTLV ext = extensionOf(*record);
    funcToken = ext.seekInt(Tag::kFuncToken);
    msgID_ = ext.seekLargeInt(Tag::kMsgID);
    mediaSubType = outer.seekByte(Tag::kMediaSubType);
    mediaClass_ = static_cast<int8_t>(outer.seekByte(Tag::kMediaClass));

    if (mediaClass() != kComposite)
        seekMediaData(ext, *this, 0);
    else
        parseComposite(ext, flags);
    mediaMD5 = ext.seekString(Tag::kMD5);
    if (ext.seekTag(Tag::kText)) text = ext.getAsString();
    if (dispType() != 0) return;

    switch (mediaClass()) {
        case kPicture:
        case kVoice:
            setDefaultText();
            break;
        case kVideo:
            isVideoAV = ext.seekByte(Tag::kVideoAV) != 0;
            setDefaultText();
            break;
        case kDocument:
            seekMediaDocument(ext);
            break;
        case kComposite:
            seekMediaMap(ext);
            seekMediaURL(ext);
            break;
        case kText:
            if (isAT) seekAT(ext);
            if (isSecret) {
                isATMe = h.u64(16) == TDXClientEnv::loginAccountCode() && h.u64(16) != 0;
                atMeDesc = "[有人悄悄@我]";
            }
            break;
        case kLocation:
            seekMediaMap(ext);
            setDefaultText();
            break;
        case kLink:
            seekMediaURL(ext);
            setDefaultText();
            break;
        case kSticker:
            seekMediaFace(ext);
            break;
        case kCard:
            seekMediaCard(ext);
            setDefaultText();
            break;
        default:
            break;
    }
}

void TDXDataMedia::parseComposite(TDXTLV& ext, uint64_t flags) {
    mArrObj.clear();
    uint32_t index = 0;
    for (bool f = ext.seekTag(Tag::kMediaRecord); f; f = ext.nextTLV()) {
        auto value = ext.currentValue();
        if (value.empty()) continue;
        auto item = TDXData::init<TDXDataMsgCircle>();
        item->msgCode = msgCode;
        item->msgFrom = msgFrom;
        item->msgCircleIndex = index++;
        item->circleType = 2;
        item->zoneType = zoneOfFlags(flags);
        auto media = init();
        media->circleMsg = 2;
        media->zoneType = zoneType;
        TDXTLV itemTlv(value);
        if (auto rec = itemTlv.seekData(Tag::kMediaRecord))
            item->aData = std::make_shared<const TDXBytes>(std::move(*rec));
        media->mediaMD5 = itemTlv.seekString(Tag::kMD5);
        seekMediaData(itemTlv, *media, 1);
        item->setMedia(media);
        mArrObj.push_back(item);
    }
}

void TDXDataMedia::setDefaultText() {
    if (!isNilOrEmpty(text)) return;
    switch (mediaClass()) {
        case kPicture:
            text = "[图片]";
            break;
        case kVoice:
            text = "[语音]";
            break;
        case kVideo:
            text = "[视频]";
            break;
        case kLocation:
            text = "[地图]";
            break;
        case kLink:
            text = "[链接]";
            break;
        case kCard:
            text = "[名片]";
            break;
        default:
            break;
    }
}

void TDXDataMedia::fitChat(double& w, double& h) {
    const double limit = (TDXBundle::mainScreenScale() + 0.5) * 54;
    const double big = std::max(w, h), small = std::min(w, h);
    if (big > limit) {
        if (w > h) {
            w = limit;
            h = small * limit / big;
        } else {
            w = small * limit / big;
            h = limit;
        }
    }
    w = std::max(std::min(w, limit), 54.0);
    h = std::max(std::min(h, limit), 54.0);
}

void TDXDataMedia::seekMediaData(TDXTLV& tlv, TDXDataMedia& m, uint8_t isCircle) {
    auto value = tlv.seekData(Tag::kMediaRecord);
    if (!value) return;
    TDXPacked r(*value);
    const uint32_t bits = r.u32(8);
    m.mediaSubType = static_cast<uint8_t>(TDXCode::bits(bits, 11, 5));
    m.mediaClass_ = static_cast<int8_t>(TDXCode::bits(bits, 6, 5));
    m.mediaCode = r.u64(0);
    m.hasRaw = TDXCode::bits(bits, 4, 2) != 0;
    m.hasNormal = TDXCode::bits(bits, 2, 2) != 0;
    m.hasThumb = TDXCode::bits(bits, 0, 2) != 0;
    m.timeSpan = static_cast<uint32_t>(TDXCode::bits(bits, 16, 16));
    m.dataSize = r.u32(12);
    m.width = r.u8(17) * 10.0;
    m.height = r.u8(16) * 10.0;
    if (isCircle)
        fitCircle(m.width, m.height);
    else
        fitChat(m.width, m.height);
}

void TDXDataMedia::fitCircle(double& w, double& h) {
    const double limit = 216, floor = 108;
    const double big = std::max(w, h), small = std::min(w, h);
    if (big > limit) {
        if (w > h) {
            w = limit;
            h = small * limit / big;
        } else {
            w = small * limit / big;
            h = limit;
        }
    }
    w = std::max(std::min(w, limit), floor);
    h = std::max(std::min(h, limit), floor);
}

void TDXDataMedia::seekMediaText(TDXTLV& ext) {
    if (ext.seekTag(Tag::kText)) text = ext.getAsString();
}

void TDXDataMedia::seekAT(TDXTLV& ext) {
    mentions.clear();
    roomAT = ext.seekLargeInt(Tag::kRoomAT);
    const uint64_t own = TDXClientEnv::loginAccountCode();
    for (bool f = ext.seekTag(Tag::kRecord); f; f = ext.nextTLV()) {
        TDXTLV entry(ext.currentValue());
        TDXMsgMention m;
        m.code = entry.seekLargeInt(Tag::kAccount);
        if (!isATMe) {
            isATMe = own != 0 && m.code == own;
            atMeDesc = "[有人@我]";
        }
        m.nickName = entry.seekString(Tag::kNickName);
        m.desc = entry.seekString(Tag::kDesc);
        m.isPrivate = isSecret;
        mentions.push_back(std::move(m));
    }
}

void TDXDataMedia::seekMediaFace(TDXTLV& ext) {
    text = ext.seekString(Tag::kText);
}

void TDXDataMedia::seekMediaCard(TDXTLV& ext) {
    setCardCode(ext.seekLargeInt(Tag::kAccount));
    cardType = ext.seekByte(Tag::kCardType);
    cardDesc = ext.seekString(Tag::kDesc);
    if (cardType != 1) {
        dataText = TDXDataText::initWithCode(cardCode_, ext.seekString(Tag::kPlace));
        return;
    }
    dataText = TDXDataText::init();
    dataText->addCodeCompany(cardCode_, "");
    if (isNilOrEmpty(cardDesc)) cardDesc = TDXThemeConfig::sharedInstance().issuerWorkInvite();
}

void TDXDataMedia::seekMediaMap(TDXTLV& ext) {
    longitude = static_cast<int32_t>(ext.seekInt(Tag::kLongitude));
    latitude = static_cast<int32_t>(ext.seekInt(Tag::kLatitude));
    locDesc = ext.seekString(Tag::kPlace);
    // The thumbnail of a place comes from the map layer's cache when it draws the card.
    if (longitude < 1 || latitude < 1) locDesc.clear();
}

void TDXDataMedia::seekMediaURL(TDXTLV& ext) {
    urlTitle = ext.seekString(Tag::kUrlTitle);
    urlLink = ext.seekString(Tag::kUrlLink);
    urlDesc = ext.seekString(Tag::kUrlDesc);
    urlFrom = ext.seekLargeInt(Tag::kUrlFrom);
    auto d = ext.seekData(Tag::kData);
    mediaData = d ? std::make_shared<const TDXBytes>(std::move(*d)) : nullptr;
}

void TDXDataMedia::seekMediaDocument(TDXTLV& ext) {
    documentName = ext.seekString(Tag::kPlace);
    auto dot = documentName.rfind('.');
    documentType = dot == std::string::npos ? documentName : documentName.substr(dot + 1);
}

int8_t TDXDataMedia::mediaClass() const {
    if (circleMsg == 1) return kComposite;
    if (mediaClass_ != 0) return mediaClass_;
    switch (msgType) {
        case 33:
        case 36:
            return kLocation;
        case 35:
            return kSticker;
        case 34:
            return kLink;
        case 38:
            return kCard;
        default:
            break;
    }
    if (msgType == 32 && !hasMedia) return kText;
    if (msgClass == 200 && msgType == 55) return kText;
    return kNone;
}

int8_t TDXDataMedia::dispType() const {
    auto in = [](uint8_t v, std::initializer_list<uint8_t> set) {
        return std::find(set.begin(), set.end(), v) != set.end();
    };
    if (msgClass == 100 && in(msgType, {32, 33, 34, 35, 38})) return 0;
    if (mediaClass() == kComposite) return 0;
    if (msgClass == 16 && in(msgType, {32, 35, 36, 37, 41, 45})) return 2;
    if (msgClass == 1 && in(msgType, {37, 38, 39, 40})) return 2;
    if (msgClass == 10 && in(msgType, {33, 41})) return 2;
    if (msgClass == 2 && in(msgType, {35, 39, 42})) return 2;
    if (msgClass == 26) return 2;
    if (msgClass != 200) return 1;
    return msgType == 55 ? 0 : 1;
}

std::string TDXDataMedia::sizeDesc() const {
    char buf[64];
    const uint32_t s = dataSize;
    if (s <= 1024) {
        std::snprintf(buf, sizeof buf, "%uB", s);
        return buf;
    }
    const float k = static_cast<float>(s) / 1024.0f;
    if (k <= 1024) {
        std::snprintf(buf, sizeof buf, "%dKB", static_cast<int>(k));
        return buf;
    }
    const float m = k / 1024.0f;
    if (m <= 1024)
        std::snprintf(buf, sizeof buf, "%.2fMB", static_cast<double>(m));
    else
        std::snprintf(buf, sizeof buf, "%.2fGB", static_cast<double>(m / 1024.0f));
    return buf;
}

std::optional<std::string> TDXDataMedia::filePath() const {
    switch (mediaClass()) {
        case kPicture:
            if (circleMsg == 0) return TDXThemeConfig::path_MediaChat();
            return zoneType == 2 ? TDXThemeConfig::path_MediaCircleMain()
                                 : TDXThemeConfig::path_MediaCircle();
        case kVoice:
            return TDXThemeConfig::path_TempAudioPlay();
        case kVideo:
            if (mediaFlag == 0) return TDXThemeConfig::path_MediaChat();
            if (auto port = TDXEngine::port()) {
                auto dir = port->EngineGetPath(0);
                if (!dir.empty()) return dir;
            }
            return std::nullopt;
        case kDocument:
            return TDXThemeConfig::path_Document();
        case kComposite:
            return zoneType == 2 ? TDXThemeConfig::path_MediaCircleMain()
                                 : TDXThemeConfig::path_MediaCircle();
        default:
            return std::nullopt;
    }
}

std::string TDXDataMedia::fileSuffix() const {
    switch (mediaClass()) {
        case kVideo:
            return mediaFlag != 0 ? "mp4" : "png";
        case kVoice:
            return "wav";
        case kPicture:
            switch (mediaSubType) {
                case 1:
                    return "jpg";
                case 3:
                    return "gif";
                case 4:
                    return "bmp";
                default:
                    return "png";
            }
        default:
            return "td";
    }
}

bool TDXDataMedia::isMD5(const std::string& t) {
    return t.size() == 32 && std::all_of(t.begin(), t.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

std::optional<std::string> TDXDataMedia::safeDocumentName(const std::string& name) {
    if (name.find('\0') != std::string::npos) return std::nullopt;
    auto cut = name.find_last_of("/\\");
    std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
    if (last.empty() || last == "." || last.find("..") != std::string::npos) return std::nullopt;
    return last;
}

std::optional<std::string> TDXDataMedia::fileName() const {
    auto dir = filePath();
    if (!dir || dir->empty()) return std::nullopt;
    const std::string byCode = std::to_string(msgCode);
    if (mediaClass() == kDocument)
        return *dir + "/" + safeDocumentName(documentName).value_or(byCode);
    std::string base = byCode;
    if (isMD5(mediaMD5)) {
        base = mediaMD5;
        std::transform(base.begin(), base.end(), base.begin(),
                       [](char c) { return static_cast<char>(std::tolower(c)); });
    }
    return *dir + "/" + base + "." + fileSuffix();
}

bool TDXDataMedia::docCanOpened() const {
    static const char* kTypes[] = {"doc", "docx", "xls", "xlsx", "ppt", "pptx", "pdf", "txt"};
    auto name = fileName();
    if (!name || !FileHelper::isFileExist(*name)) return false;
    return std::any_of(std::begin(kTypes), std::end(kTypes),
                       [&](const char* t) { return documentType == t; });
}

std::string TDXDataMedia::getMediaMD5(std::span<const uint8_t> bytes) {
    return pf::md5Hex(bytes);
}

std::shared_ptr<TDXDataText> TDXDataMedia::fishName() {
    if (!fishName_) {
        auto& theme = TDXThemeConfig::sharedInstance();
        fishName_ = TDXDataText::init();
        fishName_->addFish(TDXCode::getFishCode(fishType), "",
                           tdxColorFromColor(theme.color_Chat_Sub()));
        fishName_->font = specFromFont(theme.font_Chat_Desc());
    }
    return fishName_;
}

void TDXDataMedia::prepareForReuse() {
    const int8_t c = mediaClass();
    if (c == kLink || c == kLocation || c == kVoice || !isNilOrEmpty(urlLink)) return;
    if (dataText) dataText->dataIcon.reset();
    mediaData.reset();
}

void TDXDataMedia::setEntityCode(uint64_t code) {
    entityCode_ = code;
    dataText = TDXDataText::initWithCode(code, "");
}
void TDXDataMedia::setProdCode(uint64_t code) {
    prodCode_ = code;
    dataText = TDXDataText::initWithCode(code, "");
}
void TDXDataMedia::setCardCode(uint64_t code) {
    cardCode_ = code;
    dataText = TDXDataText::initWithCode(code, "");
}
void TDXDataMedia::setPaperCode(uint64_t code) {
    paperCode_ = code;
    dataText = TDXDataText::init();
    dataText->addCodePaper(code, "");
}

std::shared_ptr<TDXDataMedia> TDXDataMedia::copyMedia() const {
    auto c = std::static_pointer_cast<TDXDataMedia>(copy());
    c->mediaData = mediaData;
    return c;
}
