/*
 * Keeps track of which modal alert presenters are active and keeps applications' alerts hidden
 * while the shell's own is up. Adding or removing a system presenter publishes a notification
 * state, takes or ends a hiding assertion, and then tells the delegate. The assertions work by
 * changing a setting on the foreground application scenes. Application presenters are kept by
 * scene identifier and made on demand.
 */
#include "alerts/KSModalAlertPresentationCoordinator.h"

#include "alerts/KSModalAlertPresenter.h"
#include "foundation/InternalInconsistencyException.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SystemNotificationCenter.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "toolkit/TKDrawingFence.h"

#include <algorithm>

KSModalAlertPresentationCoordinator::KSModalAlertPresentationCoordinator() {
    // Publishes 0 at the start, so listeners do not go by a state left from before this
    // coordinator existed.
    _setNotifyStateThatKestrineIsShowingAMiniAlert(false);
}

bool KSModalAlertPresentationCoordinator::isShowingSystemModalAlert() const {
    // Having a system presenter is not enough: it must also be in the active set, which the add
    // and remove calls below maintain.
    return _kestrineModalAlertPresenter && _activeModalAlertPresenters.contains(_kestrineModalAlertPresenter);
}

std::shared_ptr<SWSimpleAssertion>
KSModalAlertPresentationCoordinator::hideApplicationModalAlertsForReason(const std::string& reason) {
    // The alerts are hidden before the assertion is handed back, so the caller can show its own
    // alert at once.
    _setApplicationModalAlertsAllowed(false, true);
    const std::weak_ptr<KSModalAlertPresentationCoordinator> weakSelf =
        sharedFromThis<KSModalAlertPresentationCoordinator>();
    auto assertion = std::make_shared<SWSimpleAssertion>(
        kHidingAssertionIdentifier, reason, DispatchQueue::main(), [weakSelf](SWSimpleAssertion& ended) {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            // Drops the assertion that has ended, together with entries whose assertion no longer
            // exists.
            std::erase_if(self->_hidingAssertions, [&ended](const std::weak_ptr<SWSimpleAssertion>& held) {
                const auto live = held.lock();
                return !live || live.get() == &ended;
            });
            // Any one assertion ending shows the alerts again.
            self->_setApplicationModalAlertsAllowed(true, false);
        });
    // Held weakly, so the caller owns the assertion and this list does not prolong it.
    _hidingAssertions.push_back(assertion);
    return assertion;
}

bool KSModalAlertPresentationCoordinator::isHidingApplicationModalAlerts() const {
    // Expired entries may stay in the list until some assertion ends, so each is checked for being
    // alive and valid.
    return std::ranges::any_of(_hidingAssertions, [](const std::weak_ptr<SWSimpleAssertion>& held) {
        const auto live = held.lock();
        return live && live->isValid();
    });
}

std::shared_ptr<KSModalAlertPresenter>
KSModalAlertPresentationCoordinator::modalAlertPresenterForApplicationScene(const std::shared_ptr<WKScene>& scene) {
    KS_PARAMETER_ASSERT(scene);
    // A reference into the map: an unknown identifier creates an empty slot, and the assignments
    // below store straight into it.
    auto& presenter = _applicationModalAlertPresenters[scene->identifier()];
    // A presenter of an earlier scene, or one ended with its application's process, is replaced.
    if (presenter && (presenter->scene() != scene || presenter->isInvalidated())) {
        // A scene can come back under the same identifier as a new object. The old presenter is
        // ended before its slot is cleared, so it is not left working for the earlier scene.
        presenter->invalidate();
        presenter = nullptr;
    }
    if (!presenter) {
        presenter = KSModalAlertPresenter::make(sharedFromThis<KSModalAlertPresentationCoordinator>(),
                                                WKSceneManager::sharedInstance(), scene);
    }
    return presenter;
}

