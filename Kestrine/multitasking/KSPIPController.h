#pragma once

#include "alerts/KSAlertItemsControllerObserver.h"
#include "alerts/KSAlertManagerObserver.h"
#include "assistant/KSAssistantObserver.h"
#include "base/KSShellServices.h"
#include "controlcenter/KSControlCenterController.h"
#include "lock/KSPictureInPictureUnderLock.h"
#include "workspace/KSPIPInsetsSource.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "hoverglass/HGPictureInPictureController.h"
#include "hoverglass/HGPictureInPictureControllerDelegate.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKWindow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class KSActiveInterfaceOrientationFollowingWindow;
class Notification;
class TKViewController;


// The shell's side of picture in picture. The library decides which
// application may continue its video floating and makes a view controller for
// each floating video; the shell hosts each in a container in one window,
// "PIPWindow", above the applications. This controller keeps that window:
// shown only while no reason hides it, at a level that follows the alerts, the
// assistant, the control centre, the notification centre and the lock screen,
// and with a margin that keeps the content clear of the dock, the
// applications' overlays, the keyboard and banners. It also relays to the library the applications going to the
// background and the lock screen's interruptions.
//
// Exists only where picture in picture is supported: elsewhere
// sharedInstance() is nullptr and every caller's request falls on nothing.
// Made once, lives for the process. Main thread only.
class KSPIPController final : public Object,
                              public HGPictureInPictureControllerDelegate,
                              public KSAlertManagerObserver,
                              public KSAlertItemsControllerObserver,
                              public KSAssistantObserver,
                              public KSControlCenterObserver,
                              public KSControlCenterRevealObserver,
                              public KSPictureInPictureUnderLock {
public:
    // Made and set up in one call: what it observes holds it weakly.
    static std::shared_ptr<KSPIPController> create();
    using StartCompletion = HGPictureInPictureController::StartCompletion;

    static constexpr std::string_view kWindowDebugName = "PIPWindow";
    // Hide reasons the shell passes.
    static constexpr std::string_view kLockScreenHiddenReason = "KSLockScreenPictureInPictureHiddenReason";
    static constexpr std::string_view kAppSwitcherHiddenReason = "KSAppSwitcherHidePictureInPictureReason";
    static constexpr std::string_view kSwitcherAppExitHiddenReason = "KSHidePIPWindowForSwitcherAppExit";
    // How long the window fades in or out.
    static constexpr double kVisibilityAnimationDuration = 0.2;

    // The library's answer, asked once.
    static bool isPictureInPictureSupported();
    // The "allowAutoPIP" preference, and support; read on every call.
    static bool isAutoPictureInPictureSupported();
    // nullptr where picture in picture is not supported.

    // Use create().
    KSPIPController();
    ~KSPIPController() override;

    // Adds or removes a reason to hide the window; visible only while there is none.
    void setPictureInPictureWindowHiddenWithReason(bool hidden, const std::string& reason);
    // The window exists and no reason hides it.
    bool isPictureInPictureWindowVisible() const override;
    // KSPictureInPictureUnderLock: the lock screen's hide reason and the
    // playback's interruption, added as the UI locks and taken back after.
    void hideForLockScreen() override;
    void showAfterLockScreen() override;
    const std::set<std::string>& _hiddenReasons() const { return _pictureInPictureWindowHiddenReasons; }

    // Whether the application of that process, going to the background,
    // should continue its video floating (the library's answer).
    bool shouldStartPictureInPictureForApplicationWithProcessIdentifierEnteringBackground(
        std::int32_t processIdentifier) const;
    // Asks the library to float it; the completion (may be empty) gets the library's answer.
    void startPictureInPictureForApplicationWithProcessIdentifierEnteringBackgroundAnimatedCompletionHandler(
        std::int32_t processIdentifier, bool animated, StartCompletion completion);
    void pictureInPictureInterruptionBegan();
    void pictureInPictureInterruptionEnded();

    // A source's insets replace those it reported before; dropped until the
    // system has booted.
    void applyPictureInPictureInsetsFromSourceDuration(const EdgeInsets& insets, KSPIPInsetsSource source,
                                                       double duration);
    // The margin last handed to the containers.
    const EdgeInsets& _pictureInPictureWindowMargin() const { return _windowMargin; }

    // The library of this process.
    const std::shared_ptr<HGPictureInPictureController>& pictureInPictureController() const {
        return _pictureInPictureController;
    }

    // The window, or nullptr while nothing floats.
    std::shared_ptr<KSActiveInterfaceOrientationFollowingWindow> _pipWindow() const {
        return _pictureInPictureWindow;
    }
    // Whether a point (window coordinates) lands on floating content; one
    // beyond the right edge counts as the last column.
    bool _pointInside(const Point& point) const;

    // --- HGPictureInPictureControllerDelegate
    void pictureInPictureControllerDidCreatePictureInPictureViewController(
        HGPictureInPictureController& controller,
        const std::shared_ptr<HGPictureInPictureViewController>& viewController) override;
    void pictureInPictureControllerWillDestroyPictureInPictureViewController(
        HGPictureInPictureController& controller,
        const std::shared_ptr<HGPictureInPictureViewController>& viewController) override;

    // --- Alerts: the window level follows them.
    void alertManagerDidCreateAlertWindow(const Manager&, const std::shared_ptr<KSAlertWindow>&) override;
    void alertManagerDidTearDownAlertWindow(const Manager&, const std::shared_ptr<KSAlertWindow>&) override;
    void alertItemsControllerDidActivateAlertItem(const KSAlertItemsController&,
                                                  const std::shared_ptr<KSAlertItem>&) override;
    void alertItemsControllerDidDeactivateAlertItemForReason(const KSAlertItemsController&,
                                                             const std::shared_ptr<KSAlertItem>&,
                                                             KSAlertItemDeactivateReason) override;
    // --- The assistant and the control centre: the window level follows them too.
    void assistantViewWillAppear(const std::shared_ptr<KSAssistantController>&, KSAssistantViewType) override;
    void assistantViewDidDisappear(const std::shared_ptr<KSAssistantController>&, KSAssistantViewType) override;
    void controlCenterWillPresent() override;
    void controlCenterDidDismiss() override;
    // The floating content keeps clear of the panel as it comes up.
    void controlCenterRevealedHeightDidChange(double height) override;

private:
    void _init();
    void _lockStateDidChange(const Notification& notification);
    void _appSwitcherWillQuitApp(const Notification& notification);
    void _keyboardWillChangeFrame(const Notification& notification);
    void _keyboardWillRotate(const Notification& notification);
    void _keyboardWillDisappear(const Notification& notification);
    void _adjustPIPInsetsForKeyboardFrameChangeNotification(const Notification& notification);
    void _bulletinWillPresent(const Notification& notification);
    void _bulletinWillDismiss(const Notification& notification);

    void _managePictureInPictureWindowVisibilityAnimated(bool animated);
    void _managePictureInPictureWindowLevel();
    void _updatePictureInPictureOverlayInsetsWithDuration(double duration);
    void _setPictureInPictureWindowMarginAnimationDurationAnimationOptions(const EdgeInsets& margin,
                                                                           double duration,
                                                                           TKViewAnimationOptions options);
    void _createWindowAndRootViewControllerIfNeeded();
    void _destroyWindowAndRootViewControllerIfPossible();
    std::shared_ptr<TKViewController> _rootViewController() const;
    std::shared_ptr<const HGPictureInPictureApplication>
    _applicationWithProcessIdentifier(std::int32_t processIdentifier) const;
    // Logs, when debug logging is on, a call that came off the main thread.
    void _checkMainThread(const std::string& proem) const;

    std::shared_ptr<HGPictureInPictureController> _pictureInPictureController;
    std::shared_ptr<KSActiveInterfaceOrientationFollowingWindow> _pictureInPictureWindow;
    EdgeInsets _windowMargin;
    std::set<std::string> _pictureInPictureWindowHiddenReasons;
    std::map<KSPIPInsetsSource, EdgeInsets> _pictureInPictureInsetsForSource;

    // The level the window has now.
    TKWindowLevel _pictureInPictureWindowLevel() const;
};
