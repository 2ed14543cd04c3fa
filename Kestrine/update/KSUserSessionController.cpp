#include "update/KSUserSessionController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "base/KSWindowHost.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "lock/KSLockScreenManager.h"
#include "scenes/KSDisplayItem.h"
#include "switcher/KSAppSwitcherModel.h"
#include "update/KSLogoutProgressAlertViewController.h"
#include "workspace/KSAssistantWorkspaceProvider.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "rearward/RWSDisplayRenderOverlayDescriptor.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSystemService.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>

namespace {

constexpr std::uint32_t kTracePointWillSwitchToUser = 730079040;
constexpr std::uint32_t kTracePointReadyToSwitchToUser = 730079044;
// The applications of a logout end for this reason.
constexpr auto kLogoutTerminationReason = static_cast<WKSApplicationTerminationReason>(9);
// The backlight comes on for the overlay of a user switch.
constexpr KSBacklightChangeSource kUserSwitchBacklightSource = 21;

const char* yesNo(bool value) { return value ? "YES" : "NO"; }

std::string describe(const std::shared_ptr<UMUser>& user) { return user ? user->description() : "(null)"; }

} // namespace

std::shared_ptr<KSUserSessionController> KSUserSessionController::create() {
    KS_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<KSUserSessionController>();
    controller->_initWithUserManager(UMUserManager::sharedManager());
    return controller;
}

std::shared_ptr<KSUserSessionController> KSUpdateServices::userSessionController() {
    return _made(_userSessionController, &KSUserSessionController::create);
}

void KSUserSessionController::_initWithUserManager(std::shared_ptr<UMUserManager> userManager) {
    _userManager = std::move(userManager);
    _userManager->registerCriticalUserSwitchStakeholder(sharedFromThis<KSUserSessionController>());
    _registeredAsStakeholder = true;
    KSLogUserSession().debug("INITIALIZE: session started as user: %@ (multi-user session: %@)", describe(user()),
                             yesNo(_userManager->isMultiUser()));
}

KSUserSessionController::~KSUserSessionController() {
    if (_registeredAsStakeholder) {
        _userManager->unregisterCriticalUserSwitchStakeholderWithStatusReason(0, std::nullopt);
    }
    if (_exitObservation) {
        NotificationCenter::defaultCenter()->removeObserver(_exitObservation);
    }
}

const std::shared_ptr<UMUserManager>& KSUserSessionController::_manager() {
    if (!_userManager) {
        _userManager = UMUserManager::sharedManager();
    }
    return _userManager;
}

const std::shared_ptr<UMUser>& KSUserSessionController::user() {
    if (!_user) {
        _user = _manager()->currentUser();
    }
    return _user;
}

bool KSUserSessionController::canLogout() const {
    // Asked each time: the main display's policy reaches back into the shell.
    const auto assistant = KSWorkspaceAssistantIfMade();
    const auto allowed =
        assistant
            ? assistant->mainDisplayPolicyAllowsCapability(KSPolicyAggregatorCapability::Logout, nullptr)
            : std::nullopt;
    return allowed.value_or(false) && !_loggingOut && isMultiUserSupported() && !isLoginSession();
}

void KSUserSessionController::setLoggingOut(bool loggingOut) {
    if (loggingOut == _loggingOut) {
        return;
    }
    _loggingOut = loggingOut;
    // The restart manager hears that a switch is pending whichever way the flag went.
    if (const auto& restart = KSShellServices::current().workspace().restartHost()) {
        restart->setUserSwitchPending(true);
    }
}

