// The room module's dispatcher, its room events, and the commands that change a room or act
// in it: each sends one request and brings the user's local records in line with the answer.
#include "engine/cate/room/room_main.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/cate/room/room_util.h"
#include "engine/gable/gable_message.h"
#include "engine/grive/grive_media.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

// Settings kinds of 0xA05 that are not kept in the room data.
enum : uint32_t {
    kSet_Free = 1,
    kSet_Name = 3,
    kSet_Hall = 5,
    kSet_No_Walk = 6,
    kSet_Picture = 7,
    kSet_Bubble = 8,
    kSet_Sponsor = 9,
    kSet_Silence = 10,
    kSet_Silence_Time = 11,
    kSet_Assistant = 12,
    kSet_Sign = 16,
};

// Dialog entry field (bits 3-8 of the flag word); 1 = shown inside the room assistant.
constexpr uint32_t kEntry_Shift = 3;
constexpr uint32_t kEntry_Mask = 0x3F;
constexpr uint32_t kEntry_Assistant = 1;

std::mutex gWrapLock;
std::function<void(CEngAskData&)>& photoWrapper() {
    static std::function<void(CEngAskData&)> fn;
    return fn;
}

void Room_Flag(uint8_t* data, uint32_t bit, bool on) {
    uint16_t f = Room_Get<uint16_t>(data, room_data::kFlags);
    f = on ? static_cast<uint16_t>(f | (1u << bit)) : static_cast<uint16_t>(f & ~(1u << bit));
    Room_Put<uint16_t>(data, room_data::kFlags, f);
}

void Room_Silence_Mode(uint8_t* data, uint32_t mode) {
    uint16_t f = Room_Get<uint16_t>(data, room_data::kFlags);
    f = static_cast<uint16_t>((f & ~(3u << 9)) | ((mode & 3u) << 9));
    Room_Put<uint16_t>(data, room_data::kFlags, f);
}

// Applies one setting value of `src` to the room data; false when the tag is not a setting.
bool Apply_Room_Tag(uint8_t* data, uint16_t tag, CDriveTLV& src) {
    switch (tag) {
        case _Tag_Room_Free:
            Room_Flag(data, 1, src.SeekChar(tag) & 1);
            return true;
        case _Tag_Room_Hall:
            Room_Flag(data, 6, src.SeekChar(tag) & 1);
            return true;
        case _Tag_Gift:
            Room_Flag(data, 7, src.SeekChar(tag) & 1);
            return true;
        case _Tag_Room_Bubble:
            data[room_data::kBubble] = src.SeekChar(tag);
            return true;
        case _Tag_Room_Sponsor:
            Room_Put<uint64_t>(data, room_data::kSponsor, src.SeekLargeInt(tag));
            return true;
        case _Tag_Room_Silence:
            Room_Silence_Mode(data, src.SeekChar(tag));
            Room_Put<uint32_t>(data, room_data::kSilence, src.SeekInt(_Tag_Time));
            return true;
        case _Tag_Time:
            Room_Put<uint32_t>(data, room_data::kSilence, src.SeekInt(_Tag_Time));
            return true;
        default:
            return false;
    }
}

// The setting tag each kind of 0xA05 changes in the room data.
uint16_t Setting_Tag(uint32_t kind) {
    switch (kind) {
        case kSet_Free:
            return _Tag_Room_Free;
        case kSet_Hall:
            return _Tag_Room_Hall;
        case kSet_No_Walk:
            return _Tag_Gift;
        case kSet_Bubble:
            return _Tag_Room_Bubble;
        case kSet_Sponsor:
            return _Tag_Room_Sponsor;
        case kSet_Silence:
            return _Tag_Room_Silence;
        case kSet_Silence_Time:
            return _Tag_Time;
        default:
            return 0;
    }
}

