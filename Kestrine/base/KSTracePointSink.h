#pragma once

#include "foundation/Object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// The shell's kernel trace points (code family 0x2B84xxxx, no arguments),
// marking start-up milestones and the creation of some singletons, and a few
// others that carry up to four numbers. There is no
// kernel trace facility here, so the sink keeps the most recent codes in the
// order they were emitted, for tests and diagnostics, and logs each at debug
// level. A registry singleton; safe from any thread.
class KSTracePointSink final : public Object {
public:
    // The oldest codes are dropped beyond this many, so a long-running shell
    // does not grow without bound.
    static constexpr std::size_t kCapacity = 1024;

    static std::shared_ptr<KSTracePointSink> create();

    using Arguments = std::array<std::uint64_t, 4>;

    void emit(std::uint32_t code, const Arguments& arguments = {});
    // Oldest first.
    std::vector<std::uint32_t> emittedCodes() const;
    // The arguments of each of them, in the same order.
    std::vector<Arguments> emittedArguments() const;

private:
    mutable std::mutex _mutex;
    std::deque<std::uint32_t> _codes;
    std::deque<Arguments> _arguments;
};

// Emits a trace point through the shared sink.
void KSTracePoint(std::uint32_t code, const KSTracePointSink::Arguments& arguments = {});
