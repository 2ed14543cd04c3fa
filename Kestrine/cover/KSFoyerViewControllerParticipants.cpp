/*
 * Connects the controller to the parties around it: outside observers, handlers and providers, the
 * idle timer, and the child controllers that send actions or ask for a rebuild. Outside parties
 * are held weakly, and handlers and providers count only while their participant state is Active.
 * A change in a provider or child ends in updateActiveBehaviorsForReason or
 * updateActiveAppearanceForReason, usually with that party's identifier in the reason. Actions
 * enter through handleActionFromSender, which drops them unless this controller is itself an
 * active participant.
 */
#include "cover/KSFoyerViewController.h"

#include "cover/KSFoyerAction.h"
#include "cover/KSFoyerIdleTimerEventPublisher.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerView.h"

#include "base/KSLog.h"
#include "lock/KSLockScreenActionContext.h"
#include "lock/KSLockScreenUnlockRequest.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKWindow.h"

#include <fmt/format.h>

namespace {

// The weak tables of outside parties: a party that has gone drops out, and
// one already there is not added again.
template <class Party> void addParty(std::vector<std::weak_ptr<Party>>& table, const std::shared_ptr<Party>& party) {
    // Erasing before appending moves a party that registers again to the end: adding A to [A, B]
    // gives [B, A]. A null party only clears out expired entries.
    std::erase_if(table, [&](const auto& held) { return held.expired() || held.lock() == party; });
    if (party) {
        table.push_back(party);
    }
}

template <class Party>
void removeParty(std::vector<std::weak_ptr<Party>>& table, const std::shared_ptr<Party>& party) {
    std::erase_if(table, [&](const auto& held) { return held.expired() || held.lock() == party; });
}

// Takes strong references to the live parties before the caller uses them. A party that
// unregisters itself or another during a callback therefore changes the table but not the list
// being walked, and none is destroyed midway.
template <class Party> std::vector<std::shared_ptr<Party>> liveParties(const std::vector<std::weak_ptr<Party>>& table) {
    std::vector<std::shared_ptr<Party>> parties;
    for (const auto& held : table) {
        if (auto party = held.lock()) {
            parties.push_back(std::move(party));
        }
    }
    return parties;
}

bool isActive(const KSFoyerParticipating& participant) {
    return participant.participantState() == KSFoyerParticipantState::Active;
}

} // namespace

// MARK: - Outside parties

void KSFoyerViewController::addObserver(const std::shared_ptr<KSFoyerViewControllerObserver>& observer) {
    addParty(_observers, observer);
}

void KSFoyerViewController::removeObserver(const std::shared_ptr<KSFoyerViewControllerObserver>& observer) {
    removeParty(_observers, observer);
}

void KSFoyerViewController::registerExternalEventHandler(const std::shared_ptr<KSFoyerExternalEventHandling>& handler) {
    addParty(_externalEventHandlers, handler);
}

void KSFoyerViewController::unregisterExternalEventHandler(const std::shared_ptr<KSFoyerExternalEventHandling>& handler) {
    removeParty(_externalEventHandlers, handler);
}

void KSFoyerViewController::registerExternalBehaviorProvider(
    const std::shared_ptr<KSFoyerExternalBehaviorProviding>& provider) {
    addParty(_externalBehaviorProviders, provider);
    // Registering counts as a change. The provider has to be in the table first, or the rebuild
    // would miss it.
    externalBehaviorProviderBehaviorChanged(provider);
}

void KSFoyerViewController::externalBehaviorProviderBehaviorChanged(
    const std::shared_ptr<KSFoyerExternalBehaviorProviding>& provider) {
    // The provider's state is not checked, unlike in updateBehaviorForController. A provider that
    // has just gone inactive can thus still prompt a rebuild, in which _unionExternalBehaviors
    // leaves it out.
    if (provider) {
        updateActiveBehaviorsForReason(provider->foyerIdentifier());
    }
}

