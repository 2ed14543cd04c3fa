#pragma once

#include "cover/KSFoyerViewControllerBase.h"

#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class SWBlockSentinel;

// A cover container that shows a changing stack of content controllers over
// its own view and unions what they publish into its own records.
//
// Every controller asked to be presented joins one content list, sorted by
// presentation priority (highest first; among equals the most recent first).
// Only a front part of it is shown (the active controllers, each a child of
// the container): the controllers up to and including the first of
// presentation type 2, which covers everything behind it. Covered
// controllers stay listed, still hear the events that are not consumable and
// still restrict what they restrict, and come forward when the covering one
// is dismissed. A controller of presentation transition 1 runs its own
// transition in and out; the others fade.
//
// When the controller it isolates is itself a presentation container, every
// content operation is passed to that one. Main thread only.
class KSFoyerPresentationViewController : public KSFoyerViewControllerBase {
public:
    using ContentViewControllers = std::vector<std::shared_ptr<KSFoyerViewControllerBase>>;

    KSFoyerPresentationViewController() = default;

    // Presenting a controller already listed, or dismissing one that is not,
    // completes at once. Content presented before the view loads is shown
    // (without animation) when it loads.
    void
    presentContentViewControllerAnimated(const std::shared_ptr<KSFoyerViewControllerBase>& viewController,
                                         bool animated);
    // No controller, nothing (the completion is not called).
    void presentContentViewControllerAnimatedCompletion(
        const std::shared_ptr<KSFoyerViewControllerBase>& viewController, bool animated,
        Completion completion);
    void presentContentViewControllersAnimatedCompletion(const ContentViewControllers& viewControllers,
                                                         bool animated, Completion completion);
    void
    dismissContentViewControllerAnimated(const std::shared_ptr<KSFoyerViewControllerBase>& viewController,
                                         bool animated);
    void dismissContentViewControllerAnimatedCompletion(
        const std::shared_ptr<KSFoyerViewControllerBase>& viewController, bool animated,
        Completion completion);
    void dismissContentViewControllersAnimatedCompletion(const ContentViewControllers& viewControllers,
                                                         bool animated, Completion completion);
    // Dismisses all content, then asks the presenter to dismiss the container itself.
    void dismissPresentationAnimated(bool animated);
    void dismissPresentationAnimatedCompletion(bool animated, Completion completion);
    // Hands the presentation to every active controller again.
    void updatePresentationAnimated(bool animated);

    // Front first.
    ContentViewControllers contentViewControllers() const;
    // The active controllers, front first.
    ContentViewControllers presentedViewControllers() const;
    bool hasContent() const { return !contentViewControllers().empty(); }
    bool isPresentingContent() const { return !presentedViewControllers().empty(); }
    // While the transitions of a content update are running.
    bool isTransitioning() const { return _transitioning != 0; }
    const std::shared_ptr<KSFoyerPresentationViewController>& isolatedPresentationViewController() const {
        return _isolatedPresentationViewController;
    }

    // Active while it presents content or its transitions run, and the base is active.
    KSFoyerParticipantState participantState() const override;
    // Consumable events go to the active controllers, front first, until one
    // handles them; the others also reach the covered controllers.
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>& event) const override;
    // The active controllers' records, front first; the behaviour also takes
    // the restrictions of the covered controllers.
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    void aggregatePresentation(KSFoyerPresentation& presentation) override;
    void rebuildEverythingForReason(const std::string& reason) override;
    // false while the container changes its own content; otherwise the active
    // controllers are handed the presentation again.
    bool handleAppearanceUpdateFromControllerAnimationSettings(
        const std::shared_ptr<KSFoyerViewControlling>& controller,
        std::shared_ptr<const SWAnimationSettings>& settings) override;

    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    // What the transitions of one content update share; the sentinel that
    // counts their ends travels beside it, so that a transition that never
    // ends gives it up.
    struct ContentUpdate {
        std::shared_ptr<const SWAnimationSettings> dismissalSettings;
        std::shared_ptr<const SWAnimationSettings> presentationSettings;
        std::shared_ptr<const SWAnimationSettings> reflowSettings;
        std::multiset<std::string> pendingSignals;
        Completion completion;
    };

    void _updateContentViewControllersAnimatedCompletion(bool animated, Completion completion);
    void _dismissContentViewController(const std::shared_ptr<KSFoyerViewControllerBase>& viewController,
                                       const std::shared_ptr<ContentUpdate>& update,
                                       const std::shared_ptr<SWBlockSentinel>& sentinel);
    void _presentContentViewController(const std::shared_ptr<KSFoyerViewControllerBase>& viewController,
                                       const std::shared_ptr<KSFoyerPresentation>& presentation,
                                       const std::shared_ptr<ContentUpdate>& update,
                                       const std::shared_ptr<SWBlockSentinel>& sentinel);
    void _contentUpdateDidSignal(ContentUpdate& update, const Value& name, bool complete, bool failed);
    void _reflowPresentationWithAnimationSettings(const std::shared_ptr<const SWAnimationSettings>& settings);
    void _updatePresentationForViewControllerPresentationAnimationSettings(
        const std::shared_ptr<KSFoyerViewControllerBase>& viewController,
        const std::shared_ptr<KSFoyerPresentation>& presentation,
        const std::shared_ptr<const SWAnimationSettings>& settings);
    // A fresh presentation of the container's own regions.
    std::shared_ptr<KSFoyerPresentation> _aggregationPresentation();
    bool _isActive(const std::shared_ptr<KSFoyerViewControllerBase>& viewController) const;

    std::uint64_t _mutatingPresentation = 0;
    std::uint64_t _transitioning = 0;
    ContentViewControllers _contentViewControllers;
    ContentViewControllers _activeContentViewControllers;
    std::shared_ptr<KSFoyerPresentationViewController> _isolatedPresentationViewController;
};
