/*
 * Lets the user drag a suggested application, the assistant or a call up over the cover from the
 * grabber, then unlocks and launches it. A suggestion sets the target and makes the state Ready;
 * the pan moves it to Sliding, and the release velocity sends the content back down or on up to
 * the launch. One shared offset, 0 at rest and minus the screen height when fully up, gives the
 * views their frames and the cover its transition context. State changes go through _setState,
 * which checks them, and reset returns to Inactive before the current suggestion is read again.
 */
#include "cover/KSFoyerSlideUpToAppController.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerComponent.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSBestAppSuggestion.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSAssistantWindow.h"
#include "base/KSLog.h"
#include "base/KSTracePointSink.h"
#include "base/KSViewSnapshotting.h"
#include "cover/KSFoyerViewController.h"
#include "cover/KSSlideUpSuggestionRoads.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "lock/KSLockScreenManager.h"
#include "notifications/KSNotificationCenterBounceAnimator.h"
#include "settings/KSBounceSettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSNotificationCenterSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSAppSuggestionManager.h"
#include "testing/KSPellisTestSuggestions.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSActivityContinuationAction.h"
#include "workspace/KSAppSuggestionContinuation.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSURLOpeningHost.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrinefoundation/KSFTouchPassThroughView.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrineuiservices/KSUIPluginViewController.h"
#include "sillwork/SWSettingFlag.h"
#include "toolkit/TKDynamicValueAnimation.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kTransitionTypeSlide = 2;
constexpr std::int64_t kInteractiveTransitionMode = 3;
constexpr double kSlideUpBoundaryPull = 0.3;
constexpr double kSlideUpDecelerationFactor = 0.97;
// Used for the slide down without a bounce, after a refused unlock and when the assistant leaves.
constexpr double kSlideDownDuration = 0.4;
constexpr double kMinimumContentAlpha = 0.25;
// Moves the slideable content out of sight: the root reads it as the full height.
constexpr double kOffscreenOffset = -202020.0;
constexpr std::int64_t kPellisIconTypeMusic = 0;
constexpr std::int64_t kPellisIconTypeVeska = 1;
constexpr std::int64_t kPellisIconTypeCall = 2;
// The device-management switches an assistant hand-over on the lock screen needs.
constexpr std::string_view kAssistantAllowedFeature = "allowAssistant";

using State = KSFoyerSlideUpToAppController::State;

// A missing host or authentication controller counts as locked, so the slide then treats the
// device as one that still needs the passcode.
bool isAuthenticated() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto authentication = host ? host->authenticationController() : nullptr;
    return authentication && authentication->isAuthenticated();
}

// The permitted moves between states. _setState returns early for an unchanged state, so equal
// pairs do not reach this check. TransitioningToApp leads only to Inactive, which is why a
// completed launch and a launch without an application both end in reset.
bool isAllowedChange(State from, State to) {
    switch (from) {
    case State::Inactive:
        return to == State::Ready;
    case State::Ready:
        return to == State::Inactive || to == State::Sliding;
    case State::Sliding:
        return to != State::Sliding;
    case State::Passcode:
        return to == State::Sliding || to == State::TransitioningToApp;
    case State::TransitioningToApp:
        return to == State::Inactive;
    }
    return false;
}

// Both checks must pass before an assistant suggestion can become the target;
// _setTargetAppWithAppSuggestion drops it otherwise.
bool assistantAllowedWhileLocked() {
    return KSSlideUpProfileAllowsOutright(kAssistantAllowedFeature) && KSSlideUpAssistantAllowedWhileLocked();
}

} // namespace

const char* KSFoyerSlideUpToAppController::stateName(State state) {
    switch (state) {
    case State::Inactive:
        return "inactive";
    case State::Ready:
        return "ready";
    case State::Sliding:
        return "sliding";
    case State::Passcode:
        return "passcode";
    case State::TransitioningToApp:
        return "transitioning to app";
    }
    return "unknown";
}

// Setup that needs a shared pointer to the controller happens here, since sharedFromThis cannot
// work inside the constructor. A controller made by the constructor alone has no observers, views
// or gesture.
std::shared_ptr<KSFoyerSlideUpToAppController>
KSFoyerSlideUpToAppController::create(std::weak_ptr<KSFoyerViewDelegate> transitions) {
    auto controller = std::make_shared<KSFoyerSlideUpToAppController>(std::move(transitions));
    const std::weak_ptr<KSFoyerSlideUpToAppController> weakSelf = controller;
    controller->_testSettings->addKeyObserver(controller);
    // This runs before the views exist, and the first suggestion may already make the state Ready.
    // That is why _setState checks _clippingView and _setupSubviews takes the hidden flag from the
    // state.
    controller->_resetToInitialState();
    controller->_setupSubviews();
    controller->_setupSlideUpToAppGesture();
    // The block holds the controller weakly, so the subscription does not keep it alive.
    NotificationCenter::defaultCenter()->addObserver(weakSelf, std::string(kSuggestedAppChangedNotification), nullptr,
                                                     [weakSelf](const Notification&) {
                                                         if (const auto self = weakSelf.lock()) {
                                                             self->suggestedAppDidChange();
                                                         }
                                                     });
    // Needed for assistantViewWillDisappear, which slides the content back down when the assistant
    // closes.
    KSShellServices::current().assistant().assistantController()->addObserver(controller);
    return controller;
}

