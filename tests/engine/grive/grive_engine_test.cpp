#include "engine/grive/grive_engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/grive/grive_base.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_store.h"
#include "tests/engine/grive/looper_fixture.h"

namespace {

// The first command for a user opens that user's stores with its looper; the engine's stop closes
// them.
TEST_F(StoresWithLooperTest, AUsersStoresOpenAndCloseWithItsLooper) {
    start();
    EXPECT_NE(GTD_Public(), nullptr);
    Answers a;
    const uint64_t code = user(5);
    cmd(a, 0x300 | kEcho, code);
    ASSERT_TRUE(a.wait(1));
    CEngLooper* l = CEngLooper::Find_Looper(code);
    ASSERT_NE(l, nullptr);
    EXPECT_NE(l->m_pUser, nullptr);
    EXPECT_NE(l->m_pTask, nullptr);
    EXPECT_NE(l->m_pBoat, nullptr);

    char dir[64];
    snprintf(dir, sizeof dir, "tidemar2.0/data/user%016llx", static_cast<unsigned long long>(code));
    for (const char* cell : {"User0", "User1", "User2", "User3", "task", "boat"}) {
        EXPECT_TRUE(exists(std::string(dir) + "/" + cell + "_table.dat")) << cell;
        EXPECT_TRUE(exists(std::string(dir) + "/" + cell + "_storage.dat")) << cell;
    }
    EXPECT_TRUE(GTDBase::User_In_Use(code));

    Engine_Shut();
    EXPECT_EQ(GTD_Public(), nullptr);
    EXPECT_EQ(CEngLooper::Find_Looper(code), nullptr);
    EXPECT_FALSE(GTDBase::User_In_Use(code));
}

}  // namespace
