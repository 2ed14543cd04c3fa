#include "core/KSShellHosts.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertItemsSessionHost.h"
#include "alerts/KSApplication32BitDeprecationAlertItem.h"
#include "alerts/KSLaunchAlertItem.h"
#include "alerts/KSModalAlertPresenter.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationModalAlertPresenting.h"
#include "applications/KSPlatformController.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSPolicyAggregator.h"
#include "assistant/KSUIPluginManager.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "backlight/KSBacklightHost.h"
#include "backlight/KSHUDController.h"
#include "backlight/KSSwitchHUDs.h"
#include "banners/KSBannerController.h"
#include "banners/KSBulletinWindowController.h"
#include "banners/KSModalBulletinAlertAgent.h"
#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "base/KSSecureWindow.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "car/KSCorvidIconBadgeView.h"
#include "car/KSCorvidIconImageView.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSCorvidSessionConfiguring.h"
#include "controlcenter/KSControlCenterController.h"
#include "controlcenter/KSControlCenterPresentationHost.h"
#include "core/KSApplicationHosts.h"
#include "core/KSFeatureHosts.h"
#include "core/KSHardwareHosts.h"
#include "core/KSHomeScreenHosts.h"
#include "core/KSShellAssistantHosts.h"
#include "core/KSShellStatusBarHost.h"
#include "core/KSWorkspaceHosts.h"
#include "core/Kestrine.h"
#include "hardware/KSHomeHardwareButton.h"
#include "hardware/KSReachabilityManager.h"
#include "homescreen/KSApplicationPlaceholderController.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSHomeScreenIconViewMapDelegate.h"
#include "homescreen/KSHomeScreenPreviewView.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSUIController.h"
#include "icons/KSHomeScreenWallpaperSource.h"
#include "icons/KSModelsHost.h"
#include "kestrineuiservices/KSUIPluginActivationContext.h"
#include "lock/KSHomeButtonReleaseHost.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenOverlaysHost.h"
#include "lock/KSLockScreenPolicyHost.h"
#include "lock/KSLockScreenPreviewView.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSNotificationsStatusBarHost.h"
#include "roadlink/RLAppPolicy.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSRemoteViewsController.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSheetController.h"
#include "scenes/KSSideAppState.h"
#include "scenes/KSWindowHidingManager.h"
#include "services/KSUserAgent.h"
#include "settings/KSSettingsHost.h"
#include "statusbar/KSAmbrelController.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSBluetoothController.h"
#include "statusbar/KSMediaController.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"
#include "statusbar/KSWiFiManager.h"
#include "switcher/KSDeckSwitcherLayout.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyHost.h"
#include "telephony/KSTelephonyManager.h"
#include "testing/KSTestDataProvider.h"
#include "testing/KSTestRecipeClass.h"
#include "testing/KSTestableAlertItemTestRecipe.h"
#include "update/KSSetupManager.h"
#include "update/KSSyncController.h"
#include "update/KSUserSessionController.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperIconBackgroundSource.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "display/DisplayAdaptationClient.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHIDUsage.h"
#include "toolkit/TKScreen.h"
#include "vistage/VGSnapshotImageStore.h"
#include "welkin/WKSDisplay.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// How long the silent ringer's HUD shows for an application playing muted audio.
constexpr double kSilentRingerHUDDelay = 1.5;
// The event source of an assistant activation for a car icon's launch.
constexpr KSUIPluginEventSource kCarLaunchEventSource = 0;

// An application's modal-alert presenter, as its record counts with it.
class KSApplicationSceneModalAlertPresenter final : public KSApplicationModalAlertPresenting {
public:
    explicit KSApplicationSceneModalAlertPresenter(std::shared_ptr<KSModalAlertPresenter> presenter)
        : _presenter(std::move(presenter)) {}
    void incrementModalAlertCount() override { _presenter->incrementModalAlertCount(); }
    void decrementModalAlertCount() override { _presenter->decrementModalAlertCount(); }
    bool isShowingModalAlert() const override { return _presenter->isShowingModalAlert(); }
    void invalidate() override { _presenter->invalidate(); }

private:
    const std::shared_ptr<KSModalAlertPresenter> _presenter;
};

class KSShellSettingsHost final : public KSSettingsHost {
public:
    // The application object's bandits, when there is an application object yet.
    void addVolumePressBandit(const std::shared_ptr<KSVolumePressBandit>& bandit) override {
        if (std::shared_ptr<Kestrine> application = KSApp()) {
            application->hardwareEvents().addVolumePressBandit(bandit);
        }
    }

    void removeVolumePressBandit(const KSVolumePressBandit* bandit) override {
        if (std::shared_ptr<Kestrine> application = KSApp()) {
            application->hardwareEvents().removeVolumePressBandit(bandit);
        }
    }

    void setIdleTimerDisabledForReason(bool disabled, const std::string& reason) override {
        KSShellServices::current().backlight().backlightController()->setIdleTimerDisabledForReason(disabled, reason);
    }

