// Two clients of the control channel of the booted shell: one pipelines
// 200,000 cheap commands (`advance 0`) and reads its replies, as a script fed
// to the socket would; the other sends `dump processes` again and again and
// waits for each reply. The figure is how long the other's replies take. The
// channel is the program's own (ControlServer, ControlCommandQueue and the
// standard commands), served on the virtual clock as the program's driver
// serves it: the loop's ready work, the waiting commands, then a wait for
// the sockets.

#include "BenchShell.h"

#include "ControlCommandQueue.h"
#include "ControlCommandTable.h"
#include "ControlServer.h"

#include "kestrine/protocol/ControlSocket.h"

#include "dispatch/RunLoop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kPipelined = 200000;
constexpr int kOtherCommands = 40;

bool sendAll(int socket, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t count = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

// Reads replies until `count` status lines have come (or the socket ends); answers how many came.
int readReplies(int socket, int count) {
    int replies = 0;
    char chunk[65536];
    bool lineStart = true;
    while (replies < count) {
        const ssize_t length = ::recv(socket, chunk, sizeof chunk, 0);
        if (length <= 0) {
            break;
        }
        for (ssize_t i = 0; i < length; ++i) {
            // A status line is any that does not start with the body's bar.
            if (lineStart && chunk[i] != '|') {
                ++replies;
            }
            lineStart = chunk[i] == '\n';
        }
    }
    return replies;
}

void BM_ControlReplyBesideAPipeliningClient(benchmark::State& state) {
    BenchShell::shared();
    const std::string folder = BenchTemporaryFolder("ks-bench-control");
    const std::string path = folder + "/kestrine.sock";
    const auto queue = std::make_shared<ControlCommandQueue>(ControlCommandTable::standard());
    ControlServer server(queue);
    if (const std::optional<std::string> error = server.listen(path)) {
        state.SkipWithError(error->c_str());
        return;
    }
    for (auto _ : state) {
        const int busy = ControlSocket::connect(path);
        const int other = ControlSocket::connect(path);
        std::atomic<bool> done = false;
        std::atomic<int> busyReplies = 0;
        std::vector<double> delays;
        std::thread writer([busy] {
            std::string lines;
            for (int line = 0; line < 1000; ++line) {
                lines += "advance 0\n";
            }
            for (int sent = 0; sent < kPipelined && sendAll(busy, lines); sent += 1000) {
            }
        });
        std::thread reader([busy, &busyReplies] { busyReplies = readReplies(busy, kPipelined); });
        std::thread measurer([other, &delays, &done] {
            for (int command = 0; command < kOtherCommands; ++command) {
                const auto start = std::chrono::steady_clock::now();
                if (!sendAll(other, "dump processes\n") || readReplies(other, 1) != 1) {
                    break;
                }
                delays.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            done = true;
            // Its end wakes the driver's wait.
            ::shutdown(other, SHUT_RDWR);
        });
        while (!done) {
            RunLoop::runUntilIdle();
            queue->runPendingOnVirtualClock();
            if (!done) {
                server.waitForActivity();
            }
        }
        measurer.join();
        // The pipelining client is let go of: its socket ends, and so do the threads.
        ::shutdown(busy, SHUT_RDWR);
        writer.join();
        reader.join();
        RunLoop::runUntilIdle();
        queue->runPendingOnVirtualClock();
        ::close(busy);
        ::close(other);
        if (delays.empty()) {
            state.SkipWithError("the other client got no reply");
            return;
        }
        std::sort(delays.begin(), delays.end());
        state.counters["reply_max_ms"] = delays.back() * 1000;
        state.counters["reply_median_ms"] = delays[delays.size() / 2] * 1000;
        state.counters["pipelined_replies"] = busyReplies.load();
    }
}

} // namespace

BENCHMARK(BM_ControlReplyBesideAPipeliningClient)->Iterations(1)->Unit(benchmark::kMillisecond);
