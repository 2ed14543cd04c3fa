#pragma once

#include "car/KSCorvidNowPlayingService.h"

#include "toolkit/TKPresentationDelay.h"
#include "toolkit/TKViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Hosts the car's now-playing screen from the music UI service: it asks for
// the service's view controller, embeds it, passes on the state to show and
// tells waiters whether it came on screen in time. When the service dies or
// cannot be reached it asks again at once, four times; further failures
// within 60 s of the last attempt wait 5 s each. A service the device does
// not have (or that serves no such screen) is asked for only those five
// times: then the refusal is logged once more and no reconnection follows.
// While a request is out its presentation is held back, for 10 s at most.
// Make it with make(); main thread only.
class KSCorvidNowPlayingController final : public TKViewController, public KSCorvidNowPlayingServiceDelegate {
public:
    static constexpr const char* kServiceBundleIdentifier = "com.orvane.MusicUIService";
    static constexpr const char* kServiceViewControllerClassName =
        "MusicUICarDisplayBrowsableContentViewController";
    static constexpr std::uint64_t kImmediateReconnections = 4;
    static constexpr double kThrottleWindow = 60;
    static constexpr double kThrottledReconnectionDelay = 5;
    static constexpr double kPresentationDelayTimeout = 10;

    static std::shared_ptr<KSCorvidNowPlayingController> make();
    ~KSCorvidNowPlayingController() override;

    void loadView() override;
    // The service's view is on screen in this controller's.
    bool isActive() const;
    // A request for the service is out and has not waited its 10 s yet.
    bool isDelayingPresentation() const { return _presentationDelay.isDelaying(); }
    const std::shared_ptr<KSCorvidNowPlayingService>& service() const { return _service; }
    // `block` hears true at once while active, else true when the service comes
    // within `timeout` seconds (negative: 0) or false once then.
    void notifyWhenActiveWithTimeout(std::function<void(bool)> block, double timeout);
    // A new context is kept and, when it names a state, shown.
    void switchToState(const std::shared_ptr<const KSSUICarNowPlayingStateContext>& context);
    const std::shared_ptr<const KSSUICarNowPlayingStateContext>& stateContext() const { return _context; }
    std::uint64_t _reactivationAttempts() const { return _reactivateAttempt; }

    void
    nowPlayingServiceDidTerminateWithError(KSCorvidNowPlayingService& service,
                                           const std::shared_ptr<const TKViewServiceError>& error) override;

    KSCorvidNowPlayingController() = default;

private:
    void _reconnect();
    void _switchToService(const std::shared_ptr<KSCorvidNowPlayingService>& service);
    // `serviceMissing`: the device has no such service to ask again.
    void _noteServiceFailure(bool serviceMissing);
    void _reconnectAfterFailure();
    void _notifyActive(bool active);
    void _notifyTimedOut(std::uint64_t waiter);

    // Each request's number: an answer to an older one is not wanted any more.
    std::uint64_t _request = 0;
    std::shared_ptr<KSCorvidNowPlayingService> _service;
    std::uint64_t _reactivateAttempt = 0;
    double _lastReactivationAttempt = 0;
    std::uint64_t _nextWaiter = 0;
    std::vector<std::pair<std::uint64_t, std::function<void(bool)>>> _notifyBlocks;
    std::shared_ptr<const KSSUICarNowPlayingStateContext> _context;
    TKPresentationDelay _presentationDelay;
};
