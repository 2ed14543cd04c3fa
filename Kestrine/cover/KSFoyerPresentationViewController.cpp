/*
 * Keeps content controllers ordered by falling priority and shows the front part of the list, down
 * to the first one that covers what lies behind. Presenting and dismissing edit that list; one
 * update then compares it with what is active, runs the transitions and awaits them on a sentinel.
 * The active controllers are laid out front to back against one shared presentation that grows
 * with the regions of each. A count of running changes keeps children's reports from starting
 * layouts of their own. Content calls go to an isolated controller of the same class if there is
 * one.
 */
#include "cover/KSFoyerPresentationViewController.h"

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerPresentation.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "base/KSLog.h"
#include "base/KSStateDescriptions.h"

#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWBlockSentinel.h"
#include "sillwork/SWChildViewControllers.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWUIAnimationFactory.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

#include <algorithm>

namespace {

// A content controller that covers everything behind it.
constexpr std::int64_t kCoveringPresentationType = 2;
// A content controller that runs its own transition.
constexpr std::int64_t kCustomPresentationTransition = 1;

constexpr TimeInterval kTransitionDuration = 0.4;
constexpr TimeInterval kReflowDuration = 0.35;

std::shared_ptr<const SWAnimationSettings> settingsWithCurve(TimeInterval duration,
                                                             SWTimingFunctionName curve) {
    return SWAnimationSettings::settingsWithDurationTimingFunction(duration,
                                                                   SWTimingFunction::functionWithName(curve));
}

const char* yesOrNo(bool value) {
    return value ? "YES" : "NO";
}

bool contains(const KSFoyerPresentationViewController::ContentViewControllers& controllers,
              const std::shared_ptr<KSFoyerViewControllerBase>& controller) {
    return std::find(controllers.begin(), controllers.end(), controller) != controllers.end();
}

// The controllers of `from` that are not in `without`, in the order of `from`.
KSFoyerPresentationViewController::ContentViewControllers
difference(const KSFoyerPresentationViewController::ContentViewControllers& from,
           const KSFoyerPresentationViewController::ContentViewControllers& without) {
    KSFoyerPresentationViewController::ContentViewControllers result;
    // With A, B, C in from and only B in without, the result is A, C. The update calls it both
    // ways round to learn who comes and who goes.
    std::copy_if(from.begin(), from.end(), std::back_inserter(result),
                 [&](const auto& controller) { return !contains(without, controller); });
    return result;
}

template <class Strings> std::string joined(const Strings& names, std::string_view separator) {
    std::string text;
    for (const std::string& name : names) {
        text += text.empty() ? "" : separator;
        text += name;
    }
    return text;
}

} // namespace

// --- Content operations

void KSFoyerPresentationViewController::presentContentViewControllerAnimated(
    const std::shared_ptr<KSFoyerViewControllerBase>& viewController, bool animated) {
    presentContentViewControllerAnimatedCompletion(viewController, animated, nullptr);
}

void KSFoyerPresentationViewController::presentContentViewControllerAnimatedCompletion(
    const std::shared_ptr<KSFoyerViewControllerBase>& viewController, bool animated, Completion completion) {
    if (viewController) {
        presentContentViewControllersAnimatedCompletion({viewController}, animated, std::move(completion));
    }
}

