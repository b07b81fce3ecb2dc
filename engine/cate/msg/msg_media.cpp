// Media of messages: kept in the shared media store by digest, uploaded before the message
// and downloaded for the client part by part, one chunk per stored task.
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/gable/gable_media.h"
#include "engine/gable/gable_task.h"
#include "engine/grive/grive_media.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_task.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_task.h"
#include "share/drive/drive_crypto.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint8_t kNoPart = 100;
constexpr uint32_t kTaskData = 256;

uint32_t Part_State(const Media_Key& k, int part) {
    return (k.nBits >> (part * 2)) & 3u;
}
uint32_t Tag_Class(const Media_Key& k) {
    return (k.nBits >> 6) & 0x1F;
}
uint32_t Len_Of(const Media_Part& p) {
    return p.nState >> 2;
}

Media_Key Key_From(const uint8_t* tag) {
    Media_Key k;
    std::memcpy(&k, tag, sizeof k);
    return k;
}

// The code of receiver i's copy: i microseconds after receiver 0's, carried into seconds.
uint64_t Code_Plus(uint64_t code, uint32_t i) {
    uint64_t sec = code & 0xFFFFFFFFu;
    uint64_t us = ((code >> 32) & 0xFFFFF) + i;
    sec += us / 1000000;
    us %= 1000000;
    return (code & ~0xFFFFFFFFFFFFFull) | sec | (us << 32);
}

std::vector<uint64_t> Receivers(CDriveTLV& data) {
    std::vector<uint64_t> out;
    uint32_t n = 0;
    const unsigned char* v = data.SeekData(kTagMsg_Targets, &n);
    for (uint32_t i = 0; v && i + 8 <= n; i += 8) {
        uint64_t c;
        std::memcpy(&c, v + i, 8);
        out.push_back(c);
    }
    return out;
}

uint32_t Task_Part(const Cecord_Task& t) {
    return (t.nWord >> 8) & 0xFF;
}
Cecord_Task New_Task(uint64_t code, uint32_t part, uint32_t cmd) {
    Cecord_Task t{};
    t.nCode = code;
    t.nWord = 1u | (part << 8) | (cmd << 16);
    t.nFieldB = kChunk;
    return t;
}
// The task's data as a TLV view over its 256 bytes.
CDriveTLV Task_Data(const Cecord_Task& t) {
    return CDriveTLV(t.aData, kTaskData);
}
// False when the data does not fit the task record.
bool Put_Task_Data(Cecord_Task& t, const CDriveTLV& data) {
    if (data.GetLen() > kTaskData) return false;
    std::memset(t.aData, 0, kTaskData);
    std::memcpy(t.aData, data.GetBuf(), data.GetLen());
    return true;
}

bool Read_Task(CDriveTLV& cmd, Cecord_Task& t) {
    uint32_t n = 0;
    const unsigned char* v = cmd.SeekData(kTagMsg_Record, &n);
    if (!v || n != sizeof t) return false;
    std::memcpy(&t, v, sizeof t);
    return true;
}

bool Task_Digest(CDriveTLV& data, uint8_t digest[16]) {
    uint32_t n = 0;
    const unsigned char* v = data.SeekData(kTagMsg_Md5, &n);
    if (!v || n != 16) return false;
    std::memcpy(digest, v, 16);
    return true;
}

bool File_Size(const std::string& full, uint64_t& size) {
    struct stat st;
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The part whose bytes the digest names: the raw data when the media has it, else the normal.
int Main_Part(const Media_Key& k) {
    if (Part_State(k, 2) || Tag_Class(k) == kMediaVideo) return 2;
    return Part_State(k, 1) ? 1 : 0;
}

}  // namespace

void Msg_Tag_Digest(const uint8_t tag[32], uint8_t digest[16]) {
    uint64_t code;
    std::memcpy(&code, tag, 8);
    digest[0] = static_cast<uint8_t>(code >> 18);
    digest[1] = static_cast<uint8_t>(code >> 26);
    std::memcpy(digest + 2, tag + 18, 14);
}

bool Msg_Parse_Md5(const char* text, uint32_t len, uint8_t digest[16]) {
    if (!text || len != 32) return false;
    for (int i = 0; i < 16; ++i) {
        int h = Hex(text[2 * i]), l = Hex(text[2 * i + 1]);
        if (h < 0 || l < 0) return false;
        digest[i] = static_cast<uint8_t>(h << 4 | l);
    }
    return true;
}

std::string Msg_Md5_Name(const uint8_t digest[16]) {
    static const char* kHex = "0123456789abcdef";
    std::string s(32, '0');
    for (int i = 0; i < 16; ++i) {
        s[2 * i] = kHex[digest[i] >> 4];
        s[2 * i + 1] = kHex[digest[i] & 15];
    }
    return s;
}

std::string Msg_Video_File(const uint8_t digest[16]) {
    std::string name = Engine_Get_VideoPath(1) + "/" + Msg_Md5_Name(digest);
    if (g_nEngineMode == 4) name += ".mp4";
    return name;
}

