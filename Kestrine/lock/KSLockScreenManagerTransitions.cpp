// The lock screen is a full-screen alert of the main workspace: locking
// activates it through a workspace transition, unlocking deactivates it.
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"

#include "alerts/KSAlertManager.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSLog.h"
#include "controlcenter/KSControlCenterController.h"
#include "cover/KSFoyerStatusBar.h"
#include "cover/KSFoyerViewController.h"
#include "homescreen/KSIconController.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenOverlaysHost.h"
#include "lock/KSLockScreenToAlertWorkspaceTransaction.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSPasscodeEntryAlertViewController.h"
#include "lock/KSShimraWallpaperController.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementIdentifiers.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSideAppState.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "telephony/KSTelephonyManager.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWSettingFlag.h"
#include "sillwork/SWTransactionBlockObserver.h"

namespace {

using Request = KSMainWorkspace::Request;

std::shared_ptr<KSSceneLayoutViewController> mainDisplayLayoutController() {
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    return sceneManager ? sceneManager->layoutController() : nullptr;
}

// A side application shown over the primary one goes under the lock screen;
// under the side switcher, the side application it covers takes the role again.
void deactivateSideApplicationUnderLockScreen(const Request& request) {
    const auto layoutController = mainDisplayLayoutController();
    const auto layout = layoutController ? layoutController->layoutState() : nullptr;
    const auto side = layout ? layout->elementWithRole(KSLayoutRole::Side) : nullptr;
    if (!side) {
        return;
    }
    const auto mainLayout = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(layout);
    const auto sideState = mainLayout ? mainLayout->sideAppState() : nullptr;
    std::shared_ptr<KSWorkspaceEntity> sideEntity;
    if (sideState && sideState->presentationStyle() == KSSideAppPresentationStyle::Overlay) {
        sideEntity = std::make_shared<KSWorkspaceDeactivatingEntity>();
    } else if (side->identifier() == KSSideSwitcherLayoutIdentifier) {
        const auto covered = layout->elementWithRole(KSLayoutRole::ExternalInactiveSide);
        sideEntity = covered ? covered->workspaceEntity() : nullptr;
    }
    if (sideEntity) {
        request->modifyApplicationContext([&sideEntity](KSWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(sideEntity, KSLayoutRole::Side);
        });
    }
}

// The orientation the applications come back in when the lock screen goes.
TKInterfaceOrientation orientationForUnlock() {
    const auto layoutController = mainDisplayLayoutController();
    if (!layoutController) {
        return TKInterfaceOrientation::Portrait;
    }
    const auto& host = KSShellServices::current().workspace().interfaceOrientationHost();
    const TKInterfaceOrientation orientation = host && host->wantsOrientationEvents()
                                                   ? host->interfaceOrientationForCurrentDeviceOrientation()
                                                   : layoutController->_layoutOrientation();
    return layoutController->layoutOrientationForInterfaceOrientation(orientation);
}

} // namespace