    std::shared_ptr<TKWindow> makeSecureWindow(const std::string& debugName) override {
        return KSSecureWindow::withScreenDebugName(TKScreen::mainScreen(), debugName);
    }

    void setAlphaForWindow(double alpha, const std::shared_ptr<TKWindow>& window) override {
        KSShellServices::current().scenes().windowHidingManager()->setAlphaForWindow(alpha, window);
    }

    float whitePointAdaptationStrength(std::int64_t style) override {
        if (const auto controller = KSShellServices::current().statusBar().ambrelControllerIfExists()) {
            return controller->whitePointAdaptationStrengthForWhitePointAdaptivityStyle(style);
        }
        // The settings come before the display's controller at start-up, and
        // must not make it before the display is known: the display answers.
        return DisplayAdaptationClient::isSupported()
                   ? DisplayAdaptationClient::sharedInstance()
                         ->strengths()[KSAdaptationModeForWhitePointAdaptivityStyle(style)]
                   : std::numeric_limits<float>::quiet_NaN();
    }

    void setWhitePointAdaptationStrength(float strength, std::int64_t style) override {
        KSShellServices::current()
            .statusBar().ambrelController()
            ->setWhitePointAdaptationStrengthForWhitePointAdaptivityStyle(strength, style);
    }

    // Nothing where the display cannot adapt.
    void updateWhitePointAdaptationStrength() override {
        if (const auto controller = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController()) {
            controller->updateWhitePointAdaptationStrength();
        }
    }

    std::vector<std::string> testRecipeClassNames() override {
        std::vector<std::string> names;
        for (const KSTestRecipeClass& recipeClass : KSTestRecipeClass::recipeClasses()) {
            names.push_back(recipeClass.name());
        }
        return names;
    }

    std::optional<std::string> testRecipeTitle(std::string_view className) override {
        const KSTestRecipeClass* recipeClass = KSTestRecipeClass::classNamed(className);
        return recipeClass ? std::optional<std::string>(recipeClass->title()) : std::nullopt;
    }

    std::shared_ptr<KSVolumePressBandit> newTestRecipe(std::string_view className) override {
        const KSTestRecipeClass* recipeClass = KSTestRecipeClass::classNamed(className);
        return recipeClass ? recipeClass->newRecipe() : nullptr;
    }
    void publishTestBulletin() override { KSShellServices::current().testing().testDataProvider()->publish(); }
    std::vector<std::int64_t> alertItemTestCases() override { return KSTestableAlertItemTestRecipe::testCases(); }
    std::string alertItemTestCaseName(std::int64_t testCase) override {
        return KSTestableAlertItemTestRecipe::nameForCase(testCase);
    }
    std::shared_ptr<Object> newTestAlertItem(std::int64_t index) override {
        return KSTestableAlertItemTestRecipe().alertForIndex(index);
    }

    float volume() override { return KSShellServices::current().statusBar().mediaController()->volume(); }
    void setVolume(float volume) override { KSShellServices::current().statusBar().mediaController()->setVolume(volume); }

    bool isInternalInstall() override {
        return KSShellServices::current().applications().platformController()->isInternalInstall();
    }
    std::optional<std::string> productType() override {
        return KSShellServices::current().applications().platformController()->productType();
    }
    bool isTrellisDevice() override {
        return KSShellServices::current().applications().platformController()->isTrellisDevice();
    }
    bool supportsAllTrellisFeatures() override {
        return KSShellServices::current().applications().platformController()->supportsAllTrellisFeatures();
    }
};

class KSShellModelsHost final : public KSModelsHost {
public:
    KSViewClass carDisplayIconImageViewClass() override { return KSViewClass::of<KSCorvidIconImageView>(); }

    std::shared_ptr<const KSIconBadgeViewClass> carDisplayIconBadgeViewClass() override {
        return KSCorvidIconBadgeViewClass::badgeViewClass();
    }

    double snapshotScale() override { return KSDeckSwitcherLayout::snapshotScale(); }

    std::shared_ptr<VGSnapshotImageStore> snapshotImages() override { return _snapshotImages; }

    bool isInCall() override {
        const std::shared_ptr<KSTelephonyManager> telephony =
            KSShellServices::current().telephony().telephonyManagerIfExists();
        return telephony && telephony->inCall();
    }

    std::vector<std::shared_ptr<KSApplication>> mainDisplayForegroundApplications() override {
        return KSWorkspaceForegroundApplications();
    }

    int homeScreenRotationStyle() override { return KSHomeScreenRotationStyle(); }

    bool isIconEditing() override {
        const std::shared_ptr<KSIconController> controller =
            KSShellServices::current().homeScreen().iconControllerIfExists();
        return controller && controller->isEditing();
    }

    bool isUILocked() override {
        const std::shared_ptr<KSLockScreenManager> manager =
            KSShellServices::current().lock().lockScreenManagerIfExists();
        return manager && manager->isUILocked();
    }

