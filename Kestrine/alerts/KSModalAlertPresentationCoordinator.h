#pragma once

#include "alerts/KSModalAlertPresentationCoordinatorDelegate.h"

#include "foundation/Object.h"
#include "sillwork/SWSimpleAssertion.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KSModalAlertPresenter;
class WKScene;

// Keeps count of the small modal alerts shown by the shell and by the
// foreground applications: the presenters that show one while in the
// foreground. While the shell itself shows one, the foreground applications
// may show none of theirs, and the system-wide state
// "com.orvane.kestrine.showingAlertItem" is 1. The application object makes
// the one instance at start-up. Main thread only.
class KSModalAlertPresentationCoordinator final : public Object {
public:
    static constexpr const char* kShowingAlertItemNotification = "com.orvane.kestrine.showingAlertItem";
    static constexpr const char* kHidingAssertionIdentifier = "HideApplicationModalAlertsAssertion";
    static constexpr const char* kSystemModalAlertActiveReason = "SystemModalAlertActive";

    KSModalAlertPresentationCoordinator();

    std::shared_ptr<KSModalAlertPresentationCoordinatorDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSModalAlertPresentationCoordinatorDelegate>& delegate) {
        _delegate = delegate;
    }

    // A presenter shows a modal alert in the foreground.
    bool isShowingModalAlert() const { return !_activeModalAlertPresenters.empty(); }
    // The shell itself shows one.
    bool isShowingSystemModalAlert() const;
    bool canShowApplicationModalAlerts() const { return !isShowingSystemModalAlert(); }

    // The foreground applications' modal alerts are hidden (with a drawing
    // fence) until the assertion is invalidated, which shows them again.
    std::shared_ptr<SWSimpleAssertion> hideApplicationModalAlertsForReason(const std::string& reason);
    bool isHidingApplicationModalAlerts() const;

    // The presenter that counts the alerts of an application's main scene,
    // made on first use; a new scene of the same identifier (the application
    // launched again) gets a new one and the old one is invalidated.
    std::shared_ptr<KSModalAlertPresenter> modalAlertPresenterForApplicationScene(const std::shared_ptr<WKScene>& scene);

    void addModalAlertPresenterIfNecessary(const std::shared_ptr<KSModalAlertPresenter>& presenter);
    void removeModalAlertPresenter(const std::shared_ptr<KSModalAlertPresenter>& presenter);
    const std::shared_ptr<KSModalAlertPresenter>& _getKestrinePresenter() const { return _kestrineModalAlertPresenter; }
    void _setKestrinePresenter(std::shared_ptr<KSModalAlertPresenter> presenter) {
        _kestrineModalAlertPresenter = std::move(presenter);
    }

private:
    void _noteKestrineModalAlertStateChanged(bool showing);
    void _setApplicationModalAlertsAllowed(bool allowed, bool fenced);
    static void _setNotifyStateThatKestrineIsShowingAMiniAlert(bool showing);

    std::weak_ptr<KSModalAlertPresentationCoordinatorDelegate> _delegate;
    std::set<std::shared_ptr<KSModalAlertPresenter>> _activeModalAlertPresenters;
    std::shared_ptr<KSModalAlertPresenter> _kestrineModalAlertPresenter;
    std::shared_ptr<SWSimpleAssertion> _hideApplicationModalAlertsAssertionWhileKSModalAlertsActive;
    std::vector<std::weak_ptr<SWSimpleAssertion>> _hidingAssertions;
    std::map<std::string, std::shared_ptr<KSModalAlertPresenter>> _applicationModalAlertPresenters;
};
