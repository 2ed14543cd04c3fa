/*
 * Keeps three records for one view controller, its appearance, behavior and presentation, and
 * passes their changes up a chain of presenters. A rebuild collects a fresh record, compares it
 * with the stored one and tells the presenter only when something differs; the presenter can then
 * do the same with its own. Presentation changes travel with appearance updates. In the other
 * direction, a presentation handed down hides registered views that collide with it. Content can
 * also be isolated behind a container controller, and its records, events and regions are merged
 * with those of this controller.
 */
#include "cover/KSFoyerViewControllerBase.h"

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerIsolatingViewController.h"
#include "cover/KSFoyerPresentation.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerViewBase.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "base/KSLog.h"
#include "base/KSStateDescriptions.h"

#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWChildViewControllers.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWFloat.h"
#include "welkin/WKDisplayLayoutElement.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// The cover sheet's role in the display layout.
constexpr std::int64_t kCoverSheetLayoutRole = 6;

const char* yesOrNo(bool value) {
    return value ? "YES" : "NO";
}

std::string shortDescriptionOf(const Object* object) {
    return SWDescriptionBuilder::succinctDescriptionForObject(object);
}

// Fills the parent's view with the child's, following its size.
void fillView(TKView& parent, const std::shared_ptr<TKView>& child) {
    parent.addSubview(child);
    // The child takes the parent's bounds rather than its frame, because a subview is placed in
    // the parent's own coordinates. For a parent at (20, 40) sized 300 by 500, the child gets the
    // bounds origin, usually (0, 0), and not (20, 40).
    child->setFrame(parent.bounds());
    child->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    child->setAutoresizesSubviews(true);
}

} // namespace

// The behavior record exists from construction on, so the getters below use it without a check.
// The appearance record is made later, on first use, and the presentation record stays null until
// the controller takes part in a presentation.
KSFoyerViewControllerBase::KSFoyerViewControllerBase() : _behavior(KSFoyerBehavior::behavior()) {
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
}

KSFoyerViewControllerBase::~KSFoyerViewControllerBase() {
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
}

// Returns a factory rather than a view; loadView calls it with the main screen's bounds.
KSFoyerViewControllerBase::ViewClass KSFoyerViewControllerBase::viewClass() const {
    return [](const Rect& frame) { return std::make_shared<KSFoyerViewBase>(frame); };
}

KSFoyerAppearance& KSFoyerViewControllerBase::_ownAppearance() const {
    // Named by the controller's short description until the view loads;
    // made on first use, when the controller answers as its own class.
    if (!_appearance) {
        _appearance = KSFoyerAppearance::appearanceWithIdentifier(succinctDescription());
    }
    return *_appearance;
}

// Makes the record if needed, then shares ownership of it. A rebuild that finds a change stores a
// new object, so a caller that keeps this pointer holds the earlier record, while updateAppearance
// edits the current object in place.
std::shared_ptr<const KSFoyerAppearance> KSFoyerViewControllerBase::appearance() const {
    _ownAppearance();
    return _appearance;
}

// Needs a shared_ptr that already owns the controller, so it can't be used from the constructor or
// the destructor.
std::shared_ptr<KSFoyerViewControllerBase> KSFoyerViewControllerBase::_self() {
    return sharedFromThis<KSFoyerViewControllerBase>();
}

// --- Participant answers

std::string KSFoyerViewControllerBase::foyerIdentifier() const {
    return className();
}

// Derived from the appear state on each call and not stored, so there is no second flag to keep in
// step with the view life cycle.
KSFoyerParticipantState KSFoyerViewControllerBase::participantState() const {
    return isDisappeared() ? KSFoyerParticipantState::Inactive : KSFoyerParticipantState::Active;
}

std::string KSFoyerViewControllerBase::appearanceIdentifier() const {
    return _ownAppearance().identifier();
}

KSFoyerBackgroundStyle KSFoyerViewControllerBase::backgroundStyle() const {
    return _ownAppearance().backgroundStyle();
}

std::vector<std::shared_ptr<KSFoyerComponent>> KSFoyerViewControllerBase::components() const {
    return _ownAppearance().components();
}

std::shared_ptr<const TKLegibilitySettings> KSFoyerViewControllerBase::legibilitySettings() const {
    return _ownAppearance().legibilitySettings();
}

std::shared_ptr<const TKColor> KSFoyerViewControllerBase::backgroundColor() const {
    return _ownAppearance().backgroundColor();
}

KSFoyerIdleTimerDuration KSFoyerViewControllerBase::idleTimerDuration() const {
    return _behavior->idleTimerDuration();
}

KSFoyerIdleTimerMode KSFoyerViewControllerBase::idleTimerMode() const {
    return _behavior->idleTimerMode();
}

KSFoyerIdleWarnMode KSFoyerViewControllerBase::idleWarnMode() const {
    return _behavior->idleWarnMode();
}

KSFoyerScrollingStrategy KSFoyerViewControllerBase::scrollingStrategy() const {
    return _behavior->scrollingStrategy();
}

KSFoyerNotificationBehavior KSFoyerViewControllerBase::notificationBehavior() const {
    return _behavior->notificationBehavior();
}

