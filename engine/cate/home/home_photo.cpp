// Circle requests that carry photos: each photo is stored as outgoing media and uploaded by
// the messaging module, one per turn, before the request goes out naming them.
#include <cstring>
#include <memory>

#include "engine/cate/home/home_main.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_seam.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint8_t kPhoto_Vote = 3;
// Upload kinds and their commands.
enum { kPhoto_Ask = 1, kPhoto_SetMsg = 2, kPhoto_Inform = 3, kPhoto_Show = 4 };

CEngMediaSender* Photo_Sender(CEngLooper* looper, CEngCate** cate) {
    *cate = looper->Get_Cate(0x0800);
    return dynamic_cast<CEngMediaSender*>(*cate);
}

// Stores a photo and appends its prepared form {34319 MD5, 33800 media record} to `out`.
bool Photo_Prepare(CEngMediaSender* media, const unsigned char* v, uint32_t len, CDriveTLV& out) {
    uint8_t record[CEngMediaSender::kRecordSize] = {};
    if (!v || !len || !media->Insert_Media_Local(v, len, record)) return false;
    CDriveTLV pic(v, static_cast<int>(len));
    CDriveTLV prepared;
    prepared.AddString(kHome_Tag_Md5, pic.SeekString(kHome_Tag_Md5));
    prepared.AddTLV(_Tag_Msg_Media, record, sizeof record);
    out.AddTLV(_Tag_Msg_Media, prepared.GetBuf(), prepared.GetLen());
    return true;
}

// The media record of prepared photo `i`: options first for a vote, else the top level.
bool Photo_Record(CDriveTLV& copy, bool vote, uint32_t i, uint8_t record[32]) {
    auto take = [&](CDriveTLV& holder) -> int {
        uint32_t n = 0;
        for (int ok = holder.SeekTLV(_Tag_Msg_Media); ok; ok = holder.NextTLV(), ++n) {
            if (n != i) continue;
            CDriveTLV prepared(holder.GetValue(), static_cast<int>(holder.GetTagLen()));
            uint32_t len = 0;
            const unsigned char* v = prepared.SeekData(_Tag_Msg_Media, &len);
            std::memset(record, 0, CEngMediaSender::kRecordSize);
            if (v) std::memcpy(record, v, std::min<uint32_t>(len, CEngMediaSender::kRecordSize));
            return -1;
        }
        return static_cast<int>(n);
    };
    if (!vote) return take(copy) < 0;
    std::vector<std::string> options;
    for (int ok = copy.SeekTLV(_Tag_Record); ok; ok = copy.NextTLV())
        options.emplace_back(reinterpret_cast<const char*>(copy.GetValue()), copy.GetTagLen());
    for (const std::string& o : options) {
        CDriveTLV option(reinterpret_cast<const unsigned char*>(o.data()),
                         static_cast<int>(o.size()));
        int n = take(option);
        if (n < 0) return true;
        i -= static_cast<uint32_t>(n);
    }
    return false;
}

}  // namespace

void CHomeMain::Swap_Parent_Land() {
    uint64_t land = mAsk.SeekLargeInt(kHome_Tag_Land);
    uint64_t parent = mAsk.SeekLargeInt(_Tag_Parent);
    mAsk.DeleteTag(kHome_Tag_Land);
    mAsk.DeleteTag(_Tag_Parent);
    mAsk.AddLargeInt(kHome_Tag_Land, parent ? parent : land);
}

