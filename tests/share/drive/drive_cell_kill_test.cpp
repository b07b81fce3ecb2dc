// A writer killed at any point, during opening too, never costs a record it had saved: every
// acknowledged version is there to the last byte, and acknowledged deletes stay deleted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>

#include "tests/share/drive/drive_cell_model.h"
#include "tests/share/drive/drive_fixture.h"

namespace {

using cell_model::Op;
using cell_model::State;

constexpr uint32_t kPages = 3;

struct Msg {
    enum Kind : uint32_t { kOpening = 1, kOpened, kIntent, kAck } nKind;
    int32_t nType;
    uint64_t nKey;
    uint32_t nVer;
    uint32_t nPad;
};
static_assert(sizeof(Msg) == 24);

Drive_Sync Policy_Of(int round) {
    return round % 2 ? Drive_Sync::kCheckpoint : Drive_Sync::kEach;
}

void Send(int fd, const Msg& m) {
    if (write(fd, &m, sizeof m) != sizeof m) _exit(5);
}

// Works from the state it finds: updates and deletes of stored keys, new keys, new bodies.
[[noreturn]] void Writer(int fd, int round) {
    Send(fd, {Msg::kOpening, 0, 0, 0, 0});
    auto c = cell_model::Open_Cell("k", Policy_Of(round));
    cell_model::Tables t(c.get(), kPages);
    State s;
    std::string why;
    if (!t.Read(s, why)) _exit(2);
    Send(fd, {Msg::kOpened, 0, 0, 0, 0});
    std::mt19937_64 rng(round);
    for (uint32_t i = 1;; ++i) {
        int type = rng() % 2 ? 2 : 1;
        uint64_t k = 1 + rng() % (type == 1 ? 40 : 300);
        Op op{type, k, (static_cast<uint32_t>(round) + 1) << 20 | i};
        if (s.count({type, k}) && rng() % 3 == 0) op.nVer = 0;
        Send(fd, {Msg::kIntent, type, k, op.nVer, 0});
        if (!t.Run(op)) _exit(3);
        cell_model::Apply(s, op);
        Send(fd, {Msg::kAck, 0, 0, 0, 0});
    }
}

class CellKillTest : public DriveRootTest {};

TEST_F(CellKillTest, ReopenAfterKillKeepsEveryAcknowledgedVersion) {
    State acked;
    const int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        // Every fourth round is killed as it opens (and may be recovering) the cell.
        const int kill_after = round % 4 == 3 ? 1 : 60 + (round * 37) % 300;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Writer(fds[1], round);
        }
        close(fds[1]);
        bool bInFlight = false;
        Op inflight{};
        auto take = [&](const Msg& m) {
            if (m.nKind == Msg::kIntent) {
                inflight = {m.nType, m.nKey, m.nVer};
                bInFlight = true;
            } else if (m.nKind == Msg::kAck) {
                cell_model::Apply(acked, inflight);
                bInFlight = false;
            }
        };
        Msg m;
        int n = 0;
        while (n < kill_after && read(fds[0], &m, sizeof m) == sizeof m) {
            take(m);
            ++n;
        }
        ASSERT_EQ(n, kill_after) << "writer ended early";
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        while (read(fds[0], &m, sizeof m) == sizeof m) take(m);
        close(fds[0]);

        auto c = cell_model::Open_Cell("k", Policy_Of(round));
        cell_model::Tables t(c.get(), kPages);
        State got;
        std::string why;
        ASSERT_TRUE(t.Read(got, why)) << "round " << round << ": " << why;
        State with = acked;
        if (bInFlight) cell_model::Apply(with, inflight);
        // The operation under way may or may not have happened, as a whole.
        ASSERT_TRUE(got == acked || got == with)
            << "round " << round << ": " << got.size() << " records, " << acked.size() << " acked";
        acked = got;
    }
}

}  // namespace
