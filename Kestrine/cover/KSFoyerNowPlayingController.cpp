/*
 * Splits one media-controls view controller into two cover contents: the controls, embedded as a
 * child, and the artwork view taken out of it, placed as content of its own. The pair is built
 * together and shares the underlying controller, so both show the same media session object. The
 * controls are laid out from the page bounds on load and on each layout pass, while the artwork is
 * placed on presentation updates, from the same controls frame plus a bottom inset. Screen events
 * reach the embedded child as appearance transitions made by hand.
 */
#include "cover/KSFoyerNowPlayingController.h"

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerPresentation.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "sillwork/SWChildViewControllers.h"
#include "toolkit/TKImageView.h"

void KSFoyerNowPlayingViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    // The base fills the appearance first, so the background style set here has the last word over
    // it.
    KSFoyerViewControllerBase::aggregateAppearance(appearance);
    appearance.setBackgroundStyle(KSFoyerBackgroundStyle::MediumDark);
}

// --- Media controls

KSFoyerMediaControlsViewController::KSFoyerMediaControlsViewController(
    std::shared_ptr<MPULockScreenMediaControlsViewController> controls)
    : _mediaControlsViewController(std::move(controls)) {}

void KSFoyerMediaControlsViewController::viewDidLoad() {
    // shared_from_this() needs this object to be owned by a shared_ptr already, so this setup
    // belongs in viewDidLoad and could not run in the constructor.
    _mediaControlsViewController->setDelegate(
        std::dynamic_pointer_cast<MPULockScreenMediaControlsViewControllerDelegate>(shared_from_this()));
    const auto controls = _mediaControlsViewController;
    sw_addChildViewControllerAnimatedTransitionBlock(
        std::static_pointer_cast<TKViewController>(shared_from_this()), controls, false,
        [this, controls](std::function<void()> completion) {
            // The frame is set before the view goes in, so the controls never appear at a stale
            // size; completion then lets the containment finish.
            _layoutMediaControls();
            view()->addSubview(controls->view());
            completion();
        });
    registerViewForRole(_mediaControlsViewController->view(), KSFoyerRegionRole::Content);
    KSFoyerNowPlayingViewController::viewDidLoad();
}

void KSFoyerMediaControlsViewController::viewWillLayoutSubviews() {
    KSFoyerNowPlayingViewController::viewWillLayoutSubviews();
    _layoutMediaControls();
}

// The frame depends on nothing but the current bounds, so it can be recomputed at any time with
// the same result.
void KSFoyerMediaControlsViewController::_layoutMediaControls() {
    _mediaControlsViewController->view()->setFrame(KSFFoyerViewMetrics::suggestedFrameForMediaControlsForPageBounds(view()->bounds()));
}

void KSFoyerMediaControlsViewController::mediaControlsViewControllerDidReceiveInteractionEvent(
    MPULockScreenMediaControlsViewController&) {
    sendAction(KSFoyerAction::actionWithType(KSFoyerActionType::SignificantUserInteraction));
}

bool KSFoyerMediaControlsViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    // An event that the base handled and that is consumable stops here with true. Otherwise the
    // screen events are acted on and false is returned, so they stay available to others.
    if (KSFoyerNowPlayingViewController::handleEvent(event) && event->isConsumable()) return event->isConsumable();
    if (event->type() == KSFoyerEventType::ScreenOff) _updatePersistentUpdatesEnabled(false);
    if (event->type() == KSFoyerEventType::ScreenOn) _updatePersistentUpdatesEnabled(true);
    return false;
}

// Automatic appearance forwarding is off for this controller, so the child is told by hand. It
// counts as visible only if this controller has appeared as well: a ScreenOn while it is not in
// the Appeared state still passes false. Begin and end must stay paired.
void KSFoyerMediaControlsViewController::_updatePersistentUpdatesEnabled(bool enabled) {
    const bool visible = appearState() == TKViewControllerAppearState::Appeared && enabled;
    _mediaControlsViewController->beginAppearanceTransitionAnimated(visible, false);
    _mediaControlsViewController->endAppearanceTransition();
}

// --- Artwork

KSFoyerMediaArtworkViewController::KSFoyerMediaArtworkViewController(std::shared_ptr<TKImageView> artworkView)
    : _artworkView(std::move(artworkView)) {}

void KSFoyerMediaArtworkViewController::viewDidLoad() {
    _artworkView->setUserInteractionEnabled(false);
    view()->addSubview(_artworkView);
    registerViewForRole(_artworkView, KSFoyerRegionRole::Content);
    KSFoyerNowPlayingViewController::viewDidLoad();
}

void KSFoyerMediaArtworkViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerNowPlayingViewController::aggregateBehavior(behavior);
    behavior.setScrollingStrategy(KSFoyerScrollingStrategy::RegionDefined);
}

// A null presentation or an unloaded view skips the placing, but the base is still called. The
// load test comes before view() is asked for its bounds.
void KSFoyerMediaArtworkViewController::updateForPresentation(
    const std::shared_ptr<const KSFoyerPresentation>& presentation) {
    if (presentation && isViewLoaded()) {
        const Rect bounds = view()->bounds();
        // This is the same metric the controls controller uses for its own frame, so a change to
        // one of the two calls must be made in the other to keep the artwork clear of the
        // controls.
        const Rect controls = KSFFoyerViewMetrics::suggestedFrameForMediaControlsForPageBounds(bounds);
        const double bottomInset = presentation->suggestedInsetsForPreferredContentFrame(bounds).bottom;
        _artworkView->setFrame(KSFFoyerViewMetrics::suggestedFrameForMediaArtworkForControlsFrameBottomInsetInPageBounds(
            controls, bottomInset, bounds));
        _artworkView->layoutIfNeeded();
    }
    KSFoyerNowPlayingViewController::updateForPresentation(presentation);
}

// --- The pair

KSFoyerNowPlayingController::KSFoyerNowPlayingController(std::shared_ptr<KSMediaController> mediaController)
    : KSLockScreenNowPlayingController(std::move(mediaController)) {
    // Both halves come from this one object: a second instance for the artwork would leave it
    // unconnected to the controls on show.
    const auto controls = std::make_shared<MPULockScreenMediaControlsViewController>();
    _controlsViewController = std::make_shared<KSFoyerMediaControlsViewController>(controls);
    _artworkViewController = std::make_shared<KSFoyerMediaArtworkViewController>(controls->artworkView());
}

std::vector<std::shared_ptr<KSFoyerViewControllerBase>> KSFoyerNowPlayingController::viewControllers() const {
    return {_controlsViewController, _artworkViewController};
}