KSFoyerCapability KSFoyerViewControllerBase::restrictedCapabilities() const {
    return _behavior->restrictedCapabilities();
}

KSFoyerProximityDetectionMode KSFoyerViewControllerBase::proximityDetectionMode() const {
    return _behavior->proximityDetectionMode();
}

// Null until _rebuildPresentation has run with the view in a window.
std::shared_ptr<TKCoordinateSpace> KSFoyerViewControllerBase::presentationCoordinateSpace() const {
    return _presentation ? _presentation->coordinateSpace() : nullptr;
}

std::vector<std::shared_ptr<KSFoyerRegion>> KSFoyerViewControllerBase::presentationRegions() const {
    return _presentation ? _presentation->regions() : std::vector<std::shared_ptr<KSFoyerRegion>>();
}

// --- Own records

bool KSFoyerViewControllerBase::_rebuildAppearance() {
    // The fresh record keeps the current identifier, so a difference found by the comparison comes
    // from the aggregated contents and not from a new name.
    auto appearance = KSFoyerAppearance::appearanceWithIdentifier(_ownAppearance().identifier());
    aggregateAppearance(*appearance);
    // Runs before the result is decided and is stored in its own variable, so the presentation is
    // rebuilt even when the appearance has changed too. Placing the call inside the final || would
    // skip it in that case.
    const bool presentationChanged = _rebuildPresentation();
    const bool appearanceChanged = !_ownAppearance().isEqual(*appearance);
    if (appearanceChanged) {
        _appearance = std::move(appearance);
    }
    // True also when only the presentation differs. That is how a moved region reaches the
    // presenter: there is no separate presentation update, so the appearance update has to go out
    // for it.
    return appearanceChanged || presentationChanged;
}

bool KSFoyerViewControllerBase::_rebuildBehavior() {
    // Starts from an empty default and not from the stored record, so a value that no contributor
    // supplies any longer drops out. Edits made through updateBehavior are likewise replaced at
    // the next rebuild unless aggregateBehavior supplies them again.
    auto behavior = KSFoyerBehavior::behavior();
    aggregateBehavior(*behavior);
    if (_behavior->isEqual(*behavior)) {
        return false;
    }
    _behavior = std::move(behavior);
    return true;
}

bool KSFoyerViewControllerBase::_rebuildPresentation() {
    // This check also guarantees a loaded view with a window, which the code below dereferences
    // without testing again.
    if (!_presentationParticipant()) {
        return false;
    }
    const std::shared_ptr<TKCoordinateSpace> window = viewIfLoaded()->window();
    // The window is the coordinate space of the record. When the view has moved to another window,
    // the old regions are measured in the wrong space, so the stored record is replaced instead of
    // being compared.
    if (!_presentation || _presentation->coordinateSpace() != window) {
        _presentation = KSFoyerPresentation::presentationWithCoordinateSpace(window);
        _presentation->setIdentifier(foyerIdentifier());
    }
    std::shared_ptr<KSFoyerPresentation> presentation =
        _presentation->presentationForRole(KSFoyerRegionRole::None);
    // Layout has to settle before the regions are collected, or they would be measured from
    // outdated frames.
    _layoutIfNeededForPresentation();
    aggregatePresentation(*presentation);
    if (presentation->isEqual(*_presentation)) {
        return false;
    }
    _presentation = std::move(presentation);
    return true;
}

// Refreshes the stored records without telling the presenter. The results are dropped on purpose
// of the call in viewDidLoad, where the records are only being filled; rebuildAppearance and
// rebuildBehavior are the ones that publish.
void KSFoyerViewControllerBase::_rebuildDisposition() {
    _rebuildAppearance();
    _rebuildBehavior();
}

// Taking part needs both a reason and a place: the controller is being presented, or is itself a
// presentation controller, and its view is loaded and in a window. viewIfLoaded keeps the question
// from loading the view.
bool KSFoyerViewControllerBase::_presentationParticipant() const {
    const std::shared_ptr<TKView> view = viewIfLoaded();
    return (_isBeingPresented || isKindOf<KSFoyerPresentationViewController>()) && view && view->window();
}

void KSFoyerViewControllerBase::_layoutIfNeededForPresentation() {
    // The flag is read by viewDidLayoutSubviews. Without it, the layout forced here would call
    // rebuildAppearance, which rebuilds the presentation and would come back to this method while
    // the first rebuild is still running.
    _forcingLayoutForPresentation = true;
    viewIfLoaded()->layoutIfNeeded();
    _forcingLayoutForPresentation = false;
}

// --- Aggregation

void KSFoyerViewControllerBase::aggregateAppearance(KSFoyerAppearance& appearance) {
    appearance.unionAppearance(_isolatedViewController.get());
    // The fallback applies only when the union has left no legibility settings, so settings from
    // isolated content win over those derived from the background style. The style may have none
    // to offer, and then the record stays without them.
    if (!appearance.legibilitySettings()) {
        if (auto settings = KSFoyerLegibilitySettingsForBackgroundStyle(appearance.backgroundStyle())) {
            appearance.setLegibilitySettings(std::move(settings));
        }
    }
}