    void addControlCenterObserver(const std::shared_ptr<CCUIControlCenterObserver>& observer) override {
        KSShellServices::current().controlCenter().controlCenterController()->addObserver(observer);
    }

    void removeControlCenterObserver(const CCUIControlCenterObserver* observer) override {
        if (const auto controller = KSShellServices::current().controlCenter().controlCenterControllerIfExists()) {
            controller->removeObserver(observer);
        }
    }

    std::shared_ptr<TKView> newLockScreenPreviewViewWithFrame(const Rect& frame) override {
        return KSLockScreenPreviewView::withFrame(frame, KSShellServices::current().wallpaper().wallpaperController());
    }

    std::shared_ptr<TKView> newHomeScreenPreviewViewWithFrame(const Rect& frame) override {
        return KSHomeScreenPreviewView::withFrame(frame, KSShellServices::current().homeScreen().iconControllerIfExists(),
                                                  KSShellServices::current().wallpaper().wallpaperController());
    }

    void resetHomeScreenIconListViews() override {
        const auto controller = KSShellServices::current().homeScreen().iconControllerIfExists();
        const auto& root = controller ? controller->_rootFolderController() : nullptr;
        if (const auto view = root ? root->contentView() : nullptr) view->resetIconListViews();
    }

    std::shared_ptr<KSWindow> homeScreenWindow() override {
        const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
        return controller ? controller->window() : nullptr;
    }

    std::shared_ptr<TKView> homeScreenContentView() override {
        const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
        return controller ? controller->contentView() : nullptr;
    }

    std::shared_ptr<KSIconModel> homeScreenIconModel() override {
        return KSShellServices::current().homeScreen().iconController()->model();
    }

    bool iconViewDisplaysBadges(const KSIconView& view) override {
        return KSShellServices::current().homeScreen().iconController()->iconViewDisplaysBadges(view);
    }

    std::shared_ptr<KSReusableViewMapDelegate> homeScreenAccessoryViewMapDelegate() override {
        const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
        return icons ? icons->sharedPart(icons->iconViewMapDelegate()) : nullptr;
    }

    void resetIdleTimerAndUndim() override {
        KSShellServices::current().backlight().backlightController()->resetIdleTimerAndUndimForSource(
            KSBacklightChangeSourceProgrammatic);
    }

    void applicationDidExit(const std::shared_ptr<KSApplication>& application) override {
        if (const auto sheets = KSShellServices::current().scenes().sheetControllerIfExists()) {
            sheets->dismissSheetsForApplication(application);
        }
        KSShellServices::current().scenes().remoteViewsController()->unregisterRemoteViewsForApplication(application);
        const std::shared_ptr<Kestrine> shell = KSApp();
        if (!shell) {
            return;
        }
        if (application->isSameExecutableAsApplication(
                shell->hardwareEvents().menuButtonInterceptApp().get())) {
            shell->hardwareEvents().setMenuButtonInterceptAppForever(nullptr, false);
        }
        shell->hardwareEvents().setAppRegisteredForVolumeEventsIsActive(application, false);
        shell->hardwareEvents().setAppRegisteredForLockButtonEventsIsActive(application, false);
        shell->nowPlaying().setAppDisabledNowPlayingHUDBundleIdentifier(false,
                                                                        application->bundleIdentifier());
    }

    void applicationDidActivate(const std::shared_ptr<KSApplication>& application) override {
        const std::shared_ptr<Kestrine> shell = KSApp();
        if (!shell) {
            return;
        }
        const auto isRegistered = [&application](const std::vector<std::shared_ptr<KSApplication>>& registered) {
            return std::ranges::find(registered, application) != registered.end();
        };
        if (isRegistered(shell->hardwareEvents().appsRegisteredForVolumeEvents())) {
            shell->hardwareEvents().setAppRegisteredForVolumeEventsIsActive(application, true);
        }
        if (isRegistered(shell->hardwareEvents().appsRegisteredForLockButtonEvents())) {
            shell->hardwareEvents().setAppRegisteredForLockButtonEventsIsActive(application, true);
        }
    }

    void resetSideApplicationIfShown(const std::string& bundleIdentifier) override {
        const std::shared_ptr<KSMainDisplaySceneManager> sceneManager =
            KSSceneManagerCoordinator::mainDisplaySceneManager();
        const std::shared_ptr<KSSideAppState> sideState = sceneManager ? sceneManager->sideAppState() : nullptr;
        if (sideState && sideState->sideAppIdentifier() == bundleIdentifier) {
            sceneManager->setSideAppState(KSSideAppState::initialState());
        }
    }

    bool isShellPendingExit() override { return KSMainWorkspace::isShellPendingExit(); }

    bool hasApplicationDownloads() override {
        return !KSShellServices::current()
                    .homeScreen().applicationPlaceholderController()
                    ->placeholdersByDisplayID()
                    .empty();
    }

