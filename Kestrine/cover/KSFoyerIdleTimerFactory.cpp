/*
 * Turns a behaviour provider's idle wishes into a concrete timer. The settings start from the
 * provider and pass through a fixed chain of steps: device-wide overrides first, then one branch
 * for the Unlocked duration and another for the rest, and a last step that splits the total into a
 * warning and an expiry part. Steps overwrite each other's intervals, so their order matters;
 * timerMode, once Disabled, is never turned back. Log lines are queued in the builder with copied
 * values, and the caller decides whether they are performed.
 */
#include "cover/KSFoyerIdleTimerFactory.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "cover/KSDeferredWorkBuilder.h"
#include "workspace/KSFoyerBehavior.h"

#include "backlight/KSAutomaticIdleTimer.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSDisabledIdleTimer.h"
#include "backlight/KSManualIdleTimer.h"
#include "backlight/KSPocketStateMonitor.h"
#include "backlight/KSWarningIdleTimer.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "icons/KSModelsHost.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSPrototypeControllerSettings.h"
#include "settings/KSRootSettings.h"
#include "workspace/KSMainWorkspace.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSIdleTimerDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSecurityDefaults.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "praxwarden/PWProfileConnection.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKStoreDemoMode.h"

#include <algorithm>
#include <string>

namespace {

// A profile limit of exactly 3600 is still kept; anything above it counts as no limit.
constexpr double MAX_TOTAL_INTERVAL = 3600;
constexpr double MIN_TOTAL_INTERVAL_HOMESCREEN_TESSEL = 30;
constexpr double MAX_TOTAL_INTERVAL_BATTERY_SAVER = 30;
constexpr double MAX_WARNING_INTERVAL_DELTA_BATTERY_SAVER = 10;
// Up to a total of 30 the warning comes at this share of it, above that 20 before the end.
// Subtracting 20 from a short total would not work: 15 would give -5.
constexpr double kWarnFactor = 0.667;
constexpr double kWarnDelta = 20;
constexpr double kWarnFactorLimit = 30;
constexpr double kFaceDownFactor = 0.25;
constexpr double kUnwarnInterval = 2.0;
constexpr std::int64_t kPocketStateFaceDown = 3;

bool isTablet() {
    return KSDeviceIsTablet();
}

double defaultTotalInterval() {
    return isTablet() ? 300 : 60;
}

// Lies kWarnDelta below defaultTotalInterval(): 300 - 20 = 280 and 60 - 20 = 40. Change the two
// together, or the pair set by the first sanitizing step no longer matches the warning rule.
double defaultWarnInterval() {
    return isTablet() ? 280 : 40;
}

// The total interval of each duration below "Unlocked".
double totalIntervalForDuration(KSFoyerIdleTimerDuration duration) {
    switch (duration) {
    // Inherit is not resolved here and counts as Default.
    case KSFoyerIdleTimerDuration::Inherit:
    case KSFoyerIdleTimerDuration::Default: return 6;
    case KSFoyerIdleTimerDuration::LiftToWakeNoContent: return 2;
    case KSFoyerIdleTimerDuration::SystemWake: return 10;
    case KSFoyerIdleTimerDuration::SystemInterrupt: return 15;
    case KSFoyerIdleTimerDuration::PasscodeEntry: return 20;
    case KSFoyerIdleTimerDuration::UserAction: return 25;
    case KSFoyerIdleTimerDuration::DeepInteraction: return 30;
    // Unlocked gets its interval from the workspace or the backlight controller instead, and
    // NoTimeout has none; a value outside the enum also ends up at NEVER_IDLE.
    case KSFoyerIdleTimerDuration::Unlocked:
    case KSFoyerIdleTimerDuration::NoTimeout: break;
    }
    return NEVER_IDLE;
}

std::string durationName(KSFoyerIdleTimerDuration duration) {
    return std::string(KSFoyerIdleTimerDurationDescription(duration));
}

std::string modeName(KSFoyerIdleTimerMode mode) {
    return std::string(KSFoyerIdleTimerModeDescription(mode));
}

} // namespace

