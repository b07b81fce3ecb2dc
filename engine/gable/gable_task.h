// Background jobs of one user: a 32-byte task record with 256 bytes of job data.
#pragma once

#include <cstdint>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Task {
    uint64_t nCode;
    uint32_t nWord;  // bit 0 data, bit 1 running, bits 3-7 tries, 8-15 type, 16-31 command
    uint32_t nExtend;
    uint32_t nZero;
    uint32_t nFieldA;
    uint32_t nFieldB;
    uint32_t nFieldC;
    uint8_t aData[256];
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Task, 288);
GABLE_AT(Cecord_Task, nFieldA, 20);
GABLE_AT(Cecord_Task, aData, 32);

class Gable_Task : public Gable_Table<Cecord_Task> {
public:
    explicit Gable_Task(Drive_Cell* pCell, int nType = 1) : Gable_Table(pCell, nType, 32, 0, 0) {}
};