    void deactivateReachability() override {
        KSShellServices::current().hardware().reachabilityManager()->deactivateReachabilityModeForObserver(nullptr);
    }

    void setApplicationNowLocating(const std::shared_ptr<KSApplication>& application, bool locating) override {
        if (const std::shared_ptr<Kestrine> shell = KSApp()) {
            if (locating) {
                shell->nowLocatingApps().add(application);
            } else {
                shell->nowLocatingApps().remove(application);
            }
        }
    }

    void invalidateStatusBarStyleOverridesAssertions(const KSStatusBarStyleOverridesAssertionSet& assertions) override {
        if (const auto manager =
                KSShellServices::current().statusBar().statusBarStyleOverridesAssertionManagerIfExists()) {
            manager->invalidateStatusBarStyleOverridesAssertions(assertions);
        }
    }

    std::int32_t nowPlayingProcessPID() override {
        const std::shared_ptr<Kestrine> shell = KSApp();
        return shell ? shell->nowPlaying().nowPlayingProcessPID() : 0;
    }

    bool isNowPlayingApplicationPlaying() override {
        const std::shared_ptr<Kestrine> shell = KSApp();
        return shell && shell->nowPlaying().isNowPlayingAppPlaying();
    }

    std::shared_ptr<KSApplication> nowRecordingApplication() override {
        const std::shared_ptr<Kestrine> shell = KSApp();
        return shell ? shell->recording().nowRecordingApp() : nullptr;
    }

    bool isApplicationRecordingAudio(const std::shared_ptr<KSApplication>& application) override {
        return KSWorkspaceIsApplicationRecordingAudio(application);
    }

    void setApplicationNowPlayingWithAudio(const std::shared_ptr<KSApplication>& application, bool withAudio) override {
        KSWorkspaceSetApplicationNowPlayingWithAudio(application, withAudio);
    }

    bool isApplicationConnectedToAccessory(const std::shared_ptr<KSApplication>& application) override {
        return KSWorkspaceIsApplicationConnectedToAccessory(application);
    }

    void quitApplication(const std::shared_ptr<KSApplication>& application, bool userInitiated,
                         const std::string& reason) override {
        KSWorkspaceQuitApplication(application, userInitiated, reason, nullptr);
    }

    void terminateApplication(const std::shared_ptr<KSApplication>& application,
                              WKSApplicationTerminationReason reason, bool report,
                              const std::string& description) override {
        KSWorkspaceTerminateApplication(application, reason, report, description, nullptr);
    }

    void launch(const KSLaunchIntent& intent) override { KSWorkspaceLaunch(intent); }

    void launchIfNotRunning(const KSLaunchIntent& intent) override { KSWorkspaceLaunchIfNotRunning(intent); }

    void returnHomeIfApplicationIsForeground(const std::shared_ptr<KSApplication>& application) override {
        KSWorkspaceReturnHomeIfApplicationIsForeground(application);
    }

    NetworkConditions networkConditions() override {
        NetworkConditions conditions;
        if (const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists()) {
            conditions.airplaneMode = telephony->isInAirplaneMode();
            conditions.dataConnectionType = telephony->dataConnectionType();
            conditions.telephonyCallCount = telephony->telephonyCallCount();
        }
        if (const auto wiFi = KSShellServices::current().statusBar().wiFiManagerIfExists()) {
            conditions.wiFiPowered = wiFi->isPowered();
        }
        return conditions;
    }

    bool showLaunchAlertForApplicationType(const std::shared_ptr<KSApplication>& application,
                                           std::int32_t type) override {
        return KSLaunchAlertItem::showLaunchAlertForApplicationType(application, static_cast<std::uint32_t>(type));
    }

    void presentSilentRingerHUD() override {
        auto ringer = std::make_shared<KSRingerHUDView>();
        ringer->setSilent(true);
        KSShellServices::current().backlight().hudController()->presentHUDViewAutoDismissWithDelay(ringer,
                                                                                       kSilentRingerHUDDelay);
    }

    bool isScreenOn() override {
        const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
        return !backlight || backlight->screenIsOn();
    }

    bool isScreenBlanked() override { return KSScreenIsBlanked(); }

    bool isBatterySaverModeActive() override {
        const std::shared_ptr<Kestrine> shell = KSApp();
        return shell && shell->isBatterySaverModeActive();
    }

    void addActiveOrientationObserver(const std::shared_ptr<KSUIActiveOrientationObserver>& observer) override {
        if (const std::shared_ptr<Kestrine> shell = KSApp()) {
            shell->orientation().addActiveOrientationObserver(observer);
        }
    }

    MainDisplayLayout mainDisplayLayout() override {
        MainDisplayLayout layout;
        const auto controller = KSSceneLayoutViewController::mainDisplayLayoutViewController();
        const auto state = controller ? controller->layoutState() : nullptr;
        if (!state) {
            return layout;
        }
        if (const auto primary = state->elementWithRole(KSLayoutRole::Primary)) {
            layout.primaryIdentifier = primary->identifier();
        }
        for (const auto& element : state->elements()) {
            if (element->identifier()) {
                layout.identifiers.push_back(*element->identifier());
            }
        }
        return layout;
    }

