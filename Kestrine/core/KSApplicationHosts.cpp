#include "core/KSApplicationHosts.h"

#include "assistant/KSUIPluginManager.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "core/KSBaseStartupTransition.h"
#include "core/KSRestartManager.h"
#include "core/KSStartupTransitionContext.h"
#include "core/Kestrine.h"
#include "hardware/KSHardwareButtonsHost.h"
#include "search/KSWidgetController.h"
#include "services/KSUserAgent.h"
#include "workspace/KSApplicationActivityHost.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSPresentationHost.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSShellStateHost.h"
#include "workspace/KSURLOpeningHost.h"

#include "tidings/TDDataProvider.h"

#include <memory>
#include <utility>

namespace {

// The answer of the application object of the moment; `otherwise` before it exists.
template <class Ask, class Answer = std::invoke_result_t<Ask, Kestrine&>>
Answer ask(Ask&& question, Answer otherwise = {}) {
    const std::shared_ptr<Kestrine> application = KSApp();
    return application ? std::forward<Ask>(question)(*application) : std::move(otherwise);
}

// Told to the application object of the moment; nothing before it exists.
template <class Tell> void tell(Tell&& told) {
    if (const std::shared_ptr<Kestrine> application = KSApp()) {
        std::forward<Tell>(told)(*application);
    }
}

std::shared_ptr<KSRestartManager> restartManager() {
    return ask([](Kestrine& application) { return application.restartManager(); });
}

std::shared_ptr<KSBaseStartupTransition> runningStartupTransition() {
    const std::shared_ptr<KSRestartManager> manager = restartManager();
    return manager ? manager->startupTransition() : nullptr;
}

class KSShellInterfaceOrientationHost final : public KSInterfaceOrientationHost {
public:
    TKInterfaceOrientation activeInterfaceOrientationWithoutConsideringAlerts() override {
        return ask(
            [](Kestrine& app) {
                return app.orientation().activeInterfaceOrientationWithoutConsideringAlerts();
            },
            TKInterfaceOrientation::Portrait);
    }

    TKInterfaceOrientation interfaceOrientationForCurrentDeviceOrientation() override {
        return ask(
            [](Kestrine& app) { return app.orientation().interfaceOrientationForCurrentDeviceOrientation(); },
            TKInterfaceOrientation::Portrait);
    }

    void noteInterfaceOrientationChanged(TKInterfaceOrientation orientation, double duration, bool force,
                                         const std::string& logMessage) override {
        tell([&](Kestrine& app) {
            app.orientation().noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForceLogMessage(
                orientation, duration, true, force, logMessage);
        });
    }

    void noteInterfaceOrientationChangedLeavingMirroredDisplays(TKInterfaceOrientation orientation,
                                                                const std::string& logMessage) override {
        tell([&](Kestrine& app) {
            app.orientation().noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForceLogMessage(
                orientation, 0, false, false, logMessage);
        });
    }

    void updateNativeOrientation(const std::string& logMessage) override {
        tell([&](Kestrine& app) { app.orientation().updateNativeOrientationWithLogMessage(logMessage); });
    }

    void updateNativeOrientationAnimated(bool animated, const std::string& logMessage) override {
        tell([&](Kestrine& app) { app.orientation().updateNativeOrientationAnimatedLogMessage(animated, logMessage); });
    }

    void updateMirroredDisplayOrientation(const std::string& logMessage) override {
        tell([&](Kestrine& app) { app.orientation().updateMirroredDisplayOrientationWithLogMessage(logMessage); });
    }

    void updateNativeOrientationToOrientation(TKInterfaceOrientation orientation,
                                              const std::string& logMessage) override {
        tell([&](Kestrine& app) {
            app.orientation().updateNativeOrientationWithOrientationLogMessage(orientation, logMessage);
        });
    }

    void updateOrientationDetectionSettings() override {
        tell([](Kestrine& app) { app.orientation().updateOrientationDetectionSettings(); });
    }

    void updateProximitySettings() override {
        tell([](Kestrine& app) { app.lockAfterCall().updateProximitySettings(); });
    }

    bool wantsOrientationEvents() override {
        return ask([](Kestrine& app) { return app.orientation().wantsOrientationEvents(); });
    }

    void setWantsOrientationEvents(bool wants, const std::string& logMessage) override {
        tell(
            [&](Kestrine& app) { app.orientation().setWantsOrientationEventsLogMessage(wants, logMessage); });
    }

    TKInterfaceOrientation statusBarOrientation() override {
        return ask([](Kestrine& app) { return app.orientation().statusBarOrientation(); },
                   TKInterfaceOrientation::Portrait);
    }

