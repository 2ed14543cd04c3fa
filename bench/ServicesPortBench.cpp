// Requests through the shell's services port, each read from its socket,
// checked and answered by the main run loop of the booted shell, beside a raw
// echo of datagrams of the same size between two processes.
//
// The requester is a process the shell knows nothing of, so its tiny
// requests are refused (code 5), as a careless or hostile client may send
// them by the thousand.

#include "BenchShell.h"

#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"
#include "kestrineservices/KSSServicePorts.h"
#include "kestrineservices/KSSServicesConnection.h"

#include "dispatch/RunLoop.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Requests sent before the loop serves them: fewer than the port's queue holds.
constexpr int kBatch = 16;

struct Requester {
    std::shared_ptr<KSSServicesConnection> connection;
    std::vector<std::uint8_t> request;

    Requester() {
        BenchShell::shared();
        connection = KSSServicesConnection::connectToPort(KSSServicesPortName);
        const KSSRequestCatalogue::Entry* entry = KSSRequestCatalogue::entryForName("_KSXXDisplayIdentifierForPID");
        if (connection && entry) {
            request = *KSSRequestFrame::encode(entry->layout, {std::int32_t(1)});
        }
    }
    explicit operator bool() const { return connection && !request.empty(); }
};

void BM_RefusedTinyRequests(benchmark::State& state) {
    const Requester requester;
    if (!requester) {
        state.SkipWithError("the services port does not answer");
        return;
    }
    for (auto _ : state) {
        for (int sent = 0; sent < kBatch; ++sent) {
            requester.connection->send(requester.request);
        }
        RunLoop::runUntilIdle();
        for (int answered = 0; answered < kBatch; ++answered) {
            benchmark::DoNotOptimize(requester.connection->receive(true));
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// One request, its answer, then the next.
void BM_ServicesRoundTrip(benchmark::State& state) {
    const Requester requester;
    if (!requester) {
        state.SkipWithError("the services port does not answer");
        return;
    }
    std::size_t replySize = 0;
    for (auto _ : state) {
        requester.connection->send(requester.request);
        RunLoop::runUntilIdle();
        const auto reply = requester.connection->receive(true);
        replySize = reply ? reply->size() : 0;
    }
    state.counters["request_bytes"] = double(requester.request.size());
    state.counters["reply_bytes"] = double(replySize);
}

// The same sizes echoed by a second process (ks_bench --echo FD) over a Unix
// datagram socket pair. It is spawned, not forked: a fork of the booted
// shell would run the handlers libraries set for a fork in the child.
void BM_RawSocketEcho(benchmark::State& state) {
    const Requester requester;
    const std::size_t size = requester ? requester.request.size() : 64;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair) != 0) {
        state.SkipWithError("no socket pair");
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's end, without close-on-exec, as its third descriptor.
    posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
    char program[] = "/proc/self/exe";
    char option[] = "--echo";
    char descriptor[] = "3";
    char* argv[] = {program, option, descriptor, nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (spawned != 0) {
        ::close(pair[0]);
        state.SkipWithError("cannot start the echoing process");
        return;
    }
    std::vector<std::uint8_t> message(size, 0x5a);
    std::vector<std::uint8_t> answer(size);
    for (auto _ : state) {
        ::send(pair[0], message.data(), message.size(), 0);
        benchmark::DoNotOptimize(::recv(pair[0], answer.data(), answer.size(), 0));
    }
    // An empty datagram ends the child's reads: a datagram socket sees no end when its peer closes.
    ::send(pair[0], nullptr, 0, 0);
    ::close(pair[0]);
    ::waitpid(child, nullptr, 0);
    state.counters["request_bytes"] = double(size);
}

} // namespace

int BenchEchoDatagrams(int socket) {
    std::uint8_t buffer[65536];
    for (ssize_t length; (length = ::recv(socket, buffer, sizeof buffer, 0)) > 0;) {
        if (::send(socket, buffer, static_cast<std::size_t>(length), 0) < 0) {
            return 1;
        }
    }
    return 0;
}

BENCHMARK(BM_RefusedTinyRequests)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServicesRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSocketEcho)->Unit(benchmark::kMicrosecond);
