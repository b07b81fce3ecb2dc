// The message module's tags, statuses and record fields by name: what the client, the
// module and the service put in message commands, requests and events.
#pragma once

#include <cstdint>

#include "engine/bridge/TDEngineNames.h"

enum : uint16_t {
    kTagMsg_Conversation = _Tag_User,   // 0x11 the conversation of a pull or notice
    kTagMsg_Own = _Tag_Player,          // 0x33 the user in an ack pull
    kTagMsg_Private = 0x7C,             // the private receiver; a person's send target
    kTagMsg_Md5Text = 0x100,            // an MD5 as 32 hex digits (task data)
    kTagMsg_Side = 0x103,               // the side a pull reads
    kTagMsg_Hand = 0x106,               // handed back unchanged in circle events
    kTagMsg_Thumb = _Tag_Thumb,         // 0x108 part 0 of a media
    kTagMsg_Path = _Tag_Url,            // 0x10A a video file's path
    kTagMsg_Raw = _Tag_Raw,             // 0x11E part 2 of a media
    kTagMsg_Targets = _Tag_From,        // 0x122 receivers, n x u64
    kTagMsg_Receivers = _Tag_Taker,     // 0x123
    kTagMsg_Zone = _Tag_Zone,           // 0x124 circle zone type
    kTagMsg_Step = _Tag_Start,          // 0x287 the picture step of a circle post
    kTagMsg_Record = _Tag_Data,         // 0x28B one record
    kTagMsg_Time = _Tag_Time,           // 0x290
    kTagMsg_Flag = _Tag_Flag,           // 0x294
    kTagMsg_Part = _Tag_Type,           // 0x296 a media part
    kTagMsg_Count = _Tag_Count,         // 0x29D
    kTagMsg_Begin = _Tag_Begin,         // 0x29E
    kTagMsg_End = _Tag_End,             // 0x29F
    kTagMsg_More = _Tag_Pull,           // 0x2A2
    kTagMsg_Status = _Tag_Status,       // 0x2AA
    kTagMsg_Kind = _Tag_Kind,           // 0x2B4
    kTagMsg_Mode = _Tag_P1,             // 0x2B8
    kTagMsg_Percent = _Tag_Level,       // 0x2C3
    kTagMsg_Size = _Tag_Size,           // 0x2C6
    kTagMsg_Forward = 0x2CB,            // forward targets, one u64 each
    kTagMsg_Error = 0x2CE,              // an error text of event 102
    kTagMsg_Width = 0x2E7,              // width / 10
    kTagMsg_Height = 0x2E8,             // height / 10
    kTagMsg_Duration = 0x2F1,           // seconds
    kTagMsg_Issuer = _Tag_Issuer,       // 0x32F
    kTagMsg_Owner = _Tag_Friend,        // 0x600 the own side's conversation
    kTagMsg_Room = _Tag_Room,           // 0x800
    kTagMsg_Message = 0x810,            // one pulled message
    kTagMsg_Ack = _Tag_Ack_Record,      // 0x8006
    kTagMsg_Normal = _Tag_Media,        // 0x8007 part 1 of a media
    kTagMsg_Packet = _Tag_Dialog_Last,  // 0x8009 the message record a send carries
    kTagMsg_Relate = _Tag_Relate,       // 0x800A a circle owner
    kTagMsg_Related = _Tag_Linker,      // 0x800B the related message code
    kTagMsg_Code = _Tag_MsgCode,        // 0x8012
    kTagMsg_ChunkStart = 0x8401,
    kTagMsg_ChunkEnd = 0x8402,
    kTagMsg_ChunkTotal = 0x8403,
    kTagMsg_Range = 0x8404,          // {u64 start, u64 end}
    kTagMsg_Media = _Tag_Msg_Media,  // 0x8408 the 32-byte media tag
    kTagMsg_PrivatePair = 0x840F,    // {own code, private receiver}
    kTagMsg_Barb = _Tag_Barb,        // 0x8410
    kTagMsg_Bit28 = 0x8418,
    kTagMsg_LetterSendId = 0x8417,  // a fish letter's send identifier
    kTagMsg_LetterArg = 0x30A,      // passed on unchanged with a fish letter
    kTagMsg_Md5 = 0x860F,           // MD5 text, or 16 digest bytes in task data
    kTagMsg_Tcp = 0x8611,
    kTagMsg_MediaClass = 0x8900,
    kTagMsg_MediaSub = 0x8901,
    kTagMsg_SendId = 0x8902,
    kTagMsg_MsgCode = _Tag_Msg_Main,      // 0x8903
    kTagMsg_MsgStatus = _Tag_Msg_Status,  // 0x8904
    kTagMsg_ServerStatus = 0x8905,
    kTagMsg_Ext = _Tag_Eg_Value,  // 0x8908 the extension a send carries
    kTagMsg_At = 0x890C,
    kTagMsg_Secret = 0x890D,
    kTagMsg_FishGift = 0x890E,
    kTagMsg_Attrib = 0x890F,
    kTagMsg_Circle = 0x890B,
    kTagMsg_Class = 0x8912,
    kTagMsg_Type = 0x8913,
    kTagMsg_TaskRetry = 0x8923,
    kTagMsg_Bit22 = 0x8924,
    kTagMsg_Bit29 = 0x2AE,
    kTagMsg_Text = _Tag_SubmitText,  // 0x8004 a message's text
    kTagMsg_Account = _Tag_Code,     // 0x30 an account; the post of a side-3 pull
    kTagMsg_MainPost = 0x37,         // a related-to-me record's main post
    kTagMsg_Usec = 0x88,             // microseconds beside a u32 seconds tag
    kTagMsg_Sec = 0x86,              // u32 seconds
    kTagMsg_Merchant = 0x170,        // a wave request's merchant
    kTagMsg_ActKind = 0x2A6,         // a circle action's kind
    kTagMsg_Wave = 0x2B0,            // one wave or tide item
    kTagMsg_Post = 0x2B9,            // a stored post beside its mark
    kTagMsg_DlgMode = 0x2C0,         // what a dialog operation does
    kTagMsg_Operation = 0x2E3,       // an operation; a system circle's type in a request
    kTagMsg_TableKind = 0x309,
    kTagMsg_NewestMark = 0x312,  // the newest local picture mark, 56 bytes
    kTagMsg_Action = 0x800C,     // a circle action's 64-byte request record
    kTagMsg_Screen = 0x8906,
    kTagMsg_EgKey = 0x8907,                 // a tag number; an event's setting key
    kTagMsg_RelateMark = _Tag_Relate_Mark,  // 1687 a related account's new-message mark
};

