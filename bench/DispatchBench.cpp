// The main-thread check that guards the main-thread-only calls of the shell
// (thousands in each launch of an application). bench/run counts the system
// calls it makes with strace.

#include "dispatch/DispatchQueue.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MainThreadCheck(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(DispatchQueue::isMainThread());
    }
}

} // namespace

BENCHMARK(BM_MainThreadCheck);
