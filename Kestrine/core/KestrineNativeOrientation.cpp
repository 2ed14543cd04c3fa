#include "core/Kestrine.h"

#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSTransientActiveInterfaceOrientationRequester.h"
#include "homescreen/KSIconListView.h"
#include "update/KSSetupManager.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSDeviceOrientationEvent.h"
#include "rearward/RWSOrientationService.h"
#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>

TKInterfaceOrientation Kestrine::interfaceOrientationForCurrentDeviceOrientation() const {
    const int rotationStyle = KSIconListView::homeScreenRotationStyle();
    const bool tablet = KSIconListView::isTabletClass();
    if ((rotationStyle == 1 || rotationStyle == 2) && !tablet &&
        KSSetupManager::sharedInstance()->isInSetupMode())
        return TKInterfaceOrientation::Portrait;
    const auto lockManager = KSOrientationLockManager::sharedInstance();
    if (lockManager->isUserLocked())
        return lockManager->userLockOrientation();
    const auto deviceOrientation = RWSOrientationService::sharedInstance()->nonFlatDeviceOrientation();
    TKInterfaceOrientation orientation = RWSDeviceOrientationIsNonFlat(deviceOrientation)
                                             ? static_cast<TKInterfaceOrientation>(deviceOrientation)
                                         : rotationStyle == 0 ? TKInterfaceOrientation::Portrait
                                                              : _activeInterfaceOrientation;
    if (orientation == TKInterfaceOrientation::PortraitUpsideDown && !tablet) {
        orientation = _activeInterfaceOrientation == TKInterfaceOrientation::PortraitUpsideDown
                          ? TKInterfaceOrientation::Portrait
                          : _activeInterfaceOrientation;
    }
    return orientation;
}

void Kestrine::updateNativeOrientationWithLogMessage(const std::string& logMessage) {
    noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForceLogMessage(
        interfaceOrientationForCurrentDeviceOrientation(), 0, true, false, logMessage);
}

void Kestrine::_handleDeviceOrientationChangedEvent(const std::shared_ptr<const RWSDeviceOrientationEvent>& event) {
    KS_PARAMETER_ASSERT(event);
    const int orientation = static_cast<int>(event->orientation());
    const std::uint64_t sequence = ++_deviceOrientationEventSequence;
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    WKWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(
        "Device Orientation Changed from Rearwardd to " + std::to_string(orientation),
        [weakSelf, orientation, sequence] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            const auto lock = KSOrientationLockManager::sharedInstance();
            if (lock->isEffectivelyLocked() && static_cast<int>(lock->effectiveLockedOrientation()) != orientation) {
                RWLogOrientationDevice().log(
                    "Ignoring device orientation to: %d because we're device orientation locked to %d orientation.",
                    orientation, static_cast<int>(lock->effectiveLockedOrientation()));
                return;
            }
            if (sequence != self->_deviceOrientationEventSequence) {
                RWLogOrientationDevice().log(
                    "Vetoing device change because another orientation event came in later and hasn't run yet.");
                return;
            }
            RWLogOrientationDevice().log("Setting device orientation from rearwardd to: %d", orientation);
            self->updateNativeOrientationWithLogMessage("Device orientation changed");
        }));
}

TKInterfaceOrientation Kestrine::activeInterfaceOrientation() const {
    if (!_activeInterfaceOrientationOverrideStack.empty()) {
        return _activeInterfaceOrientationOverrideStack.back()->orientation();
    }
    return _activeInterfaceOrientation;
}

void Kestrine::pushTransientActiveInterfaceOrientationForReason(TKInterfaceOrientation orientation,
                                                                const std::string& reason) {
    auto requester = std::make_shared<KSTransientActiveInterfaceOrientationRequester>(orientation, reason);
    popTransientActiveInterfaceOrientationForReason(reason);
    _activeInterfaceOrientationOverrideStack.push_back(std::move(requester));
}

void Kestrine::popTransientActiveInterfaceOrientationForReason(const std::string& reason) {
    std::erase_if(_activeInterfaceOrientationOverrideStack,
                  [&reason](const auto& requester) { return requester->reason() == reason; });
}
