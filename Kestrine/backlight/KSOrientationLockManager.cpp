#include "backlight/KSOrientationLockManager.h"

#include "base/KSDefaults.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "base/KSWindowHost.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopObserver.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "rearward/RWLogCategories.h"
#include "rearward/RWSHIDServicesOrientation.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKDevice.h"

namespace {

constexpr std::uint32_t kTracePointManagerWillBeMade = 730083328;
constexpr std::uint32_t kTracePointManagerMade = 730083332;

// After every other observer of the pass.
constexpr long kApplyObserverOrder = 2147483647L;

const char* yesNo(bool value) {
    return value ? "YES" : "NO";
}

std::string joinedReasons(const std::set<std::string>& reasons) {
    std::string joined;
    for (const std::string& reason : reasons) {
        joined += (joined.empty() ? "" : ",") + reason;
    }
    return joined;
}

TKInterfaceOrientation activeInterfaceOrientation() {
    const auto& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

void storeLastLockedOrientation(TKInterfaceOrientation orientation) {
    auto rotationDefaults = KSShellServices::current().base().localDefaults()->rotationDefaults();
    if (rotationDefaults->lastLockedOrientation() != orientation) {
        rotationDefaults->setLastLockedOrientation(orientation);
    }
}

} // namespace

std::shared_ptr<KSOrientationLockManager> KSOrientationLockManager::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointManagerWillBeMade);
    auto manager = std::make_shared<KSOrientationLockManager>();
    KSTracePoint(kTracePointManagerMade);
    return manager;
}

std::shared_ptr<KSOrientationLockManager> KSBacklightServices::orientationLockManager() {
    return _made(_orientationLockManager, &KSOrientationLockManager::create);
}

KSOrientationLockManager::~KSOrientationLockManager() {
    if (_pendingApplication) {
        _pendingApplication->invalidate();
    }
    if (_previousLockedOrientation != TKInterfaceOrientation::Unknown) {
        RWSHIDServicesUnlockOrientation();
    }
}

void KSOrientationLockManager::restoreStateFromPrefs() {
    KS_ASSERT_MAIN_THREAD();
    const TKInterfaceOrientation stored =
        KSShellServices::current().base().localDefaults()->rotationDefaults()->lastLockedOrientation();
    if (stored != TKInterfaceOrientation::Unknown && stored != _userLockedOrientation) {
        lock(stored);
    }
}

void KSOrientationLockManager::lock() {
    lock(KSDeviceIsTablet() ? activeInterfaceOrientation() : TKInterfaceOrientation::Portrait);
}

void KSOrientationLockManager::lock(TKInterfaceOrientation orientation) {
    KS_ASSERT_MAIN_THREAD();
    _updateLockStateWithOrientation(orientation, true, [this, orientation] {
        if (_userLockedOrientation != orientation) {
            RWLogOrientationGlobal().log("Enabling global orientation lock for user");
            _userLockedOrientation = orientation;
        }
    });
    NotificationCenter::defaultCenter()->post(std::string(KSOrientationLockChangedNotification),
                                              sharedFromThis<KSOrientationLockManager>());
    storeLastLockedOrientation(orientation);
}

void KSOrientationLockManager::unlock() {
    KS_ASSERT_MAIN_THREAD();
    _updateLockStateWithOrientation(TKInterfaceOrientation::Unknown, false, [this] {
        if (isUserLocked()) {
            RWLogOrientationGlobal().log("Disabling global orientation lock for user");
            _userLockedOrientation = TKInterfaceOrientation::Unknown;
        }
    });
    NotificationCenter::defaultCenter()->post(std::string(KSOrientationLockChangedNotification),
                                              sharedFromThis<KSOrientationLockManager>());
    storeLastLockedOrientation(TKInterfaceOrientation::Unknown);
}

void KSOrientationLockManager::setUserLockOrientation(TKInterfaceOrientation orientation) {
    if (orientation == TKInterfaceOrientation::Unknown) {
        unlock();
    } else {
        lock(orientation);
    }
}

void KSOrientationLockManager::setLockOverrideEnabledForReason(bool enabled, const std::string& reason) {
    _setOverrideReason(enabled, reason, TKInterfaceOrientation::Unknown, false);
}

void KSOrientationLockManager::enableLockOverrideForReasonSuggestOrientation(
    const std::string& reason, TKInterfaceOrientation orientation) {
    _setOverrideReason(true, reason, orientation, false);
}

void KSOrientationLockManager::enableLockOverrideForReasonForceOrientation(
    const std::string& reason, TKInterfaceOrientation orientation) {
    _setOverrideReason(true, reason, orientation, true);
}

void KSOrientationLockManager::updateLockOverrideForCurrentDeviceOrientation() {
    KS_ASSERT_MAIN_THREAD();
    if (!lockOverrideEnabled()) {
        return;
    }
    RWSHIDServicesUnlockOrientation();
    _previousLockedOrientation = TKInterfaceOrientation::Unknown;
    // Device and interface orientations share their numbers for the four upright ones.
    const auto orientation = static_cast<TKInterfaceOrientation>(RWHIDServicesGetNonFlatDeviceOrientation());
    _updateLockStateWithOrientation(orientation, true, [] {});
}