void KSFoyerViewController::unregisterExternalBehaviorProvider(
    const std::shared_ptr<KSFoyerExternalBehaviorProviding>& provider) {
    // Removal comes first so that the rebuild no longer counts this provider. The caller's pointer
    // keeps it alive long enough for its identifier to serve as the reason.
    removeParty(_externalBehaviorProviders, provider);
    externalBehaviorProviderBehaviorChanged(provider);
}

void KSFoyerViewController::registerExternalPresentationProvider(
    const std::shared_ptr<KSFoyerExternalPresentationProviding>& provider) {
    addParty(_externalPresentationProviders, provider);
    externalPresentationProviderPresentationChanged(provider);
}

void KSFoyerViewController::externalPresentationProviderPresentationChanged(
    const std::shared_ptr<KSFoyerExternalPresentationProviding>& provider) {
    if (!provider) {
        return;
    }
    // The visible page updates its presentation before the appearance is rebuilt. With no visible
    // page the appearance is still rebuilt.
    if (const auto page = visiblePageViewController()) {
        page->updatePresentationAnimated(true);
    }
    updateActiveAppearanceForReason(provider->foyerIdentifier());
}

void KSFoyerViewController::unregisterExternalPresentationProvider(
    const std::shared_ptr<KSFoyerExternalPresentationProviding>& provider) {
    removeParty(_externalPresentationProviders, provider);
    externalPresentationProviderPresentationChanged(provider);
}

void KSFoyerViewController::addIdleTimerDisabledAssertionReason(const std::string& reason) {
    _idleTimerEventPublisher->addDisabledAssertionReason(reason);
}

void KSFoyerViewController::resetIdleTimerForAlert() {
    // Going through the action path applies the same checks as a participant's own reset: this
    // controller must be an active participant and also the active alert.
    handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer), nullptr);
}

void KSFoyerViewController::removeIdleTimerDisabledAssertionReason(const std::string& reason) {
    _idleTimerEventPublisher->removeDisabledAssertionReason(reason);
}

bool KSFoyerViewController::isIdleTimerDisabledForReason(const std::string& reason) const {
    return _idleTimerEventPublisher->isDisabledAssertionActiveForReason(reason);
}

bool KSFoyerViewController::isIdleTimerDisabled() const {
    // Asks about the publisher as a whole, where isIdleTimerDisabledForReason asks about a single
    // reason.
    return !_idleTimerEventPublisher->isEnabled();
}

void KSFoyerViewController::_resetIdleTimerIfTopMost() {
    // While another alert is the active one, a reset request from here is ignored and the idle
    // timer keeps running for that alert.
    if (KSWorkspaceActiveAlert().get() == this) {
        _idleTimerEventPublisher->reset();
    }
}

std::shared_ptr<const KSFoyerPresentation> KSFoyerViewController::externalPresentation() const {
    const auto view = foyerView();
    // The presentation is expressed in the coordinate space of the view's window, so without a
    // view there is nothing to build and callers must expect null.
    if (!view) {
        return nullptr;
    }
    auto presentation = KSFoyerPresentation::presentationWithCoordinateSpace(view->window());
    for (const auto& provider : liveParties(_externalPresentationProviders)) {
        if (isActive(*provider)) {
            presentation->unionPresentation(KSFoyerPresentation::presentationForProvider(provider.get()).get());
        }
    }
    return presentation;
}

// Merges into the caller's behavior in place, in the order the providers were registered.
void KSFoyerViewController::_unionExternalBehaviors(KSFoyerBehavior& behavior) const {
    for (const auto& provider : liveParties(_externalBehaviorProviders)) {
        if (isActive(*provider)) {
            behavior.unionBehavior(provider.get());
        }
    }
}

std::vector<std::shared_ptr<KSFoyerExternalEventHandling>> KSFoyerViewController::_activeExternalEventHandlers() const {
    std::vector<std::shared_ptr<KSFoyerExternalEventHandling>> handlers = liveParties(_externalEventHandlers);
    std::erase_if(handlers, [](const auto& handler) { return !isActive(*handler); });
    return handlers;
}