int CMsgMain::Insert_Media_Local(CDriveTLV& tlv, uint8_t tagOut[32]) {
    const char* text = tlv.SeekString(kTagMsg_Md5);
    uint8_t d[16];
    if (!Msg_Parse_Md5(text, static_cast<uint32_t>(std::strlen(text)), d)) {
        TD_LOG("错误：发送消息，传入的tag_md5为空，或者长度不足32");
        return 0;
    }
    uint32_t cls = tlv.SeekInt(kTagMsg_MediaClass) & 0x1F;
    Media_Key k{};
    uint64_t own = Looper()->Code();
    k.nCode = (own & ~(0xFFFFull << 18)) | (uint64_t{d[0]} << 18) | (uint64_t{d[1]} << 26);
    uint16_t bits = 0;
    if (tlv.SeekTLV(kTagMsg_Thumb)) bits |= 1;
    if (tlv.SeekTLV(kTagMsg_Normal)) bits |= 1 << 2;
    if (tlv.SeekTLV(kTagMsg_Raw) || cls == kMediaVideo) bits |= 1 << 4;
    bits |= static_cast<uint16_t>(cls << 6);
    bits |= static_cast<uint16_t>((tlv.SeekInt(kTagMsg_MediaSub) & 0x1F) << 11);
    k.nBits = bits;
    k.nField1 = static_cast<uint16_t>(tlv.SeekInt(kTagMsg_Duration));
    k.nField2 = tlv.SeekInt(kTagMsg_Size);
    k.nField3 = static_cast<uint8_t>(tlv.SeekInt(kTagMsg_Height));
    k.nField4 = static_cast<uint8_t>(tlv.SeekInt(kTagMsg_Width));
    std::memcpy(k.aMd5Mid, d + 2, 6);
    std::memcpy(k.aMd5Tail, d + 8, 8);

    GTD_Media_Lock lock;
    GTDMedia* m = lock.Media();
    if (!m) return 0;
    if (!m->Find_Media(d)) {
        TD_LOG("本地无此md5的图片,上传前先保存下来\n");
        if (!m->Insert_Media(k.nCode, d)) return 0;
        Cecord_Media& r = m->Current()->Cur();
        r.nFlag = (r.nFlag & ~(0x3FFu << 2)) | ((cls & 0x1F) << 7) |
                  ((tlv.SeekInt(kTagMsg_MediaSub) & 0x1F) << 2) | (1u << 17);
        m->Current()->Save(1, 0);
    }
    const uint16_t dataTags[kParts] = {kTagMsg_Thumb, kTagMsg_Normal, kTagMsg_Raw};
    for (int part = 0; part < kParts; ++part) {
        uint32_t n = 0;
        const unsigned char* v = tlv.SeekData(dataTags[part], &n);
        if (!v || !n) continue;
        Media_Part* p = Gable_Media::Part(m->Current()->Cur(), part);
        if (p && (p->nState & 3) == 0) m->Current()->Set_Data(v, n, part);
        tlv.DeleteTag(dataTags[part]);
    }
    std::memcpy(tagOut, &k, 32);
    return 1;
}

void CMsgMain::Next_Chunk(const Cecord_Task& done, const Cecord_Task& next, uint32_t cmd) {
    // Every write of the task store is a sync: the stored task moves on only every few
    // chunks, and between those the next chunk goes out at once while it stays running.
    constexpr uint32_t kCheckpointChunks = 16;
    if ((next.nFieldA / kChunk) % kCheckpointChunks == 0 || !Looper()->m_pTask) {
        if (Looper()->m_pTask) Looper()->m_pTask->Finish_Task(done);
        Queue_Task(next);
        return;
    }
    CDriveTLV t;
    t.AddTLV(kTagMsg_Record, &next, sizeof next);
    Looper()->Post_Cmd_TLV(cmd, &t);
}

void CMsgMain::Queue_Task(const Cecord_Task& task) {
    // Storing a task asks the task runner for it at once: the next chunk goes out now.
    if (Looper()->m_pTask) Looper()->m_pTask->Insert_Task(task);
}

void CMsgMain::Continue_Messages(const CDriveTLV& dataIn, uint64_t msgCode, uint8_t mode,
                                 uint32_t status, int percent, bool withPercent) {
    CDriveTLV data(dataIn);
    std::vector<uint64_t> rs = Receivers(data);
    uint8_t circle = data.SeekChar(kTagMsg_Circle);
    uint8_t step = data.SeekChar(kTagMsg_Step);
    bool none = rs.empty();
    if (none) rs.push_back(0);
    for (uint32_t i = 0; i < rs.size(); ++i) {
        uint64_t code = Code_Plus(msgCode, i);
        if (mode) {
            CDriveTLV t;
            t.AddLargeInt(kTagMsg_MsgCode, code);
            if (!none) t.AddLargeInt(kTagMsg_Targets, rs[i]);
            t.AddChar(kTagMsg_Circle, circle);
            t.AddChar(kTagMsg_Step, step);
            t.AddChar(kTagMsg_Mode, mode);
            Looper()->Post_Cmd_TLV(_Cmd_Msg_Resend, &t);
        }
        CDriveTLV e;
        if (withPercent) e.AddInt(kTagMsg_Percent, static_cast<uint32_t>(percent));
        e.AddLargeInt(kTagMsg_MsgCode, code);
        e.AddLargeInt(kTagMsg_Conversation, rs[i]);
        e.AddChar(kTagMsg_Circle, circle);
        e.AddInt(kTagMsg_Status, status);
        Looper()->Msg_Notify(kNotify_Media_Progress, &e);
    }
}

