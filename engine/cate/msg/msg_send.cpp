// Sending: one record per receiver, stored at once as "sending" so every screen sees it,
// its media uploaded first, then sent; the answer stores it as sent or failed.
#include <cstring>
#include <memory>

#include "engine/cate/msg/msg_bytes.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/cate/room/room_main.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc_util.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_task.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

// The task data of an upload holds the receivers beside about 60 bytes of other tags.
constexpr uint32_t kMaxMediaReceivers = 22;
constexpr uint8_t kClassFishGift = 16;
constexpr uint8_t kClassLetter = 19;
constexpr uint8_t kTypeLetter = 32;

// A fish letter is a circle item of class 19, type 32; it goes out as a barb, not as a post.
bool Is_Fish_Letter(uint64_t flag) {
    return ((flag >> 6) & 3) != 0 && static_cast<uint8_t>(flag >> 48) == kClassLetter &&
           static_cast<uint8_t>(flag >> 56) == kTypeLetter;
}

// The code of the i-th receiver's copy: send identifier + i as seconds and microseconds.
void Put_Local_Code(uint8_t* rec, uint64_t sendId) {
    uint32_t sec = static_cast<uint32_t>(sendId / 1000000);
    uint32_t hi;
    std::memcpy(&hi, rec + 4, 4);
    hi = (hi & ~0xFFFFFu) | static_cast<uint32_t>(sendId % 1000000);
    std::memcpy(rec, &sec, 4);
    std::memcpy(rec + 4, &hi, 4);
}

CDriveTLV Ext_Of(const std::vector<uint8_t>& rec) {
    CDriveTLV ext;
    if (rec.size() > kCessage_Head)
        ext.SetData(rec.data() + kCessage_Head, static_cast<uint32_t>(rec.size() - kCessage_Head));
    return ext;
}

bool Rebuild(std::vector<uint8_t>& rec, const CDriveTLV& ext) {
    std::vector<uint8_t> out;
    if (!Csg_Build(rec.data(), ext, out)) return false;
    rec.swap(out);
    return true;
}

void Set_Status(CDriveTLV& ext, uint32_t status) {
    Tlv_Replace(ext, kTagMsg_MsgStatus, &status, 4);
}

bool Is_Picture_Or_Video(CDriveTLV& cmd) {
    uint32_t cls = cmd.SeekInt(kTagMsg_MediaClass) & 0x1F;
    return cls == 1 || cls == kMediaVideo;
}

}  // namespace

void CMsgMain::Store_Local(std::vector<uint8_t>& rec) {
    GTDMessage* store = Store();
    if (!store || rec.size() < kCessage_Head) return;
    uint8_t* p = rec.data();
    uint32_t n = static_cast<uint32_t>(rec.size());
    store->msgFromCsg(p, n, 0, 1);
}

void CMsgMain::Store_Failed(std::vector<uint8_t> rec, uint32_t status) {
    if (rec.size() >= kCessage_Head) {
        CDriveTLV ext = Ext_Of(rec);
        Set_Status(ext, kMsgFailed);
        Tlv_Replace(ext, kTagMsg_ServerStatus, &status, 4);
        if (Rebuild(rec, ext)) {
            uint64_t flag = Msg_Get64(rec.data() + 8);
            Msg_Put64(rec.data() + 8, (flag & ~kFlagLocalBits) | kFlagLocal);
            Store_Local(rec);
        }
    }
    mRsp.m_nStatus = status;
}