void KSFoyerPresentationViewController::presentContentViewControllersAnimatedCompletion(
    const ContentViewControllers& viewControllers, bool animated, Completion completion) {
    // The isolated controller keeps its own list and runs its own update, completion included, so
    // the list here stays untouched once it exists.
    if (_isolatedPresentationViewController) {
        _isolatedPresentationViewController->presentContentViewControllersAnimatedCompletion(
            viewControllers, animated, std::move(completion));
        return;
    }
    bool added = false;
    for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : viewControllers) {
        // A controller already in the list, or given twice in one call, is skipped, so presenting
        // it again does not move it ahead of its equals.
        if (!viewController || contains(_contentViewControllers, viewController)) {
            continue;
        }
        KSLogFoyer().debug("%{public}@: Adding content view controller %@ (animated: %{public}@)",
                           className(), viewController, yesOrNo(animated));
        // New content goes in at the front and the sort below is stable, so among equals the
        // latest leads. With A at priority 10 and B at 5, adding C at 5 gives C, A, B, which sorts
        // to A, C, B.
        _contentViewControllers.insert(_contentViewControllers.begin(), viewController);
        // Done even for a controller that may stay covered, since aggregateBehavior asks every
        // controller in the list for its restricted capabilities.
        viewController->rebuildBehavior();
        added = true;
    }
    if (!added) {
        if (completion) {
            completion();
        }
        return;
    }
    std::stable_sort(
        _contentViewControllers.begin(), _contentViewControllers.end(),
        [](const auto& a, const auto& b) { return a->presentationPriority() > b->presentationPriority(); });
    _updateContentViewControllersAnimatedCompletion(animated, std::move(completion));
}

void KSFoyerPresentationViewController::dismissContentViewControllerAnimated(
    const std::shared_ptr<KSFoyerViewControllerBase>& viewController, bool animated) {
    dismissContentViewControllerAnimatedCompletion(viewController, animated, nullptr);
}

void KSFoyerPresentationViewController::dismissContentViewControllerAnimatedCompletion(
    const std::shared_ptr<KSFoyerViewControllerBase>& viewController, bool animated, Completion completion) {
    if (viewController) {
        dismissContentViewControllersAnimatedCompletion({viewController}, animated, std::move(completion));
    }
}

void KSFoyerPresentationViewController::dismissContentViewControllersAnimatedCompletion(
    const ContentViewControllers& viewControllers, bool animated, Completion completion) {
    if (_isolatedPresentationViewController) {
        _isolatedPresentationViewController->dismissContentViewControllersAnimatedCompletion(
            viewControllers, animated, std::move(completion));
        return;
    }
    bool removed = false;
    for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : viewControllers) {
        if (!viewController || !contains(_contentViewControllers, viewController)) {
            continue;
        }
        KSLogFoyer().debug("%{public}@: Removing content view controller %@ (animated: %{public}@)",
                           className(), viewController, yesOrNo(animated));
        std::erase(_contentViewControllers, viewController);
        removed = true;
    }
    if (!removed) {
        if (completion) {
            completion();
        }
        return;
    }
    _updateContentViewControllersAnimatedCompletion(animated, std::move(completion));
}

void KSFoyerPresentationViewController::dismissPresentationAnimated(bool animated) {
    dismissPresentationAnimatedCompletion(animated, nullptr);
}

void KSFoyerPresentationViewController::dismissPresentationAnimatedCompletion(bool animated,
                                                                              Completion completion) {
    if (_isolatedPresentationViewController) {
        _isolatedPresentationViewController->dismissPresentationAnimatedCompletion(animated,
                                                                                   std::move(completion));
        return;
    }
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
    _contentViewControllers.clear();
    const auto self = sharedFromThis<KSFoyerPresentationViewController>();
    // This controller is dismissed only once the content has left, or at once when there was none
    // on screen. The block holds it strongly so that it lives until then.
    _updateContentViewControllersAnimatedCompletion(animated, [self, completion = std::move(completion)] {
        self->dismiss();
        if (completion) {
            completion();
        }
    });
}

void KSFoyerPresentationViewController::updatePresentationAnimated(bool animated) {
    if (_isolatedPresentationViewController) {
        _isolatedPresentationViewController->updatePresentationAnimated(animated);
        return;
    }
    // Null settings mean a change without animation, here and in the updates below.
    _reflowPresentationWithAnimationSettings(
        animated ? SWAnimationSettings::settingsWithDuration(kReflowDuration) : nullptr);
}

