#pragma once

#include "foundation/ObserverList.h"
#include "graphics/InterfaceOrientation.h"
#include "kestrineui/KSUIActiveOrientationObserver.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Kestrine;
class KSFullScreenAlert;
class KSDisableActiveInterfaceOrientationChangeAssertion;
class KSMainDisplayInterfaceOrientationAggregator;
class KSTransientActiveInterfaceOrientationRequester;
class RWSDeviceOrientationEvent;
class TKView;
class TKWindow;
class WKSDisplay;

// The shell's orientations: its own active interface orientation (with the
// transient ones pushed over it and the assertions that hold it still), the
// device's, the status bar's, who takes device-orientation events, and the
// observers of the active orientation. Owned by the application object,
// which hands it the orientation its scene started in; it reaches back to
// the application object only for what the start-up and the front display
// know. Main thread only.
class KSShellOrientation {
public:
    KSShellOrientation(Kestrine& application, TKInterfaceOrientation initialOrientation);
    ~KSShellOrientation();
    KSShellOrientation(const KSShellOrientation&) = delete;
    KSShellOrientation& operator=(const KSShellOrientation&) = delete;

    // The top transient orientation when one is pushed, else the orientation
    // of an active alert's window (one that hosts no application) when it has
    // one, else the shell's own.
    TKInterfaceOrientation activeInterfaceOrientation() const;
    TKInterfaceOrientation activeInterfaceOrientationWithoutConsideringAlerts() const {
        return _activeInterfaceOrientation;
    }
    // The orientation alerts show in: the front application's while the main
    // display has applications in front, else the shell's interface's.
    TKInterfaceOrientation alertInterfaceOrientation() const;
    // Replaces any entry of the same reason; the last pushed entry wins.
    void pushTransientActiveInterfaceOrientationForReason(TKInterfaceOrientation orientation,
                                                          const std::string& reason);
    void popTransientActiveInterfaceOrientationForReason(const std::string& reason);

    // The window turned its interface to `orientation` over `duration`
    // seconds: a window the status bar follows takes it along (animated
    // when `duration` > 0).
    void noteWindowDidRotateToOrientationDuration(const TKWindow& window, TKInterfaceOrientation orientation,
                                                  double duration);
    // Turns the status bar (the platform's, in its window) to `orientation`,
    // logged with the message; the animated form turns it over the status
    // bar's default animation. What is shown in landscape (an application
    // turned so, the home screen) calls it to get a status bar along its top.
    void setStatusBarOrientationLogMessage(TKInterfaceOrientation orientation,
                                           const std::string& logMessage) {
        setStatusBarOrientationAnimatedLogMessage(orientation, false, logMessage);
    }
    void setStatusBarOrientationAnimatedLogMessage(TKInterfaceOrientation orientation, bool animated,
                                                   const std::string& logMessage);
    TKInterfaceOrientation statusBarOrientation() const;
    TKInterfaceOrientation deviceOrientation() const { return _deviceOrientation; }

    bool expectsFaceContact() const { return _expectsFaceContact; }
    bool expectsFaceContactInLandscape() const {
        return _expectsFaceContact && _expectsFaceContactInLandscape;
    }
    void setExpectsFaceContact(bool expects) { setExpectsFaceContactInLandscape(expects, false); }
    // Only a change of the flag it names (the landscape one when
    // `inLandscape`) is stored.
    void setExpectsFaceContactInLandscape(bool expects, bool inLandscape);

    bool wantsOrientationEvents() const { return _wantsOrientationEvents; }
    // Stores a changed value, logged with the message.
    void setWantsOrientationEventsLogMessage(bool wants, const std::string& logMessage);
    // Tells the event server who takes device-orientation events: nobody
    // while a sheet is on top, an active alert (or the application it hosts),
    // else the foreground applications that ask for them, else the shell when
    // it wants them. Only a change is sent.
    void updateOrientationDetectionSettings();

