// The user's local copy of rooms: room data, joined-room lists and visited rooms answered from
// the user store and refreshed from the server, the member lookups of the player module, and
// the removal of a room's whole local copy.
#include <algorithm>
#include <vector>

#include "engine/cate/room/room_main.h"
#include "engine/cate/room/room_util.h"
#include "engine/gable/gable_gata.h"
#include "engine/grive/grive_media.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kPame_Room = 0;
constexpr uint32_t kPame_Player = 1;
constexpr uint32_t kPame_Text_At = 52;
constexpr uint32_t kPame_Tag_At = 158;
constexpr uint32_t kList_Page = 1000;

// Names carry no spelling of their own; the name table then keeps "#" as the sort tag.
std::string Name_Spell(const char*) {
    return {};
}

// A server record cut to its fixed size, or zero-filled up to it.
template <size_t N>
void Room_Fixed(uint8_t (&out)[N], const unsigned char* v, uint32_t len) {
    std::memset(out, 0, N);
    if (v && len) std::memcpy(out, v, std::min<size_t>(len, N));
}

// A server's name without its NUL is cut to what the field keeps, on a character boundary.
void Rember_Terminate(Cecord_Rember& rec) {
    if (std::memchr(rec.sName, 0, sizeof rec.sName)) return;
    std::string name(rec.sName, sizeof rec.sName);
    Gable_Copy_Str(rec.sName, sizeof rec.sName, name.c_str());
}

Cecord_Rember Rember_From_Wire(const unsigned char* v, uint32_t len) {
    Cecord_Rember rec{};
    if (v && len) std::memcpy(&rec, v, std::min<uint32_t>(len, kRoom_Member_Wire));
    Rember_Terminate(rec);
    return rec;
}

std::string Rember_Name(const Cecord_Rember& rec) {
    return std::string(rec.sName, Gable_Str_Len(rec.sName, sizeof rec.sName));
}

}  // namespace

bool CRoomMain::Room_Name(uint64_t room, std::string& name, std::string& spell) {
    name.clear();
    spell.clear();
    GTDPlayer* player = GTD_Player();
    uint8_t card[kPame_Out_Size] = {};
    if (!player || !player->Get_Pame(kPame_Room, room, room, card)) return false;
    name.assign(reinterpret_cast<const char*>(card),
                Gable_Str_Len(reinterpret_cast<const char*>(card), kPame_Text_At));
    spell.assign(reinterpret_cast<const char*>(card + kPame_Tag_At),
                 Gable_Str_Len(reinterpret_cast<const char*>(card + kPame_Tag_At), 8));
    return !name.empty();
}

void CRoomMain::Set_Room_Name(uint64_t room, const char* name) {
    if (GTDPlayer* player = GTD_Player())
        player->Set_Pame(kPame_Room, room, room, name, nullptr, Name_Spell(name).c_str());
}

void CRoomMain::Set_Room_Sign(uint64_t room, const char* sign) {
    if (GTDPlayer* player = GTD_Player())
        player->Set_Pame(kPame_Room, room, room, nullptr, sign, nullptr);
}

void CRoomMain::Save_List_Time(uint32_t time) {
    m_pLooper->Set_Room_List_Time(time);
    GTDPublic* pub = GTD_Public();
    if (!pub) return;
    uint8_t session[CEngLooper::kSessionSize] = {};
    uint64_t self = m_pLooper->Code();
    std::memcpy(session, &self, 8);
    if (pub->Get_Cession(session) != 1) return;
    Room_Put<uint32_t>(session, 152, time);
    pub->Set_Cession(session);
    explicit_bzero(session, sizeof session);
}

// Room data.

void CRoomMain::Cmd_Room_Data() {
    if (mAsk.SeekInt(_Tag_Mode) == kRoom_Want_Silence) {
        Cmd_Room_Data_Server(nullptr, 0);
        return;
    }
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    if (mode == kRoom_Get_Server) {
        Cmd_Room_Data_Server(nullptr, mode);
    } else if (mode == kRoom_Get_Local) {
        Cmd_Room_Data_Local();
    } else if (mode == kRoom_Get_Missing) {
        if (Cmd_Room_Data_Local()) Cmd_Room_Data_Server(nullptr, mode);
    } else {
        Cmd_Room_Data_Local();
        // A request refused or failed at once has left its final answer in place.
        if (Cmd_Room_Data_Server(nullptr, mode)) {
            mRsp.m_nStatus = kStatusLocal;
            mRsp.m_bPost = 1;
        }
    }
}