void KSFoyerViewControllerBase::aggregateBehavior(KSFoyerBehavior& behavior) {
    behavior.unionBehavior(_isolatedViewController.get());
}

void KSFoyerViewControllerBase::aggregatePresentation(KSFoyerPresentation& presentation) {
    // The outside presentation goes in first, so the finished record holds regions that don't
    // belong to this controller. Code that walks presentationRegions has to check the provider
    // before it changes a view, as updateForPresentation does.
    presentation.unionPresentation(externalPresentation().get());
    std::vector<std::shared_ptr<KSFoyerRegion>> regions;
    for (const std::shared_ptr<TKView>& view : _registeredViews()) {
        const std::vector<std::shared_ptr<KSFoyerRegion>> viewRegions = _regionsForView(view);
        regions.insert(regions.end(), viewRegions.begin(), viewRegions.end());
    }
    // Isolated regions are asked of the container and not of the isolated controller itself,
    // because the container stands between the two presentations and answers in terms of this
    // side.
    if (_isolatingViewController) {
        const std::vector<std::shared_ptr<KSFoyerRegion>> isolated =
            _isolatingViewController->isolatedPresentationRegions();
        regions.insert(regions.end(), isolated.begin(), isolated.end());
    }
    presentation.addRegions(regions);
}

// --- The presenter chain

std::shared_ptr<KSFoyerViewPresenting> KSFoyerViewControllerBase::_presenter() const {
    // An explicitly set presenter wins, then the parent, then the presenting controller; the last
    // two count only if they implement the presenting interface. The this-> is needed because the
    // variable declared in the condition already hides the method of the same name.
    if (std::shared_ptr<KSFoyerViewPresenting> presenter = this->presenter()) {
        return presenter;
    }
    if (auto parent = std::dynamic_pointer_cast<KSFoyerViewPresenting>(parentViewController())) {
        return parent;
    }
    return std::dynamic_pointer_cast<KSFoyerViewPresenting>(presentingViewController());
}

void KSFoyerViewControllerBase::updateBehaviorForController(
    const std::shared_ptr<KSFoyerViewControlling>& controller) {
    // The update stops here if the child's change makes no difference to the merged record. If it
    // does, the presenter is called with this controller in place of the child, so each link only
    // hears from the one directly below it.
    if (!_rebuildBehavior()) {
        KSLogFoyer().debug("%@: Ignoring behavior update from %@.", className(),
                           controller ? controller->foyerIdentifier() : std::string("(null)"));
        return;
    }
    if (std::shared_ptr<KSFoyerViewPresenting> presenter = _presenter()) {
        presenter->updateBehaviorForController(_self());
    }
}

void KSFoyerViewControllerBase::updateAppearanceForController(
    const std::shared_ptr<KSFoyerViewControlling>& controller) {
    updateAppearanceForControllerWithAnimationSettingsCompletion(controller, nullptr, nullptr);
}

void KSFoyerViewControllerBase::updateAppearanceForControllerWithAnimationSettingsCompletion(
    const std::shared_ptr<KSFoyerViewControlling>& controller,
    std::shared_ptr<const SWAnimationSettings> settings, Completion completion) {
    // The settings are passed by reference, so the handler can replace them before they go on to
    // the presenter. The default handler leaves them alone and reports whether the rebuild changed
    // anything.
    if (!handleAppearanceUpdateFromControllerAnimationSettings(controller, settings)) {
        KSLogFoyer().debug("%@: Ignoring appearance update from %@", className(),
                           controller ? controller->foyerIdentifier() : std::string("(null)"));
        return;
    }
    if (std::shared_ptr<KSFoyerViewPresenting> presenter = _presenter()) {
        presenter->updateAppearanceForControllerWithAnimationSettingsCompletion(_self(), std::move(settings),
                                                                                std::move(completion));
    }
}

bool KSFoyerViewControllerBase::handleAppearanceUpdateFromControllerAnimationSettings(
    const std::shared_ptr<KSFoyerViewControlling>&, std::shared_ptr<const SWAnimationSettings>&) {
    return _rebuildAppearance();
}

// Asks up the chain, and the answer comes from whichever presenter stops forwarding the question.
// Null means there is no presenter, which differs from appearance(), the record of this controller
// alone.
std::shared_ptr<const KSFoyerAppearance> KSFoyerViewControllerBase::activeAppearance() const {
    const std::shared_ptr<KSFoyerViewPresenting> presenter = _presenter();
    return presenter ? presenter->activeAppearance() : nullptr;
}

std::shared_ptr<const KSFoyerBehavior> KSFoyerViewControllerBase::activeBehavior() const {
    const std::shared_ptr<KSFoyerViewPresenting> presenter = _presenter();
    return presenter ? presenter->activeBehavior() : nullptr;
}

