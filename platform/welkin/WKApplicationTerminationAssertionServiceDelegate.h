#pragma once

#include <functional>
#include <memory>
#include <optional>

class WKApplicationTerminationAssertionService;
class WKSApplicationTerminationAssertion;

// Why a termination assertion was refused.
enum class WKSApplicationTerminationAssertionErrorCode : int {
    Denied = -1,
    NoSuchApplication = -2,
};

// Decides, for the termination-assertion service, whether an application may
// be kept from running, and hears when it is and when it may run again.
// Every call arrives on the main thread. Held weakly.
class WKApplicationTerminationAssertionServiceDelegate {
public:
    // Takes the refusal, none to allow the assertion; call it once, from any thread.
    using CanAcquireCompletion = std::function<void(std::optional<WKSApplicationTerminationAssertionErrorCode> error)>;

    virtual ~WKApplicationTerminationAssertionServiceDelegate() = default;

    virtual void serviceCanAcquireTerminationAssertionCompletionHandler(
        const std::shared_ptr<WKApplicationTerminationAssertionService>& service,
        const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion,
        const CanAcquireCompletion& completion) = 0;
    virtual void serviceDidAcquireTerminationAssertion(
        const std::shared_ptr<WKApplicationTerminationAssertionService>& service,
        const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion) = 0;
    virtual void serviceDidRelinquishTerminationAssertion(
        const std::shared_ptr<WKApplicationTerminationAssertionService>& service,
        const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion) = 0;
};