// A dialog's time: the code of the last message packet its body keeps; 0 without one.
uint64_t Dialog_Time(const uint8_t* dialog, uint32_t size) {
    if (size <= sizeof(Cecord_Dialog)) return 0;
    CDriveTLV body(dialog + sizeof(Cecord_Dialog), static_cast<int>(size - sizeof(Cecord_Dialog)));
    uint32_t len = 0;
    const unsigned char* last = body.SeekData(_Tag_Dialog_Last, &len);
    if (!last || len < 8) return 0;
    uint64_t code = Room_Get<uint64_t>(last, 0);
    return (code & 0xFFFFFFFFull) * 1000000ull + ((code >> 32) & 0xFFFFFull);
}

uint32_t Dialog_Entry(const uint8_t* dialog) {
    return (Room_Get<uint32_t>(dialog, 8) >> kEntry_Shift) & kEntry_Mask;
}

}  // namespace

void Room_Set_Photo_Wrapper(std::function<void(CEngAskData&)> wrap) {
    std::lock_guard<std::mutex> g(gWrapLock);
    photoWrapper() = std::move(wrap);
}

void CRoomMain::On_Cmd() {
    TD_LOG("鱼群到达main层的指令:%i", static_cast<int>(mAsk.m_nCmd));
    switch (mAsk.m_nCmd) {
        case _Cmd_Creat_Room:
            Cmd_Creat_Room();
            break;
        case _Cmd_Invite_Member:
            Cmd_Invite_Member();
            break;
        case _Cmd_Free_Room:
            Cmd_Free_Room();
            break;
        case _Cmd_Room_Data:
            Cmd_Room_Data();
            break;
        case _Cmd_Setup_Room:
            Cmd_Chat_Set_Setup();
            break;
        case _Cmd_Set_Admin:
            Cmd_Room_Owner_SerAdmin();
            break;
        case _Cmd_Set_Personal_Name:
            Cmd_Room_Set_Personal_Name();
            break;
        case _Cmd_Room_List_Room:
            Cmd_Room_List_Room();
            break;
        case _Cmd_Enter_Room:
            Cmd_Member_Enter();
            break;
        case _Cmd_Mark_Room_List:
            Cmd_Room_Mark_Get();
            break;
        case _Cmd_Mark_Room_Delete:
            Cmd_Room_Mark_Delete();
            break;
        case _Cmd_Room_DonateFish:
            Cmd_Room_DonateFish();
            break;
        case _Cmd_Room_Rubbish:
            Cmd_Room_Rubbish();
            break;
        case _Cmd_Room_Disable_Forbit:
            Cmd_Room_Disable_Forbit();
            break;
        case _Cmd_Room_UpDate_DelTime:
            Cmd_Room_Update_DelTime();
            break;
        case _Cmd_Room_Bit:
            Cmd_Room_Bit();
            break;
        default:
            Not_Support_Cmd();
    }
}

// Room events.

