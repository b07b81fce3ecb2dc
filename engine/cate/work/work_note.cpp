// Writing and acting on work diaries: entries, comments and replies, reviews, rewards, deletions
// and votes go to the server, which decides who may do what; and the user's notice and diary
// rights in a company, read from two organisation downloads.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/cate/work/work_main.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kNote_Head = 32;
constexpr uint32_t kNote_Max = 0xFFFF;
constexpr uint16_t kTagWork_Writer = 269;
constexpr uint16_t kTagWork_Replied = 672;
constexpr uint16_t kTagWork_Serial = 689;
constexpr uint16_t kTagWork_Manager = kTagWork_Role;  // 714
constexpr uint16_t kTagWork_Notice_Mode = 810;
constexpr uint16_t kTagWork_Diary_Mode = 809;
constexpr uint32_t kDown_Rights = kDown_One_Employee | kDown_Values;  // 72
constexpr uint8_t kNote_Lesson_Type = 3;

template <class T>
void Note_Put(std::vector<uint8_t>& p, uint32_t o, T v) {
    std::memcpy(p.data() + o, &v, sizeof v);
}

template <class T>
T Note_Get(const uint8_t* p, uint32_t o) {
    T v;
    std::memcpy(&v, p + o, sizeof v);
    return v;
}

}  // namespace

bool CWorkMain::Note_Fits(size_t text) {
    // The note's length is a 16-bit field: a longer note would reach the server cut short.
    if (text + kNote_Head <= kNote_Max) return true;
    TD_LOG("** 简报内容过长: %d", static_cast<int>(text));
    mRsp.Reset();
    mRsp.m_nStatus = kStatusFailed;
    return false;
}