    // Changes the shell's own orientation: observers hear before and after,
    // the mirrored displays (when asked) and the event server follow, and an
    // unforced change after boot resets the idle timer. An unforced change to
    // the current orientation only updates the mirrored displays.
    void noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForceLogMessage(
        TKInterfaceOrientation orientation, double duration, bool updateMirroredDisplays, bool force,
        const std::string& logMessage);
    void noteInterfaceOrientationChangedForceLogMessage(TKInterfaceOrientation orientation, bool force,
                                                        const std::string& logMessage) {
        noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForceLogMessage(orientation, 0, true,
                                                                                     force, logMessage);
    }
    void noteInterfaceOrientationChangedDurationLogMessage(TKInterfaceOrientation orientation,
                                                           double duration, const std::string& logMessage) {
        noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForceLogMessage(orientation, duration,
                                                                                     true, false, logMessage);
    }
    // An alert's view turns: while the alert is the active one, observers and
    // the platform hear the turn, but the shell's own orientation stays.
    void noteAlertWillChangeInterfaceOrientationDuration(const std::shared_ptr<KSFullScreenAlert>& alert,
                                                         TKInterfaceOrientation orientation, double duration);
    void updateMirroredDisplayOrientationWithLogMessage(const std::string& logMessage);

    // The interface orientation the device is held in: portrait during setup
    // on a rotating phone, the user's rotation lock, else the last upright
    // device orientation (portrait, or the active orientation when the home
    // screen rotates, before there is one); upside down only on a tablet.
    TKInterfaceOrientation interfaceOrientationForCurrentDeviceOrientation() const;
    // Turns the shell (unforced, at once) to the orientation the device is
    // held in, or to the one given, the mirrored displays with it unless
    // told otherwise, then posts
    // TKApplicationActiveInterfaceOrientationDidChangeNotification.
    void updateNativeOrientationWithLogMessage(const std::string& logMessage) {
        updateNativeOrientationWithOrientationUpdateMirroredDisplaysAnimatedLogMessage(
            interfaceOrientationForCurrentDeviceOrientation(), true, false, logMessage);
    }
    void updateNativeOrientationAnimatedLogMessage(bool animated, const std::string& logMessage) {
        updateNativeOrientationWithOrientationUpdateMirroredDisplaysAnimatedLogMessage(
            interfaceOrientationForCurrentDeviceOrientation(), true, animated, logMessage);
    }
    void updateNativeOrientationAndMirroredDisplaysLogMessage(bool updateMirroredDisplays,
                                                              const std::string& logMessage) {
        updateNativeOrientationWithOrientationUpdateMirroredDisplaysAnimatedLogMessage(
            interfaceOrientationForCurrentDeviceOrientation(), updateMirroredDisplays, false, logMessage);
    }
    void updateNativeOrientationWithOrientationLogMessage(TKInterfaceOrientation orientation,
                                                          const std::string& logMessage) {
        updateNativeOrientationWithOrientationUpdateMirroredDisplaysAnimatedLogMessage(orientation, true,
                                                                                       false, logMessage);
    }
    void updateNativeOrientationWithOrientationUpdateMirroredDisplaysAnimatedLogMessage(
        TKInterfaceOrientation orientation, bool updateMirroredDisplays, bool animated,
        const std::string& logMessage);

    // The device turned: on the workspace's event queue, unless the rotation
    // lock holds another orientation or a later turn is already queued, the
    // shell turns to the orientation for the device.
    // While the start-up transition runs the event is held instead (the
    // latest one), for the start-up sequence to deliver when it ends.
    void handleDeviceOrientationChangedEvent(const std::shared_ptr<const RWSDeviceOrientationEvent>& event);
    const std::shared_ptr<const RWSDeviceOrientationEvent>&
    pendingDeviceOrientationChangeEventDuringStartupTransition() const {
        return _pendingDeviceOrientationChangeEvent;
    }
    // The event held during the start-up transition goes on the queue.
    void deliverPendingDeviceOrientationChangeEvent();