void CRoomMain::On_Push(const void* record, uint32_t len) {
    // A record shorter than its header names no room; it is not one of ours.
    if (!record || len < kCessage_Head) return;
    auto* head = static_cast<const uint8_t*>(record);
    if (head[14] != kRoom_Msg_Class) return;
    uint8_t type = head[15];
    uint64_t receiver = Room_Get<uint64_t>(head, 16);
    uint64_t sender = Room_Get<uint64_t>(head, 24);
    uint64_t room = Room_Get<uint64_t>(head, 40);
    CDriveTLV body;
    if (len > kCessage_Head) body.SetData(head + kCessage_Head, len - kCessage_Head);
    GTDUser* user = m_pLooper->m_pUser;
    uint64_t self = m_pLooper->Code();

    switch (type) {
        case kRoom_Event_Setup: {
            if (body.SeekTLV(_Tag_Room_Name)) Set_Room_Name(room, body.SeekString(_Tag_Room_Name));
            if (body.SeekTLV(_Tag_Sign)) {
                Set_Room_Sign(room, body.SeekString(_Tag_Sign));
                break;
            }
            if (!user) break;
            user->Update_Room(&room, [&](uint8_t* data) {
                for (uint16_t tag : {_Tag_Room_Free, _Tag_Room_Hall, _Tag_Gift, _Tag_Room_Bubble,
                                     _Tag_Room_Sponsor, _Tag_Room_Silence}) {
                    if (body.SeekTLV(tag)) Apply_Room_Tag(data, tag, body);
                }
                // The silence time comes alone, or with the silence mode (handled above).
                if (!body.SeekTLV(_Tag_Room_Silence) && body.SeekTLV(_Tag_Time))
                    Apply_Room_Tag(data, _Tag_Time, body);
            });
            break;
        }
        case kRoom_Event_Admin: {
            uint64_t member = body.SeekLargeInt(_Tag_Player);
            uint32_t role = body.SeekInt(_Tag_Part);
            if (!user) break;
            user->Update_Rember(&room, &member, [role](Cecord_Rember* r) {
                r->nWord = (r->nWord & ~(7u << 3)) | ((role & 7u) << 3);
            });
            if (member == self) {
                user->Update_Group(&room, [role](Record_Group* g) {
                    g->nWord = (g->nWord & ~(3u << 2)) | ((role & 3u) << 2);
                });
            }
            break;
        }
        case kRoom_Event_Gone:
            Room_Delete_Local(sender);
            break;
        case kRoom_Event_Left: {
            uint64_t member = body.SeekLargeInt(_Tag_Player);
            uint64_t left = body.SeekLargeInt(_Tag_Room);
            if (member == self)
                Room_Delete_Local(left);
            else if (user)
                user->Delete_Rember(&left, &member);
            break;
        }
        case kRoom_Event_Left_Chat:
            if (user) user->Delete_Rember(&receiver, &sender);
            break;
        case kRoom_Event_Nick: {
            std::string name = body.SeekString(_Tag_NickName);
            if (!user) break;
            user->Update_Rember(&room, &sender, [&name](Cecord_Rember* r) {
                Gable_Copy_Str(r->sName, sizeof r->sName, name.c_str());
                std::memset(r->sSpell, 0, sizeof r->sSpell);
            });
            break;
        }
        case kRoom_Event_Cub: {
            uint8_t cub[kRoom_Record_Size] = {};
            uint32_t n = 0;
            const unsigned char* v = body.SeekData(_Tag_Gift, &n);
            if (v && n) {
                std::memcpy(cub, v, std::min<uint32_t>(n, sizeof cub));
                TD_LOG("我溜到群的Pombicode是%llu,一共被喂养了%d克，总共需要%d克才能养成",
                       static_cast<unsigned long long>(Room_Get<uint64_t>(cub, 0)),
                       static_cast<int>(Room_Get<uint32_t>(cub, 32)), Room_Get<int32_t>(cub, 48));
            }
            break;
        }
        case kRoom_Event_Donate: {
            if (sender == self || !user) break;
            uint32_t fish = body.SeekInt(_Tag_Fish);
            user->Update_Room(&room, [fish](uint8_t* data) {
                Room_Put<uint32_t>(data, room_data::kDonated,
                                   Room_Get<uint32_t>(data, room_data::kDonated) + fish);
            });
            break;
        }
        default:
            break;
    }
}

// Membership, settings and actions.

void CRoomMain::Cmd_Creat_Room() {
    mAsk.DeleteTag(_Tag_Account);
    mAsk.AddLargeInt(_Tag_Account, m_pLooper->Code());
    std::string name = mAsk.SeekString(_Tag_Room_Name);
    TD_LOG("创建群入参TLV长度=%i,account=%llu,param=%i,type=%i,name=%s",
           static_cast<int>(mAsk.GetLen()),
           static_cast<unsigned long long>(mAsk.SeekLargeInt(_Tag_Account)),
           static_cast<int>(mAsk.SeekInt(_Tag_Mode)), static_cast<int>(mAsk.SeekChar(_Tag_Type)),
           name.c_str());
    Ins_Room_Creat_Room([this, name](uint32_t status, CEngRetPacket* ret, void*) {
        TD_LOG("创建群状态：%i,长度：%i", static_cast<int>(status),
               static_cast<int>(ret ? ret->GetLen() : 0));
        if (status != 0 || !ret) return mRsp;
        if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        uint32_t n = 0;
        const unsigned char* v = ret->SeekData(_Tag_Room, &n);
        if (v && n) {
            uint8_t data[kRoom_Record_Size] = {};
            std::memcpy(data, v, std::min<uint32_t>(n, sizeof data));
            uint64_t room = Room_Get<uint64_t>(data, 0);
            TD_LOG("创建群code：%llu", static_cast<unsigned long long>(room));
            if (m_pLooper->m_pUser) m_pLooper->m_pUser->Insert_Room(data, 1);
            Set_Room_Name(room, name.c_str());
        }
        return mRsp;
    });
}