std::shared_ptr<const KSFoyerPresentation> KSFoyerViewControllerBase::externalPresentation() const {
    const std::shared_ptr<KSFoyerViewPresenting> presenter = _presenter();
    if (!presenter) {
        return nullptr;
    }
    // Isolated, it takes the outside presentation in its own window.
    const auto isolating = std::dynamic_pointer_cast<KSFoyerViewControllerBase>(presenter);
    // Both halves matter: the presenter must be isolating exactly this controller, and its
    // container must exist. An ordinary child of the same presenter fails the first test and takes
    // the outside presentation unconverted.
    if (isolating && isolating->_isolatedViewController.get() == this &&
        isolating->_isolatingViewController) {
        return isolating->_isolatingViewController->presentationForIsolatedContent(
            presenter->externalPresentation());
    }
    return presenter->externalPresentation();
}

void KSFoyerViewControllerBase::handleActionFromSender(const std::shared_ptr<const KSFoyerAction>& action,
                                                       const std::shared_ptr<KSFoyerParticipating>& sender) {
    const auto controller = std::dynamic_pointer_cast<KSFoyerViewControlling>(sender);
    // Senders that aren't view controllers are dropped. An action that handleActionFromController
    // accepts ends here; otherwise it climbs on with the original sender, unlike record updates,
    // where this controller takes the sender's place.
    if (!controller || handleActionFromController(action, controller)) {
        return;
    }
    if (std::shared_ptr<KSFoyerViewPresenting> presenter = _presenter()) {
        presenter->handleActionFromSender(action, sender);
    }
}

bool KSFoyerViewControllerBase::handleActionFromController(const std::shared_ptr<const KSFoyerAction>&,
                                                           const std::shared_ptr<KSFoyerViewControlling>&) {
    return false;
}

// --- Publishing

void KSFoyerViewControllerBase::rebuildAppearance() {
    // Passing itself as the updating controller sends its own changes down the same path as a
    // child's: rebuild, compare, and tell the presenter only on a difference.
    updateAppearanceForController(_self());
}

void KSFoyerViewControllerBase::rebuildBehavior() {
    updateBehaviorForController(_self());
}

void KSFoyerViewControllerBase::rebuildEverythingForReason(const std::string& reason) {
    KSLogFoyer().debug("%@ reason = %@", KSFLoggingMethodProem(this), reason);
    rebuildAppearance();
    rebuildBehavior();
}

void KSFoyerViewControllerBase::updateAppearance(const AppearanceUpdate& update) {
    updateAppearanceCompletion(update, nullptr);
}

void KSFoyerViewControllerBase::updateAppearanceCompletion(const AppearanceUpdate& update,
                                                           Completion completion) {
    std::shared_ptr<const SWAnimationSettings> settings;
    if (update) {
        // Called for its side effect: it makes the record if there is none, so that the
        // dereference on the next line is valid.
        _ownAppearance();
        settings = update(*_appearance);
    }
    // Unlike rebuildAppearance, this tells the presenter without comparing, even when the update
    // block is null or has changed nothing. The edit lives in the stored record only, so the next
    // rebuild discards it unless aggregateAppearance contributes the same values.
    if (std::shared_ptr<KSFoyerViewPresenting> presenter = _presenter()) {
        presenter->updateAppearanceForControllerWithAnimationSettingsCompletion(_self(), std::move(settings),
                                                                                std::move(completion));
    }
}

void KSFoyerViewControllerBase::updateBehavior(const BehaviorUpdate& update) {
    if (update) {
        update(*_behavior);
    }
    if (std::shared_ptr<KSFoyerViewPresenting> presenter = _presenter()) {
        presenter->updateBehaviorForController(_self());
    }
}

void KSFoyerViewControllerBase::sendAction(const std::shared_ptr<const KSFoyerAction>& action) {
    // The action starts at the presenter, so the handleActionFromController of the sending
    // controller isn't consulted.
    if (std::shared_ptr<KSFoyerViewPresenting> presenter = _presenter()) {
        presenter->handleActionFromSender(action, _self());
    }
}

void KSFoyerViewControllerBase::dismiss() {
    // Built once, on the first dismissal, and then shared by all controllers; it is const, so
    // sharing it can't leak changes from one to another.
    static const std::shared_ptr<const KSFoyerAction> dismissAction =
        KSFoyerAction::actionWithType(KSFoyerActionType::Dismiss);
    sendAction(dismissAction);
}

// --- Collisions

