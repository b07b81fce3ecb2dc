#include "engine/gable/gable_room.h"

#include <cstring>
#include <string>

#include "engine/gable/gable_friend.h"
#include "share/drive/drive_clock.h"

namespace {
std::function<void()>& resetHook() {
    static std::function<void()> fn;
    return fn;
}
std::function<std::string(const char*)>& spellFn() {
    static std::function<std::string(const char*)> fn;
    return fn;
}
uint32_t Room_Number(uint64_t c) {
    return static_cast<uint32_t>((c >> 26) & 0xFF);
}
uint32_t Room_Gate(uint64_t c) {
    return static_cast<uint32_t>(c & 0x3F);
}
bool In_Room(const Cecord_Rember_Row& r, uint64_t nRoom) {
    return ((r.nFlag >> 1) & 0x3F) == Room_Gate(nRoom) &&
           ((r.nFlag >> 7) & 0xFF) == Room_Number(nRoom);
}
}  // namespace

// Rooms.

int Gable_Room::Insert_Room(const uint8_t* pRoom, uint32_t nWord) {
    if (!pRoom) return 0;
    uint64_t nCode;
    std::memcpy(&nCode, pRoom, 8);
    if (Gable_Code_Type(nCode) != kRoom_Code_Type) return 0;
    if (!Get_Record(nCode)) {
        if (Append_Key(nCode) != 0) return 0;
        Cur().nAddr = Cur().nLen = 0;
    }
    Cecord_Room& r = Cur();
    if (!Body_Save(r.nAddr, r.nLen, pRoom, kRoom_Record_Size)) return 0;
    r.nWord = nWord;
    r.nAccess = Drive_Now_Sec();
    Save(1, 0);
    return 1;
}

uint32_t Gable_Room::Load_Room_Data() {
    Cecord_Room& r = Cur();
    if (m_aRoom.size() < std::max<uint32_t>(r.nLen, kRoom_Record_Size))
        m_aRoom.resize(std::max<uint32_t>(r.nLen, kRoom_Record_Size));
    if (!r.nAddr || !r.nLen) return 0;
    return Cell()->Read_Pool(m_aRoom.data(), r.nAddr, r.nLen, 0);
}

uint8_t* Gable_Room::Get_Room(const uint64_t* pCode) {
    if (!pCode || !Get_Record(*pCode) || !Load_Room_Data()) return nullptr;
    Cur().nAccess = Drive_Now_Sec();
    Save(1, 0);
    return m_aRoom.data();
}

int Gable_Room::Update_Room(const uint64_t* pCode, const std::function<void(uint8_t*)>& callback) {
    if (!pCode || !callback || !Get_Record(*pCode) || !Load_Room_Data()) return 0;
    callback(m_aRoom.data());
    Cecord_Room& r = Cur();
    if (!Body_Save(r.nAddr, r.nLen, m_aRoom.data(), kRoom_Record_Size)) return 0;
    r.nAccess = Drive_Now_Sec();
    Save(1, 0);
    return 1;
}

int Gable_Room::Select_Room(const std::function<int(uint8_t, void*)>& callback) {
    if (!callback) return 0;
    for (uint8_t* p = Seek_First(0); p; p = Seek_Next()) {
        if (callback(0, Record()) != 1 || !Load_Room_Data()) continue;
        callback(1, m_aRoom.data());
        Cur().nAccess = Drive_Now_Sec();
        Save(1, 0);
    }
    return 1;
}

int Gable_Room::Delete_Room(const uint64_t* pCode) {
    if (!pCode || !*pCode) return 0;
    return static_cast<int>(Delete_Key(*pCode));
}

// Groups.

void Gable_Group::Set_Reset_Hook(std::function<void()> fn) {
    resetHook() = std::move(fn);
}

void Gable_Group::Remove_All() {
    // The stored group entries no longer match this version: they go, and the session is
    // told to fetch the list again.
    if (resetHook()) resetHook()();
    Gable_Table::Remove_All();
}

