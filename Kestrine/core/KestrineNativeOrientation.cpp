#include "core/Kestrine.h"

#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSTransientActiveInterfaceOrientationRequester.h"
#include "homescreen/KSIconListView.h"
#include "update/KSSetupManager.h"

#include "rearward/RWSOrientationService.h"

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