KSFoyerPresentationViewController::ContentViewControllers
KSFoyerPresentationViewController::contentViewControllers() const {
    return _isolatedPresentationViewController ? _isolatedPresentationViewController->contentViewControllers()
                                               : _contentViewControllers;
}

KSFoyerPresentationViewController::ContentViewControllers
KSFoyerPresentationViewController::presentedViewControllers() const {
    return _isolatedPresentationViewController
               ? _isolatedPresentationViewController->presentedViewControllers()
               : _activeContentViewControllers;
}

bool KSFoyerPresentationViewController::_isActive(
    const std::shared_ptr<KSFoyerViewControllerBase>& viewController) const {
    return contains(_activeContentViewControllers, viewController);
}

// --- The content update

void KSFoyerPresentationViewController::_updateContentViewControllersAnimatedCompletion(
    bool animated, Completion completion) {
    // The methods that edit the list forward and return while there is an isolated controller, so
    // this update works only on content of its own.
    KS_CONDITION_ASSERT(_isolatedPresentationViewController == nullptr);
    const auto self = sharedFromThis<KSFoyerPresentationViewController>();

    ContentViewControllers active;
    for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : _contentViewControllers) {
        active.push_back(viewController);
        // The covering controller is itself taken in before the loop stops. Presentation types 1,
        // 2, 1 from the front give the first two; a 2 in front gives just that one.
        if (viewController->presentationType() == kCoveringPresentationType) {
            break;
        }
    }
    // If B is active and a covering A comes in front, active is A alone: A is presented and B
    // dismissed. B stays in the content list and is presented again once A is removed.
    const ContentViewControllers toPresent = difference(active, _activeContentViewControllers);
    const ContentViewControllers toDismiss = difference(_activeContentViewControllers, active);
    // Before the view has loaded the active list is left as it was, so the update from viewDidLoad
    // still finds all of it to present. Behavior is refreshed even here, because covered content
    // that came or went can change the restricted capabilities.
    if ((toPresent.empty() && toDismiss.empty()) || !isViewLoaded()) {
        updateBehaviorForController(self);
        if (completion) {
            completion();
        }
        return;
    }

    // While this is above zero, handleAppearanceUpdateFromControllerAnimationSettings turns
    // reports away; otherwise the controllers changed below could each set off a reflow in the
    // middle of the update.
    ++_mutatingPresentation;
    // Counted, not flagged, since a second update can begin while the transitions of the first
    // still run. The sentinel's last signal takes it down again.
    ++_transitioning;
    // Set before any transition starts: the ends of the transitions ask _isActive, and have to see
    // the newest list even if they run at once.
    _activeContentViewControllers = active;

    auto update = std::make_shared<ContentUpdate>();
    update->completion = std::move(completion);
    if (animated) {
        update->dismissalSettings = settingsWithCurve(kTransitionDuration, SWTimingFunctionName::EaseOut);
        update->presentationSettings = settingsWithCurve(kTransitionDuration, SWTimingFunctionName::EaseIn);
        update->reflowSettings = update->presentationSettings;
    } else if (appearState() == TKViewControllerAppearState::Appeared) {
        update->reflowSettings = SWAnimationSettings::settingsWithDuration(kReflowDuration);
    }
    // Content that is not on screen yet has nothing to move from: a cover
    // that comes up with content already in it shows its first frame with
    // what that content covers already gone.
    const auto sentinel = std::make_shared<SWBlockSentinel>(
        toPresent.size() + toDismiss.size() + 1, DispatchQueue::main(),
        [self, update](const SWBlockSentinel::Signal& signal) {
            self->_contentUpdateDidSignal(*update, signal.context, signal.isComplete, signal.isFailed);
        });

    for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : toDismiss) {
        _dismissContentViewController(viewController, update, sentinel);
    }
    const std::shared_ptr<KSFoyerPresentation> presentation = _aggregationPresentation();
    // Front to back, as each controller lays itself out against the regions of those before it and
    // then adds its own.
    for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : active) {
        if (contains(toPresent, viewController)) {
            _presentContentViewController(viewController, presentation, update, sentinel);
        } else {
            // Content that stays moves with the reflow settings, while new content is placed
            // without animation inside its own transition.
            _updatePresentationForViewControllerPresentationAnimationSettings(viewController, presentation,
                                                                              update->reflowSettings);
        }
    }
    _updatePresentationForViewControllerPresentationAnimationSettings(self, presentation,
                                                                      update->reflowSettings);

    // From here on appearance reports count again, so the one update below can speak for the whole
    // change.
    --_mutatingPresentation;
    updateBehaviorForController(self);
    updateAppearanceForControllerWithAnimationSettingsCompletion(
        self,
        animated ? settingsWithCurve(kTransitionDuration, SWTimingFunctionName::EaseInEaseOut) : nullptr,
        nullptr);
    synchronizeDrawingWithIsolatedContent();
    // The sentinel counts each transition plus this call. With one controller coming and two
    // leaving it waits for 4 signals, so the completion cannot run before the set-up above is
    // done, even when the transitions end at once.
    sentinel->signal();
}