    // The scene layout of `display` changed: after launch, on the main
    // display, the front display is told again (without an active alert) and
    // the shell takes the layout's orientation when it has a primary element.
    void noteSceneLayoutDidUpdateOnDisplay(const std::shared_ptr<WKSDisplay>& display);

    // Observers of the active interface orientation, held weakly: an observer
    // (the wallpaper controller, one) is a service the shell drops, and the
    // application object must not keep it.
    void addActiveOrientationObserver(const std::shared_ptr<KSUIActiveOrientationObserver>& observer);
    void removeActiveOrientationObserver(const KSUIActiveOrientationObserver* observer);
    // While any assertion is held (by identity, not owned: each unregisters
    // itself), changes of the active interface orientation are refused.
    void addDisableActiveInterfaceOrientationChangeAssertion(
        const KSDisableActiveInterfaceOrientationChangeAssertion* assertion);
    void removeDisableActiveInterfaceOrientationChangeAssertion(
        const KSDisableActiveInterfaceOrientationChangeAssertion* assertion);
    bool hasDisableActiveInterfaceOrientationChangeAssertions() const {
        return !_disableActiveOrientationChangeAssertions.empty();
    }
    const std::shared_ptr<KSMainDisplayInterfaceOrientationAggregator>& orientationAggregator() const {
        return _orientationAggregator;
    }

    // Turns `view` into `orientation` about the main screen's centre, sized
    // to the screen in that orientation; orientations that are not valid do
    // not turn.
    static void rotateViewToOrientation(const std::shared_ptr<TKView>& view,
                                        TKInterfaceOrientation orientation);

private:
    // The main display's layout orientation: a UI plug-in's override, else
    // the shell's active orientation.
    TKInterfaceOrientation frontMostAppOrientation() const;
    // Whether the status bar turns with `window` as it rotates: only with
    // the home screen's window.
    bool statusBarOrientationFollowsWindow(const TKWindow& window) const;
    // The device orientation the toolkit holds; an unchanged one is only logged.
    void setDeviceOrientationAnimatedLogMessage(TKInterfaceOrientation orientation, bool animated,
                                                const std::string& logMessage);
    // Posts TKApplicationActiveInterfaceOrientationDidChangeNotification with
    // the application as object and the flag under
    // TKApplicationRotateAnimatedUserInfoKey.
    void postActiveInterfaceOrientationChangedNotificationAnimated(bool animated);
    // Turns the event into a device turn on the workspace's event queue.
    void enqueueDeviceOrientationChangedEvent(const std::shared_ptr<const RWSDeviceOrientationEvent>& event,
                                              bool pendedDuringStartup);

    friend class KestrineTestApi;

    Kestrine& _application;
    TKInterfaceOrientation _activeInterfaceOrientation;
    std::vector<std::shared_ptr<KSTransientActiveInterfaceOrientationRequester>>
        _activeInterfaceOrientationOverrideStack;
    bool _wantsOrientationEvents = false;
    std::uint64_t _deviceOrientationEventSequence = 0;
    TKInterfaceOrientation _deviceOrientation = TKInterfaceOrientation::Unknown;
    std::shared_ptr<const RWSDeviceOrientationEvent> _pendingDeviceOrientationChangeEvent;
    // The client and wish last sent to the event server.
    std::optional<std::string> _orientationEventsClient;
    bool _orientationEventsEnabled = false;
    bool _expectsFaceContact = false;
    bool _expectsFaceContactInLandscape = false;
    ObserverList<KSUIActiveOrientationObserver> _activeOrientationObservers;
    std::vector<const KSDisableActiveInterfaceOrientationChangeAssertion*>
        _disableActiveOrientationChangeAssertions;
    std::shared_ptr<KSMainDisplayInterfaceOrientationAggregator> _orientationAggregator;
};
