#pragma once

#include "foundation/Object.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>

class KSNotificationBannerDestination;

// Decides, for the shell's notification dispatcher, whether a notification
// action needs the device unlocked first, and presents a text-input action of
// a banner that is not up as a modal banner. Main thread.
class KSNCNotificationDispatcherDelegate final : public Object, public NCNotificationDispatcherDelegate {
public:
    // Launch origins of the destinations.
    static constexpr std::int64_t kOriginNotificationCenter = 1;
    static constexpr std::int64_t kOriginBanner = 3;
    static constexpr std::int64_t kOriginLockScreen = 4;
    static constexpr std::int64_t kOriginCar = 5;

    std::shared_ptr<KSNotificationBannerDestination> bannerDestination() const {
        return _bannerDestination.lock();
    }
    void setBannerDestination(const std::shared_ptr<KSNotificationBannerDestination>& destination) {
        _bannerDestination = destination;
    }

    // An action that requires authentication asks for an unlock (from the
    // notification centre, or from a notification action elsewhere); the
    // completion hears whether it succeeded.
    void dispatcherRequestPermissionToExecuteAction(NCNotificationDispatcher& dispatcher,
                                                    const NCNotificationActionRef& action,
                                                    const NCNotificationDestination& destination,
                                                    const NCNotificationRequestRef& request,
                                                    const Value& parameters,
                                                    const Completion& completion) override;
    void dispatcherWillExecuteAction(NCNotificationDispatcher& dispatcher,
                                     const NCNotificationActionRef& action,
                                     const NCNotificationRequestRef& request, const Value& parameters,
                                     const Completion& completion) override;
    void dispatcherDidExecuteAction(NCNotificationDispatcher&, const NCNotificationActionRef&,
                                    const NCNotificationRequestRef&) override {}
    // Any identifier but the four destinations' is a programming error.
    std::int64_t launchOriginFromDestination(const std::string& destinationIdentifier) override;

private:
    void _requestAuthenticationWithCompletion(const Completion& completion);

    std::weak_ptr<KSNotificationBannerDestination> _bannerDestination;
};
