// Messages sent through certificates: the pictures are stored as local media and uploaded
// one at a time by the messaging module; then the message goes out naming each picture by
// its media record instead of carrying its bytes.
#include <memory>
#include <string>

#include "engine/cate/honor/honor_main.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_seam.h"
#include "share/drive/drive_log.h"

namespace {

// The upload reports that the server already has the pictures.
constexpr uint32_t kHonor_Pictures_Known = 1187;

CEngMediaSender* Honor_Sender(CEngLooper* looper, CEngCate** cate) {
    *cate = looper->Get_Cate(0x0800);
    return dynamic_cast<CEngMediaSender*>(*cate);
}

// The picture items of the message body (tag 651 of the command).
std::vector<std::string> Honor_Items(CDriveTLV& command) {
    std::vector<std::string> out;
    uint32_t len = 0;
    const unsigned char* v = command.SeekData(_Tag_Data, &len);
    if (!v) return out;
    CDriveTLV body(v, static_cast<int>(len));
    for (int ok = body.SeekTLV(_Tag_Msg_Media); ok; ok = body.NextTLV())
        out.emplace_back(reinterpret_cast<const char*>(body.GetValue()), body.GetTagLen());
    return out;
}

}  // namespace

void CHonorMain::Cmd_Annual_Honor_Message() {
    CDriveTLV body;
    uint32_t len = 0;
    if (const unsigned char* v = mAsk.SeekData(_Tag_Data, &len)) {
        body.SetData(v, len);
        TD_LOG("honor message to %lld, body %u bytes",
               static_cast<long long>(mAsk.SeekLargeInt(kHonor_Tag_Holder)), len);
    }
    bool given = mAsk.SeekTLV(_Tag_Msg_Media) != 0;
    CEngCate* cate = nullptr;
    CEngMediaSender* media = Honor_Sender(m_pLooper, &cate);
    if (given && !media) {
        mRsp.m_nStatus = kStatusNoModule;
        return;
    }
    uint32_t count = 0;
    for (int ok = mAsk.SeekTLV(_Tag_Msg_Media); ok; ok = mAsk.NextTLV()) {
        uint8_t record[CEngMediaSender::kRecordSize] = {};
        if (!media->Insert_Media_Local(mAsk.GetValue(), mAsk.GetTagLen(), record)) continue;
        CDriveTLV pic(mAsk.GetValue(), static_cast<int>(mAsk.GetTagLen()));
        CDriveTLV item;
        item.AddTLV(_Tag_Msg_Media, record, sizeof record);
        item.AddString(kHonor_Tag_Md5, pic.SeekString(kHonor_Tag_Md5));
        body.AddTLV(_Tag_Msg_Media, item.GetBuf(), item.GetLen());
        TD_LOG("honor message picture item %u bytes", item.GetLen());
        ++count;
    }
    if (given && !count) {
        mRsp.m_nStatus = kStatusPhotoFailed;
        return;
    }
    body.AddInt(_Tag_Count, count);
    mAsk.DeleteTag(_Tag_Msg_Media);
    mAsk.DeleteTag(_Tag_Data);
    mAsk.AddTLV(_Tag_Data, body.GetBuf(), body.GetLen());
    if (!count) {
        Annual_Honor_Message(mAsk);
        return;
    }
    Analysis_MessageTLV_Photo(mAsk, std::make_shared<uint32_t>(0));
}

CEngRspData CHonorMain::Analysis_MessageTLV_Photo(CEngAskData command,
                                                  std::shared_ptr<uint32_t> counter) {
    CEngCate* cate = nullptr;
    CEngMediaSender* media = Honor_Sender(m_pLooper, &cate);
    if (!media) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusNoModule;
        return mRsp;
    }
    std::vector<std::string> items = Honor_Items(command);
    // The count that ends the loop is the number of items in the body, fixed now.
    uint32_t total = static_cast<uint32_t>(items.size());
    if (*counter >= total) return Annual_Honor_Message(command);
    const std::string& item = items[*counter];
    mRsp.m_bPost = 0;
    cate->mAsk.Reset();
    cate->mAsk.SetData(item.data(), static_cast<uint32_t>(item.size()));
    cate->mAsk.m_nSerial = command.m_nSerial;
    TD_LOG("honor message picture %u, %zu bytes", *counter, item.size());
    auto reported = std::make_shared<bool>(false);
    media->Cmd_Msg_Send_Media([this, command, counter, total, reported](
                                  uint32_t status, uint32_t percent, const uint8_t*) {
        TD_LOG("honor message upload status %u, %u%%", status, percent);
        if (*reported) {
            CEngRspData none;
            none.m_bPost = 0;
            return none;
        }
        *reported = true;
        if (status == kHonor_Pictures_Known) return Annual_Honor_Message(command);
        if (status != 0 || percent != 100) {
            mRsp.Reset();
            mRsp.m_nStatus = kStatusPhotoFailed;
            return mRsp;
        }
        ++*counter;
        if (*counter != total) return Analysis_MessageTLV_Photo(command, counter);
        return Annual_Honor_Message(command);
    });
    return mRsp;
}

CEngRspData CHonorMain::Annual_Honor_Message(const CEngAskData& command) {
    mAsk = command;
    uint32_t len = 0;
    mAsk.SeekData(_Tag_Data, &len);
    TD_LOG("honor message: target %lld code %lld role %u level %u room %lld body %u",
           static_cast<long long>(mAsk.SeekLargeInt(kHonor_Tag_Holder)),
           static_cast<long long>(mAsk.SeekLargeInt(_Tag_Code)), mAsk.SeekInt(_Tag_Role),
           mAsk.SeekInt(_Tag_Level), static_cast<long long>(mAsk.SeekLargeInt(_Tag_Room)), len);
    mRsp.Reset();
    Ins_Annual_Honor_Message([this](uint32_t status, CEngRetPacket*, void*) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        return mRsp;
    });
    return mRsp;
}
