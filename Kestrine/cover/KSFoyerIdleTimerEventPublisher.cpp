/*
 * Keeps one idle timer in step with the current behaviour provider and passes its reports on as
 * cover events. A provider update builds a candidate timer and swaps it in only if it differs from
 * the installed one. The held reasons decide which timer reset() restarts: the installed one when
 * there are none, otherwise a disabled timer made at creation. Timer callbacks get through only
 * from the installed timer while no reason is held. The event handler is referenced weakly, so
 * events are dropped once it is gone.
 */
#include "cover/KSFoyerIdleTimerEventPublisher.h"

#include "cover/KSDeferredWorkBuilder.h"
#include "cover/KSFoyerIdleTimerFactory.h"
#include "workspace/KSFoyerEvent.h"

#include "base/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWStateCapture.h"

#include <optional>

namespace {

// Two separate keys, so that screen on does not lift the hold of a deactivated cover, nor
// activation that of a dark screen.
constexpr const char* kDeactivatedReason = "KSFoyerIsDeactivated";
constexpr const char* kScreenOffReason = "KSFoyerScreenOff";

std::string describe(const std::shared_ptr<KSIdleTimer>& timer) {
    return timer ? timer->description() : std::string("(null)");
}

} // namespace

std::shared_ptr<KSFoyerIdleTimerEventPublisher>
KSFoyerIdleTimerEventPublisher::withEventHandler(const std::shared_ptr<KSFoyerEventHandling>& eventHandler,
                                                 std::shared_ptr<KSFoyerIdleTimerFactory> idleTimerFactory) {
    // The constructor is private, so make_shared can't be used. The delegate and the weak capture
    // need the shared handle, hence they are set up here and not in the constructor.
    std::shared_ptr<KSFoyerIdleTimerEventPublisher> publisher(new KSFoyerIdleTimerEventPublisher(
        eventHandler, idleTimerFactory ? std::move(idleTimerFactory) : std::make_shared<KSFoyerIdleTimerFactory>()));
    publisher->_disabledTimer = publisher->_idleTimerFactory->disabledTimer();
    publisher->_disabledTimer->setDelegate(publisher);
    std::weak_ptr<KSFoyerIdleTimerEventPublisher> weakPublisher = publisher;
    publisher->_stateCaptureAssertion =
        SWLogAddStateCaptureBlockWithTitle("Kestrine - KSFoyerIdleTimerEventPublisher", [weakPublisher] {
            const auto self = weakPublisher.lock();
            return self ? std::optional<std::string>(self->description()) : std::nullopt;
        });
    return publisher;
}

KSFoyerIdleTimerEventPublisher::KSFoyerIdleTimerEventPublisher(const std::shared_ptr<KSFoyerEventHandling>& eventHandler,
                                                               std::shared_ptr<KSFoyerIdleTimerFactory> idleTimerFactory)
    : _eventHandler(eventHandler), _idleTimerFactory(std::move(idleTimerFactory)) {}

KSFoyerIdleTimerEventPublisher::~KSFoyerIdleTimerEventPublisher() {
    if (_stateCaptureAssertion) {
        _stateCaptureAssertion->invalidate();
    }
}

void KSFoyerIdleTimerEventPublisher::updateWithIdleDimProviderReason(const KSFoyerIdleBehaviorProviding* provider,
                                                                     const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    KSDeferredWorkBuilder logBuilder;
    auto timer = _idleTimerFactory->idleTimerForProviderLogBuilder(provider, logBuilder);
    // The factory builds a new timer for the comparison, so equality and not identity decides. An
    // equal timer returns before the log steps are performed and leaves the installed one running.
    // Two nulls do not count as equal: the removal path runs again.
    if (_idleTimer && timer && _idleTimer->isEqualToTimer(*timer)) {
        return;
    }
    logBuilder.perform();
    if (!timer) {
        KSLogIdleTimer().log("Removing idle timer for reason: %@", reason);
    } else if (isEnabled()) {
        KSLogIdleTimer().log("Updating idle timer for reason: %@", reason);
    } else {
        KSLogIdleTimer().log("Updating idle timer (but not active) for reason: %@", reason);
    }
    if (_idleTimer) {
        // A replaced timer that is still held elsewhere must not go on reporting here.
        _idleTimer->setDelegate(nullptr);
    }
    _idleTimer = std::move(timer);
    if (_idleTimer) {
        _idleTimer->setDelegate(sharedFromThis<KSFoyerIdleTimerEventPublisher>());
        // While a reason is held the new timer is only installed; removing the last reason
        // restarts it through reset().
        if (isEnabled()) {
            _idleTimer->reset();
        }
    }
}

void KSFoyerIdleTimerEventPublisher::reset() {
    // Sent even while disabled or without a timer. The timer is chosen after the handler has run,
    // so a reason or timer changed by the handler is taken into account.
    _sendEventType(static_cast<std::int64_t>(KSFoyerEventType::IdleTimerWillRefresh));
    const auto& timer = isEnabled() ? _idleTimer : _disabledTimer;
    if (timer) {
        timer->reset();
    }
}

