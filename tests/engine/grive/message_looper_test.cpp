#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/grive/grive_engine.h"
#include "engine/grive/grive_message.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_store.h"
#include "tests/engine/grive/looper_fixture.h"

namespace {

using MessageLooperTest = StoresWithLooperTest;

// A user's looper opens the message store with the other stores and closes it with them.
TEST_F(MessageLooperTest, TheMessageStoreOpensAndClosesWithItsUsersLooper) {
    start();
    Answers a;
    const uint64_t code = user(6);
    cmd(a, 0x300 | kEcho, code);
    ASSERT_TRUE(a.wait(1));
    CEngLooper* l = CEngLooper::Find_Looper(code);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->m_pMessage, nullptr);
    EXPECT_EQ(l->m_pMessage->User_Code(), code);
    EXPECT_EQ(l->m_pMessage->User_Store(), l->m_pUser);
    char dir[64];
    snprintf(dir, sizeof dir, "%s/tidemar2.0/data/user%016llx", root_.c_str(),
             static_cast<unsigned long long>(code));
    struct stat st;
    for (const char* cell : {"msg0", "msg1", "msg2"})
        EXPECT_EQ(stat((std::string(dir) + "/" + cell + "_table.dat").c_str(), &st), 0) << cell;
    Engine_Shut();
    EXPECT_EQ(CEngLooper::Find_Looper(code), nullptr);
}

}  // namespace
