// Reading a type-22 push into the download that refreshes what it announces.
#include <cstring>

#include "engine/cate/photo/photo_main.h"
#include "share/drive/drive_log.h"
#include "share/drive/drive_tlv.h"

namespace {

constexpr uint32_t kPushHead = 56;
constexpr uint8_t kPushType = 22;
enum : uint8_t {
    kFriendNames = 32,
    kFriendCircle = 33,
    kMerchantNames = 35,
    kMerchantWall = 38,
};
// Picture keys: the avatar, the friend-circle picture and the work-circle background.
constexpr uint32_t kKeyAvatar = 256;
constexpr uint32_t kKeyCircle = 512;
constexpr uint32_t kKeyWall = 1536;

void Head(CDriveTLV* out, uint64_t element, uint32_t key) {
    out->AddLargeInt(_Tag_Account, element);
    out->AddInt(_Tag_Get_Type, 2);
    out->AddInt(_Tag_Eg_Key, key);
    out->AddChar(kPhoto_Tag_Kind, 0);
}

void Sizes(CDriveTLV* out, bool raw) {
    out->AddChar(_Tag_Thumb, 1);
    out->AddChar(_Tag_Media, 1);
    if (raw) out->AddChar(_Tag_Raw, 1);
}

}  // namespace

bool Photo_Push_Command(const void* packet, uint32_t len, uint64_t* element, CDriveTLV* out) {
    // The header is read whole, so a push shorter than it carries nothing to act on.
    if (!packet || len < kPushHead || !out) return false;
    const auto* p = static_cast<const unsigned char*>(packet);
    if (p[14] != kPushType) return false;
    uint8_t subtype = p[15];
    uint64_t receiver = 0, code = 0;
    std::memcpy(&receiver, p + 16, 8);
    std::memcpy(&code, p + 24, 8);
    if (element) *element = code;
    // The body is copied out, so nothing reads past the packet however its elements claim.
    CDriveTLV body(p + kPushHead, static_cast<int>(len - kPushHead));
    out->Clear();
    switch (subtype) {
        case kFriendNames: {
            uint8_t update = body.SeekChar(_Tag_Flag);
            if (update == 0) return false;
            TD_LOG("I am：%llu", static_cast<unsigned long long>(receiver));
            Head(out, code, kKeyAvatar);
            out->AddChar(kPhoto_Tag_Notify, 1);
            out->AddChar(_Tag_Flag, update);
            if (update == 1) {
                TD_LOG("朋友：%llu更新了头像", static_cast<unsigned long long>(code));
                Sizes(out, true);
            } else if (update == 2) {
                TD_LOG("朋友：%llu更新了名字", static_cast<unsigned long long>(code));
                out->AddChar(_Tag_Text, 1);
            } else if (update == 3) {
                TD_LOG("朋友：%llu更新了头像和名字", static_cast<unsigned long long>(code));
                out->AddChar(_Tag_Text, 1);
                Sizes(out, true);
            }
            return true;
        }
        case kFriendCircle:
            TD_LOG("朋友：%llu更新了朋友圈图片", static_cast<unsigned long long>(code));
            Head(out, code, kKeyCircle);
            Sizes(out, false);
            return true;
        case kMerchantNames: {
            TD_LOG("商家：%llu修改了头像或者名字", static_cast<unsigned long long>(code));
            Head(out, code, kKeyAvatar);
            out->AddChar(kPhoto_Tag_Notify, 1);
            out->AddChar(_Tag_Flag, 4);
            const char* name = body.SeekString(_Tag_NickName);
            if (name && *name) out->AddChar(_Tag_Text, 1);
            uint32_t thumb = 0;
            if (body.SeekTLV(_Tag_Thumb)) body.GetData(&thumb);
            if (thumb >= 2) Sizes(out, false);
            return true;
        }
        case kMerchantWall:
            TD_LOG("商家：%llu更新了工作圈背景", static_cast<unsigned long long>(code));
            Head(out, code, kKeyWall);
            Sizes(out, false);
            return true;
        default:
            return false;
    }
}