std::shared_ptr<KSIdleTimer> KSFoyerIdleTimerFactory::idleTimerForProviderLogBuilder(
    const KSFoyerIdleBehaviorProviding* provider, KSDeferredWorkBuilder& logBuilder) const {
    // The publisher hands its provider on without a check, so updateWithIdleDimProviderReason must
    // not be called with null either.
    KS_ASSERT(provider, "provider must be nonnull");
    const KSFoyerIdleTimerSettings settings = idleTimerSettingsForProviderLogBuilder(*provider, logBuilder);
    auto timer = idleTimerForSettingsLogBuilder(settings, logBuilder);
    // Described now and captured as text, so the queued step doesn't keep the timer alive.
    const std::string description = timer ? timer->description() : std::string("(null)");
    logBuilder.addStep([description] { KSLogIdleTimer().info("Creating timer:\n%{public}@", description); });
    return timer;
}

KSFoyerIdleTimerSettings
KSFoyerIdleTimerFactory::idleTimerSettingsForProviderLogBuilder(const KSFoyerIdleBehaviorProviding& provider,
                                                                KSDeferredWorkBuilder& logBuilder) const {
    KSFoyerIdleTimerSettings settings;
    settings.timerMode = provider.idleTimerMode();
    settings.duration = provider.idleTimerDuration();
    // A provider that disables the timer gets no warning either. Overrides that set Disabled
    // further down leave shouldWarn as it is; any timers then built for the warning are disabled
    // ones.
    settings.shouldWarn = provider.idleWarnMode() == KSFoyerIdleWarnMode::Warn &&
                          settings.timerMode != KSFoyerIdleTimerMode::Disabled;

    updateSettingsForSecurityDefaultsLogBuilder(&settings, logBuilder);
    // Demo mode wins over a profile: its answer true skips the profile step, which could otherwise
    // put a real total back.
    if (!updateSettingsForStoreLogBuilder(&settings, logBuilder)) {
        updateSettingsForProfileLogBuilder(&settings, logBuilder);
    }
    updateSettingsForPrototypeSettingsLogBuilder(&settings, logBuilder);
    sanitizeSettingsAfterInitialSetupLogBuilder(&settings, logBuilder);
    // The order counts in this branch: the workspace supplies both intervals, the biometric step
    // may halve the total, battery saver or face down may shorten it further, and the warning is
    // derived from the result. For example, a lock time of 120 is halved to 60, cut to 15 when
    // face down, and with shouldWarn set the warning falls at 15 * 0.667 = 10.005.
    if (settings.duration == KSFoyerIdleTimerDuration::Unlocked) {
        updateSettingsForDefaultWarnIntervalLogBuilder(&settings, logBuilder);
        updateSettingsForWorkspaceLogBuilder(&settings, logBuilder);
        updateSettingsForUnlockedWithTesselLogBuilder(&settings, logBuilder);
        // Battery saver sets its own warning interval, so the face-down cut and the normal warning
        // rule are skipped.
        if (!updateSettingsForBatterySaverModeLogBuilder(&settings, logBuilder)) {
            updateSettingsForFaceDownLogBuilder(&settings, logBuilder);
            updateSettingsForWarnIntervalLogBuilder(&settings, logBuilder);
        }
    } else {
        updateSettingsForDurationSettingsLogBuilder(settings.duration, &settings, logBuilder);
        // The minimum must be applied before the warning is derived: Default gives 6, a minimum of
        // 8 raises it to 8, and the warning then falls at 8 * 0.667 = 5.336 instead of 4.002.
        sanitizeSettingsForLockscreenDefaultsLogBuilder(&settings, logBuilder);
        updateSettingsForDefaultWarnIntervalLogBuilder(&settings, logBuilder);
    }
    sanitizeSettingsAfterSetupDurationLogBuilder(&settings, settings.duration, logBuilder);
    return settings;
}

bool KSFoyerIdleTimerFactory::updateSettingsForSecurityDefaultsLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                                          KSDeferredWorkBuilder& logBuilder) const {
    if (!KSShellServices::current().base().localDefaults()->securityDefaults()->dontLockEver()) {
        return false;
    }
    settings->warnInterval = settings->totalInterval = NEVER_IDLE;
    // Disabled is the lasting part. Later steps may replace both intervals, for instance the
    // profile step puts the default total back when there is no restriction, but none of them sets
    // another mode.
    settings->timerMode = KSFoyerIdleTimerMode::Disabled;
    logBuilder.addStep([] {
        KSLogIdleTimer().info("securityDefaults dontLockEver is YES; setting totalInterval and warnInterval to "
                              "NEVER_IDLE; setting timerMode to KSFoyerIdleTimerModeDisabled");
    });
    return true;
}

