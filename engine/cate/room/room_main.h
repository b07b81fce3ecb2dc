// The rooms module (module 10): group rooms with their members, settings and admins. Commands
// are sent to the room server and its answers kept in the user's room, group and member tables;
// room events arrive as pushed messages of class 200. The message and player modules call the
// public entries below on the same looper.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_room.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"

// Grabbing a bit fish: an instruction the name table has no row for.
constexpr uint32_t _Ins_Room_Ins_Bit = 0x011D801B;

// Statuses the room server answers with, and those the module refuses with itself.
enum : uint32_t {
    kRoom_Bad_Param = 512,    // room data asked for nothing
    kRoom_No_Fish = 537,      // a donation of no fish
    kRoom_Data_Gone = 1408,   // the room data is no longer served
    kRoom_Apply_Wait = 1410,  // the application waits for the owner
    kRoom_No_Group = 1412,    // the user is not in the room
    kRoom_Gone = 1414,        // the room no longer exists
    kRoom_Bad_Code = 1416,    // not a room code
    kRoom_Apply_Done = 1424,
    kRoom_Is_Member = 1425,
};

// The operations of the membership command (_Tag_Mode).
enum : uint32_t {
    kRoom_Op_Invite = 128,
    kRoom_Op_Remove = 129,
    kRoom_Op_Leave = 130,
    kRoom_Op_Accept = 131,
    kRoom_Op_Agree = 132,
};

// The message types of room events (class 200).
enum : uint8_t {
    kRoom_Msg_Class = 200,
    kRoom_Event_Setup = 35,
    kRoom_Event_Admin = 36,
    kRoom_Event_Gone = 37,
    kRoom_Event_Left = 38,
    kRoom_Event_Left_Chat = 39,
    kRoom_Event_Nick = 40,
    kRoom_Event_Cub = 41,
    kRoom_Event_Donate = 42,
};

// Room read modes (_Tag_Get_Type).
enum : uint32_t {
    kRoom_Get_Local = 1,
    kRoom_Get_Server = 2,
    kRoom_Get_Missing = 4,
};

// Room data (_Tag_Mode of 0xA04) bits.
enum : uint32_t {
    kRoom_Want_Data = 1,
    kRoom_Want_Members = 2,
    kRoom_Want_Member = 4,
    kRoom_Want_Silence = 16,
};

constexpr uint32_t kRoom_Member_Wire = 64;  // a member record as the server sends it
constexpr uint32_t kRoom_Item_Size = 208;
constexpr uint32_t kRoom_Member_Item_Size = 56;
constexpr uint32_t kRoom_Name_Max = 32;  // member and item names: 31 bytes and a NUL

// Fields of the 160-byte room data the module interprets.
namespace room_data {
constexpr uint32_t kFlags = 8;  // u16: bit 1 free entry, 6 hall, 7 no gift walk, 9-10 silence
constexpr uint32_t kMembers = 16;
constexpr uint32_t kBubble = 19;
constexpr uint32_t kSponsor = 40;
constexpr uint32_t kDonated = 52;
constexpr uint32_t kSilence = 124;
}  // namespace room_data

// Fields of the 32-byte group record beyond its code and flag word.
namespace room_group {
constexpr uint32_t kToken = 12;
constexpr uint32_t kDelTime = 16;
}  // namespace room_group

// True for a room code the server can serve: type 5 and a server number.
bool Room_Code_Valid(uint64_t code);
// The entity that owns a special room (type 16) or an entity room.
uint64_t Room_Owner_Entity(uint64_t room);
// The picture code under which a room's picture is kept.
uint64_t Room_Photo_Code(uint64_t room);

class CRoomDriver : public CEngCate {
public:
    using CEngCate::CEngCate;

protected:
    uint32_t Edit_SpecialRoom(uint32_t ins, const CEngRspHandler& callback);
    uint32_t Download_SpecialRoom(uint32_t ins, const CEngRspHandler& callback);
    // Sends the request packet. Without a callback the answer becomes the command's answer:
    // the status alone, or with the server's body when `body` is set.
    uint32_t Send_Room(bool udp, bool body, const CEngRspHandler& callback,
                       const std::function<void(uint32_t, CEngRetPacket*)>& note = nullptr);
};

class CRoomServer : public CRoomDriver {
public:
    using CRoomDriver::CRoomDriver;
    void On_Ins() override;

