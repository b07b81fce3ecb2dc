// Chat reports made by and about the user, and per-item report statistics.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Record_Chat_Report {
    uint64_t nFirst;
    uint64_t n8;
    uint64_t nSecond;
    uint64_t n24;
};
struct Cecord_Police_Data {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint16_t nReports[8];
    uint32_t nSerious;
    uint8_t nClass;
    uint8_t a37[3];
    uint64_t nMessagecode;
    uint64_t nCreaterCode;
    uint8_t a56[48];
};
#pragma pack(pop)
GABLE_SIZE(Record_Chat_Report, 32);
GABLE_SIZE(Cecord_Police_Data, 104);
GABLE_AT(Cecord_Police_Data, nMessagecode, 40);

class Gable_Report_Base : public Gable_Table<Record_Chat_Report> {
public:
    Gable_Report_Base(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert(const Record_Chat_Report* p);
    int Find(uint64_t nFirst, uint64_t nSecond);
    int Remove(uint64_t nFirst, uint64_t nSecond);
    uint32_t Select(const std::function<void(uint64_t, uint64_t)>& callback);
    int Get(uint64_t nFirst, uint64_t nSecond,
            const std::function<void(const Record_Chat_Report*)>& callback);
};

#define GABLE_REPORT_TABLE(Name)                                                    \
    class Gable_##Name : public Gable_Report_Base {                                 \
    public:                                                                         \
        using Gable_Report_Base::Gable_Report_Base;                                 \
        int Insert_##Name(const Record_Chat_Report* p) { return Insert(p); }        \
        int Find_##Name(uint64_t a, uint64_t b) { return Find(a, b); }              \
        int Delete_##Name(uint64_t a, uint64_t b) { return Remove(a, b); }          \
        uint32_t Select_##Name(const std::function<void(uint64_t, uint64_t)>& cb) { \
            return Select(cb);                                                      \
        }                                                                           \
        int Get_##Name(uint64_t a, uint64_t b,                                      \
                       const std::function<void(const Record_Chat_Report*)>& cb) {  \
            return Get(a, b, cb);                                                   \
        }                                                                           \
    };
GABLE_REPORT_TABLE(Reporter)
GABLE_REPORT_TABLE(Beporter)
#undef GABLE_REPORT_TABLE

class Gable_PoliceData : public Gable_Table<Cecord_Police_Data> {
public:
    Gable_PoliceData(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Insert_PoliceData(int nMode, const Cecord_Police_Data* p);
    int Get_PoliceData(uint64_t nCode,
                       const std::function<void(const Cecord_Police_Data*)>& callback);
    uint32_t Select_PoliceData(
        const std::function<void(uint64_t, uint64_t, uint64_t, uint8_t)>& callback);
};
