/*
 * Lets the home screen ask about objects above it through small adapters that
 * KSInstallHomeScreenHosts registers with the shell's services. The adapters defined here hold no
 * state: they look their target up again at each call, so they can be installed before the target
 * exists. While a target is missing, a question gets a fixed answer such as false, nullptr,
 * nullopt or 0, and a command does nothing. The shortcut source differs, as it goes straight to
 * its store with no fallback.
 */
#include "core/KSHomeScreenHosts.h"

#include "assistant/KSAccountStoreManager.h"
#include "assistant/KSPolicyAggregator.h"
#include "base/KSLoginSessionState.h"
#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "homescreen/KSApplicationShortcutItemsSource.h"
#include "homescreen/KSHomeScreenCapabilityPolicy.h"
#include "homescreen/KSHomeScreenRootInterface.h"
#include "homescreen/KSHomeScreenRotationHost.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSUIController.h"
#include "notifications/KSNotificationCenterHomeScreenPresenting.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "services/KSApplicationShortcutStoreManager.h"
#include "update/KSUserSessionController.h"

#include "toolkit/TKStatusBar.h"

#include <memory>

namespace {

// The main display's policy aggregator, while its scene manager exists.
class KSShellHomeScreenCapabilityPolicy final : public KSHomeScreenCapabilityPolicy {
public:
    bool allowsHomeScreenEditing() override {
        return allows(KSPolicyAggregatorCapability::HomeScreenEditing);
    }
    bool allowsTodayView() override { return allows(KSPolicyAggregatorCapability::TodayView); }

private:
    // Both capabilities go through this chain of scene manager, then aggregator. A missing link
    // refuses: before there is a scene manager, neither editing nor the Today view is allowed.
    static bool allows(KSPolicyAggregatorCapability capability) {
        const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
        const auto aggregator = manager ? manager->policyAggregator() : nullptr;
        return aggregator && aggregator->allowsCapability(capability);
    }
};

// The user session controller, when it exists; none is made.
class KSShellLoginSessionState final : public KSLoginSessionState {
public:
    bool isLoginSession() override {
        // No controller gives false, the same answer as a session that is not a login session, so
        // a caller cannot tell the two apart.
        const auto session = KSShellServices::current().update().userSessionControllerIfExists();
        return session && session->isLoginSession();
    }
};

// The shortcut stores, made on first use.
class KSShellApplicationShortcutItemsSource final : public KSApplicationShortcutItemsSource {
public:
    std::optional<std::vector<KSSApplicationShortcutItem>>
    dynamicApplicationShortcutItems(const std::string& bundleIdentifier, std::uint64_t version) override {
        // What the store gives goes back unfiltered, for the bundle identifier and version
        // together.
        return KSShellServices::current()
            .servers().applicationShortcutStoreManager()
            ->applicationShortcutItemsForBundleIdentifierWithVersion(bundleIdentifier, version);
    }
};

// The home screen's root interface controller, while it exists; none is made.
class KSShellHomeScreenRootInterface final : public KSHomeScreenRootInterface {
public:
    // While this is false, the methods that ask the controller give their fallbacks. The status
    // bar height, the double-height test and the account do not depend on it, because they ask the
    // application object instead.
    bool exists() override { return KSShellServices::current().homeScreen().uiControllerIfExists() != nullptr; }
    std::shared_ptr<KSHomeScreenWindow> homeScreenWindow() override {
        const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
        return ui ? ui->window() : nullptr;
    }
    std::shared_ptr<TKView> homeScreenContentView() override {
        const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
        return ui ? ui->contentView() : nullptr;
    }
    bool isAppSwitcherShowing() override {
        const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
        return ui && ui->isAppSwitcherShowing();
    }
    void setAllowIconRotationForReason(bool allow, const std::string& reason) override {
        // Without a controller the request is dropped, not kept for later: a reason given too
        // early has to be given again once the controller exists.
        if (const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists())
            ui->setAllowIconRotationForReason(allow, reason);
    }
    std::shared_ptr<const TKStatusBarStyleRequest> fakeStatusBarStyleRequestForStyle(std::int64_t style) override {
        const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
        return ui ? ui->fakeStatusBarStyleRequestForStyle(style) : nullptr;
    }
    double homeScreenStatusBarHeight() override {
        const std::shared_ptr<Kestrine> application = KSApp();
        // With no application object there is no style or orientation to measure by, so the
        // toolkit's default height stands in.
        if (!application) return TKStatusBar::kDefaultHeight;
        // Style and orientation both go into the height. The style is the home screen's, asked for
        // without considering alerts, and isHomeScreenStatusBarDoubleHeight must use the same one
        // for the two answers to agree.
        return TKStatusBar::heightForStyleOrientation(
            static_cast<long>(
                application->statusBarStyle().currentHomescreenStatusBarStyleWithoutConsideringAlerts()),
            application->orientation().statusBarOrientation());
    }
    std::shared_ptr<const Account> primaryOrvaneAccount() override {
        const std::shared_ptr<Kestrine> application = KSApp();
        const auto& accounts = application ? application->accountStoreController() : nullptr;
        // A nullptr here does not say why: the application or its account controller may be
        // missing, not just the account.
        return accounts ? accounts->primaryOrvaneAccount() : nullptr;
    }
    bool isHomeScreenStatusBarDoubleHeight() override {
        const std::shared_ptr<Kestrine> application = KSApp();
        // A missing application counts as not double height, in step with the default height given
        // above in that case.
        return application &&
               TKStatusBar::isDoubleHeightStyle(static_cast<long>(
                   application->statusBarStyle().currentHomescreenStatusBarStyleWithoutConsideringAlerts()));
    }
};

// The application object, once there is one.
class KSShellHomeScreenRotationHost final : public KSHomeScreenRotationHost {
public:
    std::optional<TKInterfaceOrientation> activeInterfaceOrientation() override {
        const std::shared_ptr<Kestrine> application = KSApp();
        // The value is wrapped so that both branches share the optional type; a bare orientation
        // and nullopt would not compile together. The empty result lets the caller tell an unknown
        // orientation from a real one.
        return application ? std::optional(application->orientation().activeInterfaceOrientation())
                           : std::nullopt;
    }
    std::optional<TKInterfaceOrientation> activeInterfaceOrientationWithoutConsideringAlerts() override {
        const std::shared_ptr<Kestrine> application = KSApp();
        return application
                   ? std::optional(
                         application->orientation().activeInterfaceOrientationWithoutConsideringAlerts())
                   : std::nullopt;
    }
    double windowRotationDuration() override {
        const std::shared_ptr<Kestrine> application = KSApp();
        // Without an application the duration is 0, so a caller that animates by it has no
        // rotation time to wait for.
        return application ? application->windowRotationDuration() : 0;
    }
    void rotateViewToOrientation(const std::shared_ptr<TKView>& view, TKInterfaceOrientation orientation) override {
        // The shared pointer keeps the application alive for the whole call. With none, the view
        // is left as it is and nothing is retried later.
        if (const std::shared_ptr<Kestrine> application = KSApp()) {
            application->orientation().rotateViewToOrientation(view, orientation);
        }
    }
    void noteInterfaceOrientationChangedDurationLogMessage(TKInterfaceOrientation orientation, double duration,
                                                           const std::string& logMessage) override {
        if (const std::shared_ptr<Kestrine> application = KSApp()) {
            application->orientation().noteInterfaceOrientationChangedDurationLogMessage(
                orientation, duration, logMessage);
        }
    }
};

} // namespace

// Five of the adapters go to the home screen's services and the login-session state goes to the
// base services. The classes above are local to this source, so a new one has no effect until it
// is set here.
void KSInstallHomeScreenHosts() {
    KSShellServices::current().homeScreen().setHomeScreenCapabilityPolicy(
        std::make_shared<KSShellHomeScreenCapabilityPolicy>());
    KSShellServices::current().base().setLoginSessionState(std::make_shared<KSShellLoginSessionState>());
    KSShellServices::current().homeScreen().setApplicationShortcutItemsSource(
        std::make_shared<KSShellApplicationShortcutItemsSource>());
    KSShellServices::current().homeScreen().setNotificationCenterPresenting(
        std::make_shared<KSNotificationCenterHomeScreenPresenting>());
    KSShellServices::current().homeScreen().setHomeScreenRootInterface(std::make_shared<KSShellHomeScreenRootInterface>());
    KSShellServices::current().homeScreen().setHomeScreenRotationHost(std::make_shared<KSShellHomeScreenRotationHost>());
}