void KSFoyerPresentationViewController::_dismissContentViewController(
    const std::shared_ptr<KSFoyerViewControllerBase>& viewController,
    const std::shared_ptr<ContentUpdate>& update, const std::shared_ptr<SWBlockSentinel>& sentinel) {
    KSLogFoyer().debug("%{public}@: Dismissing content view controller %@", className(), viewController);
    // The same name is kept in pendingSignals and sent as the signal's context. What is still
    // pending when the sentinel fails names the transitions that did not finish.
    const Value name("Dismissing: " + viewController->appearanceIdentifier());
    update->pendingSignals.insert(name.stringValue());
    // Told before the presenter is cleared, and when presenting after it is set, so that the
    // controller has its presenter during willTransitionToPresented both ways.
    viewController->willTransitionToPresented(false);
    viewController->setPresenter(nullptr);

    const auto self = sharedFromThis<KSFoyerPresentationViewController>();
    const std::shared_ptr<const SWAnimationSettings> settings = update->dismissalSettings;
    const auto transition = [self, viewController, settings, sentinel,
                             name](const std::function<void()>& detach) {
        // Only the outcome that matches the active list when the transition
        // ends counts: a controller presented again meanwhile stays a child.
        const auto finish = [self, viewController, sentinel, name, detach] {
            if (!self->_isActive(viewController)) {
                detach();
                viewController->didTransitionToPresented(false);
            }
            sentinel->signalWithContext(name);
        };
        // A custom transition runs its own animation and has to call finish: without it the
        // controller is not detached and the sentinel is short of a signal.
        if (viewController->presentationTransition() == kCustomPresentationTransition) {
            viewController->performCustomTransitionToVisibleWithAnimationSettingsCompletion(false, settings,
                                                                                            finish);
            return;
        }
        const std::shared_ptr<TKView> view = viewController->view();
        SWUIAnimationFactory::animateWithSettingsActionsCompletion(
            settings,
            [view] {
                // Interaction is turned off with the fade, so content on its way out takes no more
                // input.
                view->setAlpha(0);
                view->setUserInteractionEnabled(false);
            },
            [self, viewController, view, finish](bool) {
                // Alpha and interaction are put back for the next time the view is shown. If the
                // controller has become active again, the new presentation has already set them
                // and they are left alone.
                if (!self->_isActive(viewController)) {
                    view->setAlpha(1);
                    view->setUserInteractionEnabled(true);
                }
                finish();
            });
    };
    // When the helper reports that it takes up no transition, finish will not come, so the name is
    // signalled here to keep the count whole.
    if (!sw_removeChildViewControllerAnimatedTransitionBlock(self, viewController, settings != nullptr,
                                                             transition)) {
        sentinel->signalWithContext(name);
    }
}

