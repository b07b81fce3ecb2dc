// The engine with the real stores installed: a user's first command opens that
// user's stores on its looper, and the engine's stop closes them.
#pragma once

#include <sys/stat.h>

#include <string>

#include "engine/grive/grive_engine.h"
#include "engine/main/engine_store.h"
#include "tests/engine/main/engine_fixture.h"

class StoresWithLooperTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GTD_Install_Engine_Hooks();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine_Set_Store_Hooks({});
    }
    bool exists(const std::string& rel) const {
        struct stat st;
        return stat((root_ + "/" + rel).c_str(), &st) == 0;
    }
};