    uint32_t Ins_Room_Creat_Room(const CEngRspHandler& callback);
    uint32_t Ins_Room_Invite_Member(const CEngRspHandler& callback);
    uint32_t Ins_Room_Free_Room(const CEngRspHandler& callback);
    uint32_t Ins_Room_Data(const CEngRspHandler& callback);
    uint32_t Ins_Chat_Set_Setup(const CEngRspHandler& callback);
    uint32_t Ins_Room_Ins_Owner_SetAdmin(const CEngRspHandler& callback);
    uint32_t Ins_Room_Set_Personal_Name(const CEngRspHandler& callback);
    uint32_t Ins_Room_List_Room(const CEngRspHandler& callback);
    uint32_t Ins_Room_Ins_Member_Exit(const CEngRspHandler& callback);
    uint32_t Ins_Room_Ins_Member_Enter(const CEngRspHandler& callback);
    uint32_t Ins_Room_DonateFish(const CEngRspHandler& callback);
    uint32_t Ins_Room_Rubbish(const CEngRspHandler& callback);
    uint32_t Ins_Room_Disable_Forbit(const CEngRspHandler& callback);
    uint32_t Ins_Room_Member_Max(const CEngRspHandler& callback);
    uint32_t Ins_Room_UpDate_DelTime(const CEngRspHandler& callback);
    uint32_t Ins_Room_Create(const CEngRspHandler& callback);
    uint32_t Ins_Room_Ins_Entity_Create(const CEngRspHandler& callback);
    uint32_t Ins_Room_Ins_Entity_Data(const CEngRspHandler& callback);
    uint32_t Ins_Room_Ins_ChangeMaster_SpecialRoom(const CEngRspHandler& callback);
    uint32_t Ins_Room_Ins_Bit(const CEngRspHandler& callback);
};

class CRoomMain : public CRoomServer {
public:
    using CRoomServer::CRoomServer;
    void On_Cmd() override;
    void On_Push(const void* record, uint32_t len) override;

    // Entries used by the message and player modules (same looper).
    void Room_Delete_Local(uint64_t room);
    uint32_t Cmd_Room_List_Server(const CEngRspHandler& callback);
    void Cmd_Room_Get_Rember(uint64_t member, uint64_t room, int mode,
                             const std::function<void(Cecord_Rember)>& callback);
    void Rember_List_Get(int flags, CEngRspData& out);
    void Rember_Fill_Name(Cecord_Rember& rec, uint32_t mode);

private:
    // Membership, settings and actions.
    void Cmd_Creat_Room();
    void Cmd_Invite_Member();
    void Cmd_Free_Room();
    void Cmd_Chat_Set_Setup();
    void Cmd_Room_Owner_SerAdmin();
    void Cmd_Room_Set_Personal_Name();
    void Cmd_Member_Enter();
    void Cmd_Room_DonateFish();
    void Cmd_Room_Rubbish();
    void Cmd_Room_Disable_Forbit();
    void Cmd_Room_Update_DelTime();
    void Cmd_Room_Bit();
    void Room_Assistant(uint64_t room, uint8_t value);
    void Settle_Notices(uint32_t op, uint64_t room, uint64_t first);

    // Reading room data, lists and visited rooms.
    void Cmd_Room_Data();
    int Cmd_Room_Data_Local();
    uint32_t Cmd_Room_Data_Server(const CEngRspHandler& callback, uint32_t mode);
    void Cmd_Room_List_Room();
    void Cmd_Room_List_Local();
    void Cmd_Room_Mark_Get();
    void Cmd_Room_Mark_Delete();
    // Appends the list item (tag 651) of a joined room.
    void Add_List_Item(CDriveTLV& out, const Record_Group& group);
    // The room's stored name and spell; false when none.
    bool Room_Name(uint64_t room, std::string& name, std::string& spell);
    void Set_Room_Name(uint64_t room, const char* name);
    void Set_Room_Sign(uint64_t room, const char* sign);
    // Keeps a refreshed room-list time in the looper and the stored session.
    void Save_List_Time(uint32_t time);

    // What Cmd_Room_List_Room keeps for the local list.
    uint32_t m_nListStart = 0;
    int32_t m_nListSkip = 0;
};

// How the player module wraps the pictures of a room picture setting before it goes to the
// server; set by that module. Without it a picture setting is refused.
void Room_Set_Photo_Wrapper(std::function<void(CEngAskData&)> wrap);

// Registers the module under number 10.
void Room_Install();
