/*
 * Runs the life of a full-screen alert, tying its display view, status-bar assertion, layout
 * element and wallpaper state to calls from its manager and from the view controller machinery.
 * Several setters drop an unchanged value early, store a new one, and then report it to the weakly
 * held delegate or to the observers. Two paths share the status-bar assertion: activate and
 * viewWillAppear acquire it, deactivate and viewWillDisappear release it. Much of the code hands
 * out a shared pointer to the alert itself, so the alert must already be owned by one when these
 * methods run.
 */
#include "alerts/KSAlert.h"

#include "alerts/KSAlertDelegate.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertObserver.h"
#include "alerts/KSAlertView.h"
#include "alerts/KSAlertWallpaperTunnelManager.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSDisplaySettings.h"
#include "applications/KSStateSettings.h"
#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKSDisplay.h"
#include <fmt/format.h>

#include <bit>

namespace {

// The display-layout role of a full-screen alert.
constexpr std::int64_t kAlertLayoutRole = 3;

} // namespace

KSAlert::KSAlert() = default;

// The display view is shared and can outlive the alert, so it is told to let go here. Passing
// nullptr also avoids _self(), which cannot yield an owner during destruction.
KSAlert::~KSAlert() {
    if (_display) {
        _display->setAlert(nullptr);
    }
}

std::shared_ptr<TKViewController> KSAlert::effectiveViewController() {
    return _self();
}

// The window's screen wins over the target screen, so the answer can change once the view is put
// in a window. viewIfLoaded keeps the question from loading the view as a side effect.
std::shared_ptr<TKScreen> KSAlert::_screen() const {
    if (const auto view = viewIfLoaded()) {
        if (const auto window = view->window()) {
            return window->screen();
        }
    }
    KS_ASSERT(_targetScreen != nullptr, "must have a targetScreen set before anyone asks for _screen");
    return _targetScreen;
}

// The display view becomes the controller's view, so setDisplay has to come before the view is
// first asked for; without a display the view is set to null.
void KSAlert::loadView() {
    setView(_display);
}

void KSAlert::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    if (_display) {
        _display->alertDisplayWillBecomeVisible();
    }
    // Needed besides the call in activate: viewWillDisappear gives the assertion up, so an alert
    // that reappears without being activated again must take it back here.
    if (!managesOwnStatusBarAtActivation()) {
        _acquireStatusBarAssertionIfActive();
    }
}

void KSAlert::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    if (_display) {
        _display->alertDisplayBecameVisible();
    }
}

void KSAlert::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    _releaseStatusBarAssertion();
}

void KSAlert::viewDidDisappear(bool animated) {
    TKViewController::viewDidDisappear(animated);
    // With a parent left, the alert is still contained somewhere and keeps its view and tunnel.
    // Without one, the view reference is dropped, while _display stays set so that loadView can
    // install the same view again.
    if (!parentViewController()) {
        setView(nullptr);
        setWallpaperTunnelActive(false);
    }
}

bool KSAlert::shouldAutorotate() const {
    const auto delegate = _alertDelegate.lock();
    return delegate && delegate->defaultShouldAutorotateForAlert(this);
}

TKInterfaceOrientation KSAlert::preferredInterfaceOrientationForPresentation() const {
    const auto delegate = _alertDelegate.lock();
    return delegate ? delegate->defaultInterfaceOrientationForPresentationOfAlert(this)
                    : TKInterfaceOrientation::Unknown;
}

// The portrait fallback has a single bit set, so orientationChangedEventsEnabled answers false by
// default for an alert without a delegate.
TKInterfaceOrientationMask KSAlert::supportedInterfaceOrientations() const {
    const auto delegate = _alertDelegate.lock();
    return delegate ? delegate->defaultSupportedInterfaceOrientationsForAlert(this) : TKInterfaceOrientationMaskPortrait;
}

void KSAlert::willRotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                       TimeInterval duration) {
    if (_display) {
        _display->willRotateToInterfaceOrientationDuration(orientation, duration);
    }
}

void KSAlert::willAnimateRotationToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                                TimeInterval duration) {
    if (_display) {
        _display->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    }
}

void KSAlert::didRotateFromInterfaceOrientation(TKInterfaceOrientation fromOrientation) {
    if (_display) {
        _display->didRotateFromInterfaceOrientation(fromOrientation);
    }
}