    // --- The application records' calls, video calls and orientation, alerts and car launches.
    bool isInVidlink() override { return KSShellServices::current().telephony().conferenceManager()->inVidlink(); }

    std::int64_t interfaceOrientationForCurrentDeviceOrientation() override {
        const std::shared_ptr<Kestrine> shell = KSApp();
        return shell ? static_cast<std::int64_t>(
                           shell->orientation().interfaceOrientationForCurrentDeviceOrientation())
                     : 1;
    }

    std::shared_ptr<KSApplicationModalAlertPresenting>
    modalAlertPresenterForApplication(const std::shared_ptr<KSApplication>& application) override {
        std::shared_ptr<KSModalAlertPresenter> presenter =
            application ? KSModalAlertPresenterForApplication(*application) : nullptr;
        return presenter ? std::make_shared<KSApplicationSceneModalAlertPresenter>(std::move(presenter)) : nullptr;
    }

    bool show32BitDeprecationAlertForApplication(const std::shared_ptr<KSApplication>& application,
                                                 std::function<void()> dismissed) override {
        KSShellServices::current().alerts().alertItemsController()->activateAlertItem(
            std::make_shared<KSApplication32BitDeprecationAlertItem>(application, std::move(dismissed)));
        return true;
    }

    std::optional<CarLaunchPolicy> carLaunchPolicyForApplicationContext(const KSApplication& application,
                                                                       const std::shared_ptr<Object>& context) override {
        const auto configuration = std::dynamic_pointer_cast<KSCorvidSessionConfiguring>(context);
        KS_ASSERT(configuration, "context must conform to KSCorvidSessionConfiguring");
        const std::shared_ptr<RLAppPolicy> policy = configuration->policyForApp(application);
        if (!policy) {
            return std::nullopt;
        }
        return CarLaunchPolicy{policy->launchUsingVoiceAssistant(), policy->canDisplayOnCarScreen(),
                               policy->launchUsingMusicUIService()};
    }

    bool activateAssistantForCarLaunch(const std::shared_ptr<KSApplication>& application,
                                       const CarLaunchPolicy& policy) override {
        if (!KSAssistantController::supportedAndEnabled()) {
            return false;
        }
        const auto assistant = KSShellServices::current().assistant().assistantController();
        double interval = 0;
        if (!assistant->pluginWantsActivationEventEventSourceInterval(KSUIPluginActivationEventCorvidApplicationLaunch,
                                                                      kCarLaunchEventSource, &interval)) {
            return true;
        }
        assistant->preparePluginForActivationEventEventSourceAfterInterval(
            KSUIPluginActivationEventCorvidApplicationLaunch, kCarLaunchEventSource, interval);
        auto context = std::make_shared<KSUIPluginActivationContext>(KSUIPluginActivationEventCorvidApplicationLaunch);
        context->setOptions(Value::Dictionary{
            {std::string(KSUIPluginContextOptionBundleId), Value(application->bundleIdentifier())},
            {std::string(KSUIPluginContextOptionSupportsCarFullScreen), Value(policy.canDisplayOnCarScreen)}});
        auto activate = [context] {
            KSShellServices::current().assistant().assistantController()->activatePluginForEventEventSourceContext(
                KSUIPluginActivationEventCorvidApplicationLaunch, kCarLaunchEventSource, context);
        };
        if (interval <= 0) {
            activate();
        } else {
            DispatchQueue::main()->after(interval, activate);
        }
        return true;
    }

private:
    const std::shared_ptr<VGSnapshotImageStore> _snapshotImages = std::make_shared<VGSnapshotImageStore>();
};

class KSShellLockScreenOverlaysHost final : public KSLockScreenOverlaysHost {
public:
    void dismissBannerForLock() override {
        // Banners leave the screen for the lock screen with this reason.
        constexpr KSBannerDismissReason kBannerDismissReasonLock = 2;
        if (const auto banners = KSShellServices::current().banners().bannerControllerIfExists()) {
            banners->dismissBannerWithAnimationReason(false, kBannerDismissReasonLock);
        }
    }

    void dismissNotificationCenterForLock() override {
        if (const auto notificationCenter =
                KSShellServices::current().notifications().notificationCenterControllerIfExists()) {
            notificationCenter->dismissAnimated(false);
        }
    }

    bool isShowingModalBanner() override {
        const auto banners = KSShellServices::current().banners().bannerControllerIfExists();
        return banners && banners->isShowingModalBanner();
    }

    void setBulletinWindowBusyForReason(bool busy, const std::string& reason) override {
        KSShellServices::current().banners().bulletinWindowController()->setBusyForReason(busy, reason);
    }
};

