#pragma once

#include <string>

struct BenchDevice;

// The boot of the shell, each in a new process as a start of the program is:
// ks_bench starts itself with --boot-once, which boots the shell in-process
// on the virtual clock up to "ready" and reports its figures.
class BootBench {
public:
    // In the new process: boots, prints "figures cpu=SECONDS rss=BYTES" and ends at once.
    static int bootOnce(const BenchDevice& device, const std::string& home);
};