KSFoyerSlideUpToAppController::KSFoyerSlideUpToAppController(std::weak_ptr<KSFoyerViewDelegate> transitions)
    : _testSettings(KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings()),
      _bounceSettings(KSShellServices::current()
                          .settings().prototypeController()
                          ->rootSettings()
                          ->notificationCenterSettings()
                          ->bounceSettings()),
      _transitions(std::move(transitions)) {}

// Observers are removed by raw pointer, because no shared pointer to the controller can be had
// once its destructor runs. A launch transaction is still held here only if reset has not released
// it yet.
KSFoyerSlideUpToAppController::~KSFoyerSlideUpToAppController() {
    _testSettings->removeKeyObserver(this);
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_launchAppTransaction) {
        _launchAppTransaction->removeObserver(this);
    }
}

Rect KSFoyerSlideUpToAppController::_screenBounds() const {
    return TKScreen::mainScreen()->bounds();
}

// MARK: - State

void KSFoyerSlideUpToAppController::_setState(State state) {
    // Setting the current state again is allowed and does nothing, so the animation methods can
    // ask for Sliding whether the slide simply goes on or comes back from Passcode.
    if (state == _currentState) {
        return;
    }
    KS_ASSERT(isAllowedChange(_currentState, state),
              fmt::format("can't transition from {} to {}", stateName(_currentState), stateName(state)));
    _currentState = state;
    // The clipping view shows from Sliding onward; in Inactive and Ready nothing of the target may
    // lie over the cover.
    if (_clippingView) {
        _clippingView->setHidden(state == State::Inactive || state == State::Ready);
    }
}

// The context is rebuilt at each call and returned by reference, so a caller that keeps the
// reference sees later values. Its range runs from 0 to minus the screen height with the current
// offset as the position: -200 on an 800-high screen is a quarter of the way.
const KSFoyerTransitionContext& KSFoyerSlideUpToAppController::transitionContext() const {
    _context = KSFoyerTransitionContextMake(SWInterval{0, true, -_screenBounds().size.height, true},
                                            kInteractiveTransitionMode, _currentYOffset);
    return _context;
}

std::vector<std::shared_ptr<KSFoyerComponent>> KSFoyerSlideUpToAppController::components() const {
    if (!isTransitioning()) {
        return {};
    }
    // The priority rises from 0 to 1 once the launch is under way, while the set of components
    // stays the same for the whole transition.
    const std::int64_t priority = _currentState == State::TransitioningToApp ? 1 : 0;
    return {
        KSFoyerComponent::statusBar()->priority(priority)->hidden(true)->flag(SWSettingFlagYes),
        KSFoyerComponent::slideableContent()->priority(priority)->offset(Point{0, kOffscreenOffset}),
        KSFoyerComponent::wallpaper()->priority(priority)->hidden(false),
    };
}

// MARK: - Views and gesture

void KSFoyerSlideUpToAppController::_setupSubviews() {
    const Rect screen = _screenBounds();
    _appBackgroundView = std::make_shared<KSFTouchPassThroughView>(screen);
    _appBackgroundView->setBackgroundColor(TKColor::blackColor());
    _appBackgroundView->setHidden(true);
    // Starts with no height at the bottom edge and grows upwards in _translateSlidingViewByY. The
    // black background goes in first, so that content added later lies over it.
    _clippingView = std::make_shared<KSFTouchPassThroughView>(
        Rect::make(screen.origin.x, screen.origin.y + screen.size.height, screen.size.width, 0));
    _clippingView->setClipsToBounds(true);
    _clippingView->addSubview(_appBackgroundView);
    _clippingView->setHidden(_currentState == State::Inactive || _currentState == State::Ready);
}

// The recognizer belongs to this controller, so its action captures the controller weakly; a
// strong capture would let the two keep each other alive.
void KSFoyerSlideUpToAppController::_setupSlideUpToAppGesture() {
    const std::weak_ptr<KSFoyerSlideUpToAppController> weakSelf = sharedFromThis<KSFoyerSlideUpToAppController>();
    _slideUpToAppGestureRecognizer = std::make_shared<TKPanGestureRecognizer>(
        shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) {
                self->_slideUpToAppRecognizerDidPan(recognizer);
            }
        });
    _slideUpToAppGestureRecognizer->setMaximumNumberOfTouches(1);
    _slideUpToAppGestureRecognizer->setDelegate(sharedFromThis<KSFoyerSlideUpToAppController>());
}