bool KSFoyerIdleTimerFactory::updateSettingsForStoreLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                               KSDeferredWorkBuilder& logBuilder) const {
    if (!TKStoreDemoMode::sharedInstance()->isRunningInStoreDemoMode()) {
        return false;
    }
    settings->warnInterval = settings->totalInterval = NEVER_IDLE;
    settings->timerMode = KSFoyerIdleTimerMode::Disabled;
    logBuilder.addStep([] {
        KSLogIdleTimer().info("isRunningInStoreDemoMode is YES; setting warnInterval to NEVER_IDLE; setting "
                              "timerMode to KSFoyerIdleTimerModeDisabled");
    });
    return true;
}

bool KSFoyerIdleTimerFactory::updateSettingsForProfileLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                                 KSDeferredWorkBuilder& logBuilder) const {
    // No restriction is not the same as zero: without one the device default applies, while a
    // value of 0 is taken as the total here and replaced by the defaults in
    // sanitizeSettingsAfterInitialSetupLogBuilder.
    const std::optional<double> restriction = PWProfileConnection::sharedConnection()->effectiveAutoLockTime();
    if (!restriction) {
        settings->totalInterval = defaultTotalInterval();
        return false;
    }
    const double value = *restriction;
    if (SWFloatLessThanOrEqualToFloat(value, MAX_TOTAL_INTERVAL)) {
        settings->totalInterval = value;
        logBuilder.addStep([value] {
            KSLogIdleTimer().info("profile maxInactivity (%.2f) lte MAX_TOTAL_INTERVAL (%.2f); setting totalInterval "
                                  "to %.2f",
                                  value, MAX_TOTAL_INTERVAL, value);
        });
    } else {
        settings->warnInterval = settings->totalInterval = NEVER_IDLE;
        // Other durations keep their mode, because updateSettingsForDurationSettingsLogBuilder
        // skips a disabled one: Default can then still get its 6, so the lock screen times out
        // although the unlocked device does not.
        if (settings->duration == KSFoyerIdleTimerDuration::Unlocked) {
            settings->timerMode = KSFoyerIdleTimerMode::Disabled;
        }
        logBuilder.addStep([value] {
            KSLogIdleTimer().info("profile maxInactivity (%.2f) gt MAX_TOTAL_INTERVAL (%.2f); setting totalInterval "
                                  "and warnInterval to NEVER_IDLE; setting timerMode to KSFoyerIdleTimerModeDisabled",
                                  value, MAX_TOTAL_INTERVAL);
        });
    }
    return true;
}

bool KSFoyerIdleTimerFactory::updateSettingsForPrototypeSettingsLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                                           KSDeferredWorkBuilder& logBuilder) const {
    const auto root = KSShellServices::current().settings().prototypeController()->rootSettings();
    // Placed after the profile step so that it overwrites a total set there. Without root settings
    // nothing changes.
    if (!root || !root->prototypeControllerSettings()->preventLockover()) {
        return false;
    }
    settings->warnInterval = settings->totalInterval = NEVER_IDLE;
    settings->timerMode = KSFoyerIdleTimerMode::Disabled;
    logBuilder.addStep([] {
        KSLogIdleTimer().info("KSPrototypeControllerSettings preventLockover is YES; setting timerMode to "
                              "KSFoyerIdleTimerModeDisabled");
    });
    return true;
}

bool KSFoyerIdleTimerFactory::sanitizeSettingsAfterInitialSetupLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                                          KSDeferredWorkBuilder& logBuilder) const {
    // A total of 0, or one shorter than the warning, can't be used, so both are replaced as a
    // pair: a profile value of 0 becomes 60 and 40, or 300 and 280 on a tablet. A non-zero total
    // not below the warning passes untouched.
    if (!SWFloatLessThanFloat(settings->totalInterval, settings->warnInterval) &&
        !SWFloatIsZero(settings->totalInterval)) {
        return false;
    }
    // Copied before the overwrite, since the log step prints the old and the new values.
    const double total = settings->totalInterval;
    const double warn = settings->warnInterval;
    settings->totalInterval = defaultTotalInterval();
    settings->warnInterval = defaultWarnInterval();
    logBuilder.addStep([total, warn, newTotal = settings->totalInterval, newWarn = settings->warnInterval] {
        KSLogIdleTimer().info("totalInterval (%.2f) and/or warnInterval (%.2f) is not sane; setting totalInterval to "
                              "%.2f and warnInterval to %.2f",
                              total, warn, newTotal, newWarn);
    });
    return true;
}

