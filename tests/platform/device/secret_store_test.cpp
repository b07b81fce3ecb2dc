#include "platform/device/secret_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using namespace pf;

// Runs against the secret service of the session; where none answers it is skipped,
// unless TIDEMAR_NEED_SECRET_SERVICE says one was started for it.
TEST(SecretStore, KeepsReplacesAndRemovesAnItemOfItsScope) {
    const std::string scope = "/tmp/tidemar-secret-test-" + std::to_string(::getpid());
    std::string got;
    if (SecretStore::lookup(scope, "k", got) == SecretStore::Lookup::NoService) {
        if (std::getenv("TIDEMAR_NEED_SECRET_SERVICE")) FAIL() << "no secret service answers";
        GTEST_SKIP() << "no secret service answers here";
    }
    ASSERT_TRUE(SecretStore::store(scope, "k", "Tidemar test", "one"));
    ASSERT_EQ(SecretStore::Lookup::Found, SecretStore::lookup(scope, "k", got));
    EXPECT_EQ("one", got);
    ASSERT_TRUE(SecretStore::store(scope, "k", "Tidemar test", "two"));
    ASSERT_EQ(SecretStore::Lookup::Found, SecretStore::lookup(scope, "k", got));
    EXPECT_EQ("two", got);
    EXPECT_EQ(SecretStore::Lookup::Absent, SecretStore::lookup(scope + "/other", "k", got));
    EXPECT_TRUE(SecretStore::remove(scope, "k"));
    EXPECT_EQ(SecretStore::Lookup::Absent, SecretStore::lookup(scope, "k", got));
}