void CRoomMain::Settle_Notices(uint32_t op, uint64_t room, uint64_t first) {
    GTDMessage* msg = m_pLooper->m_pMessage;
    if (!msg) return;
    uint8_t head[kCessage_Head] = {};
    head[14] = kRoom_Msg_Class;
    if (op == kRoom_Op_Invite) {
        head[15] = 51;
        Room_Put<uint64_t>(head, 16, room);
        Room_Put<uint64_t>(head, 24, first);
    } else {
        head[15] = 50;
        Room_Put<uint64_t>(head, 24, room);
    }
    TDMsgSystem sys(msg, head, sizeof head);
    sys.Update_Cessage_Group();
}

void CRoomMain::Cmd_Invite_Member() {
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    if (!Room_Code_Valid(room)) {
        mRsp.Reset();
        mRsp.m_nStatus = kRoom_Bad_Code;
        return;
    }
    mAsk.DeleteTag(_Tag_Account);
    mAsk.AddLargeInt(_Tag_Account, m_pLooper->Code());
    uint32_t op = mAsk.SeekInt(_Tag_Mode);
    TD_LOG("邀请成员入群TLV长度=%i,account=%llu,param=%i,room=%llu,nickName=%s",
           static_cast<int>(mAsk.GetLen()), static_cast<unsigned long long>(m_pLooper->Code()),
           static_cast<int>(op), static_cast<unsigned long long>(room),
           mAsk.SeekString(_Tag_Operator_Name));
    std::vector<uint64_t> members;
    for (int ok = mAsk.SeekTLV(_Tag_Player); ok; ok = mAsk.NextTLV())
        members.push_back(mAsk.GetLargeInt());
    Ins_Room_Invite_Member([this, op, room, members](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0) {
            if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            if (op == kRoom_Op_Leave) {
                Room_Delete_Local(room);
                return mRsp;
            }
            if (op == kRoom_Op_Remove && m_pLooper->m_pUser) {
                for (uint64_t m : members) m_pLooper->m_pUser->Delete_Rember(&room, &m);
            }
        } else if (status == kRoom_Gone) {
            Room_Delete_Local(room);
        } else if (status != kRoom_No_Group && status != kRoom_Apply_Done &&
                   status != kRoom_Is_Member) {
            return mRsp;
        }
        if (op == kRoom_Op_Invite || op == kRoom_Op_Accept)
            Settle_Notices(op, room, members.empty() ? 0 : members.front());
        return mRsp;
    });
}

void CRoomMain::Cmd_Free_Room() {
    mAsk.DeleteTag(_Tag_Account);
    mAsk.AddLargeInt(_Tag_Account, m_pLooper->Code());
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    TD_LOG("解散TLV长度=%i,account=%llu,param=%i,room=%llu,nickName=%s",
           static_cast<int>(mAsk.GetLen()), static_cast<unsigned long long>(m_pLooper->Code()),
           static_cast<int>(mAsk.SeekInt(_Tag_Mode)), static_cast<unsigned long long>(room),
           mAsk.SeekString(_Tag_Operator_Name));
    Ins_Room_Free_Room([this, room](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 && status != kRoom_Gone) return mRsp;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        Room_Delete_Local(room);
        return mRsp;
    });
}