    void setStatusBarOrientation(TKInterfaceOrientation orientation, const std::string& logMessage) override {
        tell([&](Kestrine& app) {
            app.orientation().setStatusBarOrientationLogMessage(orientation, logMessage);
        });
    }

    std::shared_ptr<TKStatusBarWindow> statusBarWindow() override {
        return ask([](Kestrine& app) { return app.statusBarWindow(); });
    }

    void rotateViewToOrientation(const std::shared_ptr<TKView>& view, TKInterfaceOrientation orientation) override {
        tell([&](Kestrine& app) { app.orientation().rotateViewToOrientation(view, orientation); });
    }

    std::optional<TKInterfaceOrientation> pluginInterfaceOrientationOverride() override {
        const auto plugins = KSShellServices::current().assistant().uiPluginManagerIfExists();
        TKInterfaceOrientation orientation = TKInterfaceOrientation::Unknown;
        if (plugins && plugins->overrideInterfaceOrientation(&orientation)) {
            return orientation;
        }
        return std::nullopt;
    }

    void noteAlertWillChangeInterfaceOrientation(const std::shared_ptr<KSFullScreenAlert>& alert,
                                                 TKInterfaceOrientation orientation, double duration) override {
        tell([&](Kestrine& app) {
            app.orientation().noteAlertWillChangeInterfaceOrientationDuration(alert, orientation, duration);
        });
    }

    void noteSceneLayoutDidUpdateOnDisplay(const std::shared_ptr<WKSDisplay>& display) override {
        tell([&](Kestrine& app) { app.orientation().noteSceneLayoutDidUpdateOnDisplay(display); });
    }

    bool addDisableActiveInterfaceOrientationChangeAssertion(
        const KSDisableActiveInterfaceOrientationChangeAssertion* assertion) override {
        return ask([&](Kestrine& app) {
            app.orientation().addDisableActiveInterfaceOrientationChangeAssertion(assertion);
            return true;
        });
    }

    void removeDisableActiveInterfaceOrientationChangeAssertion(
        const KSDisableActiveInterfaceOrientationChangeAssertion* assertion) override {
        tell([&](Kestrine& app) {
            app.orientation().removeDisableActiveInterfaceOrientationChangeAssertion(assertion);
        });
    }
};

class KSShellDeviceAccessHost final : public KSDeviceAccessHost {
public:
    std::shared_ptr<KSFUserAuthenticationController> authenticationController() override {
        return ask([](Kestrine& app) { return app.authenticationController(); });
    }

    std::shared_ptr<KSFLockOutController> lockOutController() override {
        return ask([](Kestrine& app) { return app.lockOutController(); });
    }

    std::shared_ptr<KSUserSessionController> userSessionController() override {
        return ask([](Kestrine& app) { return app.userSessionController(); });
    }

    bool caseIsEnabledAndLatched() override {
        return ask([](Kestrine& app) { return app.hardwareEvents().caseIsEnabledAndLatched(); });
    }

    bool shouldNeverLock() override {
        return ask([](Kestrine& app) { return app.shouldNeverLock(); });
    }

    void wipeDeviceNowWithReason(const std::string& reason) override {
        tell([&](Kestrine& app) { app.wipeDeviceNowWithReason(reason); });
    }
};

class KSShellRestartHost final : public KSRestartHost {
public:
    bool hasRestartManager() override { return restartManager() != nullptr; }

    bool isPendingExit() override {
        const std::shared_ptr<KSRestartManager> manager = restartManager();
        return manager && manager->isPendingExit();
    }

    std::shared_ptr<const KSRestartTransitionRequest> pendingRestartTransitionRequest() override {
        const std::shared_ptr<KSRestartManager> manager = restartManager();
        return manager ? manager->pendingRestartTransitionRequest() : nullptr;
    }

    std::optional<std::string> runningStartupTransitionDescription() override {
        const std::shared_ptr<KSBaseStartupTransition> transition = runningStartupTransition();
        return transition ? std::optional<std::string>(transition->description()) : std::nullopt;
    }

    bool isStartupTransitionOverOverlayOrDark() override {
        const std::shared_ptr<KSBaseStartupTransition> transition = runningStartupTransition();
        const auto context = transition ? transition->context() : nullptr;
        return context && (context->overlay() || context->isDark());
    }

    void shutdownForReason(const std::string& reason) override {
        if (const std::shared_ptr<KSRestartManager> manager = restartManager()) {
            manager->shutdownForReason(reason);
        }
    }

