#pragma once

#include "assistant/KSCommandTabViewController.h"
#include "switcher/KSKeyboardAppPicker.h"

#include "foundation/Object.h"
#include "toolkit/TKKeyCommand.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class KSWindow;
class SWTimer;
class TKApplicationSceneDeactivationAssertion;

// The hardware keyboard's application switcher on a tablet: Command-Tab
// shows a bar of the recent applications over everything, further Tabs (or
// arrows) move its highlight, and releasing Command switches to the chosen
// application or to the home screen. It owns the bar's window, the key
// commands, the rules for coming up and the launch. A registry singleton;
// main thread only.
class KSCommandTabController final : public Object,
                                     public KSCommandTabViewControllerDelegate,
                                     public KSKeyboardAppPicker {
public:
    static std::shared_ptr<KSCommandTabController> create();

    static constexpr std::string_view kKeyInput = "\t";
    static constexpr std::string_view kRotationLockOverrideReason = "CommandTab";
    static constexpr std::string_view kWindowDebugName = "Command Tab Window";
    static constexpr std::string_view kActivateEventLabel = "ActivateAppCommandTab";
    static constexpr std::string_view kCommandTabAction = "_handleCommandTab:";
    static constexpr std::string_view kShiftCommandTabAction = "_handleShiftCommandTab:";
    // The bar's window stands this far above the lock screen's level.
    static constexpr double kWindowLevelAboveLockScreen = 55;
    // The bar stays transparent this long after the first Tab, then fades in.
    static constexpr double kShowBarDelay = 0.1;
    static constexpr double kShowBarAnimationDuration = 0.25;
    // The scene deactivation reason that makes application scenes resign active.
    static constexpr std::int64_t kResignActiveReason = 3;

    // Command-Tab, Shift-Command-Tab and Shift-Control-Option-Command-Tab,
    // only on a tablet; none elsewhere.
    static std::optional<std::vector<TKKeyCommand>> keyCommands();

    // Makes the scene deactivation assertion the bar holds while shown.
    KSCommandTabController();
    ~KSCommandTabController() override;

    // A Command-Tab (forward) or a Shift-Command-Tab (backward): refused
    // while the capability policy refuses command tab (logged); otherwise it
    // clears the way (assistant, voice control, notification and control
    // centres, the app switcher) and, with recent applications, shows the bar
    // or moves its selection.
    void activateWithKeyCommand(const TKKeyCommand& keyCommand);
    // Stops a pending fade-in and takes the bar's window down.
    void dismiss();
    // A window exists and is not hidden.
    bool isVisible() const override;
    void next();
    void previous();
    // Chooses what the bar has selected.
    void launchCurrentSelectedApplication();

    // The application object's own handling of a key event while the bar is
    // visible (hardware keyboards only): Command-Space and Command-Return
    // choose, the arrows and Command-` move the selection, releasing every
    // modifier chooses. true when it chose, so that the bar does not choose
    // again for the same key.
    bool handleApplicationKeyEvent(const TKKeyEvent& event);

    const std::shared_ptr<KSCommandTabViewController>& commandTabViewController() const {
        return _commandTabViewController;
    }
    const std::shared_ptr<KSWindow>& window() const { return _window; }
    const std::shared_ptr<SWTimer>& timer() const { return _timer; }
    const std::shared_ptr<TKApplicationSceneDeactivationAssertion>& resignActiveAssertion() const {
        return _resignActiveAssertion;
    }

    // Homescreen: dismiss and go home; an application or web application:
    // ask the main workspace to bring it up. The transition's clean-up takes
    // the bar down.
    void viewControllerSelectedApplicationWithDisplayItem(KSCommandTabViewController& viewController,
                                                          const std::shared_ptr<const KSDisplayItem>& item) override;
    void viewControllerWantsDismissal(KSCommandTabViewController& viewController) override;

private:
    void _activateWithForwardDirection(bool forward);
    void _showCommandTabBarAfterTimer();
    void _clearTheWay();
    // The bar goes away when an alert comes up over the applications.
    void _observeAlertsComingUp();

    std::shared_ptr<Object> _alertsObservation;
    std::shared_ptr<KSCommandTabViewController> _commandTabViewController;
    std::shared_ptr<SWTimer> _timer;
    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _resignActiveAssertion;
    std::shared_ptr<KSWindow> _window;

    friend class KSCommandTabControllerTestApi;

    // Shows the bar's window (first activation) or takes it down.
    void _showWindow(bool show);
};