void CMsgMain::Set_Progress(uint64_t conversation, uint64_t code, uint8_t circle, uint64_t related,
                            int percent) {
    GTDMessage* store = Store();
    std::vector<uint8_t> rec;
    TD_LOG("更新进度，target:%llu,msgCode:%llu", static_cast<unsigned long long>(conversation),
           static_cast<unsigned long long>(code));
    if (!store || !store->Read_Cessage(circle, conversation, code, related, rec) ||
        rec.size() < kCessage_Head) {
        TD_LOG("错误：找不到原来的消息来更新进度");
        return;
    }
    uint64_t flag;
    std::memcpy(&flag, rec.data() + 8, 8);
    flag = (flag & ~kFlagProgress) | (uint64_t(percent & 0x7F) << kProgressShift);
    std::memcpy(rec.data() + 8, &flag, 8);
    std::unique_ptr<TDMsg> p(store->New_Msg(rec.data(), static_cast<uint32_t>(rec.size())));
    if (p && p->updateMsg(1))
        store->Msg_Notify(kNotify_Chat, rec.data(), static_cast<uint32_t>(rec.size()), 0);
}

void CMsgMain::Cmd_Msg_Set_Media() {
    uint32_t n = 0;
    const unsigned char* tag = mAsk.SeekData(kTagMsg_Media, &n);
    if (!tag || n != 32) {
        TD_LOG("错误：_Tag_Msg_Media 是空的");
        return;
    }
    uint64_t msgCode = mAsk.SeekLargeInt(kTagMsg_Code);
    auto cmd = std::make_shared<CDriveTLV>(mAsk);
    if (!mAsk.SeekTLV(kTagMsg_Code)) {
        uint8_t local[32];
        if (!Insert_Media_Local(*cmd, local)) {
            mRsp.m_nStatus = kStatusNoMediaTag;
            return;
        }
    }
    Ins_Msg_Set_Media([this, cmd, msgCode](uint32_t status, CEngRetPacket* ret, void*) {
        uint32_t len = 0;
        const unsigned char* v = cmd->SeekData(kTagMsg_Media, &len);
        if (status != 0 || !v || len != 32) {
            TD_LOG("错误：Ins_Msg_Set_Media失败,status:%d", static_cast<int>(status));
            Continue_Messages(*cmd, msgCode, 2, status ? status : uint32_t{kStatusFailed}, 0,
                              false);
            mRsp.m_nStatus = status;
            return mRsp;
        }
        Media_Key local = Key_From(v);
        const unsigned char* s = ret ? ret->SeekData(kTagMsg_Media, &len) : nullptr;
        bool server = s && len == 32;
        Media_Key held = server ? Key_From(s) : Media_Key{};
        Cecord_Task task = New_Task(local.nCode, kNoPart, _Cmd_Msg_Set_Append);
        CDriveTLV data;
        data.AddLargeInt(kTagMsg_Code, msgCode);
        uint32_t rn = 0;
        if (const unsigned char* r = cmd->SeekData(kTagMsg_Targets, &rn); r && rn)
            data.AddTLV(kTagMsg_Targets, r, rn);
        data.AddChar(kTagMsg_Circle, cmd->SeekChar(kTagMsg_Circle));
        data.AddChar(kTagMsg_Step, cmd->SeekChar(kTagMsg_Step));
        uint8_t d[16];
        Msg_Tag_Digest(v, d);
        data.AddTLV(kTagMsg_Md5, d, 16);
        for (int part = 0; part < kParts; ++part) {
            bool want = server ? Part_State(local, part) == 1 && !(Part_State(held, part) & 2)
                               : Part_State(local, part) != 0;
            if (want) {
                task.nWord = (task.nWord & ~0xFF00u) | (uint32_t(part) << 8);
                break;
            }
        }
        if (Task_Part(task) == kNoPart) {
            TD_LOG("错误：后台已经包含此多媒体数据不需要传");
            Continue_Messages(*cmd, msgCode, 1, 0, 100, true);
        } else if (!Put_Task_Data(task, data)) {
            TD_LOG("错误：任务数据太长，nLen=%u", data.GetLen());
            Continue_Messages(*cmd, msgCode, 2, kStatusFailed, 0, false);
        } else {
            TD_LOG("插入任务：mTask.nType = %d", static_cast<int>(Task_Part(task)));
            Queue_Task(task);
        }
        mRsp.m_nStatus = status;
        return mRsp;
    });
}