SWDescriptionBuilder KSAlert::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    // The element keeps the identifier it was created with, so that one is preferred; before the
    // first activation there is no element and the virtual answer is used.
    builder.appendStringWithName(
        _layoutElement ? _layoutElement->identifier() : displayLayoutElementIdentifier(), "identifier");
    return builder;
}

SWDescriptionBuilder KSAlert::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        // The cast is needed because effectiveViewController is not const. The entry appears only
        // when the alert stands in for another controller.
        const auto effective = const_cast<KSAlert*>(this)->effectiveViewController();
        if (effective.get() != this) {
            builder.appendObjectWithName(effective, "effectiveVC");
        }
        builder.appendObjectWithNameSkipIfNil(_activation.record(), "activation", true);
        builder.appendObjectWithNameSkipIfNil(_deactivation.record(), "deactivation", true);
        builder.appendObjectWithNameSkipIfNil(_state.record(), "state", true);
    });
    return builder;
}

void KSAlert::addObserver(const std::shared_ptr<KSAlertObserver>& observer) {
    if (observer) {
        _observers.add(observer);
    }
}

void KSAlert::removeObserver(const std::shared_ptr<KSAlertObserver>& observer) {
    if (observer) {
        _observers.remove(observer);
    }
}

// The old view is detached before it is replaced, and _display already holds the new view when
// that view receives the alert, so a call back into display() sees the new one. Setting the same
// view again does nothing.
void KSAlert::setDisplay(std::shared_ptr<KSAlertView> display) {
    if (_display == display) {
        return;
    }
    if (_display) {
        _display->setAlert(nullptr);
    }
    _display = std::move(display);
    if (_display) {
        _display->setAlert(_self());
    }
}

void KSAlert::alertViewIsReadyToDismiss(const std::shared_ptr<KSAlertView>& /*view*/) {
    // Set before the delegate is told, so that _requestedDismissal() already answers true inside
    // its callback.
    _didRequestDismissal = true;
    if (const auto delegate = _alertDelegate.lock()) {
        delegate->alertIsReadyToBeDeactivated(_self());
    }
}

void KSAlert::removeFromView() {
    if (const auto delegate = _alertDelegate.lock()) {
        delegate->alertIsReadyToBeRemovedFromView(_self());
    }
}

void KSAlert::dismissAlert() {
    _didRequestDismissal = true;
    // The strong reference keeps the alert alive to the end of the method, even if the delegate
    // drops its own during a callback.
    const auto self = _self();
    if (const auto delegate = _alertDelegate.lock()) {
        delegate->alertWillDismiss(self);
    }
    // The local copy keeps the view alive through dismiss() even if the alert's display is cleared
    // meanwhile. In the other branch the delegate is looked up afresh, since alertWillDismiss may
    // have changed or cleared it.
    if (const auto display = _display) {
        display->dismiss();
    } else if (const auto delegate = _alertDelegate.lock()) {
        delegate->alertIsReadyToBeDeactivated(self);
    }
}

std::shared_ptr<KSDisplaySettings> KSAlert::copyDisplaySettings() const {
    auto settings = std::make_shared<KSDisplaySettings>();
    settings->applyActivationSettings(_activation.record());
    settings->applyDeactivationSettings(_deactivation.record());
    settings->applyStateSettings(_state.record());
    return settings;
}

// The early return keeps pushes and pops paired: calling with true twice pushes one tunnel, and a
// false without an earlier true pops none.
void KSAlert::setWallpaperTunnelActive(bool active) {
    if (_isWallpaperTunnelActive == active) {
        return;
    }
    _isWallpaperTunnelActive = active;
    const auto tunnels = KSShellServices::current().alerts().alertWallpaperTunnelManager();
    if (active) {
        // An opaque alert is merely logged; its tunnel is pushed all the same, so the later pop
        // still has a match.
        if (!hasTranslucentBackground()) {
            KSLogCommon().debug("It makes no sense to reveal the wallpaper through an opaque alert!");
        }
        tunnels->pushTunnelToWallpaperForAlert(_self());
    } else {
        tunnels->popTunnelToWallpaperForAlert(_self());
    }
}

void KSAlert::setBackgroundStyleWithAnimationFactoryForce(
    std::int64_t style, const std::shared_ptr<SWUIAnimationFactory>& factory, bool force) {
    // With style 3 already set, asking for 3 again stops here, while 3 with force goes on and
    // reports to the delegate once more.
    if (_backgroundStyleIsSet && _backgroundStyle == style && !force) {
        return;
    }
    _backgroundStyleIsSet = true;
    _backgroundStyle = style;
    // Raised just for the delegate call below, in which
    // wantsCustomBackgroundStyleForAllWallpaperVariants can be read as true. A delegate that puts
    // off reading it until later finds false.
    _isForcingBackgroundStyleUpdate = force;
    if (const auto delegate = _alertDelegate.lock()) {
        delegate->alertRequestsBackgroundStyleChangeWithAnimationFactory(_self(), factory);
    }
    _isForcingBackgroundStyleUpdate = false;
}

