#pragma once

#include "foundation/Date.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KSAlert;
class KSAlertManager;
class KSUIAnimationController;
class KSUIController;
class KSAppStatusBarSettingsAssertion;
class KSDeactivationSettingsProtocol;
class KSWindow;
class KSWindowSelfHostWrapper;
class KSWorkspaceAlert;
class KSWorkspaceTransitionRequest;
class TKStatusBarStyleRequest;
class TKView;

// What the alert transition animations share: their timings, their two kinds
// of fade, the hand-over of alert items and overlays to the state a
// transition ends in, and the status-bar hiding they hold while they run.
// Main thread only.

// 0.3 s: the fades of the alert animations.
inline constexpr double kKSAlertAnimationFadeDuration = 0.3;
// 0.75 s: the wait before fading or zooming back after an alert.
inline constexpr double kKSAlertAnimationDelayAfterAlert = 0.75;

// The workspace alerts of the request's alert context, and their alerts; nullptr for none.
std::shared_ptr<KSWorkspaceAlert> KSAlertAnimationWorkspaceAlertToActivate(const KSWorkspaceTransitionRequest& request);
std::shared_ptr<KSWorkspaceAlert> KSAlertAnimationWorkspaceAlertToDeactivate(const KSWorkspaceTransitionRequest& request);
std::shared_ptr<KSAlert> KSAlertAnimationAlertToActivate(const KSWorkspaceTransitionRequest& request);
std::shared_ptr<KSAlert> KSAlertAnimationAlertToDeactivate(const KSWorkspaceTransitionRequest& request);

// Whether the request's application context has the app switcher as the
// previous primary element (the transition comes from the main switcher),
// and as the primary element it goes to.
bool KSAlertRequestIsFromMainSwitcher(const KSWorkspaceTransitionRequest& request);
bool KSAlertRequestGoesToMainSwitcher(const KSWorkspaceTransitionRequest& request);

// The alert transactions' white point, brought at once to what the screen
// shows when a transaction completes.
void KSAlertTransactionUpdateWhitePoint();

// 0.5 s on a tablet-class device, 0.4 s elsewhere.
TimeInterval KSAlertAnimationDeviceDuration();

// A fade that lays out subviews and begins from the current state. The
// completion runs whether or not the fade finished: an interrupted fade counts as done.
void KSAlertAnimationStandardFade(TimeInterval duration, TimeInterval delay, const std::function<void()>& changes,
                                  std::function<void()> completion);
// The same with no options and no delay.
void KSAlertAnimationPlainFade(TimeInterval duration, const std::function<void()>& changes,
                               std::function<void()> completion);

// A deactivation setting holding a number of seconds, or `fallback` when it is not set.
TimeInterval KSAlertAnimationSecondsForDeactivationSetting(const KSDeactivationSettingsProtocol& settings,
                                                          std::uint32_t setting, TimeInterval fallback);

// The fade out of an alert whose leaving is timed by its deactivation
// settings: setting 15 ("animationDurationForOthersActivation", else 0.3 s)
// and setting 9 ("alertAnimationDelayForOthersActivation", else 0.75 s).
TimeInterval KSAlertAnimationFadeOutDuration(const KSDeactivationSettingsProtocol& settings);
TimeInterval KSAlertAnimationFadeOutDelay(const KSDeactivationSettingsProtocol& settings);

// The alert item on screen is dismissed as by the home button, and the
// unlocked ones that are being forced to pend are taken down and pended.
void KSAlertAnimationHandOffAlertItems();
// Whether the overlays' dismissal takes the assistant too: not for a remote
// alert the assistant itself brought up.
enum class KSAlertOverlayDismissal { All, KeepingTheAssistant };
// The notification centre, the control centre and, unless kept, the assistant
// are dismissed without animation; then `finished` runs.
void KSAlertAnimationDismissOverlays(KSAlertOverlayDismissal dismissal, const std::function<void()>& finished);
// The assistant stays for an alert it brought up.
KSAlertOverlayDismissal KSAlertOverlayDismissalFor(const KSAlert& comingAlert);

// The overlays the main alert manager hosts under `alert`: their host views
// set to `alpha`; with `onlyThoseThatMayNotStay`, only those that may not
// stay visible under the alert. Nothing for another kind of manager.
void KSAlertAnimationSetHostedAccessoryViewsAlpha(const std::shared_ptr<KSAlertManager>& manager,
                                                  const std::shared_ptr<KSAlert>& alert, double alpha,
                                                  bool onlyThoseThatMayNotStay = false);

// The fade of an alert's wallpaper tunnel: opened or closed unless it already is.
void KSAlertAnimationSetWallpaperTunnel(const std::shared_ptr<KSAlert>& alert, bool active);

// The applications' content, as the main display's scene layout draws it,
// hosted for `requester` inside the home UI's window; nullptr when either
// window is missing or cannot be hosted.
std::shared_ptr<KSWindowSelfHostWrapper> KSAlertAnimationHostApplications(const std::string& requester);
// The same for use inside `targetWindow`.
std::shared_ptr<KSWindowSelfHostWrapper>
KSAlertAnimationHostApplicationsInWindow(const std::shared_ptr<KSWindow>& targetWindow, const std::string& requester);

// The shell's fake status bar, carried across an alert transition: laid out
// with a style request (or the default request of a style), shown or
// hidden, restyled over `duration`, and taken out again. Each does nothing
// without the UI controller.
void KSAlertAnimationConfigureFakeStatusBar(const std::shared_ptr<const TKStatusBarStyleRequest>& request);
void KSAlertAnimationConfigureFakeStatusBarForStyle(std::int64_t style);
void KSAlertAnimationSetFakeStatusBarVisible(bool visible);
void KSAlertAnimationRestyleFakeStatusBar(const std::shared_ptr<const TKStatusBarStyleRequest>& request,
                                          TimeInterval duration);
void KSAlertAnimationRestyleFakeStatusBarForStyle(std::int64_t style, TimeInterval duration);
void KSAlertAnimationRemoveFakeStatusBar();
// The home screen's controller, once it is made.
std::shared_ptr<KSUIController> KSAlertAnimationUIController();
// The fake status bar's view, nullptr before it was first laid out.
std::shared_ptr<TKView> KSAlertAnimationFakeStatusBarView();
// The home screen's status-bar style, and whether the shell's own status bar is hidden.
std::int64_t KSAlertAnimationHomeScreenStatusBarStyle();
bool KSAlertAnimationIsKestrineStatusBarHidden();

// Hides the shell's own status bar at level 5 for an animation, under its identifier.
class KSAlertAnimationStatusBarHiding final {
public:
    KSAlertAnimationStatusBarHiding() = default;
    KSAlertAnimationStatusBarHiding(const KSAlertAnimationStatusBarHiding&) = delete;
    KSAlertAnimationStatusBarHiding& operator=(const KSAlertAnimationStatusBarHiding&) = delete;
    // Ends the hiding if clean-up never did.
    ~KSAlertAnimationStatusBarHiding() { end(); }

    static constexpr unsigned kLevel = 5;

    // Nothing when hiding already.
    void begin(const std::string& animationIdentifier);
    // Nothing when not hiding.
    void end();
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& assertion() const { return _assertion; }

private:
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _assertion;
};
