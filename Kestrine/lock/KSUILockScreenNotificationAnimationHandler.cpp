#include "lock/KSUILockScreenNotificationAnimationHandler.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSMainStatusBarStateProvider.h"

#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "sillwork/SWSpringAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKDisplayLink.h"
#include "toolkit/TKView.h"

#include <utility>

namespace {

constexpr const char* kRequester = "KSUILockScreenNotificationAnimationHandler";

std::shared_ptr<SWUIAnimationFactory> springFactory() {
    return SWUIAnimationFactory::factoryWithSettings(
        std::make_shared<SWSpringAnimationSettings>(2, 300, 400));
}

// A piece of the run: enters the group now and leaves it (once) when the returned step runs.
std::function<void()> beginPiece(const std::shared_ptr<DispatchGroup>& group) {
    group->enter();
    auto left = std::make_shared<bool>(false);
    return [group, left] {
        if (*left)
            return;
        *left = true;
        group->leave();
    };
}

} // namespace

KSUILockScreenNotificationAnimationHandler::KSUILockScreenNotificationAnimationHandler(
    std::shared_ptr<KSLockScreenViewController> lockScreenViewController)
    : _lockScreenViewController(std::move(lockScreenViewController)) {}

KSUILockScreenNotificationAnimationHandler::~KSUILockScreenNotificationAnimationHandler() {
    if (_displayLink)
        _displayLink->invalidate();
}

void KSUILockScreenNotificationAnimationHandler::performAnimationWithAdditionalAnimationsCompletion(
    AdditionalAnimations additionalAnimations, Completion completion) {
    if (!_lockScreenViewController) {
        if (completion)
            completion(false);
        return;
    }
    if (_dispatchGroup && KSLogCommon().isEnabled(LogLevel::Debug)) {
        KSLogCommon().debug("dispatch group already exists");
    }
    const auto group = std::make_shared<DispatchGroup>();
    _dispatchGroup = group;
    const bool reduceMotion = TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled();
    if (reduceMotion) {
        _performReducedMotion(group);
    } else {
        _performFullMotion(group);
    }
    if (additionalAnimations) {
        const auto ended = beginPiece(group);
        additionalAnimations([ended](bool) { ended(); }, reduceMotion ? 0 : kAdditionalAnimationsDelay);
    }
    const std::weak_ptr<KSUILockScreenNotificationAnimationHandler> weakSelf =
        sharedFromThis<KSUILockScreenNotificationAnimationHandler>();
    group->notify(DispatchQueue::main(), [weakSelf, group, reduceMotion, completion = std::move(completion)] {
        if (const auto self = weakSelf.lock()) {
            if (!reduceMotion)
                self->_setRelinquishesGeometry(false);
            if (self->_dispatchGroup == group)
                self->_dispatchGroup = nullptr;
        }
        if (completion)
            completion(true);
    });
}

void KSUILockScreenNotificationAnimationHandler::_performReducedMotion(
    const std::shared_ptr<DispatchGroup>& group) {
    const auto prototypes = KSShellServices::current().settings().prototypeController();
    const auto settings = prototypes ? prototypes->rootSettings()->rootAnimationSettings() : nullptr;
    const auto ended = beginPiece(group);
    const std::shared_ptr<TKView> view = _lockScreenViewController->view();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        SWUIAnimationFactory::factoryWithSettings(
            settings ? settings->reducedMotionSettings()->centralAnimationSettings()->SWAnimationSettings()
                     : nullptr),
        [view] {
            if (view)
                view->setAlpha(0);
        },
        [ended](bool) { ended(); });
}

void KSUILockScreenNotificationAnimationHandler::_performFullMotion(
    const std::shared_ptr<DispatchGroup>& group) {
    const std::shared_ptr<KSLockScreenViewController> lockScreen = _lockScreenViewController;
    if (const auto statusBar = KSShellServices::current().statusBar().mainStatusBarStateProvider()) {
        statusBar->enableTimeCrossfadeCrossfadeDuration(false, false, 0);
    }
    _setRelinquishesGeometry(true);
    const auto factory = springFactory();

    const auto listEnded = beginPiece(group);
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory, [lockScreen] { lockScreen->translateNotificationListView(); },
        [listEnded](bool) { listEnded(); });

    // The grabber follows the list exactly when the list has passed it.
    _topGrabberPieceEnded = beginPiece(group);
    if (_displayLink)
        _displayLink->invalidate();
    const std::weak_ptr<KSUILockScreenNotificationAnimationHandler> weakSelf =
        sharedFromThis<KSUILockScreenNotificationAnimationHandler>();
    _displayLink = TKDisplayLink::displayLinkWithTarget([weakSelf](TKDisplayLink&) {
        if (const auto self = weakSelf.lock())
            self->_displayLinkDidFire();
    });
    _displayLink->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Common);

    const auto timeEnded = beginPiece(group);
    DispatchQueue::main()->after(kStatusBarTimeDelay, [timeEnded] {
        if (const auto statusBar = KSShellServices::current().statusBar().mainStatusBarStateProvider()) {
            statusBar->enableTimeCrossfadeCrossfadeDuration(true, true, kStatusBarTimeCrossfadeDuration);
        }
        DispatchQueue::main()->after(kStatusBarTimeCrossfadeDuration, timeEnded);
    });

    const auto contentEnded = beginPiece(group);
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        factory, kStationaryContentDelay, 0, [lockScreen] { lockScreen->setStationaryContentAlpha(0); },
        [contentEnded](bool) { contentEnded(); });
}

void KSUILockScreenNotificationAnimationHandler::_displayLinkDidFire() {
    if (!_lockScreenViewController->didNotificationsPassTopGrabber() &&
        _lockScreenViewController->isAnimatingNotificationListView()) {
        return;
    }
    if (_displayLink)
        _displayLink->invalidate();
    _displayLink = nullptr;
    const std::shared_ptr<KSLockScreenViewController> lockScreen = _lockScreenViewController;
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        springFactory(), [lockScreen] { lockScreen->translateTopGrabber(); },
        [ended = std::exchange(_topGrabberPieceEnded, nullptr)](bool) {
            if (ended)
                ended();
        });
}

void KSUILockScreenNotificationAnimationHandler::_setRelinquishesGeometry(bool relinquish) const {
    const std::shared_ptr<KSLockScreenView> view = _lockScreenViewController->lockScreenViewIfLoaded();
    if (!view)
        return;
    view->relinquishedGeometry().setRelinquishNotificationListViewGeometryForRequester(relinquish,
                                                                                       kRequester);
    view->relinquishedGeometry().setRelinquishDateViewGeometryForRequester(relinquish, kRequester);
    view->relinquishedGeometry().setRelinquishBatteryViewGeometryForRequester(relinquish, kRequester);
    view->relinquishedGeometry().setRelinquishTopGrabberGeometryForRequester(relinquish, kRequester);
    view->relinquishedGeometry().setRelinquishMediaControlsGeometryForRequester(relinquish, kRequester);
}
