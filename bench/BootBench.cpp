// Booting the shell up to "ready", beside the program's bare start, and with
// profiles of many applications; the resident memory after boot.
//
// Each boot is a new process (ks_bench --boot-once): a process boots the
// shell once. The time is the wall time from starting the process to its
// end, which it reaches right after "ready" without taking the shell down.

#include "BootBench.h"

#include "BenchShell.h"

#include "foundation/FileManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// What a finished child said on standard output, and how long it took.
struct ChildRun {
    double seconds = 0;
    std::string output;
    bool succeeded = false;
};

ChildRun runSelf(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"/proc/self/exe"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int pipeEnds[2];
    ChildRun run;
    if (::pipe(pipeEnds) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t length; (length = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
            run.output.append(buffer, static_cast<std::size_t>(length));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ::close(pipeEnds[0]);
    return run;
}

// The figure `name` ("cpu", "rss") of a "figures ..." line.
std::optional<double> figure(const std::string& output, const std::string& name) {
    const std::size_t line = output.find("figures ");
    const std::size_t at = line == std::string::npos ? line : output.find(name + "=", line);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::strtod(output.c_str() + at + name.size() + 1, nullptr);
}

// Boots `device` in a new process per iteration, which does `after`.
void bootBenchmark(benchmark::State& state, const std::string& device,
                   BenchAfterBoot after = BenchAfterBoot::Nothing) {
    double cpu = 0;
    double resident = 0;
    for (auto _ : state) {
        const std::string home = BenchTemporaryFolder("ks-bench-boot");
        const ChildRun run =
            runSelf({"--boot-once", "--home", home, "--device", device, "--then", BootBench::word(after)});
        FileManager::removeItem(home);
        const std::optional<double> childCPU = figure(run.output, "cpu");
        const std::optional<double> childResident = figure(run.output, "rss");
        if (!run.succeeded || !childCPU || !childResident) {
            state.SkipWithError("the shell did not boot");
            return;
        }
        state.SetIterationTime(run.seconds);
        cpu += *childCPU;
        resident += *childResident;
    }
    const auto perBoot = [&](double total) { return benchmark::Counter(total / double(state.iterations())); };
    state.counters["cpu_s"] = perBoot(cpu);
    state.counters["rss_MiB"] = perBoot(resident / (1024 * 1024));
}

void BM_BareStart(benchmark::State& state) {
    for (auto _ : state) {
        const ChildRun run = runSelf({"--bare-start"});
        if (!run.succeeded) {
            state.SkipWithError("ks_bench did not start");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}

void BM_BootToReady(benchmark::State& state) {
    bootBenchmark(state, "phone");
}

void BM_BootWithApplications(benchmark::State& state) {
    const BenchProfile profile("phone", static_cast<int>(state.range(0)));
    bootBenchmark(state, profile.path());
}

// The resident memory of a phone left on its lock screen half a minute after
// "ready" (the start-up's deferred work done), and of one whose applications
// have been used, none of them ended.
void BM_LockScreenHalfMinuteAfterBoot(benchmark::State& state) {
    bootBenchmark(state, "phone", BenchAfterBoot::LockScreenHalfMinute);
}

void BM_LaunchesAcrossTheHomeScreen(benchmark::State& state) {
    bootBenchmark(state, "phone", BenchAfterBoot::LaunchesAcrossTheHomeScreen);
}

constexpr int kLaunches = 20;

} // namespace

const char* BootBench::word(BenchAfterBoot after) {
    switch (after) {
    case BenchAfterBoot::Nothing:
        return "nothing";
    case BenchAfterBoot::LockScreenHalfMinute:
        return "lock-screen-30s";
    case BenchAfterBoot::LaunchesAcrossTheHomeScreen:
        return "launches";
    }
    return "nothing";
}

std::optional<BenchAfterBoot> BootBench::afterBootForWord(const std::string& word) {
    for (const BenchAfterBoot after : {BenchAfterBoot::Nothing, BenchAfterBoot::LockScreenHalfMinute,
                                       BenchAfterBoot::LaunchesAcrossTheHomeScreen}) {
        if (word == BootBench::word(after)) {
            return after;
        }
    }
    return std::nullopt;
}

int BootBench::bootOnce(const BenchDevice& device, const std::string& home, BenchAfterBoot after) {
    if (after == BenchAfterBoot::Nothing) {
        if (!BenchShell::boot(device, home)) {
            return 1;
        }
    } else {
        BenchShell shell(device, home);
        if (after == BenchAfterBoot::LockScreenHalfMinute) {
            shell.mustRun("advance 30");
        } else {
            shell.showHomeScreen();
            const std::vector<std::string> taps = shell.applicationIconTaps();
            if (taps.empty()) {
                return 1;
            }
            for (int launch = 0; launch < kLaunches; ++launch) {
                shell.launchAndGoHome(taps[std::size_t(launch) % taps.size()]);
            }
            // What is resident once the launches' snapshots are stored, as it is
            // on a device, where launches are seconds apart: not the files
            // still waiting for the store's thread, which the virtual clock
            // outran (with them, from 63 to 88 MiB as the machine's load goes).
            BenchShell::waitForSnapshotFiles();
            std::fprintf(stderr, "ks_bench: %d launches across %zu applications\n", kLaunches, taps.size());
        }
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    std::printf("figures cpu=%.6f rss=%ld\n", cpu, resident * ::sysconf(_SC_PAGESIZE));
    std::fflush(stdout);
    std::_Exit(0);
}

BENCHMARK(BM_BareStart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootToReady)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootWithApplications)->Arg(100)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LockScreenHalfMinuteAfterBoot)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchesAcrossTheHomeScreen)->UseManualTime()->Unit(benchmark::kMillisecond);
