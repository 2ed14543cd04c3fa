#pragma once

#include "alerts/KSAlert.h"
#include "workspace/KSFoyerExternalBehaviorProviding.h"

#include "kestrineuiservices/CNMonogrammer.h"

#include <memory>

class KSLogoutDebugBlockingViewController;
class KSLogoutProgressAlertView;
class KSLogoutProgressDataSource;
class TKLegibilitySettings;

// The full-screen goodbye shown over the locked device while a user logs out
// of a shared device: the user's monogram and name and the applications still
// saving their documents, over the wallpaper. The user-session controller
// makes it and is its data source. While active it takes part in the
// cover's behaviour (the idle timer stays off) and hides the status bar's
// person-name item. Main thread only.
class KSLogoutProgressAlertViewController final : public KSAlert, public KSFoyerExternalBehaviorProviding {
public:
    // The status-bar item of the signed-in person's name.
    static constexpr int kPersonNameStatusBarItem = 5;
    // The application background style the alert asks for.
    static constexpr std::int64_t kBackgroundStyle = 4;

    explicit KSLogoutProgressAlertViewController(CNContact user);

    const CNContact& user() const { return _user; }
    std::shared_ptr<KSLogoutProgressDataSource> dataSource() const { return _dataSource.lock(); }
    // Held weakly; a new one updates what is shown.
    void setDataSource(const std::shared_ptr<KSLogoutProgressDataSource>& dataSource);
    // Shows the data source's current pending applications.
    void refreshData() { _updateData(); }
    // Just before the process ends: the saving row and the debug table go.
    void prepareForRestart();
    const std::shared_ptr<KSLogoutDebugBlockingViewController>& debugTasksViewController() const {
        return _debugTasksViewController;
    }
    const std::shared_ptr<KSLogoutProgressAlertView>& progressView() const { return _progressView; }

    // --- Full-screen alert
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    std::int64_t statusBarStyle() const override;
    bool hasTranslucentBackground() const override { return true; }
    bool fadesInOverAlerts() const override { return true; }
    bool wantsCustomBackgroundStyle() const override { return true; }
    std::int64_t customBackgroundStyle() const override { return kBackgroundStyle; }
    void activate() override;
    void deactivate() override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;

    // --- Cover behaviour
    std::string foyerIdentifier() const override { return "KSLogoutProgressAlertViewController"; }
    KSFoyerParticipantState participantState() const override;
    KSFoyerScrollingStrategy scrollingStrategy() const override { return KSFoyerScrollingStrategy::Inherit; }
    KSFoyerNotificationBehavior notificationBehavior() const override {
        return KSFoyerNotificationBehavior::Inherit;
    }
    KSFoyerCapability restrictedCapabilities() const override { return 0; }
    KSFoyerIdleTimerDuration idleTimerDuration() const override { return KSFoyerIdleTimerDuration::Inherit; }
    KSFoyerIdleTimerMode idleTimerMode() const override { return KSFoyerIdleTimerMode::Disabled; }
    KSFoyerIdleWarnMode idleWarnMode() const override { return KSFoyerIdleWarnMode::Disabled; }
    KSFoyerProximityDetectionMode proximityDetectionMode() const override {
        return KSFoyerProximityDetectionMode::Inherit;
    }

private:
    static std::shared_ptr<const TKLegibilitySettings> _legibilitySettings();
    void _updateLegibility();
    void _updateData();
    void _updateDebugTasksViewControllerSizeFromSize(const Size& size);
    std::shared_ptr<KSLogoutProgressAlertViewController> _self() {
        return sharedFromThis<KSLogoutProgressAlertViewController>();
    }

    const CNContact _user;
    std::weak_ptr<KSLogoutProgressDataSource> _dataSource;
    std::shared_ptr<KSLogoutProgressAlertView> _progressView;
    std::shared_ptr<KSLogoutDebugBlockingViewController> _debugTasksViewController;

    friend class KSLogoutProgressAlertViewControllerTestApi;

    // On internal installs, unless the multi-user defaults turn it off and
    // while the data source keeps blocking tasks: the debug table of those
    // tasks over the left half of the alert.
    bool _supportsDebugUI() const;
};