bool KSFoyerIdleTimerFactory::updateSettingsForDefaultWarnIntervalLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                                             KSDeferredWorkBuilder& logBuilder) const {
    const double total = settings->totalInterval;
    // A zero or negative total leaves the warning interval as it was.
    if (!SWFloatGreaterThanFloat(total, 0)) {
        return false;
    }
    // 30 itself belongs to the factor: 30 gives 20.01, while 31 gives 11 and 60 gives 40.
    if (SWFloatLessThanOrEqualToFloat(total, kWarnFactorLimit)) {
        settings->warnInterval = total * kWarnFactor;
        logBuilder.addStep([total, warn = settings->warnInterval] {
            KSLogIdleTimer().info("totalInterval (%.2f) is lt 30; applying factor (%.2f) to calculate warnInterval of "
                                  "%.2f",
                                  total, kWarnFactor, warn);
        });
    } else {
        settings->warnInterval = total - kWarnDelta;
        logBuilder.addStep([total, warn = settings->warnInterval] {
            KSLogIdleTimer().info("totalInterval (%.2f) is gt 30; subtracting delta (%.2f) to calculate warnInterval "
                                  "of %.2f",
                                  total, kWarnDelta, warn);
        });
    }
    return true;
}

bool KSFoyerIdleTimerFactory::updateSettingsForWorkspaceLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                                   KSDeferredWorkBuilder& logBuilder) const {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    // Before the workspace starts no application can hold the screen on.
    const auto backlight = KSShellServices::current().backlight().backlightController();
    // Both intervals are set on every path below, so what earlier steps computed for them is
    // dropped; a Disabled mode carries over.
    const double lockTime = workspace ? workspace->autoLockTime() : backlight->autoLockTime();
    const double dimTime = workspace ? workspace->autoDimTime() : backlight->autoDimTime();
    // Zero counts as a real time; a negative one means that the device doesn't lock, and also
    // disables the timer.
    if (SWFloatGreaterThanOrEqualToFloat(lockTime, 0)) {
        settings->totalInterval = lockTime;
        logBuilder.addStep([lockTime] {
            KSLogIdleTimer().info("workspaceLockTime (%.2f) gte 0; setting totalInterval to %.2f", lockTime, lockTime);
        });
    } else {
        settings->totalInterval = NEVER_IDLE;
        settings->timerMode = KSFoyerIdleTimerMode::Disabled;
        logBuilder.addStep([lockTime] {
            KSLogIdleTimer().info("workspaceLockTime (%.2f) lt 0; setting totalInterval to NEVER_IDLE", lockTime);
        });
    }
    if (SWFloatGreaterThanOrEqualToFloat(dimTime, 0)) {
        settings->warnInterval = dimTime;
        logBuilder.addStep([dimTime] {
            KSLogIdleTimer().info("workspaceDimTime (%.2f) gte 0; setting warnInterval to %.2f", dimTime, dimTime);
        });
    } else {
        // Unlike a negative lock time this leaves the mode alone, so the timer can still expire
        // without a warning.
        settings->warnInterval = NEVER_IDLE;
        logBuilder.addStep([dimTime] {
            KSLogIdleTimer().info("workspaceDimTime (%.2f) lt 0; setting warnInterval to NEVER_IDLE", dimTime);
        });
    }
    return true;
}