void KSFoyerViewController::_notifyObserversOfActiveBehavior() {
    // Observers are told whatever their state, as they have no participant check here. They
    // receive _activeBehavior as it stands, so it must be updated before this call.
    for (const auto& observer : liveParties(_observers)) {
        observer->foyerControllerDidChangeActiveBehavior(*this, _activeBehavior);
    }
}

// MARK: - Actions

void KSFoyerViewController::handleActionFromSender(const std::shared_ptr<const KSFoyerAction>& action,
                                                   const std::shared_ptr<KSFoyerParticipating>& sender) {
    if (!action || !isActiveParticipant()) {
        return;
    }
    KSLogFoyer().debug("%@ %@ fromSender: %@", KSFLoggingMethodProem(this), action,
                       sender ? sender->foyerIdentifier() : std::string("(null)"));
    switch (action->type()) {
    // None is the one type whose context is read here: it carries either an unlock request or a
    // plain callback.
    case KSFoyerActionType::None:
        _handleUnlockAction(action);
        break;
    case KSFoyerActionType::Dismiss:
        _handleDismissActionFromSender(sender);
        break;
    case KSFoyerActionType::EmergencyDialer:
        launchEmergencyDialer();
        break;
    case KSFoyerActionType::ResetIdleTimer:
        _resetIdleTimerIfTopMost();
        break;
    case KSFoyerActionType::SignificantUserInteraction:
        // The idle timer is reset before the event goes out. The reset depends on being the active
        // alert, but the event is handled either way.
        _resetIdleTimerIfTopMost();
        handleEventType(KSFoyerEventType::SignificantUserInteraction);
        break;
    }
}

void KSFoyerViewController::_handleUnlockAction(const std::shared_ptr<const KSFoyerAction>& action) {
    const auto context = action->context();
    if (!context) {
        return;
    }
    // An intent of 0 makes no unlock request: the context's own action, if it has one, runs
    // straight away and the context is not stored.
    if (context->intent() == 0) {
        if (context->action()) {
            context->action()();
        }
        return;
    }
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(context->source());
    request->setIntent(context->intent());
    request->setName(context->identifier());
    // Stored before the delegate is asked, so that the completion finds it to compare with even if
    // it runs at once.
    setCustomLockScreenActionContext(context);
    const auto delegate = this->delegate();
    if (!delegate) {
        return;
    }
    const std::weak_ptr<KSFoyerViewController> weakSelf = _self();
    delegate->foyerViewControllerUnlockWithRequestCompletion(*this, request, [weakSelf, context](bool unlocked) {
        const auto self = weakSelf.lock();
        // A failed unlock clears the context only if it is still the current one. If context A
        // fails after B has replaced it, B stays. A successful unlock leaves the context in place.
        if (self && !unlocked && self->_customLockScreenActionContext() == context) {
            self->setCustomLockScreenActionContext(nullptr);
        }
    });
}

void KSFoyerViewController::_handleDismissActionFromSender(const std::shared_ptr<KSFoyerParticipating>& sender) {
    // A null sender, or one that is not a view controller of this family, has nothing to take away
    // and is ignored.
    const auto content = std::dynamic_pointer_cast<KSFoyerViewControllerBase>(sender);
    if (!content) {
        return;
    }
    // A layer sends Dismiss once it has taken its own content away.
    if (_bottomPresentationController && content == _bottomPresentationController) {
        _setBottomPresentationControllerVisibility(false);
    } else if (content == _modalPresentationController) {
        _setModalPresentationControllerVisibility(false);
    } else if (std::dynamic_pointer_cast<KSFoyerPageViewController>(content)) {
        // A page is not taken away like other content; dismissing it scrolls back to the main page
        // instead.
        if (const auto view = foyerView()) {
            view->scrollToPageAtIndexAnimatedWithCompletion(_indexOfMainPage(), true, nullptr);
        }
    } else {
        // Nothing here says which presenter holds the content, so each is asked in turn, the
        // bottom one only if it exists.
        _mainPageViewController->dismissContentViewControllerAnimated(content, true);
        _modalPresentationController->dismissContentViewControllerAnimated(content, true);
        if (_bottomPresentationController) {
            _bottomPresentationController->dismissContentViewControllerAnimated(content, true);
        }
    }
}