void KSFoyerPresentationViewController::_presentContentViewController(
    const std::shared_ptr<KSFoyerViewControllerBase>& viewController,
    const std::shared_ptr<KSFoyerPresentation>& presentation, const std::shared_ptr<ContentUpdate>& update,
    const std::shared_ptr<SWBlockSentinel>& sentinel) {
    KSLogFoyer().debug("%@: Presenting content view controller %@", className(), viewController);
    const Value name("Presenting: " + viewController->appearanceIdentifier());
    update->pendingSignals.insert(name.stringValue());
    const std::shared_ptr<TKView> containerView = view();
    const std::shared_ptr<TKView> contentView = viewController->view();
    // A dismissal still under way can have left the view at alpha 0 without interaction, so both
    // are reset. Frame and layout are settled without animation, or a surrounding animation would
    // carry them along into the fade.
    TKView::performWithoutAnimation([&] {
        contentView->setFrame(containerView->bounds());
        contentView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
        contentView->setAutoresizesSubviews(true);
        contentView->setUserInteractionEnabled(true);
        contentView->setAlpha(1);
        contentView->layoutIfNeeded();
    });
    viewController->rebuildBehavior();
    const auto self = sharedFromThis<KSFoyerPresentationViewController>();
    viewController->setPresenter(self);
    viewController->willTransitionToPresented(true);

    const std::shared_ptr<const SWAnimationSettings> settings = update->presentationSettings;
    const auto transition = [self, viewController, presentation, settings, sentinel,
                             name](const std::function<void()>& attach) {
        self->view()->addSubview(viewController->view());
        viewController->rebuildAppearance();
        // Null settings put the new content straight where it belongs; only its transition is
        // animated. This call also adds its regions for the controllers behind it.
        self->_updatePresentationForViewControllerPresentationAnimationSettings(viewController, presentation,
                                                                                nullptr);
        // Only the outcome that matches the active list when the transition
        // ends counts: a controller dismissed meanwhile is not presented.
        const auto finish = [self, viewController, sentinel, name, attach] {
            if (self->_isActive(viewController)) {
                attach();
                viewController->didTransitionToPresented(true);
            }
            sentinel->signalWithContext(name);
        };
        if (viewController->presentationTransition() == kCustomPresentationTransition) {
            viewController->performCustomTransitionToVisibleWithAnimationSettingsCompletion(true, settings,
                                                                                            finish);
            return;
        }
        const std::shared_ptr<TKView> view = viewController->view();
        // The start value is set outside any animation so that the fade runs from 0 to 1. The view
        // is already in the container, so it must not be seen at 1 before that.
        TKView::performWithoutAnimation([&] { view->setAlpha(0); });
        SWUIAnimationFactory::animateWithSettingsActionsCompletion(
            settings, [view] { view->setAlpha(1); }, [finish](bool) { finish(); });
    };
    if (!sw_addChildViewControllerAnimatedTransitionBlock(self, viewController, settings != nullptr,
                                                          transition)) {
        sentinel->signalWithContext(name);
    }
}

void KSFoyerPresentationViewController::_contentUpdateDidSignal(ContentUpdate& update, const Value& name,
                                                                bool complete, bool failed) {
    if (failed) {
        RaiseInternalInconsistency("KSFoyerPresentationViewController: content transition completion was not "
                                   "called with missing signals: " +
                                   joined(update.pendingSignals, "; "));
    }
    // Complete comes with the last of the expected signals. The completion is taken out before it
    // is called, so it runs once at most and what it captured is let go after the call.
    if (complete) {
        --_transitioning;
        if (update.completion) {
            std::exchange(update.completion, nullptr)();
        }
    }
    // The closing signal of the update itself carries no name and has nothing to take out of the
    // pending ones.
    if (name.isString()) {
        KSLogFoyer().debug("%{public}@: Got signal: %@", className(), name);
        if (const auto found = update.pendingSignals.find(name.stringValue());
            found != update.pendingSignals.end()) {
            update.pendingSignals.erase(found);
        }
    }
}

// --- Presentation flow

