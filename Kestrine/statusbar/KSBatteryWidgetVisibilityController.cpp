/*
 * Keeps the battery widget's content flag and its stored visibility in step with the connected
 * batteries and the always-available preference. The constructor registers one handler for each of
 * the two sources; both end in _connectedDevicesDidChange on the main queue, which works out one
 * boolean and hands it to _setHasContent and _setVisibleIfNecessary. The content flag follows that
 * boolean both ways, while the stored visibility is only turned on here. The destructor undoes
 * both registrations.
 */
#include "statusbar/KSBatteryWidgetVisibilityController.h"

#include "base/KSDefaults.h"
#include "base/KSShellServices.h"

#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSNotificationCenterDefaults.h"

#include "batterydevices/TQBatteryDeviceController.h"
#include "widgets/WGWidgetDiscoveryController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <algorithm>

namespace {

// The handler is added and removed under this one identifier, so both calls must keep naming the
// same constant.
constexpr const char* kDeviceChangeHandlerIdentifier = "KSBatteryWidgetVisibilityController";

std::shared_ptr<UserDefaults> widgetDefaults() {
    return UserDefaults::forDomain(KSBatteryWidgetVisibilityController::kBatteryWidgetBundleIdentifier);
}

} // namespace

std::shared_ptr<KSBatteryWidgetVisibilityController> KSBatteryWidgetVisibilityController::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSBatteryWidgetVisibilityController>(TQBatteryDeviceController::sharedInstance(),
                                                                 SystemNotificationCenter::sharedInstance());
}

std::shared_ptr<KSBatteryWidgetVisibilityController> KSStatusBarServices::batteryWidgetVisibilityController() {
    return _made(_batteryWidgetVisibilityController, &KSBatteryWidgetVisibilityController::create);
}

KSBatteryWidgetVisibilityController::KSBatteryWidgetVisibilityController(
    std::weak_ptr<TQBatteryDeviceController> batteries, std::weak_ptr<SystemNotificationCenter> systemCenter)
    : _batteries(std::move(batteries)), _systemCenter(std::move(systemCenter)) {
    const auto devices = _batteries.lock();
    const auto center = _systemCenter.lock();
    // With either of the two gone nothing is observed, and the object stays idle.
    if (!devices || !center) {
        return;
    }
    // The library tells of changes on its own queue; the evaluation runs on the main one.
    devices->addDeviceChangeHandlerWithIdentifier(
        [](const std::shared_ptr<const TQBatteryDevice>&) {
            DispatchQueue::main()->async([] {
                // The controller is looked up when the block runs, since it may be destroyed
                // between the report and its turn on the main queue. The IfExists form keeps a
                // late report from making a new one.
                if (const auto controller =
                        KSShellServices::current().statusBar().batteryWidgetVisibilityControllerIfExists()) {
                    controller->_connectedDevicesDidChange();
                }
            });
        },
        kDeviceChangeHandlerIdentifier);
    _alwaysAvailableToken =
        center->registerDispatch(kAlwaysAvailableChangedNotification, DispatchQueue::main(), [](int) {
            if (const auto controller =
                    KSShellServices::current().statusBar().batteryWidgetVisibilityControllerIfExists()) {
                controller->_connectedDevicesDidChange();
            }
        });
}

KSBatteryWidgetVisibilityController::~KSBatteryWidgetVisibilityController() {
    if (const auto devices = _batteries.lock()) {
        devices->removeDeviceChangeHandlerWithIdentifier(kDeviceChangeHandlerIdentifier);
    }
    if (const auto center = _systemCenter.lock()) {
        center->cancel(_alwaysAvailableToken);
    }
}

void KSBatteryWidgetVisibilityController::_connectedDevicesDidChange() {
    // The preference is asked first, so the devices are walked only while it is off.
    const bool hasContent = _isAlwaysVisible() || _containsExternalBattery();
    _setHasContent(hasContent);
    _setVisibleIfNecessary(hasContent);
}

bool KSBatteryWidgetVisibilityController::_containsExternalBattery() const {
    const auto devices = _batteries.lock();
    // A controller that is already gone counts as no external battery. With just the internal
    // battery connected this is false; with an accessory's battery beside it, true.
    return devices && std::ranges::any_of(devices->connectedDevices(),
                                          [](const auto& device) { return !device->isInternal(); });
}

bool KSBatteryWidgetVisibilityController::_isAlwaysVisible() const {
    return KSShellServices::current()
        .base().localDefaults()
        ->notificationCenterDefaults()
        ->isBatteryWidgetAlwaysAvailable();
}

void KSBatteryWidgetVisibilityController::_setHasContent(bool hasContent) {
    WGWidgetDiscoveryController::setHasContentForWidgetWithBundleIdentifier(hasContent, kBatteryWidgetBundleIdentifier);
}

bool KSBatteryWidgetVisibilityController::_isVisible() const {
    const Value visibility = widgetDefaults()->objectForKey(kIconVisibilityKey);
    // A missing value and one that is not a boolean read as not visible, just as a stored false
    // does.
    return visibility.isBoolean() && visibility.boolValue();
}

void KSBatteryWidgetVisibilityController::_setVisibleIfNecessary(bool visible) {
    // When an accessory connects and nothing is stored, true is written and posted. When it
    // disconnects, visible is false and the stored true stays. When it connects again,
    // _isVisible() is already true, so nothing is written or posted.
    if (visible && !_isVisible()) {
        _makeVisible();
    }
}

void KSBatteryWidgetVisibilityController::_makeVisible() {
    const std::shared_ptr<UserDefaults> defaults = widgetDefaults();
    defaults->setObjectForKey(Value(true), kIconVisibilityKey);
    // The value is written out before the notification goes out, so that a listener that reads the
    // preference on hearing it finds the new value.
    defaults->synchronize();
    if (const auto center = _systemCenter.lock()) {
        center->post(kIconVisibilityChangedNotification);
    }
}
