#include "engine/grive/grive_base.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/gable/gable_table.h"
#include "tests/engine/grive/grive_fixture.h"

namespace {

class BaseTest : public StoreTest {
protected:
    bool Exists(const std::string& rel) {
        struct stat st;
        return stat((root_ + "/" + rel).c_str(), &st) == 0;
    }
};

TEST_F(BaseTest, CellsLiveInTheSharedOrTheUsersDirectory) {
    EXPECT_EQ(GTDBase::Data_Dir(0), "tidemar2.0/data/public");
    EXPECT_EQ(GTDBase::Data_Dir(1), "tidemar2.0/data/user0000000000000001");
    EXPECT_EQ(GTDBase::Data_Dir(0xABCDEF0123456789ull), "tidemar2.0/data/userabcdef0123456789");
    {
        GTDBase store(nullptr);
        store.Open_Cell("User0", 0, 1, kGTD_Cell_Version);
        store.Open_Cell("shared", 1, 0, kGTD_Cell_Version);
        EXPECT_TRUE(GTDBase::User_In_Use(1));
        EXPECT_TRUE(Exists("tidemar2.0/data/user0000000000000001/User0_table.dat"));
        EXPECT_TRUE(Exists("tidemar2.0/data/user0000000000000001/User0_storage.dat"));
        EXPECT_TRUE(Exists("tidemar2.0/data/public/shared_table.dat"));
    }
    EXPECT_FALSE(GTDBase::User_In_Use(1));
    delete GTDBase::Create_Cell("", "ignored", kGTD_Memory_Pool, kGTD_Cell_Version);
    EXPECT_TRUE(Exists("tidemar2.0/data/public/table.dat"));
    EXPECT_TRUE(Exists("tidemar2.0/data/public/storage.dat"));
}

}  // namespace
