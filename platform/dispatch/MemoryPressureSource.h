#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class DispatchQueue;

// The system's memory status, simulated: sources hear each status the system
// reports (the same one again included).
namespace MemoryStatus {
inline constexpr std::uint64_t kNormal = 1;
inline constexpr std::uint64_t kWarning = 2;
inline constexpr std::uint64_t kCritical = 4;

// Simulation (tests, the control channel): the system reports `status`.
void report(std::uint64_t status);
} // namespace MemoryStatus

// Watches the system's memory status for the statuses in its mask: each
// report of one of them sets the source's data to it and runs the handler on
// the source's queue. Nothing is delivered before resume; a cancelled source's
// handler never runs again. Safe from any thread.
class MemoryPressureSource final : public Object {
public:
    static std::shared_ptr<MemoryPressureSource> withMask(std::uint64_t mask, std::shared_ptr<DispatchQueue> queue);
    MemoryPressureSource(std::uint64_t mask, std::shared_ptr<DispatchQueue> queue);
    MemoryPressureSource(const MemoryPressureSource&) = delete;
    MemoryPressureSource& operator=(const MemoryPressureSource&) = delete;

    void setEventHandler(std::function<void()> handler);
    void resume();
    void cancel();
    // The status of the last report delivered; 0 before one.
    std::uint64_t data() const;

private:
    friend void MemoryStatus::report(std::uint64_t status);
    void deliver(std::uint64_t status);

    const std::uint64_t _mask;
    const std::shared_ptr<DispatchQueue> _queue;
    mutable std::mutex _mutex;
    std::function<void()> _handler;
    std::uint64_t _data = 0;
    bool _resumed = false;
    bool _cancelled = false;
};
