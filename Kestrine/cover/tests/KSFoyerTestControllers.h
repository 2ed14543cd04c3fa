/*
 * Provides test doubles for the cover's view controllers and for an outside behaviour, with
 * answers in public fields that a test sets and with records of what reached them. Most recording
 * overrides also call their base class, so the real aggregation and presentation code still runs.
 * Timing is under control: the root runs appearance completions at once, while a custom content
 * transition stays pending until the test runs its stored completion. The free functions put such
 * controllers into a shown window.
 */
#pragma once

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerPresentation.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerViewControllerBase.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"
#include "workspace/KSFoyerExternalBehaviorProviding.h"

#include "sillwork/SWAnimationSettings.h"

#include "toolkit/TKWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Cover content whose published answers a test sets, and which records what
// reaches it.
class TestContentViewController : public KSFoyerViewControllerBase {
public:
    explicit TestContentViewController(std::string name = "content") : name(std::move(name)) {}

    std::string appearanceIdentifier() const override { return name; }
    std::int64_t presentationType() const override { return type; }
    std::int64_t presentationPriority() const override { return priority; }
    std::int64_t presentationTransition() const override { return transition; }

    void aggregateBehavior(KSFoyerBehavior& behavior) override {
        KSFoyerViewControllerBase::aggregateBehavior(behavior);
        // The base goes first and the test's values on top. Restrictions are added to those
        // already there, while the idle timer mode is set outright, even when it is the default
        // Inherit.
        behavior.addRestrictedCapabilities(restricted);
        behavior.setIdleTimerMode(idleTimerMode);
    }
    // The style first, so that the base gives it its legibility settings.
    void aggregateAppearance(KSFoyerAppearance& appearance) override {
        appearance.setBackgroundStyle(style);
        KSFoyerViewControllerBase::aggregateAppearance(appearance);
    }

    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override {
        // The base's answer is dropped, and the event is recorded whatever the result. With
        // handlesButtons true, an event that is not consumable still returns false.
        KSFoyerViewControllerBase::handleEvent(event);
        events.emplace_back(KSFoyerEventTypeDescription(event->type()));
        return handlesButtons && event->isConsumable();
    }
    // Only a question about a future event: it records nothing and, unlike handleEvent, does not
    // look at whether the event is consumable.
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>&) const override {
        return handlesButtons;
    }

    void updateForPresentation(const std::shared_ptr<const KSFoyerPresentation>& presentation) override {
        // A copy, taken before the base sees the presentation, so each entry keeps the state at
        // its own call even if the object changes later. The presentation must not be null.
        presentations.push_back(presentation->copy());
        KSFoyerViewControllerBase::updateForPresentation(presentation);
    }

    void performCustomTransitionToVisibleWithAnimationSettingsCompletion(
        bool visible, const std::shared_ptr<const SWAnimationSettings>&, Completion completion) override {
        // The base is not called and nothing finishes by itself: the transition lasts until the
        // test runs pendingCustomTransition. A second transition before that replaces the first
        // completion, which is then never run.
        customTransitions.push_back(visible);
        pendingCustomTransition = std::move(completion);
    }

    std::string name;
    // These are read whenever the cover asks. Assigning one notifies nobody, so a test that
    // changes a value after presenting has to request the update itself.
    std::int64_t type = 0;
    std::int64_t priority = 0;
    std::int64_t transition = 0;
    KSFoyerCapability restricted = 0;
    KSFoyerIdleTimerMode idleTimerMode = KSFoyerIdleTimerMode::Inherit;
    KSFoyerBackgroundStyle style = KSFoyerBackgroundStyle::Inherit;
    bool handlesButtons = false;

    std::vector<std::string> events;
    std::vector<std::shared_ptr<KSFoyerPresentation>> presentations;
    std::vector<bool> customTransitions;
    Completion pendingCustomTransition;
};

// The top of a presenter chain, as the cover's root is: it records the
// updates and actions that reach it, applies appearance updates at once
// (calling their completions) and takes every action.
class TestRootViewController : public KSFoyerPresentationViewController {
public:
    // Holds strong references, so the action and its sender live at least as long as the entry.
    struct ReceivedAction {
        std::shared_ptr<const KSFoyerAction> action;
        std::shared_ptr<KSFoyerParticipating> sender;
    };