void KSModalAlertPresentationCoordinator::addModalAlertPresenterIfNecessary(
    const std::shared_ptr<KSModalAlertPresenter>& presenter) {
    // The insertion fails for a presenter already in the set, so adding one twice announces it
    // once.
    if (!presenter || !_activeModalAlertPresenters.insert(presenter).second)
        return;
    if (presenter->isSystemPresenter())
        _noteKestrineModalAlertStateChanged(true);
}

void KSModalAlertPresentationCoordinator::removeModalAlertPresenter(
    const std::shared_ptr<KSModalAlertPresenter>& presenter) {
    // Removing a presenter that is not active changes nothing, which keeps the showing and hiding
    // notices in pairs.
    if (!presenter || _activeModalAlertPresenters.erase(presenter) == 0)
        return;
    if (presenter->isSystemPresenter())
        _noteKestrineModalAlertStateChanged(false);
}

void KSModalAlertPresentationCoordinator::_noteKestrineModalAlertStateChanged(bool showing) {
    _setNotifyStateThatKestrineIsShowingAMiniAlert(showing);
    if (showing) {
        // One assertion covers the shell's modal alert, so a second system presenter must not
        // become active before the first is removed.
        KS_ASSERT(!_hideApplicationModalAlertsAssertionWhileKSModalAlertsActive,
                  "We shouldn't have an assertion already at this point.");
        _hideApplicationModalAlertsAssertionWhileKSModalAlertsActive =
            hideApplicationModalAlertsForReason(kSystemModalAlertActiveReason);
    } else if (const auto assertion = std::move(_hideApplicationModalAlertsAssertionWhileKSModalAlertsActive)) {
        // The field is emptied before the assertion ends, so code run by its ending finds none
        // held. The local copy keeps it alive until invalidate() returns.
        _hideApplicationModalAlertsAssertionWhileKSModalAlertsActive = nullptr;
        assertion->invalidate();
    }
    // Told last, when the active set, the published state and the assertion field have been
    // updated.
    if (const auto delegate = _delegate.lock())
        delegate->modalAlertPresentationCoordinatorDidChangeShowingSystemModalAlert(
            sharedFromThis<KSModalAlertPresentationCoordinator>(), showing);
}

void KSModalAlertPresentationCoordinator::_setApplicationModalAlertsAllowed(bool allowed, bool fenced) {
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    if (!manager)
        return;
    // Hidden with the windows' drawing fence: the applications' alerts go in
    // the frame that brings the shell's own alert.
    const std::shared_ptr<TKDrawingFence> fence = fenced ? TKDrawingFence::synchronizedDrawingFence() : nullptr;
    bool changed = false;
    for (const auto& scene : *manager->externalForegroundApplicationScenes()) {
        const auto& settings = scene->settings();
        // Scenes without settings, or already at the wanted value, get no update. If that is true
        // of all of them, changed stays false and the windows are not fenced either.
        if (!settings || settings->canShowAlerts() == allowed)
            continue;
        changed = true;
        scene->updateSettingsWithTransitionBlock(
            [allowed, fence](WKSMutableSceneSettings& mutableSettings) -> std::shared_ptr<WKSSceneTransitionContext> {
                mutableSettings.setCanShowAlerts(allowed);
                // Without a fence, as when alerts are allowed again, the setting changes with no
                // transition context.
                if (!fence)
                    return nullptr;
                auto context = std::make_shared<WKSSceneTransitionContext>();
                context->setAnimationFence(fence);
                return context;
            });
    }
    // The shell's windows join the fence once, after the scenes have been given it. With three
    // scenes of which one is already hidden, two updates share the fence and the windows are
    // synchronized one time.
    if (changed && fence)
        TKWindowSynchronizeDrawingWithFence(fence);
}

void KSModalAlertPresentationCoordinator::_setNotifyStateThatKestrineIsShowingAMiniAlert(bool showing) {
    const auto center = SystemNotificationCenter::sharedInstance();
    // The state is set before the post, so a listener that reads it on being woken finds the new
    // value.
    center->setState(kShowingAlertItemNotification, showing ? 1 : 0);
    center->post(kShowingAlertItemNotification);
}