// Lets the pan start only in Ready, with the delegate's consent and with the first touch on the
// grabber. Other recognizers are not held back. The grabber's superview is required because the
// touch is converted to its coordinates.
bool KSFoyerSlideUpToAppController::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (recognizer != _slideUpToAppGestureRecognizer) {
        return true;
    }
    const auto owner = delegate();
    if (_currentState != State::Ready || !owner || !owner->slideControllerShouldBeginSliding(*this)) {
        return false;
    }
    const auto grabber = owner->slideControllerRequestedGrabberView(*this);
    const auto view = recognizer->view();
    if (!grabber || !view || !grabber->superview()) {
        return false;
    }
    // Negative insets grow the zone around the icon.
    const EdgeInsets& insets = grabber->hitTestEdgeInsets();
    const Rect frame = grabber->frame();
    // With top and bottom insets of -20, a 50-high grabber at y 700 gives a zone from 680 to 770.
    const Rect zone = Rect::make(frame.origin.x + insets.left, frame.origin.y + insets.top,
                                 frame.size.width - insets.left - insets.right,
                                 frame.size.height - insets.top - insets.bottom);
    // Where the finger went down: a quick flick is well past the grabber by the time the pan begins.
    const auto& pan = static_cast<const TKPanGestureRecognizer&>(*recognizer);
    const Point now = pan.locationInView(view);
    const Point moved = pan.translationInView(view);
    // Position minus translation gives the starting point: a finger now at y 500 that has moved by
    // -220 began at 720. The grabber's frame is in its superview's coordinates, so the point is
    // converted to those before the test.
    const Point location = grabber->superview()->convertPointFromView(Point{now.x - moved.x, now.y - moved.y}, view);
    return zone.containsPoint(location);
}

void KSFoyerSlideUpToAppController::_slideUpToAppRecognizerDidPan(TKGestureRecognizer& recognizer) {
    auto& pan = static_cast<TKPanGestureRecognizer&>(recognizer);
    const auto view = pan.view();
    // Measured from the bottom edge, not from where the pan began, so the top of the revealed part
    // sits at the finger: at y 600 on an 800-high screen the offset is -200.
    const double translation = pan.locationInView(view).y - _screenBounds().size.height;
    const double velocity = pan.velocityInView(view).y;
    switch (pan.state()) {
    case TKGestureRecognizerState::Began: {
        const auto owner = delegate();
        // Asked again because a cover transition may have begun since the recognizer was allowed
        // to start. After a refusal the state is not Sliding, so later changes and the end of this
        // pan do nothing.
        if (owner && owner->slideControllerShouldBeginSliding(*this)) {
            _setState(State::Sliding);
            _beginSlideWithYTranslation(translation);
        } else {
            pan.setEnabled(false);
            pan.setEnabled(true);
        }
        break;
    }
    case TKGestureRecognizerState::Changed:
        if (_currentState == State::Sliding) {
            _updateSlideWithYTranslation(translation);
        }
        break;
    case TKGestureRecognizerState::Ended:
    case TKGestureRecognizerState::Cancelled:
    case TKGestureRecognizerState::Failed:
        if (_currentState == State::Sliding) {
            _endSlideWithYTranslationVelocityCancelled(translation, velocity,
                                                       pan.state() == TKGestureRecognizerState::Cancelled);
        }
        break;
    default:
        break;
    }
}

// MARK: - The target

void KSFoyerSlideUpToAppController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&, const std::string&) {
    suggestedAppDidChange();
}

void KSFoyerSlideUpToAppController::suggestedAppDidChange() {
    // The target must not change under a running launch; reset reads the current suggestion when
    // the launch is over.
    if (_currentState != State::TransitioningToApp) {
        _updateSlideUpToAppControllerWithCurrentSuggestedApp();
    }
}

// Picks the target in order: an eligible suggestion, then the test icon chosen in the prototype
// settings, then nothing. A suggestion that is not eligible for the lock screen is treated as if
// there were none.
void KSFoyerSlideUpToAppController::_updateSlideUpToAppControllerWithCurrentSuggestedApp() {
    std::shared_ptr<KSBestAppSuggestion> suggestion;
    std::shared_ptr<KSApplication> application;
    // The block writes to local variables by reference, so it has to run before this call returns.
    KSShellServices::current().switcher().appSuggestionManager()->performWithCurrentSuggestedAppAndApplication(
        [&](const std::shared_ptr<const KSBestAppSuggestion>& best,
            const std::shared_ptr<KSApplication>& installed) {
            // Suggestions are never changed once made; the hand-over action keeps this one as it is.
            suggestion = std::const_pointer_cast<KSBestAppSuggestion>(best);
            application = installed;
        });
    if (suggestion && suggestion->isEligibleForLockScreen()) {
        _setTargetAppWithAppSuggestion(application, suggestion);
        return;
    }
    if (!_testSettings->showPellisIcon()) {
        _setTargetAppWithAppSuggestion(nullptr, nullptr);
        return;
    }
    switch (_testSettings->pellisIconType()) {
    case kPellisIconTypeCall:
        _setTargetAppWithAppSuggestion(nullptr, std::make_shared<KSCallPellisTestSuggestion>());
        break;
    case kPellisIconTypeVeska:
        _setTargetAppWithAppSuggestion(nullptr, std::make_shared<KSVeskaTestSuggestion>());
        break;
    case kPellisIconTypeMusic:
        _setTargetAppWithAppSuggestion(KSShellServices::current().applications().applicationController()->musicApplication(),
                                       nullptr);
        break;
    // An unknown icon type keeps the target that was set before.
    default:
        break;
    }
}