void CRoomMain::Cmd_Chat_Set_Setup() {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    TD_LOG("设置群TLV长度=%i,param=%i,room=%llu,nickName=%s", static_cast<int>(mAsk.GetLen()),
           static_cast<int>(kind), static_cast<unsigned long long>(room),
           mAsk.SeekString(_Tag_Operator_Name));
    if (kind == kSet_Picture) {
        std::function<void(CEngAskData&)> wrap;
        {
            std::lock_guard<std::mutex> g(gWrapLock);
            wrap = photoWrapper();
        }
        // Unwrapped pictures are not what the server reads; refuse rather than send them.
        if (!wrap) {
            mRsp.Reset();
            mRsp.m_nStatus = kStatusFailed;
            return;
        }
        wrap(mAsk);
    }
    CEngAskData kept = mAsk;
    Ins_Chat_Set_Setup([this, kind, room, kept](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == kRoom_Gone) {
            Room_Delete_Local(room);
            return mRsp;
        }
        if (status != 0) return mRsp;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        CEngAskData args = kept;
        switch (kind) {
            case kSet_Name:
                Set_Room_Name(room, args.SeekString(_Tag_Room_Name));
                break;
            case kSet_Picture:
                if (GTDPhoto* photo = GTD_Photo()) {
                    int slot = 0;
                    for (uint16_t tag : {_Tag_Thumb, _Tag_Media, _Tag_Raw}) {
                        uint32_t n = 0;
                        const unsigned char* v = args.SeekData(tag, &n);
                        if (v && n)
                            photo->Set_Photo(Room_Photo_Code(room), slot, v,
                                             static_cast<int32_t>(n));
                        ++slot;
                    }
                }
                break;
            case kSet_Assistant:
                Room_Assistant(room, args.SeekChar(_Tag_Flag));
                break;
            case kSet_Sign:
                Set_Room_Sign(room, args.SeekString(_Tag_Sign));
                break;
            default:
                if (uint16_t tag = Setting_Tag(kind); tag && m_pLooper->m_pUser) {
                    m_pLooper->m_pUser->Update_Room(
                        &room, [&](uint8_t* data) { Apply_Room_Tag(data, tag, args); });
                }
                break;
        }
        return mRsp;
    });
}

void CRoomMain::Room_Assistant(uint64_t room, uint8_t value) {
    if (GTDUser* user = m_pLooper->m_pUser) {
        user->Update_Group(&room, [value](Record_Group* g) {
            g->nWord = (g->nWord & ~(1u << 5)) | ((value & 1u) << 5);
        });
    }
    GTDMessage* msg = m_pLooper->m_pMessage;
    if (!msg || !msg->Dialog_Table()) return;
    Gable_Dialog* dialogs = msg->Dialog_Table();
    std::vector<uint8_t> kept;
    uint64_t target = 0;
    dialogs->Update_Dialog_Fun(&room, [&](uint8_t* dialog, uint32_t size) {
        uint32_t flags = Room_Get<uint32_t>(dialog, 8);
        flags = (flags & ~(kEntry_Mask << kEntry_Shift)) | ((value & kEntry_Mask) << kEntry_Shift);
        Room_Put<uint32_t>(dialog, 8, flags);
        target = Room_Get<uint64_t>(dialog, 0);
        kept.assign(dialog, dialog + size);
    });
    if (!kept.empty()) {
        CDriveTLV t;
        if (value) {
            TD_LOG("加入群助手，向UI抛送消息，nTarget=%llu",
                   static_cast<unsigned long long>(target));
            t.AddChar(_Tag_Level, 0);
        } else {
            TD_LOG("移除群助手，向UI抛送消息，nTarget=%llu",
                   static_cast<unsigned long long>(target));
            msg->Msg_Notify(kNotify_Dialog, kept.data(), static_cast<uint32_t>(kept.size()), 0);
            t.AddChar(_Tag_Level, 1);
        }
        t.AddLargeInt(_Tag_Code, target);
        msg->Msg_Notify(kNotify_Dialog_Deleted, t.GetBuf(), t.GetLen(), 0);
    }
    TD_LOG("提示：Dialog完成了nEntry的更新");
    if (value) {
        if (!kept.empty())
            dialogs->Update_Group_Dialog(kept.data(), static_cast<uint32_t>(kept.size()), 0);
        return;
    }
    std::vector<uint8_t> newest;
    uint64_t newestTime = 0;
    dialogs->Select_Dialog_List([&](const uint8_t* dialog, uint32_t size) {
        if (size < sizeof(Cecord_Dialog) || Dialog_Entry(dialog) != kEntry_Assistant) return 0;
        uint64_t time = Dialog_Time(dialog, size);
        if (time > newestTime) {
            newestTime = time;
            newest.assign(dialog, dialog + size);
        }
        return 0;
    });
    TD_LOG("移出群助手，nLastTime＝%llu, nAckTime=%llu",
           static_cast<unsigned long long>(newestTime), 0ull);
    if (!newest.empty())
        dialogs->Update_Group_Dialog(newest.data(), static_cast<uint32_t>(newest.size()), 1);
    else
        msg->Delete_DialogAndCessage(Gable_Dialog::Assistant_Code(), 1);
}

