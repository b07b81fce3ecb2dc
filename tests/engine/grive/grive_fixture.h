// A fresh engine root with the storage log captured and a test device key.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/grive/grive_public.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_store_log.h"
#include "tests/share/drive/drive_fixture.h"

// A message code of `sec` seconds and `usec` microseconds.
inline uint64_t Msg_Code(uint32_t sec, uint32_t usec = 0) {
    return sec | (uint64_t{usec} << 32);
}

class StoreTest : public DriveRootTest {
protected:
    void SetUp() override {
        DriveRootTest::SetUp();
        Drive_Store_Log_Hook([this](const std::string& s) { log_.push_back(s); });
        GTDPublic::Set_Device_Key_Provider([](GTDPublic::Device_Key& k) {
            for (size_t i = 0; i < k.size(); ++i) k[i] = static_cast<uint8_t>(0xA0 + i);
            return true;
        });
    }
    void TearDown() override {
        GTDPublic::Set_Device_Key_Provider(nullptr);
        Drive_Store_Log_Hook(nullptr);
        DriveRootTest::TearDown();
    }
    bool Logged(const std::string& part) const {
        for (auto& l : log_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> log_;
};