void KSFoyerViewControllerBase::updateForPresentation(
    const std::shared_ptr<const KSFoyerPresentation>& presentation) {
    // Only Content and Overlay regions can hide a view here; regions with other roles are left out
    // of the collision set. The presentation is dereferenced at once and so must not be null.
    std::shared_ptr<KSFoyerPresentation> colliding =
        presentation->presentationForRole(KSFoyerRegionRole::Content);
    colliding->unionPresentation(presentation->presentationForRole(KSFoyerRegionRole::Overlay).get());
    // Brings the region list up to date before it is walked. The result is ignored, so the pass
    // itself sends no update to the presenter.
    _rebuildPresentation();

    const std::vector<std::shared_ptr<TKView>> registered = _registeredViews();
    for (const std::shared_ptr<KSFoyerRegion>& region : presentationRegions()) {
        const auto view = std::dynamic_pointer_cast<TKView>(region->identity());
        const std::shared_ptr<Object> provider = region->provider();
        // Regions merged in from outside or from isolated content have providers that aren't
        // registered here. Skipping them means this controller changes the alpha of views
        // belonging to its own registrations and leaves the rest to their owners.
        if (!view || std::none_of(registered.begin(), registered.end(),
                                  [&](const auto& registeredView) { return registeredView == provider; })) {
            continue;
        }
        // A Content region ignores overlays and yields only to other content, while a region with
        // another role yields to both. With an overlay lying across both, a registered Content
        // view stays visible and a registered Overlay view is hidden.
        const std::shared_ptr<KSFoyerRegion> hit =
            region->role() == KSFoyerRegionRole::Content
                ? colliding->firstRegionIntersectingCoordinateSpaceExcludingRegionsWithRole(
                      view, KSFoyerRegionRole::Overlay)
                : colliding->firstRegionIntersectingCoordinateSpace(view);
        if (hit) {
            KSLogFoyer().debug("View %@ intersects %@.", shortDescriptionOf(view.get()), hit);
        }
        const double alpha = hit ? 0 : 1;
        // Skips views that already have the right alpha, which also keeps the log to real changes.
        // Alpha is forced to 0 or 1: a registered view at 0.5 without a collision goes to 1, so
        // its partial alpha doesn't survive this pass.
        if (SWFloatEqualToFloat(view->alpha(), alpha)) {
            continue;
        }
        view->setAlpha(alpha);
        const std::string identifier = colliding->identifier().value_or("(null)");
        if (hit) {
            KSLogFoyer().debug("Hiding view %@ because it intersects %@ within %@", view, hit, identifier);
        } else {
            KSLogFoyer().debug("Showing view %@ because it doesn't intersect any regions within %@.", view,
                               identifier);
        }
    }
    // The isolated controller runs its own collision pass, with the presentation first converted
    // by the container. Testing the container is enough, since isolateViewController sets both
    // fields together.
    if (_isolatingViewController) {
        _isolatedViewController->updateForPresentation(
            _isolatingViewController->presentationForIsolatedContent(presentation));
    }
    // The alphas may have changed above, and a region's hidden flag is taken from its view's
    // alpha, so the record is rebuilt a second time to match what is now shown.
    _rebuildPresentation();
}

void KSFoyerViewControllerBase::performCustomTransitionToVisibleWithAnimationSettingsCompletion(
    bool, const std::shared_ptr<const SWAnimationSettings>&, Completion completion) {
    // There is no custom transition by default, but the completion still runs, so a caller waiting
    // for the end of the transition can go on.
    if (completion) {
        completion();
    }
}

void KSFoyerViewControllerBase::willTransitionToPresented(bool presented) {
    KSLogFoyer().debug("%@ presented = %@", KSFLoggingMethodProem(this), yesOrNo(presented));
    // Only the start of a presentation sets the flag here. On the way out it stays set until
    // didTransitionToPresented, so the controller keeps taking part in the presentation while it
    // is still moving off.
    if (presented) {
        _isBeingPresented = true;
    }
}

void KSFoyerViewControllerBase::didTransitionToPresented(bool presented) {
    KSLogFoyer().debug("%@ presented = %@", KSFLoggingMethodProem(this), yesOrNo(presented));
    _isBeingPresented = presented;
}

// --- Registered views

void KSFoyerViewControllerBase::registerViewForRole(const std::shared_ptr<TKView>& view,
                                                    KSFoyerRegionRole role) {
    registerViewForRoleOptions(view, role, 0);
}

void KSFoyerViewControllerBase::registerViewForRoleOptions(const std::shared_ptr<TKView>& view,
                                                           KSFoyerRegionRole role,
                                                           KSFoyerRegionOptions options) {
    // None is the value that unregisterView writes to mark a view as having no role, so it can't
    // be used to register one.
    KS_PARAMETER_ASSERT(role != KSFoyerRegionRole::None);
    if (!view) {
        return;
    }
    if (!_regionProviders) {
        _regionProviders.emplace();
    }
    // Role and reservation are stored on the view, not in the list, so registering a view again
    // updates them without adding an entry. Registering as Content and then as Overlay leaves one
    // entry with the Overlay role.
    setFoyerRegionRole(*view, role);
    setFoyerRegionReservedForHorizontalScrolling(*view,
                                                 options & KSFoyerRegionOptionReservedForHorizontalScrolling);
    const std::vector<std::shared_ptr<TKView>> registered = _registeredViews();
    if (std::find(registered.begin(), registered.end(), view) == registered.end()) {
        _regionProviders->push_back(view);
    }
}

void KSFoyerViewControllerBase::unregisterView(const std::shared_ptr<TKView>& view) {
    if (!view || !_regionProviders) {
        return;
    }
    // The marks live on the view and would outlast the list entry, so they are cleared along with
    // it.
    setFoyerRegionRole(*view, KSFoyerRegionRole::None);
    setFoyerRegionReservedForHorizontalScrolling(*view, false);
    std::erase_if(*_regionProviders, [&](const std::weak_ptr<TKView>& held) { return held.lock() == view; });
}