bool KSFoyerIdleTimerFactory::updateSettingsForUnlockedWithTesselLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                                            KSDeferredWorkBuilder& logBuilder) const {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (!workspace || !workspace->isKestrineActive() ||
        !KSUIBiometricResource::sharedInstance()->hasBiometricAuthenticationCapabilityEnabled()) {
        return false;
    }
    const double half = settings->totalInterval / 2;
    // Halving stops at 30: 120 becomes 60, but 40 becomes 30 and not 20. The floor also lifts a
    // total that was already shorter, so 20 becomes 30. The warning interval isn't touched here
    // and is left to the steps that follow.
    settings->totalInterval = std::max(half, MIN_TOTAL_INTERVAL_HOMESCREEN_TESSEL);
    logBuilder.addStep([half, total = settings->totalInterval] {
        KSLogIdleTimer().info("ksIsActive and tesselEnabled are YES; calculating totalInterval as half (%.2f) or "
                              "MIN_TOTAL_INTERVAL_HOMESCREEN_TESSEL (%.2f), whichever is greater; totalInterval set "
                              "to %.2f",
                              half, MIN_TOTAL_INTERVAL_HOMESCREEN_TESSEL, total);
    });
    return true;
}

bool KSFoyerIdleTimerFactory::updateSettingsForBatterySaverModeLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                                          KSDeferredWorkBuilder& logBuilder) const {
    const auto& models = KSShellServices::current().icons().modelsHost();
    if (!models || !models->isBatterySaverModeActive()) {
        return false;
    }
    const double total = settings->totalInterval;
    const double warn = settings->warnInterval;
    // A total of 60 with a warning at 40 becomes 30 with a warning at 20: the total is capped at
    // 30, and the warning is held at least 10 before the end.
    const double newTotal = std::min(total, MAX_TOTAL_INTERVAL_BATTERY_SAVER);
    const double newWarn = std::min(warn, newTotal - MAX_WARNING_INTERVAL_DELTA_BATTERY_SAVER);
    settings->totalInterval = newTotal;
    settings->warnInterval = newWarn;
    logBuilder.addStep([total, newTotal] {
        KSLogIdleTimer().info("isBatterySaverModeActive is YES; calculating totalInterval as min of totalInterval "
                              "(%.2f) and MAX_TOTAL_INTERVAL_BATTERY_SAVER (%.2f); totalInterval set to %.2f",
                              total, MAX_TOTAL_INTERVAL_BATTERY_SAVER, newTotal);
    });
    logBuilder.addStep([warn, newWarn] {
        KSLogIdleTimer().info("isBatterySaverModeActive is YES; calculating warnInterval as min of warnInterval "
                              "(%.2f) and totalInterval - MAX_WARNING_INTERVAL_DELTA_BATTERY_SAVER (%.2f); "
                              "warnInterval set to %.2f",
                              warn, MAX_WARNING_INTERVAL_DELTA_BATTERY_SAVER, newWarn);
    });
    // A short total leaves too little time before the warning: 15 with a warning at 10 gives
    // min(10, 5) = 5, which is below 10, so the factor is used and the warning falls at 10.005.
    // The margin of 10 is given up in that case.
    if (SWFloatLessThanFloat(newWarn, MAX_WARNING_INTERVAL_DELTA_BATTERY_SAVER)) {
        settings->warnInterval = newTotal * kWarnFactor;
        logBuilder.addStep([newWarn, warnInterval = settings->warnInterval] {
            KSLogIdleTimer().info("isBatterySaverModeActive is YES and warnInterval (%.2f) lt "
                                  "MAX_WARNING_INTERVAL_DELTA_BATTERY_SAVER (%.2f); applying factor (%.2f) to "
                                  "calculate warnInterval of %.2f",
                                  newWarn, MAX_WARNING_INTERVAL_DELTA_BATTERY_SAVER, kWarnFactor, warnInterval);
        });
    }
    return true;
}

bool KSFoyerIdleTimerFactory::updateSettingsForFaceDownLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                                  KSDeferredWorkBuilder&) const {
    if (KSShellServices::current().backlight().pocketStateMonitor()->pocketState() != kPocketStateFaceDown) {
        return false;
    }
    // Only the total shrinks, say from 60 to 15; a warning at 40 would now lie past the end, so
    // updateSettingsForWarnIntervalLogBuilder has to run afterwards.
    settings->totalInterval *= kFaceDownFactor;
    return true;
}