std::shared_ptr<KSFoyerPresentation> KSFoyerPresentationViewController::_aggregationPresentation() {
    auto presentation = KSFoyerPresentation::presentationWithCoordinateSpace(presentationCoordinateSpace());
    presentation->setIdentifier("PresentationAggregation");
    // The base's version is called by name, so this holds only the container's own regions. The
    // override would add the regions of all active content at once, and each controller would then
    // be laid out against its own.
    KSFoyerViewControllerBase::aggregatePresentation(*presentation);
    return presentation;
}

void KSFoyerPresentationViewController::_reflowPresentationWithAnimationSettings(
    const std::shared_ptr<const SWAnimationSettings>& settings) {
    if (isIsolatingContent()) {
        return;
    }
    // Keeps a controller that reports an appearance change during its own layout from starting
    // another reflow inside this one.
    ++_mutatingPresentation;
    const std::shared_ptr<KSFoyerPresentation> presentation = _aggregationPresentation();
    for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : _activeContentViewControllers) {
        _updatePresentationForViewControllerPresentationAnimationSettings(viewController, presentation,
                                                                          settings);
    }
    _updatePresentationForViewControllerPresentationAnimationSettings(
        sharedFromThis<KSFoyerPresentationViewController>(), presentation, settings);
    --_mutatingPresentation;
}

void KSFoyerPresentationViewController::_updatePresentationForViewControllerPresentationAnimationSettings(
    const std::shared_ptr<KSFoyerViewControllerBase>& viewController,
    const std::shared_ptr<KSFoyerPresentation>& presentation,
    const std::shared_ptr<const SWAnimationSettings>& settings) {
    KS_PARAMETER_ASSERT(presentation);
    KS_PARAMETER_ASSERT(viewController);
    if (isIsolatingContent()) {
        return;
    }
    const bool logging = KSLogFoyer().isEnabled(LogLevel::Debug);
    if (logging) {
        KSLogFoyer().debug("%@ updating %@ with %@", className(), viewController->className(),
                           presentation->succinctDescription());
        for (const std::shared_ptr<KSFoyerRegion>& region : presentation->regions()) {
            KSLogFoyer().debug("    %@", region);
        }
    }
    // The controller is updated before its regions are added, so it meets those of the container
    // and of the content in front but not its own. If the container has 2 regions and the front
    // controller adds 3, the second is laid out against 5.
    SWUIAnimationFactory::animateWithSettingsActions(
        settings, [&] { viewController->updateForPresentation(presentation); });
    // The container's own regions have been in the presentation since _aggregationPresentation.
    if (viewController.get() == this) {
        return;
    }
    const std::size_t before = presentation->regions().size();
    presentation->unionPresentation(viewController.get());
    if (logging) {
        const std::vector<std::shared_ptr<KSFoyerRegion>>& regions = presentation->regions();
        KSLogFoyer().debug("%@ aggregated %@ by adding %ld regions", className(), viewController->className(),
                           static_cast<long>(regions.size() - before));
        for (auto region = regions.begin() + static_cast<std::ptrdiff_t>(before); region != regions.end();
             ++region) {
            KSLogFoyer().debug("    %@", *region);
        }
    }
}

// --- Unions and participant answers

void KSFoyerPresentationViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerViewControllerBase::aggregateAppearance(appearance);
    for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : _activeContentViewControllers) {
        appearance.unionAppearance(viewController.get());
    }
}

void KSFoyerPresentationViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerViewControllerBase::aggregateBehavior(behavior);
    for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : _activeContentViewControllers) {
        behavior.unionBehavior(viewController.get());
    }
    // Restricted capabilities come from the whole list, so content that is covered still withholds
    // what it restricts. This is why the update refreshes behavior even when the active list stays
    // the same.
    for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : _contentViewControllers) {
        behavior.addRestrictedCapabilities(viewController->restrictedCapabilities());
    }
}

