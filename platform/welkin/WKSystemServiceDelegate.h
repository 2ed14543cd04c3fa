#pragma once

#include "welkin/WKSOpenApplication.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class WKSAction;
class WKSOpenApplicationRequest;
class WKSProcessHandle;
class WKSystemService;

// What another process asks to be reset: the reset's mode and options (the
// system application's numbers) and why.
struct WKSDataResetRequest {
    std::int64_t mode = 0;
    std::int64_t options = 0;
    std::string reason;
};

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

    // The rest is optional; without it, another process's request is refused.

    // Carries out a batch of actions another process sent; answers once with
    // 0 when all were visited, another code when one was refused.
    using HandleActionsResult = std::function<void(std::int64_t result)>;
    virtual void systemServiceHandleActionsOriginWithResult(const std::shared_ptr<WKSystemService>& service,
                                                           const std::vector<std::shared_ptr<WKSAction>>& actions,
                                                           const std::shared_ptr<WKSProcessHandle>& origin,
                                                           const HandleActionsResult& result) {
        (void)service, (void)actions, (void)origin;
        if (result) result(3);
    }
    // Another process asks for a reset of the device; answers once whether it
    // was begun.
    virtual void systemServiceDataResetOriginCompletion(const std::shared_ptr<WKSystemService>& service,
                                                       const WKSDataResetRequest& request,
                                                       const std::shared_ptr<WKSProcessHandle>& origin,
                                                       const std::function<void(bool begun)>& completion) {
        (void)service, (void)request, (void)origin;
        if (completion) completion(false);
    }
    // Another process announces that this one is about to end: whether it may.
    // When it may, the service prepares for the exit as for its own.
    virtual bool systemServiceMayPrepareForExitFromOrigin(const std::shared_ptr<WKSystemService>& service,
                                                          const std::shared_ptr<WKSProcessHandle>& origin) {
        (void)service, (void)origin;
        return false;
    }
    // Is the device locked out by its passcode, or blocked? Answers once.
    virtual void systemServiceIsPasscodeLockedOrBlockedWithResult(const std::shared_ptr<WKSystemService>& service,
                                                                 const std::function<void(bool)>& result) {
        (void)service;
        if (result) result(false);
    }
};
