#pragma once

#include "graphics/InterfaceOrientation.h"

#include <memory>
#include <optional>
#include <string>

class KSDisableActiveInterfaceOrientationChangeAssertion;
class KSFullScreenAlert;
class TKStatusBarWindow;
class TKView;
class WKSDisplay;

// What the floors below the root ask of the shell's own interface orientation,
// which the application object keeps: the orientation before alerts and the
// one the device is held in, the changes the transitions, alerts and plug-ins
// note, the event server's orientation and proximity detection, the status
// bar's orientation and window, and the assertions that hold the orientation
// still. (The active orientation, the passing ones pushed and the observers
// of a change are asked of KSWindowHost.) The shell registers it when it
// starts; each answer holds only once there is an application object:
// before it the shell stands portrait and nothing is told. Main thread only.
class KSInterfaceOrientationHost {
public:
    virtual ~KSInterfaceOrientationHost() = default;

    virtual TKInterfaceOrientation activeInterfaceOrientationWithoutConsideringAlerts() = 0;
    virtual TKInterfaceOrientation interfaceOrientationForCurrentDeviceOrientation() = 0;
    // The shell's own orientation changes (the mirrored displays with it);
    // `force` changes it even where nothing seems to change.
    virtual void noteInterfaceOrientationChanged(TKInterfaceOrientation orientation, double duration, bool force,
                                                 const std::string& logMessage) = 0;
    // The same at once and without force, leaving the mirrored displays as they are.
    virtual void noteInterfaceOrientationChangedLeavingMirroredDisplays(TKInterfaceOrientation orientation,
                                                                        const std::string& logMessage) = 0;
    // The shell turns at once to the orientation the device is held in, or to
    // `orientation`.
    virtual void updateNativeOrientation(const std::string& logMessage) = 0;
    virtual void updateNativeOrientationAnimated(bool animated, const std::string& logMessage) = 0;
    // The mirrored displays take the shell's orientation.
    virtual void updateMirroredDisplayOrientation(const std::string& logMessage) = 0;
    virtual void updateNativeOrientationToOrientation(TKInterfaceOrientation orientation,
                                                      const std::string& logMessage) = 0;
    // Tells the event server anew who takes device-orientation events, and
    // whether proximity is detected.
    virtual void updateOrientationDetectionSettings() = 0;
    virtual void updateProximitySettings() = 0;
    virtual bool wantsOrientationEvents() = 0;
    virtual void setWantsOrientationEvents(bool wants, const std::string& logMessage) = 0;
    virtual TKInterfaceOrientation statusBarOrientation() = 0;
    virtual void setStatusBarOrientation(TKInterfaceOrientation orientation, const std::string& logMessage) = 0;
    // The window the status bars are drawn in; none before there is one.
    virtual std::shared_ptr<TKStatusBarWindow> statusBarWindow() = 0;
    // Turns `view` into `orientation` about the main screen's centre.
    virtual void rotateViewToOrientation(const std::shared_ptr<TKView>& view, TKInterfaceOrientation orientation) = 0;
    // The orientation a plug-in on screen holds the shell in; none when none does.
    virtual std::optional<TKInterfaceOrientation> pluginInterfaceOrientationOverride() = 0;
    // The display view of `alert` turns: while it is the active alert, the
    // active-orientation observers and the platform hear of the turn; the
    // shell's own orientation stays.
    virtual void noteAlertWillChangeInterfaceOrientation(const std::shared_ptr<KSFullScreenAlert>& alert,
                                                         TKInterfaceOrientation orientation, double duration) = 0;
    // The scene layout of `display` changed.
    virtual void noteSceneLayoutDidUpdateOnDisplay(const std::shared_ptr<WKSDisplay>& display) = 0;
    // While one is held the active orientation does not change. false when there
    // is no application object to hold it.
    virtual bool addDisableActiveInterfaceOrientationChangeAssertion(
        const KSDisableActiveInterfaceOrientationChangeAssertion* assertion) = 0;
    virtual void removeDisableActiveInterfaceOrientationChangeAssertion(
        const KSDisableActiveInterfaceOrientationChangeAssertion* assertion) = 0;
};
