// Idle connections to the shell's services port, which any process of the
// user may open by the thousand, and what they cost the main run loop of the
// booted shell: a turn, and a simulated second of the idle, dark device.
//
// The connections are held by helper processes (ks_bench --hold-connections
// PATH COUNT), a few dozen each: the port takes at most
// KSPacketPort::kMostConnectionsPerPeer from one process.

#include "BenchShell.h"

#include "base/KSPacketPort.h"

#include "kestrineservices/KSSServicePorts.h"

#include "connections/LocalSocketPlace.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

double processSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// `count` connections to the services port, held by helper processes until this goes.
class IdleConnections {
public:
    explicit IdleConnections(int count) {
        const std::string path = KSSServicePortPath(KSSServicesPortName);
        const int perHelper = static_cast<int>(KSPacketPort::kMostConnectionsPerPeer) - 1;
        for (int left = count; left > 0; left -= perHelper) {
            spawnHelper(path, std::min(left, perHelper));
        }
        // A helper's connections wait in the port's queue until the loop accepts them.
        for (Helper& helper : _helpers) {
            while (!helper.ready) {
                RunLoop::runUntilIdle();
                char byte = 0;
                helper.ready = ::read(helper.readyPipe, &byte, 1) == 1;
            }
        }
        RunLoop::runUntilIdle();
    }

    ~IdleConnections() {
        for (Helper& helper : _helpers) {
            ::close(helper.holdPipe);
            ::close(helper.readyPipe);
        }
        for (Helper& helper : _helpers) {
            ::waitpid(helper.pid, nullptr, 0);
        }
        RunLoop::runUntilIdle();
    }

    IdleConnections(const IdleConnections&) = delete;
    IdleConnections& operator=(const IdleConnections&) = delete;

    bool failed() const { return _failed; }

private:
    struct Helper {
        pid_t pid;
        // The helper holds its connections while this stays open.
        int holdPipe;
        // It writes a byte here once they are all made.
        int readyPipe;
        bool ready = false;
    };

    void spawnHelper(const std::string& path, int count) {
        int hold[2];
        int ready[2];
        if (::pipe2(hold, O_CLOEXEC) != 0 || ::pipe2(ready, O_CLOEXEC | O_NONBLOCK) != 0) {
            _failed = true;
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, hold[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
        std::string program = "/proc/self/exe";
        std::string option = "--hold-connections";
        std::string socketPath = path;
        std::string connections = std::to_string(count);
        char* argv[] = {program.data(), option.data(), socketPath.data(), connections.data(), nullptr};
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(hold[0]);
        ::close(ready[1]);
        if (spawned != 0) {
            ::close(hold[1]);
            ::close(ready[0]);
            _failed = true;
            return;
        }
        _helpers.push_back({pid, hold[1], ready[0]});
    }

    std::vector<Helper> _helpers;
    bool _failed = false;
};

// One turn of the main run loop, made by a block on the main queue.
void BM_TurnWithIdleConnections(benchmark::State& state) {
    BenchShell::shared();
    const IdleConnections connections(static_cast<int>(state.range(0)));
    if (connections.failed()) {
        state.SkipWithError("cannot start the processes that hold the connections");
        return;
    }
    for (auto _ : state) {
        DispatchQueue::main()->async([] {});
        RunLoop::runUntilIdle();
    }
    state.counters["connections"] = double(state.range(0));
}

// The CPU of a simulated second of the idle, dark device, first without the
// connections and then with them, in the one state of the shell.
void BM_IdleSecondWithIdleConnections(benchmark::State& state) {
    BenchShell& shell = BenchShell::shared();
    shell.mustRun("press lock");
    shell.mustRun("advance 60");
    constexpr int kMinutes = 3;
    const auto cpuPerSecond = [] {
        const double start = processSeconds();
        for (int minute = 0; minute < kMinutes; ++minute) {
            RunLoop::advance(60);
        }
        return (processSeconds() - start) / (kMinutes * 60);
    };
    for (auto _ : state) {
        const double without = cpuPerSecond();
        const IdleConnections connections(static_cast<int>(state.range(0)));
        if (connections.failed()) {
            state.SkipWithError("cannot start the processes that hold the connections");
            return;
        }
        const double with = cpuPerSecond();
        state.counters["cpu_ms_per_s"] = benchmark::Counter(without * 1000);
        state.counters["cpu_ms_per_s_connected"] = benchmark::Counter(with * 1000);
    }
    state.counters["connections"] = double(state.range(0));
}

} // namespace

int BenchHoldConnections(const char* path, int count) {
    std::vector<int> connections;
    for (int made = 0; made < count; ++made) {
        const int connection = LocalSocketPlace::connect(path, SOCK_SEQPACKET);
        if (connection < 0) {
            return 1;
        }
        connections.push_back(connection);
    }
    const char ready = 1;
    if (::write(STDOUT_FILENO, &ready, 1) != 1) {
        return 1;
    }
    // Until the benchmark closes the pipe.
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}

BENCHMARK(BM_TurnWithIdleConnections)->Arg(0)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleSecondWithIdleConnections)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);