void KSLockScreenManager::
    _activateLockScreenAnimatedAutomaticallyInScreenOffModeDimInAnimationDismissNotificationCenterCompletion(
        bool animated, bool automatically, bool inScreenOffMode, bool dimInAnimation, bool dismissNotificationCenter,
        const LockCompletion& completion) {
    KS_ASSERT_MAIN_THREAD();
    const auto center = NotificationCenter::defaultCenter();
    center->post(std::string(KSLockScreenUIWillLockNotification));
    if (const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists()) {
        if (!automatically && telephony->incomingCallExists()) {
            // Pressing the lock button declines a ringing call; the idle timer leaves it ringing.
            KSLogCommon().log("Disconnecting call");
            telephony->disconnectIncomingCall();
        } else {
            KSLogCommon().log("[[KSTelephonyManager sharedTelephonyManager] incomingCallExists] %d autoLock %d "
                              "animate %d",
                              telephony->incomingCallExists(), automatically, animated);
        }
    } else {
        KSLogCommon().log("Telephony controller not checked in");
    }
    // A passcode asked for outside the lock screen goes: the lock screen takes its place.
    std::shared_ptr<KSAlert> passcodeEntryAlert;
    if (const auto active = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
        active && active == _passcodeEntryController) {
        passcodeEntryAlert = active;
        setPasscodeVisibleAnimated(false, true);
    }
    if (inScreenOffMode) {
        _lockScreenViewController->setInScreenOffMode(true);
    } else if (const auto foyer = foyerViewController()) {
        foyer->pages().activateMainPageWithCompletion(nullptr);
    }
    if (!_lockScreenViewController->isMakingEmergencyCall() &&
        std::dynamic_pointer_cast<KSLockScreenViewController>(_lockScreenViewController)) {
        _lockScreenViewController->setPasscodeLockVisibleAnimated(false, false);
    }
    _lockUI();
    _lockScreenViewController->setAuthenticated(_userAuth->isAuthenticated());
    _performLockScreenAlertActivationTransitionAnimatedDimInAnimationCompletion(animated, dimInAnimation, completion);
    prepareWallpaperForLockedMode();
    if (!KSWorkspacePrimaryApplication()) {
        if (const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists()) {
            icons->popToCurrentRootIconListWhenPossible();
        }
    }
    if (dismissNotificationCenter) {
        const auto& overlays = KSShellServices::current().lock().lockScreenOverlaysHost();
        if (overlays) {
            overlays->dismissNotificationCenterForLock();
        }
        // Also when the UI was locked already and the panel came up over the
        // lock screen; a reason held to keep the panel across a lock wins.
        if (const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists()) {
            controlCenter->_dismissOnLock();
        }
        if (overlays) {
            overlays->dismissBannerForLock();
        }
    }
    if (passcodeEntryAlert) {
        KSWorkspaceDeactivateAlert(passcodeEntryAlert);
    }
    if (_isInLostMode) {
        enableLostModePlugin();
    }
    if (!_hasActivatedLockScreen) {
        _hasActivatedLockScreen = true;
        if (!_isInLostMode && _userAuth->hasPasscodeSet()) {
            setPasscodeVisibleAnimated(true, true);
        }
    }
    center->post(std::string(KSLockScreenUIDidLockNotification));
}

void KSLockScreenManager::_performLockScreenAlertActivationTransitionAnimatedDimInAnimationCompletion(
    bool animated, bool dimInAnimation, const LockCompletion& completion) {
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const std::weak_ptr<KSMainWorkspace> weakWorkspace = workspace;
    const std::shared_ptr<KSLockScreenViewControllerBase> controller = _lockScreenViewController;
    const auto animationProvider = std::exchange(_lockAnimationTransactionProvider, nullptr);
    workspace->requestTransitionWithOptionsBuilderValidator(
        0,
        [&](const Request& request) {
            request->setEventLabel("Activate LockScreen");
            const auto entity = KSWorkspaceAlert::entityForAlert(controller);
            entity->setFlagForActivationSetting(SWSettingFlagForBool(animated),
                                                kKSAppActivationSettingAnimateOthersSuspension);
            if (animated) {
                entity->setFlagForActivationSetting(SWSettingFlagForBool(dimInAnimation),
                                                    kKSAppActivationSettingDimScreen);
            }
            request->modifyAlertContext([&entity](KSWorkspaceAlertTransitionContext& context) {
                context.setAlertToActivate(entity);
                context.setTransitionIsAlertActivation(true);
            });
            request->modifyApplicationContext([&controller](KSWorkspaceApplicationTransitionContext& context) {
                context.setWaitsForSceneUpdates(false);
                if (!controller->shouldAutorotate()) {
                    context.setInterfaceOrientation(TKInterfaceOrientation::Portrait);
                }
            });
            request->setTransactionProvider(
                [weakWorkspace, completion,
                 animationProvider](const Request& request) -> std::shared_ptr<KSMainWorkspaceTransaction> {
                    const auto workspace = weakWorkspace.lock();
                    auto transaction = workspace ? workspace->transactionForTransitionRequest(request) : nullptr;
                    if (transaction && animationProvider) {
                        if (auto animation = animationProvider->animationForTransitionRequest(request)) {
                            transaction->setSuggestedAnimationController(std::move(animation));
                        }
                    }
                    if (transaction && completion) {
                        transaction->registerBlockObserver([completion](SWTransactionBlockObserver& observer) {
                            observer.addTransactionDidCompleteBlock(
                                [completion](const std::shared_ptr<SWTransaction>& transaction) {
                                    completion(!transaction->isFailed());
                                });
                        });
                    }
                    return transaction;
                });
        },
        [](const Request& request) {
            deactivateSideApplicationUnderLockScreen(request);
            return true;
        });
}