uint32_t CMsgMain::Read_Chunk(const uint8_t d[16], uint32_t part, uint32_t start, uint32_t& end,
                              Media_Key& k, uint32_t lens[3], std::vector<uint8_t>& chunk) {
    GTD_Media_Lock lock;
    GTDMedia* m = lock.Media();
    if (!m || !m->Find_Media(d)) {
        TD_LOG("错误：找不到对应此 md5 的图片数据！");
        return kStatusMediaMissing;
    }
    Gable_Media* t = m->Current();
    t->Read_Extend();
    Cecord_Media& r = t->Cur();
    uint32_t cls = (r.nFlag >> 7) & 0x1F;
    k = Media_Key{};
    for (int p = 0; p < kParts; ++p) {
        Media_Part* mp = Gable_Media::Part(r, p);
        lens[p] = Len_Of(*mp);
        k.nBits = static_cast<uint16_t>(k.nBits | ((mp->nState & 3) << (2 * p)));
    }
    k.nBits = static_cast<uint16_t>(k.nBits | (cls << 6) | (((r.nFlag >> 2) & 0x1F) << 11));
    std::memcpy(k.aMd5Mid, d + 2, 6);
    std::memcpy(k.aMd5Tail, d + 8, 8);
    if (cls == kMediaVideo) {
        std::string rel = Msg_Video_File(d);
        uint64_t size = 0;
        if (!File_Size(Drive_Full_Path(rel), size)) {
            TD_LOG("错误：视频文件不存在，path=%s", rel.c_str());
            return kStatusVideoMissing;
        }
        lens[2] = static_cast<uint32_t>(std::min<uint64_t>(size, kMaxPart));
    }
    end = std::min(end, lens[part]);
    if (start >= end) return kStatusFailed;
    // Only this chunk's range is read, from the file or from the pool.
    chunk.resize(end - start);
    if (cls == kMediaVideo && part == 2) {
        CDriveFile f(Msg_Video_File(d), false);
        uint32_t got = f.IsOpen() ? f.Read(start, chunk.data(), end - start) : 0;
        if (got != end - start) {
            TD_LOG("错误：读取视频文件错误");
            return kStatusVideoUnreadable;
        }
        return 0;
    }
    Media_Part* mp = Gable_Media::Part(r, static_cast<int>(part));
    uint32_t got =
        mp->nAddr ? t->Cell()->Read_Pool(chunk.data(), mp->nAddr, end - start, start) : 0;
    if (got != end - start) {
        TD_LOG("错误:找不到要发送的数据源");
        return kStatusMediaMissing;
    }
    return 0;
}

void CMsgMain::Upload_Failed(const Cecord_Task& task, uint32_t code) {
    if (Looper()->m_pTask) Looper()->m_pTask->Finish_Task(task);
    CDriveTLV data = Task_Data(task);
    Continue_Messages(data, data.SeekLargeInt(kTagMsg_Code), 2, code, 0, false);
}