int CRoomMain::Cmd_Room_Data_Local() {
    mRsp.Reset();
    uint32_t want = mAsk.SeekInt(_Tag_Mode);
    if (want == 0) {
        TD_LOG("Param标签不存在或为0");
        mRsp.m_nStatus = kRoom_Bad_Param;
        return 0;
    }
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    uint64_t member = mAsk.SeekLargeInt(_Tag_Player);
    uint32_t nameMode = mAsk.SeekInt(_Tag_Access);
    uint32_t left = want;
    if (GTDUser* user = m_pLooper->m_pUser) {
        if (want & kRoom_Want_Data) {
            if (const uint8_t* data = user->Get_Room(&room)) {
                TD_LOG("本地获取到的roomCode: %llu", static_cast<unsigned long long>(room));
                mRsp.AddTLV(_Tag_Room, data, kRoom_Record_Size);
                std::string name, spell;
                // Room data without its name counts as missing: the server sends both.
                if (Room_Name(room, name, spell)) {
                    mRsp.AddString(_Tag_NickName, name.c_str());
                    mRsp.AddString(_Tag_Spell, spell.c_str());
                    left &= ~kRoom_Want_Data;
                }
            }
        }
        if (want & (kRoom_Want_Members | kRoom_Want_Member)) {
            std::vector<Cecord_Rember> all;
            Cecord_Rember one{};
            bool found = false;
            user->Select_Rember(&room, [&](const Cecord_Rember* r) {
                if (want & kRoom_Want_Members) all.push_back(*r);
                if ((want & kRoom_Want_Member) && !found && r->nMember == member) {
                    one = *r;
                    found = true;
                    if (!(want & kRoom_Want_Members)) return 0;
                }
                return 1;
            });
            for (Cecord_Rember& r : all) {
                TD_LOG("本地获取到的成员Code: %llu", static_cast<unsigned long long>(r.nMember));
                Rember_Fill_Name(r, nameMode);
                mRsp.AddTLV(_Tag_Room_Members, &r, sizeof r);
            }
            if (!all.empty()) left &= ~kRoom_Want_Members;
            if (found) {
                Rember_Fill_Name(one, nameMode);
                mRsp.AddTLV(_Tag_Room_Single, &one, sizeof one);
                left &= ~kRoom_Want_Member;
            }
        }
    }
    mRsp.m_nStatus = 0;
    if (mAsk.SeekInt(_Tag_Get_Type) == kRoom_Get_Missing && left) {
        mAsk.DeleteTag(_Tag_Mode);
        mAsk.AddInt(_Tag_Mode, left);
    }
    return left ? 1 : 0;
}

