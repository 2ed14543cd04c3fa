#pragma once

#include "car/KSCorvidScreenManagerObserver.h"

#include "foundation/Object.h"
#include "usernotifications/NCNotificationDestination.h"

#include <cstdint>
#include <memory>
#include <string>

class KSCorvidBulletinBannerSource;
class KSQuietModeStateAggregator;

// Notifications for the car screen's banners: each request's bulletin goes
// to the bulletin source of the active car screen's banner presenter, the
// source it finds again whenever the car screen changes or a request finds
// none. Quiet mode holds posts back unless they override it; the destination
// is ready again 1 s after every post. Make it with make(); main thread.
class KSNotificationLegacyCarDestination final : public Object,
                                                 public NCNotificationDestination,
                                                 public KSCorvidScreenManagerObserver {
public:
    // The feed bulletins reach the car with.
    static constexpr std::uint64_t kFeed = 128;
    static constexpr double kReadyDelay = 1;

    static std::shared_ptr<KSNotificationLegacyCarDestination> make();

    std::string identifier() const override { return NCNotificationDestinationCorvid; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef& request) const override;
    void postNotificationRequest(const NCNotificationRequestRef& request) override;
    void modifyNotificationRequest(const NCNotificationRequestRef& request) override;
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override;

    void corvidScreenManagerDidChangeCurrentController(
        const std::shared_ptr<KSCorvidScreenManager>& manager) override;

    // None while no car screen is active.
    const std::shared_ptr<KSCorvidBulletinBannerSource>& tdObserverDelegate() const {
        return _tdObserverDelegate;
    }
    const std::shared_ptr<KSQuietModeStateAggregator>& quietModeStateAggregator() const {
        return _quietModeStateAggregator;
    }
    void setQuietModeStateAggregator(std::shared_ptr<KSQuietModeStateAggregator> aggregator) {
        _quietModeStateAggregator = std::move(aggregator);
    }

    KSNotificationLegacyCarDestination() = default;

private:
    void
    _setObserverDelegateForCorvidScreenManager(const std::shared_ptr<KSCorvidScreenManager>& manager) const;
    bool _isQuietModeEnabledAndActive() const;

    mutable std::shared_ptr<KSCorvidBulletinBannerSource> _tdObserverDelegate;
    mutable bool _observingScreenManager = false;
    std::shared_ptr<KSQuietModeStateAggregator> _quietModeStateAggregator;
};
