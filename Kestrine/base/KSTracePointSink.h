#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// The shell's kernel trace points (code family 0x2B84xxxx, no arguments),
// marking start-up milestones and the creation of some singletons. There is no
// kernel trace facility here, so the sink keeps the most recent codes in the
// order they were emitted, for tests and diagnostics, and logs each at debug
// level. A registry singleton; safe from any thread.
class KSTracePointSink final : public Object {
public:
    // The oldest codes are dropped beyond this many, so a long-running shell
    // does not grow without bound.
    static constexpr std::size_t kCapacity = 1024;

    static std::shared_ptr<KSTracePointSink> sharedInstance();

    void emit(std::uint32_t code);
    // Oldest first.
    std::vector<std::uint32_t> emittedCodes() const;

private:
    mutable std::mutex _mutex;
    std::deque<std::uint32_t> _codes;
};

// Emits a trace point through the shared sink.
void KSTracePoint(std::uint32_t code);
