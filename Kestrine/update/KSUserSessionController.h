#pragma once

#include "alerts/KSAlertObserver.h"
#include "update/KSLogoutProgressDataSource.h"

#include "accounts/UserManager.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KSApplication;
class KSLogoutProgressAlertViewController;
class UMUserSwitchBlockingTask;

// Why a logout was refused or failed.
struct KSUserSessionControllerError {
    static constexpr const char* kDomain = "KSUserSessionControllerDomain";
    std::string domain;
    std::int64_t code = 0;
    std::string localizedDescription;
};

// The user session the shell runs in. On a shared device the login window
// runs in a session of its own, the login session; every other device has
// one ordinary session. On a shared device it logs the user out: behind the
// logout progress alert it ends the running applications, then leaves a
// frozen overlay on the display and lets the process end, so that the next
// one starts in the new user's session. A registry singleton; state on the
// main thread, the user switch's calls on the user manager's queue.
class KSUserSessionController final : public Object,
                                      public KSLogoutProgressDataSource,
                                      public KSAlertObserver,
                                      public UMUserSwitchStakeholder {
public:
    using LogoutCompletion = std::function<void(const std::optional<KSUserSessionControllerError>& error)>;

    // The session type of an educational shared device.
    static constexpr std::int64_t kEducationalSessionType = 2;

    static std::shared_ptr<KSUserSessionController> create();

    // Use sharedInstance, which registers it with the user manager.
    KSUserSessionController() = default;
    ~KSUserSessionController() override;

    std::int64_t sessionType() const { return _sessionType; }
    void setSessionType(std::int64_t sessionType) { _sessionType = sessionType; }
    // Whether the session's user is the login user of a shared device.
    bool isLoginSession() const { return _loginSession; }
    void setLoginSession(bool loginSession) { _loginSession = loginSession; }
    // Whether the device is set up for several users.
    bool isMultiUserSupported() const { return _multiUserSupported; }
    void setMultiUserSupported(bool multiUserSupported) { _multiUserSupported = multiUserSupported; }
    // The signed-in user's names.
    const std::string& currentUserGivenName() const { return _currentUserGivenName; }
    const std::string& currentUserFamilyName() const { return _currentUserFamilyName; }
    void setCurrentUserNames(std::string givenName, std::string familyName) {
        _currentUserGivenName = std::move(givenName);
        _currentUserFamilyName = std::move(familyName);
    }

    // --- Logout
    const std::shared_ptr<UMUser>& user();
    // The policy allows it, no logout is under way, and this is an ordinary
    // session of a shared device.
    bool canLogout() const;
    bool isLoggingOut() const { return _loggingOut; }
    void setLoggingOut(bool loggingOut);
    void logout() { logoutWithCompletion(nullptr); }
    void logoutWithCompletion(LogoutCompletion completion);
    void disableCurrentUser();
    const std::shared_ptr<KSLogoutProgressAlertViewController>& progressAlert() const { return _progressAlert; }
    const Value& debugBlockingTasks() const { return _debugBlockingTasks; }
    std::optional<Value> debugBlockingTasksForLogoutProgressAlertViewController(
        const std::shared_ptr<KSLogoutProgressAlertViewController>&) override {
        return _debugBlockingTasks;
    }

    std::vector<std::shared_ptr<KSApplication>> pendingApplicationsForLogoutProgressAlertViewController(
        const std::shared_ptr<KSLogoutProgressAlertViewController>& controller) override;
    void alertDidDeactivate(const std::shared_ptr<KSAlert>& alert) override;
    void willSwitchToUser(const std::shared_ptr<UMUser>& user) override;
    void readyToSwitchToUser(const std::shared_ptr<UMUser>& user) override;
    void userSwitchBlockingTasksDidUpdate(const Value& bundleIDsToTasks) override;

    std::string description() const override;

private:
    void _terminateRunningApplications();
    // The shared user manager when none was given.
    const std::shared_ptr<UMUserManager>& _manager();

    std::int64_t _sessionType = 0;
    bool _loginSession = false;
    bool _multiUserSupported = false;
    std::string _currentUserGivenName;
    std::string _currentUserFamilyName;
    std::shared_ptr<UMUserManager> _userManager;
    std::shared_ptr<UMUser> _user;
    std::shared_ptr<KSLogoutProgressAlertViewController> _progressAlert;
    std::vector<std::shared_ptr<KSApplication>> _displayApplications;
    std::set<std::shared_ptr<KSApplication>> _terminatingApplications;
    std::shared_ptr<UMUserSwitchBlockingTask> _terminateApplicationsTask;
    std::shared_ptr<Object> _exitObservation;
    Value _debugBlockingTasks;
    bool _loggingOut = false;
    bool _registeredAsStakeholder = false;

    friend class KSUserSessionControllerTestApi;

    void _initWithUserManager(std::shared_ptr<UMUserManager> userManager);
    void _displayProgressAlertIfNeeded();
    // The home screen's visible applications, in the main switcher's order
    // (the others last, by display name).
    static std::vector<std::shared_ptr<KSApplication>>
    _massageApplicationListForDisplay(const std::vector<std::shared_ptr<KSApplication>>& applications);
    void _noteApplicationDidExit(const std::shared_ptr<KSApplication>& application);
    void _evaluateRunningApplications();
    // Where the progress indicator of the overlay sits, in portrait.
    static Point _portraitOrientedProgressLocationForOrientation(TKInterfaceOrientation orientation);
};
