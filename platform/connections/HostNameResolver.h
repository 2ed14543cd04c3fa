#pragma once

#include <string>
#include <vector>

// Looks host names up for a process that wants its network path up before it
// needs it. The simulated device has no network: a lookup is noted and finds
// no address, so nothing leaves the machine. Safe from any thread.
class HostNameResolver {
public:
    // Looks `hostName` up (no service, no hints) and forgets the answer.
    static void resolveAndForget(const std::string& hostName);
    // The names looked up so far, oldest first.
    static std::vector<std::string> lookedUpHostNames();
};