class KSShellHomeButtonReleaseHost final : public KSHomeButtonReleaseHost {
public:
    bool performWhenMenuButtonIsUp(std::function<void()> block) override {
        const auto button = homeButton();
        if (button) {
            button->performWhenMenuButtonIsUpUsingBlock(std::move(block));
        }
        return button != nullptr;
    }

    bool performAfterMenuButtonUpIsHandled(std::function<void()> block) override {
        const auto button = homeButton();
        if (button) {
            button->performAfterMenuButtonUpIsHandledUsingBlock(std::move(block));
        }
        return button != nullptr;
    }

    void cancelLongPress() override {
        if (const auto button = homeButton()) {
            button->cancelLongPress();
        }
    }

private:
    static std::shared_ptr<KSHomeHardwareButton> homeButton() {
        const std::shared_ptr<Kestrine> application = KSApp();
        return application ? application->homeHardwareButton() : nullptr;
    }
};

class KSShellControlCenterPresentationHost final : public KSControlCenterPresentationHost {
public:
    Policy mainDisplayPolicy() override {
        const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
        const auto policy = manager ? manager->policyAggregator() : nullptr;
        if (!policy) {
            return nullptr;
        }
        return [policy](bool overLockScreen, std::string* explanation) {
            return policy->allowsCapabilityExplanation(
                overLockScreen ? KSPolicyAggregatorCapability::LockScreenControlCenter
                               : KSPolicyAggregatorCapability::ControlCenter,
                explanation);
        };
    }

    bool isAppSwitcherShowing() override {
        const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
        return ui && ui->isAppSwitcherShowing();
    }

    bool isTypingActive() override {
        const std::shared_ptr<Kestrine> application = KSApp();
        return application && application->isTypingActive();
    }

    void showWindow(const std::shared_ptr<TKWindow>& window) override {
        KSShellServices::current().scenes().windowHidingManager()->setAlphaForWindow(1, window);
    }

    bool isUILocked() override {
        const auto manager = lockScreenManager();
        return manager && manager->isUILocked();
    }

    bool hasAnyLockState() override { return lockState() != 0; }
    bool lockStateHasPasscodeLock() override { return (lockState() & KSLockStateAggregator::kPasscodeLocked) != 0; }
    bool lockStateHasUILock() override { return (lockState() & KSLockStateAggregator::kUILocked) != 0; }

    std::shared_ptr<KSFoyerViewController> foyerViewController() override {
        const auto manager = lockScreenManager();
        return manager ? manager->foyerViewController() : nullptr;
    }

    bool lockScreenPermitsSystemGestureForPresentingController(const Object* presenting) override {
        const auto lockScreen = lockScreenViewController();
        return lockScreen && lockScreen->isSystemGesturePermittedForPresentingController(presenting);
    }

    bool lockScreenAllowsSystemGestureAtLocation(const Point& location) override {
        const auto lockScreen = lockScreenViewController();
        return !lockScreen || lockScreen->allowSystemGestureAtLocation(location);
    }

    void setLockHUDAndBottomGrabberHiddenForRequester(bool hidden, const std::string& requester) override {
        if (const auto lockScreen = lockScreenViewController()) {
            lockScreen->setLockHUDAndBottomGrabberHiddenForRequester(hidden, requester);
        }
    }

    void unlockWithRequestCompletion(const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
                                     const std::function<void(bool unlocked)>& completion) override {
        KSShellServices::current().lock().lockScreenManager()->unlockWithRequestCompletion(request, completion);
    }

private:
    // The lock screen manager and its view controller as they are now (none made).
    static std::shared_ptr<KSLockScreenManager> lockScreenManager() {
        return KSShellServices::current().lock().lockScreenManagerIfExists();
    }
    static std::shared_ptr<KSLockScreenViewControllerBase> lockScreenViewController() {
        const auto manager = lockScreenManager();
        return manager ? manager->lockScreenViewController() : nullptr;
    }
    // The aggregate lock state, its aggregator made on first use.
    static std::uint64_t lockState() { return KSShellServices::current().lock().lockStateAggregator()->lockState(); }
};

class KSShellLockScreenPolicyHost final : public KSLockScreenPolicyHost {
public:
    bool mainDisplayAllowsUnlockToPluginSpecifiedApplication() override {
        const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
        const auto policy = manager ? manager->policyAggregator() : nullptr;
        return policy &&
               policy->allowsCapability(KSPolicyAggregatorCapability::UnlockToPluginSpecifiedApplication);
    }
};

class KSShellNotificationsStatusBarHost final : public KSNotificationsStatusBarHost {
public:
    void setQuietModeStateAggregator(const std::shared_ptr<KSQuietModeStateAggregator>& aggregator) override {
        KSShellServices::current().statusBar().statusBarStateAggregator()->setQuietModeStateAggregator(aggregator);
    }

    void setAlarmEnabled(bool enabled) override {
        KSShellServices::current().statusBar().statusBarStateAggregator()->setAlarmEnabled(enabled);
    }

