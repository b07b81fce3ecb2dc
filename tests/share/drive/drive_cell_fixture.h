// A fresh engine root with one open cell and the storage log lines captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "share/drive/drive_cell.h"
#include "share/drive/drive_pool.h"
#include "share/drive/drive_store_log.h"
#include "tests/share/drive/drive_fixture.h"

inline std::unique_ptr<Drive_Cell> Make_Test_Cell(const std::string& name) {
    auto c = std::make_unique<Drive_Cell>();
    c->Set_Table(("cells/" + name + "_table.dat").c_str(), 128);
    c->Set_Memory(nullptr, c->Memory_Size(16384, 0));
    c->Open_Pool(("cells/" + name + "_storage.dat").c_str(), 0, 0x01234567);
    c->Set_Auto_Flush();
    c->Check_Version();
    return c;
}

class CellRootTest : public DriveRootTest {
protected:
    void SetUp() override {
        DriveRootTest::SetUp();
        Drive_Store_Log_Hook([this](const std::string& s) { log_.push_back(s); });
        cell_ = Make_Test_Cell("t");
    }
    void TearDown() override {
        cell_.reset();
        Drive_Store_Log_Hook(nullptr);
        DriveRootTest::TearDown();
    }
    void Reopen() {
        cell_.reset();
        cell_ = Make_Test_Cell("t");
    }
    bool Logged(const std::string& part) const {
        for (auto& l : log_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> log_;
    std::unique_ptr<Drive_Cell> cell_;
};
