#pragma once

#include "applications/KSActivationSettingsForwarding.h"
#include "applications/KSDeactivationSettingsForwarding.h"
#include "applications/KSProcessSettingsForwarding.h"
#include "applications/KSStateSettingsForwarding.h"

#include "foundation/ObserverList.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"
#include "toolkit/TKViewController.h"
#include "workspace/KSFullScreenAlert.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KSApplication;

class KSAlertDelegate;
class KSAlertManager;
class KSAlertObserver;
class KSAlertView;
class KSAppStatusBarSettingsAssertion;
class KSDisplaySettings;
class SWUIAnimationFactory;
class TKLegibilitySettings;
class TKScreen;
class TKStatusBarStyleRequest;
class WKDisplayLayoutElement;

// A full-screen alert: the lock screen, a remote alert, a call's screen, and
// every other overlay that the alert manager of a screen stacks and shows in
// that screen's alert window. Its view is its display view (a KSAlertView).
//
// The base fixes what an alert answers the rest of the shell: the settings
// records that travel with it through workspace transactions, its answers to
// the status bar, the hardware buttons, banners, the notification and
// control centres and the assistant, its wallpaper style requests and its
// display-layout element. Almost every answer is a plain default for
// subclasses to override.
//
// Ownership: the manager's stack holds the alert; the alert names its manager
// and its delegate (the same manager) weakly, so that a manager dropped with
// alerts in its stack is freed with them, and the manager clears both when
// the alert leaves its stack. Observers are held weakly. Main thread only.
class KSAlert : public TKViewController,
                public KSFullScreenAlert,
                public KSActivationSettingsForwarding<KSSettingsClearing::InPlace>,
                public KSDeactivationSettingsForwarding<KSSettingsClearing::InPlace>,
                public KSStateSettingsForwarding<KSSettingsClearing::InPlace>,
                public KSProcessSettingsForwarding<KSSettingsClearing::InPlace> {
public:
    static constexpr const char* kStatusBarAssertionReasonSuffix = ": active alert";
    static constexpr unsigned kStatusBarAssertionLevel = 4;
    // The status-bar style an alert asks for on a car display without a setting of its own.
    static constexpr std::int64_t kDefaultCorvidStatusBarStyle = 400;

    KSAlert();
    ~KSAlert() override;

    std::string className() const override { return TKViewController::className(); }
    // The alert the workspace hands back by its base: every full-screen alert
    // is a KSAlert. nullptr for nullptr.
    static std::shared_ptr<KSAlert> fromWorkspace(const std::shared_ptr<KSFullScreenAlert>& alert) {
        return std::dynamic_pointer_cast<KSAlert>(alert);
    }

    // What the alert shows: itself; an adapter answers the controller it wraps.
    virtual std::shared_ptr<TKViewController> effectiveViewController();
    virtual bool matchesRemoteAlertServiceOptions(const std::string& /*serviceName*/,
                                                  const Value& /*options*/) const {
        return false;
    }
    bool matchesAnyInCallService() const override { return false; }
    virtual bool matchesInCallUIService() const { return false; }
    bool isRemote() const override { return false; }
    bool slidesOffAfterHomeButtonDismissal() const override { return false; }
    bool handleDoubleHeightStatusBarTap() override { return false; }

    // The screen: that of the view's window once the view is in one, else the
    // target screen. Asking with neither is a programming error.
    void _setTargetScreen(std::shared_ptr<TKScreen> screen) { _targetScreen = std::move(screen); }
    std::shared_ptr<TKScreen> _screen() const;

    // --- View controller
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The delegate's defaults (its manager's): false, 0 and portrait without one.
    bool shouldAutorotate() const override;
    TKInterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override;
    // Passed on to the display view.
    void willRotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                  TimeInterval duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                           TimeInterval duration) override;
    void didRotateFromInterfaceOrientation(TKInterfaceOrientation fromOrientation) override;

    // --- Description: "identifier" (the display-layout element's); the body
    // adds "effectiveVC", "activation", "deactivation" and "state".
    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

    // nullptr is ignored.
    void addObserver(const std::shared_ptr<KSAlertObserver>& observer);
    void removeObserver(const std::shared_ptr<KSAlertObserver>& observer);

    // --- Display view
    const std::shared_ptr<KSAlertView>& display() const { return _display; }
    // On a change the old view lets go of the alert and the new one takes it.
    virtual void setDisplay(std::shared_ptr<KSAlertView> display);
    void clearDisplay() { setDisplay(nullptr); }
    // The alert makes its display view here; the base makes none.
    virtual std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& /*size*/) { return nullptr; }
    // The display view is ready for the alert to go: tells the delegate.
    void alertViewIsReadyToDismiss(const std::shared_ptr<KSAlertView>& view);
    // The display view has finished leaving: tells the delegate.
    void removeFromView();

    // Asks to be dismissed: the delegate hears alertWillDismiss, then the
    // display view dismisses (and answers when ready), or, without one, the
    // delegate hears alertIsReadyToBeDeactivated at once.
    void dismissAlert();

    // The activation, deactivation and state records (not the process ones).
    std::shared_ptr<KSDisplaySettings> copyDisplaySettings() const;

    // --- Wallpaper: an open tunnel reveals the wallpaper through translucent alerts.
    void setWallpaperTunnelActive(bool active);
    bool isWallpaperTunnelActive() const { return _isWallpaperTunnelActive; }
    // Subclasses that always ask for a style answer it here.
    bool wantsCustomBackgroundStyle() const override { return _backgroundStyleIsSet; }
    // true only while a forced style request is being reported.
    bool wantsCustomBackgroundStyleForAllWallpaperVariants() const override {
        return _isForcingBackgroundStyleUpdate;
    }
    std::int64_t customBackgroundStyle() const override { return _backgroundStyle; }
    void setBackgroundStyleWithAnimationFactory(std::int64_t style,
                                                const std::shared_ptr<SWUIAnimationFactory>& factory) {
        setBackgroundStyleWithAnimationFactoryForce(style, factory, false);
    }
    // Ignored when the same style is set already and `force` is false.
    void setBackgroundStyleWithAnimationFactoryForce(std::int64_t style,
                                                     const std::shared_ptr<SWUIAnimationFactory>& factory,
                                                     bool force);
    // Ignored when no style is set.
    void removeBackgroundStyleWithAnimationFactory(const std::shared_ptr<SWUIAnimationFactory>& factory);

    // --- Free values of the alert.
    void setObjectForKey(Value object, const std::string& key);
    Value objectForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);

    // --- Stacking in the alert window.
    virtual bool allowsStackingOfAlert(const std::shared_ptr<KSAlert>& /*alert*/) const { return false; }
    // The base begins its own disappearing appearance transition, and ends it.
    virtual void willStackWithAlert(const std::shared_ptr<KSAlert>& alert);
    virtual void didStackWithAlert(const std::shared_ptr<KSAlert>& alert);

    // --- Answers to the workspace, the status bar and the buttons.
    bool undimsDisplay() const override { return true; }
    virtual bool showsKestrineStatusBar() const { return true; }
    virtual bool wantsTimeInStatusBar() const { return true; }
    virtual void displayWillAppear() {}
    virtual void displayWillDisappear() {}
    virtual void displayDidDisappear() {}
    // All bits: every current override is cancelled.
    std::uint64_t statusBarStyleOverridesToCancel() const override { return ~std::uint64_t{0}; }

    // Called by the manager as the alert becomes the top alert and as it leaves.
    virtual void activate();
    virtual void deactivate();

    // Stored 1 for true and 2 for false; never set, true exactly when more than
    // one orientation is supported. The delegate hears only of changes.
    void setOrientationChangedEventsEnabled(bool enabled);
    bool orientationChangedEventsEnabled() const;
    void setExpectsFaceContact(bool expects);
    bool expectsFaceContact() const { return _expectsFaceContact; }

    virtual bool allowsEventOnlySuspension() const { return true; }
    bool managesOwnStatusBarAtActivation() const override { return false; }
    virtual double longPressDurationForHomeButton() const { return 0; }
    virtual std::int64_t statusBarStyle() const { return 1; }
    // State setting 12 ("corvidStatusBarStyle"), else 400.
    std::int64_t corvidStatusBarStyle() const;
    std::shared_ptr<TKStatusBarStyleRequest> statusBarStyleRequest() const;
    virtual std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const { return nullptr; }
    // The request of the style that shows once the overrides the alert
    // cancels are gone: the platform's status bar keeps no style overrides of
    // its own, so this is the alert's statusBarStyleRequest.
    std::shared_ptr<TKStatusBarStyleRequest> effectiveStatusBarStyleRequest() const {
        return statusBarStyleRequest();
    }
    // The idle-timer policy's auto-lock interval in seconds: the backlight
    // controller's current default (-1: never).
    virtual double autoLockTime() const;
    // The white-point adaptivity the alert's screen should use.
    virtual std::int64_t preferredWhitePointAdaptivityStyle() const { return 0; }
    std::int64_t whitePointAdaptivityStyle() const override { return preferredWhitePointAdaptivityStyle(); }

    virtual void willBeginDeactivationForTransitionToAppsAnimated(bool /*animated*/) {}
    // Coming up over another alert, it fades in over it.
    virtual bool fadesInOverAlerts() const { return false; }
    // The display view is animating out.
    virtual bool currentlyAnimatingDeactivation() const;
    virtual void animateDeactivation() {}
    // true: the alert handled the press and no further home-button action follows.
    virtual bool handleMenuButtonTap() { return true; }
    virtual bool handleMenuButtonDoubleTap() { return true; }
    virtual bool handleMenuButtonHeld() { return true; }
    virtual void handleSlideshowHardwareButton() {}
    bool shouldPendAlertItemsWhileActive() const override { return true; }
    virtual bool hasTranslucentBackground() const { return false; }
    // A true keeps the lock button from locking.
    virtual bool handleLockButtonPressed() { return false; }
    // A true means the alert handled the press and it goes no further.
    virtual bool handleVolumeUpButtonPressed() { return false; }
    virtual bool handleVolumeDownButtonPressed() { return false; }
    virtual bool handleHeadsetButtonPressed(bool /*longPress*/) { return false; }
    virtual void handleAutoLock() {}
    // Observers hear of changes. true at first.
    void setSuppressesBanners(bool suppresses);
    bool suppressesBanners() const { return _suppressesBanners; }
    virtual bool suppressesNotificationCenter() const { return true; }
    bool suppressesControlCenter() const override { return true; }
    // Whether the alert keeps the assistant and voice control from starting.
    virtual bool suppressesVeska() const { return false; }
    virtual bool activatedForVeska() const { return false; }
    virtual bool canHostAnApp() const { return false; }
    bool isHostingAnApp() const override { return false; }
    // The application the alert shows inside itself (the lock screen's
    // camera, say); none in the base.
    virtual std::shared_ptr<KSApplication> hostedApp() const { return nullptr; }
    virtual void hostedAppWillRotateToInterfaceOrientation(TKInterfaceOrientation /*orientation*/) {}
    // Whether bringing the alert up takes the app switcher down first: NOT
    // hasTranslucentBackground.
    virtual bool _shouldDismissSwitcherOnActivation() const { return !hasTranslucentBackground(); }
    bool dismissesSwitcherOnActivation() const override { return _shouldDismissSwitcherOnActivation(); }

    std::shared_ptr<KSAlertDelegate> alertDelegate() const { return _alertDelegate.lock(); }
    void setAlertDelegate(const std::shared_ptr<KSAlertDelegate>& delegate) { _alertDelegate = delegate; }
    std::shared_ptr<KSAlertManager> alertManager() const { return _alertManager.lock(); }
    void setAlertManager(const std::shared_ptr<KSAlertManager>& manager) { _alertManager = manager; }

    // The bundle identifier of the application the alert stands for, if any.
    virtual std::optional<std::string> _impersonatesApplicationWithBundleID() const { return std::nullopt; }
    std::optional<std::string> impersonatedApplicationBundleID() const override {
        return _impersonatesApplicationWithBundleID();
    }
    virtual bool _isLockAlert() const { return false; }
    bool _isOccluding() const { return _occluding; }
    // The delegate hears of changes.
    void setOccluding(bool occluding);
    virtual void _deactivateLayoutElement();
    // The class name.
    virtual std::string displayLayoutElementIdentifier() const { return className(); }
    const std::shared_ptr<WKDisplayLayoutElement>& _displayLayoutElement() const { return _layoutElement; }
    // The alert is the active alert of the main workspace's alert manager.
    bool _isActiveAlert() const;
    // "KSFullScreenAlertIsActive-<class>-<address>".
    std::string reasonForPendingAlerts() const override;
    bool _requestedDismissal() const { return _didRequestDismissal; }
    void _setRequestedDismissal(bool requested) { _didRequestDismissal = requested; }
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& _statusBarAssertion() const { return _statusBar; }