// The assistant and the call are checked before _targetApp, so their fixed identifiers win even
// when a suggestion also brings an application. Without a target there is no identifier.
std::optional<std::string> KSFoyerSlideUpToAppController::grabberBundleIdentifier() const {
    if (_isAssistantSuggestion()) {
        return KSBestAppSuggestion::kVeskaBundleIdentifier;
    }
    if (_isCallPellisSuggestion()) {
        return std::string(KSApplicationController::kMobilePhoneBundleIdentifier);
    }
    if (_targetApp) {
        return _targetApp->bundleIdentifier();
    }
    return std::nullopt;
}

bool KSFoyerSlideUpToAppController::_isAssistantSuggestion() const {
    return _targetAppInfo && _targetAppInfo->isVeskaSuggestion();
}

bool KSFoyerSlideUpToAppController::_isCallPellisSuggestion() const {
    return _targetAppInfo && _targetAppInfo->isCallPellisSuggestion();
}

// Sets the target, tells the delegate and derives Ready or Inactive from it. A refused assistant
// suggestion returns before anything changes, so the earlier target and state stay.
void KSFoyerSlideUpToAppController::_setTargetAppWithAppSuggestion(
    const std::shared_ptr<KSApplication>& application, const std::shared_ptr<KSBestAppSuggestion>& suggestion) {
    if (suggestion && suggestion->isVeskaSuggestion() && !assistantAllowedWhileLocked()) {
        KSLogFoyer().debug("Ignoring the assistant's suggestion: device management does not allow the assistant "
                           "while locked");
        return;
    }
    if (isTransitioning()) {
        const std::weak_ptr<KSFoyerSlideUpToAppController> weakSelf = sharedFromThis<KSFoyerSlideUpToAppController>();
        // The update keeps its own arguments until _finishSlideDownGesture runs it. A slide that
        // goes all the way up clears it instead, since reset reads the suggestion afresh.
        _deferredAppUpdateBlocks.defer([weakSelf, application, suggestion] {
            if (const auto self = weakSelf.lock()) {
                self->_setTargetAppWithAppSuggestion(application, suggestion);
            }
        });
        return;
    }
    // The old suggestion goes without a new one, so the manager hears that it was not used. This
    // must happen while _targetAppInfo still holds it.
    if (!suggestion && _targetAppInfo) {
        KSShellServices::current().switcher().appSuggestionManager()->noteNotActivatingForAppSuggestionFromSource(
            _targetAppInfo, KSAppSuggestionManager::Source::LockScreen);
    }
    // Pointers are compared, not contents: a test suggestion made anew for an update counts as a
    // change and notifies the delegate again. The fields are set first because
    // grabberBundleIdentifier reads them.
    if (application != _targetApp || suggestion != _targetAppInfo) {
        _targetApp = application;
        _targetAppInfo = suggestion;
        if (const auto owner = delegate()) {
            owner->slideControllerDidUpdateWithApplicationWithBundleIdentifier(*this, grabberBundleIdentifier());
        }
    }
    // The assistant and a call can be ready without an application. Another suggestion cannot, so
    // it gives Inactive when its application is missing.
    _setState(_targetApp || _isAssistantSuggestion() || _isCallPellisSuggestion() ? State::Ready : State::Inactive);
}

void KSFoyerSlideUpToAppController::_executeDeferredAppUpdateBlocks() {
    _deferredAppUpdateBlocks.run();
}

// MARK: - Sliding

void KSFoyerSlideUpToAppController::_beginSlideWithYTranslation(double translation) {
    // The cover learns of the transition before its first update, and the content is created
    // before _translateSlidingViewByY gives it a frame. _prepareForSlideUpAnimation also sets the
    // offset to 0, so running it after the translation would lose the finger's position.
    if (const auto transitions = _transitions.lock()) {
        transitions->transitionSourceWillBeginWithType(*this, kTransitionTypeSlide);
    }
    if (_targetAppInfo) {
        // The fetch starts with the slide, before it is known whether the user will finish it.
        KSShellServices::current().switcher().appSuggestionManager()->startFetchingPayloadForAppSuggestion(
            _targetAppInfo);
    }
    _prepareForSlideUpAnimation();
    _translateSlidingViewByY(translation);
}

void KSFoyerSlideUpToAppController::_removeContent() {
    // The assistant's view controller is the cover's child only while its view slides.
    KSSlideUpRemoveAssistantFromSlide(_veskaController);
    if (_appDefaultImageView) {
        _appDefaultImageView->removeFromSuperview();
        // Only an application's view needs invalidating; the same field may hold the assistant's
        // view, a call background or a picture of the assistant's window.
        if (const auto appView = std::dynamic_pointer_cast<KSAppView>(_appDefaultImageView)) {
            appView->invalidate();
        }
        _appDefaultImageView = nullptr;
    }
}