void CWorkMain::Cmd_Work_Diary_Submit() {
    uint32_t lesson = mAsk.SeekInt(kTagWork_Type);
    uint32_t count = mAsk.SeekInt(kTagWork_Count);
    uint32_t n = 0;
    const unsigned char* v = mAsk.SeekData(kTagWork_Item, &n);
    std::string text = v && n ? std::string(reinterpret_cast<const char*>(v), n) : std::string();
    if (!text.empty()) {
        TD_LOG("** 简报内容： %s, nLenStr = %d", text.c_str(), static_cast<int>(text.size()));
        mAsk.DeleteTag(kTagWork_Item);
    }
    if (!Note_Fits(text.size())) return;
    std::vector<uint8_t> note(kNote_Head + text.size());
    Note_Put<uint32_t>(note, 0, lesson);
    Note_Put<uint32_t>(note, 4, count & 0xFFFFFFu);
    Note_Put<uint16_t>(note, 20, static_cast<uint16_t>(note.size()));
    note[22] = lesson ? kNote_Lesson_Type : 0;
    std::memcpy(note.data() + kNote_Head, text.data(), text.size());
    mAsk.AddTLV(kTagWork_Item, note.data(), static_cast<uint32_t>(note.size()));
    Ins_Work_Diary_Submit([this](uint32_t, CEngRetPacket* ret, void*) {
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Diary_Note() {
    uint8_t flag = mAsk.SeekChar(kTagWork_Flag);
    uint32_t serial = mAsk.SeekInt(kTagWork_Serial);
    uint64_t writer = mAsk.SeekLargeInt(kTagWork_Writer);
    uint64_t replied = mAsk.SeekLargeInt(kTagWork_Replied);
    mAsk.DeleteTag(kTagWork_Writer);
    mAsk.DeleteTag(kTagWork_Replied);
    uint32_t n = 0;
    const unsigned char* v = mAsk.SeekData(kTagWork_Text, &n);
    std::string text = v ? std::string(reinterpret_cast<const char*>(v), n) : std::string();
    mAsk.DeleteTag(kTagWork_Text);
    TD_LOG(replied ? "** nFlag = %d, 回复简报内容：%s" : "** nFlag = %d, 评论简报内容：%s",
           static_cast<int>(flag), text.c_str());
    if (!Note_Fits(text.size())) return;
    std::vector<uint8_t> note(kNote_Head + text.size());
    Note_Put<uint64_t>(note, 0, writer);
    Note_Put<uint64_t>(note, 8, replied);
    Note_Put<uint16_t>(note, 18, static_cast<uint16_t>(serial));
    Note_Put<uint16_t>(note, 20, static_cast<uint16_t>(note.size()));
    std::memcpy(note.data() + kNote_Head, text.data(), text.size());
    mAsk.AddTLV(kTagWork_Item, note.data(), static_cast<uint32_t>(note.size()));
    Ins_Work_Diary_Note([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0) TD_LOG("** 简报评论、回复成功");
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Diary_Check() {
    uint32_t n = 0;
    const unsigned char* v = mAsk.SeekData(kTagWork_Text, &n);
    std::string text = v ? std::string(reinterpret_cast<const char*>(v), n) : std::string();
    mAsk.DeleteTag(kTagWork_Text);
    v = mAsk.SeekData(kTagWork_Item, &n);
    if (v && n) {
        TD_LOG("** check submit MemoLen = %d", static_cast<int>(n));
        std::vector<uint8_t> head(kNote_Head);
        std::memcpy(head.data(), v, n < kNote_Head ? n : kNote_Head);
        mAsk.DeleteTag(kTagWork_Item);
        // A header too short for itself still sends its own 32 bytes, with that length.
        uint16_t len = Note_Get<uint16_t>(head.data(), 20);
        if (len < kNote_Head) {
            len = kNote_Head;
            Note_Put<uint16_t>(head, 20, len);
        }
        std::vector<uint8_t> note(len);
        std::memcpy(note.data(), head.data(), kNote_Head);
        std::memcpy(note.data() + kNote_Head, text.data(),
                    std::min<size_t>(text.size(), len - kNote_Head));
        mAsk.AddTLV(kTagWork_Item, note.data(), static_cast<uint32_t>(note.size()));
    }
    Cmd_Work_Diary_Plain(&CWorkServer::Ins_Work_Diary_Check);
}

void CWorkMain::Cmd_Work_Diary_Plain(uint32_t (CWorkServer::*ins)(const CEngRspHandler&)) {
    (this->*ins)([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Dairy_NoteManage() {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
    for (uint16_t tag : {kTagWork_Employee, kTagWork_Get_Type, kTagWork_Mode}) mAsk.DeleteTag(tag);
    mAsk.AddLargeInt(kTagWork_Employee, m_pLooper->Code());
    mAsk.AddInt(kTagWork_Get_Type, kWork_Server);
    mAsk.AddInt(kTagWork_Mode, kDown_Rights);
    CEngAskData kept = mAsk;
    Work_Download_FromServer(
        [this, kept, company](uint32_t status, CEngRetPacket* ret, void*) {
            if (status != 0 || !ret) return mRsp;
            mAsk = kept;
            uint32_t n = 0;
            const unsigned char* me = ret->SeekData(kTagWork_Employee, &n);
            uint32_t word = me && n >= 12 ? Note_Get<uint32_t>(me, 8) : 0;
            uint32_t branch = me && n >= 28 ? Note_Get<uint32_t>(me, 24) : 0;
            mRsp.AddChar(kTagWork_Manager, ((word >> 9) & 7) == 6 ? 1 : 0);
            for (int ok = ret->SeekTLV(kTagWork_Branch_Alt); ok; ok = ret->NextTLV()) {
                uint32_t number = 0;
                uint32_t len = ret->GetTagLen();
                std::memcpy(&number, ret->GetValue(), len < 4 ? len : 4);
                mRsp.AddInt(kTagWork_Branch_Alt, number);
            }
            mRsp.AddLargeInt(kTagWork_Company, company);
            mRsp.AddInt(kTagWork_Branch, branch);
            CEngRspData sofar = mRsp;
            Pending();
            mAsk.DeleteTag(kTagWork_Mode);
            mAsk.AddInt(kTagWork_Mode, kDown_One_Branch);
            mAsk.DeleteTag(kTagWork_Branch);
            mAsk.AddInt(kTagWork_Branch, branch);
            Work_Download_FromServer(
                [this, sofar](uint32_t st, CEngRetPacket* r, void*) {
                    mRsp = sofar;
                    mRsp.m_nStatus = st;
                    mRsp.m_bPost = 1;
                    uint32_t len = 0;
                    const unsigned char* b =
                        st == 0 && r ? r->SeekData(kTagWork_Branch, &len) : nullptr;
                    if (st != 0) return mRsp;
                    uint32_t w = b && len >= 28 ? Note_Get<uint32_t>(b, 24) : 0;
                    mRsp.AddChar(kTagWork_Notice_Mode, (w >> 20) & 3);
                    mRsp.AddChar(kTagWork_Diary_Mode, (w >> 16) & 3);
                    return mRsp;
                },
                false);
            return mRsp;
        },
        false);
}
