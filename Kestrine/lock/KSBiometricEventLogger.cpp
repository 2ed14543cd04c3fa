#include "lock/KSBiometricEventLogger.h"

#include "backlight/KSBacklightController.h"
#include "base/KSAnalytics.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSTesselDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <algorithm>
#include <cmath>

namespace {

// The first four events mark kernel trace points, four codes apart.
constexpr std::uint32_t kFirstEventTraceCode = 0x2B841770;
constexpr std::string_view kFingerprintUnlocksCounter = "com.orvane.fingerprint.ks.fingerprintUnlocks";
constexpr const char* kEventNames[] = {"ScreenWillTurnOn", "FingerOn",             "TryAgain",
                                       "KeybagUnlock",     "UnlockAnimationStart", "PrearmMatch"};

Logger& KSLogTesselResource() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "TesselResource");
    return logger;
}

// Monotonic nanoseconds, never 0 (0 stands for "none").
std::uint64_t now() {
    return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::llround(Clock::current().mediaTime() * 1e9)));
}

} // namespace

std::shared_ptr<KSBiometricEventLogger> KSBiometricEventLogger::create() {
    KS_ASSERT_MAIN_THREAD();
    auto logger = std::make_shared<KSBiometricEventLogger>();
    logger->_startObserving();
    return logger;
}

std::shared_ptr<KSBiometricEventLogger> KSLockServices::biometricEventLogger() {
    return _made(_biometricEventLogger, &KSBiometricEventLogger::create);
}

KSBiometricEventLogger::KSBiometricEventLogger()
    : _emitTracePoints(KSShellServices::current().base().localDefaults()->tesselDefaults()->isSignpostsEnabled()),
      _logTimestamps(KSShellServices::current().base().localDefaults()->tesselDefaults()->isLogTimestampsEnabled()) {
}

void KSBiometricEventLogger::_startObserving() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSBiometricEventLogger> weakSelf = sharedFromThis<KSBiometricEventLogger>();
    const auto observe = [&](std::string_view name, std::function<void(KSBiometricEventLogger&, const Notification&)> act) {
        center->addObserver(weakSelf, std::string(name), nullptr, [weakSelf, act](const Notification& notification) {
            if (const auto self = weakSelf.lock()) {
                act(*self, notification);
            }
        });
    };
    observe(KSBacklightAboutToUndimNotification,
            [](KSBiometricEventLogger& self, const Notification&) { self.timestampEvent(ScreenWillTurnOn); });
    observe(KSBacklightLevelChangedNotification, [](KSBiometricEventLogger& self, const Notification& notification) {
        self._isScreenOn = notification.userInfo()[KSBacklightNewFactorKey].doubleValue() > 0;
    });
    observe(KSBiometricEventTimestampNotificationFingerOn,
            [](KSBiometricEventLogger& self, const Notification&) { self._fingerOn(); });
    observe(KSBiometricEventTimestampNotificationTryAgain,
            [](KSBiometricEventLogger& self, const Notification&) { self.timestampEvent(TryAgain); });
    observe(KSBiometricEventTimestampNotificationKeybagUnlock,
            [](KSBiometricEventLogger& self, const Notification&) { self._keybagUnlock(); });
    observe(KSLockScreenWillAnimateDeactivationNotification,
            [](KSBiometricEventLogger& self, const Notification&) { self._unlockAnimationWillStart(); });
    observe(KSBiometricEventTimestampNotificationPrearmMatch,
            [](KSBiometricEventLogger& self, const Notification&) { self.timestampEvent(PrearmMatch); });
}

void KSBiometricEventLogger::_fingerOn() {
    _fingerOnTime = now();
    _fingerOnWithScreenOn = _isScreenOn;
    timestampEvent(FingerOn);
}

void KSBiometricEventLogger::_keybagUnlock() {
    _keybagUnlockTime = now();
    if (_fingerOnTime != 0) {
        KSShellServices::current().base().analytics()->addValueForScalarKey(1, kFingerprintUnlocksCounter);
    }
    timestampEvent(KeybagUnlock);
}

void KSBiometricEventLogger::_unlockAnimationWillStart() {
    if (_fingerOnTime != 0 && _keybagUnlockTime != 0) {
        timestampEvent(UnlockAnimationStart);
    }
    _fingerOnTime = 0;
    _keybagUnlockTime = 0;
    _fingerOnWithScreenOn = false;
}

void KSBiometricEventLogger::timestampEvent(int event) const {
    if (event < ScreenWillTurnOn || event > PrearmMatch) {
        return;
    }
    if (_emitTracePoints && event <= KeybagUnlock) {
        KSTracePoint(kFirstEventTraceCode + 4 * static_cast<std::uint32_t>(event));
    }
    if (!_logTimestamps) {
        return;
    }
    const Clock& clock = Clock::current();
    KSLogTesselResource().debug("%f TesselPerf %s (ticks: %f)", clock.now().timeIntervalSinceReferenceDate(),
                                kEventNames[event], clock.mediaTime());
}
