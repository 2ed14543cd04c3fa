/*
 * Follows whether the accessory port is wet and passes changes on to the status bar and to
 * observers in the process. _start registers for the system notification, reads the state once and
 * queues _finishInit; later notifications go through _updateWetState. Until _finishInit has run,
 * _updateStatusBar and _stateDidUpdate return at once, so the starting state is reported once and
 * not in pieces.
 */
#include "backlight/KSLiquidDetectionManager.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "statusbar/KSStatusBarStateAggregator.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "power/LiquidSensor.h"
#include "sillwork/SWDescriptionBuilder.h"

#include <string>

namespace {

// The notification system's answer for a token it does not know.
constexpr std::uint32_t kNotifyStatusInvalidToken = 2;

Logger& KSLogLiquidDetection() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "LiquidDetection");
    return logger;
}

} // namespace

std::shared_ptr<KSLiquidDetectionManager> KSLiquidDetectionManager::create() {
    auto manager = std::make_shared<KSLiquidDetectionManager>(SystemNotificationCenter::sharedInstance());
    // Kept out of the constructor because _start calls sharedFromThis, which needs a shared
    // pointer that already owns the object.
    manager->_start();
    return manager;
}

std::shared_ptr<KSLiquidDetectionManager> KSBacklightServices::liquidDetectionManager() {
    return _made(_liquidDetectionManager, &KSLiquidDetectionManager::create);
}

// Support is decided once, here. A tablet counts as unsupported without the capability being asked
// for.
KSLiquidDetectionManager::KSLiquidDetectionManager(std::weak_ptr<SystemNotificationCenter> systemCenter)
    : _systemCenter(std::move(systemCenter)),
      _detectionEnabled(!KSDeviceIsTablet() && DeviceInfo::capabilityAnswer(kCapability).boolValue()) {}

bool KSLiquidDetectionManager::showStatusBarIcon() {
    // Only looks for an existing manager, so asking about the icon does not create one and start
    // detection.
    const auto manager = KSShellServices::current().backlight().liquidDetectionManagerIfExists();
    return manager && manager->isLiquidDetected();
}

KSLiquidDetectionManager::~KSLiquidDetectionManager() {
    // Only a positive token stands for a registration to cancel; on an unsupported device _start
    // returns before it registers.
    if (const auto center = _systemCenter.lock(); center && _wetToken > 0) {
        center->cancel(_wetToken);
    }
}

void KSLiquidDetectionManager::_start() {
    // Returning here also skips _finishInit, so an unsupported device gets no status bar update
    // and no notification from this class.
    if (!_detectionEnabled) {
        KSLogLiquidDetection().log("KSLiquidDetectionManager is not supported on this device.");
        return;
    }
    const auto center = _systemCenter.lock();
    if (!center) {
        return;
    }
    const std::weak_ptr<KSLiquidDetectionManager> weakSelf = sharedFromThis<KSLiquidDetectionManager>();
    const std::string name(LiquidSensor::kWetDryStateNotification);
    _wetToken = -1;
    _wetToken = center->registerDispatch(name, DispatchQueue::main(), [weakSelf, name](int) {
        if (const auto self = weakSelf.lock()) {
            KSLogLiquidDetection().log("KSLiquidDetectionManager received notification %s", name);
            self->_updateWetState();
        }
    });
    // Read after registering, so a change between the two steps is not missed. The notification
    // alone would say nothing about a port that is already wet.
    _updateWetState();
    // The first status-bar update and the first notice carry the state read now.
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_finishInit();
        }
    });
}

// Runs from the main queue and not inside _start. When the manager is made on the main thread,
// create has returned by then, and showStatusBarIcon can find the manager in the registry.
void KSLiquidDetectionManager::_finishInit() {
    _finishedInit = true;
    _updateStatusBar();
    _stateDidUpdate();
}

void KSLiquidDetectionManager::_updateWetState() {
    const auto center = _systemCenter.lock();
    // Without the centre or a valid token the last known state is kept. The logged code is the
    // fixed constant and not an answer from the centre.
    if (!center || !center->isValidToken(_wetToken)) {
        KSLogLiquidDetection().error(
            "KSLiquidDetectionManager was unable to obtain the wet/dry state; notify error code %u.",
            kNotifyStatusInvalidToken);
        return;
    }
    const bool wet = center->getState(_wetToken) != 0;
    KSLogLiquidDetection().log("KSLiquidDetectionManager loaded accessory port wetness state: %{public}@",
                               std::string(wet ? "wet" : "dry"));
    // A repeated notification with the same state goes no further. If the first read finds the
    // port wet, the flag is set but both calls below return early, and _finishInit reports it.
    if (wet == _accessoryPortWet) {
        return;
    }
    // Stored before the calls below, because they read the state back through the manager.
    _accessoryPortWet = wet;
    _updateStatusBar();
    _stateDidUpdate();
}

void KSLiquidDetectionManager::_updateStatusBar() const {
    if (!_finishedInit) {
        return;
    }
    KSLogLiquidDetection().log("KSLiquidDetectionManager updating status bar icon to visible: %{public}@",
                               std::string(showStatusBarIcon() ? "YES" : "NO"));
    KSShellServices::current().statusBar().statusBarStateAggregator()->updateStatusBarItem(kStatusBarItem);
    KSShellServices::current().statusBar().mainStatusBarStateProvider()->forceUpdateLocalStatusBarData();
}

void KSLiquidDetectionManager::_stateDidUpdate() const {
    if (!_finishedInit) {
        return;
    }
    KSLogLiquidDetection().log("KSLiquidDetectionManager posting state did change to: %{public}@",
                               std::string(isLiquidDetected() ? "liquid detected" : "no liquid detected"));
    // Carries neither object nor state, so an observer has to ask the manager for the current
    // value.
    NotificationCenter::defaultCenter()->post(std::string(KSLiquidDetectionManagerStateDidChangeNotification));
}

SWDescriptionBuilder KSLiquidDetectionManager::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendBoolWithName(isDetectionEnabled(), "enabled");
    builder.appendBoolWithName(isLiquidDetected(), "detected");
    return builder;
}

SWDescriptionBuilder
KSLiquidDetectionManager::descriptionBuilderWithMultilinePrefix(std::string_view /*multilinePrefix*/) const {
    // The prefix is not used: both forms of the description give the same two flags.
    return succinctDescriptionBuilder();
}