std::vector<uint8_t> CMsgMain::Build_Cessage(CDriveTLV& cmd, uint64_t receiver, uint32_t index,
                                             const uint8_t* mediaTag, const std::string& md5) {
    std::vector<uint8_t> rec;
    uint64_t own = Looper()->Code();
    uint64_t sendId = cmd.SeekTLV(kTagMsg_SendId) ? cmd.SeekLargeInt(kTagMsg_SendId)
                                                  : uint64_t{Drive_Now_Sec()} * 1000000;
    uint32_t circle = cmd.SeekInt(kTagMsg_Circle) & 3;
    uint64_t flag = 0;
    if (cmd.SeekInt(kTagMsg_At) & 1) flag |= kFlagAt;
    if (cmd.SeekInt(kTagMsg_Secret) & 1) flag |= kFlagSecret;
    if (cmd.SeekInt(kTagMsg_FishGift) & 1) flag |= 1ull << 3;
    flag |= uint64_t{cmd.SeekInt(kTagMsg_Attrib) & 3} << 4;
    flag |= uint64_t{circle} << 6;
    flag |= kFlagLocal;
    if (cmd.SeekChar(kTagMsg_Bit22)) flag |= 1ull << 22;
    if (cmd.SeekChar(kTagMsg_Bit28)) flag |= 1ull << 28;
    if (cmd.SeekChar(kTagMsg_Bit29)) flag |= 1ull << 29;
    flag |= uint64_t{cmd.SeekChar(kTagMsg_Class)} << 48;
    flag |= uint64_t{cmd.SeekChar(kTagMsg_Type)} << 56;
    uint64_t from = receiver;

    CDriveTLV ext;
    uint32_t n = 0;
    if (const unsigned char* v = cmd.SeekData(kTagMsg_Ext, &n); v && n) ext.SetData(v, n);
    if (circle != 0) {
        uint32_t zone = cmd.SeekInt(kTagMsg_Zone) & 7;
        flag |= uint64_t{zone} << 19;
        uint8_t barb =
            cmd.SeekTLV(kTagMsg_Barb) ? cmd.SeekChar(kTagMsg_Barb) : ext.SeekChar(kTagMsg_Barb);
        if (barb & 1) flag |= 1ull << 8;
        if ((circle == 1 || circle == 2) && CTDCode(receiver).GetType() == 0 && zone != 2 &&
            zone != 3)
            from = own;
    }
    if (circle == 0 && mediaTag) {
        ext.AddString(kTagMsg_Md5, md5.c_str());
        ext.AddTLV(kTagMsg_Media, mediaTag, 32);
        flag |= kFlagMedia;
    } else if (circle == 1 && cmd.SeekTLV(kTagMsg_Media)) {
        uint32_t count = 0;
        for (int ok = cmd.SeekTLV(kTagMsg_Media); ok; ok = cmd.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* item = cmd.GetData(&len);
            ++count;
            CDriveTLV inner(item, static_cast<int>(len));
            uint8_t tag[32];
            if (!Insert_Media_Local(inner, tag)) continue;
            CDriveTLV one;
            one.AddString(kTagMsg_Md5, inner.SeekString(kTagMsg_Md5));
            one.AddTLV(kTagMsg_Media, tag, 32);
            ext.AddTLV(kTagMsg_Media, one.GetBuf(), one.GetLen());
        }
        ext.AddChar(kTagMsg_Count, static_cast<uint8_t>(count));
        flag |= kFlagMedia;
    }
    uint64_t priv = cmd.SeekLargeInt(kTagMsg_Private);
    if ((flag & kFlagSecret) && circle == 0) {
        uint8_t pair[16];
        Msg_Put64(pair, own);
        Msg_Put64(pair + 8, priv);
        ext.AddTLV(kTagMsg_PrivatePair, pair, 16);
    }
    Set_Status(ext, kMsgSending);

    uint8_t head[kCessage_Head] = {};
    Put_Local_Code(head, sendId + index);
    Msg_Put64(head + 8, flag);
    Msg_Put64(head + 16, priv);
    Msg_Put64(head + 24, own);
    Msg_Put64(head + 32, cmd.SeekLargeInt(kTagMsg_Related));
    Msg_Put64(head + 40, from);
    Msg_Put64(head + 48, sendId + index);
    Csg_Build(head, ext, rec);
    return rec;
}