void KSUserSessionController::logoutWithCompletion(LogoutCompletion completion) {
    KS_ASSERT_MAIN_THREAD();
    if (!canLogout()) {
        KSLogUserSession().debug("LOGOUT: Logout attempted, but logout is not supported.");
        if (completion) {
            completion(KSUserSessionControllerError{KSUserSessionControllerError::kDomain, 1, "logout not permitted"});
        }
        return;
    }
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    if (lockManager && lockManager->isInLostMode()) {
        KSLogUserSession().debug("LOGOUT: Logout initiated automatically due to lost mode activation.");
    } else {
        KSLogUserSession().debug("LOGOUT: Logout initiated by user.");
    }
    _displayProgressAlertIfNeeded();
    const std::weak_ptr<KSUserSessionController> weakSelf = sharedFromThis<KSUserSessionController>();
    _manager()->switchToLoginUserWithCompletion(
        [weakSelf, completion = std::move(completion)](const std::optional<std::string>& error) {
            DispatchQueue::main()->async([weakSelf, completion, error] {
                KSLogUserSession().debug("LOGOUT: switch to login user call completed %@",
                                         error ? fmt::format("with error: {}", *error) : std::string("successfully"));
                const auto self = weakSelf.lock();
                if (error && self) {
                    if (const auto alert = std::exchange(self->_progressAlert, nullptr)) {
                        alert->dismissAlert();
                    }
                    self->setLoggingOut(false);
                }
                if (completion) {
                    completion(error ? std::optional(KSUserSessionControllerError{"UMUserManagerErrorDomain", 1, *error})
                                     : std::nullopt);
                }
            });
        });
}

void KSUserSessionController::disableCurrentUser() {
    KSLogUserSession().debug("LOGOUT: Forcing logout and disable of current user");
    _manager()->disableCurrentUserWithCompletion([](const std::optional<std::string>& error) {
        KSLogUserSession().debug("LOGOUT: disable current user call completed %@",
                                 error ? fmt::format("with error: {}", *error) : std::string("successfully"));
    });
}

std::vector<std::shared_ptr<KSApplication>>
KSUserSessionController::pendingApplicationsForLogoutProgressAlertViewController(
    const std::shared_ptr<KSLogoutProgressAlertViewController>&) {
    return _displayApplications;
}

void KSUserSessionController::alertDidDeactivate(const std::shared_ptr<KSAlert>& alert) {
    if (alert && alert == _progressAlert) {
        _progressAlert = nullptr;
        _loggingOut = false;
    }
}

void KSUserSessionController::_displayProgressAlertIfNeeded() {
    KS_ASSERT_MAIN_THREAD();
    if (_progressAlert) {
        return;
    }
    KSLogUserSession().debug("LOGOUT: displaying logout alert.");
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    _displayApplications = _massageApplicationListForDisplay(
        registry ? registry->runningApplications() : std::vector<std::shared_ptr<KSApplication>>());
    const auto& account = user();
    _progressAlert = std::make_shared<KSLogoutProgressAlertViewController>(
        CNContact{account ? account->givenName() : _currentUserGivenName,
                  account ? account->familyName() : _currentUserFamilyName});
    _progressAlert->setDataSource(sharedFromThis<KSUserSessionController>());
    if (const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists()) {
        lockManager->lockUIFromSourceWithOptions(
            KSLockSource::Logout,
            {.animateLockScreenActivation = false, .useScreenOffMode = false, .forceLock = true});
    }
    _progressAlert->addObserver(sharedFromThis<KSUserSessionController>());
    KSWorkspaceActivateAlert(_progressAlert);
}

std::vector<std::shared_ptr<KSApplication>> KSUserSessionController::_massageApplicationListForDisplay(
    const std::vector<std::shared_ptr<KSApplication>>& applications) {
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto model = icons ? icons->model() : nullptr;
    std::vector<std::shared_ptr<KSApplication>> shown;
    std::ranges::copy_if(applications, std::back_inserter(shown), [&model](const auto& application) {
        const auto icon = model ? model->applicationIconForBundleIdentifier(application->bundleIdentifier()) : nullptr;
        return icon && model->isIconVisible(icon.get());
    });
    std::map<std::string, std::uint64_t, std::less<>> ranks;
    if (const auto switcher = KSShellServices::current().switcher().appSwitcherModelIfExists()) {
        const auto items = switcher->mainSwitcherDisplayItems();
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (items[index]->type() == "App") {
                ranks.emplace(items[index]->displayIdentifier(), index);
            }
        }
    }
    const auto rankOf = [&ranks](const KSApplication& application) {
        const auto found = ranks.find(application.bundleIdentifier());
        return found != ranks.end() ? found->second : std::numeric_limits<std::uint64_t>::max();
    };
    std::ranges::stable_sort(shown, [&rankOf](const auto& a, const auto& b) {
        const auto rankA = rankOf(*a);
        const auto rankB = rankOf(*b);
        return rankA != rankB ? rankA < rankB : a->displayName() < b->displayName();
    });
    return shown;
}

