#pragma once

#include "alerts/KSAlertManager.h"

#include "foundation/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KSDisableActiveInterfaceOrientationChangeAssertion;
class KSMainWorkspace;
class KSMainWorkspaceAlertManagerDelegate;
class KSWindow;
class KSWindowSelfHostWrapper;

// What the main alert manager asks of the voice assistant, which lies above
// the alerts: the workspace hands it down when it makes the manager. Without
// it the assistant's window is never hosted under an alert.
struct KSMainAlertAssistantOverlay {
    // A view of the assistant is up, on the main screen or the car's.
    std::function<bool()> isVisible;
    // The assistant's window while its plug-in is visible; null otherwise.
    std::function<std::shared_ptr<KSWindow>()> visibleWindow;
};

// One overlay window whose content is shown inside an alert window, beneath
// the alert, while the alert is up; the overlay's own window takes no touches meanwhile.
class KSMainAlertHostedAccessoryWrapper final : public Object {
public:
    KSMainAlertHostedAccessoryWrapper(std::shared_ptr<KSWindowSelfHostWrapper> windowHostWrapper,
                                      bool canAppearUnderAlert)
        : _canAppearUnderAlert(canAppearUnderAlert), _windowHostWrapper(std::move(windowHostWrapper)) {}

    // The overlay may stay visible under the alert.
    bool canAppearUnderAlert() const { return _canAppearUnderAlert; }
    const std::shared_ptr<KSWindowSelfHostWrapper>& windowHostWrapper() const { return _windowHostWrapper; }

private:
    const bool _canAppearUnderAlert;
    const std::shared_ptr<KSWindowSelfHostWrapper> _windowHostWrapper;
};

// The main screen's alert manager: the main workspace has exactly one, made
// with the workspace's side of it as delegate and first observer. Beside the base's work it re-hosts the overlays
// on screen when an alert comes up (a banner in its long look, the
// notification centre, the control centre, the voice assistant, an icon's
// firm-press menu) inside the alert window beneath the alert, holds the shell in
// portrait while a portrait-only alert is up (on a phone whose home screen
// does not rotate that is every alert, the lock screen among them), and keeps
// the status bar's alert layout layer active while alerts are shown. Main
// thread only.
class KSMainAlertManager : public KSAlertManager {
public:
    // The status bar's layout layer of full-screen alerts.
    static constexpr unsigned kAlertStatusBarLayoutLayer = 2;
    static constexpr double kStatusBarLayerAnimationDuration = 0.3;
    // The requester of each kind of overlay hosted under an alert.
    static constexpr const char* kBannerLongLookRequester = "HideNotificationLongLookForKSAlert";
    static constexpr const char* kNotificationCenterRequester = "HideNCForKSAlert";
    static constexpr const char* kControlCenterRequester = "HideCCForKSAlert";
    static constexpr const char* kAssistantRequester = "HideVeskaForKSAlert";
    static constexpr const char* kAppIconFirmpressRequester = "HideAppIconFirmpressForKSAlert";

    using Wrappers = std::vector<std::shared_ptr<KSMainAlertHostedAccessoryWrapper>>;

    // The manager of the main screen for `workspace`, which hands down the
    // assistant's overlay; the manager holds the workspace's side of it.
    static std::shared_ptr<KSMainAlertManager> forMainWorkspace(const std::shared_ptr<KSMainWorkspace>& workspace);
    // Use forMainWorkspace, or withScreenDelegate for a manager of no workspace.
    using KSAlertManager::KSAlertManager;
    ~KSMainAlertManager() override;

    void setAssistantOverlay(KSMainAlertAssistantOverlay overlay) { _assistantOverlay = std::move(overlay); }
    // The workspace's side; true from the start of a lock alert's activation to its end.
    bool isActivatingLockAlert() const override;
    // The assistant shows over the main screen's alerts.
    bool isAssistantVisible() const { return _assistantOverlay.isVisible && _assistantOverlay.isVisible(); }

    // The overlays hosted for the alert; empty for none.
    Wrappers hostedAccessoryWrappersForAlert(const std::shared_ptr<KSAlert>& alert) const;
    // Their host views fade to nothing (for a fade into the alert).
    void hideHostedAccessoryViewsForAlert(const std::shared_ptr<KSAlert>& alert) const;

    // The base's; a deactivation drops the portrait lock unless another alert
    // still needs it, and one that leaves no alert on top removes the alert
    // layout layer at once.
    bool deactivate(const std::shared_ptr<KSFullScreenAlert>& alert) override;
    // Drops the portrait lock unless an alert of the stack other than `alert` needs it.
    void disablePortraitOrientationLockIfPossibleForAlert(const std::shared_ptr<KSAlert>& alert);
    bool isPortraitOrientationLocked() const { return _orientationLockAssertion != nullptr; }

protected:
    void _finishInitialization() override;
    // The base's; then the overlays on screen are hosted for the alert
    // (unless it comes back from beneath a leaving alert), and the alert
    // layout layer is added in an animation; a portrait-only alert locks the
    // shell in portrait.
    void _noteWillDisplayAlert(const std::shared_ptr<KSAlert>& alert) override;
    // Not while the portrait lock is held.
    bool _canAutorotate() const override { return _orientationLockAssertion == nullptr; }
    // Dismissing the only alert removes the layer in an animation.
    void _noteAlertWillDismiss(const std::shared_ptr<KSAlert>& alert) override;
    // The base's; the top alert's overlays stop, a lower one's go to the alert above it.
    void _noteFinishedWithAlertAtIndex(const std::shared_ptr<KSAlert>& alert,
                                       std::optional<std::size_t> index) override;

private:
    friend class KSMainAlertManagerTestApi;

    static void _setAlertLayoutLayerActiveAnimated(bool active, bool animated);
    void _hostAccessoryWindowsForActivatingAlert(const std::shared_ptr<KSAlert>& alert);
    static void
    _stopHostingAccessoryWindowsForWrapper(const std::shared_ptr<KSWindowSelfHostWrapper>& wrapper);
    // An overlay that went away by itself leaves every alert it was hosted for.
    void _removeHostedAccessoryViewsForRequester(const std::string& requester);
    static bool _alertNeedsPortraitOrientationLock(const std::shared_ptr<KSAlert>& alert);
    void _enablePortraitOrientationLock();
    void _disablePortraitOrientationLock();

    KSMainAlertAssistantOverlay _assistantOverlay;
    // The workspace's side of the manager, its delegate and first observer,
    // which the manager itself holds only weakly in those roles.
    std::shared_ptr<KSMainWorkspaceAlertManagerDelegate> _workspaceDelegate;
    std::map<std::shared_ptr<KSAlert>, Wrappers> _alertToAccessoryWrappersMap;
    std::vector<std::shared_ptr<Object>> _observations;
    std::shared_ptr<KSDisableActiveInterfaceOrientationChangeAssertion> _orientationLockAssertion;
};
