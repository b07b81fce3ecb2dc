// The player module's records: the 80-byte player record of the shared player store, the
// tags the module reads beyond the shared tag list, bounded copies of server values into
// fixed fields, and the one lock under which the shared records it rewrites are changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "share/drive/drive_lock.h"
#include "share/drive/drive_tlv.h"

// Tags of the player commands that the shared tag list does not name.
enum PlayerTag : uint16_t {
    _Tag_Surname = 18,
    _Tag_Zodiac = 19,
    _Tag_Horoscope = 20,
    _Tag_Region = 144,
    _Tag_Birthday = 267,
    _Tag_Gender = 268,
    _Tag_Step_Record = 644,
    _Tag_Upload_Kind = 712,
    _Tag_Upload_Flag = 706,
    _Tag_Safe = 679,
    _Tag_Kind4_Value = 699,
    _Tag_Rank_Stamina = 651,
    _Tag_Rank_Day = 790,
    _Tag_Omen_811 = 811,
    _Tag_Omen_812 = 812,
    _Tag_Info_List = 815,
    _Tag_Seal_Week = 1287,
    _Tag_Player_Block = 1537,
    _Tag_Today_Seal = 682,
    _Tag_Receiver = 124,
    _Tag_Salt_Week = 130,
};

// Server instruction of the settings switches, also carrying the account-protection switch.
constexpr uint32_t kSafeParam = 5;
// Message classes and types the module stores.
constexpr uint8_t kPushSystem = 12;
constexpr uint8_t kPushRank = 20;

#pragma pack(push, 1)
// A player's profile as the device keeps it (shared player store, class 0, slot 0).
struct Record_Player_Info {
    uint64_t nCode;
    uint32_t nFlag;  // bits 1-2 gender, 3-6 zodiac, 7-10 horoscope, 11-26 surname
    uint32_t n12;
    uint32_t nBirthday;
    uint32_t nRegister;
    uint64_t nRegion;
    uint8_t a32[8];
    char aAccount[24];
    char aPhone[16];
};
#pragma pack(pop)
static_assert(sizeof(Record_Player_Info) == 80, "player record size");

// Copies at most `field` bytes of a value and zero-fills the rest.
void Player_Copy_Bytes(void* field, size_t size, const void* value, size_t len);
// Copies a text value (not necessarily NUL-terminated) into a text field: cut on a UTF-8
// character boundary so that a NUL always fits, zero bytes after it.
void Player_Copy_Text(char* field, size_t size, const void* value, size_t len);
// The text of a fixed field, up to its NUL or its end.
std::string Player_Field_Text(const char* field, size_t size);

// The lock under which the player module reads, changes and stores a record that several
// loopers share: player records, kind-4 list entries and the account record's vest slots.
CTDMutex& Player_Shared_Lock();

// The stored record of `code`, all zero when there is none.
Record_Player_Info Player_Read_Record(uint64_t code);
// Reads, changes and stores the record of `code` under the shared lock; the code field is
// set to `code`. Returns false when there is no player store.
bool Player_Update_Record(uint64_t code, const std::function<void(Record_Player_Info&)>& change);

// A sender that is a server rather than a player: the type and serial fields are empty.
bool Player_Is_System_Sender(uint64_t code);
// Today's weekday in local time: 0 Monday .. 6 Sunday.
uint32_t Player_Today_Week(uint32_t now);

// One switch of the 56-byte step record: its word (byte offset), bit, the kind of the set
// command that writes it, the tag it is written by and the tag a read reports it under.
struct Player_Step_Switch {
    uint32_t nAt;
    uint32_t nBit;
    uint32_t nKind;
    uint16_t nSet;
    uint16_t nRead;
};
constexpr uint32_t kPlayerStepA = 12, kPlayerStepB = 16, kPlayerStepC = 20;
// In the order a kind's switches go out.
inline constexpr Player_Step_Switch kPlayerSwitches[] = {
    {kPlayerStepA, 1, 4, 32774, 32774}, {kPlayerStepA, 2, 4, 2569, 2569},
    {kPlayerStepA, 5, 5, 1280, 1280},   {kPlayerStepA, 8, 3, 2579, 2579},
    {kPlayerStepB, 0, 257, 660, 660},   {kPlayerStepB, 1, 256, 660, 4},
    {kPlayerStepB, 2, 1, 292, 292},     {kPlayerStepB, 4, 2, 293, 293},
    {kPlayerStepB, 5, 2, 294, 294},     {kPlayerStepB, 6, 2, 695, 695},
    {kPlayerStepB, 3, 2, 295, 295},     {kPlayerStepB, 7, 2, 32777, 32777},
    {kPlayerStepC, 0, 6, 777, 777},     {kPlayerStepC, 1, 6, 269, 269},
    {kPlayerStepC, 2, 6, 696, 696},     {kPlayerStepC, 3, 6, 643, 643},
    {kPlayerStepC, 4, 6, 660, 698},     {kPlayerStepC, 5, 6, 644, 644},
};
