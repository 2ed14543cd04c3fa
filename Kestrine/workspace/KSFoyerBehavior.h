#pragma once

#include "workspace/KSFoyerBehaviorProviding.h"

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <string_view>

// The printed names of the values; "(none)" for a value without one.
std::string_view KSFoyerIdleTimerDurationDescription(KSFoyerIdleTimerDuration duration);
std::string_view KSFoyerIdleTimerModeDescription(KSFoyerIdleTimerMode mode);
std::string_view KSFoyerIdleWarnModeDescription(KSFoyerIdleWarnMode mode);
std::string_view KSFoyerScrollingStrategyDescription(KSFoyerScrollingStrategy strategy);
std::string_view KSFoyerNotificationBehaviorDescription(KSFoyerNotificationBehavior behavior);
std::string_view KSFoyerProximityDetectionModeDescription(KSFoyerProximityDetectionMode mode);
// The names of the named bits from the lowest up, then "Unlock" when bits 8
// and 16 are both set, joined by ", "; "(none)" when no named bit is set.
std::string KSFoyerCapabilitiesDescription(KSFoyerCapability capabilities);

// One participant's answers to how the cover behaves while it is shown. A
// mutable value record: fields start at 0 (no opinion); a union keeps the
// larger value of each field and joins the restrictions, so the order of the
// union does not matter. Compares by value; every record hashes to 0.
class KSFoyerBehavior final : public Object, public SWDescriptionProviding, public KSFoyerBehaviorProviding {
public:
    KSFoyerBehavior() = default;

    static std::shared_ptr<KSFoyerBehavior> behavior();
    // The provider's seven answers; all zeros for no provider.
    static std::shared_ptr<KSFoyerBehavior> behaviorForProvider(const KSFoyerBehaviorProviding* provider);

    KSFoyerIdleTimerDuration idleTimerDuration() const override { return _idleTimerDuration; }
    void setIdleTimerDuration(KSFoyerIdleTimerDuration duration) { _idleTimerDuration = duration; }
    KSFoyerIdleTimerMode idleTimerMode() const override { return _idleTimerMode; }
    void setIdleTimerMode(KSFoyerIdleTimerMode mode) { _idleTimerMode = mode; }
    KSFoyerIdleWarnMode idleWarnMode() const override { return _idleWarnMode; }
    void setIdleWarnMode(KSFoyerIdleWarnMode mode) { _idleWarnMode = mode; }
    KSFoyerScrollingStrategy scrollingStrategy() const override { return _scrollingStrategy; }
    void setScrollingStrategy(KSFoyerScrollingStrategy strategy) { _scrollingStrategy = strategy; }
    KSFoyerCapability restrictedCapabilities() const override { return _restrictedCapabilities; }
    void setRestrictedCapabilities(KSFoyerCapability capabilities) { _restrictedCapabilities = capabilities; }
    KSFoyerNotificationBehavior notificationBehavior() const override { return _notificationBehavior; }
    void setNotificationBehavior(KSFoyerNotificationBehavior behavior) { _notificationBehavior = behavior; }
    KSFoyerProximityDetectionMode proximityDetectionMode() const override { return _proximityDetectionMode; }
    void setProximityDetectionMode(KSFoyerProximityDetectionMode mode) { _proximityDetectionMode = mode; }

    // Every field back to 0.
    void reset();
    // Field by field the larger value, the restrictions joined; no provider changes nothing.
    void unionBehavior(const KSFoyerBehaviorProviding* provider);

    // true when every bit of `capabilities` is restricted (so true for 0).
    bool areRestrictedCapabilities(KSFoyerCapability capabilities) const;
    void addRestrictedCapabilities(KSFoyerCapability capabilities) {
        _restrictedCapabilities |= capabilities;
    }
    void removeRestrictedCapabilities(KSFoyerCapability capabilities) {
        _restrictedCapabilities &= ~capabilities;
    }

    bool isEqualToBehavior(const KSFoyerBehavior& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return 0; }
    std::shared_ptr<KSFoyerBehavior> copy() const;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    KSFoyerIdleTimerDuration _idleTimerDuration = KSFoyerIdleTimerDuration::Inherit;
    KSFoyerIdleTimerMode _idleTimerMode = KSFoyerIdleTimerMode::Inherit;
    KSFoyerIdleWarnMode _idleWarnMode = KSFoyerIdleWarnMode::Inherit;
    KSFoyerScrollingStrategy _scrollingStrategy = KSFoyerScrollingStrategy::Inherit;
    KSFoyerCapability _restrictedCapabilities = 0;
    KSFoyerNotificationBehavior _notificationBehavior = KSFoyerNotificationBehavior::Inherit;
    KSFoyerProximityDetectionMode _proximityDetectionMode = KSFoyerProximityDetectionMode::Inherit;
};