void KSOrientationLockManager::_setOverrideReason(bool enabled, const std::string& reason,
                                                  TKInterfaceOrientation orientation, bool forced) {
    KS_ASSERT_MAIN_THREAD();
    if (reason.empty()) {
        RWLogOrientationGlobal().error("Refusing a rotation-lock override without a reason");
        return;
    }
    _updateLockStateWithOrientation(orientation, forced, [&] {
        if (enabled && !_lockOverrideReasons.contains(reason)) {
            RWLogOrientationGlobal().log("Enabling global orientation lock override for reason: %{public}@, "
                                         "new orientation: %d, forced "
                                         "%{public}@",
                                         reason, static_cast<int>(orientation), yesNo(forced));
            _lockOverrideReasons.insert(reason);
        } else if (!enabled && _lockOverrideReasons.contains(reason)) {
            RWLogOrientationGlobal().log("Disabling global orientation lock override for reason: %{public}@",
                                         reason);
            _lockOverrideReasons.erase(reason);
        }
    });
}

void KSOrientationLockManager::_updateLockStateWithOrientation(TKInterfaceOrientation orientation,
                                                               bool forceUpdateHID,
                                                               const std::function<void()>& changes) {
    const bool wasLocked = isEffectivelyLocked();
    changes();
    const bool isLocked = isEffectivelyLocked();
    RWLogOrientationGlobal().log(
        "KS orientation locked: %{public}s; user lock: %{public}s, overrides: %{public}@", yesNo(isLocked),
        yesNo(isUserLocked()),
        lockOverrideEnabled() ? joinedReasons(_lockOverrideReasons) : std::string("NO"));
    if ((forceUpdateHID && isLocked) || isLocked != wasLocked) {
        _setupRunLoopObserverIfNecessaryForOrientation(orientation, wasLocked);
    }
}

void KSOrientationLockManager::_setupRunLoopObserverIfNecessaryForOrientation(
    TKInterfaceOrientation orientation, bool wasLocked) {
    KS_ASSERT_MAIN_THREAD();
    if (_pendingApplication) {
        return;
    }
    std::weak_ptr<KSOrientationLockManager> weakSelf = sharedFromThis<KSOrientationLockManager>();
    _pendingApplication = std::make_shared<RunLoopObserver>(
        RunLoopActivity::BeforeWaiting | RunLoopActivity::Exit, false, kApplyObserverOrder,
        [weakSelf, orientation, wasLocked](RunLoopObserver&, RunLoopActivities) {
            if (auto self = weakSelf.lock()) {
                self->_pendingApplication.reset();
                self->_applyLockState(orientation, wasLocked);
            }
        });
    RunLoop::main().addObserverForMode(_pendingApplication, RunLoopMode::Common);
}

void KSOrientationLockManager::_applyLockState(TKInterfaceOrientation orientation, bool wasLocked) {
    const bool isLocked = isEffectivelyLocked();
    if (isLocked && orientation == TKInterfaceOrientation::Unknown) {
        orientation = activeInterfaceOrientation();
    }
    const bool performUpdate = isLocked != wasLocked || orientation != _previousLockedOrientation;
    if (performUpdate) {
        if (wasLocked) {
            RWSHIDServicesUnlockOrientation();
            _previousLockedOrientation = TKInterfaceOrientation::Unknown;
        }
        if (isLocked) {
            RWSHIDServicesLockOrientation(orientation, isUserLocked());
            _previousLockedOrientation = orientation;
            // What the device's own orientation is now, for an application
            // in front that follows it.
            const auto& host = KSShellServices::current().workspace().interfaceOrientationHost();
            if (host && host->wantsOrientationEvents() && !KSWorkspaceIsHomeScreenVisible()) {
                TKDevice::currentDevice()->_setOrientation(
                    static_cast<int>(RWHIDServicesGetCurrentDeviceOrientation()));
            }
        }
    }
    RWLogOrientationGlobal().log("KS orientation lock change handler fired! is locked: %{public}@; performed "
                                 "update: %{public}@",
                                 yesNo(isLocked), yesNo(performUpdate));
}

TKInterfaceOrientation KSOrientationLockManager::effectiveLockedOrientation() const {
    return isEffectivelyLocked() ? _previousLockedOrientation : TKInterfaceOrientation::Unknown;
}

std::string KSOrientationLockManager::description() const {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendBoolWithName(isEffectivelyLocked(), "effectivelyLocked");
    if (isUserLocked()) {
        builder.appendStringWithName(TKInterfaceOrientationName(_userLockedOrientation),
                                     "userLockedInterfaceOrientation");
    }
    if (lockOverrideEnabled()) {
        builder.appendStringWithName(joinedReasons(_lockOverrideReasons), "overrideReasons");
    }
    return builder.build();
}