void KSFoyerPresentationViewController::aggregatePresentation(KSFoyerPresentation& presentation) {
    KSFoyerViewControllerBase::aggregatePresentation(presentation);
    for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : _activeContentViewControllers) {
        presentation.unionPresentation(viewController.get());
    }
}

void KSFoyerPresentationViewController::rebuildEverythingForReason(const std::string& reason) {
    // The children's reports are held back while they rebuild; the count is down again before the
    // base rebuilds, so a report from that step is heard.
    ++_mutatingPresentation;
    for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : _activeContentViewControllers) {
        viewController->rebuildEverythingForReason(reason);
    }
    --_mutatingPresentation;
    KSFoyerViewControllerBase::rebuildEverythingForReason(reason);
}

KSFoyerParticipantState KSFoyerPresentationViewController::participantState() const {
    // Content that is leaving counts through the transition, so the container does not go inactive
    // while its last content is still fading out.
    const bool active = KSFoyerViewControllerBase::participantState() == KSFoyerParticipantState::Active &&
                        (isPresentingContent() || isTransitioning());
    return active ? KSFoyerParticipantState::Active : KSFoyerParticipantState::Inactive;
}

bool KSFoyerPresentationViewController::handleAppearanceUpdateFromControllerAnimationSettings(
    const std::shared_ptr<KSFoyerViewControlling>& controller,
    std::shared_ptr<const SWAnimationSettings>& settings) {
    if (_mutatingPresentation != 0) {
        return false;
    }
    const auto reporter = std::dynamic_pointer_cast<KSFoyerViewControllerBase>(controller);
    // A report from this controller starts no reflow, since a reflow itself ends by updating this
    // controller.
    if (reporter.get() != this && !isIsolatingContent()) {
        KSLogFoyer().debug("%{public}@ reflowing for appearance update from %{public}@", className(),
                           controller ? controller->foyerIdentifier() : std::string("(null)"));
        if (!settings) {
            // The parameter is a reference, so the default reaches the base and the caller too,
            // and the appearance can change with the same timing as the reflow.
            settings = SWAnimationSettings::settingsWithDuration(kReflowDuration);
        }
        _reflowPresentationWithAnimationSettings(settings);
    }
    const bool changed = KSFoyerViewControllerBase::handleAppearanceUpdateFromControllerAnimationSettings(
        controller, settings);
    // A report from active content counts as a change even when the base sees none, since the
    // reflow above may have moved things.
    return changed || _isActive(reporter);
}

// --- Events

bool KSFoyerPresentationViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    const bool handled = KSFoyerViewControllerBase::handleEvent(event);
    if (handled && event->isConsumable()) {
        return true;
    }
    // An event that cannot be consumed also goes to content that is not a child now, such as
    // covered content, so that it does not miss it. No answer can stop such an event, so the
    // result is false.
    if (!event->isConsumable()) {
        const auto self = sharedFromThis<KSFoyerPresentationViewController>();
        ContentViewControllers covered;
        // Collected into a list of its own first, as a handler may present or dismiss content and
        // change _contentViewControllers under the loop.
        std::copy_if(
            _contentViewControllers.begin(), _contentViewControllers.end(), std::back_inserter(covered),
            [&](const auto& viewController) { return viewController->parentViewController() != self; });
        if (!covered.empty()) {
            std::vector<std::string> names;
            for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : covered) {
                names.push_back(viewController->succinctDescription());
            }
            KSLogFoyer().debug(
                "%{public}@ - Sending event %{public}@ to non-active content view controllers: %@",
                className(), event, "[" + joined(names, ", ") + "]");
        }
        for (const std::shared_ptr<KSFoyerViewControllerBase>& viewController : covered) {
            viewController->handleEvent(event);
        }
        return false;
    }
    // A copy again, so that a handler may change the active list. Asked front to back, and the
    // first controller that handles the event keeps it from those behind.
    const ContentViewControllers active = _activeContentViewControllers;
    return std::any_of(active.begin(), active.end(),
                       [&](const auto& viewController) { return viewController->handleEvent(event); });
}