void CMsgMain::Cmd_Msg_Set_Append() {
    Cecord_Task task;
    if (!Read_Task(mAsk, task)) {
        TD_LOG("错误：Cmd_Msg_Set_Append指令没有task数据");
        return;
    }
    CDriveTLV data = Task_Data(task);
    uint8_t d[16];
    uint32_t part = Task_Part(task);
    if (!Task_Digest(data, d) || part >= kParts) {
        Upload_Failed(task, kStatusMediaMissing);
        return;
    }
    Media_Key k{};
    uint32_t lens[kParts] = {};
    std::vector<uint8_t> chunk;
    uint32_t start = task.nFieldA, end = task.nFieldB, total = 0;
    if (uint32_t failed = Read_Chunk(d, part, start, end, k, lens, chunk)) {
        Upload_Failed(task, failed);
        return;
    }
    k.nCode = task.nCode;
    total = lens[part];
    task.nFieldB = end;
    task.nFieldC = total;
    uint32_t serial = mAsk.m_nSerial;
    mAsk.Clear();
    mAsk.m_nSerial = serial;
    mAsk.AddTLV(kTagMsg_Media, &k, 32);
    mAsk.AddInt(kTagMsg_ChunkStart, start);
    mAsk.AddInt(kTagMsg_ChunkEnd, end);
    mAsk.AddInt(kTagMsg_ChunkTotal, total);
    mAsk.AddTLV(kTagMsg_Record, chunk.data(), static_cast<uint32_t>(chunk.size()));
    mAsk.AddInt(kTagMsg_Part, part);
    std::array<uint32_t, kParts> sizes{lens[0], lens[1], lens[2]};
    Ins_Msg_Set_Append([this, task, sizes](uint32_t status, CEngRetPacket*, void*) {
        CDriveTLV data = Task_Data(task);
        uint64_t msgCode = data.SeekLargeInt(kTagMsg_Code);
        uint32_t part = Task_Part(task);
        GTDTask* tasks = Looper()->m_pTask;
        if (status != 0) {
            if (tasks) tasks->Finish_Task(task);
            TD_LOG("错误：发送失败 nStatus = 0x%x\n", status);
            Continue_Messages(data, msgCode, 2, status, 0, true);
            return mRsp;
        }
        uint32_t end = task.nFieldB, total = task.nFieldC;
        uint64_t done = end, all = uint64_t{sizes[0]} + sizes[1] + sizes[2];
        for (uint32_t p = 0; p < part; ++p) done += sizes[p];
        if (end < total) {
            Cecord_Task next = task;
            next.nWord &= ~(2u | 0xF8u);
            next.nFieldA = end;
            next.nFieldB = std::min(end + kChunk, total);
            Next_Chunk(task, next, _Cmd_Msg_Set_Append);
        } else {
            if (tasks) tasks->Finish_Task(task);
            for (uint32_t p = part + 1; p < kParts; ++p) {
                if (sizes[p] == 0) {
                    TD_LOG("没有对应的type数据，type:%d", static_cast<int>(p));
                    continue;
                }
                Cecord_Task next = task;
                next.nWord = (task.nWord & ~(0xFF00u | 2u | 0xF8u)) | (p << 8);
                next.nFieldA = 0;
                next.nFieldB = kChunk;
                next.nFieldC = sizes[p];
                Queue_Task(next);
                break;
            }
        }
        int percent = all ? static_cast<int>(static_cast<double>(done) * 100 / all) : 100;
        if (percent > 100) percent = 100;
        TD_LOG("提示：Cmd_Msg_Set_Append，thumb=%u,media=%u,raw=%u,type=%u,progress=%d", sizes[0],
               sizes[1], sizes[2], part, percent);
        std::vector<uint64_t> rs = Receivers(data);
        uint8_t circle = data.SeekChar(kTagMsg_Circle);
        for (uint32_t i = 0; i < rs.size(); ++i)
            Set_Progress(rs[i], Code_Plus(msgCode, i), circle, 0, percent);
        if (percent == 100) TD_LOG("发送完Media，开始发送原先的本地消息");
        Continue_Messages(data, msgCode, percent == 100 ? 1 : 0, 0, percent, true);
        return mRsp;
    });
}

int CMsgMain::Insert_Media_Local(const uint8_t* picture, uint32_t len, uint8_t* record) {
    if (!picture || !len || !record || len > static_cast<uint32_t>(INT32_MAX)) return 0;
    CDriveTLV tlv(picture, static_cast<int>(len));
    return Insert_Media_Local(tlv, record);
}

void CMsgMain::Cmd_Msg_Send_Media(const CEngMediaProgress& progress) {
    uint32_t n = 0;
    const unsigned char* v = mAsk.SeekData(kTagMsg_Media, &n);
    if (!v || n != 32) {
        progress(kStatusNoMediaTag, 0, nullptr);
        return;
    }
    auto request = std::make_shared<CEngAskData>(mAsk);
    Ins_Msg_Set_Media([this, request, progress](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0) return progress(status, 0, nullptr);
        uint32_t len = 0;
        const unsigned char* v = request->SeekData(kTagMsg_Media, &len);
        Media_Key local = Key_From(v);
        const unsigned char* s = ret ? ret->SeekData(kTagMsg_Media, &len) : nullptr;
        Media_Key held = s && len == 32 ? Key_From(s) : Media_Key{};
        for (uint32_t part = 0; part < kParts; ++part)
            if (Part_State(local, static_cast<int>(part)) == 1 &&
                !(Part_State(held, static_cast<int>(part)) & 2))
                return Append_Media(0, kChunk, part, request, progress);
        return progress(0, 100, v);
    });
}

CEngRspData CMsgMain::Append_Media(uint32_t start, uint32_t end, uint32_t part,
                                   const std::shared_ptr<CEngAskData>& request,
                                   const CEngMediaProgress& progress) {
    uint32_t n = 0;
    const unsigned char* v = request->SeekData(kTagMsg_Media, &n);
    if (!v || n != 32) return progress(kStatusMediaMissing, 0, nullptr);
    uint8_t d[16];
    Msg_Tag_Digest(v, d);
    Media_Key k{};
    uint32_t lens[kParts] = {};
    std::vector<uint8_t> chunk;
    if (uint32_t failed = Read_Chunk(d, part, start, end, k, lens, chunk))
        return progress(failed, 0, nullptr);
    mAsk.Clear();
    mAsk.m_nSerial = request->m_nSerial;
    mAsk.AddTLV(kTagMsg_Media, v, 32);
    mAsk.AddInt(kTagMsg_ChunkStart, start);
    mAsk.AddInt(kTagMsg_ChunkEnd, end);
    mAsk.AddInt(kTagMsg_ChunkTotal, lens[part]);
    mAsk.AddTLV(kTagMsg_Record, chunk.data(), static_cast<uint32_t>(chunk.size()));
    mAsk.AddInt(kTagMsg_Part, part);
    std::array<uint32_t, kParts> sizes{lens[0], lens[1], lens[2]};
    // A request that cannot go out answers at once, inside the send: that answer is ours.
    auto early = std::make_shared<std::optional<CEngRspData>>();
    auto sending = std::make_shared<bool>(true);
    Ins_Msg_Set_Append([this, end, part, sizes, request, progress, early, sending](
                           uint32_t status, CEngRetPacket*, void*) {
        CEngRspData out = Append_Answer(status, end, part, sizes, request, progress);
        if (*sending) *early = out;
        return out;
    });
    *sending = false;
    if (*early) return **early;
    return mRsp;
}