void KSAlert::removeBackgroundStyleWithAnimationFactory(
    const std::shared_ptr<SWUIAnimationFactory>& factory) {
    if (!_backgroundStyleIsSet) {
        return;
    }
    // The number in _backgroundStyle stays behind, so customBackgroundStyle() has meaning only
    // while the flag is set. Clearing the flag also lets the same style be set and reported again
    // without force.
    _backgroundStyleIsSet = false;
    if (const auto delegate = _alertDelegate.lock()) {
        delegate->alertRequestsBackgroundStyleChangeWithAnimationFactory(_self(), factory);
    }
}

void KSAlert::setObjectForKey(Value object, const std::string& key) {
    if (!_dictionary) {
        _dictionary.emplace();
    }
    (*_dictionary)[key] = std::move(object);
}

// A missing key and a key stored with an empty Value give the same result, so callers cannot tell
// them apart.
Value KSAlert::objectForKey(const std::string& key) const {
    if (!_dictionary) {
        return Value();
    }
    const auto found = _dictionary->find(key);
    return found == _dictionary->end() ? Value() : found->second;
}

void KSAlert::removeObjectForKey(const std::string& key) {
    if (_dictionary) {
        _dictionary->erase(key);
    }
}

// Must be followed by didStackWithAlert, which ends the transition begun here. The arguments mean
// disappearing and not animated.
void KSAlert::willStackWithAlert(const std::shared_ptr<KSAlert>& /*alert*/) {
    beginAppearanceTransitionAnimated(false, false);
}

void KSAlert::didStackWithAlert(const std::shared_ptr<KSAlert>& /*alert*/) {
    endAppearanceTransition();
}

void KSAlert::activate() {
    // The element is created at the first activation and reused later, so its display type and
    // identifier stay as they were then. _screen() needs a window or a target screen by this
    // point.
    if (!_layoutElement) {
        const auto display = KSAlertManager::_displayForScreen(_screen());
        _layoutElement = std::make_shared<WKDisplayLayoutElement>(
            display ? display->type() : WKSDisplayType::Main, displayLayoutElementIdentifier(),
            WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>());
    }
    // The level is read anew at each activation; it stays 0 when there is no display view or the
    // view is not in a window.
    std::int64_t level = 0;
    if (_display) {
        if (const auto window = _display->window()) {
            level = static_cast<std::int64_t>(window->windowLevel());
        }
    }
    _layoutElement->activateWithBuilder([level](WKSDisplayLayoutElement& element) {
        element.setLevel(level);
        element.setFillsDisplayBounds(true);
        element.setLayoutRole(kAlertLayoutRole);
    });
    if (!managesOwnStatusBarAtActivation()) {
        _acquireStatusBarAssertionIfActive();
    }
}

void KSAlert::deactivate() {
    _deactivateLayoutElement();
    // Holds the alert while observers run, as one of them may cause its last other owner to let
    // go. They are told after the layout element is deactivated but before the status-bar
    // assertion is released.
    const auto self = _self();
    _observers.notify(&KSAlertObserver::alertDidDeactivate, self);
    _releaseStatusBarAssertion();
}

void KSAlert::setOrientationChangedEventsEnabled(bool enabled) {
    const std::int32_t value = enabled ? 1 : 2;
    // Compares the stored state, not the effective answer: on a portrait-only alert a first call
    // with false moves 0 to 2 and is reported, though the getter answered false before as well.
    if (_orientationChangedEventsEnabled == value) {
        return;
    }
    _orientationChangedEventsEnabled = value;
    if (const auto delegate = _alertDelegate.lock()) {
        delegate->alertDidChangeOrientationEventsEnabled(_self());
    }
}

bool KSAlert::orientationChangedEventsEnabled() const {
    if (_orientationChangedEventsEnabled == 0) {
        // Each orientation is one bit of the mask, so the count of set bits is the count of
        // orientations: portrait alone gives 1 and false, portrait with one landscape gives 2 and
        // true.
        return std::popcount(supportedInterfaceOrientations()) > 1;
    }
    return _orientationChangedEventsEnabled == 1;
}

