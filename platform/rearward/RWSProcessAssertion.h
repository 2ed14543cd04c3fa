#pragma once

#include "sillwork/SWInvalidatable.h"

#include "foundation/Object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class WKApplicationProcess;
class WKProcessAssertion;

// Reasons the shell gives for its process assertions.
inline constexpr std::int64_t RWSProcessAssertionReasonViewService = 9;

// Flags of a process assertion: a mask. Only kRWSProcessAssertionFlagPreventSuspend
// has an effect on the simulated device; the other bits are kept and reported.
inline constexpr std::uint32_t kRWSProcessAssertionFlagPreventSuspend = 1u << 0;

// Keeps the running process of an application from suspending while it is
// valid (through the scene host's WKProcessAssertion): a process held in the
// background keeps running, and a suspended one resumes. It is taken at
// creation on the process of the bundle identifier that runs then; when one
// is still being launched, it is taken once that process runs, and not at all
// when the process ends first; with none, it is not acquired and is invalid
// from the start. The handler, if any, is told on the main queue whether it
// was acquired. It ends when invalidated or dropped, or when its process
// ends: the invalidation handler, if any, then runs on the main queue (never
// for the holder's own invalidation). Recorded in the server's history
// ("processAssertionAcquire", "processAssertionInvalidate"). Made and
// invalidated on the main thread; it may be dropped anywhere.
class RWSProcessAssertion final : public Object, public SWInvalidatable {
public:
    using Handler = std::function<void(bool acquired)>;
    using InvalidationHandler = std::function<void()>;

    RWSProcessAssertion(std::string bundleIdentifier, std::uint32_t flags, std::int64_t reason,
                        std::string name, Handler handler);
    ~RWSProcessAssertion() override;
    RWSProcessAssertion(const RWSProcessAssertion&) = delete;
    RWSProcessAssertion& operator=(const RWSProcessAssertion&) = delete;

    // What a valid assertion holds an application for.
    struct Hold {
        std::int64_t reason;
        std::string name;
        bool operator==(const Hold& other) const = default;
    };
    // The holds of the valid assertions taken for an application, oldest first.
    static std::vector<Hold> validHoldsForBundleIdentifier(const std::string& bundleIdentifier);

    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    std::uint32_t flags() const { return _flags; }
    std::int64_t reason() const { return _reason; }
    const std::string& name() const { return _name; }
    bool isValid() const { return _valid; }

    // Main thread only; nullptr removes it.
    void setInvalidationHandler(InvalidationHandler handler);

    void invalidate() override;

    // "<RWSProcessAssertion: 0x...; bundleIdentifier = ...; reason = 9; name = ...; flags = 1; valid = YES>"
    std::string description() const override;

private:
    class ProcessWatch;

    // Takes the assertion on `process`, which runs.
    void _acquireOnProcess(const std::shared_ptr<WKApplicationProcess>& process);
    // On the main queue, from the watch: the launching process runs, or the
    // process ended. Each answers the handler to call, with its argument.
    Handler _launchingProcessDidStart(const std::shared_ptr<WKApplicationProcess>& process);
    std::function<void()> _processDidExit();

    const std::string _bundleIdentifier;
    const std::uint32_t _flags;
    const std::int64_t _reason;
    const std::string _name;
    std::atomic<bool> _valid{false};
    std::shared_ptr<WKProcessAssertion> _processAssertion;
    std::shared_ptr<ProcessWatch> _watch;
    // Held while the assertion waits for a launching process.
    Handler _pendingHandler;
    bool _waitingForLaunch = false;
    InvalidationHandler _invalidationHandler;
};