protected:
    // The status-bar assertion at level 4, only while the alert is the active one.
    void _acquireStatusBarAssertionIfActive();
    void _acquireStatusBarAssertionForStyleHiddenLegibilitySettings(
        std::int64_t style, bool hidden,
        const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings);
    void _releaseStatusBarAssertion();

private:
    std::shared_ptr<KSAlert> _self() { return sharedFromThis<KSAlert>(); }

    std::weak_ptr<KSAlertDelegate> _alertDelegate;
    std::shared_ptr<KSAlertView> _display;
    std::optional<Value::Dictionary> _dictionary;
    bool _isWallpaperTunnelActive = false;
    bool _backgroundStyleIsSet = false;
    std::int64_t _backgroundStyle = 0;
    bool _isForcingBackgroundStyleUpdate = false;
    bool _suppressesBanners = true;
    bool _expectsFaceContact = false;
    bool _occluding = true;
    // 0 never set, 1 on, 2 off.
    std::int32_t _orientationChangedEventsEnabled = 0;
    bool _didRequestDismissal = false;
    std::shared_ptr<TKScreen> _targetScreen;
    std::shared_ptr<WKDisplayLayoutElement> _layoutElement;
    ObserverList<KSAlertObserver> _observers;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _statusBar;
    std::weak_ptr<KSAlertManager> _alertManager;
};
