#pragma once

#include "alerts/KSAlertAdapter.h"

#include <memory>

class KSUIFullscreenAlertController;
class TKView;
class WKSceneHostView;

// The full-screen alert of a full-screen alert controller of the shell's UI
// library. The controller draws and animates itself; the adapter turns its
// notices and animation calls into the alert's life and reports the
// animations in process ("KSAlertAnimationInBeganNotification",
// "KSAlertAnimationInEndedNotification", "KSAlertAnimationOutBegan",
// "KSAlertAnimationOutEnded", the adapter as object). Main thread only.
class KSUIFullscreenAlertAdapter final : public KSAlertAdapter {
public:
    static constexpr const char* kAnimationInBeganNotification = "KSAlertAnimationInBeganNotification";
    static constexpr const char* kAnimationInEndedNotification = "KSAlertAnimationInEndedNotification";
    static constexpr const char* kAnimationOutBeganNotification = "KSAlertAnimationOutBegan";
    static constexpr const char* kAnimationOutEndedNotification = "KSAlertAnimationOutEnded";

    // The adapter of `controller`, listening to its notices until it goes.
    static std::shared_ptr<KSUIFullscreenAlertAdapter>
    withAlertController(const std::shared_ptr<KSUIFullscreenAlertController>& controller);

    // The UI library's way to show a controller as a full-screen alert: a new
    // adapter is kept for the controller and the workspace is asked to bring
    // it up. `withDelay` is not used.
    static void activateAlertForController(const std::shared_ptr<KSUIFullscreenAlertController>& controller,
                                           bool animated, bool animateCurrentDisplayOut, bool withDelay,
                                           bool isSlidingDisplay);
    // Takes the controller's alert down; one that has not finished coming on
    // screen keeps the call to replay. A controller without an adapter is ignored.
    static void deactivateAlertForController(const std::shared_ptr<KSUIFullscreenAlertController>& controller,
                                             bool animated, std::int32_t animateOldDisplayInWithStyle,
                                             bool isSlidingDisplay);
    // The adapter kept for the controller; nullptr for none.
    static std::shared_ptr<KSUIFullscreenAlertAdapter>
    adapterForController(const std::shared_ptr<KSUIFullscreenAlertController>& controller);
    // Use withAlertController.
    explicit KSUIFullscreenAlertAdapter(const std::shared_ptr<KSUIFullscreenAlertController>& controller);
    ~KSUIFullscreenAlertAdapter() override;

    const std::shared_ptr<KSUIFullscreenAlertController>& alertController() const { return _controller; }

    void prepareViewToAnimateIn();
    void animateViewIn();
    bool isCurrentlyAnimatingActivation() const { return _animatingActivation; }
    void prepareViewToAnimateOut();
    void animateViewOut();
    bool currentlyAnimatingDeactivation() const override;
    bool viewIsReadyToBeRemoved() const;
    void setViewShouldAnimateIn(bool animateIn);

    bool allowsEventOnlySuspension() const override;
    bool hasTranslucentBackground() const override;
    // Only another full-screen adapter stacks, when this controller allows its controller.
    bool allowsStackingOfAlert(const std::shared_ptr<KSAlert>& alert) const override;
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    // A display that is not a KSUIFullscreenAlertViewAdapter is a programming error.
    void setDisplay(std::shared_ptr<KSAlertView> display) override;
    bool _shouldDismissSwitcherOnActivation() const override { return false; }
    void viewWillAppear(bool animated) override;
    // A display gone without a replacement lets the adapter go from the controller's table.
    void displayDidDisappear() override;
    bool handleMenuButtonTap() override;
    bool handleLockButtonPressed() override;
    bool handleVolumeUpButtonPressed() override;
    bool handleVolumeDownButtonPressed() override;
    bool handleHeadsetButtonPressed(bool longPress) override;
    void handleAutoLock() override;
    // Once the alert has finished launching front-most, the controller hears
    // of it on the next turn of the main run loop.
    void setFlagForStateSetting(SWSettingFlag flag, std::uint32_t setting) override;

private:
    using ControllerStep = void (KSUIFullscreenAlertController::*)();

    // Marks the animation running and posts its beginning.
    void _prepareAnimation(bool& animating, ControllerStep willAnimate, const char* began);
    // Posts the beginning unless it was prepared, then lets the controller animate.
    void _runAnimation(bool& animating, ControllerStep animate, const char* began);
    void _pluginViewDidAnimatedIn();
    void _pluginViewAnimatedOut();
    void _updateForTransparentDismiss();
    void _post(const char* name);

    const std::shared_ptr<KSUIFullscreenAlertController> _controller;
    bool _animatingDeactivation = false;
    bool _animatingActivation = false;
};

// The display view of a full-screen adapter.
class KSUIFullscreenAlertViewAdapter final : public KSAlertViewAdapter {
public:
    using KSAlertViewAdapter::KSAlertViewAdapter;

    // An alert that is not a KSUIFullscreenAlertAdapter is a programming error.
    void setAlert(std::shared_ptr<KSAlert> alert) override;
    bool isReadyToBeRemovedFromView() const override;
    void alertDisplayWillBecomeVisible() override { _revealedContentBeneathForDismiss = false; }
    // false while the UI is locked; else true exactly when no application is front-most.
    bool shouldAnimateIconsIn() const;
    bool isAnimatingOut() const override { return _animatingOut; }
    void viewAnimatedOut();
    // The controller is about to show what lies beneath: the home screen's
    // icons come back, once until the view is shown again, never over the lock screen.
    void updateKestrineInPreparationForTransparentDismiss();
    // Once the alert has gone, the application shown through it leaves the
    // home screen's window, and the next who asks for its host view finds it free.
    void removeRevealedApplication();
    // Animated out first when the alert asks others to resume animated and the controller shows.
    void dismiss() override;
    void setShouldAnimateIn(bool animateIn) override;

private:
    std::shared_ptr<KSUIFullscreenAlertAdapter> _adapter() const;

    bool _revealedContentBeneathForDismiss = false;
    // The suspended application's host view, while it shows through in the home screen's window.
    std::weak_ptr<WKSceneHostView> _revealedHostView;
    std::weak_ptr<TKView> _revealedHostViewWindow;
    bool _animatingOut = false;
};
