#pragma once

#include "workspace/KSFoyerEventHandling.h"
#include "workspace/KSFoyerIdleBehaviorProviding.h"

#include "backlight/KSIdleTimer.h"

#include "foundation/Object.h"

#include <memory>
#include <set>
#include <string>

class KSFoyerIdleTimerFactory;
class SWStateCaptureHandle;

// Owns the cover's idle timer: it builds the timer from the active
// behaviour (replacing it only when the behaviour yields a different one),
// turns the timer's reports into cover events for its event handler, and
// holds the reasons that switch the timer off. While any reason is held a
// disabled timer is in force and no idle-timer event is sent. Main thread only.
class KSFoyerIdleTimerEventPublisher final : public Object,
                                             public KSIdleTimerDelegate,
                                             public KSFoyerEventHandling {
public:
    static std::shared_ptr<KSFoyerIdleTimerEventPublisher>
    withEventHandler(const std::shared_ptr<KSFoyerEventHandling>& eventHandler,
                     std::shared_ptr<KSFoyerIdleTimerFactory> idleTimerFactory = nullptr);
    ~KSFoyerIdleTimerEventPublisher() override;

    // Installs (and, when enabled, resets) the timer the provider asks for,
    // unless it equals the installed one: then nothing is logged or restarted.
    void updateWithIdleDimProviderReason(const KSFoyerIdleBehaviorProviding* provider, const std::string& reason);
    // Sends "IdleTimerWillRefresh", then restarts the timer in force.
    void reset();

    void addDisabledAssertionReason(const std::string& reason);
    void removeDisabledAssertionReason(const std::string& reason);
    bool isDisabledAssertionActiveForReason(const std::string& reason) const;
    bool isEnabled() const { return _disabledAssertions.empty(); }
    const std::set<std::string>& disabledAssertions() const { return _disabledAssertions; }

    const std::shared_ptr<KSIdleTimer>& idleTimer() const { return _idleTimer; }
    const std::shared_ptr<KSIdleTimer>& disabledTimer() const { return _disabledTimer; }

    // Deactivation and screen off hold the timer off until activation and screen on.
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>&) const override { return false; }

    void idleTimerDidRefresh(KSIdleTimer& timer) override;
    void idleTimerDidExpire(KSIdleTimer& timer) override;
    void idleTimerDidReceiveUserEvent(KSIdleTimer& timer) override;
    void idleTimerDidWarn(KSIdleTimer& timer) override;

    std::string description() const override;

private:
    KSFoyerIdleTimerEventPublisher(const std::shared_ptr<KSFoyerEventHandling>& eventHandler,
                                   std::shared_ptr<KSFoyerIdleTimerFactory> idleTimerFactory);
    bool _acceptsCallbackFrom(const KSIdleTimer& timer) const;
    void _sendEventType(std::int64_t type);

    std::weak_ptr<KSFoyerEventHandling> _eventHandler;
    std::shared_ptr<KSFoyerIdleTimerFactory> _idleTimerFactory;
    std::shared_ptr<KSIdleTimer> _idleTimer;
    std::shared_ptr<KSIdleTimer> _disabledTimer;
    std::set<std::string> _disabledAssertions;
    std::shared_ptr<SWStateCaptureHandle> _stateCaptureAssertion;
};
