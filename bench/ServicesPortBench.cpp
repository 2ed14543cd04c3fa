// Requests through the shell's services port from a process the shell knows
// nothing of: tiny requests that every caller without an identity is refused,
// as a careless or hostile client may send by the thousand, each read from
// its socket, checked and answered by the main run loop.
//
// The standard-error log is set aside while it runs, so that the figure is
// the port's own and not the terminal's.

#include "services/KSServicesServer.h"

#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"
#include "kestrineservices/KSSServicePorts.h"
#include "kestrineservices/KSSServicesConnection.h"

#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/StandardErrorLogSink.h"
#include "foundation/SingletonRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Requests sent before the loop serves them: fewer than the port's queue holds.
constexpr int kBatch = 16;

// The shell's ports on the virtual clock, in a home of their own.
struct Ports {
    Ports() {
        char folder[] = "/tmp/ks-port-bench-XXXXXX";
        if (!::mkdtemp(folder)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        FileManager::setHomeDirectory(folder);
        Clock::setCurrent(std::make_shared<VirtualClock>());
        SingletonRegistry::resetAll();
        Log::removeSink(Log::standardErrorSink());
        KSRegisterServicesPorts();
    }
    ~Ports() {
        SingletonRegistry::resetAll();
        Log::addSink(Log::standardErrorSink());
        Clock::setCurrent(Clock::real());
        FileManager::removeItem(FileManager::homeDirectory());
    }
};

void BM_RefusedTinyRequests(benchmark::State& state) {
    const Ports ports;
    const std::shared_ptr<KSSServicesConnection> connection = KSSServicesConnection::connectToPort(KSSServicesPortName);
    const KSSRequestCatalogue::Entry* entry = KSSRequestCatalogue::entryForName("_KSXXDisplayIdentifierForPID");
    if (!connection || !entry) {
        state.SkipWithError("the services port does not answer");
        return;
    }
    const std::vector<std::uint8_t> request = *KSSRequestFrame::encode(entry->layout, {std::int32_t(1)});
    for (auto _ : state) {
        for (int sent = 0; sent < kBatch; ++sent) {
            connection->send(request);
        }
        RunLoop::runUntilIdle();
        for (int answered = 0; answered < kBatch; ++answered) {
            benchmark::DoNotOptimize(connection->receive(true));
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

} // namespace

BENCHMARK(BM_RefusedTinyRequests)->Unit(benchmark::kMicrosecond);
