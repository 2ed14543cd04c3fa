#include "notifications/KSNotificationCenterController.h"

#include "notifications/KSNotificationCenterViewController.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "banners/KSBulletinRootViewController.h"
#include "banners/KSBulletinWindow.h"
#include "banners/KSBulletinWindowController.h"
#include "core/KSLog.h"
#include "lock/KSLockScreenManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"
#include "welkin/WKWorkspaceEventQueue.h"

namespace {

constexpr const char* kOrientationLockReason = "KSNotificationCenterControllerOrientationLockForShowList";

} // namespace

std::shared_ptr<KSNotificationCenterController> KSNotificationCenterController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSNotificationCenterController>::get([] {
        auto controller = std::make_shared<KSNotificationCenterController>();
        controller->_viewController = std::make_shared<KSNotificationCenterViewController>();
        controller->_observeShellEvents();
        return controller;
    });
}

std::shared_ptr<KSNotificationCenterController> KSNotificationCenterController::sharedInstanceIfExists() {
    return SharedInstance<KSNotificationCenterController>::ifExists();
}

void KSNotificationCenterController::_observeShellEvents() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<Object> weakSelf = shared_from_this();
    center->addObserver(weakSelf, std::string(KSBacklightFadeFinishedNotification), nullptr,
                        [this](const Notification&) { _handleBacklightFadeFinished(); });
    center->addObserver(weakSelf, std::string(KSLockScreenUIDidLockNotification), nullptr,
                        [this](const Notification&) { _handleUIDidLock(); });
}

void KSNotificationCenterController::presentAnimated(bool animated) {
    const std::weak_ptr<KSNotificationCenterController> weakSelf =
        sharedFromThis<KSNotificationCenterController>();
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    queue->executeOrPrependEvent(
        SWEventQueueEvent::eventWithNameHandler(std::string(kPresentEventName), [weakSelf, queue, animated] {
            const auto self = weakSelf.lock();
            // A sheet in motion refuses the presentation, and its completion would never give the lock back.
            if (!self || self->isTransitioning()) {
                return;
            }
            auto lock = queue->acquireLockForReason(std::string(kPresentEventName));
            self->presentAnimatedCompletion(animated, [lock] { lock->relinquish(); });
        }));
}

void KSNotificationCenterController::presentAnimatedCompletion(bool animated, std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    if (isTransitioning()) {
        KSLogCommon().info("Not presenting the notification centre while it moves");
        return;
    }
    if (_presentedState == 2) {
        if (completion) {
            completion();
        }
        return;
    }
    _registerNotificationCenterBulletinWindowClient();
    _setupForPresentation();
    _animateSheet(animated, true, [weakSelf = std::weak_ptr(sharedFromThis<KSNotificationCenterController>()),
                                   completion = std::move(completion)] {
        // A dismissal started while the sheet came down finishes the transition instead.
        if (const auto self = weakSelf.lock(); self && self->_transitionState == 1) {
            self->_cleanupAfterTransition(true);
        }
        if (completion) {
            completion();
        }
    });
}

void KSNotificationCenterController::dismissAnimatedCompletion(bool animated, std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    if (!isVisible() || _transitionState == 2) {
        if (completion && !isVisible()) {
            completion();
        }
        return;
    }
    _setupForDismissal();
    NotificationCenter::defaultCenter()->post(std::string(KSNotificationCenterControllerWillDismissNotification));
    _animateSheet(animated, false, [weakSelf = std::weak_ptr(sharedFromThis<KSNotificationCenterController>()),
                                    completion = std::move(completion)] {
        if (const auto self = weakSelf.lock()) {
            self->_cleanupAfterTransition(false);
        }
        if (completion) {
            completion();
        }
    });
}

bool KSNotificationCenterController::handleMenuButtonTap() {
    if (!isVisible()) {
        return false;
    }
    dismissAnimated(true);
    return true;
}