int Gable_Group::Insert_Group(const Record_Group* p) {
    if (!p || !p->nCode || Gable_Code_Type(p->nCode) != kRoom_Code_Type) return 0;
    if (!Get_Record(p->nCode) && Append_Key(p->nCode) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

Record_Group* Gable_Group::Get_Group(const uint64_t* pCode) {
    if (!pCode || !*pCode) return nullptr;
    return Get(*pCode);
}

int Gable_Group::Update_Group(const uint64_t* pCode,
                              const std::function<void(Record_Group*)>& callback) {
    Record_Group* r = Get_Group(pCode);
    if (!r || !callback) return 0;
    callback(r);
    Save(1, 0);
    return 1;
}

int Gable_Group::Select_Group(const std::function<int(const Record_Group*)>& callback) {
    if (!callback) return 0;
    Walk(0, [&](Record_Group& r) {
        int a = callback(&r);
        return a == 2 ? kWalk_Delete : a == 0 ? kWalk_Stop : kWalk_Next;
    });
    return 1;
}

// Room members.

void Gable_Rember::Set_Name_Spell(std::function<std::string(const char*)> fn) {
    spellFn() = std::move(fn);
}

int Gable_Rember::Insert_Rember(const uint64_t* pRoom, const Cecord_Rember* pMember) {
    if (!pRoom || !*pRoom || !pMember) return 0;
    uint64_t nRoom = *pRoom;
    Set_Cache_Code(nRoom);
    Cecord_Rember m = *pMember;
    if (m.sName[0]) {
        std::string s =
            spellFn()
                ? spellFn()(std::string(m.sName, Gable_Str_Len(m.sName, sizeof m.sName)).c_str())
                : std::string();
        std::memset(m.sSpell, 0, sizeof m.sSpell);
        std::memcpy(m.sSpell, s.data(), std::min(s.size(), sizeof m.sSpell));
    }
    uint32_t nNumber = (m.nWord >> 6) & 0xFF;
    Cecord_Rember_Row* r = Find_If(m.nMember, [&](const Cecord_Rember_Row& x) {
        return x.nMember == m.nMember && ((x.nFlag >> 7) & 0xFF) == nNumber &&
               ((x.nFlag >> 1) & 0x3F) == Room_Gate(nRoom);
    });
    if (!r) {
        if (Append_Key(m.nMember) != 0) return 0;
        Cur().nMember = m.nMember;
        Cur().nFlag = (Cur().nFlag & 1u) | (Room_Gate(nRoom) << 1) | (nNumber << 7);
    }
    Cur().rember = m;
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

int Gable_Rember::Select_Rember(const uint64_t* pRoom,
                                const std::function<int(const Cecord_Rember*)>& callback) {
    if (!pRoom || !*pRoom || !callback) return 0;
    uint64_t nRoom = *pRoom;
    Set_Cache_Code(nRoom);
    Walk(
        0,
        [&](Cecord_Rember_Row& r) {
            if (!In_Room(r, nRoom)) return kWalk_Next;
            // The member record lives in the row's extension: load it for this row only.
            Read_Extend();
            int a = callback(&Cur().rember);
            return a == 2 ? kWalk_Delete : a == 0 ? kWalk_Stop : kWalk_Next;
        },
        false);
    return 1;
}

int Gable_Rember::Delete_Rember(const uint64_t* pRoom, const uint64_t* pMember) {
    if (!pRoom || !*pRoom) return 0;
    uint64_t nRoom = *pRoom, nMember = pMember ? *pMember : 0;
    Set_Cache_Code(nRoom);
    Walk(
        nMember,
        [&](Cecord_Rember_Row& r) {
            if (!In_Room(r, nRoom) || (nMember && r.nMember != nMember)) return kWalk_Next;
            if (nMember) {
                Erase();
                return kWalk_Stop;
            }
            return kWalk_Delete;
        },
        false);
    return 1;
}

int Gable_Rember::Update_Rember(const uint64_t* pRoom, const uint64_t* pMember,
                                const std::function<void(Cecord_Rember*)>& callback) {
    if (!pRoom || !*pRoom) return 0;
    uint64_t nRoom = *pRoom, nMember = pMember ? *pMember : 0;
    Set_Cache_Code(nRoom);
    for (uint8_t* p = Seek_First(nMember); p; p = Seek_Next()) {
        Cecord_Rember_Row& r = Cur();
        if (!In_Room(r, nRoom) || (nMember && r.nMember != nMember)) continue;
        Read_Extend();
        if (callback) callback(&Cur().rember);
        Mark_Extend_Changed();
        Save(1, 0);
        if (nMember) break;
    }
    return 1;
}