    std::shared_ptr<Object> hideShellStatusBar(unsigned level, const std::string& reason) override {
        return std::make_shared<KSAppStatusBarSettingsAssertion>(true, level, reason);
    }
};

class KSShellWindowHost final : public KSWindowHost {
public:
    // Portrait until there is an application object.
    TKInterfaceOrientation activeInterfaceOrientation() override {
        const std::shared_ptr<Kestrine> application = KSApp();
        return application ? application->orientation().activeInterfaceOrientation()
                           : TKInterfaceOrientation::Portrait;
    }

    void pushTransientActiveInterfaceOrientationForReason(TKInterfaceOrientation orientation,
                                                          const std::string& reason) override {
        if (const std::shared_ptr<Kestrine> application = KSApp()) {
            application->orientation().pushTransientActiveInterfaceOrientationForReason(orientation, reason);
        }
    }

    void popTransientActiveInterfaceOrientationForReason(const std::string& reason) override {
        if (const std::shared_ptr<Kestrine> application = KSApp()) {
            application->orientation().popTransientActiveInterfaceOrientationForReason(reason);
        }
    }

    // Windows turn at once until there is an application object.
    double windowRotationDuration() override {
        const std::shared_ptr<Kestrine> application = KSApp();
        return application ? application->windowRotationDuration() : 0;
    }

    void addActiveOrientationObserver(const std::shared_ptr<KSUIActiveOrientationObserver>& observer) override {
        if (const std::shared_ptr<Kestrine> application = KSApp()) {
            application->orientation().addActiveOrientationObserver(observer);
        }
    }

    void removeActiveOrientationObserver(const KSUIActiveOrientationObserver* observer) override {
        if (const std::shared_ptr<Kestrine> application = KSApp()) {
            application->orientation().removeActiveOrientationObserver(observer);
        }
    }

    void windowIsOnScreen(const std::shared_ptr<KSWindow>& window, const std::shared_ptr<TKScreen>& screen) override {
        if (const std::shared_ptr<KSWindowHidingManager> manager =
                KSShellServices::current().scenes().windowHidingManagerIfExists()) {
            manager->takeNoteOfWindowOnScreen(window, screen);
        }
    }
};

class KSShellAlertItemsSessionHost final : public KSAlertItemsSessionHost {
public:
    bool isInSetupMode() override { return KSShellServices::current().update().setupManager()->isInSetupMode(); }

    std::function<bool()> loginSessionQuery() override {
        return [session = KSShellServices::current().update().userSessionController()] {
            return session->isLoginSession();
        };
    }
};

// The user agent, made on first use as before.
class KSShellModalBulletinAlertAgent final : public KSModalBulletinAlertAgent {
public:
    std::shared_ptr<KSBulletinAlertHandlerRegistry> modalBulletinAlertHandlerRegistry() override {
        return KSShellServices::current().servers().userAgent()->modalBulletinAlertHandlerRegistry();
    }

    void activateModalBulletinAlert(const std::shared_ptr<KSAlertItem>& alert) override {
        KSShellServices::current().servers().userAgent()->activateModalBulletinAlert(alert);
    }
};

class KSShellBacklightHost final : public KSBacklightHost {
public:
    bool isScreenFadingOut() override {
        return KSShellServices::current().lock().screenFadeAnimationController()->isFadeOutAnimationInProgress();
    }

    bool isScreenFadingIn() override {
        return KSShellServices::current().lock().screenFadeAnimationController()->isFadeInAnimationInProgress();
    }

    double screenFadeOutDurationForSource(KSBacklightChangeSource source) override {
        return KSScreenFadeAnimationController::backlightFadeDurationForSourceIsFadeIn(source, false);
    }

    bool isOverlayVisibleOverLockScreen() override {
        const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
        const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
        return (notificationCenter && notificationCenter->isVisible()) || (controlCenter && controlCenter->isVisible());
    }

    bool isRestoringOrResetting() override {
        const auto sync = KSShellServices::current().update().syncControllerIfExists();
        return sync && (sync->isRestoring() || sync->isResetting());
    }

    bool bannersPreventAutomaticLock() override {
        const auto application = KSApp();
        const auto& dispatcher = application ? application->notificationDispatcher() : nullptr;
        const auto& banners = dispatcher ? dispatcher->bannerDestination() : nullptr;
        return banners && banners->isPreventingAutomaticLock();
    }

    bool isInSetupMode() override {
        const auto setup = KSShellServices::current().update().setupManagerIfExists();
        return setup && setup->isInSetupMode();
    }

    bool isOnAC() override {
        const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
        return ui && ui->isOnAC();
    }

    bool overrideScreenDimInterval(double* dimInterval) override {
        return KSShellServices::current().assistant().uiPluginManager()->overrideScreenDimInterval(dimInterval);
    }

