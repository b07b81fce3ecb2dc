// One item of the seal bag: a seal type's name and picture and how many the user holds. It is
// filled through its fields and reads no TLV; a blank one ends the bag's grid.
#pragma once

#include <cstdint>
#include <string>

#include "client/core/TDXData.h"

class TDXDataFriendSign : public TDXDataKind<TDXDataFriendSign> {
public:
    std::string imgName;
    std::string date;
    std::string name;
    int32_t count = 0;
    bool isChose = false;
    int8_t Type = 0;
};
