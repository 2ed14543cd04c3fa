#include "backlight/KSProximitySensorManager.h"

#include "backlight/KSHIDInterface.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineui/KSUINotificationNames.h"
#include "sillwork/SWDescriptionBuilder.h"

namespace {

bool interfaceIsLandscape() {
    const auto& host = KSShellServices::current().base().windowHost();
    if (!host) {
        return false;
    }
    const TKInterfaceOrientation orientation = host->activeInterfaceOrientation();
    return orientation == TKInterfaceOrientation::LandscapeRight ||
           orientation == TKInterfaceOrientation::LandscapeLeft;
}

std::string joined(const std::set<std::string>& clients) {
    std::string text;
    for (const std::string& client : clients) {
        text += (text.empty() ? "" : ", ") + client;
    }
    return "{" + text + "}";
}

} // namespace

std::shared_ptr<KSProximitySensorManager> KSProximitySensorManager::create() {
    KS_ASSERT_MAIN_THREAD();
    return withHIDInterfaceHardwareDefaults(KSShellServices::current().backlight().hidInterface(),
                                            KSShellServices::current().base().localDefaults()->hardwareDefaults());
}

std::shared_ptr<KSProximitySensorManager> KSBacklightServices::proximitySensorManager() {
    return _made(_proximitySensorManager, &KSProximitySensorManager::create);
}

std::shared_ptr<KSProximitySensorManager> KSProximitySensorManager::withHIDInterfaceHardwareDefaults(
    std::shared_ptr<KSProximitySensorControlling> hidInterface,
    std::shared_ptr<KSHardwareDefaults> hardwareDefaults) {
    auto manager =
        std::make_shared<KSProximitySensorManager>(std::move(hidInterface), std::move(hardwareDefaults));
    manager->_startObserving();
    return manager;
}

KSProximitySensorManager::KSProximitySensorManager(std::shared_ptr<KSProximitySensorControlling> hidInterface,
                                                   std::shared_ptr<KSHardwareDefaults> hardwareDefaults)
    : _hidInterface(std::move(hidInterface)), _hardwareDefaults(std::move(hardwareDefaults)) {
    KS_PARAMETER_ASSERT(_hidInterface);
    KS_PARAMETER_ASSERT(_hardwareDefaults);
}

KSProximitySensorManager::~KSProximitySensorManager() {
    if (_proximityObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_proximityObserver);
    }
}

void KSProximitySensorManager::_startObserving() {
    std::weak_ptr<KSProximitySensorManager> weakSelf = sharedFromThis<KSProximitySensorManager>();
    _preferenceObservation = _hardwareDefaults->observeDefaultOnQueueWithBlock(
        "disableProximitySensor", DispatchQueue::main(), [weakSelf] {
            if (auto self = weakSelf.lock()) {
                self->reloadDefaults();
            }
        });
    reloadDefaults();
    _proximityObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSProximityDidChangeNotification), nullptr, nullptr,
        [weakSelf](const Notification& notification) {
            if (auto self = weakSelf.lock()) {
                self->_proximityChanged(notification);
            }
        });
    if (const auto& host = KSShellServices::current().base().windowHost()) {
        host->addActiveOrientationObserver(sharedFromThis<KSProximitySensorManager>());
    }
}

void KSProximitySensorManager::destroy() {
    if (const auto& host = KSShellServices::current().base().windowHost()) {
        host->removeActiveOrientationObserver(this);
    }
}

void KSProximitySensorManager::reloadDefaults() {
    _setProximityDetectionPermitted(!_hardwareDefaults->disableProximitySensor());
}

void KSProximitySensorManager::clientWantsProximityDetectionEnabled(const std::string& clientID,
                                                                    bool wantsEnabled) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(!clientID.empty());
    if (wantsEnabled) {
        _clientsWantingDetectionEnabled.insert(clientID);
    } else {
        _clientsWantingDetectionEnabled.erase(clientID);
    }
    _updateProxState();
}

void KSProximitySensorManager::resetProximityCalibration() {
    KS_ASSERT_MAIN_THREAD();
    AnalyticsAddValueForScalarKey(std::string(kResetAllCounterKey), 1);
    if (!_proximityDetectionEnabled) {
        AnalyticsAddValueForScalarKey(std::string(kResetPhoneCallCounterKey), 1);
    }
    _hidInterface->resetProximityCalibration();
}

void KSProximitySensorManager::
    activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        TKInterfaceOrientation, double, TKInterfaceOrientation) {
    _updateProxState();
}

void KSProximitySensorManager::_proximityChanged(const Notification& notification) {
    _objectWithinProximity = notification.userInfo()[kKSNotificationKeyState].boolValue();
    _updateProxState();
}

void KSProximitySensorManager::_updateProxState() {
    const bool clientsWant = _clientsWantDetectionEnabled();
    if (!_proximityDetectionEnabled) {
        if (clientsWant && !interfaceIsLandscape()) {
            _enableProx();
        }
        return;
    }
    const bool stillWanted = clientsWant && !interfaceIsLandscape();
    if (!stillWanted && !_objectWithinProximity) {
        _disableProx();
    }
}

void KSProximitySensorManager::_enableProx() {
    if (!isProximityDetectionPermitted()) {
        KSLogCommon().info("Not enabling prox detection because prox isn't permitted on this device");
        return;
    }
    _setProximityDetectionEnabled(true);
    _hidInterface->setProximityDetectionEnabled(true);
}

void KSProximitySensorManager::_disableProx() {
    _setProximityDetectionEnabled(false);
    _hidInterface->setProximityDetectionEnabled(false);
}

std::string KSProximitySensorManager::description() const {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendBoolWithName(_proximityDetectionEnabled, "_proximityDetectionEnabled");
    builder.appendBoolWithName(_proximityDetectionPermitted, "_proximityDetectionPermitted");
    builder.appendBoolWithName(_objectWithinProximity, "_objectWithinProximity");
    builder.appendStringWithName(joined(_clientsWantingDetectionEnabled), "_clientsWantingDetectionEnabled");
    return builder.build();
}