void CHomeMain::Cmd_With_Photos(int kind) {
    uint16_t photoTag = kind == kPhoto_Show ? uint16_t(_Tag_Media) : uint16_t(_Tag_Msg_Media);
    bool vote = kind == kPhoto_SetMsg && mAsk.SeekInt(_Tag_Mode) == kPhoto_Vote;
    // Photos that must go up first: a vote's are those of its options.
    bool given = false;
    if (vote) {
        for (int ok = mAsk.SeekTLV(_Tag_Record); ok && !given; ok = mAsk.NextTLV()) {
            CDriveTLV option(mAsk.GetValue(), static_cast<int>(mAsk.GetTagLen()));
            given = option.SeekTLV(_Tag_Msg_Media) != 0;
        }
    } else {
        given = mAsk.SeekTLV(photoTag) != 0;
    }
    if (!given) {
        switch (kind) {
            case kPhoto_Ask:
                Ins_Resident_Ins_Ask(Step_Plain());
                break;
            case kPhoto_SetMsg:
                Ins_Resident_Ins_SetMessage(Step_Plain());
                break;
            case kPhoto_Inform:
                Ins_Resident_Ins_Inform(Step_Plain());
                break;
            default:
                Swap_Parent_Land();
                Ins_Resident_Ins_ActivityShow(Step_Plain());
                break;
        }
        return;
    }
    CEngCate* cate = nullptr;
    CEngMediaSender* media = Photo_Sender(m_pLooper, &cate);
    if (!media) {
        mRsp.m_nStatus = kStatusNoModule;
        return;
    }
    CEngAskData copy = mAsk;
    uint32_t stored = 0;
    if (vote) {
        copy.DeleteTag(_Tag_Record);
        for (int ok = mAsk.SeekTLV(_Tag_Record); ok; ok = mAsk.NextTLV()) {
            CDriveTLV option(mAsk.GetValue(), static_cast<int>(mAsk.GetTagLen()));
            CDriveTLV prepared;
            prepared.AddString(kHome_Tag_Option, option.SeekString(kHome_Tag_Option));
            prepared.AddInt(_Tag_Name, option.SeekInt(_Tag_Name));
            prepared.AddInt(_Tag_Count, option.SeekInt(_Tag_Count));
            for (int p = option.SeekTLV(_Tag_Msg_Media); p; p = option.NextTLV())
                stored += Photo_Prepare(media, option.GetValue(), option.GetTagLen(), prepared);
            copy.AddTLV(_Tag_Record, prepared.GetBuf(), prepared.GetLen());
        }
    } else {
        copy.DeleteTag(photoTag);
        for (int ok = mAsk.SeekTLV(photoTag); ok; ok = mAsk.NextTLV())
            stored += Photo_Prepare(media, mAsk.GetValue(), mAsk.GetTagLen(), copy);
    }
    if (!stored) {
        // Photos were given and none could be kept: sending without them is not what the
        // user asked for.
        mRsp.m_nStatus = kStatusPhotoFailed;
        return;
    }
    UpdatePicMsg(copy, kind);
}

CEngRspData CHomeMain::UpdatePicMsg(CEngAskData copy, int kind) {
    CEngCate* cate = nullptr;
    CEngMediaSender* media = Photo_Sender(m_pLooper, &cate);
    if (!media) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusNoModule;
        return mRsp;
    }
    uint32_t i = copy.SeekInt(_Tag_Eg_Value);
    copy.DeleteTag(_Tag_Eg_Value);
    bool vote = kind == kPhoto_SetMsg && copy.SeekInt(_Tag_Mode) == kPhoto_Vote;
    uint8_t record[CEngMediaSender::kRecordSize] = {};
    if (Photo_Record(copy, vote, i, record)) {
        cate->mAsk.Reset();
        cate->mAsk.m_nSerial = copy.m_nSerial;
        cate->mAsk.AddTLV(_Tag_Msg_Media, record, sizeof record);
        mRsp.m_bPost = 0;
        auto done = std::make_shared<bool>(false);
        media->Cmd_Msg_Send_Media(
            [this, copy, i, kind, done](uint32_t status, uint32_t percent, const uint8_t*) {
                TD_LOG(" \n 上传图片中 status = %d, nProgress = %d \n ", status, percent);
                if (*done) {
                    CEngRspData none;
                    none.m_bPost = 0;
                    return none;
                }
                *done = true;
                if (status == 0 && percent == 100) {
                    CEngAskData next = copy;
                    next.AddInt(_Tag_Eg_Value, i + 1);
                    TD_LOG("\n living finish update one pic.\n");
                    return UpdatePicMsg(next, kind);
                }
                mRsp.Reset();
                mRsp.m_nStatus = kStatusPhotoFailed;
                return mRsp;
            });
        return mRsp;
    }
    if (i == 0) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusPhotoFailed;
        return mRsp;
    }
    TD_LOG(" \n 图片over处理指令 nEgValue = %d \n ", i);
    mRsp.Reset();
    mRsp.m_bPost = 0;
    if (kind == kPhoto_Show) {
        mAsk.Reset();
        mAsk.m_nCmd = copy.m_nCmd;
        mAsk.m_nSerial = copy.m_nSerial;
        mAsk.AddLargeInt(kHome_Tag_Person, copy.SeekLargeInt(kHome_Tag_Person));
        uint64_t parent = copy.SeekLargeInt(_Tag_Parent);
        mAsk.AddLargeInt(kHome_Tag_Land, parent ? parent : copy.SeekLargeInt(kHome_Tag_Land));
        for (int ok = copy.SeekTLV(_Tag_Msg_Media); ok; ok = copy.NextTLV())
            mAsk.AddTLV(_Tag_Media, copy.GetValue(), copy.GetTagLen());
        Ins_Resident_Ins_ActivityShow(Step_Plain());
        return mRsp;
    }
    Restore(copy);
    if (kind == kPhoto_Ask)
        Ins_Resident_Ins_Ask(Step_Plain());
    else if (kind == kPhoto_SetMsg)
        Ins_Resident_Ins_SetMessage(Step_Plain());
    else
        Ins_Resident_Ins_Inform(Step_Plain());
    return mRsp;
}