void KSFoyerViewControllerBase::unregisterAllViews() {
    for (const std::shared_ptr<TKView>& view : _registeredViews()) {
        setFoyerRegionRole(*view, KSFoyerRegionRole::None);
        setFoyerRegionReservedForHorizontalScrolling(*view, false);
    }
    if (_regionProviders) {
        _regionProviders->clear();
    }
}

// The list holds weak references, so registering a view doesn't keep it alive. Views that are gone
// are passed over, and the strong pointers returned keep the others alive while the caller walks
// them.
std::vector<std::shared_ptr<TKView>> KSFoyerViewControllerBase::_registeredViews() const {
    std::vector<std::shared_ptr<TKView>> views;
    if (_regionProviders) {
        for (const std::weak_ptr<TKView>& held : *_regionProviders) {
            if (std::shared_ptr<TKView> view = held.lock()) {
                views.push_back(std::move(view));
            }
        }
    }
    return views;
}

std::vector<std::shared_ptr<KSFoyerRegion>>
KSFoyerViewControllerBase::_regionsForView(const std::shared_ptr<TKView>& view) const {
    // A view without a superview isn't on display and has no place to measure against, so it
    // contributes no regions even though it stays registered.
    if (!view || !view->superview()) {
        return {};
    }
    std::vector<std::shared_ptr<KSFoyerRegion>> regions;
    if (const auto foyerView = std::dynamic_pointer_cast<KSFoyerViewBase>(view)) {
        regions = foyerView->presentationRegions();
    } else if (const auto scrollView = std::dynamic_pointer_cast<TKScrollView>(view)) {
        const std::shared_ptr<TKView> superview = view->superview();
        // A scroll view counts only where its content shows. With a frame of (0, 100, 300, 400),
        // unscrolled, and content of 300 by 200, the content lies at (0, 100, 300, 200) in the
        // superview. Intersecting with the frame leaves that unchanged, and converting back gives
        // (0, 0, 300, 200), so the empty lower half isn't part of the region.
        const Rect content = view->convertRectToView({{0, 0}, scrollView->contentSize()}, superview);
        const Rect visibleContent = view->convertRectFromView(content.intersection(view->frame()), superview);
        regions.push_back(KSFoyerRegion::regionForCoordinateSpaceWithExtent(view, visibleContent));
    } else {
        regions.push_back(KSFoyerRegion::regionForCoordinateSpace(view));
    }
    const KSFoyerRegionRole role = foyerRegionRole(*view);
    const bool reserved = foyerRegionIsReservedForHorizontalScrolling(*view);
    for (const std::shared_ptr<KSFoyerRegion>& region : regions) {
        // The view's role and reservation fill in only what a region hasn't set itself, so a foyer
        // view can give its regions roles that differ from its own.
        if (region->role() == KSFoyerRegionRole::None) {
            region->setRole(role);
        }
        if (const auto identity = std::dynamic_pointer_cast<TKView>(region->identity())) {
            region->setHidden(SWFloatIsZero(identity->alpha()) || identity->isHidden());
        }
        if (!region->isReservedForHorizontalScrolling()) {
            region->setReservedForHorizontalScrolling(reserved);
        }
        // The provider is the registered view, even when the region's identity is another view
        // inside it; updateForPresentation relies on this to recognize its own regions.
        region->setProvider(view);
    }
    return regions;
}

// --- Events

bool KSFoyerViewControllerBase::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    // These cases run before the event is passed on, so the layout element is already inactive
    // when children or isolated content see a disappearance.
    switch (event->type()) {
    case KSFoyerEventType::WillDisappear:
    case KSFoyerEventType::DidDisappear:
    case KSFoyerEventType::DeactivateLayoutElement:
        _deactivateDisplayLayoutElement();
        break;
    case KSFoyerEventType::AppearanceChanged:
        synchronizeDrawingWithIsolatedContent();
        break;
    default:
        break;
    }
    // Events that can't be consumed go to every child that handles events, and their answers are
    // ignored. Consumable ones skip this broadcast and go to the isolated controller alone.
    if (!event->isConsumable()) {
        for (const std::shared_ptr<TKViewController>& child : childViewControllers()) {
            if (const auto handler = std::dynamic_pointer_cast<KSFoyerEventHandling>(child)) {
                handler->handleEvent(event);
            }
        }
    }
    const bool isolatedHandled = _isolatedViewController && _isolatedViewController->handleEvent(event);
    // Reports the event as handled only if it could be consumed in the first place, so a broadcast
    // event returns false even when the isolated content answered true.
    return isolatedHandled && event->isConsumable();
}

// --- Isolation

bool KSFoyerViewControllerBase::isIsolatingContent() const {
    // True as soon as an isolation class is declared, even before viewDidLoad has created the
    // content.
    return isolationViewControllerClass() || _isolatedViewController || _isolatingViewController;
}

