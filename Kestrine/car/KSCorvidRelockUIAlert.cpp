/*
 * Shows an alert that locks the device unless it is dismissed in time. activate() starts the
 * countdown and fades the content in while clearing other interface away; the menu button fades it
 * out through _animateDismiss(), whereas the lock button, auto-lock and the timer go through
 * _dismissAndLock(). That path first fades the screen and decides at the end of the fade whether
 * to lock. Timers and animations hold the alert weakly, so they do nothing to one that has gone.
 */
#include "car/KSCorvidRelockUIAlert.h"

#include "applications/KSDeactivationSettings.h"
#include "assistant/KSAssistantController.h"
#include "workspace/KSBacklightChangeSource.h"
#include "backlight/KSBacklightController.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidRelockUIViewController.h"
#include "controlcenter/KSControlCenterController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "workspace/KSUILockOptions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"

KSCorvidRelockUIAlert::KSCorvidRelockUIAlert()
    : KSAlertAdapter(std::make_shared<KSCorvidRelockUIViewController>()) {}

std::shared_ptr<KSCorvidRelockUIAlert>
KSCorvidRelockUIAlert::withViewController(const std::shared_ptr<TKViewController>& viewController) {
    // The constructor supplies the view controller, so a caller's own is refused instead of being
    // silently ignored.
    if (viewController) {
        RaiseInternalInconsistency("KSCorvidRelockUIAlert defines its own vc");
    }
    return std::make_shared<KSCorvidRelockUIAlert>();
}

std::shared_ptr<SWUIAnimationFactory> KSCorvidRelockUIAlert::_animationFactory() {
    return SWUIAnimationFactory::factoryWithDuration(kAnimationDuration);
}

bool KSCorvidRelockUIAlert::handleMenuButtonTap() {
    _animateDismiss();
    return true;
}

bool KSCorvidRelockUIAlert::handleMenuButtonDoubleTap() {
    _animateDismiss();
    return true;
}

bool KSCorvidRelockUIAlert::handleMenuButtonHeld() {
    _animateDismiss();
    return true;
}

bool KSCorvidRelockUIAlert::handleLockButtonPressed() {
    _dismissAndLock();
    return true;
}

void KSCorvidRelockUIAlert::handleAutoLock() {
    _dismissAndLock();
}

void KSCorvidRelockUIAlert::_scheduleDismissAndLock() {
    // Each schedule gets a new number, and a timer acts only if its number is still current. If
    // activation schedules timer 4 and then timer 5, the first one fires and finds 5, so just the
    // second locks.
    const std::uint64_t generation = ++_dismissAndLockGeneration;
    const std::weak_ptr<KSCorvidRelockUIAlert> weak = sharedFromThis<KSCorvidRelockUIAlert>();
    DispatchQueue::main()->after(kLockTimeout, [weak, generation] {
        if (const auto alert = weak.lock(); alert && alert->_dismissAndLockGeneration == generation) {
            alert->_dismissAndLock();
        }
    });
}

void KSCorvidRelockUIAlert::activate() {
    // The alert stack and the display layout follow the base's notices.
    KSAlertAdapter::activate();
    _scheduleDismissAndLock();
    const auto content = view();
    // The content starts transparent so that the animation below has something to fade in from;
    // the background style and the assistant's dismissal use the same factory and keep its timing.
    content->setAlpha(0);
    const auto factory = _animationFactory();
    setBackgroundStyleWithAnimationFactory(kBackgroundStyle, factory);
    const std::weak_ptr<KSCorvidRelockUIAlert> weak = sharedFromThis<KSCorvidRelockUIAlert>();
    SWUIAnimationFactory::animateWithFactoryActions(factory, [weak, content] {
        if (const auto alert = weak.lock()) {
            alert->setWallpaperTunnelActive(true);
        }
        content->setAlpha(1);
    });
    if (const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists()) {
        controlCenter->dismissAnimated(true);
    }
    NotificationCenter::defaultCenter()->post(std::string(KSNotificationCenterDismissRequestNotification));
    if (const auto assistant = KSShellServices::current().assistant().assistantControllerIfExists()) {
        assistant->dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(
            KSAssistantViewTypeMainScreen, 1, factory, nullptr);
    }
}

void KSCorvidRelockUIAlert::deactivate() {
    // The countdown is stopped before anything else, so an alert that is no longer active cannot
    // lock the device through its timer.
    _cancelScheduledDismissAndLock();
    // With this setting the alert leaves by its own fade; otherwise just the wallpaper tunnel is
    // switched off, without animation.
    if (boolForDeactivationSetting(kKSDeactivationSettingAlertEventOnly)) {
        _animateDismiss();
    } else {
        setWallpaperTunnelActive(false);
    }
    KSAlertAdapter::deactivate();
}

void KSCorvidRelockUIAlert::_animateDismiss() {
    // exchange() sets the flag and returns its old value in one step, so a second tap during the
    // fade neither restarts it nor dismisses the alert twice.
    if (std::exchange(_animatingDismiss, true)) {
        return;
    }
    const auto factory = _animationFactory();
    removeBackgroundStyleWithAnimationFactory(factory);
    const auto content = view();
    const std::weak_ptr<KSCorvidRelockUIAlert> weak = sharedFromThis<KSCorvidRelockUIAlert>();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [weak, content] {
            if (const auto alert = weak.lock()) {
                alert->setWallpaperTunnelActive(false);
            }
            content->setAlpha(0);
        },
        [weak](bool) {
            if (const auto alert = weak.lock()) {
                alert->dismissAlert();
                // The flag is cleared after dismissAlert(), so that a deactivate() reached from
                // within that call cannot begin another fade.
                alert->_animatingDismiss = false;
            }
        });
}

void KSCorvidRelockUIAlert::_dismissAndLock() {
    // The lock is now under way, so a timer still pending must not start a second screen fade.
    _cancelScheduledDismissAndLock();
    const std::weak_ptr<KSCorvidRelockUIAlert> weak = sharedFromThis<KSCorvidRelockUIAlert>();
    KSShellServices::current().lock().screenFadeAnimationController()->fadeOutForSourceCompletion(
        KSBacklightChangeSourceCar, [weak] {
            const auto alert = weak.lock();
            // An alert destroyed during the fade no longer locks anything.
            if (!alert) {
                return;
            }
            // The user woke the screen again while it faded: no lock.
            const auto fade = KSShellServices::current().lock().screenFadeAnimationControllerIfExists();
            // The controller is asked for afresh and may be null, in which case no fade-in can be
            // running and the lock goes ahead.
            if (fade && fade->isFadeInAnimationInProgress()) {
                alert->_animateDismiss();
                return;
            }
            alert->dismissAlert();
            // The screen has already faded out, so the lock screen comes up without its activation
            // animation; the backlight factor is set to 0 once the lock has been requested.
            KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(
                KSLockSource::Corvid, {.animateLockScreenActivation = false, .forceLock = true});
            KSShellServices::current().backlight().backlightController()->setBacklightFactor(0,
                                                                                 KSBacklightChangeSourceCar);
        });
}
