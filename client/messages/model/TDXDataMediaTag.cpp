#include "client/messages/model/TDXDataMediaTag.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "client/core/TDXCode.h"

namespace {

struct PullTag {
    static constexpr uint16_t kItem = 0x8908;
    static constexpr uint16_t kMD5 = 0x860F;
    static constexpr uint16_t kPullTag = 0x28A;
    static constexpr uint16_t kOther = 0x30;
    static constexpr uint16_t kReceiveStatus = 0x2AA;
    static constexpr uint16_t kProgress = 0x2C3;
    static constexpr uint16_t kVariant = 0x296;
};

}  // namespace

std::shared_ptr<TDXDataMediaTag> TDXDataMediaTag::initWithProgress(const TDXTLV& notice) {
    auto tag = std::make_shared<TDXDataMediaTag>();
    TDXTLV t(notice.data());
    TDXTLV item(t.seekData(PullTag::kItem).value_or(TDXBytes{}));
    tag->mD5_32 = item.seekString(PullTag::kMD5);
    tag->pullTag = item.seekByte(PullTag::kPullTag);
    tag->otherCode = item.seekLargeInt(PullTag::kOther);
    tag->receiveStatus = t.seekInt(PullTag::kReceiveStatus);
    tag->progress = t.seekInt(PullTag::kProgress);
    tag->mediaFlag = static_cast<uint8_t>(t.seekInt(PullTag::kVariant));
    return tag;
}

void TDXDataMediaTag::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    std::array<uint8_t, kRecordSize> rec{};
    std::memcpy(rec.data(), data->data(), std::min(data->size(), rec.size()));
    TDXPacked r(rec);
    const uint32_t bits = r.u32(8);
    code = r.u64(0);
    thumb = static_cast<uint32_t>(TDXCode::bits(bits, 0, 2));
    media = static_cast<uint32_t>(TDXCode::bits(bits, 2, 2));
    raw = static_cast<uint32_t>(TDXCode::bits(bits, 4, 2));
    mediaClass = static_cast<int8_t>(TDXCode::bits(bits, 6, 5));
    type = static_cast<uint32_t>(TDXCode::bits(bits, 11, 5));
    height = r.u8(16);
    width = r.u8(17);
    time = static_cast<uint32_t>(TDXCode::bits(bits, 16, 16));
    size = r.u32(12);
}

bool TDXDataMediaTag::isPulled() const {
    if (progress == 0 || progress > 99) return true;
    return receiveStatus != 0;
}

std::shared_ptr<TDXDataMedia> TDXDataMediaTag::transforToMedia(uint8_t isCircle) const {
    auto m = TDXDataMedia::init();
    m->hasRaw = raw != 0;
    m->hasMedia = media != 0;
    m->hasThumb = thumb != 0;
    m->mediaMD5 = mD5_32;
    m->setMediaClass(mediaClass);
    m->mediaSubType = static_cast<uint8_t>(type);
    m->dataSize = size;
    m->timeSpan = time;
    m->mediaCode = code;
    m->width = width * 10.0;
    m->height = height * 10.0;
    if (isCircle)
        TDXDataMedia::fitCircle(m->width, m->height);
    else
        TDXDataMedia::fitChat(m->width, m->height);
    return m;
}

std::shared_ptr<TDXDataMediaTag> TDXDataMediaTag::copyTag() const {
    auto c = std::static_pointer_cast<TDXDataMediaTag>(copy());
    c->mD5_32 = mD5_32;
    c->pullTag = pullTag;
    c->otherCode = otherCode;
    return c;
}
