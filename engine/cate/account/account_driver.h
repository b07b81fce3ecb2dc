// The account module (module 1), first level: requests shared by several
// commands and the target codes they derive.
#pragma once

#include <cstdint>

#include "engine/main/engine_cate.h"
#include "engine/main/engine_transport.h"

class CAccountDriver : public CEngCate {
public:
    CAccountDriver(uint32_t number, CEngLooper* looper);
    ~CAccountDriver() override;

    // Reports go to the police server: the code with server field 136.
    static uint64_t Get_Police_Code(uint64_t code);

    // ---- paper requests shared by several commands (account_paper.cpp) ----
    // Each sends the paper request of instruction `ins` for the owner of tag 49.
    void Edit_Paper(const CEngRspHandler& step, uint32_t ins);
    void Update_PaperSatus(const CEngRspHandler& step, uint32_t ins);
    void Delete_Paper(const CEngRspHandler& step, uint32_t ins);
    void Download_PaperTitle(const CEngRspHandler& step, uint32_t ins, uint8_t kind);
};
