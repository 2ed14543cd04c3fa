#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Why the host ended an application, as a caller of a kill gives it and as
// the exit context reports it. Graceful reasons
// (WKSApplicationTerminationReasonIsGraceful) are orderly ends a caller asked
// for; the others are failures or ends that cannot wait.
enum class WKSApplicationTerminationReason : int {
    // No reason: the process ended by itself (it crashed or exited).
    None = 0,
    // The user quit it (the switcher) or it was disabled; a launch that fails
    // ends with the same reason, so that the application starts afresh.
    UserQuit = 1,
    LaunchFailed = 1,
    // A termination assertion was taken on the application.
    TerminationAssertion = 2,
    // It stopped answering and the watchdog ended it.
    Watchdog = 3,
    // Thermal relief.
    Thermal = 4,
    // System work: a reinstall, a reset, a power-down, a relaunch in another mode.
    System = 5,
    Shutdown = 6,
    // Performance and launch tests.
    Testing = 7,
    // It drew while the display was in secure mode.
    ViewSecurity = 8,
    Logout = 9,
};

// Bits of an exit reason: how the process ended.
inline constexpr std::uint32_t WKApplicationProcessExitReasonVoluntary = 1; // it ended itself cleanly
inline constexpr std::uint32_t WKApplicationProcessExitReasonCrash = 2;     // it crashed
inline constexpr std::uint32_t WKApplicationProcessExitReasonMemory =
    8; // the memory-pressure killer ended it
inline constexpr std::uint32_t WKApplicationProcessExitReasonKilled = 16; // the host killed it on request

// "crash|memory", "none" for no bits; bits without a name are written in hex.
std::string WKApplicationProcessExitReasonDescription(std::uint32_t exitReason);

// How an application process ended, handed to its observers with the exit.
// Records compare by value.
class WKApplicationProcessExitContext : public Object, public SWDescriptionProviding {
public:
    WKApplicationProcessExitContext(WKSApplicationTerminationReason terminationReason,
                                    std::uint32_t exitReason)
        : _terminationReason(terminationReason), _exitReason(exitReason) {}

    WKSApplicationTerminationReason terminationReason() const { return _terminationReason; }
    // The WKApplicationProcessExitReason... bits.
    std::uint32_t exitReason() const { return _exitReason; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool operator==(const WKApplicationProcessExitContext& other) const { return isEqual(other); }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    WKSApplicationTerminationReason _terminationReason;
    std::uint32_t _exitReason;
};