    void rebootForReason(const std::string& reason) override {
        if (const std::shared_ptr<KSRestartManager> manager = restartManager()) {
            manager->rebootForReason(reason);
        }
    }

    void rebootWithContext(const KSRebootContext& context) override {
        if (const std::shared_ptr<KSRestartManager> manager = restartManager()) {
            manager->rebootWithContext(context);
        }
    }

    void restartWithTransitionRequest(const std::shared_ptr<const KSRestartTransitionRequest>& request) override {
        if (const std::shared_ptr<KSRestartManager> manager = restartManager()) {
            manager->restartWithTransitionRequest(request);
        }
    }

    void setUserSwitchPending(bool pending) override {
        if (const std::shared_ptr<KSRestartManager> manager = restartManager()) {
            manager->setUserSwitchPending(pending);
        }
    }

    void exitIsImminent() override {
        if (const std::shared_ptr<KSRestartManager> manager = restartManager()) {
            manager->exitIsImminent();
        }
    }

    bool isIgnoringInteractionEvents() override {
        return ask([](Kestrine& app) { return app.isIgnoringInteractionEvents(); });
    }

    void beginIgnoringInteractionEvents() override {
        tell([](Kestrine& app) { app.beginIgnoringInteractionEvents(); });
    }

    void endIgnoringInteractionEvents() override {
        tell([](Kestrine& app) { app.endIgnoringInteractionEvents(); });
    }
};

class KSShellPresentationHost final : public KSPresentationHost {
public:
    std::shared_ptr<KSModalAlertPresentationCoordinator> modalAlertPresentationCoordinator() override {
        return ask([](Kestrine& app) { return app.modalAlertPresentationCoordinator(); });
    }

    std::shared_ptr<KSNCNotificationDispatcher> notificationDispatcher() override {
        return ask([](Kestrine& app) { return app.notificationDispatcher(); });
    }

    std::shared_ptr<TDDataProviderConnection> tidingsConnection() override {
        return ask([](Kestrine& app) { return app.tidingsConnection(); });
    }

    std::shared_ptr<DispatchQueue> tidingsQueue() override {
        return ask([](Kestrine& app) { return app.tidingsQueue(); });
    }

    std::shared_ptr<TDDataProviderProxy>
    addTidingsDataProvider(const std::shared_ptr<TDRemoteDataProvider>& provider) override {
        const std::shared_ptr<TDDataProviderConnection> connection = tidingsConnection();
        if (!connection) {
            KSLogCommon().error("No bulletin data-provider connection for %{public}@", provider->sectionIdentifier());
            return nullptr;
        }
        return connection->addDataProvider(provider);
    }
};

class KSShellHardwareButtonsHost final : public KSHardwareButtonsHost {
public:
    std::shared_ptr<KSHomeHardwareButton> homeHardwareButton() override {
        return ask([](Kestrine& app) { return app.homeHardwareButton(); });
    }

    std::shared_ptr<KSLockHardwareButton> lockHardwareButton() override {
        return ask([](Kestrine& app) { return app.lockHardwareButton(); });
    }

    std::shared_ptr<KSScreenshotManager> screenshotManager() override {
        return ask([](Kestrine& app) { return app.screenshotManager(); });
    }

    void showPowerDownAlert() override {
        tell([](Kestrine& app) { app.powerDown().showPowerDownAlert(); });
    }

    bool isPowerDownAlertFrontmost() override {
        return ask([](Kestrine& app) { return app.powerDown().isPowerDownAlertFrontmost(); });
    }

    void dismissPowerDownAlertWithCompletionHandler(const std::function<void()>& completion) override {
        tell([&](Kestrine& app) { app.powerDown().dismissPowerDownAlertWithCompletionHandler(completion); });
    }

    std::shared_ptr<KSApplication> firstAppRegisteredForLockButtonEvents() override {
        return ask([](Kestrine& app) {
            const auto& registered = app.hardwareEvents().appsRegisteredForLockButtonEvents();
            return registered.empty() ? nullptr : registered.front();
        });
    }
};

class KSShellURLOpeningHost final : public KSURLOpeningHost {
public:
    void applicationOpenURL(const std::string& url) override {
        tell([&](Kestrine& app) { app.urlOpener().applicationOpenURL(url); });
    }

    void applicationOpenURLInApplication(const std::string& url,
                                         const std::shared_ptr<KSApplication>& application) override {
        tell([&](Kestrine& app) {
            app.urlOpener()
                .applicationOpenURLWithApplicationPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
                    url, application, true, true, true, nullptr, nullptr);
        });
    }

    bool applicationHandleOpenURL(const std::string& url) override {
        return ask([&](Kestrine& app) { return app.applicationHandleOpenURL(nullptr, url); });
    }

