#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The application library's installation log: what happened at each step of
// installing, updating and removing applications, as the library's clients
// report it. Each entry is written to the library's log and kept in memory
// (the newest kCapacity) for whoever reads the log back. Safe from any thread.
class WKAppLibraryLogger final : public Object {
public:
    // Installs and the removals an install or update makes go to the first
    // log, other removals to the second.
    static constexpr int kInstallationLog = 1;
    static constexpr int kRemovalLog = 2;
    static constexpr std::size_t kCapacity = 500;

    struct Entry {
        int log = 0;
        int step = 0;
        bool success = false;
        std::string bundleID;
        std::string description;
    };

    static std::shared_ptr<WKAppLibraryLogger> sharedInstance();

    void logToAggregateInstallationLogStepSuccessBundleIDDescription(int log, int step, bool success,
                                                                     const std::string& bundleID,
                                                                     std::string_view description);
    // Oldest first.
    std::vector<Entry> entries() const;

private:
    mutable std::mutex _mutex;
    std::deque<Entry> _entries;
};
