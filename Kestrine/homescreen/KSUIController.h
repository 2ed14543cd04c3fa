#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/AffineTransform.h"
#include "graphics/InterfaceOrientation.h"
#include "hardware/KSSystemGestureRecognizerDelegate.h"
#include "icons/KSIcon.h"
#include "workspace/KSLockSource.h"
#include "sillwork/SWTransactionObserver.h"
#include "toolkit/TKInteractionProgress.h"
#include "toolkit/TKSettingsKeyObserver.h"
#include "toolkit/TKStatusBarAnimationParameters.h"
#include "wallpaper/KSWallpaperObserver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class KSAlertItem;
struct TKRotationContentSettings;
class TKWindow;
class KSAppSwitcherSettings;
class KSAppStatusBarSettingsAssertion;
class KSFakeStatusBarView;
struct KSAppStatusBarTransitionInfo;
class KSAppViewStatusBarDescriptor;
class KSApplication;
class KSHomeScreenWindow;
class KSScrunchAppsSystemGestureWorkspaceTransaction;
class KSScrunchSystemGestureRecognizer;
class KSSwitcherForcePressSystemGestureRecognizer;
class KSSwitcherSlideUpSystemGestureRecognizer;
class KSSwitchAppSystemGestureRecognizer;
class KSSwitchAppSystemGestureWorkspaceTransaction;
class KSSwitchAppList;
class KSVolumeEventHandling;
class KSLeafIcon;
class Notification;
class KSZoomView;
class RWSHIDEvent;
class TKLegibilitySettings;
class TKScreen;
class TKStatusBarStyleRequest;
class TKView;
class VGApplicationSnapshot;
class VGMutableStatusBarSettings;