// Message status (extension tag 0x8904).
enum : uint32_t {
    kMsgSending = 0x100,
    kMsgSent = 0x1000,
    kMsgFailed = 0x2000,
    kMsgReceived = 16,
};

// Engine-side failures of the module that are not server statuses.
enum : uint32_t {
    kStatusMediaMissing = 0x10100,
    kStatusVideoUnreadable = 0x10101,
    kStatusNoMediaTag = 0x10102,
    kStatusVideoMissing = 0x10103,
};

// Send answers that mean the room is gone for the user.
enum : uint32_t {
    kStatusRoomGone = 1199,
    kStatusRoomLeft = 1186,
};

// Pull sides.
enum : uint8_t {
    kSideOwner = 0,
    kSideGuest = 1,
    kSideRoom = 2,
    kSideCode = 3,
};

// Message flag word bits.
constexpr uint64_t kFlagMedia = 1ull << 0;
constexpr uint64_t kFlagAt = 1ull << 1;
constexpr uint64_t kFlagSecret = 1ull << 2;
constexpr uint64_t kFlagLocal = 1ull << 9;
constexpr uint64_t kFlagLocalBits = 3ull << 9;
constexpr int kProgressShift = 11;
constexpr uint64_t kFlagProgress = 0x7Full << kProgressShift;

// The room module as CEngLooper::Get_Cate names it.
constexpr uint32_t kRoomModule = 0xA00;

constexpr uint32_t kChunk = 0x10000;
// Media parts: 0 thumbnail, 1 normal, 2 raw (a video's file).
constexpr int kParts = 3;
constexpr uint32_t kMediaVideo = 3;
// The longest part a download accepts: a server cannot make the device store more.
constexpr uint32_t kMaxPart = 512u << 20;
