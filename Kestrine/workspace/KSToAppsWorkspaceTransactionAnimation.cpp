// The animation of a to-apps layout transition, the tasks around it, the
// hand-back of the transition once they are done, and the clean-up after it.
#include "base/KSShellServices.h"
#include "workspace/KSToAppsWorkspaceTransaction.h"

#include "animations/KSDismissOverlaysAnimationController.h"
#include "animations/KSDismissableOverlay.h"
#include "animations/KSUIAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSStateSettings.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "workspace/KSAssistantWorkspaceProvider.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/NotificationCenter.h"
#include "sillwork/SWDescriptionBuilder.h"

#include <algorithm>
#include <utility>

// Runs _clearAnimation first, so a controller left from an earlier layout transition is released
// before a new one is chosen. Both ways of skipping then leave _animationController null, though
// the overlay dismissal below can still fill it.
void KSToAppsWorkspaceTransaction::_configureAnimation() {
    _clearAnimation();
    if (_gestureInitiated || _layoutTransaction->transitionContext()->animationDisabled()) {
        _addAuditHistoryItem("Skipping animation.");
    } else {
        _animationController = _setupAnimation();
        _addAuditHistoryItem("Subclass specified animation: " +
                             (_animationController ? _animationController->succinctDescription() : std::string("(none)")) +
                             ".");
    }
    // Whatever floats over the screen goes first, once per transaction; the
    // animation runs behind its dismissal.
    if (!std::exchange(_dismissedOverlays, true)) {
        const std::uint64_t options = _serialOverlayPreDismissalOptions();
        if (KSDismissOverlaysAnimationController::willDismissOverlaysForDismissOptions(options)) {
            auto dismissal = std::make_shared<KSDismissOverlaysAnimationController>(transitionRequest(), options);
            // The dismissal becomes the controller this transaction tracks and the subclass's
            // animation runs as its coordinated child. The observer callbacks compare against
            // _animationController, so from here on they answer to the dismissal and not to the
            // animation inside it.
            if (_animationController) {
                dismissal->addCoordinatingChildTransactionWithSchedulingPolicy(_animationController, 1);
            }
            _animationController = std::move(dismissal);
        }
    }
    // Paired with stopDelayingCleanupForTransaction in _clearAnimation; both must name the same
    // layout transaction.
    if (_animationController) {
        _animationController->delayCleanupUntilTransactionFinishes(_layoutTransaction);
    }
}

std::uint64_t KSToAppsWorkspaceTransaction::_serialOverlayPreDismissalOptions() const {
    return kKSOverlayDismissAll;
}

// Returns true when the animation step was reached before returning, and false when it waits for
// the pre-animation tasks. Only the waiting path calls _checkForAnimationCompletion itself; on
// true that check is left to the caller.
bool KSToAppsWorkspaceTransaction::_beginAnimation() {
    std::weak_ptr<KSToAppsWorkspaceTransaction> weakSelf = sharedFromThis<KSToAppsWorkspaceTransaction>();
    if (_hasPreAnimationTasks()) {
        // The milestone is added before the tasks start, because they may complete inside the
        // call. In that case it is already satisfied at the test below and the animation begins
        // without a listener.
        addMilestone(kPreAnimationTasksMilestone);
        _performPreAnimationTasksWithCompletion([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->satisfyMilestone(kPreAnimationTasksMilestone);
            }
        });
    } else {
        removeMilestone(kPreAnimationTasksMilestone);
    }
    if (!isWaitingForMilestone(kPreAnimationTasksMilestone)) {
        _beginAnimationIfNecessary();
        return true;
    }
    listenForSatisfiedMilestoneWithBlock(kPreAnimationTasksMilestone, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_beginAnimationIfNecessary();
            self->_checkForAnimationCompletion();
        }
    });
    return false;
}

void KSToAppsWorkspaceTransaction::_beginAnimationIfNecessary() {
    if (!_animationController) {
        _addAuditHistoryItem("No animation specified.");
        return;
    }
    // Observing comes before adding the child, so a begin reported while the child is being added
    // is not missed.
    _animationController->addObserver(
        std::static_pointer_cast<KSUIAnimationControllerObserver>(sharedFromThis<KSToAppsWorkspaceTransaction>()));
    addChildTransaction(_animationController);
}

// With no controller no finish callback will ever arrive, so the end of the animation is noted
// here; otherwise animationControllerDidFinishAnimation does it.
void KSToAppsWorkspaceTransaction::_checkForAnimationCompletion() {
    if (!_animationController) {
        _noteAnimationFinished();
    }
}

void KSToAppsWorkspaceTransaction::animationControllerWillBeginAnimation(
    const std::shared_ptr<KSUIAnimationController>& controller, bool animated) {
    const std::string described = SWDescriptionBuilder::succinctDescriptionForObject(controller);
    _addAuditHistoryItem("Animation will begin: " + described);
    if (controller == _animationController) {
        _animationWillBegin(animated);
    } else {
        _addAuditHistoryItem("!!!! Animation began that we weren't tracking: " + described);
    }
}

void KSToAppsWorkspaceTransaction::animationControllerDidFinishAnimation(
    const std::shared_ptr<KSUIAnimationController>& controller) {
    const std::string described = SWDescriptionBuilder::succinctDescriptionForObject(controller);
    _addAuditHistoryItem("Animation did finish: " + described);
    // Only the tracked controller may move the transition on. A late finish from a replaced one is
    // just written to the audit history, so it cannot hand back a transition it does not belong
    // to.
    if (controller == _animationController) {
        _animationDidFinish();
        _noteAnimationFinished();
    } else {
        _addAuditHistoryItem("!!!! Animation completed that we weren't tracking: " + described);
    }
}