    void updateBehaviorForController(const std::shared_ptr<KSFoyerViewControlling>& controller) override {
        ++behaviorUpdates;
        KSFoyerPresentationViewController::updateBehaviorForController(controller);
    }
    void updateAppearanceForControllerWithAnimationSettingsCompletion(
        const std::shared_ptr<KSFoyerViewControlling>& controller,
        std::shared_ptr<const SWAnimationSettings> settings, Completion completion) override {
        ++appearanceUpdates;
        lastAppearanceSettings = settings;
        // The base gets no completion, because this override runs it itself once the base has
        // returned; passing it on as well could run it twice. An empty completion is allowed.
        KSFoyerPresentationViewController::updateAppearanceForControllerWithAnimationSettingsCompletion(
            controller, settings, nullptr);
        if (completion) {
            completion();
        }
    }
    void handleActionFromSender(const std::shared_ptr<const KSFoyerAction>& action,
                                const std::shared_ptr<KSFoyerParticipating>& sender) override {
        // The action stops here: it is not given to the base, and the sender gets no answer.
        actions.push_back({action, sender});
    }
    std::shared_ptr<const KSFoyerPresentation> externalPresentation() const override {
        return outsidePresentation;
    }

    int behaviorUpdates = 0;
    int appearanceUpdates = 0;
    std::shared_ptr<const SWAnimationSettings> lastAppearanceSettings;
    std::vector<ReceivedAction> actions;
    // Null until a test assigns one, and externalPresentation() then returns null too.
    std::shared_ptr<KSFoyerPresentation> outsidePresentation;
};

// A shown window whose root view controller is `root`.
inline std::shared_ptr<TKWindow> showInWindow(const std::shared_ptr<TKViewController>& root) {
    auto window = std::make_shared<TKWindow>();
    window->setRootViewController(root);
    window->setHidden(false);
    return window;
}

// Holds a page as the cover's root does: the page's appearance comes only from the test.
class ManualAppearanceParent : public TKViewController {
public:
    // Because of this, adding a page as a child starts no appearance transition; the test has to
    // begin and end it on the page.
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
};

// Shows `page`, presented by `root`, over the whole of a shown `window`, as a child of `parent`.
inline void showPageInWindow(const std::shared_ptr<KSFoyerViewControllerBase>& page,
                             const std::shared_ptr<KSFoyerViewPresenting>& root,
                             const std::shared_ptr<ManualAppearanceParent>& parent,
                             const std::shared_ptr<TKWindow>& window) {
    // The presenter comes first, so that it is already in place when page->view() is asked for
    // further down.
    page->setPresenter(root);
    window->setHidden(false);
    window->addSubview(parent->view());
    // The usual containment order: the child is added before its view, and is told that it has
    // moved only once the view is in place.
    parent->addChildViewController(page);
    parent->view()->addSubview(page->view());
    page->didMoveToParentViewController(parent);
    // Sized from the window, since the parent's own view is given no frame here.
    page->view()->setFrame(window->bounds());
}

// An outside party that restricts what a test says while it is active.
class OutsideBehavior : public Object, public KSFoyerExternalBehaviorProviding {
public:
    std::string foyerIdentifier() const override { return "OutsideBehavior"; }
    // It is active from the start and has no switch. All the modes below are Inherit, so the
    // restricted capabilities are the only thing it can impose.
    KSFoyerParticipantState participantState() const override { return KSFoyerParticipantState::Active; }
    KSFoyerIdleTimerDuration idleTimerDuration() const override { return KSFoyerIdleTimerDuration::Inherit; }
    KSFoyerIdleTimerMode idleTimerMode() const override { return KSFoyerIdleTimerMode::Inherit; }
    KSFoyerIdleWarnMode idleWarnMode() const override { return KSFoyerIdleWarnMode::Inherit; }
    KSFoyerScrollingStrategy scrollingStrategy() const override { return KSFoyerScrollingStrategy::Inherit; }
    KSFoyerNotificationBehavior notificationBehavior() const override { return KSFoyerNotificationBehavior::Inherit; }
    KSFoyerCapability restrictedCapabilities() const override { return restricted; }
    KSFoyerProximityDetectionMode proximityDetectionMode() const override {
        return KSFoyerProximityDetectionMode::Inherit;
    }
    KSFoyerCapability restricted = 0;
};
