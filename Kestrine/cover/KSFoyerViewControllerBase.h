#pragma once

#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerViewPresenting.h"

#include "sillwork/SWDescriptionProviding.h"

#include "toolkit/TKViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSFoyerAction;
class KSFoyerIsolatingViewController;
class WKDisplayLayoutElement;
class WKSDisplayLayoutElement;

// The options of a registered view.
using KSFoyerRegionOptions = std::uint64_t;
// The view scrolls sideways by itself.
constexpr KSFoyerRegionOptions KSFoyerRegionOptionReservedForHorizontalScrolling = 1;

// The base of every view controller that shows something on the cover: a
// participant that publishes its own appearance, behaviour and presentation,
// and a presenter for the controllers inside it.
//
// A controller that changes what it publishes asks for a rebuild
// (rebuildAppearance, rebuildBehavior, rebuildEverythingForReason): it
// rebuilds its own record, and when that changed its presenter rebuilds its
// own (which unions its children's), and so on up to the cover's root; the
// first controller whose record does not change ends the climb. Subclasses
// shape the records by overriding the aggregate operations (calling the base
// first). Actions climb the same chain; events come down it.
//
// The base also hides its registered views that collide with the regions of
// others, keeps a display layout element with the scene host while it is
// shown, forwards appearance to its children when it does not let the
// toolkit do it, and can show one child isolated (isolateViewController).
// Main thread only.
class KSFoyerViewControllerBase : public TKViewController,
                                  public SWDescriptionProviding,
                                  public virtual KSFoyerViewPresenting {
public:
    // A class of views (the view the controller loads) and of view
    // controllers (the one to isolate), as a factory.
    using ViewClass = std::function<std::shared_ptr<TKView>(const Rect& frame)>;
    using ViewControllerClass = std::function<std::shared_ptr<TKViewController>()>;
    // Changes the own appearance and answers the animation settings for the change (or none).
    using AppearanceUpdate =
        std::function<std::shared_ptr<const SWAnimationSettings>(KSFoyerAppearance& appearance)>;
    using BehaviorUpdate = std::function<void(KSFoyerBehavior& behavior)>;

    KSFoyerViewControllerBase();
    ~KSFoyerViewControllerBase() override;

    // --- Class-level answers (subclasses override)
    // KSFoyerViewBase.
    virtual ViewClass viewClass() const;
    // The controller to isolate when the view loads; none in the base.
    virtual ViewControllerClass isolationViewControllerClass() const { return {}; }
    // The identifier of the display layout element kept while the controller is shown; none in the base.
    virtual std::optional<std::string> displayLayoutElementIdentifier() const { return std::nullopt; }

    // --- The published records
    std::shared_ptr<const KSFoyerAppearance> appearance() const;
    std::shared_ptr<const KSFoyerBehavior> behavior() const { return _behavior; }
    // In the window's space; nullptr until the controller is first presented.
    std::shared_ptr<const KSFoyerPresentation> presentation() const { return _presentation; }
    const std::shared_ptr<WKDisplayLayoutElement>& displayLayoutElement() const {
        return _displayLayoutElement;
    }

    // KSFoyerParticipating: the class's name; active from the moment the view
    // starts to appear until it has finished disappearing.
    std::string foyerIdentifier() const override;
    KSFoyerParticipantState participantState() const override;

    // KSFoyerAppearanceProviding, KSFoyerBehaviorProviding, KSFoyerPresentationProviding: the own records.
    std::string appearanceIdentifier() const override;
    KSFoyerBackgroundStyle backgroundStyle() const override;
    std::vector<std::shared_ptr<KSFoyerComponent>> components() const override;
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const override;
    std::shared_ptr<const TKColor> backgroundColor() const override;
    KSFoyerIdleTimerDuration idleTimerDuration() const override;
    KSFoyerIdleTimerMode idleTimerMode() const override;
    KSFoyerIdleWarnMode idleWarnMode() const override;
    KSFoyerScrollingStrategy scrollingStrategy() const override;
    KSFoyerNotificationBehavior notificationBehavior() const override;
    KSFoyerCapability restrictedCapabilities() const override;
    KSFoyerProximityDetectionMode proximityDetectionMode() const override;
    std::shared_ptr<TKCoordinateSpace> presentationCoordinateSpace() const override;
    std::vector<std::shared_ptr<KSFoyerRegion>> presentationRegions() const override;

    // KSFoyerViewControlling: all 0 in the base.
    std::shared_ptr<KSFoyerViewPresenting> presenter() const override { return _presenterReference.lock(); }
    void setPresenter(const std::shared_ptr<KSFoyerViewPresenting>& presenter) override {
        _presenterReference = presenter;
    }
    std::int64_t presentationStyle() const override { return 0; }
    std::int64_t presentationType() const override { return 0; }
    std::int64_t presentationTransition() const override { return 0; }
    std::int64_t presentationPriority() const override { return 0; }
    std::int64_t presentationAltitude() const override { return 0; }

    // KSFoyerEventHandling: the disappearance events take down the display
    // layout element; non-consumable events go to every child that takes
    // events; the answer is true only for a consumable event that the isolated
    // controller handled.
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>&) const override { return false; }

    // KSFoyerViewPresenting: rebuilds the own record and, when it changed,
    // passes the update to the presenter.
    void updateBehaviorForController(const std::shared_ptr<KSFoyerViewControlling>& controller) override;
    void updateAppearanceForController(const std::shared_ptr<KSFoyerViewControlling>& controller) override;
    void updateAppearanceForControllerWithAnimationSettingsCompletion(
        const std::shared_ptr<KSFoyerViewControlling>& controller,
        std::shared_ptr<const SWAnimationSettings> settings, Completion completion) override;
    std::shared_ptr<const KSFoyerAppearance> activeAppearance() const override;
    std::shared_ptr<const KSFoyerBehavior> activeBehavior() const override;
    std::shared_ptr<const KSFoyerPresentation> externalPresentation() const override;

    // KSFoyerActionHandling: an action from a cover controller that this one
    // does not take (handleActionFromController) goes on to the presenter.
    void handleActionFromSender(const std::shared_ptr<const KSFoyerAction>& action,
                                const std::shared_ptr<KSFoyerParticipating>& sender) override;
    // The hook through which a presenter takes an action of one of its controllers; false in the base.
    virtual bool handleActionFromController(const std::shared_ptr<const KSFoyerAction>& action,
                                            const std::shared_ptr<KSFoyerViewControlling>& controller);

    // --- Publishing
    void rebuildAppearance();
    void rebuildBehavior();
    // The reason goes only into the log.
    virtual void rebuildEverythingForReason(const std::string& reason);
    // `update` may change the own appearance; the presenter then takes the
    // change, with `completion` (see updateAppearanceForController...).
    void updateAppearance(const AppearanceUpdate& update);
    void updateAppearanceCompletion(const AppearanceUpdate& update, Completion completion);
    void updateBehavior(const BehaviorUpdate& update);
    void sendAction(const std::shared_ptr<const KSFoyerAction>& action);
    // Sends the one shared Dismiss action.
    void dismiss();

    // Fill a fresh record from the controller's state; subclasses call the
    // base first. The base unions the isolated controller; the appearance
    // gets the legibility settings of its background style when it has none;
    // the presentation gathers the outside presentation, the regions of the
    // registered views and those of the isolated controller.
    virtual void aggregateAppearance(KSFoyerAppearance& appearance);
    virtual void aggregateBehavior(KSFoyerBehavior& behavior);
    virtual void aggregatePresentation(KSFoyerPresentation& presentation);

    // From the presenter, the presentation of everything shown around the
    // controller: registered views that collide with it are hidden (alpha 0)
    // and shown again (alpha 1) once they no longer do.
    virtual void updateForPresentation(const std::shared_ptr<const KSFoyerPresentation>& presentation);
    // For controllers that run their own transition (presentationTransition
    // 1); the base completes at once.
    virtual void performCustomTransitionToVisibleWithAnimationSettingsCompletion(
        bool visible, const std::shared_ptr<const SWAnimationSettings>& settings, Completion completion);
    // Around a presentation container's transitions: true marks the
    // controller presented at once; false waits for the end of the transition.
    virtual void willTransitionToPresented(bool presented);
    virtual void didTransitionToPresented(bool presented);
    // Whether an appearance update goes further up: the base answers whether
    // its own appearance or presentation changed. A container may fill in
    // the settings.
    virtual bool handleAppearanceUpdateFromControllerAnimationSettings(
        const std::shared_ptr<KSFoyerViewControlling>& controller,
        std::shared_ptr<const SWAnimationSettings>& settings);

    // --- Views that take part in region collisions (held weakly)
    void registerViewForRole(const std::shared_ptr<TKView>& view, KSFoyerRegionRole role);
    // The role must not be None; no view, nothing.
    void registerViewForRoleOptions(const std::shared_ptr<TKView>& view, KSFoyerRegionRole role,
                                    KSFoyerRegionOptions options);
    void unregisterView(const std::shared_ptr<TKView>& view);
    void unregisterAllViews();

    // Level of the view's window, filling the display, layout role 6 (the cover).
    virtual void configureDisplayLayoutElement(WKSDisplayLayoutElement& element);

    // The controller presented the toolkit's own way.
    std::shared_ptr<TKViewController> kitPresentedViewController() const { return presentedViewController(); }
    bool isDisappeared() const { return appearState() == TKViewControllerAppearState::Disappeared; }
    // While a presentation container presents the controller.
    bool isPresentation() const { return _isBeingPresented; }

    // --- Isolation: one child shown through its own container, once the view has loaded.
    const std::shared_ptr<KSFoyerViewControllerBase>& isolatedViewController() const {
        return _isolatedViewController;
    }
    const std::shared_ptr<KSFoyerIsolatingViewController>& isolatingViewController() const {
        return _isolatingViewController;
    }
    bool isIsolatingContent() const;
    // A cover controller is isolated itself; any other view controller is
    // wrapped in a new plain cover controller first.
    void isolateViewController(const std::shared_ptr<TKViewController>& viewController);
    // While content is isolated and the controller has not disappeared: the
    // isolated content and this controller redraw together.
    void synchronizeDrawingWithIsolatedContent();

    // --- TKViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    // The controller's records for its own description body.
    void appendRecordsToDescription(SWDescriptionBuilder& builder) const;
    // The presenter, else the parent or the presenting controller when it presents cover controllers.
    std::shared_ptr<KSFoyerViewPresenting> _presenter() const;

