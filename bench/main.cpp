// ks_bench: the benchmarks of the shell and its platform (Google Benchmark).
//
//   ks_bench [--device NAME|FOLDER] [--applications N] [--motion-rounds N] [benchmark options]
//       boots the shell once, then runs the benchmarks; the shell boots on
//       the device given (the embedded "phone" unless given), with N user
//       applications added to its profile when N is given; each motion's
//       frames are those of N rounds of it (3 unless given);
//   ks_bench --write-fixture PATH
//       writes the 1,000-icon home-screen layout (for bench/run's comparison with plistlib);
//   ks_bench --boot-once --home FOLDER [--device NAME|FOLDER] [--then nothing|lock-screen-30s|launches]
//       boots the shell in this new process, then leaves it half a minute on
//       the lock screen or launches applications from the home screen when
//       asked, prints its figures and exits (the boot benchmarks start one
//       for each boot);
//   ks_bench --serve --home FOLDER [--device NAME|FOLDER]
//       boots the shell in this new process and serves its control channel
//       until the process is ended (the control channel's round trip);
//   ks_bench --echo FD
//       sends back what is read from the socket FD until it ends or an empty
//       datagram comes (the raw echoes beside the round trips);
//   ks_bench --hold-connections PATH COUNT
//       opens COUNT connections to the packet socket at PATH, writes a byte to
//       standard output and holds them until standard input ends (the idle
//       connections of the run-loop benchmarks);
//   ks_bench --bare-start
//       exits at once: the start of the program alone, beside the boot.

#include "BenchShell.h"
#include "BootBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

int BenchWriteFixture(const char* path); // PropertyListBench.cpp
int BenchEcho(int socket);                             // ServicesPortBench.cpp
int BenchHoldConnections(const char* path, int count); // ConnectionsBench.cpp
void BenchRegisterMotions(int rounds);                 // FramePacingBench.cpp

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--bare-start") == 0) {
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--write-fixture") == 0) {
        return BenchWriteFixture(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "--echo") == 0) {
        return BenchEcho(std::atoi(argv[2]));
    }
    if (argc == 4 && std::strcmp(argv[1], "--hold-connections") == 0) {
        return BenchHoldConnections(argv[2], std::atoi(argv[3]));
    }
    // Takes out the options of ks_bench itself; the rest are the library's.
    std::vector<char*> rest{argv[0]};
    std::optional<std::string> home;
    bool bootOnce = false;
    bool serve = false;
    std::optional<BenchAfterBoot> after = BenchAfterBoot::Nothing;
    int motionRounds = 3;
    BenchDevice& device = BenchDevice::current();
    for (int index = 1; index < argc; ++index) {
        const std::string word = argv[index];
        const bool hasValue = index + 1 < argc;
        if (word == "--boot-once") {
            bootOnce = true;
        } else if (word == "--serve") {
            serve = true;
        } else if (word == "--then" && hasValue) {
            after = BootBench::afterBootForWord(argv[++index]);
        } else if (word == "--device" && hasValue) {
            device.device = argv[++index];
        } else if (word == "--applications" && hasValue) {
            device.applications = std::atoi(argv[++index]);
        } else if (word == "--motion-rounds" && hasValue) {
            motionRounds = std::max(1, std::atoi(argv[++index]));
        } else if (word == "--home" && hasValue) {
            home = argv[++index];
        } else {
            rest.push_back(argv[index]);
        }
    }
    if (bootOnce) {
        return home && after ? BootBench::bootOnce(device, *home, *after) : 2;
    }
    if (serve) {
        return home ? BenchShell::serve(device, *home) : 2;
    }
    BenchRegisterMotions(motionRounds);
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) {
        return 1;
    }
    // The shell boots before any benchmark runs: one that drives the toolkit
    // on its own would otherwise start the main run loop on the real clock.
    BenchShell::shared();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The booted shell is not taken down: the process ends with it.
    std::fflush(nullptr);
    std::_Exit(0);
}
