#pragma once

#include "base/KSServiceGroup.h"

class KSBiometricEventLogger;
class KSEventObserverRegistry;
class KSHomeButtonReleaseHost;
class KSLiftToWakeController;
class KSLockScreenActionContextFactory;
class KSLockScreenManager;
class KSLockScreenNotificationBannerItemFactory;
class KSLockScreenOverlaysHost;
class KSLockScreenPolicyHost;
class KSLockStateAggregator;
class KSPasscodeController;
class KSPreciseClockTimer;
class KSScreenFadeAnimationController;

// The lock screen's services and hosts (lock/, legacylock/), reached through
// KSShellServices::current().lock(): their accessors and their slots. The lock, and the order the
// services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSLockServices : public KSServiceGroup {
public:
    KSLockServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSBiometricEventLogger> biometricEventLogger();
    std::shared_ptr<KSBiometricEventLogger> biometricEventLoggerIfExists() const {
        return _existing(_biometricEventLogger);
    }
    std::shared_ptr<KSEventObserverRegistry> eventObserverRegistry();
    std::shared_ptr<KSEventObserverRegistry> eventObserverRegistryIfExists() const {
        return _existing(_eventObserverRegistry);
    }
    std::shared_ptr<KSLiftToWakeController> liftToWakeController();
    std::shared_ptr<KSLiftToWakeController> liftToWakeControllerIfExists() const {
        return _existing(_liftToWakeController);
    }
    std::shared_ptr<KSLockScreenActionContextFactory> lockScreenActionContextFactory();
    std::shared_ptr<KSLockScreenActionContextFactory> lockScreenActionContextFactoryIfExists() const {
        return _existing(_lockScreenActionContextFactory);
    }
    std::shared_ptr<KSLockScreenManager> lockScreenManager();
    std::shared_ptr<KSLockScreenManager> lockScreenManagerIfExists() const {
        return _existing(_lockScreenManager);
    }
    std::shared_ptr<KSLockScreenNotificationBannerItemFactory> lockScreenNotificationBannerItemFactory();
    std::shared_ptr<KSLockScreenNotificationBannerItemFactory>
    lockScreenNotificationBannerItemFactoryIfExists() const {
        return _existing(_lockScreenNotificationBannerItemFactory);
    }
    std::shared_ptr<KSLockStateAggregator> lockStateAggregator();
    std::shared_ptr<KSLockStateAggregator> lockStateAggregatorIfExists() const {
        return _existing(_lockStateAggregator);
    }
    std::shared_ptr<KSPasscodeController> passcodeController();
    std::shared_ptr<KSPasscodeController> passcodeControllerIfExists() const {
        return _existing(_passcodeController);
    }
    std::shared_ptr<KSPreciseClockTimer> preciseClockTimer();
    std::shared_ptr<KSPreciseClockTimer> preciseClockTimerIfExists() const {
        return _existing(_preciseClockTimer);
    }
    std::shared_ptr<KSScreenFadeAnimationController> screenFadeAnimationController();
    std::shared_ptr<KSScreenFadeAnimationController> screenFadeAnimationControllerIfExists() const {
        return _existing(_screenFadeAnimationController);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSHomeButtonReleaseHost>& homeButtonReleaseHost() const {
        return _homeButtonReleaseHost;
    }
    void setHomeButtonReleaseHost(std::shared_ptr<KSHomeButtonReleaseHost> value) {
        _homeButtonReleaseHost = std::move(value);
    }
    const std::shared_ptr<KSLockScreenOverlaysHost>& lockScreenOverlaysHost() const {
        return _lockScreenOverlaysHost;
    }
    void setLockScreenOverlaysHost(std::shared_ptr<KSLockScreenOverlaysHost> value) {
        _lockScreenOverlaysHost = std::move(value);
    }
    const std::shared_ptr<KSLockScreenPolicyHost>& lockScreenPolicyHost() const {
        return _lockScreenPolicyHost;
    }
    void setLockScreenPolicyHost(std::shared_ptr<KSLockScreenPolicyHost> value) {
        _lockScreenPolicyHost = std::move(value);
    }

private:
    std::shared_ptr<KSBiometricEventLogger> _biometricEventLogger;
    std::shared_ptr<KSEventObserverRegistry> _eventObserverRegistry;
    std::shared_ptr<KSLiftToWakeController> _liftToWakeController;
    std::shared_ptr<KSLockScreenActionContextFactory> _lockScreenActionContextFactory;
    std::shared_ptr<KSLockScreenManager> _lockScreenManager;
    std::shared_ptr<KSLockScreenNotificationBannerItemFactory> _lockScreenNotificationBannerItemFactory;
    std::shared_ptr<KSLockStateAggregator> _lockStateAggregator;
    std::shared_ptr<KSPasscodeController> _passcodeController;
    std::shared_ptr<KSPreciseClockTimer> _preciseClockTimer;
    std::shared_ptr<KSScreenFadeAnimationController> _screenFadeAnimationController;
    std::shared_ptr<KSHomeButtonReleaseHost> _homeButtonReleaseHost;
    std::shared_ptr<KSLockScreenOverlaysHost> _lockScreenOverlaysHost;
    std::shared_ptr<KSLockScreenPolicyHost> _lockScreenPolicyHost;
};