void CMsgMain::Cmd_Msg_Set_Letter() {
    uint32_t n = 0;
    const unsigned char* list = mAsk.SeekData(kTagMsg_Targets, &n);
    if (!list || n < 8 || !Store()) return;
    std::vector<uint8_t> targets(list, list + n - n % 8);
    uint32_t count = static_cast<uint32_t>(targets.size() / 8);
    CDriveTLV cmd(mAsk);
    bool circle = (cmd.SeekInt(kTagMsg_Circle) & 3) != 0;

    uint8_t tag[32];
    bool media = false;
    std::string md5;
    if (!circle && (cmd.SeekTLV(kTagMsg_Md5) || Is_Picture_Or_Video(cmd))) {
        md5 = cmd.SeekString(kTagMsg_Md5);
        if (!Insert_Media_Local(cmd, tag)) {
            // Sent without its media the message would say nothing; the client must fix it.
            TD_LOG("错误：发送消息，媒体的md5不可用，拒绝发送");
            mRsp.m_nStatus = kStatusNoMediaTag;
            return;
        }
        for (char& c : md5) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        media = true;
    }
    if (media && count > kMaxMediaReceivers) {
        TD_LOG("错误：发送消息，接收者太多，nCount=%u", count);
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::vector<uint8_t> rec =
            Build_Cessage(cmd, Msg_Get64(targets.data() + i * 8), i, media ? tag : nullptr, md5);
        if (rec.empty()) break;
        Store_Local(rec);
        if (!(Msg_Get64(rec.data() + 8) & kFlagMedia))
            InsSendMsg(rec, 1, nullptr, 0);
        else if (i == 0)
            InsSendMsg(rec, 1, targets.data(), static_cast<uint32_t>(targets.size()));
    }
}

void CMsgMain::InsSendMsg(const std::vector<uint8_t>& rec, uint8_t step, const uint8_t* receivers,
                          uint32_t receiversLen) {
    if (rec.size() < kCessage_Head) return;
    uint64_t flag = Msg_Get64(rec.data() + 8);
    uint32_t circle = static_cast<uint32_t>(flag >> 6) & 3;
    uint64_t from = Msg_Get64(rec.data() + 40);
    CDriveTLV ext = Ext_Of(rec);
    if (step && (flag & kFlagMedia)) {
        CDriveTLV up;
        uint32_t n = 0;
        const unsigned char* tag = nullptr;
        std::string md5;
        if (circle == 0) {
            tag = ext.SeekData(kTagMsg_Media, &n);
            md5 = ext.SeekString(kTagMsg_Md5);
        } else if (circle == 1) {
            uint32_t k = 0;
            for (int ok = ext.SeekTLV(kTagMsg_Media); ok; ok = ext.NextTLV()) {
                if (++k != step) continue;
                uint32_t len = 0;
                const unsigned char* v = ext.GetData(&len);
                CDriveTLV inner(v, static_cast<int>(len));
                if (const unsigned char* t = inner.SeekData(kTagMsg_Media, &n); t && n == 32) {
                    up.AddTLV(kTagMsg_Media, t, 32);
                    md5 = inner.SeekString(kTagMsg_Md5);
                }
                break;
            }
        }
        if (tag && n == 32) up.AddTLV(kTagMsg_Media, tag, 32);
        if (!up.SeekTLV(kTagMsg_Media)) return;
        up.AddLargeInt(kTagMsg_Code, Msg_Get64(rec.data()));
        if (receivers && receiversLen)
            up.AddTLV(kTagMsg_Targets, receivers, receiversLen);
        else
            up.AddLargeInt(kTagMsg_Targets, from);
        up.AddChar(kTagMsg_Circle, static_cast<uint8_t>(circle));
        up.AddString(kTagMsg_Md5, md5.c_str());
        if (circle == 1) up.AddChar(kTagMsg_Step, step);
        Looper()->Post_Cmd_TLV(_Cmd_Msg_Set_Media, &up);
        return;
    }

    std::vector<uint8_t> copy(rec);
    copy[0] = copy[1] = copy[2] = copy[3] = 0;
    uint32_t hi;
    std::memcpy(&hi, copy.data() + 4, 4);
    hi &= ~0xFFFFFu;
    std::memcpy(copy.data() + 4, &hi, 4);
    Msg_Put64(copy.data() + 8, flag & ~(0x1FFull << 9));
    ext.DeleteTag(kTagMsg_ServerStatus);
    ext.DeleteTag(kTagMsg_MsgStatus);
    if (!Rebuild(copy, ext)) {
        TD_LOG("错误：内存不足");
        Store_Failed(rec, kStatusFailed);
        return;
    }
    if (static_cast<uint8_t>(flag >> 48) == kClassFishGift) {
        // Fish gifts go out through the gift module, which this engine does not carry.
        TD_LOG("错误：发送鱼礼物，礼物模块不存在");
        Store_Failed(rec, kStatusFailed);
        return;
    }
    bool letter = Is_Fish_Letter(flag);
    uint32_t letterArg = letter ? mAsk.SeekInt(kTagMsg_LetterArg) : 0;
    uint32_t serial = mAsk.m_nSerial;
    mAsk.Clear();
    mAsk.m_nSerial = serial;
    if (letter) {
        mAsk.AddLargeInt(kTagMsg_Relate, Msg_Get64(copy.data() + 40));
        mAsk.AddLargeInt(kTagMsg_Code, Msg_Get64(copy.data() + 32));
        mAsk.AddInt(kTagMsg_LetterArg, letterArg);
        mAsk.AddLargeInt(kTagMsg_LetterSendId, Msg_Get64(copy.data() + 48));
    } else {
        mAsk.AddTLV(kTagMsg_Packet, copy.data(), static_cast<uint32_t>(copy.size()));
    }
    auto kept = std::make_shared<std::vector<uint8_t>>(rec);
    CEngRspHandler answer = [this, kept](uint32_t status, CEngRetPacket* ret, void*) {
        return Send_Answer(status, ret, *kept);
    };
    if (letter) {
        Ins_Msg_Barb_Read(answer);
        return;
    }
    if (circle != 0) {
        Ins_Msg_Set_Rank(answer);
        return;
    }
    switch (CTDCode(from).GetType()) {
        case 5:
        case 6:
            mAsk.AddLargeInt(kTagMsg_Room, from);
            Ins_Msg_Set_Room(answer);
            break;
        case 0:
            mAsk.AddLargeInt(kTagMsg_Private, from);
            Ins_Msg_Set_Letter(answer);
            break;
        default:
            TD_LOG("错误：发送消息，未知的会话类型%u", CTDCode(from).GetType());
            Store_Failed(rec, kStatusFailed);
            break;
    }
}