void KSFoyerSlideUpToAppController::_prepareForSlideUpAnimation() {
    KSTracePoint(kSlideUpTraceCode);
    _appBackgroundView->setHidden(false);
    _currentYOffset = 0;
    // Content left from an earlier slide goes before the new content is added, so the two never
    // lie over each other.
    _removeContent();
    const Rect screen = _screenBounds();
    if (_isAssistantSuggestion()) {
        const auto cover = KSShellServices::current().lock().lockScreenManager()->foyerViewController();
        const auto veska = _veskaViewController();
        // Without a cover or an assistant view controller no content is added, and the slide shows
        // just the black background.
        if (cover && veska) {
            _appDefaultImageView = KSSlideUpShowAssistantUnderSlide(cover, veska, _clippingView);
        }
    } else if (_isCallPellisSuggestion()) {
        auto background = KSFoyerBackgroundView::withFrame(screen);
        background->setBackgroundStyle(KSFoyerBackgroundStyle::MediumDark);
        _appDefaultImageView = background;
        _clippingView->addSubview(background);
        // The black background would lie behind the call's own styled one, so it is hidden for
        // this kind of target.
        _appBackgroundView->setHidden(true);
    } else if (_targetApp) {
        const auto window = _clippingView->window();
        auto appView = KSAppView::make(_targetApp, TKScreen::mainScreen()->bounds().size,
                                       window ? window->interfaceOrientation() : TKInterfaceOrientation::Portrait,
                                       WKDisplayManager::sharedInstance()->mainDisplay(), this);
        // _translateSlidingViewByY fades this view through its alpha; group opacity lets it fade
        // as one picture and not layer by layer.
        appView->layer()->setAllowsGroupOpacity(true);
        appView->setDisplayModeWithAnimationFactoryCompletion(KSAppViewDisplayMode::StaticContent, nullptr, nullptr);
        if (!isAuthenticated()) {
            appView->setForcesStatusBarHidden(true);
        }
        _appDefaultImageView = appView;
        _clippingView->addSubview(appView);
    }
}

void KSFoyerSlideUpToAppController::_translateSlidingViewByY(double offset) {
    // The finger and the animations both move the content through this method. The offset is
    // stored first, because transitionContext reads it when the cover is told.
    _currentYOffset = offset;
    if (const auto transitions = _transitions.lock()) {
        transitions->transitionSourceDidUpdateTransitionWithContext(*this, transitionContext());
    }
    const Rect screen = _screenBounds();
    const double h = screen.size.height;
    // The clipping view grows from the bottom while the content stays in place on the screen. At
    // offset -200 on an 800-high screen the clip begins at 600 with height 200, and the content
    // inside it lies at -600, which puts its top at 0 on the screen.
    _clippingView->setFrame(Rect::make(screen.origin.x, screen.origin.y + h + offset, screen.size.width, -offset));
    const Rect inside = Rect::make(screen.origin.x, -offset - h, screen.size.width, h);
    _appBackgroundView->setFrame(inside);
    if (_appDefaultImageView) {
        _appDefaultImageView->setFrame(inside);
        // The assistant is told the revealed share, 0.25 at -200 of 800. An app view gets that
        // share plus the minimum as its alpha, here 0.5, and is opaque from -600 upwards. Other
        // content is not faded. The check of h prevents a division by zero.
        if (_isAssistantSuggestion() && _veskaController && h > 0) {
            KSSlideUpNoteAssistantRevealed(-offset / h);
        } else if (std::dynamic_pointer_cast<KSAppView>(_appDefaultImageView) && h > 0) {
            _appDefaultImageView->setAlpha(std::clamp(std::fabs(offset) / h + kMinimumContentAlpha,
                                                      kMinimumContentAlpha, 1.0));
        }
    }
}

void KSFoyerSlideUpToAppController::_endSlideWithYTranslationVelocityCancelled(double, double velocity, bool cancelled) {
    const std::weak_ptr<KSFoyerSlideUpToAppController> weakSelf = sharedFromThis<KSFoyerSlideUpToAppController>();
    const double threshold = _testSettings->appGrabberSlideUpVelocityThreshold();
    // Speed alone decides, not distance, and upward velocity is negative. With a threshold of 200,
    // a release at -150 goes back down even near the top, while one at -300 goes up.
    if (cancelled || velocity > -threshold) {
        _animateSlideDownWithVelocityBounceCompletion(velocity, true, [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_finishSlideDownGesture();
            }
        });
        return;
    }
    // A locked application asks for the unlock as the content still rises.
    const bool finishAtOnce = !isAuthenticated() && !_isAssistantSuggestion() && !_isCallPellisSuggestion();
    // finishAtOnce is worked out once and captured: if the passcode is accepted while the content
    // still rises, the completion must not finish the gesture a second time. The assistant, calls
    // and an unlocked application wait for the end of the rise.
    _animateSlideUpWithVelocityCompletion(velocity, [weakSelf, finishAtOnce] {
        const auto self = weakSelf.lock();
        if (self && !finishAtOnce) {
            self->_finishSlideUpGesture();
        }
    });
    if (finishAtOnce) {
        _finishSlideUpGesture();
    }
}