    bool allowsScreenshotOfDisplay(const std::shared_ptr<WKSDisplay>& display, std::string* explanation) override {
        const auto sceneManager =
            KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(display);
        if (!sceneManager) {
            *explanation = kNoSceneManagerExplanation;
            return false;
        }
        return sceneManager->policyAggregator()->allowsCapabilityExplanation(KSPolicyAggregatorCapability::Screenshot,
                                                                             explanation);
    }

    std::vector<std::shared_ptr<WKScene>>
    foregroundApplicationScenesOfDisplay(const std::shared_ptr<WKSDisplay>& display) override {
        const auto sceneManager =
            KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(display);
        return sceneManager ? *sceneManager->externalForegroundApplicationScenes() : std::vector<std::shared_ptr<WKScene>>{};
    }

    void carBackButtonWasHeldLong() override {
        const auto controller = currentCarScreenController();
        if (!controller) {
            return;
        }
        const auto& display = controller->dizDisplay();
        RWHIDServicesCancelPhysicalButtonEvents(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBack,
                                                display ? display->identifier() : std::string());
        controller->handleLongBackPress();
    }

    void carEndCallButtonWasReleased() override {
        if (const auto controller = currentCarScreenController()) {
            controller->handleEndCallButtonPress();
        }
    }

private:
    static std::shared_ptr<KSCorvidScreenController> currentCarScreenController() {
        const auto manager = KSShellServices::current().car().corvidScreenManager();
        return manager ? manager->currentScreenController() : nullptr;
    }
};

class KSShellTelephonyHost final : public KSTelephonyHost {
public:
    void lockAfterCallDidEndForLockPress(bool forLockPress) override {
        if (const auto application = KSApp()) {
            application->lockAfterCall().lockAfterCallDidEndForLockPress(forLockPress);
        }
    }

    bool isShowingSheetsForApplication(const std::shared_ptr<KSApplication>& application) override {
        const auto sheets = KSShellServices::current().scenes().sheetControllerIfExists();
        return sheets && sheets->isShowingSheetsForApplication(application);
    }

    bool isBluetoothTetheringConnected() override {
        const auto bluetooth = KSShellServices::current().statusBar().bluetoothControllerIfExists();
        return bluetooth && bluetooth->tetheringConnected();
    }

    std::function<bool()> wiFiInUseCheck() override {
        return [wifi = KSShellServices::current().statusBar().wiFiManager()] {
            if (!wifi->isPowered() || !wifi->isPrimaryInterface()) {
                return false;
            }
            const bool associated = wifi->isAssociated();
            if (!associated) {
                KSLogCommon().error("NO WIFI BARS: current WiFi network name is %@",
                                    wifi->currentNetworkName().value_or("(null)"));
            }
            return associated;
        };
    }
};

} // namespace

void KSInstallShellHosts() {
    KSShellServices::current().settings().setSettingsHost(std::make_shared<KSShellSettingsHost>());
    KSShellServices::current().icons().setModelsHost(std::make_shared<KSShellModelsHost>());
    KSShellServices::current().icons().setHomeScreenWallpaperSource(
        std::make_shared<KSWallpaperIconBackgroundSource>());
    KSShellServices::current().base().setWindowHost(std::make_shared<KSShellWindowHost>());
    KSShellServices::current().statusBar().setStatusBarHost(std::make_shared<KSShellStatusBarHost>());
    KSShellServices::current().assistant().setAssistantCorvidScreenHost(
        std::make_shared<KSShellAssistantCorvidScreenHost>());
    KSShellServices::current().assistant().setAssistantNotificationCenterHost(
        std::make_shared<KSShellAssistantNotificationCenterHost>());
    KSShellServices::current().alerts().setAlertItemsSessionHost(std::make_shared<KSShellAlertItemsSessionHost>());
    KSShellServices::current().banners().setModalBulletinAlertAgent(std::make_shared<KSShellModalBulletinAlertAgent>());
    KSInstallHomeScreenHosts();
    KSInstallFeatureHosts();
    KSShellServices::current().telephony().setTelephonyHost(std::make_shared<KSShellTelephonyHost>());
    KSShellServices::current().backlight().setBacklightHost(std::make_shared<KSShellBacklightHost>());
    KSShellServices::current().lock().setLockScreenOverlaysHost(std::make_shared<KSShellLockScreenOverlaysHost>());
    KSShellServices::current().lock().setHomeButtonReleaseHost(std::make_shared<KSShellHomeButtonReleaseHost>());
    KSShellServices::current().controlCenter().setControlCenterPresentationHost(
        std::make_shared<KSShellControlCenterPresentationHost>());
    KSShellServices::current().lock().setLockScreenPolicyHost(std::make_shared<KSShellLockScreenPolicyHost>());
    KSShellServices::current().notifications().setNotificationsStatusBarHost(
        std::make_shared<KSShellNotificationsStatusBarHost>());
    KSInstallWorkspaceHosts();
    KSInstallHardwareHosts();
    KSInstallApplicationHosts();
}
