#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <sys/types.h>

// A real process of the machine, outside the simulated device, as the kernel
// names it. Its pid alone names no process for long (pids are reused, and
// every pid namespace has small ones); with the time the process started it
// names one process for good.
struct SWPeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    // Clock ticks from the machine's boot to the start of the process.
    std::uint64_t startTime = 0;

    // The process at the other end of a connected Unix-domain socket; none,
    // with `error` (may be null), when the socket has no peer credentials or
    // the process has gone.
    static std::optional<SWPeerCredentials> ofPeerOfSocket(int socket, std::string* error = nullptr);
    // This very process.
    static SWPeerCredentials ofCurrentProcess();
    // When the process `pid` started (from /proc/PID/stat); none once it has gone.
    static std::optional<std::uint64_t> startTimeOfProcess(pid_t pid);

    // Whether both name the same process: the same pid, started at the same time.
    bool namesSameProcess(const SWPeerCredentials& other) const {
        return pid == other.pid && startTime == other.startTime;
    }
};