uint32_t CRoomMain::Cmd_Room_Data_Server(const CEngRspHandler& callback, uint32_t mode) {
    uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
    uint32_t want = mAsk.SeekInt(_Tag_Mode);
    TD_LOG("获取群数据TLV长度=%i,param=%i,room=%llu,player=%llu,token=%i",
           static_cast<int>(mAsk.GetLen()), static_cast<int>(want),
           static_cast<unsigned long long>(room),
           static_cast<unsigned long long>(mAsk.SeekLargeInt(_Tag_Player)),
           static_cast<int>(mAsk.SeekInt(_Tag_Token)));
    if (!Room_Code_Valid(room)) {
        mRsp.Reset();
        mRsp.m_nStatus = kRoom_Bad_Code;
        return 0;
    }
    GTDUser* user = m_pLooper->m_pUser;
    if ((want & (kRoom_Want_Members | kRoom_Want_Member)) && mAsk.SeekInt(_Tag_Token) == 0 &&
        user) {
        if (const Record_Group* g = user->Get_Group(&room)) {
            uint32_t token =
                Room_Get<uint32_t>(reinterpret_cast<const uint8_t*>(g), room_group::kToken);
            mAsk.DeleteTag(_Tag_Token);
            mAsk.AddInt(_Tag_Token, token);
        }
    }
    CEngRspData local;
    if (mode == kRoom_Get_Missing) local = mRsp;
    uint32_t hint = mAsk.SeekInt(_Tag_Eg_Key);
    uint32_t nameMode = mAsk.SeekInt(_Tag_Access);
    return Ins_Room_Data([this, callback, mode, local, room, hint, nameMode](
                             uint32_t status, CEngRetPacket* ret, void* ctx) -> CEngRspData {
        if (status == kRoom_Gone || status == kRoom_Data_Gone) Room_Delete_Local(room);
        if (status == 0 && ret) {
            if (mode == kRoom_Get_Missing) {
                mRsp = local;
                mRsp.m_nStatus = 0;
                mRsp.m_bPost = 1;
            }
            mRsp.AddChar(_Tag_From_Server, 1);
            GTDUser* u = m_pLooper->m_pUser;
            uint32_t n = 0;
            if (const unsigned char* v = ret->SeekData(_Tag_Room, &n)) {
                uint8_t data[kRoom_Record_Size];
                Room_Fixed(data, v, n);
                TD_LOG("后台获取到的roomCode: %llu",
                       static_cast<unsigned long long>(Room_Get<uint64_t>(data, 0)));
                if (u) {
                    uint32_t joined = hint ? (hint == 1) : (u->Get_Group(&room) != nullptr);
                    u->Insert_Room(data, joined);
                }
                mRsp.AddTLV(_Tag_Room, data, sizeof data);
            }
            for (uint16_t tag : {_Tag_Room_Members, _Tag_Room_Single}) {
                std::vector<Cecord_Rember> got;
                for (int ok = ret->SeekTLV(tag); ok; ok = ret->NextTLV())
                    got.push_back(Rember_From_Wire(ret->GetValue(), ret->GetTagLen()));
                for (Cecord_Rember& rec : got) {
                    if (u) u->Insert_Rember(&room, &rec);
                    Rember_Fill_Name(rec, nameMode);
                    if (tag == _Tag_Room_Members)
                        TD_LOG("后台获取到的memberCode: %llu，name=%s",
                               static_cast<unsigned long long>(rec.nMember),
                               Rember_Name(rec).c_str());
                    else
                        TD_LOG("后台获取到的单个memberCode: %llu",
                               static_cast<unsigned long long>(rec.nMember));
                    mRsp.AddTLV(tag, &rec, sizeof rec);
                }
            }
            if (ret->SeekTLV(_Tag_NickName)) {
                std::string name = ret->SeekString(_Tag_NickName);
                Set_Room_Name(room, name.c_str());
                std::string spell, stored;
                Room_Name(room, stored, spell);
                mRsp.AddString(_Tag_NickName, name.c_str());
                mRsp.AddString(_Tag_Spell, spell.c_str());
            }
            if (ret->SeekTLV(_Tag_Sign)) {
                std::string sign = ret->SeekString(_Tag_Sign);
                Set_Room_Sign(room, sign.c_str());
                mRsp.AddString(_Tag_Sign, sign.c_str());
            }
            for (uint16_t tag : {_Tag_Begin, _Tag_End, _Tag_Room_Silence}) {
                if (ret->SeekTLV(tag)) mRsp.AddTLV(tag, ret->GetValue(), ret->GetTagLen());
            }
        }
        if (callback) return callback(status, ret, ctx);
        return mRsp;
    });
}

// Joined-room lists.

void CRoomMain::Add_List_Item(CDriveTLV& out, const Record_Group& group) {
    CDriveTLV item;
    item.AddTLV(_Tag_Group, &group, sizeof group);
    std::string name, spell;
    if (Room_Name(group.nCode, name, spell)) {
        item.AddString(_Tag_Room_Name, name.c_str());
        item.AddString(_Tag_Spell, spell.c_str());
    }
    if (GTDUser* user = m_pLooper->m_pUser) {
        uint64_t room = group.nCode;
        if (const uint8_t* data = user->Get_Room(&room))
            item.AddInt(_Tag_Count, Room_Get<uint16_t>(data, room_data::kMembers));
    }
    out.AddTLV(_Tag_Data, item.GetBuf(), item.GetLen());
}