// The root of the home screen's user interface: the home window "Kestrine"
// with its content (the icon controller's view), kept present or torn down
// and required for reasons; the home screen's legibility and status-bar
// assertion; the home-button decisions; and the entry by which an icon tap
// becomes a workspace activation. One per process, made during start-up and
// never destroyed. Main thread only.
class KSUIController final : public Object,
                             public KSWallpaperObserver,
                             public KSSystemGestureRecognizerDelegate,
                             public SWTransactionObserver,
                             public TKInteractionProgressObserver,
                             public TKSettingsKeyObserver {
public:
    static constexpr const char* kHomeScreenStatusBarReason = "KSHomeScreenStatusBar";

    static std::shared_ptr<KSUIController> create();

    // Use sharedInstance.
    KSUIController();
    ~KSUIController() override;

    const std::shared_ptr<KSHomeScreenWindow>& window() const { return _window; }
    const std::shared_ptr<TKView>& contentView() const { return _contentView; }
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& statusBarAssertion() const {
        return _statusBarAssertion;
    }

    // The icons may turn with the interface only while no reason forbids it.
    void setAllowIconRotationForReason(bool allow, const std::string& reason);
    bool allowsIconRotation() const;
    // Passed on to the home screen's view controller.
    void forceIconInterfaceOrientationDuration(std::int64_t orientation, double duration);
    void disableAnimationForNextIconRotation();

    // --- Power
    // A power-source status ("CurrentCapacity", "MaxCapacity", "Voltage",
    // "ExternalConnected", "FullyCharged", "IsCharging",
    // "ExternalChargeCapable", "AdapterInfo", "CapacityEstimated",
    // "AtCriticalLevel"; a missing key reads as 0 or false): the battery's state
    // is taken from it and each change announced; the critical level shuts
    // the device down (on battery) or reboots it (on external power) at once.
    // While the power preference "hideACPower" is set the device is never on
    // external power nor charging.
    void updateBatteryState(const Value& status);
    // The connect sound, on external power, unless the start-up transition
    // runs over an overlay or for a dark boot.
    void playConnectedToPowerSoundIfNecessary();
    // The battery's charge, 0 to 1, as of the last status.
    float batteryCapacity() const { return _batteryCapacity; }
    // The charge in percent, rounded up, at most 100.
    int batteryCapacityAsPercentage() const;
    bool isBatteryCharging() const { return _isBatteryCharging; }
    bool isFullyCharged() const { return _isFullyCharged; }
    bool isOnAC() const { return _isOnAC; }
    bool isConnectedToChargeIncapablePowerSource() const { return _isConnectedToChargeIncapablePowerSource; }
    // On external power, or a charging accessory is connected.
    bool isConnectedToExternalChargingSource() const { return _isOnAC || _isConnectedToExternalChargingAccessory; }
    bool isConnectedToUnsupportedChargingAccessory() const { return _isConnectedToUnsupportedChargingAccessory; }
    // Announces each change; a newly seen one after boot wakes the screen
    // and, unless the UI is locked, raises the unsupported-charger alert.
    void setIsConnectedToUnsupportedChargingAccessory(bool connected);
    // The battery's gauge reports the charge to the percent (the device
    // capability "gas-gauge-battery").
    bool supportsDetailedBatteryCapacity() const;
    // External power came or went: the screen wakes for it.
    void ACPowerChanged();
    // The battery devices changed: whether one is an outside power source.
    void externalChargingAccessoriesChanged();
    // The device has no headset dock.
    bool isHeadsetDocked() const { return false; }
    bool isHeadsetBatteryCharging() const { return false; }
    std::uint8_t headsetBatteryCapacity() const { return 0; }

    // --- Content
    // Under a locked UI or a lock-out the UI is locked again instead (source
    // 6, forced); while the shell is exiting nothing happens.
    void restoreContent();
    void restoreContentUpdatingStatusBar(bool updateStatusBar);
    void restoreContentAndUnscatterIconsAnimated(bool animated);
    void restoreContentAndUnscatterIconsAnimatedWithCompletion(bool animated,
                                                               std::function<void(bool finished)> completion);
    void restoreContentAndUnscatterIconsAnimatedAfterDelayWithCompletion(
        bool animated, double delay, std::function<void(bool finished)> completion);
    void tearDownIconListAndBar();
    // Reasons are counted: each begin needs its end. The first begin restores
    // the content; the last end tears it down again only when it was torn
    // down at the first begin. An empty reason is a programming error.
    void beginRequiringContentForReason(const std::string& reason);
    void endRequiringContentForReason(const std::string& reason);
    bool wasTornDownWhenBeganRequiring() const { return _wasTornDownWhenBeganRequiring; }
    void setWasTornDownWhenBeganRequiring(bool tornDown) { _wasTornDownWhenBeganRequiring = tornDown; }
    void _setHidden(bool hidden);
    // As the home window's delegate: the home screen turns its own content
    // (no cross-fade); the rest of the settings stay as they are.
    void getRotationContentSettingsForWindow(TKRotationContentSettings& settings, const TKWindow& window) const;

    // The application ignores interaction events from _ignoreEvents until
    // _resumeEventsIfNecessary; held by one flag, not counted, so two ignores
    // are undone by one resume and a resume without an ignore does nothing.
    void _ignoreEvents();
    void _resumeEventsIfNecessary();
    // Asked at the end of every lock request.
    void requestApplicationEventsEnabledIfNecessary() { _resumeEventsIfNecessary(); }
    bool _ignoringEvents() const { return _isIgnoringEvents; }

    // --- Legibility
    void updateStatusBarLegibility();
    // The status bar's height changed: in turn with the workspace's
    // transitions, the home screen lays its rows out again, animated along
    // with the bar while it shows, at once otherwise.
    void noteStatusBarHeightChanged(const Notification& notification);
    void _updateLegibility();
    // The home wallpaper's, or the dark style's when it has none yet.
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings() const;
    // The legibility the home-screen status bar is drawn with.
    const std::shared_ptr<const TKLegibilitySettings>& statusBarLegibilitySettings() const {
        return _statusBarLegibilitySettings;
    }
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                                        std::int64_t variant) override;
    void wallpaperDidChangeForVariant(std::int64_t variant) override;

    // What is modal on screen for a home click or a system gesture: a mask
    // of kKSAlertState... bits. Asking dismisses every sheet.
    static constexpr int kKSAlertStateSomethingModalShowing = 1;
    static constexpr int kKSAlertStateCanDeactivateForMenuClick = 2;
    bool isHandlingHomeButtonPress() const { return _handlingHomePress; }
    bool dismissAppSwitcherForHomeButtonPress();
    bool handleHomeButtonSinglePressUp();
    // Always handled: toggles the switcher, shown or not.
    bool handleHomeButtonDoublePressDown();
    bool isAppSwitcherShowing() const;

    // --- Volume buttons
    // A volume key's press or release that nothing before took: a press first
    // stops the sounds playing, and is then consumed when there were any.
    // Otherwise it goes to the active alert's display when that takes volume
    // presses, to the media controller while the locked lock screen shows
    // media controls, and else to the volume control. A release goes where
    // its press went, also when a later press was consumed.
    void handleVolumeEvent(const std::shared_ptr<const RWSHIDEvent>& event);
    // A held volume key is dropped: the steps its handler would still take go.
    void cancelVolumeEvent();

    // --- The fake status bar: a bar of the shell's own, drawn from a style
    // request, that transition animations lay over the application's
    // status-bar window while they run. Made on the first configuration and
    // kept; removing it only takes it out of the window.
    const std::shared_ptr<KSFakeStatusBarView>& _fakeKestrineStatusBar() const { return _fakeStatusBar; }
    // The style, not legacy, with the home screen's legibility style and primary colour.
    std::shared_ptr<const TKStatusBarStyleRequest> fakeStatusBarStyleRequestForStyle(std::int64_t style) const;
    void configureFakeKestrineStatusBarWithDefaultStyleRequestForStyle(std::int64_t style);
    // Lays the bar, reset and shown at alpha 1, into the status-bar window,
    // as wide as the window and as high as the style is effectively.
    void configureFakeKestrineStatusBarWithStyleRequest(const std::shared_ptr<const TKStatusBarStyleRequest>& request);
    // A double-height style is drawn two lines high only on a phone in a portrait orientation.
    bool isFakeStatusBarStyleEffectivelyDoubleHeight(std::int64_t style) const;
    void removeFakeKestrineStatusBar();
    void setFakeKestrineStatusBarVisible(bool visible);
    // Fades the bar in (kind 1) or out (kind 2) with the parameters and
    // moves it to the transition's end style the same way.
    void animateFakeStatusBarWithParametersTransition(const TKStatusBarAnimationParameters& parameters,
                                                      const KSAppStatusBarTransitionInfo& transition);

    // --- The multitasking system gestures of tablets: the four- or
    // five-finger pinch that sends the application in front home, as a
    // workspace transaction that follows the fingers, the slide up to the
    // app switcher and the sideways swipe between applications
    // (KSUIControllerSystemGestures.cpp).
    const std::shared_ptr<KSScrunchSystemGestureRecognizer>& scrunchSystemGestureRecognizer() const {
        return _scrunchSystemGestureRecognizer;
    }
    // The multi-finger slide up to the app switcher, handed to the switcher's gesture coordinator.
    const std::shared_ptr<KSSwitcherSlideUpSystemGestureRecognizer>& switcherSlideUpGestureRecognizer() const {
        return _switcherSlideUpGestureRecognizer;
    }
    const std::shared_ptr<KSScrunchAppsSystemGestureWorkspaceTransaction>& scrunchAppsTransaction() const {
        return _scrunchAppsTransaction;
    }
    // The sideways multi-finger swipe to the neighbouring application.
    const std::shared_ptr<KSSwitchAppSystemGestureRecognizer>& switchAppSystemGestureRecognizer() const {
        return _switchAppSystemGestureRecognizer;
    }
    const std::shared_ptr<KSSwitchAppSystemGestureWorkspaceTransaction>& switchAppGestureTransaction() const {
        return _switchAppGestureTransaction;
    }
    // The applications the sideways multi-finger swipe walks along, made on
    // first use. Clearing resets it from the recents, unless clear requests are
    // being ignored; a list not made yet stays unmade.
    const std::shared_ptr<KSSwitchAppList>& switchAppList();
    void clearSwitchAppList();
    bool _isIgnoringSwitchAppListClearRequests() const { return _ignoreSwitchAppListClearRequests > 0; }
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    // The home window measures the force press; the others their own windows.
    std::shared_ptr<TKView> viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    const std::shared_ptr<KSSwitcherForcePressSystemGestureRecognizer>& switcherForcePressRecognizer() const {
        return _switcherForcePressRecognizer;
    }
    // Pressure on the home button (devices whose home button reads force)
    // holds the force press off while it lasts.
    const std::shared_ptr<TKInteractionProgress>& homeButtonForceProgress() const { return _homeButtonForceProgress; }
    bool isAppSwitchForcePressDisabledDueToHomeButtonForce() const {
        return _disableAppSwitchForcePressDueToHomeButtonForce;
    }
    void interactionProgressDidUpdate(TKInteractionProgress& progress) override;
    void interactionProgressDidEnd(TKInteractionProgress& progress, bool completed) override;
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;
    // Fails the pinch, the swipe and the slide up that run.
    void failMultitaskingGesturesForReason(const std::string& reason);
    // The swipe to the application before (left) or after (right) the one
    // in front in the switch-app list, as the swipe would; refused when the
    // swipe could not begin.
    void programmaticSwitchAppGestureMoveToLeft();
    void programmaticSwitchAppGestureMoveToRight();
    // Lets the assistant's visible plug-in take the passcode unlock for the
    // application about to be opened; whether it did. The completion gets true
    // once the device is unlocked (the application then takes the
    // assistant's activation settings) and false when it is not. Without a
    // completion nothing happens.
    bool promptUnlockForAppActivationWithCompletion(const std::string& bundleIdentifier,
                                                    const std::function<void(bool unlocked)>& completion);
    // The tracked pinch or swipe transaction has finished.
    void transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) override;