void KSFoyerViewControllerBase::isolateViewController(
    const std::shared_ptr<TKViewController>& viewController) {
    KS_CONDITION_ASSERT(isViewLoaded());
    // Isolation is set up once per controller: a second call fails here, because the container
    // from the first is still in place.
    KS_CONDITION_ASSERT(_isolatingViewController == nullptr);
    KS_CONDITION_ASSERT(viewController != nullptr);

    std::shared_ptr<KSFoyerViewControllerBase> isolated =
        std::dynamic_pointer_cast<KSFoyerViewControllerBase>(viewController);
    // Content that isn't a foyer controller is wrapped in a plain one. The rest of the class can
    // then merge records, forward events and run collisions on the isolated side without caring
    // what the content is.
    if (!isolated) {
        isolated = std::make_shared<KSFoyerViewControllerBase>();
        const std::shared_ptr<TKView> wrapperView = isolated->view();
        sw_addChildViewControllerAnimatedTransitionBlock(isolated, viewController, false,
                                                         [&](const std::function<void()>& completion) {
                                                             fillView(*wrapperView, viewController->view());
                                                             completion();
                                                         });
    }
    // Both fields are set before the container is added as a child, so isIsolatingContent is
    // already true when the block below asks for synchronized drawing.
    _isolatedViewController = isolated;
    _isolatingViewController = std::make_shared<KSFoyerIsolatingViewController>(_self(), isolated);

    const std::shared_ptr<KSFoyerIsolatingViewController> container = _isolatingViewController;
    sw_addChildViewControllerAnimatedTransitionBlock(_self(), container, false,
                                                     [&](const std::function<void()>& completion) {
                                                         fillView(*view(), container->view());
                                                         synchronizeDrawingWithIsolatedContent();
                                                         completion();
                                                     });
}

void KSFoyerViewControllerBase::synchronizeDrawingWithIsolatedContent() {
    // Ordinary controllers and ones that are off screen skip this, since they have no isolated
    // content on show to keep in step.
    if (isIsolatingContent() && !isDisappeared()) {
        TKWindow::synchronizeDrawing();
    }
}

// --- Display layout element

void KSFoyerViewControllerBase::configureDisplayLayoutElement(WKSDisplayLayoutElement& element) {
    const std::shared_ptr<TKView> view = viewIfLoaded();
    const std::shared_ptr<TKWindow> window = view ? view->window() : nullptr;
    // The fraction is cut off toward zero, so a window level of 10.9 is reported as 10 and -10.9
    // as -10. Without a window the level is 0.
    element.setLevel(window ? static_cast<std::int64_t>(std::trunc(window->windowLevel())) : 0);
    element.setFillsDisplayBounds(true);
    element.setLayoutRole(kCoverSheetLayoutRole);
}

void KSFoyerViewControllerBase::_deactivateDisplayLayoutElement() {
    // The element is kept after being deactivated, so viewDidAppear can activate it again. Both
    // the life cycle and several events lead here, so the call can come more than once for one
    // disappearance.
    if (_displayLayoutElement) {
        _displayLayoutElement->deactivate();
    }
}

// --- View life cycle

void KSFoyerViewControllerBase::loadView() {
    std::shared_ptr<TKView> view = viewClass()(TKScreen::mainScreen()->bounds());
    view->layer()->setName(className());
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    view->setAutoresizesSubviews(true);
    setView(std::move(view));
}

void KSFoyerViewControllerBase::viewDidLoad() {
    KSLogFoyer().debug("%@ %@", KSFLoggingMethodProem(this), shortDescriptionOf(viewIfLoaded().get()));
    // Isolation comes before the records are first filled, so that aggregation already finds the
    // isolated controller. The factory must return a controller, since isolateViewController
    // asserts on null.
    if (const ViewControllerClass isolationClass = isolationViewControllerClass()) {
        isolateViewController(isolationClass());
    }
    _ownAppearance().setIdentifier(appearanceIdentifier());
    _rebuildDisposition();
    TKViewController::viewDidLoad();
}

void KSFoyerViewControllerBase::_forwardAppearanceToChildren(std::optional<bool> beginToVisible,
                                                             bool animated) {
    // With automatic forwarding on, the toolkit already tells the children, and doing it here too
    // would deliver each transition twice.
    if (shouldAutomaticallyForwardAppearanceMethods()) {
        return;
    }
    for (const std::shared_ptr<TKViewController>& child : childViewControllers()) {
        // A value starts a transition toward visible or hidden, and no value ends the one under
        // way. The will methods pass true or false and the did methods pass nullopt, so each begin
        // gets its matching end.
        if (beginToVisible) {
            child->beginAppearanceTransitionAnimated(*beginToVisible, animated);
        } else {
            child->endAppearanceTransition();
        }
    }
}

void KSFoyerViewControllerBase::viewWillAppear(bool animated) {
    KSLogFoyer().debug("%@ animated: %@", KSFLoggingMethodProem(this), yesOrNo(animated));
    TKViewController::viewWillAppear(animated);
    _forwardAppearanceToChildren(true, animated);
}