void KSUserSessionController::willSwitchToUser(const std::shared_ptr<UMUser>& newUser) {
    KSTracePoint(kTracePointWillSwitchToUser);
    KSLogUserSession().debug("[KSUSerSessionController] willSwitchToUser: (currentUser? %@) will switch to user: %@",
                             describe(_user), describe(newUser));
    if (DispatchQueue::isMainThread()) {
        RaiseInternalInconsistency("This is not expected to land on the main thread.");
    }
    if (isLoginSession()) {
        KSLogUserSession().debug("[KSUSerSessionController] willSwitchToUser: Exiting early for login session.");
        return;
    }
    auto task = _manager()->newBlockingTaskWithNameReason("terminate running tasks", "terminate running tasks");
    task->begin();
    const std::weak_ptr<KSUserSessionController> weakSelf = sharedFromThis<KSUserSessionController>();
    DispatchQueue::main()->async([weakSelf, task] {
        if (const auto self = weakSelf.lock()) {
            self->_terminateApplicationsTask = task;
            self->_terminateRunningApplications();
        } else {
            task->end();
        }
    });
}

void KSUserSessionController::_terminateRunningApplications() {
    setLoggingOut(true);
    _displayProgressAlertIfNeeded();
    KSLogUserSession().debug("LOGOUT: Terminating running applications.");
    const std::weak_ptr<KSUserSessionController> weakSelf = sharedFromThis<KSUserSessionController>();
    if (!_exitObservation) {
        _exitObservation = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSApplicationDidExitNotification), nullptr, nullptr, [weakSelf](const Notification& notification) {
                const auto self = weakSelf.lock();
                const auto application = std::dynamic_pointer_cast<KSApplication>(notification.object());
                if (self && application) {
                    self->_noteApplicationDidExit(application);
                }
            });
    }
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    const auto running = registry ? registry->runningApplications() : std::vector<std::shared_ptr<KSApplication>>();
    _terminatingApplications = {running.begin(), running.end()};
    for (const auto& application : running) {
        KSWorkspaceTerminateApplication(application, kLogoutTerminationReason, false, "Logout",
                                        [weakSelf, application](bool) {
                                            if (const auto self = weakSelf.lock()) {
                                                self->_noteApplicationDidExit(application);
                                            }
                                        });
    }
    _evaluateRunningApplications();
}

void KSUserSessionController::_noteApplicationDidExit(const std::shared_ptr<KSApplication>& application) {
    KS_PARAMETER_ASSERT(application != nullptr);
    KSLogUserSession().debug("LOGOUT: application exited: %@", application->bundleIdentifier());
    _terminatingApplications.erase(application);
    std::erase(_displayApplications, application);
    if (_progressAlert) {
        _progressAlert->refreshData();
    }
    _evaluateRunningApplications();
}

void KSUserSessionController::_evaluateRunningApplications() {
    if (!_terminateApplicationsTask) {
        return;
    }
    if (!_terminatingApplications.empty()) {
        std::vector<std::string> pending;
        for (const auto& application : _terminatingApplications) pending.push_back(application->bundleIdentifier());
        KSLogUserSession().debug("LOGOUT: still not switching; _terminatingApplications = %@",
                                 fmt::format("{}", fmt::join(pending, ", ")));
        return;
    }
    KSLogUserSession().debug("LOGOUT: no more running applications pending; droping user switch assertion.");
    std::exchange(_terminateApplicationsTask, nullptr)->end();
    if (_exitObservation) {
        NotificationCenter::defaultCenter()->removeObserver(std::exchange(_exitObservation, nullptr));
    }
}