void KSFoyerSlideUpToAppController::_animateSlideUpWithVelocityCompletion(double velocity,
                                                                          std::function<void()> completion) {
    _setState(State::Sliding);
    const double h = _screenBounds().size.height;
    // A rise that is still running is stopped first, so that two animations do not drive the
    // offset together.
    if (_slideUpAnimation) {
        _slideUpAnimation->invalidate();
    }
    _slideUpAnimation = std::make_shared<TKDynamicValueAnimation>(_currentYOffset, -h, velocity, kSlideUpBoundaryPull,
                                                                  0, kSlideUpDecelerationFactor);
    // The slide is over once the content is all the way up.
    _slideUpAnimation->setLowerBoundary(-h);
    const std::weak_ptr<KSFoyerSlideUpToAppController> weakSelf = sharedFromThis<KSFoyerSlideUpToAppController>();
    _slideUpAnimation->runWithValueApplierCompletion(
        [weakSelf, h](double value) {
            if (const auto self = weakSelf.lock()) {
                // The value is floored and held between -h and 0: on an 800-high screen -312.4
                // becomes -313 and -806 becomes -800. The offset can therefore land exactly on -h,
                // which assistantViewWillDisappear tests for equality.
                self->_translateSlidingViewByY(std::min(std::max(std::floor(value), -h), 0.0));
            }
        },
        [weakSelf, completion = std::move(completion)](bool) {
            if (const auto self = weakSelf.lock()) {
                self->_slideUpAnimation = nullptr;
            }
            if (completion) {
                completion();
            }
        });
}

void KSFoyerSlideUpToAppController::_animateSlideDownWithVelocityBounceCompletion(double velocity, bool bounce,
                                                                                  std::function<void()> completion) {
    // The slide down may start from Sliding, or from Passcode after a refused unlock.
    // isAllowedChange rejects it from TransitioningToApp.
    _setState(State::Sliding);
    const Rect screen = _screenBounds();
    const std::weak_ptr<KSFoyerSlideUpToAppController> weakSelf = sharedFromThis<KSFoyerSlideUpToAppController>();
    // Here the stored offset goes to its rest value in one step and the view animation covers the
    // way there; the velocity is not used.
    if (!bounce) {
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            kSlideDownDuration, 0, TKViewAnimationOptionCurveEaseOut,
            [weakSelf, screen] {
                if (const auto self = weakSelf.lock()) {
                    self->_translateSlidingViewByY(screen.origin.y);
                }
            },
            [completion = std::move(completion)](bool) {
                if (completion) {
                    completion();
                }
            });
        return;
    }
    _slideDownBounceAnimator = std::make_shared<KSNotificationCenterBounceAnimator>(screen, _bounceSettings);
    // The animator moves a screen-sized frame whose y serves as the offset: released at -300, the
    // frame starts 300 above its target and settles at 0. The velocity is handed over so that the
    // movement continues from the finger's.
    _slideDownBounceAnimator->beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
        Rect::make(screen.origin.x, _currentYOffset, screen.size.width, screen.size.height), screen, Point{0, velocity},
        false,
        [weakSelf](const Rect& frame) {
            if (const auto self = weakSelf.lock()) {
                self->_translateSlidingViewByY(frame.origin.y);
            }
        },
        [weakSelf, screen, completion = std::move(completion)](bool) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // The animator is dropped and the offset put exactly at rest before the completion
            // runs, since that may remove the content or reset the controller.
            self->_slideDownBounceAnimator = nullptr;
            self->_translateSlidingViewByY(screen.origin.y);
            if (completion) {
                completion();
            }
        });
}

void KSFoyerSlideUpToAppController::_notifyTransitionEnded() {
    if (const auto transitions = _transitions.lock()) {
        transitions->transitionSourceDidEndWithContext(*this, transitionContext());
    }
}

void KSFoyerSlideUpToAppController::_finishSlideDownGesture() {
    // The state is Ready before the cover hears of the end and before the deferred updates run.
    // While isTransitioning holds, _setTargetAppWithAppSuggestion would only defer them again.
    _removeContent();
    _appBackgroundView->setHidden(true);
    _setState(State::Ready);
    _notifyTransitionEnded();
    _executeDeferredAppUpdateBlocks();
}

void KSFoyerSlideUpToAppController::_finishSlideUpGesture() {
    // If a reset came in between, the state is already back below Sliding and nothing may be
    // launched. The comparison depends on the order in which State declares its values.
    if (_currentState < State::Sliding) {
        reset();
        return;
    }
    if (_isAssistantSuggestion()) {
        // No state is set here, so the content stays fully up in Sliding while the assistant is on
        // screen; assistantViewWillDisappear later starts the way back.
        _performVeskaPellis();
        _deferredAppUpdateBlocks.clear();
        return;
    }
    if (_isCallPellisSuggestion()) {
        _performCallPellis();
    } else {
        _performTargetAppPellis();
    }
    // The target is being launched, so deferred updates are of no more use; the next reset looks
    // up the suggestion itself.
    _deferredAppUpdateBlocks.clear();
}

void KSFoyerSlideUpToAppController::_performCallPellis() {
    // The test call is told apart by its type, since isCallPellisSuggestion holds for whatever
    // arrives here. It opens a URL, while another call is taken over directly, with no unlock
    // request from this method.
    if (std::dynamic_pointer_cast<KSCallPellisTestSuggestion>(_targetAppInfo)) {
        const auto openCallURL = [] {
            if (const auto& host = KSShellServices::current().workspace().urlOpeningHost()) {
                host->applicationOpenURL(kCallPellisTestURL);
            }
        };
        // The call's URL opens the phone application, which a locked device
        // refuses to open: the passcode comes first.
        if (!isAuthenticated()) {
            // Passcode has to be set before the request, because the answer in _requestUnlockThen
            // reads the state to decide whether a refusal slides the content back.
            _setState(State::Passcode);
            _requestUnlockThen([openCallURL](bool) { openCallURL(); });
            return;
        }
        _setState(State::TransitioningToApp);
        openCallURL();
        return;
    }
    _setState(State::TransitioningToApp);
    KSSlideUpTakeOverContinuedCall(*_targetAppInfo);
}