// MARK: - The presenter role

void KSFoyerViewController::updateBehaviorForController(const std::shared_ptr<KSFoyerViewControlling>& controller) {
    if (!controller) {
        return;
    }
    KSLogFoyer().debug("%@ Updating behavior for: %@...", KSFLoggingMethodProem(this), controller->foyerIdentifier());
    if (!isActive(*controller)) {
        KSLogFoyer().debug("%@ Ignoring update from inactive participant.", KSFLoggingMethodProem(this));
        return;
    }
    updateActiveBehaviorsForReason(controller->foyerIdentifier());
}

void KSFoyerViewController::updateAppearanceForController(const std::shared_ptr<KSFoyerViewControlling>& controller) {
    updateAppearanceForControllerWithAnimationSettingsCompletion(controller, nullptr, nullptr);
}

// Rebuilds the appearance inside an animation on behalf of a child controller. The completion runs
// at once if a transition is under way and otherwise when the animation finishes; it does not run
// for a null or inactive controller.
void KSFoyerViewController::updateAppearanceForControllerWithAnimationSettingsCompletion(
    const std::shared_ptr<KSFoyerViewControlling>& controller, std::shared_ptr<const SWAnimationSettings> settings,
    KSFoyerViewPresenting::Completion completion) {
    if (!controller) {
        return;
    }
    KSLogFoyer().debug("%@ Updating appearance for: %@...", KSFLoggingMethodProem(this), controller->foyerIdentifier());
    const auto object = std::dynamic_pointer_cast<Object>(controller);
    // The address tells apart two controllers of the same class. The reason is built as text up
    // front so that the rebuild closure need not hold the controller.
    const std::string reason =
        fmt::format("{}:{}", object ? object->className() : controller->foyerIdentifier(),
                    static_cast<const void*>(controller.get()));
    if (!isActive(*controller)) {
        KSLogFoyer().debug("%@ Ignoring update from inactive participant.", KSFLoggingMethodProem(this));
        return;
    }
    // No rebuild is made during a transition, but the completion still runs so that the caller is
    // not left waiting.
    if (isTransitioning()) {
        if (completion) {
            completion();
        }
        return;
    }
    const std::weak_ptr<KSFoyerViewController> weakSelf = _self();
    // The weak reference keeps a queued animation from extending this controller's life; if it has
    // gone, the rebuild is skipped.
    auto rebuild = [weakSelf, reason] {
        if (const auto self = weakSelf.lock()) {
            self->updateActiveAppearanceForReason(reason);
        }
    };
    // Adapts the animation's completion to one without arguments. The flag is dropped, so the
    // caller is called back whether or not the animation ran to its end.
    auto finished = [completion = std::move(completion)](bool) {
        if (completion) {
            completion();
        }
    };
    // Explicit settings, or a call from outside an animation block, start an animation of their
    // own. A call inside a block with null settings joins the running animation, so the rebuild
    // moves in step with it.
    if (!TKViewAnimation::isInAnimationBlock() || settings) {
        SWUIAnimationFactory::animateWithSettingsActionsCompletion(std::move(settings), rebuild, finished);
    } else {
        SWUIAnimationFactory::addAlongsideAnimationsCompletion(rebuild, finished);
    }
}

void KSFoyerViewController::setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>&) {
    // The settings are not read here; the call serves as a signal to rebuild the appearance.
    updateActiveAppearanceForReason("setLegibilitySettings");
}