bool KSFoyerIdleTimerFactory::updateSettingsForWarnIntervalLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                                      KSDeferredWorkBuilder& logBuilder) const {
    // A negative warning interval is left alone. Any other is replaced by one derived from the
    // current total, so on this path the workspace's dim time decides whether there is a warning,
    // not when it comes.
    if (!settings->shouldWarn || !SWFloatGreaterThanOrEqualToFloat(settings->warnInterval, 0)) {
        return false;
    }
    const double total = settings->totalInterval;
    if (SWFloatLessThanOrEqualToFloat(total, kWarnFactorLimit)) {
        settings->warnInterval = total * kWarnFactor;
        logBuilder.addStep([total, warn = settings->warnInterval] {
            KSLogIdleTimer().info("totalInterval (%.2f) lte 30; applying factor (%.2f) to calculate warnInterval of "
                                  "%.2f",
                                  total, kWarnFactor, warn);
        });
    } else {
        settings->warnInterval = total - kWarnDelta;
        logBuilder.addStep([total, warn = settings->warnInterval] {
            KSLogIdleTimer().info("totalInterval (%.2f) gt 30; subtracting delta (%.2f) to calculate warnInterval of "
                                  "%.2f",
                                  total, kWarnDelta, warn);
        });
    }
    return true;
}

bool KSFoyerIdleTimerFactory::updateSettingsForDurationSettingsLogBuilder(KSFoyerIdleTimerDuration duration,
                                                                          KSFoyerIdleTimerSettings* settings,
                                                                          KSDeferredWorkBuilder& logBuilder) const {
    // With a disabled timer the length doesn't matter, so the total stays as the earlier steps
    // left it.
    if (settings->timerMode == KSFoyerIdleTimerMode::Disabled || duration > KSFoyerIdleTimerDuration::NoTimeout) {
        logBuilder.addStep([name = durationName(duration)] {
            KSLogIdleTimer().info("duration is %{public}@; leaving totalInterval calculation to unlock path", name);
        });
        return false;
    }
    settings->totalInterval = totalIntervalForDuration(duration);
    // For NoTimeout the table yields NEVER_IDLE, which is no length to run a timer for, so the
    // mode has to switch it off.
    if (duration == KSFoyerIdleTimerDuration::NoTimeout) {
        settings->timerMode = KSFoyerIdleTimerMode::Disabled;
    }
    logBuilder.addStep([name = durationName(duration), total = settings->totalInterval,
                        mode = modeName(settings->timerMode)] {
        KSLogIdleTimer().info("duration is %{public}@; setting totalInterval to %.2f; setting timerMode to %{public}@",
                              name, total, mode);
    });
    return true;
}

bool KSFoyerIdleTimerFactory::sanitizeSettingsForLockscreenDefaultsLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                                              KSDeferredWorkBuilder& logBuilder) const {
    const double total = settings->totalInterval;
    // Skips a negative total, which max() would turn into a real timeout of the minimum length.
    if (!SWFloatGreaterThanOrEqualToFloat(total, 0)) {
        return false;
    }
    const double minimum =
        KSShellServices::current().base().localDefaults()->idleTimerDefaults()->minimumLockscreenIdleTime();
    settings->totalInterval = std::max(total, minimum);
    logBuilder.addStep([total, minimum] {
        KSLogIdleTimer().info("totalInterval (%.2f) is gte 0; setting totalInterval to at least minLockscreenDuration "
                              "(%.2f);",
                              total, minimum);
    });
    return true;
}

