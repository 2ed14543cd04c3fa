#pragma once

#include "foundation/NotificationCenter.h"
#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

// Posted in process by a full-screen alert controller, with itself as
// object, when it has finished animating in, when it has finished animating
// out, and when it is about to become transparent and show what lies beneath.
inline constexpr std::string_view KSPluginFullscreenAlertDidAnimateInNotification =
    "KSPluginFullscreenAlertDidAnimateInNotification";
inline constexpr std::string_view KSPluginFullscreenAlertAnimatedOutNotification =
    "KSPluginFullscreenAlertAnimatedOutNotification";
inline constexpr std::string_view KSPluginFullscreenAlertUpdateForTransparentDismissNotification =
    "KSPluginFullscreenAlertUpdateForTransparentDismissNotification";

// A full-screen alert of the shell's UI library: a view controller that draws
// and animates itself, shown by the shell as a full-screen alert. The base
// animates at once: animating in or out posts its end straight away.
// Subclasses override what they do differently. Main thread only.
class KSUIFullscreenAlertController : public TKViewController {
public:
    using Invocation = std::function<void()>;

    virtual bool allowSuspension() const { return true; }
    virtual bool hasTranslucentBackground() const { return false; }
    virtual bool allowStackingOfAlert(const std::shared_ptr<KSUIFullscreenAlertController>& /*alert*/) const {
        return false;
    }
    virtual bool viewIsReadyToBeRemoved() const { return true; }
    bool shouldAnimateIn() const { return _shouldAnimateIn; }
    void setShouldAnimateIn(bool animateIn) { _shouldAnimateIn = animateIn; }

    virtual void viewWillAnimateIn() {}
    virtual void animateViewIn() { _post(KSPluginFullscreenAlertDidAnimateInNotification); }
    virtual void viewWillAnimateOut() {}
    virtual void animateViewOut() { _post(KSPluginFullscreenAlertAnimatedOutNotification); }

    // The hardware buttons: YES when the controller handled the press.
    virtual bool handleMenuButtonTap() { return false; }
    virtual bool handleLockButtonPressed() { return false; }
    virtual bool handleVolumeUpButtonPressed() { return false; }
    virtual bool handleVolumeDownButtonPressed() { return false; }
    virtual bool handleHeadsetButtonPressed(bool /*longPress*/) { return false; }
    virtual void handleAutoLock() {}

    virtual void didFinishLaunchingFrontmost() {}
    // The media time at which the animation of the display beneath begins.
    void setAnimationStartTime(double time) { _animationStartTime = time; }
    double animationStartTime() const { return _animationStartTime; }
    // A deactivation that came too early, kept to be replayed.
    void setPendingDeactivationInvocation(Invocation invocation) { _pendingDeactivation = std::move(invocation); }
    const Invocation& pendingDeactivationInvocation() const { return _pendingDeactivation; }

protected:
    void _post(std::string_view name) {
        NotificationCenter::defaultCenter()->post(std::string(name), sharedFromThis<KSUIFullscreenAlertController>());
    }

private:
    bool _shouldAnimateIn = true;
    double _animationStartTime = 0;
    Invocation _pendingDeactivation;
};

// A full-screen alert that slides over what it covers and away from it: what
// comes back beneath it waits `animationDelayForOthersActivation` seconds (0
// unless set) before it shows. Main thread only.
class KSUISlidingFullscreenAlertController : public KSUIFullscreenAlertController {
public:
    double animationDelayForOthersActivation() const { return _animationDelayForOthersActivation; }
    void setAnimationDelayForOthersActivation(double delay) { _animationDelayForOthersActivation = delay; }

private:
    double _animationDelayForOthersActivation = 0;
};