bool KSFoyerPresentationViewController::wouldHandleButtonEvent(
    const std::shared_ptr<const KSFoyerEvent>& event) const {
    return KSFoyerViewControllerBase::wouldHandleButtonEvent(event) ||
           std::any_of(
               _activeContentViewControllers.begin(), _activeContentViewControllers.end(),
               [&](const auto& viewController) { return viewController->wouldHandleButtonEvent(event); });
}

// --- View set-up and layout

void KSFoyerPresentationViewController::viewDidLoad() {
    const std::shared_ptr<TKView> view = viewIfLoaded();
    // Sized before the base sets up, so that content presented from here on starts from
    // full-screen bounds.
    view->setFrame(TKScreen::mainScreen()->bounds());
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    view->setAutoresizesSubviews(true);
    KSFoyerViewControllerBase::viewDidLoad();
    // Read only after the base's viewDidLoad. The cast gives null when there is no isolated
    // controller or it is of another class, and the content is then shown here.
    _isolatedPresentationViewController =
        std::dynamic_pointer_cast<KSFoyerPresentationViewController>(isolatedViewController());
    if (_isolatedPresentationViewController) {
        // Content presented before the view loaded has gathered in this list. It is moved out, not
        // copied, so this controller no longer counts it as its own.
        const ContentViewControllers content = std::exchange(_contentViewControllers, {});
        _isolatedPresentationViewController->presentContentViewControllersAnimatedCompletion(content, false,
                                                                                             nullptr);
    } else {
        _updateContentViewControllersAnimatedCompletion(false, nullptr);
    }
}

void KSFoyerPresentationViewController::viewWillLayoutSubviews() {
    KSFoyerViewControllerBase::viewWillLayoutSubviews();
    const std::shared_ptr<TKView> containerView = viewIfLoaded();
    std::shared_ptr<TKView> below;
    // Goes from the back of the active list to the front and puts each view above the one before.
    // With A, B, C active, B goes above C and then A above B, so A ends on top.
    for (auto viewController = _activeContentViewControllers.rbegin();
         viewController != _activeContentViewControllers.rend(); ++viewController) {
        const std::shared_ptr<TKView> view = (*viewController)->view();
        // A view that has not joined the container, or has left it, cannot serve as the mark for
        // the next one.
        if (view->superview() != containerView) {
            continue;
        }
        view->setFrame(containerView->bounds());
        if (below) {
            containerView->insertSubviewAboveSubview(view, below);
        }
        below = view;
    }
}

// --- Descriptions

SWDescriptionBuilder KSFoyerPresentationViewController::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    if (const std::optional<std::string> identifier = displayLayoutElementIdentifier()) {
        builder.appendStringWithName(*identifier, "layoutID");
    }
    builder.appendBoolWithName(isPresentingContent(), "presentingContent");
    builder.appendBoolWithName(isIsolatingContent(), "isolatingContent");
    return builder;
}

SWDescriptionBuilder KSFoyerPresentationViewController::descriptionBuilderWithMultilinePrefix(
    std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    if (!isPresentingContent() && !isViewLoaded()) {
        return builder;
    }
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendStringWithName(SWDescriptionBuilder::succinctDescriptionForObject(
                                         dynamic_cast<const Object*>(presenter().get())),
                                     "presenter");
        // Reads viewIfLoaded, since view() would load the view just to describe it.
        builder.appendObjectWithNameSkipIfNil(viewIfLoaded(), "view", true);
        builder.appendStringWithName(KSAppearStateDescription(appearState()), "appearState");
        if (isIsolatingContent()) {
            builder.appendObjectWithName(isolatedViewController(), "isolationViewController");
        } else {
            builder.appendArraySectionWithNameSkipIfEmpty(presentedViewControllers(),
                                                          "presentedViewControllers", true);
        }
        appendRecordsToDescription(builder);
    });
    return builder;
}
