// The account module (module 1), first level: requests shared by several
// commands and the target codes they derive.
#pragma once

#include <cstdint>

#include "engine/main/engine_cate.h"

class CAccountDriver : public CEngCate {
public:
    CAccountDriver(uint32_t number, CEngLooper* looper);
    ~CAccountDriver() override;

    // Reports go to the police server: the code with server field 136.
    static uint64_t Get_Police_Code(uint64_t code);

    // ---- paper requests shared by several commands (account_paper.cpp) ----
};