CEngRspData CMsgMain::Send_Answer(uint32_t status, CEngRetPacket* ret,
                                  const std::vector<uint8_t>& sent) {
    if (status == kStatusRoomGone || status == kStatusRoomLeft) {
        // The user is no longer in the room: it goes locally, with its messages.
        if (auto* rooms = dynamic_cast<CRoomMain*>(Looper()->Get_Cate(kRoomModule)))
            rooms->Room_Delete_Local(Msg_Get64(sent.data() + 40));
        return mRsp;
    }
    std::vector<uint8_t> rec(sent);
    uint64_t flag = Msg_Get64(rec.data() + 8);
    if (flag & kFlagMedia) flag = (flag & ~kFlagProgress) | (100ull << kProgressShift);
    uint64_t sendId = Msg_Get64(rec.data() + 48);
    Put_Local_Code(rec.data(), sendId);
    uint32_t stored;
    if (status == 0) {
        uint32_t n = 0;
        const unsigned char* v = ret ? ret->SeekData(kTagMsg_Code, &n) : nullptr;
        if (v && Is_Fish_Letter(flag)) {
            // A barb's answer names the letter's code as one integer.
            Msg_Put64(rec.data(), ret->SeekLargeInt(kTagMsg_Code));
        } else if (v && n == 16) {
            uint64_t code = Msg_Get64(v + 8);
            Msg_Put64(rec.data(), code);
            mRsp.AddLargeInt(kTagMsg_Code, code);
        }
        TD_LOG("消息发送成功....\n");
        if (((flag >> 6) & 3) == 0) Refresh_Contacts(rec);
        stored = kMsgSent;
        flag &= ~kFlagLocalBits;
    } else {
        TD_LOG("错误：消息发送错误,nStatus = 0x%x\n", status);
        stored = kMsgFailed;
        flag = (flag & ~kFlagLocalBits) | kFlagLocal;
    }
    Msg_Put64(rec.data() + 8, flag);
    CDriveTLV ext = Ext_Of(rec);
    Tlv_Replace(ext, kTagMsg_ServerStatus, &status, 4);
    Set_Status(ext, stored);
    // Lengths and codes only: message text stays out of the log.
    TD_LOG("发送Code：%lld\n", static_cast<long long>(Msg_Get64(rec.data())));
    TD_LOG("发送文本长度：%u\n", static_cast<unsigned>(std::strlen(ext.SeekString(kTagMsg_Text))));
    TD_LOG("nSendId：%lld\n", static_cast<long long>(sendId));
    if (Rebuild(rec, ext)) Store_Local(rec);
    mRsp.m_nStatus = status;
    return mRsp;
}