void KSAlert::setExpectsFaceContact(bool expects) {
    if (_expectsFaceContact == expects) {
        return;
    }
    _expectsFaceContact = expects;
    if (const auto delegate = _alertDelegate.lock()) {
        delegate->alertDidChangeFaceContactExpectation(_self(), expects);
    }
}

std::int64_t KSAlert::corvidStatusBarStyle() const {
    const Value style = objectForStateSetting(kKSStateSettingCorvidStatusBarStyle);
    return style.isNumber() ? style.integerValue() : kDefaultCorvidStatusBarStyle;
}

double KSAlert::autoLockTime() const {
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    // Without a backlight controller the answer is -1, the same value that stands for never
    // locking.
    return backlight ? backlight->autoLockTime() : -1;
}

std::shared_ptr<TKStatusBarStyleRequest> KSAlert::statusBarStyleRequest() const {
    const auto legibility = legibilitySettings();
    return std::make_shared<TKStatusBarStyleRequest>(statusBarStyle(), false,
                                                     legibility ? legibility->style() : 0,
                                                     legibility ? legibility->contentColor() : nullptr);
}

bool KSAlert::currentlyAnimatingDeactivation() const {
    return _display && _display->isAnimatingOut();
}

void KSAlert::setSuppressesBanners(bool suppresses) {
    if (_suppressesBanners == suppresses) {
        return;
    }
    _suppressesBanners = suppresses;
    // Unlike the occlusion and face-contact setters, this one reports to the observers and not to
    // the delegate.
    const auto self = _self();
    _observers.notify(&KSAlertObserver::alertBannerSuppressionChanged, self);
}

// The field starts as true, so a first call with true is silent and a first call with false is
// reported.
void KSAlert::setOccluding(bool occluding) {
    if (_occluding == occluding) {
        return;
    }
    _occluding = occluding;
    if (const auto delegate = _alertDelegate.lock()) {
        delegate->alertDidChangeOccluding(_self());
    }
}

// The element is kept after deactivation, so activate can use it again and descriptions still show
// its identifier.
void KSAlert::_deactivateLayoutElement() {
    if (_layoutElement) {
        _layoutElement->deactivate();
    }
}

bool KSAlert::_isActiveAlert() const {
    const auto active = KSWorkspaceActiveAlert();
    return active && active.get() == this;
}

std::string KSAlert::reasonForPendingAlerts() const {
    // The address tells apart two live alerts of the same class, whose reasons would otherwise be
    // equal.
    return fmt::format("KSFullScreenAlertIsActive-{}-{}", className(), static_cast<const void*>(this));
}

void KSAlert::_acquireStatusBarAssertionIfActive() {
    // An alert that is no longer the active one gives up what it still holds, so calling this
    // brings the assertion into line in either case.
    if (!_isActiveAlert()) {
        _releaseStatusBarAssertion();
        return;
    }
    _acquireStatusBarAssertionForStyleHiddenLegibilitySettings(statusBarStyle(), !showsKestrineStatusBar(),
                                                               legibilitySettings());
}

void KSAlert::_acquireStatusBarAssertionForStyleHiddenLegibilitySettings(
    std::int64_t style, bool hidden, const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings) {
    // Hiding is expressed as alpha 0 with the assertion still held: showsKestrineStatusBar() false
    // gives hidden true and alpha 0.0. The same block fills new settings and updates existing
    // ones, so both paths set the same three values.
    const auto fill = [&](KSMutableAppStatusBarSettings& settings) {
        settings.setAlpha(hidden ? 0.0 : 1.0);
        settings.setStyle(style);
        settings.setLegibilitySettings(legibilitySettings);
    };
    // An assertion already held is changed in place, so the alert never holds two when activate
    // and viewWillAppear both come through here.
    if (_statusBar) {
        _statusBar->modifySettingsWithBlock(fill);
        return;
    }
    auto settings = std::make_shared<KSMutableAppStatusBarSettings>();
    fill(*settings);
    _statusBar = std::make_shared<KSAppStatusBarSettingsAssertion>(
        settings, kStatusBarAssertionLevel, className() + kStatusBarAssertionReasonSuffix);
}

void KSAlert::_releaseStatusBarAssertion() {
    // Moving empties _statusBar before invalidate runs, so a nested or second release, as when
    // viewWillDisappear and deactivate both call this, finds nothing to do.
    if (const auto assertion = std::move(_statusBar)) {
        assertion->invalidate();
    }
}
