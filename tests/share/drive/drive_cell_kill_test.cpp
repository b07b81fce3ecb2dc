// A writer killed mid-stream never costs a record it had already saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "share/drive/drive_cell.h"
#include "tests/share/drive/drive_fixture.h"

namespace {

std::unique_ptr<Drive_Cell> Open_Kill_Cell() {
    auto c = std::make_unique<Drive_Cell>();
    c->Set_Table("k/kill_table.dat", 128);
    c->Set_Memory(nullptr, c->Memory_Size(16384, 0));
    c->Open_Pool("k/kill_storage.dat", 0, 0x01234567);
    c->Set_Auto_Flush();
    c->Check_Version();
    Cell_Type* t = c->Get_Type(1);
    t->nSize = 64;
    t->nGrow = 4096;
    c->Set_Cache_Page(0, 1);
    return c;
}

uint64_t Value_Of(uint64_t k) {
    return k * 0x9E3779B97F4A7C15ull;
}

[[noreturn]] void Writer(int fd, uint64_t seed) {
    auto c = Open_Kill_Cell();
    if (!c->Open_Type(1)) _exit(2);
    std::mt19937_64 rng(seed);
    std::vector<uint64_t> mine;
    for (uint64_t n = 1;; ++n) {
        if (n % 5 == 0 && !mine.empty()) {
            // Deletes move records inside blocks too.
            size_t i = rng() % mine.size();
            uint64_t d = mine[i];
            mine[i] = mine.back();
            mine.pop_back();
            uint64_t intent[2] = {2, d};
            if (write(fd, intent, 16) != 16) _exit(5);
            if (!c->Locate(d, static_cast<uint32_t>(d), 1, nullptr) || c->Delete_Cell(1) != 1)
                _exit(6);
            uint64_t msg[2] = {1, d};
            if (write(fd, msg, 16) != 16) _exit(5);
            continue;
        }
        uint64_t k = (rng() & 0xFFFFFFFFull) | 1;
        uint8_t* r = c->Locate(k, static_cast<uint32_t>(k), 1, nullptr);
        if (r) continue;
        r = c->Insert_Cell(k, static_cast<uint32_t>(k), 1);
        if (!r) _exit(3);
        uint8_t buf[8 + 64];
        std::memcpy(buf, r, sizeof buf);
        uint64_t v = Value_Of(k);
        for (int i = 16; i < 64; i += 8) std::memcpy(buf + 8 + i, &v, 8);
        if (c->Update_Cell(buf, 1) != 1) _exit(4);
        mine.push_back(k);
        // Saved: tell the parent.
        uint64_t msg[2] = {0, k};
        if (write(fd, msg, 16) != 16) _exit(5);
    }
}

class CellKillTest : public DriveRootTest {};

TEST_F(CellKillTest, ReopenAfterKillKeepsEverySavedRecord) {
    std::set<uint64_t> saved;
    // A delete announced but not confirmed may or may not have happened.
    std::set<uint64_t> maybe;
    // Many short rounds, so that kills land at many points of inserts and deletes.
    const int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        const int kill_after = 150 + (round * 37) % 300;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Writer(fds[1], 1000 + round);
        }
        close(fds[1]);
        int n = 0;
        uint64_t msg[2];
        auto take = [&] {
            if (msg[0] == 0) {
                saved.insert(msg[1]);
            } else if (msg[0] == 2) {
                maybe.insert(msg[1]);
            } else {
                saved.erase(msg[1]);
                maybe.erase(msg[1]);
            }
        };
        while (n < kill_after && read(fds[0], msg, 16) == 16) {
            take();
            ++n;
        }
        ASSERT_EQ(n, kill_after) << "writer ended early";
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        while (read(fds[0], msg, 16) == 16) take();
        close(fds[0]);

        auto c = Open_Kill_Cell();
        ASSERT_NE(c->Open_Type(1), 0u);
        uint32_t count = c->Count_Cell(1);
        // Beyond those, a kill may leave the one insert that was under way.
        EXPECT_GE(count + maybe.size(), saved.size());
        uint64_t prev = 0;
        uint32_t walked = 0;
        for (uint8_t* r = c->First_Cell(1); r; r = c->Next_Cell(1), ++walked) {
            uint64_t key;
            std::memcpy(&key, r + 8, 8);
            EXPECT_GE(static_cast<uint32_t>(key), static_cast<uint32_t>(prev));
            prev = key;
        }
        EXPECT_EQ(walked, count);
        for (uint64_t s : saved) {
            if (maybe.count(s)) continue;
            uint8_t* r = c->Locate(s, static_cast<uint32_t>(s), 1, nullptr);
            ASSERT_NE(r, nullptr) << "round " << round << " lost " << s;
            uint64_t v;
            std::memcpy(&v, r + 8 + 56, 8);
            ASSERT_EQ(v, Value_Of(s));
        }
        for (uint64_t m : maybe)
            if (!c->Locate(m, static_cast<uint32_t>(m), 1, nullptr)) saved.erase(m);
        maybe.clear();
    }
}

}  // namespace