void CRoomMain::Cmd_Room_List_Room() {
    m_nListStart = mAsk.SeekInt(_Tag_Time);
    m_nListSkip = static_cast<int32_t>(mAsk.SeekInt(_Tag_Start));
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    mAsk.DeleteTag(_Tag_Get_Type);
    if (mode == kRoom_Get_Local) {
        Cmd_Room_List_Local();
    } else if (mode == kRoom_Get_Server) {
        Cmd_Room_List_Server(nullptr);
    } else if (mode == kRoom_Get_Missing) {
        Cmd_Room_List_Local();
        if (!mRsp.SeekTLV(_Tag_Data)) Cmd_Room_List_Server(nullptr);
    } else {
        uint32_t time = m_pLooper->Room_List_Time();
        TD_LOG("本地存表的时间:%i", static_cast<int>(time));
        mAsk.DeleteTag(_Tag_Time);
        mAsk.AddInt(_Tag_Time, time);
        mAsk.DeleteTag(_Tag_Start);
        Cmd_Room_List_Local();
        if (Cmd_Room_List_Server(nullptr)) {
            mRsp.m_nStatus = kStatusLocal;
            mRsp.m_bPost = 1;
        }
    }
}

void CRoomMain::Cmd_Room_List_Local() {
    mRsp.Reset();
    GTDUser* user = m_pLooper->m_pUser;
    if (mAsk.SeekInt(_Tag_Mode) != 0) {
        uint64_t room = mAsk.SeekLargeInt(_Tag_Room);
        if (user) {
            const Record_Group* g = user->Get_Group(&room);
            if (!g) {
                mRsp.m_nStatus = kRoom_No_Group;
                return;
            }
            Record_Group copy = *g;
            Add_List_Item(mRsp, copy);
        }
        mRsp.m_nStatus = 0;
        return;
    }
    uint32_t type = mAsk.SeekInt(_Tag_Type);
    uint64_t entity = mAsk.SeekLargeInt(_Tag_Code);
    std::vector<Record_Group> groups;
    if (user) {
        user->Select_Group([&](const Record_Group* g) {
            groups.push_back(*g);
            return 1;
        });
    }
    int32_t skip = m_nListSkip;
    for (const Record_Group& g : groups) {
        uint32_t token =
            Room_Get<uint32_t>(reinterpret_cast<const uint8_t*>(&g), room_group::kToken);
        if (token < m_nListStart) continue;
        if (type && type != CTDRoomCode(g.nCode).GetRoomType()) continue;
        if (skip >= 0 && --skip >= 0) continue;
        if (entity && type == 2 && Room_Owner_Entity(g.nCode) != entity) continue;
        TD_LOG("本地获取到的group=%llu，token=%i", static_cast<unsigned long long>(g.nCode),
               static_cast<int>(token));
        Add_List_Item(mRsp, g);
    }
    mRsp.m_nStatus = 0;
}

uint32_t CRoomMain::Cmd_Room_List_Server(const CEngRspHandler& callback) {
    if (!mAsk.SeekTLV(_Tag_Account)) mAsk.AddLargeInt(_Tag_Account, m_pLooper->Code());
    TD_LOG("获取群列表TLV长度=%i,account=%llu,param=%i", static_cast<int>(mAsk.GetLen()),
           static_cast<unsigned long long>(mAsk.SeekLargeInt(_Tag_Account)),
           static_cast<int>(mAsk.SeekInt(_Tag_Mode)));
    CEngAskData kept = mAsk;
    return Ins_Room_List_Room([this, kept, callback](uint32_t status, CEngRetPacket* ret,
                                                     void* ctx) -> CEngRspData {
        TD_LOG("获取群列表返回状态:%i", static_cast<int>(status));
        if (status == 0 && ret) {
            mRsp.AddChar(_Tag_From_Server, 1);
            CEngAskData args = kept;
            uint32_t type = args.SeekInt(_Tag_Type);
            uint64_t entity = args.SeekLargeInt(_Tag_Code);
            std::vector<Record_Group> groups;
            for (int ok = ret->SeekTLV(_Tag_Group); ok; ok = ret->NextTLV()) {
                Record_Group g{};
                std::memcpy(&g, ret->GetValue(), std::min<uint32_t>(ret->GetTagLen(), sizeof g));
                groups.push_back(g);
            }
            for (const Record_Group& g : groups) {
                TD_LOG("后台获取到的groupCode: %llu,nToken=%i,nRole = %i",
                       static_cast<unsigned long long>(g.nCode),
                       static_cast<int>(Room_Get<uint32_t>(reinterpret_cast<const uint8_t*>(&g),
                                                           room_group::kToken)),
                       static_cast<int>((g.nWord >> 2) & 3));
                if (GTDUser* u = m_pLooper->m_pUser) u->Insert_Group(&g);
                if (type && type != CTDRoomCode(g.nCode).GetRoomType()) continue;
                if (entity && type == 2 && Room_Owner_Entity(g.nCode) != entity) continue;
                Add_List_Item(mRsp, g);
            }
            uint32_t more = ret->SeekInt(_Tag_Count);
            bool hasTime = ret->SeekTLV(_Tag_Time) != 0;
            uint32_t time = ret->SeekInt(_Tag_Time);
            if (more) {
                uint32_t skip = args.SeekInt(_Tag_Start);
                args.DeleteTag(_Tag_Start);
                args.AddInt(_Tag_Start, skip + kList_Page);
                CEngRspData page = mRsp;
                mAsk = args;
                // The next page is answered by this same code; this one goes ahead of it.
                if (Cmd_Room_List_Server(nullptr)) {
                    mRsp = page;
                    mRsp.m_nStatus = kStatusLocal;
                    mRsp.m_bPost = 1;
                }
            } else if (hasTime) {
                Save_List_Time(time);
            }
        }
        if (callback) return callback(status, ret, ctx);
        return mRsp;
    });
}

