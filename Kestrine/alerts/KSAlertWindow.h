#pragma once

#include "alerts/KSAlertWindowViewControllerDelegate.h"
#include "base/KSWindow.h"
#include "kestrineui/KSUIActiveOrientationObserver.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class KSAlert;
class KSAlertView;
class KSAlertWindowDelegate;
class KSAlertWindowViewController;
class TKView;
class WKSceneWindowClient;

// The window of a screen's full-screen alerts. It keeps the display view
// shown for each alert and, with its root view controller, puts a newly
// active alert over the one in front or in its place. It autorotates, is
// secure, and lies at the lock screen's window level. Made by the alert
// manager on the client side of its alert scene. Main thread only.
class KSAlertWindow : public KSWindowSubclass<KSAlertWindow, KSWindow>,
                      public KSAlertWindowViewControllerDelegate,
                      public KSUIActiveOrientationObserver {
public:
    static constexpr TKWindowLevel kWindowLevel = 1050;

    // A missing screen or root view controller is a programming error.
    static std::shared_ptr<KSAlertWindow> withScreenRootViewControllerDebugNameScene(
        std::shared_ptr<TKScreen> screen, std::shared_ptr<KSAlertWindowViewController> rootViewController,
        std::string debugName, std::shared_ptr<WKScene> scene);
    ~KSAlertWindow() override;

    // Shown, the window's layer is in its alert scene; hidden, it leaves it.
    void setHidden(bool hidden) override;
    // What draws the window into its alert scene, so that the scene can be
    // hosted elsewhere (the switcher's alert card); nullptr without a scene.
    const std::shared_ptr<WKSceneWindowClient>& sceneClient() const { return _sceneClient; }

    bool ks_autorotates() const override { return true; }
    bool _isSecure() const override { return true; }

    const std::shared_ptr<KSAlertWindowViewController>& alertWindowController() const {
        return _alertWindowController;
    }

    // Shows `alert` in front (see the .cpp for the steps).
    void displayAlert(const std::shared_ptr<KSAlert>& alert);
    // Turns the window to an orientation the activating alert supports (not
    // animated, or over the shell's window rotation duration); any other
    // orientation leaves it as it is.
    void noteInterfaceOrientationChangingToAnimatedWithActivatingAlert(TKInterfaceOrientation orientation,
                                                                       bool animated,
                                                                       const std::shared_ptr<KSAlert>& alert);
    // While shown, the window turns with the shell's interface when the
    // active alert lets it (the toolkit turns no window by itself).
    void activeInterfaceOrientationWillChangeToOrientation(TKInterfaceOrientation) override {}
    void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) override;

    // Takes the alert out, unless it is suspended for events only; true when it did.
    bool deactivateAlert(const std::shared_ptr<KSAlert>& alert);
    void addViewToBeObscuredByAlert(const std::shared_ptr<TKView>& view,
                                    const std::shared_ptr<KSAlert>& alert);
    bool hasActiveAlertsOrDisplays() const;
    std::size_t stackedDisplayCount() const;
    std::vector<std::shared_ptr<KSAlert>> stackedAlertsIncludingActiveAlert(bool includeActive) const;
    bool isDisplayingAlert(const std::shared_ptr<KSAlert>& alert) const {
        return _alertToDisplayMap.contains(alert);
    }

    // KSAlertWindowViewControllerDelegate: the window delegate's answers; false,
    // 0 and portrait without one.
    bool defaultShouldAutorotateForAlertWindowViewController(
        const KSAlertWindowViewController& controller) const override;
    TKInterfaceOrientation defaultInterfaceOrientationForPresentationOfAlertWindowViewController(
        const KSAlertWindowViewController& controller) const override;
    TKInterfaceOrientationMask defaultSupportedInterfaceOrientationsForAlertWindowViewController(
        const KSAlertWindowViewController& controller) const override;

    std::shared_ptr<KSAlertWindowDelegate> alertWindowDelegate() const { return _alertWindowDelegate.lock(); }
    void setAlertWindowDelegate(const std::shared_ptr<KSAlertWindowDelegate>& delegate) {
        _alertWindowDelegate = delegate;
    }

protected:
    // The rest of an alert window's making, after the designated initialiser
    // gave it `rootViewController`: the window becomes the controller's
    // delegate, lies at the alert window level and draws into its scene.
    void _finishMakingWithRootViewController(std::shared_ptr<KSAlertWindowViewController> rootViewController);

private:
    std::shared_ptr<KSAlertWindowViewController> _alertWindowController;
    std::weak_ptr<KSAlertWindowDelegate> _alertWindowDelegate;
    std::map<std::shared_ptr<KSAlert>, std::shared_ptr<TKView>> _alertToDisplayMap;
    std::shared_ptr<WKSceneWindowClient> _sceneClient;
};
