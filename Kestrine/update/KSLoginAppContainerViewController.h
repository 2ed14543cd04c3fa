#pragma once

#include "lock/KSLockScreenViewControllerBase.h"
#include "update/KSLoginAppContainerViewControllerObserver.h"

#include "foundation/ObserverList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

class KSAppStatusBarSettingsAssertion;
class KSLoginAppContainerView;

// The lock-screen controller of a login session, which shows the login
// window in place of the lock screen. The login window never unlocks; it
// follows the login application's wishes for the idle timer, the status
// bar's user name and rotation. Its observers (held weakly, each once) hear
// when the login application has finished launching. Main thread only.
class KSLoginAppContainerViewController final : public KSLockScreenViewControllerBase {
public:
    // The level and reason of the container's status-bar assertion.
    static constexpr unsigned kStatusBarAssertionLevel = 8;
    static constexpr const char* kStatusBarAssertionReason = "login";
    // Why the login application keeps the shell from rotating.
    static constexpr const char* kRotationLockReason = "LoginAppDisablingRotation";

    void addLoginObserver(const std::shared_ptr<KSLoginAppContainerViewControllerObserver>& observer);
    void removeLoginObserver(const KSLoginAppContainerViewControllerObserver* observer);

    // The login application's scene has finished launching.
    void _loginAppDidFinishLaunching();

    // The container's view, made on first use.
    std::shared_ptr<KSLoginAppContainerView> loginContainerView();

    // What the login application asks for. A changed idle-timer mode resets
    // both idle timers; rotation mode 1 turns the rotation-lock override on.
    void sceneUpdatedIdleTimerMode(std::int64_t mode);
    void sceneUpdatedStatusBarUserName(std::optional<std::string> name);
    void sceneUpdatedRotationMode(std::int64_t mode);

    // --- The login window never unlocks; only sources 3 and 22 auto-unlock.
    bool canUIUnlockFromSource(int source) const override;
    bool canBeDeactivatedForUIUnlockFromSource(int source) const override;
    bool shouldAutoUnlockForSource(int source) const override;
    bool wantsLockScreenIdleTimer() const override { return _idleTimerMode == 1; }
    bool shouldShowLockStatusBarTime() const override { return true; }
    bool shouldDisableALS() const override { return false; }
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    bool allowsStackingOfAlert(const std::shared_ptr<KSAlert>& alert) const override;
    bool hasTranslucentBackground() const override { return true; }
    bool showsKestrineStatusBar() const override { return false; }

    // Active, the container holds a status-bar assertion, hidden at first.
    void activate() override;
    void deactivate() override;
    // The status bar shows while any reason asks for it (reasons are a set).
    void _showStatusBarForReason(const std::string& reason);
    void _hideStatusBarForReason(const std::string& reason);
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& _statusBarSettingsAssertion() const {
        return _statusBarAssertion;
    }

private:
    void _reallyAcquireStatusBarAssertionIfNecessaryInitiallyVisible(bool visible);
    void _relinquishStatusBarAssertion();
    void _setStatusBarAlpha(double alpha);

    std::shared_ptr<KSAppStatusBarSettingsAssertion> _statusBarAssertion;
    std::set<std::string> _statusBarReasons;
    std::shared_ptr<KSLoginAppContainerView> _containerView;
    std::int64_t _idleTimerMode = 0;
    ObserverList<KSLoginAppContainerViewControllerObserver> _loginObservers;
};
