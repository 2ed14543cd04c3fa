/*
 * Decides which system gestures the main display offers. create() makes the object, whose
 * constructor checks the display and reads the preferences, and then starts two observations; a
 * change in either leads to evaluateEnablement(), which refreshes the cached
 * _multitaskingGesturesEnabled and hands over to the base class.
 * _shouldEnableSystemGestureWithType() answers from device, user and workspace settings, while
 * _isGestureWithTypeAllowed() also looks at what the home screen is doing at that moment.
 */
#include "hardware/KSMainDisplaySystemGestureManager.h"

#include "base/KSDefaults.h"
#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "hardware/KSHomeScreenInteraction.h"
#include "workspace/KSMainWorkspace.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "welkin/WKSDisplay.h"

namespace {

bool deviceHasCapability(std::string_view capability) {
    // No answer, or one that is not a boolean, counts as lacking the capability.
    return DeviceInfo::capabilityAnswer(capability).asBool().value_or(false);
}

} // namespace

std::shared_ptr<KSMainDisplaySystemGestureManager>
KSMainDisplaySystemGestureManager::create(std::shared_ptr<WKSDisplay> display) {
    auto made = std::make_shared<KSMainDisplaySystemGestureManager>(std::move(display));
    // Kept out of the constructor because sharedFromThis() needs an object that a shared_ptr
    // already owns.
    made->_startObservingPreferences();
    return made;
}

KSMainDisplaySystemGestureManager::KSMainDisplaySystemGestureManager(std::shared_ptr<WKSDisplay> display)
    : KSSystemGestureManager(std::move(display)) {
    // The this-> is needed: the plain name is the parameter, which has just been moved into the
    // base class.
    if (!this->display()->isMainDisplay()) {
        RaiseInternalInconsistency("Creating this class requires a main display");
    }
    _updateUserPreferences();
}

KSMainDisplaySystemGestureManager::~KSMainDisplaySystemGestureManager() {
    // Null when the object was not made through create().
    if (_trellisObservation) {
        NotificationCenter::defaultCenter()->removeObserver(_trellisObservation);
    }
}

void KSMainDisplaySystemGestureManager::_startObservingPreferences() {
    // Weak, because the manager itself holds on to both observations; a strong capture could keep
    // it alive for good.
    std::weak_ptr<KSMainDisplaySystemGestureManager> weakSelf =
        sharedFromThis<KSMainDisplaySystemGestureManager>();
    _preferenceObservation =
        KSShellServices::current().base().localDefaults()->gestureDefaults()->observeDefaultOnQueueWithBlock(
            "systemGesturesAllowed", DispatchQueue::main(), [weakSelf] {
                if (auto self = weakSelf.lock()) {
                    self->evaluateEnablement();
                }
            });
    // The side-by-side gestures follow the workspace's switch.
    _trellisObservation = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSTrellisEnabledStateChangedNotification), nullptr, nullptr, [weakSelf](const Notification&) {
            if (auto self = weakSelf.lock()) {
                self->evaluateEnablement();
            }
        });
}

void KSMainDisplaySystemGestureManager::_updateUserPreferences() {
    // Both must hold; without the capability the user's setting is not even read.
    _multitaskingGesturesEnabled =
        deviceHasCapability("multitasking-gestures") &&
        KSShellServices::current().base().localDefaults()->gestureDefaults()->isSystemGesturesAllowed();
}

void KSMainDisplaySystemGestureManager::evaluateEnablement() {
    // Comes before the base call, so that the evaluation works from the current preference and not
    // from the last cached one.
    _updateUserPreferences();
    KSSystemGestureManager::evaluateEnablement();
}

// Page scrolling stops only the switcher force press, but folder scrolling stops whichever type is
// asked about. With neither, or with no icon controller, the base class decides.
bool KSMainDisplaySystemGestureManager::_isGestureWithTypeAllowed(KSSystemGestureType type) const {
    auto iconController = KSShellServices::current().hardware().homeScreenInteractionIfExists();
    if (type == KSSystemGestureTypeSwitcherForcePress && iconController && iconController->isScrolling()) {
        KSLogSystemGestureDetail().info("(Display - %{public}@) Not allowing system gestures because we are "
                                        "scrolling the icon controller",
                                        display()->description());
        return false;
    }
    if (iconController && iconController->isFolderScrolling()) {
        KSLogSystemGestureDetail().info("(Display - %{public}@) Not allowing system gestures because we are "
                                        "scrolling a folder",
                                        display()->description());
        return false;
    }
    return KSSystemGestureManager::_isGestureWithTypeAllowed(type);
}

// A type not covered here is enabled, so an addition to the enum is on unless it gets a case or
// falls inside the range below. Example: on a phone with the capability and the user's setting on,
// _multitaskingGesturesEnabled is true, yet KSSystemGestureTypeSwitchApp is off because
// KSDeviceIsTablet() is false.
bool KSMainDisplaySystemGestureManager::_shouldEnableSystemGestureWithType(KSSystemGestureType type) const {
    switch (type) {
    case KSSystemGestureTypeNone:
    case KSSystemGestureTypeRoadlinkBannerDismiss:
        return false;
    case KSSystemGestureTypeSuspendApp:
    case KSSystemGestureTypeSwitcherSlideUp:
    case KSSystemGestureTypeSwitchApp:
        return KSDeviceIsTablet() && _multitaskingGesturesEnabled;
    case KSSystemGestureTypeSwitcherForcePress:
        return deviceHasCapability("hasSphelCapability");
    default:
        if (type >= KSSystemGestureTypeSceneResize && type <= KSSystemGestureTypeSideSwitcherGrabberPress) {
            const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
            // Without a main workspace these types stay off.
            return workspace && workspace->isTrellisEnabled();
        }
        return true;
    }
}

// Tests two ranges of the enum, so reordering or inserting values changes the answer; the first
// range has no lower bound.
bool KSMainDisplaySystemGestureManager::_isTouchGestureWithType(KSSystemGestureType type) const {
    return type <= KSSystemGestureTypeRoadlinkBannerDismiss ||
           (type >= KSSystemGestureTypeScrollFoyer && type <= KSSystemGestureTypeEdgeScrollFoyer);
}

SWDescriptionBuilder KSMainDisplaySystemGestureManager::descriptionBuilderWithMultilinePrefix(
    std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = KSSystemGestureManager::descriptionBuilderWithMultilinePrefix(multilinePrefix);
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendBoolWithName(_multitaskingGesturesEnabled, "_multitaskingGesturesEnabled");
    });
    return builder;
}