std::shared_ptr<KSUIPluginViewController> KSFoyerSlideUpToAppController::_veskaViewController() {
    // Made on first use and reused while the field holds it. If none could be made, the next slide
    // tries again.
    if (!_veskaController) {
        _veskaController = KSSlideUpAssistantViewControllerForHandoff();
    }
    return _veskaController;
}

void KSFoyerSlideUpToAppController::_performVeskaPellis() {
    KSSlideUpRevealAssistantWithActivity(*_targetAppInfo, _appDefaultImageView);
}

void KSFoyerSlideUpToAppController::assistantViewWillDisappear(const std::shared_ptr<KSAssistantController>& assistant,
                                                              KSAssistantViewType viewType) {
    // Acts only when the assistant's main screen closes with the slide fully up. At another offset
    // the finger or an animation still controls the content.
    if (viewType != KSAssistantViewTypeMainScreen || !_isAssistantSuggestion() ||
        _currentYOffset != -_screenBounds().size.height || !assistant) {
        return;
    }
    const auto& window = assistant->window();
    if (window) {
        // A picture stands in for the assistant's window, so that the slide down has something to
        // move once the window is dismissed. It is taken before the dismissal, and it copies the
        // old content's frame before _removeContent clears that field.
        const auto picture = std::make_shared<TKImageView>(ks_snapshotImage(std::static_pointer_cast<TKView>(window)));
        picture->setFrame(_appDefaultImageView ? _appDefaultImageView->frame() : _screenBounds());
        _removeContent();
        _appDefaultImageView = picture;
        _clippingView->addSubview(picture);
    }
    assistant->dismissAssistantViewIfNecessaryWithAnimation(KSAssistantViewTypeMainScreen, 0);
    if (window) {
        window->setHidden(true);
    }
    // The window goes in the frame in which its picture takes its place.
    TKWindow::synchronizeDrawing();
    const std::weak_ptr<KSFoyerSlideUpToAppController> weakSelf = sharedFromThis<KSFoyerSlideUpToAppController>();
    // Ends in reset and not in _finishSlideDownGesture: deferred updates were cleared when the
    // assistant was revealed, so the current suggestion has to be read again.
    _animateSlideDownWithVelocityBounceCompletion(0, false, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->reset();
        }
    });
}

void KSFoyerSlideUpToAppController::_performTargetAppPellis() {
    // With the device already unlocked the state stays Sliding, passcodeShown comes back false and
    // the launch is not animated, as the content already fills the screen. After a passcode the
    // launch is animated.
    if (!isAuthenticated()) {
        _setState(State::Passcode);
    }
    const std::weak_ptr<KSFoyerSlideUpToAppController> weakSelf = sharedFromThis<KSFoyerSlideUpToAppController>();
    _requestUnlockThen([weakSelf](bool passcodeShown) {
        if (const auto self = weakSelf.lock()) {
            self->_activateTargetAppAnimated(passcodeShown);
        }
    });
}

void KSFoyerSlideUpToAppController::_requestUnlockThen(std::function<void(bool passcodeShown)> then) {
    const auto owner = delegate();
    if (!owner) {
        return;
    }
    const std::weak_ptr<KSFoyerSlideUpToAppController> weakSelf = sharedFromThis<KSFoyerSlideUpToAppController>();
    owner->slideControllerRequestedUnlockWithActionBlock(*this, [weakSelf, then = std::move(then)](bool unlocked) {
        // The answer may come when the controller is gone; nothing is launched then.
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // Must be read before _setState overwrites it. It tells the continuation whether to
        // animate and, after a refusal, that the content has to slide back.
        const bool passcodeShown = self->_currentState == State::Passcode;
        if (unlocked) {
            self->_setState(State::TransitioningToApp);
            then(passcodeShown);
        } else if (passcodeShown) {
            self->_animateSlideDownWithVelocityBounceCompletion(0, false, [weakSelf] {
                if (const auto strong = weakSelf.lock()) {
                    strong->_finishSlideDownGesture();
                }
            });
        }
    });
}

void KSFoyerSlideUpToAppController::_activateTargetAppAnimated(bool animated) {
    activateAppWithAppInfoAndURLAnimated(_targetApp, _targetAppInfo, std::nullopt, animated);
}

