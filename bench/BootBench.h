#pragma once

#include <optional>
#include <string>

struct BenchDevice;

// What a process that boots the shell once does after "ready", before it
// reports its figures.
enum class BenchAfterBoot {
    Nothing,
    // Thirty seconds on the lock screen, where the boot leaves it.
    LockScreenHalfMinute,
    // 20 launches from the home screen, across the applications of its page.
    LaunchesAcrossTheHomeScreen,
};

// The boot of the shell, each in a new process as a start of the program is:
// ks_bench starts itself with --boot-once, which boots the shell in-process
// on the virtual clock up to "ready" and reports its figures.
class BootBench {
public:
    // In the new process: boots, does `after`, prints "figures cpu=SECONDS
    // rss=BYTES" and ends at once.
    static int bootOnce(const BenchDevice& device, const std::string& home, BenchAfterBoot after);
    // The word of --then for `after`, and back; nothing for a word that names none.
    static const char* word(BenchAfterBoot after);
    static std::optional<BenchAfterBoot> afterBootForWord(const std::string& word);
};