private:
    bool _rebuildAppearance();
    bool _rebuildBehavior();
    bool _rebuildPresentation();
    void _rebuildDisposition();
    bool _presentationParticipant() const;
    void _layoutIfNeededForPresentation();
    std::vector<std::shared_ptr<KSFoyerRegion>> _regionsForView(const std::shared_ptr<TKView>& view) const;
    std::vector<std::shared_ptr<TKView>> _registeredViews() const;
    KSFoyerAppearance& _ownAppearance() const;
    std::shared_ptr<KSFoyerViewControllerBase> _self();
    // Begins the children's appearance transition towards `beginToVisible`,
    // or, without it, ends the one begun; only when the toolkit does not.
    void _forwardAppearanceToChildren(std::optional<bool> beginToVisible, bool animated);
    void _deactivateDisplayLayoutElement();

    mutable std::shared_ptr<KSFoyerAppearance> _appearance;
    std::shared_ptr<KSFoyerBehavior> _behavior;
    std::shared_ptr<KSFoyerPresentation> _presentation;
    std::shared_ptr<WKDisplayLayoutElement> _displayLayoutElement;
    std::shared_ptr<KSFoyerIsolatingViewController> _isolatingViewController;
    std::shared_ptr<KSFoyerViewControllerBase> _isolatedViewController;
    std::optional<std::vector<std::weak_ptr<TKView>>> _regionProviders;
    bool _forcingLayoutForPresentation = false;
    bool _isBeingPresented = false;
    std::weak_ptr<KSFoyerViewPresenting> _presenterReference;
};