// Visited rooms.

void CRoomMain::Cmd_Room_Mark_Get() {
    mRsp.Reset();
    uint32_t count = 0;
    if (GTDUser* user = m_pLooper->m_pUser) {
        user->Select_Room([&](uint8_t stage, void* rec) -> int {
            if (stage == 0) return static_cast<const Cecord_Room*>(rec)->nWord == 1 ? 0 : 1;
            uint64_t room = Room_Get<uint64_t>(static_cast<const uint8_t*>(rec), 0);
            CDriveTLV item;
            item.AddLargeInt(_Tag_Code, room);
            std::string name, spell;
            if (Room_Name(room, name, spell)) {
                item.AddString(_Tag_Room_Name, name.c_str());
                item.AddString(_Tag_Spell, spell.c_str());
            }
            mRsp.AddTLV(_Tag_Data, item.GetBuf(), item.GetLen());
            ++count;
            return 1;
        });
    }
    mRsp.AddInt(_Tag_Count, count);
    mRsp.m_nStatus = 0;
}

void CRoomMain::Cmd_Room_Mark_Delete() {
    mRsp.Reset();
    uint32_t count = 0;
    std::vector<uint64_t> rooms;
    for (int ok = mAsk.SeekTLV(_Tag_Room); ok; ok = mAsk.NextTLV())
        rooms.push_back(mAsk.GetLargeInt());
    if (GTDUser* user = m_pLooper->m_pUser) {
        for (uint64_t room : rooms) count += user->Delete_Room(&room) ? 1 : 0;
    }
    mRsp.AddInt(_Tag_Count, count);
    mRsp.m_nStatus = 0;
}

// Members for other modules.

void CRoomMain::Rember_Fill_Name(Cecord_Rember& rec, uint32_t mode) {
    if (!rec.sName[0]) {
        GTDPlayer* player = GTD_Player();
        uint8_t card[kPame_Out_Size] = {};
        auto own = [&]() -> std::string {
            if (!player || !player->Get_Pame(kPame_Player, rec.nMember, rec.nMember, card))
                return {};
            return reinterpret_cast<const char*>(card);
        };
        std::string name;
        if (mode == 2) {
            name = own();
        } else if (mode == 1) {
            GTDUser* user = m_pLooper->m_pUser;
            const Cecord_Friend* f = user ? user->Get_Friend(rec.nMember) : nullptr;
            if (f && f->nCode && player &&
                player->Get_Pame(kPame_Player, rec.nMember, m_pLooper->Code(), card))
                name = reinterpret_cast<const char*>(card);
            if (name.empty()) name = own();
        }
        Gable_Copy_Str(rec.sName, sizeof rec.sName, name.c_str());
    }
    std::memset(rec.sSpell, 0, sizeof rec.sSpell);
    if (rec.sName[0]) {
        std::string spell = Name_Spell(Rember_Name(rec).c_str());
        std::memcpy(rec.sSpell, spell.data(), std::min(spell.size(), sizeof rec.sSpell - 1));
    }
}

