// Requests through the shell's services port, each read from its socket,
// checked and answered by the main run loop of the booted shell, beside a raw
// echo of datagrams of the same size between two processes; and a command of
// the control channel sent to a shell in a process of its own, beside a raw
// echo of the same bytes over a Unix stream socket.
//
// The requester is a process the shell knows nothing of, so its tiny
// requests are refused (code 5), as a careless or hostile client may send
// them by the thousand.

#include "BenchShell.h"

#include "ShellProcess.h"
#include "kestrine/protocol/ControlSocket.h"

#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"
#include "kestrineservices/KSSServicePorts.h"
#include "kestrineservices/KSSServicesConnection.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

// A second process (ks_bench --echo FD) that sends back what it reads over
// a Unix socket pair of `type`. It is spawned, not forked: a fork of the
// booted shell would run the handlers libraries set for a fork in the child.
class EchoPeer {
public:
    explicit EchoPeer(int type) {
        int pair[2];
        if (::socketpair(AF_UNIX, type | SOCK_CLOEXEC, 0, pair) != 0) {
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
        const int spawned = ::posix_spawn(&_child, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pair[1]);
        if (spawned != 0) {
            ::close(pair[0]);
            return;
        }
        _socket = pair[0];
    }
    ~EchoPeer() {
        if (_socket < 0) {
            return;
        }
        // An empty datagram ends the child's reads: a datagram socket sees no
        // end when its peer closes (a stream's end does).
        ::send(_socket, nullptr, 0, 0);
        ::close(_socket);
        ::waitpid(_child, nullptr, 0);
    }
    EchoPeer(const EchoPeer&) = delete;
    EchoPeer& operator=(const EchoPeer&) = delete;

    // The socket, -1 when the echoing process could not start.
    int socket() const { return _socket; }

private:
    int _socket = -1;
    pid_t _child = 0;
};

// Sends `message` and reads as many bytes back, one round trip per iteration.
void echoRoundTrips(benchmark::State& state, int type, std::size_t size) {
    const EchoPeer peer(type);
    if (peer.socket() < 0) {
        state.SkipWithError("cannot start the echoing process");
        return;
    }
    std::vector<std::uint8_t> message(size, 0x5a);
    std::vector<std::uint8_t> answer(size);
    for (auto _ : state) {
        ::send(peer.socket(), message.data(), message.size(), 0);
        for (std::size_t read = 0; read < size;) {
            const ssize_t length = ::recv(peer.socket(), answer.data() + read, answer.size() - read, 0);
            if (length <= 0) {
                state.SkipWithError("the echo ended");
                return;
            }
            read += std::size_t(length);
        }
    }
    state.counters["request_bytes"] = double(size);
}

// The same sizes echoed over a Unix datagram socket pair.
void BM_RawSocketEcho(benchmark::State& state) {
    const Requester requester;
    echoRoundTrips(state, SOCK_DGRAM, requester ? requester.request.size() : 64);
}

// The control channel's cheapest whole command, as a driver sends between
// steps, beside its bytes echoed over a Unix stream socket pair, the kind of
// socket the control channel is.
constexpr std::string_view kControlLine = "advance 0\n";

void BM_RawStreamEcho(benchmark::State& state) {
    echoRoundTrips(state, SOCK_STREAM, kControlLine.size());
}

// A shell booted in a process of its own (ks_bench --serve), as kestrine
// --virtual-time runs, and one of its control connections.
class ServedShell {
public:
    ServedShell() : _home(BenchTemporaryFolder("ks-bench-serve")) {
        int output[2];
        if (::pipe(output) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        posix_spawn_file_actions_addclose(&actions, output[1]);
        std::vector<std::string> words{"/proc/self/exe", "--serve", "--home", _home, "--device",
                                       BenchDevice::current().device};
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        const int spawned = ::posix_spawn(&_child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        if (spawned != 0) {
            ::close(output[0]);
            _child = 0;
            return;
        }
        // "ready <control socket path>" once it has booted.
        std::string said;
        char buffer[512];
        for (ssize_t length; said.find('\n') == std::string::npos &&
                             (length = ::read(output[0], buffer, sizeof buffer)) > 0;) {
            said.append(buffer, std::size_t(length));
        }
        ::close(output[0]);
        const std::string ready = std::string(ShellProcess::kReadyWord) + " ";
        if (said.rfind(ready, 0) == 0 && said.find('\n') != std::string::npos) {
            _socket = ControlSocket::connect(said.substr(ready.size(), said.find('\n') - ready.size()));
        }
    }
    ~ServedShell() {
        if (_socket >= 0) {
            ::close(_socket);
        }
        if (_child > 0) {
            ::kill(_child, SIGTERM);
            ::waitpid(_child, nullptr, 0);
        }
        FileManager::removeItem(_home);
    }
    ServedShell(const ServedShell&) = delete;
    ServedShell& operator=(const ServedShell&) = delete;

    // Sends `line` and reads the reply up to its status line; false when the
    // connection fails or the reply is not "ok".
    bool roundTrip(std::string_view line) {
        if (::send(_socket, line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size())) {
            return false;
        }
        _reply.clear();
        char buffer[4096];
        while (true) {
            const std::size_t end = _reply.find('\n');
            if (end == std::string::npos) {
                const ssize_t length = ::recv(_socket, buffer, sizeof buffer, 0);
                if (length <= 0) {
                    return false;
                }
                _reply.append(buffer, std::size_t(length));
                continue;
            }
            const ControlReply::LineKind kind = ControlReply::kindOfLine(std::string_view(_reply).substr(0, end));
            if (kind != ControlReply::LineKind::Body) {
                return kind == ControlReply::LineKind::Ok;
            }
            _reply.erase(0, end + 1);
        }
    }
    explicit operator bool() const { return _socket >= 0; }

private:
    std::string _home;
    pid_t _child = 0;
    int _socket = -1;
    std::string _reply;
};

void BM_ControlRoundTrip(benchmark::State& state) {
    ServedShell shell;
    if (!shell) {
        state.SkipWithError("the served shell did not start");
        return;
    }
    for (auto _ : state) {
        if (!shell.roundTrip(kControlLine)) {
            state.SkipWithError("the control command failed");
            return;
        }
    }
    state.counters["request_bytes"] = double(kControlLine.size());
}

} // namespace

int BenchEcho(int socket) {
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
BENCHMARK(BM_ControlRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawStreamEcho)->Unit(benchmark::kMicrosecond);