CEngRspData CMsgMain::Append_Answer(uint32_t status, uint32_t end, uint32_t part,
                                    const std::array<uint32_t, 3>& sizes,
                                    const std::shared_ptr<CEngAskData>& request,
                                    const CEngMediaProgress& progress) {
    if (status != 0) return progress(status, 0, nullptr);
    uint64_t done = end, all = uint64_t{sizes[0]} + sizes[1] + sizes[2];
    for (uint32_t p = 0; p < part; ++p) done += sizes[p];
    if (all == 0 || done >= all) {
        uint32_t n = 0;
        return progress(0, 100, request->SeekData(kTagMsg_Media, &n));
    }
    // The next chunk goes out on this answer, not on a later tick.
    if (end < sizes[part]) return Append_Media(end, end + kChunk, part, request, progress);
    uint32_t next = part + 1;
    while (next < kParts - 1 && sizes[next] == 0) ++next;
    return Append_Media(0, kChunk, next, request, progress);
}

void CMsgMain::Cmd_Msg_Get_Media() {
    uint32_t n = 0;
    const unsigned char* tag = mAsk.SeekData(kTagMsg_Media, &n);
    if (!tag || n < 32) {
        TD_LOG("错误：Cmd_Msg_Get_Media指令缺少_Tag_Msg_Media数据");
        mRsp.m_nStatus = kStatusNoMediaTag;
        return;
    }
    Media_Key k = Key_From(tag);
    uint32_t part = mAsk.SeekChar(kTagMsg_Part);
    if (part >= kParts) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    uint8_t d[16];
    Msg_Tag_Digest(tag, d);
    uint64_t msgCode = mAsk.SeekLargeInt(kTagMsg_MsgCode);
    uint64_t conv = mAsk.SeekLargeInt(kTagMsg_Conversation);
    uint8_t circle = mAsk.SeekChar(kTagMsg_Circle);
    uint64_t related = mAsk.SeekLargeInt(kTagMsg_Related);
    uint32_t partial = 0, have = 0;
    std::vector<uint8_t> bytes;
    bool video = Tag_Class(k) == kMediaVideo && part == 2;
    {
        GTD_Media_Lock lock;
        GTDMedia* m = lock.Media();
        if (!m) {
            mRsp.m_nStatus = kStatusFailed;
            return;
        }
        have = m->Get_Media(&k, static_cast<int>(part), &partial);
        if (have && !video) {
            const auto& buf = m->Current()->Buffer();
            bytes.assign(buf.begin(), buf.begin() + std::min<size_t>(have, buf.size()));
            m->Current()->Free_Buffer();
        }
        if (video && m->Find_Media_Code(&k)) {
            Media_Part* mp = Gable_Media::Part(m->Current()->Cur(), 2);
            have = (mp->nState & 3) == 1 ? Len_Of(*mp) : 0;
            partial = (mp->nState & 3) == 2 ? Len_Of(*mp) : 0;
        }
    }
    if (have) {
        TD_LOG("提示：本地存在此多媒体，返回数据给UI，nType=%u", part);
        if (video) {
            uint64_t size = 0;
            std::string full = Drive_Full_Path(Msg_Video_File(d));
            if (!File_Size(full, size)) {
                TD_LOG("错误：Cmd_Msg_Get_Media，本地不存在视频");
                return;
            }
            mRsp.AddString(kTagMsg_Path, full.c_str());
        } else {
            mRsp.AddTLV(kTagMsg_Record, bytes.data(), static_cast<uint32_t>(bytes.size()));
            if (circle == 0 && part == 0) Set_Progress(conv, msgCode, 0, related, 100);
        }
        mRsp.m_nStatus = 1;
        return;
    }
    TD_LOG("提示：本地查询没有对应media，后台下载,nMsgCode=%llu,nType=%u",
           static_cast<unsigned long long>(msgCode), part);
    Cecord_Task task = New_Task(k.nCode, part, _Cmd_Msg_Get_Down);
    task.nFieldA = partial;
    task.nFieldB = partial + kChunk;
    CDriveTLV data;
    data.AddLargeInt(kTagMsg_MsgCode, msgCode);
    data.AddLargeInt(kTagMsg_Targets, conv);
    data.AddChar(kTagMsg_Circle, circle);
    data.AddLargeInt(kTagMsg_Related, related);
    uint32_t itemLen = 0;
    if (const unsigned char* item = mAsk.SeekData(kTagMsg_Ext, &itemLen); item && itemLen)
        data.AddTLV(kTagMsg_Ext, item, itemLen);
    data.AddInt(kTagMsg_Kind, Tag_Class(k));
    data.AddInt(kTagMsg_Part, (k.nBits >> 11) & 0x1F);
    data.AddChar(kTagMsg_Flag, static_cast<uint8_t>(Main_Part(k)));
    data.AddTLV(kTagMsg_Md5, d, 16);
    if (!Put_Task_Data(task, data)) {
        TD_LOG("错误：下载任务数据太长，nLen=%u", data.GetLen());
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    Queue_Task(task);
}

void CMsgMain::Download_Failed(const Cecord_Task& task, uint32_t code) {
    if (Looper()->m_pTask) Looper()->m_pTask->Finish_Task(task);
    CDriveTLV data = Task_Data(task);
    CDriveTLV e;
    e.AddLargeInt(kTagMsg_MsgCode, data.SeekLargeInt(kTagMsg_MsgCode));
    e.AddChar(kTagMsg_Circle, data.SeekChar(kTagMsg_Circle));
    e.AddInt(kTagMsg_Status, code);
    Looper()->Msg_Notify(kNotify_Media_Progress, &e);
}

void CMsgMain::Cmd_Msg_Get_Down() {
    Cecord_Task task;
    if (!Read_Task(mAsk, task)) {
        TD_LOG("错误：Cmd_Msg_Set_Append指令没有task数据");
        return;
    }
    CDriveTLV data = Task_Data(task);
    uint8_t d[16];
    uint32_t part = Task_Part(task);
    if (!Task_Digest(data, d) || part >= kParts || task.nFieldA >= task.nFieldB) {
        TD_LOG("错误!!!：task.nStart>=task.nFinal");
        Download_Failed(task, kStatusFailed);
        return;
    }
    Media_Key k{};
    k.nCode = task.nCode;
    k.nBits =
        static_cast<uint16_t>((1u << (2 * part)) | ((data.SeekInt(kTagMsg_Kind) & 0x1F) << 6) |
                              ((data.SeekInt(kTagMsg_Part) & 0x1F) << 11));
    std::memcpy(k.aMd5Mid, d + 2, 6);
    std::memcpy(k.aMd5Tail, d + 8, 8);
    uint32_t serial = mAsk.m_nSerial;
    mAsk.Clear();
    mAsk.m_nSerial = serial;
    mAsk.AddTLV(kTagMsg_Media, &k, 32);
    mAsk.AddInt(kTagMsg_ChunkStart, task.nFieldA);
    mAsk.AddInt(kTagMsg_ChunkEnd, task.nFieldB);
    mAsk.AddInt(kTagMsg_Part, part);
    TD_LOG("开始下载media，nStart=%u,nFinal=%u", task.nFieldA, task.nFieldB);
    Ins_Msg_Get_Media([this, task, k](uint32_t status, CEngRetPacket* ret, void*) mutable {
        return Download_Answer(status, ret, task, k);
    });
}

CEngRspData CMsgMain::Download_Answer(uint32_t status, CEngRetPacket* ret, Cecord_Task task,
                                      const Media_Key& k) {
    CDriveTLV data = Task_Data(task);
    uint32_t part = Task_Part(task);
    uint8_t d[16];
    Task_Digest(data, d);
    CDriveTLV notice;
    GTDTask* tasks = Looper()->m_pTask;
    uint32_t code = status;
    const Cecord_Task asked = task;
    // Set once the stored task has been carried on or finished for this chunk.
    bool handled = false;
    if (status == 0) {
        uint32_t n = 0;
        const unsigned char* chunk = ret ? ret->SeekData(kTagMsg_Record, &n) : nullptr;
        uint32_t total = ret ? ret->SeekInt(kTagMsg_Size) : 0;
        uint32_t start = task.nFieldA;
        if (!chunk || !n) {
            TD_LOG("错误：Ins_Msg_Get_Media回来的pRet中没有Tag_Data");
        } else if (total == 0 || total > kMaxPart || (task.nFieldC && total != task.nFieldC) ||
                   n != std::min(task.nFieldB, total) - start) {
            // The server may not grow a part, nor send more or less than was asked.
            TD_LOG("错误：下载的数据长度不对，nLen=%u,nTotal=%u", n, total);
            code = kStatusFailed;
        } else {
            bool video = ((k.nBits >> 6) & 0x1F) == kMediaVideo && part == 2;
            bool complete = false, stored = false;
            {
                GTD_Media_Lock lock;
                GTDMedia* m = lock.Media();
                if (m && (m->Find_Media(d) || m->Insert_Media(task.nCode, d))) {
                    Gable_Media* t = m->Current();
                    t->Read_Extend();
                    Cecord_Media& r = t->Cur();
                    r.nFlag = (r.nFlag & ~(0x1Fu << 7)) | (((k.nBits >> 6) & 0x1Fu) << 7);
                    Media_Part* mp = Gable_Media::Part(r, static_cast<int>(part));
                    uint32_t have = Len_Of(*mp);
                    // A video resumed from its last stored range writes that range again.
                    if (video && have > start) have = start;
                    if (have == start) {
                        if (video) {
                            CDriveFile f(Msg_Video_File(d), false);
                            if (f.IsOpen() && f.Write(start, chunk, n) == n) {
                                uint32_t len = start + n;
                                mp->nState = (len << 2) | (len >= total ? 1u : 2u);
                                t->Mark_Extend_Changed();
                                stored = t->Save(1, 0) != 0;
                            }
                        } else {
                            stored = t->Append_Data(chunk, n, static_cast<int>(part), total) != 0;
                        }
                    }
                    complete = stored && start + n >= total;
                    if (complete && data.SeekChar(kTagMsg_Flag) == part &&
                        !Part_Matches(t, r, part, video, d)) {
                        // Bytes that are not the media they claim to be are not kept.
                        TD_LOG("错误：下载的媒体md5不符，删除");
                        t->Delete_Media();
                        stored = false;
                    }
                }
            }
            if (!stored) {
                code = kStatusFailed;
            } else {
                handled = true;
                task.nFieldC = total;
                uint32_t end = start + n;
                if (end < total) {
                    task.nFieldA = end;
                    task.nFieldB = std::min(end + kChunk, total);
                    task.nWord &= ~(2u | 0xF8u);
                    Next_Chunk(asked, task, _Cmd_Msg_Get_Down);
                } else {
                    if (tasks) tasks->Finish_Task(asked);
                    task.nFieldA = task.nFieldB = total;
                    TD_LOG("下载任务 nType = %u 已经完成", part);
                }
                int percent = static_cast<int>(static_cast<double>(task.nFieldA) * 100 / total);
                notice.AddInt(kTagMsg_Percent, static_cast<uint32_t>(percent));
                TD_LOG("Media下载，已下载:%u,总大小:%u,百分比:%d,type=%u", task.nFieldA, total,
                       percent, part);
                if (part == 0)
                    Set_Progress(data.SeekLargeInt(kTagMsg_Targets),
                                 data.SeekLargeInt(kTagMsg_MsgCode), data.SeekChar(kTagMsg_Circle),
                                 data.SeekLargeInt(kTagMsg_Related), percent);
            }
        }
        if (!handled && tasks) tasks->Finish_Task(asked);
    } else {
        TD_LOG("错误：Ins_Msg_Get_Media 获取 nType = %u 失败 nStatus：0x%x \n", part, status);
        task.nWord = (task.nWord & ~0xF8u) | (3u << 3);
        if (tasks) tasks->Retry_Task(task);
    }
    uint32_t n = 0;
    if (const unsigned char* item = data.SeekData(kTagMsg_Ext, &n); item && n)
        notice.AddTLV(kTagMsg_Ext, item, n);
    notice.AddInt(kTagMsg_Part, part);
    notice.AddLargeInt(kTagMsg_MsgCode, data.SeekLargeInt(kTagMsg_MsgCode));
    notice.AddLargeInt(kTagMsg_Conversation, data.SeekLargeInt(kTagMsg_Targets));
    notice.AddChar(kTagMsg_Circle, data.SeekChar(kTagMsg_Circle));
    notice.AddLargeInt(kTagMsg_Related, data.SeekLargeInt(kTagMsg_Related));
    notice.AddInt(kTagMsg_Status, code);
    Looper()->Msg_Notify(kNotify_Media_Progress, &notice);
    return mRsp;
}

bool CMsgMain::Part_Matches(Gable_Media* t, Cecord_Media& r, uint32_t part, bool video,
                            const uint8_t digest[16]) {
    Media_Part* mp = Gable_Media::Part(r, static_cast<int>(part));
    uint32_t len = Len_Of(*mp);
    CTDCrypto c;
    c.MD5_Begin();
    std::vector<uint8_t> buf(std::min<uint32_t>(len, 1u << 20));
    std::unique_ptr<CDriveFile> f;
    if (video) f = std::make_unique<CDriveFile>(Msg_Video_File(digest), false);
    for (uint32_t at = 0; at < len;) {
        uint32_t n = std::min<uint32_t>(len - at, static_cast<uint32_t>(buf.size()));
        uint32_t got = video ? (f->IsOpen() ? f->Read(at, buf.data(), n) : 0)
                             : t->Cell()->Read_Pool(buf.data(), mp->nAddr, n, at);
        if (got != n) return false;
        c.MD5_Update(buf.data(), n);
        at += n;
    }
    uint8_t got[16];
    c.MD5_End(got);
    return std::memcmp(got, digest, 16) == 0;
}
