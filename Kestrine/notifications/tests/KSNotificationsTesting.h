/*
 * Gives the notification tests a way to lock the UI, a filled-in request and a delegate with fixed
 * answers. The lock acts on the shell's own lock screen manager, so it reaches everything that
 * asks the shell, not just the caller's objects.
 */
#pragma once

#include "base/KSShellServices.h"
#include "notifications/KSNotificationCenterViewControllerDelegate.h"

#include "lock/KSLockScreenManager.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "foundation/Value.h"
#include "usernotifications/NCNotificationRequest.h"

#include <functional>
#include <string>

// Locks the UI the way start-up allows it.
inline void KSNotificationsTestLockUI() {
    // The boot and both halves of the start-up transition are noted, in this order, before the
    // lock is asked for.
    KSWorkspaceNoteSystemBootComplete();
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManager();
    lockScreenManager->_noteStartupTransitionWillBegin();
    lockScreenManager->noteStartupTransitionDidBegin();
    lockScreenManager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
}

// A request with a system sound, for the given destinations.
inline NCMutableNotificationRequest KSNotificationsTestRequest(const std::string& identifier,
                                                               std::set<std::string> destinations = {}) {
    NCMutableNotificationRequest request;
    request.notificationIdentifier = identifier;
    request.sectionIdentifier = "com.example.mail";
    NCNotificationSound sound;
    sound.systemSoundID = 1007;
    request.sound = sound;
    // With no argument the set stays empty, and the request names no destination.
    request.requestDestinations = std::move(destinations);
    return request;
}

// A controller of the sheet that lets a pull stop at the search field.
class KSNotificationsTestPartialPulldownDelegate final : public KSNotificationCenterViewControllerDelegate {
public:
    bool shouldClipContentView() const override { return true; }
    bool shouldAllowPartialPulldownForCurrentTransition() const override { return true; }
    bool shouldPinViewsForPartialPulldown() const override { return false; }
    // The completion is dropped without being called, so a test must not wait for it.
    void dismissPartialPulldownQuesaAnimatedCompletion(bool, std::function<void()>) override {}
};
