#pragma once

#include "welkin/WKSOpenApplication.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class WKSOpenApplicationRequest;
class WKSystemService;

// Decides, for the system service, what other processes may open. Every call
// arrives on the main thread. Held weakly.
class WKSystemServiceDelegate {
public:
    // Takes a WKSOpenApplicationErrorCode as an unsigned byte (0: it may).
    using CanActivateResult = std::function<void(std::uint8_t result)>;
    // Takes the error, nullptr for success.
    using OpenApplicationCompletion = std::function<void(const std::shared_ptr<const WKSOpenApplicationError>& error)>;

    virtual ~WKSystemServiceDelegate() = default;

    // May the application be activated now? Answers once through `result`.
    virtual void systemServiceCanActivateApplicationWithResult(const std::shared_ptr<WKSystemService>& service,
                                                               const std::optional<std::string>& bundleIdentifier,
                                                               const CanActivateResult& result) = 0;
    // Carries out the request and answers once through `completion`.
    virtual void systemServiceHandleOpenApplicationRequestWithCompletion(
        const std::shared_ptr<WKSystemService>& service, const std::shared_ptr<const WKSOpenApplicationRequest>& request,
        const OpenApplicationCompletion& completion) = 0;
    // The process is about to end (and, when `relaunch`, to start again).
    // Optional.
    virtual void systemServicePrepareForExitAndRelaunch(const std::shared_ptr<WKSystemService>& service,
                                                        bool relaunch) {
        (void)service, (void)relaunch;
    }
};