void CMsgMain::Cmd_Msg_Resend() {
    GTDMessage* store = Store();
    uint8_t circle = static_cast<uint8_t>(mAsk.SeekInt(kTagMsg_Circle) & 3);
    uint64_t conv = mAsk.SeekLargeInt(kTagMsg_Targets);
    uint64_t code = mAsk.SeekLargeInt(kTagMsg_MsgCode);
    uint64_t related = mAsk.SeekLargeInt(kTagMsg_Related);
    uint8_t step = mAsk.SeekChar(kTagMsg_Step);
    uint8_t mode = mAsk.SeekChar(kTagMsg_Mode);
    std::vector<uint8_t> rec;
    if (!store || !store->Read_Cessage(circle, conv, code, related, rec) ||
        rec.size() < kCessage_Head) {
        TD_LOG("错误：读出来的信息是空的");
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    CDriveTLV ext = Ext_Of(rec);
    if (static_cast<uint8_t>(Msg_Get64(rec.data() + 8) >> 48) == kClassFishGift) {
        if (ext.SeekInt(kTagMsg_MsgStatus) != kMsgFailed) return;
        uint32_t n = 0;
        if (const unsigned char* v = ext.SeekData(kTagMsg_Ext, &n)) {
            // The gift is given again by the command that gave it, with its own arguments.
            CDriveTLV args(v, static_cast<int>(n));
            if (args.SeekTLV(kTagMsg_EgKey))
                Looper()->Post_Cmd_TLV(args.SeekInt(kTagMsg_EgKey), &args);
            return;
        }
    }
    if (mode == 1) {
        if (circle == 0) {
            InsSendMsg(rec, 0, nullptr, 0);
        } else if (circle == 1) {
            uint8_t pictures = ext.SeekChar(kTagMsg_Count);
            if (step == pictures)
                InsSendMsg(rec, 0, nullptr, 0);
            else if (step < pictures)
                InsSendMsg(rec, static_cast<uint8_t>(step + 1), nullptr, 0);
            else
                TD_LOG("错误：Selka发送多张图片，nIndex不可能大于nCount");
        }
        return;
    }
    if (mode != 0 && mode != 2) return;
    Set_Status(ext, mode == 0 ? kMsgSending : kMsgFailed);
    if (circle == 1) {
        if (mode == 0)
            ext.DeleteTag(kTagMsg_Step);
        else
            Tlv_Replace(ext, kTagMsg_Step, &step, 1);
    }
    if (!Rebuild(rec, ext)) return;
    uint64_t flag = Msg_Get64(rec.data() + 8);
    Msg_Put64(rec.data() + 8, (flag & ~kFlagLocalBits) | kFlagLocal);
    Store_Local(rec);
    if (mode == 0) InsSendMsg(rec, circle == 1 ? step : 1, nullptr, 0);
}

void CMsgMain::Cmd_Msg_Set_Transfer() {
    GTDMessage* store = Store();
    uint8_t circle = static_cast<uint8_t>(mAsk.SeekInt(kTagMsg_Circle) & 3);
    std::vector<uint8_t> rec;
    if (!store ||
        !store->Read_Cessage(circle, mAsk.SeekLargeInt(kTagMsg_Targets),
                             mAsk.SeekLargeInt(kTagMsg_MsgCode), mAsk.SeekLargeInt(kTagMsg_Related),
                             rec) ||
        rec.size() < kCessage_Head) {
        TD_LOG("错误：读出来的信息是空的");
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    std::vector<uint64_t> targets;
    for (int ok = mAsk.SeekTLV(kTagMsg_Forward); ok; ok = mAsk.NextTLV()) {
        uint32_t n = 0;
        const unsigned char* v = mAsk.GetData(&n);
        if (v && n == 8) targets.push_back(Msg_Get64(v));
    }
    if (targets.empty()) {
        TD_LOG("错误：转发找不到转发对象");
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    uint64_t sendId = mAsk.SeekTLV(kTagMsg_SendId) ? mAsk.SeekLargeInt(kTagMsg_SendId)
                                                   : uint64_t{Drive_Now_Sec()} * 1000000;
    CEngAskData command(mAsk);
    CDriveTLV ext = Ext_Of(rec);
    Set_Status(ext, kMsgSending);
    for (size_t k = 0; k < targets.size(); ++k) {
        std::vector<uint8_t> out(rec);
        Msg_Put64(out.data(), 0);
        Put_Local_Code(out.data(), sendId + k);
        Msg_Put64(out.data() + 8, (Msg_Get64(rec.data() + 8) & ~(3ull << 25)) | kFlagLocal);
        Msg_Put64(out.data() + 16, 0);
        Msg_Put64(out.data() + 24, Looper()->Code());
        Msg_Put64(out.data() + 40, targets[k]);
        Msg_Put64(out.data() + 48, sendId + k);
        if (!Rebuild(out, ext)) continue;
        Store_Local(out);
        InsSendMsg(out, 0, nullptr, 0);
    }
    mAsk = command;
    mRsp.Clear();
    mRsp.m_bPost = 1;
}

void CMsgMain::Refresh_Contacts(const std::vector<uint8_t>& rec) {
    uint64_t flag = Msg_Get64(rec.data() + 8);
    uint64_t conv = Msg_Get64(rec.data() + 40);
    std::vector<uint64_t> peers;
    switch (CTDCode(conv).GetType()) {
        case 0:
            peers.push_back(conv);
            break;
        case 5:
            if (flag & kFlagSecret) {
                peers.push_back(Msg_Get64(rec.data() + 16));
            } else if (flag & kFlagAt) {
                CDriveTLV ext = Ext_Of(rec);
                for (int ok = ext.SeekTLV(kTagMsg_Record); ok; ok = ext.NextTLV()) {
                    uint32_t n = 0;
                    const unsigned char* v = ext.GetData(&n);
                    CDriveTLV entry(v, static_cast<int>(n));
                    if (uint64_t who = entry.SeekLargeInt(kTagMsg_Account)) peers.push_back(who);
                }
            }
            break;
        default:
            break;
    }
    for (uint64_t who : peers) {
        if (!who) continue;
        CDriveTLV t;
        t.AddLargeInt(_Tag_Friend, who);
        t.AddLargeInt(_Tag_Account, Looper()->Code());
        Looper()->Post_Cmd_TLV(_Cmd_Friend_UpdateTime, &t);
    }
}

void CMsgMain::Cmd_Msg_Send_Fish() {
    if (!Store()) return;
    CDriveTLV cmd(mAsk);
    if (cmd.SeekTLV(kTagMsg_Kind))
        cmd.AddChar(kTagMsg_Class, static_cast<uint8_t>(cmd.SeekInt(kTagMsg_Kind)));
    if (cmd.SeekTLV(kTagMsg_Part))
        cmd.AddChar(kTagMsg_Type, static_cast<uint8_t>(cmd.SeekInt(kTagMsg_Part)));
    if (!cmd.SeekTLV(kTagMsg_Size)) cmd.AddInt(kTagMsg_Size, 20);
    if (!cmd.SeekTLV(kTagMsg_Flag)) cmd.AddInt(kTagMsg_Flag, 1);
    uint64_t conv = cmd.SeekLargeInt(kTagMsg_Targets);
    uint32_t n = 0;
    const unsigned char* list = cmd.SeekData(kTagMsg_Receivers, &n);
    std::vector<uint8_t> receivers(list ? list : nullptr, list ? list + n - n % 8 : nullptr);
    if (receivers.empty()) {
        std::vector<uint8_t> rec = Build_Cessage(cmd, conv, 0, nullptr, std::string());
        if (rec.empty()) return;
        Store_Local(rec);
        InsSendMsg(rec, 1, nullptr, 0);
        return;
    }
    for (uint32_t i = 0; i < receivers.size() / 8; ++i) {
        uint64_t who = Msg_Get64(receivers.data() + i * 8);
        CDriveTLV copy(cmd);
        copy.DeleteTag(kTagMsg_Private);
        copy.DeleteTag(kTagMsg_Receivers);
        copy.AddLargeInt(kTagMsg_Private, who);
        copy.AddLargeInt(kTagMsg_Receivers, who);
        std::vector<uint8_t> rec = Build_Cessage(copy, conv, i, nullptr, std::string());
        if (rec.empty()) continue;
        // The gift carries the command that gave it, so a resend can give it again.
        rec.insert(rec.end(), copy.GetBuf(), copy.GetBuf() + copy.GetLen());
        Store_Local(rec);
        InsSendMsg(rec, 1, nullptr, 0);
    }
}