void CRoomMain::Cmd_Room_Owner_SerAdmin() {
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    uint64_t member = mAsk.SeekLargeInt(_Tag_Room_Single);
    uint32_t role = mAsk.SeekInt(_Tag_Part);
    TD_LOG("设置群管理员TLV长度=%i,param=%i,room=%llu,nickName=%s,mode=%i,member=%llu",
           static_cast<int>(mAsk.GetLen()), static_cast<int>(mAsk.SeekInt(_Tag_Mode)),
           static_cast<unsigned long long>(room), mAsk.SeekString(_Tag_Operator_Name),
           static_cast<int>(role), static_cast<unsigned long long>(member));
    Ins_Room_Ins_Owner_SetAdmin(
        [this, room, member, role](uint32_t status, CEngRetPacket* ret, void*) {
            if (status == kRoom_Gone) {
                Room_Delete_Local(room);
            } else if (status == 0) {
                if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
                if (GTDUser* user = m_pLooper->m_pUser) {
                    uint64_t r = room, m = member;
                    user->Update_Rember(&r, &m, [role](Cecord_Rember* rec) {
                        rec->nWord = (rec->nWord & ~(7u << 3)) | ((role & 7u) << 3);
                    });
                }
            }
            return mRsp;
        });
}

void CRoomMain::Cmd_Room_Set_Personal_Name() {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    uint8_t notice = mAsk.SeekChar(_Tag_Dialog_Last);
    std::string name = mAsk.SeekString(_Tag_NickName);
    TD_LOG("设置聊天室昵称TLV长度=%i,room=%llu,nickName=%s", static_cast<int>(mAsk.GetLen()),
           static_cast<unsigned long long>(room), mAsk.SeekString(_Tag_Operator_Name));
    Ins_Room_Set_Personal_Name(
        [this, mode, room, notice, name](uint32_t status, CEngRetPacket* ret, void*) {
            if (status == kRoom_Gone) {
                Room_Delete_Local(room);
                return mRsp;
            }
            if (status != 0) return mRsp;
            if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            GTDUser* user = m_pLooper->m_pUser;
            uint64_t self = m_pLooper->Code();
            if (!user) return mRsp;
            uint64_t r = room;
            if (mode == 1) {
                user->Update_Group(&r, [notice](Record_Group* g) {
                    g->nWord = (g->nWord & ~(3u << 13)) | ((notice & 3u) << 13);
                });
                user->Update_Rember(&r, &self, [notice](Cecord_Rember* rec) {
                    rec->nWord = (rec->nWord & ~(3u << 30)) | ((notice & 3u) << 30);
                });
            } else if (mode == 0 && self) {
                user->Update_Rember(&r, &self, [&name](Cecord_Rember* rec) {
                    Gable_Copy_Str(rec->sName, sizeof rec->sName, name.c_str());
                    std::memset(rec->sSpell, 0, sizeof rec->sSpell);
                });
            }
            return mRsp;
        });
}