void KSToAppsWorkspaceTransaction::animationControllerDidRevealApplication(
    const std::shared_ptr<KSUIAnimationController>& controller) {
    if (controller == _animationController) {
        _animationDidRevealApplication();
    }
}

// Follows the same pattern as _beginAnimation: add the milestone, start the tasks, then either
// finish at once or listen. The requesters are looked at only when finish runs, so one that is
// added during the post-animation tasks still holds the transition.
void KSToAppsWorkspaceTransaction::_noteAnimationFinished() {
    std::weak_ptr<KSToAppsWorkspaceTransaction> weakSelf = sharedFromThis<KSToAppsWorkspaceTransaction>();
    const auto finish = [weakSelf] {
        // With requesters holding it, the last one to stop hands it back.
        if (const auto self = weakSelf.lock(); self && self->_completionDelayRequesters.empty()) {
            self->_completeCurrentTransition();
        }
    };
    if (_hasPostAnimationTasks()) {
        addMilestone(kPostAnimationTasksMilestone);
        _performPostAnimationTasksWithCompletion([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->satisfyMilestone(kPostAnimationTasksMilestone);
            }
        });
    } else {
        removeMilestone(kPostAnimationTasksMilestone);
    }
    if (isWaitingForMilestone(kPostAnimationTasksMilestone)) {
        listenForSatisfiedMilestoneWithBlock(kPostAnimationTasksMilestone, finish);
    } else {
        finish();
    }
}

void KSToAppsWorkspaceTransaction::_delayTransitionCompletionForRequester(const std::string& requester) {
    // Requests are counted per name, so each delay needs its own stop. Two delays for "a" give a
    // count of 2; the first stop leaves 1 and the transition stays held, the second erases the
    // entry and completes it.
    ++_completionDelayRequesters[requester];
}

void KSToAppsWorkspaceTransaction::_stopDelayingTransitionCompletionForRequester(const std::string& requester) {
    // The entry is erased at zero because the hold is judged by whether the map is empty, not by
    // the counts in it.
    if (const auto found = _completionDelayRequesters.find(requester);
        found != _completionDelayRequesters.end() && --found->second == 0) {
        _completionDelayRequesters.erase(found);
    }
    if (_completionDelayRequesters.empty()) {
        _completeCurrentTransition();
    }
}

void KSToAppsWorkspaceTransaction::_completeCurrentTransition() {
    // The member is emptied before the call, so a second call finds nothing to run, and a
    // completion stored while this one runs is not wiped afterwards.
    if (auto completion = std::exchange(_transitionCompletion, nullptr)) {
        completion();
    }
}

void KSToAppsWorkspaceTransaction::_clearAnimation() {
    if (!_animationController) {
        return;
    }
    // The controller is reset last, since both calls before it still need the pointer. A second
    // call returns early.
    _animationController->stopDelayingCleanupForTransaction(_layoutTransaction);
    _animationController->removeObserver(this);
    _animationController.reset();
}

void KSToAppsWorkspaceTransaction::performToAppStateCleanup() {
    for (const auto& application : toApplications()) {
        if (const auto& record = application->application()) {
            record->setFlagForStateSetting(SWSettingFlagNotSet, kKSStateSettingAnimate);
        }
    }
    // The keyboard's application switcher goes with the transition it led to.
    if (const auto& commandTab =
            KSShellServices::current().workspace().mainWorkspace()->providers().animations.commandTab) {
        commandTab->dismissAnimatedWithCompletion(nullptr);
    }
    // The block leaves the stop flag alone, so the notification goes out for every newly
    // activating application.
    enumerateNewlyActivatingApplicationsWithBlock([](const auto& application, bool&) {
        NotificationCenter::defaultCenter()->post(std::string(KSAppDidBecomeForegroundNotification),
                                                  application->application());
    });
    if (isGoingToLauncher()) {
        // The shell turns to how the device is held, whether or not it shows its content again.
        if (const auto& orientation = _orientationHost()) {
            orientation->updateNativeOrientationAnimated(shouldAnimateOrientationChangeOnCompletion(),
                                                         "ToApps -performToAppStateCleanup");
        }
    }
    // Everything below acts on the home screen's views, so it is skipped until they have been
    // made. The steps above do not depend on them.
    const auto& homeScreen = KSShellServices::current().workspace().mainWorkspace()->providers().homeScreen;
    if (!homeScreen->isUIMade()) {
        return;
    }
    // Three outcomes: going to the launcher restores the content if the hook agrees and otherwise
    // leaves it as it is, going to the main switcher also leaves it, and any other destination
    // tears the icon list and bar down.
    if (isGoingToLauncher()) {
        if (shouldRestoreKestrineContentOnCleanup()) {
            homeScreen->restoreContent();
        }
    } else if (!isGoingToMainSwitcher()) {
        homeScreen->tearDownIconListAndBar();
    }
    // A switch made by the sideways swipe keeps the list it walks along.
    const auto applications = toApplications();
    // One application with the setting is enough to keep the list. With no to-applications none_of
    // is true, so going to the launcher clears it.
    if (std::ranges::none_of(applications, [](const auto& application) {
            return application->boolForActivationSetting(kKSAppActivationSettingDontResetSwitchAppList);
        })) {
        homeScreen->clearSwitchAppList();
    }
}