void KSFoyerViewControllerBase::viewDidAppear(bool animated) {
    KSLogFoyer().debug("%@ animated: %@", KSFLoggingMethodProem(this), yesOrNo(animated));
    TKViewController::viewDidAppear(animated);
    // Created at the first appearance that has an identifier and reused afterwards. A controller
    // without an identifier gets no element, and the question is asked again the next time it
    // appears.
    if (!_displayLayoutElement) {
        if (const std::optional<std::string> identifier = displayLayoutElementIdentifier()) {
            _displayLayoutElement = std::make_shared<WKDisplayLayoutElement>(
                WKSDisplayType::Main, *identifier,
                WKSDisplayLayoutElementClass::forClass<WKSDisplayLayoutElement>());
        }
    }
    if (_displayLayoutElement) {
        // The controller owns the element and the element is given the builder, so a strong
        // capture could form a cycle that keeps both alive.
        const std::weak_ptr<KSFoyerViewControllerBase> weakSelf = _self();
        _displayLayoutElement->activateWithBuilder([weakSelf](WKSDisplayLayoutElement& element) {
            Message(weakSelf,
                    [&](KSFoyerViewControllerBase& self) { self.configureDisplayLayoutElement(element); });
        });
    }
    _forwardAppearanceToChildren(std::nullopt, animated);
    rebuildAppearance();
}

void KSFoyerViewControllerBase::viewWillDisappear(bool animated) {
    KSLogFoyer().debug("%@ animated: %@", KSFLoggingMethodProem(this), yesOrNo(animated));
    TKViewController::viewWillDisappear(animated);
    _deactivateDisplayLayoutElement();
    _forwardAppearanceToChildren(false, animated);
}

void KSFoyerViewControllerBase::viewDidDisappear(bool animated) {
    KSLogFoyer().debug("%@ animated: %@", KSFLoggingMethodProem(this), yesOrNo(animated));
    TKViewController::viewDidDisappear(animated);
    _forwardAppearanceToChildren(std::nullopt, animated);
}

void KSFoyerViewControllerBase::viewWillLayoutSubviews() {
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
    TKViewController::viewWillLayoutSubviews();
}

void KSFoyerViewControllerBase::viewDidLayoutSubviews() {
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
    TKViewController::viewDidLayoutSubviews();
    // Layout can move registered views, so their regions are published again. Outside a
    // presentation this is skipped, and so is the layout that a presentation rebuild has forced
    // itself.
    if (_presentationParticipant() && !_forcingLayoutForPresentation) {
        rebuildAppearance();
    }
}

void KSFoyerViewControllerBase::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    TKViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    if (!_presentationParticipant()) {
        return;
    }
    const std::weak_ptr<KSFoyerViewControllerBase> weakSelf = _self();
    // The same block runs alongside the animation and again at its end, so the regions follow the
    // new size and are then measured once more when the views have settled. The weak reference
    // lets the controller go away in the meantime.
    const TKViewControllerTransitionCoordinator::Block rebuild = [weakSelf](const auto&) {
        Message(weakSelf, &KSFoyerViewControllerBase::rebuildAppearance);
    };
    // Without a coordinator, or if it declines the blocks, the rebuild happens at once so that the
    // size change isn't missed.
    if (!coordinator || !coordinator->animateAlongsideTransitionCompletion(rebuild, rebuild)) {
        rebuildAppearance();
    }
}

// --- Descriptions

SWDescriptionBuilder KSFoyerViewControllerBase::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    if (const std::optional<std::string> identifier = displayLayoutElementIdentifier()) {
        builder.appendStringWithName(*identifier, "layoutID");
    }
    builder.appendBoolWithName(isIsolatingContent(), "isolatingContent");
    return builder;
}

void KSFoyerViewControllerBase::appendRecordsToDescription(SWDescriptionBuilder& builder) const {
    // Asking for the appearance creates the record if there is none yet, so even printing a
    // controller can make it. The presentation is left out while it is null.
    builder.appendObjectWithName(appearance(), "appearance");
    builder.appendObjectWithName(_behavior, "behavior");
    builder.appendObjectWithNameSkipIfNil(_presentation, "presentation", true);
}

SWDescriptionBuilder
KSFoyerViewControllerBase::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendStringWithName(shortDescriptionOf(dynamic_cast<const Object*>(presenter().get())),
                                     "presenter");
        builder.appendObjectWithNameSkipIfNil(viewIfLoaded(), "view", true);
        builder.appendStringWithName(KSAppearStateDescription(appearState()), "appearState");
        std::vector<std::shared_ptr<TKViewController>> children = childViewControllers();
        // The isolating container is also a child, so it is taken out of this local copy of the
        // list and printed once, under its own name below.
        std::erase(children, std::static_pointer_cast<TKViewController>(_isolatingViewController));
        builder.appendArraySectionWithNameSkipIfEmpty(children, "childViewControllers", true);
        builder.appendObjectWithNameSkipIfNil(_isolatingViewController, "isolatingViewController", true);
        builder.appendIntegerWithName(presentationStyle(), "presentationStyle");
        builder.appendIntegerWithName(presentationType(), "presentationType");
        builder.appendIntegerWithName(presentationPriority(), "presentationPriority");
        builder.appendIntegerWithName(presentationTransition(), "presentationTransition");
        Value::Array providers;
        for (const std::shared_ptr<TKView>& view : _registeredViews()) {
            providers.emplace_back(shortDescriptionOf(view.get()));
        }
        builder.appendArraySectionWithNameSkipIfEmpty(providers, "regionProviders", true);
        appendRecordsToDescription(builder);
    });
    return builder;
}
