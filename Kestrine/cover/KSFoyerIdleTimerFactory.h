#pragma once

#include "workspace/KSFoyerIdleBehaviorProviding.h"

#include "foundation/Object.h"

#include <cfloat>
#include <memory>

class KSDeferredWorkBuilder;
class KSIdleTimer;

// The intervals of the cover idle timer, worked out step by step.
struct KSFoyerIdleTimerSettings {
    // From the last user activity to the warning (the dim).
    double warnInterval = 0;
    // From the last user activity to the expiry (the sleep).
    double totalInterval = 0;
    // The expire stage after the warning, or the whole time without one.
    double expireInterval = 0;
    bool shouldWarn = false;
    bool shouldExpireAfterWarn = false;
    KSFoyerIdleTimerMode timerMode = KSFoyerIdleTimerMode::Inherit;
    KSFoyerIdleTimerDuration duration = KSFoyerIdleTimerDuration::Inherit;
};

// The interval of a timer that never fires.
inline constexpr double NEVER_IDLE = DBL_MAX;

// Turns the idle part of the cover's active behaviour, with the device's
// state and preferences, into an idle timer. Each step that changes the
// settings adds its explanation to the log builder; the caller writes those
// lines only when the timer it gets is a new one. Stateless; main thread.
class KSFoyerIdleTimerFactory final : public Object {
public:
    // Raises "provider must be nonnull" without a provider.
    std::shared_ptr<KSIdleTimer> idleTimerForProviderLogBuilder(const KSFoyerIdleBehaviorProviding* provider,
                                                               KSDeferredWorkBuilder& logBuilder) const;
    KSFoyerIdleTimerSettings idleTimerSettingsForProviderLogBuilder(const KSFoyerIdleBehaviorProviding& provider,
                                                                     KSDeferredWorkBuilder& logBuilder) const;
    std::shared_ptr<KSIdleTimer> idleTimerForSettingsLogBuilder(const KSFoyerIdleTimerSettings& settings,
                                                               KSDeferredWorkBuilder& logBuilder) const;
    std::shared_ptr<KSIdleTimer> disabledTimer() const;

    // The steps, in the order they run; each answers whether it applied.
    bool updateSettingsForSecurityDefaultsLogBuilder(KSFoyerIdleTimerSettings* settings, KSDeferredWorkBuilder& logBuilder) const;
    bool updateSettingsForStoreLogBuilder(KSFoyerIdleTimerSettings* settings, KSDeferredWorkBuilder& logBuilder) const;
    bool updateSettingsForProfileLogBuilder(KSFoyerIdleTimerSettings* settings, KSDeferredWorkBuilder& logBuilder) const;
    bool updateSettingsForPrototypeSettingsLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                      KSDeferredWorkBuilder& logBuilder) const;
    bool sanitizeSettingsAfterInitialSetupLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                     KSDeferredWorkBuilder& logBuilder) const;
    bool updateSettingsForDefaultWarnIntervalLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                        KSDeferredWorkBuilder& logBuilder) const;
    bool updateSettingsForWorkspaceLogBuilder(KSFoyerIdleTimerSettings* settings, KSDeferredWorkBuilder& logBuilder) const;
    bool updateSettingsForUnlockedWithTesselLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                       KSDeferredWorkBuilder& logBuilder) const;
    bool updateSettingsForBatterySaverModeLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                     KSDeferredWorkBuilder& logBuilder) const;
    bool updateSettingsForFaceDownLogBuilder(KSFoyerIdleTimerSettings* settings, KSDeferredWorkBuilder& logBuilder) const;
    bool updateSettingsForWarnIntervalLogBuilder(KSFoyerIdleTimerSettings* settings, KSDeferredWorkBuilder& logBuilder) const;
    bool updateSettingsForDurationSettingsLogBuilder(KSFoyerIdleTimerDuration duration, KSFoyerIdleTimerSettings* settings,
                                                     KSDeferredWorkBuilder& logBuilder) const;
    bool sanitizeSettingsForLockscreenDefaultsLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                         KSDeferredWorkBuilder& logBuilder) const;
    // Always answers false.
    bool sanitizeSettingsAfterSetupDurationLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                      KSFoyerIdleTimerDuration duration,
                                                      KSDeferredWorkBuilder& logBuilder) const;

private:
    std::shared_ptr<KSIdleTimer> _concreteTimerForModeIntervalReportUserEvents(KSFoyerIdleTimerMode mode,
                                                                               double interval,
                                                                               bool reportUserEvents) const;
    std::shared_ptr<KSIdleTimer> _warnTimerForSettings(const KSFoyerIdleTimerSettings& settings) const;
};