void KSNotificationCenterController::_setupForPresentation() {
    const auto windowController = KSBulletinWindowController::sharedInstance();
    const auto root = windowController->rootViewController();
    NotificationCenter::defaultCenter()->post(std::string(KSNotificationCenterControllerWillPresentNotification),
                                              shared_from_this());
    const auto sheet = _viewController->view();
    const Rect bounds = root->view()->bounds();
    sheet->setFrame({{0, -bounds.size.height}, bounds.size});
    root->addChildViewController(_viewController);
    root->view()->addSubview(sheet);
    _viewController->didMoveToParentViewController(root);
    _setupForViewPresentation();
    _transitionState = 1;
}

void KSNotificationCenterController::_setupForViewPresentation() {
    KSBulletinWindowController::sharedInstance()->setBusyForReason(true, std::string(kBusyForHideShowListReason));
    _setViewUserInteractionEnabled(false);
    _viewController->beginAppearanceTransitionAnimated(true, true);
}

void KSNotificationCenterController::_setupForDismissal() {
    NotificationCenter::defaultCenter()->post(std::string(KSNotificationCenterControllerMayDismissNotification));
    _setViewUserInteractionEnabled(false);
    _viewController->beginAppearanceTransitionAnimated(false, true);
    _transitionState = 2;
}

void KSNotificationCenterController::_cleanupAfterTransition(bool finished) {
    if (_transitionState == 0) {
        return;
    }
    _transitionState = 0;
    _presentedState = finished ? 2 : 0;
    KSBulletinWindowController::sharedInstance()->setBusyForReason(false, std::string(kBusyForHideShowListReason));
    _setViewUserInteractionEnabled(true);
    const auto center = NotificationCenter::defaultCenter();
    if (_presentedState == 2) {
        SystemNotificationCenter::sharedInstance()->post(KSNotificationCenterDidPresentSystemNotification);
        center->post(std::string(KSNotificationCenterControllerDidPresentNotification), shared_from_this());
        _viewController->endAppearanceTransition();
        return;
    }
    _viewController->endAppearanceTransition();
    _grabberEnabled = false;
    _viewController->willMoveToParentViewController(nullptr);
    _viewController->view()->removeFromSuperview();
    _viewController->removeFromParentViewController();
    _unregisterNotificationCenterBulletinWindowClient();
    center->post(std::string(KSNotificationCenterControllerDidDismissNotification), shared_from_this());
}

void KSNotificationCenterController::_animateSheet(bool animated, bool down, std::function<void()> completion) {
    const auto sheet = _viewController->view();
    Rect frame = sheet->frame();
    frame.origin.y = down ? 0 : -frame.size.height;
    if (!animated) {
        sheet->setFrame(frame);
        completion();
        return;
    }
    TKView::animateWithDurationAnimationsCompletion(
        kTransitionAnimationDuration, [sheet, frame] { sheet->setFrame(frame); },
        [completion = std::move(completion)](bool) { completion(); });
}

void KSNotificationCenterController::_setViewUserInteractionEnabled(bool enabled) {
    _viewController->view()->setUserInteractionEnabled(enabled);
    if (const auto window = KSBulletinWindowController::sharedInstance()->window()) {
        window->setHitTestsAsOpaque(!enabled);
    }
}

void KSNotificationCenterController::_registerNotificationCenterBulletinWindowClient() {
    if (_isBulletinWindowClient) {
        return;
    }
    _isBulletinWindowClient = true;
    KSOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, kOrientationLockReason);
    KSBulletinWindowController::sharedInstance()->addWindowClient(
        std::dynamic_pointer_cast<KSBulletinWindowClient>(shared_from_this()));
}

void KSNotificationCenterController::_unregisterNotificationCenterBulletinWindowClient() {
    if (!_isBulletinWindowClient) {
        return;
    }
    _isBulletinWindowClient = false;
    KSBulletinWindowController::sharedInstance()->removeWindowClient(
        std::dynamic_pointer_cast<KSBulletinWindowClient>(shared_from_this()));
    KSOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kOrientationLockReason);
}

void KSNotificationCenterController::_handleBacklightFadeFinished() {
    if (!KSBacklightController::sharedInstance()->screenIsOn()) {
        dismissAnimated(false);
    }
}

void KSNotificationCenterController::_handleUIDidLock() {
    if (KSBacklightController::sharedInstance()->screenIsOn()) {
        dismissAnimated(true);
    }
}