private:
    void _startObserving();
    // Takes the battery's fields from a power-source status; answers whether
    // it reports an unsupported charger.
    bool _readBatteryStatus(const Value& status);
    void _installSystemGestures();
    void _handleScrunchGesture(TKGestureRecognizer& recognizer);
    void _scrunchGestureBegan();
    void _handleSwitchAppGesture(TKGestureRecognizer& recognizer);
    void _switchAppGestureBegan(double percentage);
    // Who takes a volume press that the sound controller left.
    std::shared_ptr<KSVolumeEventHandling> _handlerForVolumePress();

    std::shared_ptr<KSHomeScreenWindow> _window;
    std::shared_ptr<TKView> _iconsView;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _statusBarAssertion;
    std::shared_ptr<const TKLegibilitySettings> _statusBarLegibilitySettings;
    std::shared_ptr<KSFakeStatusBarView> _fakeStatusBar;
    bool _handlingHomePress = false;
    bool _isIgnoringEvents = false;
    // What the current volume press went to.
    std::shared_ptr<KSVolumeEventHandling> _volumeHandler;
    // The last press went to the volume control or the media controller, so
    // the volume HUD may still show.
    bool _lastVolumeDownToControl = false;
    std::map<std::string, int> _contentRequiringReasons;
    bool _wasTornDownWhenBeganRequiring = false;
    float _batteryCapacity = 0;
    bool _isOnAC = false;
    bool _isBatteryCharging = false;
    bool _isFullyCharged = false;
    bool _isConnectedToChargeIncapablePowerSource = false;
    bool _isConnectedToExternalChargingAccessory = false;
    bool _isConnectedToUnsupportedChargingAccessory = false;
    int _batteryLoggingStartCapacity = 0;
    std::shared_ptr<KSAlertItem> _unsupportedChargerAlert;
    std::shared_ptr<KSScrunchSystemGestureRecognizer> _scrunchSystemGestureRecognizer;
    std::shared_ptr<KSSwitcherSlideUpSystemGestureRecognizer> _switcherSlideUpGestureRecognizer;
    std::shared_ptr<KSSwitcherForcePressSystemGestureRecognizer> _switcherForcePressRecognizer;
    std::shared_ptr<KSAppSwitcherSettings> _switcherSettings;
    std::shared_ptr<TKInteractionProgress> _homeButtonForceProgress;
    bool _disableAppSwitchForcePressDueToHomeButtonForce = false;
    std::shared_ptr<KSScrunchAppsSystemGestureWorkspaceTransaction> _scrunchAppsTransaction;
    std::shared_ptr<KSSwitchAppSystemGestureRecognizer> _switchAppSystemGestureRecognizer;
    std::shared_ptr<KSSwitchAppSystemGestureWorkspaceTransaction> _switchAppGestureTransaction;
    std::shared_ptr<KSSwitchAppList> _switchAppList;
    std::int64_t _ignoreSwitchAppListClearRequests = 0;

    friend class KSUIControllerTestApi;
    // Unless a latched cover holds the screen off: a locked UI is asked to
    // unlock (turning the screen on first), else the idle timer restarts.
    void _possiblyWakeForPowerStatusChangeWithUnlockSource(KSUnlockSource source);
    bool _isIconListAndBarTornDown() const;
    void _closeOpenFolderIfNecessary();
    void _switchToHomeScreenWallpaperAnimated(bool animated);
    // The software keyboard goes away at once.
    void _hideKeyboard();
    std::shared_ptr<const TKLegibilitySettings> _currentFolderLegibilitySettings() const;
    // --- Home button
    // The decision for a home-button press; the first outcome that applies
    // ends it and is logged "<method> result: ...". `displayWasSuspendedOut`
    // (may be null) hears whether the press took the displays home.
    bool _handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(bool tellTopAlert,
                                                                   bool* displayWasSuspendedOut);
    int _dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture();
    // --- Launch
    // Asks the main workspace to bring the application to the front for
    // accessibility (activation source 20).
    void _activateApplicationFromAccessibility(const std::shared_ptr<KSApplication>& application);
    // Counted: requests are ignored while more begins than ends were made.
    void _beginIgnoringSwitchAppListClearRequests();
    void _endIgnoringSwitchAppListClearRequests();
    // Each refusal is logged with its reason.
    bool _scrunchSystemGestureShouldBegin(TKGestureRecognizer& recognizer);
    // Always while a gesture transaction runs; each refusal is logged.
    bool _switchAppSystemGestureShouldBegin(TKGestureRecognizer& recognizer);
    bool _appSwitcherSystemGestureShouldBegin(TKGestureRecognizer& recognizer);
    bool _appSwitcherForcePressSystemGestureShouldBegin(TKGestureRecognizer& recognizer);
    // The edge force press to the switcher exists while the device reads
    // pressure, the switcher setting "useSphelGesture" is on and the
    // accessibility setting lets firm presses count.
    void _addRemoveSwitcherGesture();
    void _programmaticSwitchAppToAppReverseAnimation(const std::string& bundleIdentifier, bool reverse);
};