void KSFoyerSlideUpToAppController::activateAppWithAppInfoAndURLAnimated(
    const std::shared_ptr<KSApplication>& application, const std::shared_ptr<KSBestAppSuggestion>& info,
    const std::optional<std::string>& url, bool animated) {
    // The delegate is told before the transition is requested, so that the cover's deactivation
    // flags for a launch without animation are in place by then.
    if (const auto owner = delegate()) {
        owner->slideControllerPrepareForSlideUpAppLaunchAnimated(*this, animated);
    }
    // With nothing to launch the slide is undone. After an unlock the state is TransitioningToApp
    // here, and reset can take that to Inactive.
    if (!application) {
        KSLogFoyer().error("Slide-up launch without an application");
        reset();
        return;
    }
    // The slide lays the application out in the primary role itself; the
    // request carries the launch it makes.
    const auto intent =
        KSLaunchIntentForSuggestion(application->bundleIdentifier(), info, url, animated, KSLaunchSource::Cover);
    const std::weak_ptr<KSFoyerSlideUpToAppController> weakSelf = sharedFromThis<KSFoyerSlideUpToAppController>();
    const std::string identifier = foyerIdentifier();
    // The builder and the transaction provider inside it may run after this method has returned,
    // so they copy what they need and hold the controller weakly.
    const auto builder = [weakSelf, application, intent, identifier](const KSMainWorkspace::Request& request) {
        request->setSource(KSActivationSource::LockScreenCorner);
        request->setLaunchIntent(intent);
        // This inner block captures by reference and therefore has to run before
        // modifyApplicationContext returns.
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            auto entity = KSWorkspaceApplication::entityForApplicationActions(application, intent->actions);
            if (intent->url) {
                entity->setObjectForActivationSetting(Value(*intent->url), kKSAppActivationSettingURL);
            }
            entity->setFlagForActivationSetting(SWSettingFlagForBool(!intent->animated), kKSAppActivationSettingNoAnimate);
            entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromLockScreenBottomCorner);
            // The identifier is the same one the coordinator uses to name the unlock request.
            entity->setObjectForActivationSetting(Value(identifier), kKSAppActivationSettingIgnoringOcclusionsReason);
            context.setEntityForLayoutRole(entity, KSLayoutRole::Primary);
        });
        request->setTransactionProvider([weakSelf](const KSMainWorkspace::Request& request) {
            auto transaction =
                KSShellServices::current().workspace().mainWorkspace()->transactionForTransitionRequestDeactivatingAlerts(
                    request);
            // Keeping and observing the transaction lets transactionDidBegin and
            // transactionDidComplete follow this launch through to reset. If the controller is
            // gone, the transaction is still returned and the launch goes on without an observer.
            if (const auto self = weakSelf.lock(); self && transaction) {
                self->_launchAppTransaction = transaction;
                transaction->addObserver(self);
            }
            return transaction;
        });
    };
    // The animated flag picks the request option as well as the activation flag set in the
    // builder, so the two agree. The validator accepts any request.
    KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
        animated ? kKSWorkspaceRequestOptionDeactivateSide : kKSWorkspaceRequestOptionAnimationDisabled,
        builder, [](const KSMainWorkspace::Request&) { return true; });
    KSShellServices::current().switcher().appSuggestionManager()->noteActivatingForAppSuggestionFromSource(
        info, KSAppSuggestionManager::Source::LockScreen);
}

void KSFoyerSlideUpToAppController::transactionDidBegin(const std::shared_ptr<SWTransaction>& transaction) {
    // Other transactions are ignored. The lower bound matters because Inactive and Ready may not
    // go to TransitioningToApp, and _setState would assert.
    if (transaction == _launchAppTransaction && _currentState > State::Ready) {
        _setState(State::TransitioningToApp);
    }
}

void KSFoyerSlideUpToAppController::transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) {
    if (transaction == _launchAppTransaction) {
        // The end of the launch clears the slide away, and reset also drops this observer and the
        // transaction.
        reset();
    }
}

// MARK: - Reset

void KSFoyerSlideUpToAppController::_resetToInitialState() {
    // The caller must have left Passcode, which may not go to Inactive. The suggestion is read
    // last, so a target still on offer can make the state Ready again at once.
    _setState(State::Inactive);
    _notifyTransitionEnded();
    _updateSlideUpToAppControllerWithCurrentSuggestedApp();
}

void KSFoyerSlideUpToAppController::reset() {
    // At rest in Inactive there is nothing to undo; the return to the initial state below runs in
    // either case.
    if (_currentYOffset != 0 || _currentState != State::Inactive) {
        if (_currentState == State::Passcode) {
            // The passcode is put away without animation, and Sliding serves as the step between,
            // because isAllowedChange has no way from Passcode to Inactive.
            KSShellServices::current().lock().lockScreenManager()->setPasscodeVisibleAnimated(false, false);
            _setState(State::Sliding);
        }
        // Both animations are stopped before the offset is set to 0; a later step of either could
        // otherwise move the content again.
        if (_slideUpAnimation) {
            _slideUpAnimation->invalidate();
            _slideUpAnimation = nullptr;
        }
        if (_slideDownBounceAnimator) {
            _slideDownBounceAnimator->stop();
            _slideDownBounceAnimator = nullptr;
        }
        // The cover gets its update for offset 0 here, before _resetToInitialState reports the end
        // of the transition.
        _translateSlidingViewByY(0);
        _removeContent();
        _appBackgroundView->setHidden(true);
    }
    _resetToInitialState();
    // Once released, a launch that was cut short no longer reports to this controller, and a late
    // completion would not match the empty field.
    if (_launchAppTransaction) {
        _launchAppTransaction->removeObserver(this);
        _launchAppTransaction = nullptr;
    }
}