void KSLockScreenManager::_performLockScreenAlertDeactivationTransition() {
    const std::shared_ptr<KSLockScreenViewControllerBase> controller = _lockScreenViewController;
    KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
        0,
        [&controller](const Request& request) {
            request->setSource(KSActivationSource::LockScreen);
            request->setEventLabel("Deactivate Lockscreen");
            const auto entity = KSWorkspaceAlert::entityForAlert(controller);
            entity->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertDismissalRequested);
            request->modifyAlertContext([&entity](KSWorkspaceAlertTransitionContext& context) {
                context.setAlertToDeactivate(entity);
                context.setTransitionIsAlertActivation(false);
            });
        },
        [controller](const Request& request) {
            const auto& alertManager = request->alertManager();
            if (!alertManager || alertManager->activeAlert() != controller) {
                // Something else took the lock screen's place: it only has to go.
                if (alertManager) {
                    alertManager->deactivate(controller);
                }
                return false;
            }
            if (alertManager->hasStackedAlerts()) {
                const auto alerts = alertManager->allAlerts();
                if (alerts.size() >= 2 && alerts[1] != controller) {
                    const auto below = KSWorkspaceAlert::entityForAlert(alerts[1]);
                    request->modifyAlertContext([&below](KSWorkspaceAlertTransitionContext& context) {
                        context.setAlertToActivate(below);
                    });
                }
                request->setTransactionProvider([](const Request& request) {
                    return std::make_shared<KSLockScreenToAlertWorkspaceTransaction>(request);
                });
                return true;
            }
            const TKInterfaceOrientation orientation = orientationForUnlock();
            request->modifyApplicationContext([orientation](KSWorkspaceApplicationTransitionContext& context) {
                context.setInterfaceOrientation(orientation);
            });
            return true;
        });
}

void KSLockScreenManager::prepareWallpaperForLockedMode() {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    if (_useFoyer) {
        _shouldTransitionShimraWallpaperToStillWhenPlaybackFinishes = false;
        wallpaper->updateShimraWallpaperForLockedState();
        if (const auto foyer = foyerViewController()) {
            foyer->shimraWallpaper().setWallpaperView(wallpaper->shimraWallpaperView());
            foyer->wallpaperOverlay().setWallpaperColorProvider(sharedFromThis<KSLockScreenManager>());
        }
    }
    if (!_lockScreenViewController->shouldAutorotate()) {
        wallpaper->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(
            KSWallpaperOrientationSource::LockScreen, static_cast<std::int64_t>(TKInterfaceOrientation::Portrait),
            false);
    }
}

void KSLockScreenManager::prepareWallpaperForUnlockedMode() {
    if (_useFoyer &&
        !KSShellServices::current().wallpaper().wallpaperController()->updateShimraWallpaperForUnlockedState()) {
        _shouldTransitionShimraWallpaperToStillWhenPlaybackFinishes = true;
    }
}

void KSLockScreenManager::foyerViewControllerShimraPlayingDidFinish() {
    if (_shouldTransitionShimraWallpaperToStillWhenPlaybackFinishes) {
        prepareWallpaperForUnlockedMode();
    }
}

void KSLockScreenManager::wallpaperDidChangeForVariant(std::int64_t variant) {
    if (variant != KSWallpaperVariantLockScreen) {
        return;
    }
    if (!isUILocked() || isUIUnlocking()) {
        prepareWallpaperForUnlockedMode();
    } else {
        prepareWallpaperForLockedMode();
    }
}

std::shared_ptr<const TKColor> KSLockScreenManager::averageColorForCurrentWallpaperInScreenRect(const Rect& rect) const {
    return KSShellServices::current().wallpaper().wallpaperController()->averageColorInRectForVariant(
        rect, KSWallpaperVariantLockScreen);
}

void KSLockScreenManager::updateKestrineStatusBarForLockScreenTeardown() {
    constexpr int kTimeItem = 9;
    const auto aggregator = KSShellServices::current().statusBar().statusBarStateAggregator();
    aggregator->beginCoalescentBlock();
    if (const auto statusBar = KSShellServices::current().statusBar().mainStatusBarStateProviderIfExists()) {
        statusBar->enableTime(true);
    }
    aggregator->updateStatusBarItem(kTimeItem);
    if (const auto foyer = foyerViewController()) {
        foyer->statusBar().updateForLockScreenTeardown();
    }
    aggregator->endCoalescentBlock();
}