void CRoomMain::Cmd_Member_Enter() {
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    if (!Room_Code_Valid(room)) {
        mRsp.Reset();
        mRsp.m_nStatus = kRoom_Bad_Code;
        return;
    }
    uint64_t notice = mAsk.SeekLargeInt(_Tag_Notice_Code);
    if (mAsk.SeekTLV(_Tag_Notice_Code)) mAsk.AddChar(_Tag_Ack_Record, 1);
    TD_LOG("加群TLV长度=%i,param=%i,room=%llu,nickName=%s", static_cast<int>(mAsk.GetLen()),
           static_cast<int>(mAsk.SeekInt(_Tag_Mode)), static_cast<unsigned long long>(room),
           mAsk.SeekString(_Tag_Operator_Name));
    Ins_Room_Ins_Member_Enter([this, room, notice](uint32_t status, CEngRetPacket* ret, void*) {
        GTDMessage* msg = m_pLooper->m_pMessage;
        uint64_t self = m_pLooper->Code();
        uint8_t state = 0;
        if (status == 0) {
            if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            state = 1;
        } else if (status == kRoom_Apply_Wait) {
            state = 2;
        } else if (status == kRoom_Apply_Done) {
            state = 1;
        } else if (status == kRoom_Gone && msg) {
            uint8_t head[kCessage_Head] = {};
            head[14] = 21;
            head[15] = 32;
            Room_Put<uint64_t>(head, 24, self);
            Room_Put<uint64_t>(head, 40, Csg_System_Code(self, 21));
            TDMsgSystem sys(msg, head, sizeof head);
            sys.delete_Cessage();
        }
        if (state && msg) {
            TDMsgSystem sys(msg, nullptr, 0);
            sys.Throw_Cessage(room, notice, Csg_System_Code(self, 32), state);
        }
        return mRsp;
    });
}

void CRoomMain::Cmd_Room_DonateFish() {
    uint32_t fish = mAsk.SeekInt(_Tag_Fish);
    if (fish == 0) {
        mRsp.Reset();
        mRsp.m_nStatus = kRoom_No_Fish;
        return;
    }
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    Ins_Room_DonateFish([this, room, fish](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0) return mRsp;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        if (GTDUser* user = m_pLooper->m_pUser) {
            uint64_t r = room;
            user->Update_Room(&r, [fish](uint8_t* data) {
                Room_Put<uint32_t>(data, room_data::kDonated,
                                   Room_Get<uint32_t>(data, room_data::kDonated) + fish);
            });
        }
        return mRsp;
    });
}

void CRoomMain::Cmd_Room_Rubbish() {
    if (!mAsk.SeekTLV(_Tag_Account)) {
        if (!m_pLooper->Code()) return;
        mAsk.AddLargeInt(_Tag_Account, m_pLooper->Code());
    }
    Ins_Room_Rubbish([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CRoomMain::Cmd_Room_Disable_Forbit() {
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    Ins_Room_Disable_Forbit([this, room](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0) return mRsp;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        if (GTDUser* user = m_pLooper->m_pUser) {
            uint64_t r = room;
            user->Update_Room(&r, [](uint8_t* data) {
                Room_Silence_Mode(data, 0);
                Room_Put<uint32_t>(data, room_data::kSilence, 0);
            });
        }
        return mRsp;
    });
}

void CRoomMain::Cmd_Room_Update_DelTime() {
    if (!mAsk.SeekTLV(_Tag_Account)) {
        if (!m_pLooper->Code()) return;
        mAsk.AddLargeInt(_Tag_Account, m_pLooper->Code());
    }
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    Ins_Room_UpDate_DelTime([this, room](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == kRoom_Gone) {
            Room_Delete_Local(room);
        } else if (status == 0 && ret && m_pLooper->m_pUser) {
            uint32_t time = ret->SeekInt(_Tag_Time);
            uint64_t r = room;
            m_pLooper->m_pUser->Update_Group(&r, [time](Record_Group* g) {
                Room_Put<uint32_t>(reinterpret_cast<uint8_t*>(g), room_group::kDelTime, time);
            });
        }
        return mRsp;
    });
}

void CRoomMain::Cmd_Room_Bit() {
    Ins_Room_Ins_Bit([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void Room_Install() {
    Engine_Register_Cate(10, [](uint32_t n, CEngLooper* l) { return new CRoomMain(n, l); });
}