void KSUserSessionController::userSwitchBlockingTasksDidUpdate(const Value& bundleIDsToTasks) {
    const std::weak_ptr<KSUserSessionController> weakSelf = sharedFromThis<KSUserSessionController>();
    DispatchQueue::main()->async([weakSelf, bundleIDsToTasks] {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->_debugBlockingTasks = bundleIDsToTasks;
        if (self->_progressAlert) {
            self->_progressAlert->refreshData();
        }
        KSLogUserSession().debug("[KSUserSessionController] userSwitchBlockingTasksDidUpdate: bundleIDsToTasks = %@",
                                 bundleIDsToTasks.description());
    });
}

void KSUserSessionController::readyToSwitchToUser(const std::shared_ptr<UMUser>& newUser) {
    KSTracePoint(kTracePointReadyToSwitchToUser);
    KSLogUserSession().debug("[KSUserSessionController] readyToSwitchToUser: (currentUser? %@) ready to switch to user: %@",
                             describe(_user), describe(newUser));
    if (DispatchQueue::isMainThread()) {
        RaiseInternalInconsistency("This cannot be invoked on the main thread.");
    }
    DispatchQueue::main()->sync([this, &newUser] {
        _debugBlockingTasks = Value();
        const bool newIsLogin = newUser && newUser->isLoginUser();
        const bool isLogin = isLoginSession() && !newIsLogin;
        const bool isLogout = !isLoginSession() && newIsLogin;
        KSLogUserSession().debug(
            "[KSUserSessionController] readyToSwitchToUser: (isLogin: %d, isLogout: %d, currentUser? %@) switching to "
            "user: %@",
            isLogin, isLogout, describe(_user), describe(newUser));
        const char* overlayName = isLogin ? "login" : isLogout ? "logout" : nullptr;
        if (overlayName) {
            if (_progressAlert) {
                _progressAlert->prepareForRestart();
            }
            const auto& host = KSShellServices::current().base().windowHost();
            RWSDisplayRenderOverlayDescriptor descriptor(overlayName, WKDisplayManager::sharedInstance()->mainDisplay());
            descriptor.setInterfaceOrientation(host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait);
            const auto backlight = KSShellServices::current().backlight().backlightController();
            if (backlight->shouldTurnOnScreenForBacklightSource(kUserSwitchBacklightSource)) {
                backlight->setBacklightFactor(1.0f, kUserSwitchBacklightSource);
            }
            const auto overlay = std::make_shared<RWSDisplayRenderOverlay>(descriptor);
            overlay->present();
            overlay->freeze();
        }
        WKSystemService::sharedInstance()->prepareForExitAndRelaunch(true);
        KSLogUserSession().debug("[KSUserSessionController] readyToSwitchToUser: we're now ready for the user switch.");
    });
}

Point KSUserSessionController::_portraitOrientedProgressLocationForOrientation(TKInterfaceOrientation orientation) {
    const auto screen = TKScreen::mainScreen();
    const Size size = screen ? screen->bounds().size : Size{};
    const double w = size.width;
    const double h = size.height;
    switch (orientation) {
    case TKInterfaceOrientation::PortraitUpsideDown:
        return {w - 0.5 * w, h - 0.85 * h};
    case TKInterfaceOrientation::LandscapeLeft:
        // (0.5 h, 0.85 w) in the landscape space, turned back to portrait.
        return {w - 0.85 * w, 0.5 * h};
    case TKInterfaceOrientation::LandscapeRight:
        return {0.85 * w, h - 0.5 * h};
    default:
        return {0.5 * w, 0.85 * h};
    }
}

std::string KSUserSessionController::description() const {
    return fmt::format("<{}: {}; userAccount = {}; multiUserSupported = {}; canLogout = {}>", className(),
                       static_cast<const void*>(this), describe(_user), yesNo(isMultiUserSupported()),
                       yesNo(canLogout()));
}