    bool openURL(const std::string& url) override {
        return ask([&](Kestrine& app) { return app.openURL(url); });
    }

    bool launchFromLockScreenPluginWithURLBundleIDAllowUnlockAnimate(const std::optional<std::string>& url,
                                                                    const std::optional<std::string>& bundleIdentifier,
                                                                    bool allowUnlock, bool animate) override {
        return KSShellServices::current().servers().userAgent()->launchFromAwayViewPluginWithURLBundleIDAllowUnlockAnimate(
            url, bundleIdentifier, allowUnlock, animate);
    }
};

class KSShellApplicationActivityHost final : public KSApplicationActivityHost {
public:
    bool isBundleIdentifierRestrictionDisabled(const std::string& bundleIdentifier) override {
        return ask([&](Kestrine& app) { return app.isBundleIdentifierRestrictionDisabled(bundleIdentifier); });
    }

    void nowLocatingAppDidEnterForeground(const std::shared_ptr<KSApplication>& application) override {
        tell([&](Kestrine& app) { app.nowLocatingApps().didEnterForeground(application); });
    }

    std::shared_ptr<KSApplication> leastRecentlyForegroundLocatingApp() override {
        return ask([](Kestrine& app) { return app.nowLocatingApps().leastRecentlyForeground(); });
    }

    std::optional<std::int32_t> nowPlayingProcessPID() override {
        return ask([](Kestrine& app) {
            return std::optional<std::int32_t>(app.nowPlaying().nowPlayingProcessPID());
        });
    }

    void setNowPlayingProcessPID(std::int32_t pid) override {
        tell([&](Kestrine& app) { app.nowPlaying().setNowPlayingProcessPID(pid); });
    }

    bool isWidgetExtensionVisible(const std::string& extensionIdentifier) override {
        return ask([&](Kestrine& app) {
            const auto& widgets = app.widgetController();
            return widgets && widgets->isWidgetExtensionVisible(extensionIdentifier);
        });
    }

    std::shared_ptr<KSApplication> menuButtonInterceptApp() override {
        return ask([](Kestrine& app) { return app.hardwareEvents().menuButtonInterceptApp(); });
    }

    bool menuButtonInterceptAppEnabledForever() override {
        return ask([](Kestrine& app) { return app.hardwareEvents().menuButtonInterceptAppEnabledForever(); });
    }

    void setMenuButtonInterceptAppForever(std::shared_ptr<KSApplication> application, bool forever) override {
        tell([&](Kestrine& app) {
            app.hardwareEvents().setMenuButtonInterceptAppForever(std::move(application), forever);
        });
    }
};

class KSApplicationObjectStateHost final : public KSShellStateHost {
public:
    std::shared_ptr<WKScene> shellScene() override {
        return ask([](Kestrine& app) { return app._mainScene(); });
    }

    bool isShowingHomescreen() override {
        return ask([](Kestrine& app) { return app.isShowingHomescreen(); });
    }

    void frontDisplayDidChange(const std::shared_ptr<Object>& display) override {
        tell([&](Kestrine& app) { app.frontDisplayDidChange(display); });
    }

    bool isTypingActive() override {
        return ask([](Kestrine& app) { return app.isTypingActive(); });
    }

    std::int64_t currentHomescreenStatusBarStyle() override {
        return ask([](Kestrine& app) { return app.statusBarStyle().currentHomescreenStatusBarStyle(); });
    }

    std::string formattedPercentStringForNumber(double number) override {
        return Kestrine::formattedPercentStringForNumber(number);
    }
};

} // namespace

void KSInstallApplicationHosts() {
    KSShellServices::current().workspace().setInterfaceOrientationHost(std::make_shared<KSShellInterfaceOrientationHost>());
    KSShellServices::current().workspace().setDeviceAccessHost(std::make_shared<KSShellDeviceAccessHost>());
    KSShellServices::current().workspace().setRestartHost(std::make_shared<KSShellRestartHost>());
    KSShellServices::current().workspace().setPresentationHost(std::make_shared<KSShellPresentationHost>());
    KSShellServices::current().hardware().setHardwareButtonsHost(std::make_shared<KSShellHardwareButtonsHost>());
    KSShellServices::current().workspace().setURLOpeningHost(std::make_shared<KSShellURLOpeningHost>());
    KSShellServices::current().workspace().setApplicationActivityHost(std::make_shared<KSShellApplicationActivityHost>());
    KSShellServices::current().workspace().setShellStateHost(std::make_shared<KSApplicationObjectStateHost>());
}