void CRoomMain::Cmd_Room_Get_Rember(uint64_t member, uint64_t room, int mode,
                                    const std::function<void(Cecord_Rember)>& callback) {
    if (mode != 1 && mode != 2) mode = 3;
    Cecord_Rember rec{};
    if (mode != 2) {
        if (GTDUser* user = m_pLooper->m_pUser) {
            user->Select_Rember(&room, [&](const Cecord_Rember* r) {
                if (r->nMember != member) return 1;
                rec = *r;
                return 0;
            });
        }
        if (mode == 1) {
            if (callback) callback(rec);
            return;
        }
        if (rec.nMember && rec.sName[0]) {
            if (callback) callback(rec);
            return;
        }
    }
    mAsk.DeleteTag(_Tag_Mode);
    mAsk.AddInt(_Tag_Mode, kRoom_Want_Member);
    mAsk.DeleteTag(_Tag_Room);
    mAsk.AddLargeInt(_Tag_Room, room);
    mAsk.DeleteTag(_Tag_Player);
    mAsk.AddLargeInt(_Tag_Player, member);
    Ins_Room_Data([this, callback, rec](uint32_t status, CEngRetPacket* ret, void*) {
        Cecord_Rember r = rec;
        uint32_t n = 0;
        const unsigned char* v = ret ? ret->SeekData(_Tag_Room_Single, &n) : nullptr;
        if (status == 0 && v && n) {
            mRsp.AddChar(_Tag_From_Server, 1);
            std::memcpy(&r, v, std::min<uint32_t>(n, kRoom_Member_Wire));
            Rember_Terminate(r);
            std::memset(r.sSpell, 0, sizeof r.sSpell);
            std::string spell = Name_Spell(Rember_Name(r).c_str());
            std::memcpy(r.sSpell, spell.data(), std::min(spell.size(), sizeof r.sSpell - 1));
        }
        if (callback) callback(r);
        return mRsp;
    });
}

void CRoomMain::Rember_List_Get(int flags, CEngRspData& out) {
    GTDUser* user = m_pLooper->m_pUser;
    if (!user) return;
    std::vector<uint64_t> rooms;
    user->Select_Group([&](const Record_Group* g) {
        rooms.push_back(g->nCode);
        return 1;
    });
    std::vector<uint64_t> members_of;
    for (uint64_t room : rooms) {
        if (flags & 4) members_of.push_back(room);
        std::string name, spell;
        if (!(flags & 16) || !Room_Name(room, name, spell)) continue;
        uint8_t item[kRoom_Item_Size] = {};
        Room_Put<uint64_t>(item, 0, room);
        Gable_Copy_Str(reinterpret_cast<char*>(item + 8), kRoom_Name_Max, name.c_str());
        std::memcpy(item + 40, spell.data(), std::min<size_t>(spell.size(), 8));
        uint64_t r = room;
        if (const uint8_t* data = user->Get_Room(&r))
            std::memcpy(item + 48, data, kRoom_Record_Size);
        out.AddTLV(_Tag_Group, item, sizeof item);
    }
    for (uint64_t room : members_of) {
        std::vector<Cecord_Rember> all;
        user->Select_Rember(&room, [&](const Cecord_Rember* r) {
            if (r->sName[0]) all.push_back(*r);
            return 1;
        });
        for (const Cecord_Rember& r : all) {
            uint8_t item[kRoom_Member_Item_Size] = {};
            Room_Put<uint64_t>(item, 0, r.nMember);
            Room_Put<uint64_t>(item, 8, room);
            std::memcpy(item + 16, r.sName, sizeof r.sName);
            std::memcpy(item + 48, r.sSpell, sizeof r.sSpell);
            out.AddTLV(_Tag_Room_Members, item, sizeof item);
        }
    }
}

void CRoomMain::Room_Delete_Local(uint64_t room) {
    if (CTDCode(room).GetType() != kRoom_Code_Type) return;
    if (GTDUser* user = m_pLooper->m_pUser) {
        user->Delete_Room(&room);
        user->Delete_Rember(&room, nullptr);
        user->Delete_Group(room);
    }
    if (GTDPlayer* player = GTD_Player()) player->Delete_Pame(kPame_Room, room, room);
    if (GTDPhoto* photo = GTD_Photo()) photo->Delete_Photo(Room_Photo_Code(room));
    if (GTDMessage* msg = m_pLooper->m_pMessage) msg->Delete_DialogAndCessage(room, 1);
}
