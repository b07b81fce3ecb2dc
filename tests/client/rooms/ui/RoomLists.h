// Room codes and the room-list answers of the engine, as the room screens receive them.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "client/core/TDXCode.h"
#include "client/core/TDXTLV.h"
#include "engine/bridge/TDEngineNames.h"

inline uint64_t listRoomCode(uint32_t number, uint16_t kind = 1) {
    TDXCodeRoom c(0);
    c.setType(kRoomCodeType);
    c.setServer(641);
    c.setRoomType(kind);
    c.setNumber(static_cast<int32_t>(number));
    return static_cast<uint64_t>(c.data());
}

// One entry of a room list: the group record, the name and the member count.
inline TDXBytes listEntry(uint64_t code, const std::string& name, uint32_t count) {
    TDXBytes g(32, 0);
    for (int k = 0; k < 8; ++k) g[k] = static_cast<uint8_t>(code >> (8 * k));
    TDXTLV e;
    e.addTagWithData(_Tag_Group, g);
    e.addTagWithString(_Tag_Room_Name, name);
    e.addTagWithInt(_Tag_Count, count);
    return e.data();
}

inline TDXBytes roomListAnswer(
    const std::vector<std::tuple<uint64_t, std::string, uint32_t>>& rooms, bool server) {
    TDXTLV t;
    for (const auto& [code, name, count] : rooms)
        t.addTagWithData(_Tag_Data, listEntry(code, name, count));
    if (server) t.addTagWithInt(_Tag_From_Server, 1);
    return t.data();
}