void KSFoyerIdleTimerEventPublisher::addDisabledAssertionReason(const std::string& reason) {
    KSLogIdleTimer().debug("Adding idle timer disabled reason: %@", reason);
    // Read before the insert, which must happen in any case. Only the step from no reason to one
    // switches timers: adding A resets, then adding B, or A again, just leaves the set {A, B}.
    const bool wasEmpty = _disabledAssertions.empty();
    if (!_disabledAssertions.insert(reason).second || !wasEmpty) {
        return;
    }
    KSLogIdleTimer().log("Disabling idle timer for reason: %@", reason);
    KSLogIdleTimer().log("Active idle timer: %{public}@", describe(_disabledTimer));
    reset();
}

void KSFoyerIdleTimerEventPublisher::removeDisabledAssertionReason(const std::string& reason) {
    KSLogIdleTimer().debug("Removing idle timer disabled reason: %@", reason);
    // With {A, B} held, removing A changes nothing more; removing B empties the set, so reset()
    // restarts the installed timer. A reason that is not held is ignored, so an unmatched screen
    // on or activation causes no restart.
    if (_disabledAssertions.erase(reason) == 0 || !_disabledAssertions.empty()) {
        return;
    }
    KSLogIdleTimer().log("Reenabling idle timer as last reason removed: %@", reason);
    KSLogIdleTimer().log("Active idle timer: %{public}@", describe(_idleTimer));
    reset();
}

bool KSFoyerIdleTimerEventPublisher::isDisabledAssertionActiveForReason(const std::string& reason) const {
    return _disabledAssertions.contains(reason);
}

bool KSFoyerIdleTimerEventPublisher::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    if (!event) {
        return false;
    }
    switch (event->type()) {
    case KSFoyerEventType::DeactivateLayoutElement: addDisabledAssertionReason(kDeactivatedReason); break;
    case KSFoyerEventType::WillActivate: removeDisabledAssertionReason(kDeactivatedReason); break;
    case KSFoyerEventType::ScreenOn: removeDisabledAssertionReason(kScreenOffReason); break;
    case KSFoyerEventType::ScreenOff: addDisabledAssertionReason(kScreenOffReason); break;
    default: return false;
    }
    // Reached only by the types handled above, even if the set of reasons did not change.
    return event->isConsumable();
}

bool KSFoyerIdleTimerEventPublisher::_acceptsCallbackFrom(const KSIdleTimer& timer) const {
    // The disabled timer has this object as its delegate too; its reports stop here, as do late
    // ones from a replaced timer.
    return isEnabled() && _idleTimer.get() == &timer;
}

void KSFoyerIdleTimerEventPublisher::_sendEventType(std::int64_t type) {
    if (const auto handler = _eventHandler.lock()) {
        handler->handleEvent(KSFoyerEvent::eventWithType(static_cast<KSFoyerEventType>(type)));
    }
}

void KSFoyerIdleTimerEventPublisher::idleTimerDidRefresh(KSIdleTimer& timer) {
    if (!_acceptsCallbackFrom(timer)) {
        return;
    }
    KSLogIdleTimer().info("Idle timer refreshed %{public}@", timer.description());
    _sendEventType(static_cast<std::int64_t>(KSFoyerEventType::IdleTimerDidRefresh));
}

void KSFoyerIdleTimerEventPublisher::idleTimerDidWarn(KSIdleTimer& timer) {
    if (!_acceptsCallbackFrom(timer)) {
        return;
    }
    KSLogIdleTimer().info("Idle timer warned %{public}@", timer.description());
    _sendEventType(static_cast<std::int64_t>(KSFoyerEventType::IdleTimerDidWarn));
}

void KSFoyerIdleTimerEventPublisher::idleTimerDidExpire(KSIdleTimer& timer) {
    if (!_acceptsCallbackFrom(timer)) {
        return;
    }
    KSLogIdleTimer().info("Idle timer expired %{public}@", timer.description());
    _sendEventType(static_cast<std::int64_t>(KSFoyerEventType::IdleTimerExpired));
}

void KSFoyerIdleTimerEventPublisher::idleTimerDidReceiveUserEvent(KSIdleTimer& timer) {
    if (!_acceptsCallbackFrom(timer)) {
        return;
    }
    KSLogIdleTimer().debug("Idle timer received user event %{public}@", timer.description());
    _sendEventType(static_cast<std::int64_t>(KSFoyerEventType::IdleTimerDidReceiveEvent));
}

std::string KSFoyerIdleTimerEventPublisher::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, {}, [&] {
        builder.appendObjectWithName(_idleTimer, "idleTimer");
        Value::Array reasons;
        for (const auto& reason : _disabledAssertions) {
            reasons.emplace_back(reason);
        }
        builder.appendArraySectionWithNameSkipIfEmpty(reasons, "disabledAssertions", false);
    });
    return builder.build();
}
