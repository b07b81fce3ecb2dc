#include "engine/cate/account/account_driver.h"

#include "engine/main/engine_code.h"

CAccountDriver::CAccountDriver(uint32_t number, CEngLooper* looper) : CEngCate(number, looper) {}

CAccountDriver::~CAccountDriver() = default;

uint64_t CAccountDriver::Get_Police_Code(uint64_t code) {
    CTDCode c(code);
    c.SetServer(136);
    return c.GetData();
}