bool KSFoyerIdleTimerFactory::sanitizeSettingsAfterSetupDurationLogBuilder(KSFoyerIdleTimerSettings* settings,
                                                                           KSFoyerIdleTimerDuration duration,
                                                                           KSDeferredWorkBuilder& logBuilder) const {
    // An unusable warning is dropped and the whole total becomes the expiry interval. Zero counts
    // as unusable too, since the warning would come at once.
    if (SWFloatEqualToFloat(settings->warnInterval, NEVER_IDLE) ||
        SWFloatLessThanOrEqualToFloat(settings->warnInterval, 0)) {
        logBuilder.addStep([warn = settings->warnInterval] {
            KSLogIdleTimer().info("after setup, warnInterval was %g; setting shouldWarn to NO", warn);
        });
        settings->shouldWarn = false;
        settings->warnInterval = NEVER_IDLE;
        settings->expireInterval = settings->totalInterval;
        settings->shouldExpireAfterWarn = false;
    } else if (settings->shouldWarn) {
        // The two parts add up to the total: 60 with a warning at 40 leaves 20, and 30 with a
        // warning at 20.01 leaves 9.99.
        settings->expireInterval = settings->totalInterval - settings->warnInterval;
        // When this is false, _warnTimerForSettings passes no expire timer, so the result warns
        // but has nothing to expire.
        settings->shouldExpireAfterWarn = duration != KSFoyerIdleTimerDuration::NoTimeout &&
                                          !SWFloatEqualToFloat(settings->expireInterval, NEVER_IDLE);
    } else {
        settings->expireInterval = settings->totalInterval;
        settings->shouldExpireAfterWarn = false;
    }
    logBuilder.addStep([expire = settings->expireInterval, after = settings->shouldExpireAfterWarn] {
        KSLogIdleTimer().info("after setup, expireInterval is %.2f; shouldExpireAfterWarn is %s", expire,
                              after ? "YES" : "NO");
    });
    // With nothing to warn about and nothing to expire, Disabled makes
    // _concreteTimerForModeIntervalReportUserEvents build a disabled timer instead of one with
    // NEVER_IDLE as its interval.
    if (!settings->shouldWarn && SWFloatEqualToFloat(settings->expireInterval, NEVER_IDLE)) {
        settings->timerMode = KSFoyerIdleTimerMode::Disabled;
        logBuilder.addStep([] {
            KSLogIdleTimer().info("after setup, shouldWarn is NO and expireInterval is NEVER_IDLE; setting timerMode "
                                  "to KSFoyerIdleTimerModeDisabled");
        });
    }
    return false;
}

std::shared_ptr<KSIdleTimer> KSFoyerIdleTimerFactory::idleTimerForSettingsLogBuilder(const KSFoyerIdleTimerSettings& settings,
                                                                                    KSDeferredWorkBuilder&) const {
    if (settings.shouldWarn) {
        return _warnTimerForSettings(settings);
    }
    // Without a warning the last step leaves expireInterval equal to totalInterval, so one timer
    // covers the whole time.
    return _concreteTimerForModeIntervalReportUserEvents(settings.timerMode, settings.totalInterval, false);
}

std::shared_ptr<KSIdleTimer> KSFoyerIdleTimerFactory::_warnTimerForSettings(const KSFoyerIdleTimerSettings& settings) const {
    // The warn timer runs up to the warning and the expire timer covers the rest, for example 40
    // and 20 of 60. Only the expire timer asks for user events to be reported; KSManualIdleTimer
    // is not given that flag, so it has an effect in Automatic mode only.
    const auto warnTimer = _concreteTimerForModeIntervalReportUserEvents(settings.timerMode, settings.warnInterval, false);
    const auto expireTimer = settings.shouldExpireAfterWarn
                                 ? _concreteTimerForModeIntervalReportUserEvents(settings.timerMode,
                                                                                 settings.expireInterval, true)
                                 : nullptr;
    const std::int64_t resetPolicy = settings.timerMode == KSFoyerIdleTimerMode::Automatic ? 1 : 0;
    return KSWarningIdleTimer::withWarnTimerExpireTimer(warnTimer, expireTimer, resetPolicy, 1, kUnwarnInterval);
}

std::shared_ptr<KSIdleTimer>
KSFoyerIdleTimerFactory::_concreteTimerForModeIntervalReportUserEvents(KSFoyerIdleTimerMode mode, double interval,
                                                                       bool reportUserEvents) const {
    switch (mode) {
    case KSFoyerIdleTimerMode::Automatic: return std::make_shared<KSAutomaticIdleTimer>(0, interval, reportUserEvents);
    case KSFoyerIdleTimerMode::Disabled: return disabledTimer();
    // Inherit is built as a manual timer, as is a mode outside the enum.
    case KSFoyerIdleTimerMode::Inherit:
    case KSFoyerIdleTimerMode::Manual: break;
    }
    return std::make_shared<KSManualIdleTimer>(interval);
}

std::shared_ptr<KSIdleTimer> KSFoyerIdleTimerFactory::disabledTimer() const {
    // A new object on each call, so the one the publisher keeps for itself, with itself as
    // delegate, stays separate from a timer returned for Disabled settings.
    return std::make_shared<KSDisabledIdleTimer>();
}
