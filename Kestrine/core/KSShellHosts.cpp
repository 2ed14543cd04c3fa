#include "core/KSShellHosts.h"

#include "core/KSHomeScreenHosts.h"
#include "icons/KSHomeScreenWallpaperSource.h"
#include "wallpaper/KSWallpaperIconBackgroundSource.h"
#include "core/KSFeatureHosts.h"
#include "animations/KSScreenFadeAnimationController.h"
#include "assistant/KSPolicyAggregator.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "backlight/KSBacklightHost.h"
#include "backlight/KSHUDController.h"
#include "backlight/KSSwitchHUDs.h"
#include "alerts/KSAlertItemsSessionHost.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSApplication32BitDeprecationAlertItem.h"
#include "alerts/KSLaunchAlertItem.h"
#include "alerts/KSModalAlertPresenter.h"
#include "applications/KSApplicationModalAlertPresenting.h"
#include "assistant/KSAssistantController.h"
#include "car/KSCorvidSessionConfiguring.h"
#include "kestrineuiservices/KSUIPluginActivationContext.h"
#include "roadlink/RLAppPolicy.h"
#include "telephony/KSConferenceManager.h"
#include "banners/KSModalBulletinAlertAgent.h"
#include "statusbar/KSBluetoothController.h"
#include "statusbar/KSWiFiManager.h"
#include "core/KSSheetController.h"
#include "core/KSShellAssistantHosts.h"
#include "core/KSShellStatusBarHost.h"
#include "assistant/KSPolicyAggregator.h"
#include "hardware/KSHomeHardwareButton.h"
#include "hardware/KSReachabilityManager.h"
#include "applications/KSApplication.h"
#include "homescreen/KSApplicationPlaceholderController.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSRemoteViewsController.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSideAppState.h"
#include "services/KSUserAgent.h"
#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "car/KSCorvidIconBadgeView.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSCorvidIconImageView.h"
#include "controlcenter/KSControlCenterController.h"
#include "controlcenter/KSControlCenterPresentationHost.h"
#include "base/KSSecureWindow.h"
#include "core/KSWindowHidingManager.h"
#include "core/KSUIController.h"
#include "core/KSHardwareHosts.h"
#include "core/KSWorkspaceHosts.h"
#include "core/Kestrine.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSHomeScreenPreviewView.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSFolderView.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSNotificationsStatusBarHost.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSModelsHost.h"
#include "base/KSLog.h"
#include "base/KSWindowHost.h"
#include "banners/KSBannerController.h"
#include "banners/KSBulletinWindowController.h"
#include "lock/KSHomeButtonReleaseHost.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenOverlaysHost.h"
#include "lock/KSLockScreenPolicyHost.h"
#include "lock/KSLockScreenPreviewView.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "settings/KSSettingsHost.h"
#include "statusbar/KSAmbrelController.h"
#include "statusbar/KSMediaController.h"
#include "applications/KSPlatformController.h"
#include "switcher/KSDeckSwitcherLayout.h"
#include "telephony/KSTelephonyHost.h"
#include "telephony/KSTelephonyManager.h"
#include "testing/KSTestDataProvider.h"
#include "testing/KSTestableAlertItemTestRecipe.h"
#include "testing/KSTestRecipeClass.h"
#include "update/KSSetupManager.h"
#include "update/KSUserSessionController.h"
#include "update/KSSyncController.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceFunctions.h"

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
            application->addVolumePressBandit(bandit);
        }
    }

    void removeVolumePressBandit(const KSVolumePressBandit* bandit) override {
        if (std::shared_ptr<Kestrine> application = KSApp()) {
            application->removeVolumePressBandit(bandit);
        }
    }

    void setIdleTimerDisabledForReason(bool disabled, const std::string& reason) override {
        KSBacklightController::sharedInstance()->setIdleTimerDisabledForReason(disabled, reason);
    }

    std::shared_ptr<TKWindow> makeSecureWindow(const std::string& debugName) override {
        return KSSecureWindow::withScreenDebugName(TKScreen::mainScreen(), debugName);
    }

    void setAlphaForWindow(double alpha, const std::shared_ptr<TKWindow>& window) override {
        KSWindowHidingManager::sharedInstance()->setAlphaForWindow(alpha, window);
    }

    float whitePointAdaptationStrength(std::int64_t style) override {
        if (const auto controller = KSAmbrelController::sharedInstanceIfExists()) {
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
        KSAmbrelController::sharedInstance()->setWhitePointAdaptationStrengthForWhitePointAdaptivityStyle(strength,
                                                                                                        style);
    }

    // Nothing where the display cannot adapt.
    void updateWhitePointAdaptationStrength() override {
        if (const auto controller = KSSceneLayoutWhitePointAdaptationController::sharedInstance()) {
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
    void publishTestBulletin() override { KSTestDataProvider::sharedInstance()->publish(); }
    std::vector<std::int64_t> alertItemTestCases() override { return KSTestableAlertItemTestRecipe::testCases(); }
    std::string alertItemTestCaseName(std::int64_t testCase) override {
        return KSTestableAlertItemTestRecipe::nameForCase(testCase);
    }
    std::shared_ptr<Object> newTestAlertItem(std::int64_t index) override {
        return KSTestableAlertItemTestRecipe().alertForIndex(index);
    }

    float volume() override { return KSMediaController::sharedInstance()->volume(); }
    void setVolume(float volume) override { KSMediaController::sharedInstance()->setVolume(volume); }

    bool isInternalInstall() override { return KSPlatformController::sharedInstance()->isInternalInstall(); }
    std::optional<std::string> productType() override {
        return KSPlatformController::sharedInstance()->productType();
    }
    bool isTrellisDevice() override { return KSPlatformController::sharedInstance()->isTrellisDevice(); }
    bool supportsAllTrellisFeatures() override {
        return KSPlatformController::sharedInstance()->supportsAllTrellisFeatures();
    }
};

class KSShellModelsHost final : public KSModelsHost {
public:
    void pushExpandedFolderIcon(const std::shared_ptr<KSFolderIcon>& icon) override {
        KSIconController::sharedInstance()->pushExpandedIconWithTransitionRequestAnimatedCompletion(
            icon, nullptr, true, nullptr);
    }

    void popExpandedFolderIcon() override {
        KSIconController::sharedInstance()->popExpandedIconWithTransitionRequestAnimatedCompletion(
            nullptr, true, nullptr);
    }

    KSViewClass carDisplayIconImageViewClass() override { return KSViewClass::of<KSCorvidIconImageView>(); }

    std::shared_ptr<const KSIconBadgeViewClass> carDisplayIconBadgeViewClass() override {
        return KSCorvidIconBadgeViewClass::badgeViewClass();
    }

    double snapshotScale() override { return KSDeckSwitcherLayout::snapshotScale(); }

    std::shared_ptr<VGSnapshotImageStore> snapshotImages() override { return _snapshotImages; }

    bool isInCall() override {
        const std::shared_ptr<KSTelephonyManager> telephony =
            KSTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
        return telephony && telephony->inCall();
    }

    std::vector<std::shared_ptr<KSApplication>> mainDisplayForegroundApplications() override {
        return KSWorkspaceForegroundApplications();
    }

    int homeScreenRotationStyle() override { return KSIconListView::homeScreenRotationStyle(); }

    bool isIconEditing() override {
        const std::shared_ptr<KSIconController> controller = KSIconController::sharedInstanceIfExists();
        return controller && controller->isEditing();
    }

    bool isUILocked() override {
        const std::shared_ptr<KSLockScreenManager> manager = KSLockScreenManager::sharedInstanceIfExists();
        return manager && manager->isUILocked();
    }

    void addControlCenterObserver(const std::shared_ptr<CCUIControlCenterObserver>& observer) override {
        KSControlCenterController::sharedInstance()->addObserver(observer);
    }

    void removeControlCenterObserver(const CCUIControlCenterObserver* observer) override {
        if (const auto controller = KSControlCenterController::sharedInstanceIfExists()) {
            controller->removeObserver(observer);
        }
    }

    std::shared_ptr<TKView> newLockScreenPreviewViewWithFrame(const Rect& frame) override {
        return KSLockScreenPreviewView::withFrame(frame, KSWallpaperController::sharedInstance());
    }

    std::shared_ptr<TKView> newHomeScreenPreviewViewWithFrame(const Rect& frame) override {
        return KSHomeScreenPreviewView::withFrame(frame, KSIconController::sharedInstanceIfExists(),
                                                  KSWallpaperController::sharedInstance());
    }

    void resetHomeScreenIconListViews() override {
        const auto controller = KSIconController::sharedInstanceIfExists();
        const auto& root = controller ? controller->_rootFolderController() : nullptr;
        if (const auto view = root ? root->contentView() : nullptr) view->resetIconListViews();
    }

    std::shared_ptr<KSWindow> homeScreenWindow() override {
        const auto controller = KSUIController::sharedInstanceIfExists();
        return controller ? controller->window() : nullptr;
    }

    std::shared_ptr<TKView> homeScreenContentView() override {
        const auto controller = KSUIController::sharedInstanceIfExists();
        return controller ? controller->contentView() : nullptr;
    }

    std::shared_ptr<KSIconModel> homeScreenIconModel() override { return KSIconController::sharedInstance()->model(); }

    bool iconViewDisplaysBadges(const KSIconView& view) override {
        return KSIconController::sharedInstance()->iconViewDisplaysBadges(view);
    }

    std::shared_ptr<KSReusableViewMapDelegate> homeScreenAccessoryViewMapDelegate() override {
        return KSIconController::sharedInstanceIfExists();
    }

    void activateApplicationFromIconLocation(const std::shared_ptr<KSApplication>& application, const KSLeafIcon& icon,
                                             KSIconLocation location) override {
        KSUIController::sharedInstance()->activateApplicationFromIconLocation(application, icon, location);
    }

    void resetIdleTimerAndUndim() override {
        KSBacklightController::sharedInstance()->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceProgrammatic);
    }

    void applicationDidExit(const std::shared_ptr<KSApplication>& application) override {
        if (const auto sheets = KSSheetController::sharedInstanceIfExists()) {
            sheets->dismissSheetsForApplication(application);
        }
        KSRemoteViewsController::sharedInstance()->unregisterRemoteViewsForApplication(application);
        const std::shared_ptr<Kestrine> shell = KSApp();
        if (!shell) {
            return;
        }
        if (application->isSameExecutableAsApplication(shell->menuButtonInterceptApp().get())) {
            shell->setMenuButtonInterceptAppForever(nullptr, false);
        }
        shell->setAppRegisteredForVolumeEventsIsActive(application, false);
        shell->setAppRegisteredForLockButtonEventsIsActive(application, false);
        shell->setAppDisabledNowPlayingHUDBundleIdentifier(false, application->bundleIdentifier());
    }

    void applicationDidActivate(const std::shared_ptr<KSApplication>& application) override {
        const std::shared_ptr<Kestrine> shell = KSApp();
        if (!shell) {
            return;
        }
        const auto isRegistered = [&application](const std::vector<std::shared_ptr<KSApplication>>& registered) {
            return std::ranges::find(registered, application) != registered.end();
        };
        if (isRegistered(shell->appsRegisteredForVolumeEvents())) {
            shell->setAppRegisteredForVolumeEventsIsActive(application, true);
        }
        if (isRegistered(shell->appsRegisteredForLockButtonEvents())) {
            shell->setAppRegisteredForLockButtonEventsIsActive(application, true);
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

    bool isShellPendingExit() override { return KSMainWorkspace::_isShellPendingExit(); }

    bool hasApplicationDownloads() override {
        return !KSApplicationPlaceholderController::sharedInstance()->placeholdersByDisplayID().empty();
    }

    void deactivateReachability() override {
        KSReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(nullptr);
    }

    void setApplicationNowLocating(const std::shared_ptr<KSApplication>& application, bool locating) override {
        if (const std::shared_ptr<Kestrine> shell = KSApp()) {
            if (locating) {
                shell->addNowLocatingApp(application);
            } else {
                shell->removeNowLocatingApp(application);
            }
        }
    }

    void invalidateStatusBarStyleOverridesAssertions(const KSStatusBarStyleOverridesAssertionSet& assertions) override {
        if (const auto manager = KSStatusBarStyleOverridesAssertionManager::sharedInstanceIfExists()) {
            manager->invalidateStatusBarStyleOverridesAssertions(assertions);
        }
    }

    std::int32_t nowPlayingProcessPID() override {
        const std::shared_ptr<Kestrine> shell = KSApp();
        return shell ? shell->nowPlayingProcessPID() : 0;
    }

    bool isNowPlayingApplicationPlaying() override {
        const std::shared_ptr<Kestrine> shell = KSApp();
        return shell && shell->isNowPlayingAppPlaying();
    }

    std::shared_ptr<KSApplication> nowRecordingApplication() override {
        const std::shared_ptr<Kestrine> shell = KSApp();
        return shell ? shell->nowRecordingApp() : nullptr;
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

    void launchApplicationInBackgroundIfNotRunning(const std::shared_ptr<KSApplication>& application) override {
        KSWorkspaceLaunchApplicationInBackgroundIfNotRunning(application);
    }

    void activateApplicationInBackground(const std::shared_ptr<KSApplication>& application) override {
        KSWorkspaceActivateApplicationInBackground(application);
    }

    void returnHomeIfApplicationIsForeground(const std::shared_ptr<KSApplication>& application) override {
        KSWorkspaceReturnHomeIfApplicationIsForeground(application);
    }

    NetworkConditions networkConditions() override {
        NetworkConditions conditions;
        if (const auto telephony = KSTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false)) {
            conditions.airplaneMode = telephony->isInAirplaneMode();
            conditions.dataConnectionType = telephony->dataConnectionType();
            conditions.telephonyCallCount = telephony->telephonyCallCount();
        }
        if (const auto wiFi = KSWiFiManager::sharedInstanceIfExists()) {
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
        KSHUDController::sharedHUDController()->presentHUDViewAutoDismissWithDelay(ringer, kSilentRingerHUDDelay);
    }

    bool isScreenOn() override {
        const auto backlight = KSBacklightController::sharedInstanceIfExists();
        return !backlight || backlight->screenIsOn();
    }

    bool isScreenBlanked() override { return KSScreenIsBlanked(); }

    bool isBatterySaverModeActive() override {
        const std::shared_ptr<Kestrine> shell = KSApp();
        return shell && shell->isBatterySaverModeActive();
    }

    void addActiveOrientationObserver(const std::shared_ptr<KSUIActiveOrientationObserver>& observer) override {
        if (const std::shared_ptr<Kestrine> shell = KSApp()) {
            shell->addActiveOrientationObserver(observer);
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
    bool isInVidlink() override {
        return KSConferenceManager::sharedInstance()->inVidlink();
    }

    std::int64_t interfaceOrientationForCurrentDeviceOrientation() override {
        const std::shared_ptr<Kestrine> shell = KSApp();
        return shell ? static_cast<std::int64_t>(shell->interfaceOrientationForCurrentDeviceOrientation()) : 1;
    }

    std::shared_ptr<KSApplicationModalAlertPresenting>
    modalAlertPresenterForApplication(const std::shared_ptr<KSApplication>& application) override {
        std::shared_ptr<KSModalAlertPresenter> presenter =
            application ? KSModalAlertPresenterForApplication(*application) : nullptr;
        return presenter ? std::make_shared<KSApplicationSceneModalAlertPresenter>(std::move(presenter)) : nullptr;
    }

    bool show32BitDeprecationAlertForApplication(const std::shared_ptr<KSApplication>& application,
                                                 std::function<void()> dismissed) override {
        KSAlertItemsController::sharedInstance()->activateAlertItem(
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
        const auto assistant = KSAssistantController::sharedInstance();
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
            KSAssistantController::sharedInstance()->activatePluginForEventEventSourceContext(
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
        if (const auto banners = KSBannerController::sharedInstanceIfExists()) {
            banners->dismissBannerWithAnimationReason(false, kBannerDismissReasonLock);
        }
    }

    void dismissNotificationCenterForLock() override {
        if (const auto notificationCenter = KSNotificationCenterController::sharedInstanceIfExists()) {
            notificationCenter->dismissAnimated(false);
        }
    }

    bool isShowingModalBanner() override {
        const auto banners = KSBannerController::sharedInstanceIfExists();
        return banners && banners->isShowingModalBanner();
    }

    void setBulletinWindowBusyForReason(bool busy, const std::string& reason) override {
        KSBulletinWindowController::sharedInstance()->setBusyForReason(busy, reason);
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
        const auto ui = KSUIController::sharedInstanceIfExists();
        return ui && ui->isAppSwitcherShowing();
    }

    bool isTypingActive() override {
        const std::shared_ptr<Kestrine> application = KSApp();
        return application && application->isTypingActive();
    }

    void showWindow(const std::shared_ptr<TKWindow>& window) override {
        KSWindowHidingManager::sharedInstance()->setAlphaForWindow(1, window);
    }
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
        KSStatusBarStateAggregator::sharedInstance()->setQuietModeStateAggregator(aggregator);
    }

    void setAlarmEnabled(bool enabled) override {
        KSStatusBarStateAggregator::sharedInstance()->setAlarmEnabled(enabled);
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
        return application ? application->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    }

    void pushTransientActiveInterfaceOrientationForReason(TKInterfaceOrientation orientation,
                                                          const std::string& reason) override {
        if (const std::shared_ptr<Kestrine> application = KSApp()) {
            application->pushTransientActiveInterfaceOrientationForReason(orientation, reason);
        }
    }

    void popTransientActiveInterfaceOrientationForReason(const std::string& reason) override {
        if (const std::shared_ptr<Kestrine> application = KSApp()) {
            application->popTransientActiveInterfaceOrientationForReason(reason);
        }
    }

    void windowIsOnScreen(const std::shared_ptr<KSWindow>& window, const std::shared_ptr<TKScreen>& screen) override {
        if (const std::shared_ptr<KSWindowHidingManager> manager = KSWindowHidingManager::sharedInstanceIfExists()) {
            manager->_takeNoteOfWindowOnScreen(window, screen);
        }
    }
};

class KSShellAlertItemsSessionHost final : public KSAlertItemsSessionHost {
public:
    bool isInSetupMode() override { return KSSetupManager::sharedInstance()->isInSetupMode(); }

    std::function<bool()> loginSessionQuery() override {
        return [session = KSUserSessionController::sharedInstance()] { return session->isLoginSession(); };
    }
};

// The user agent, made on first use as before.
class KSShellModalBulletinAlertAgent final : public KSModalBulletinAlertAgent {
public:
    std::shared_ptr<KSBulletinAlertHandlerRegistry> modalBulletinAlertHandlerRegistry() override {
        return KSUserAgent::sharedUserAgent()->modalBulletinAlertHandlerRegistry();
    }

    void activateModalBulletinAlert(const std::shared_ptr<KSAlertItem>& alert) override {
        KSUserAgent::sharedUserAgent()->activateModalBulletinAlert(alert);
    }
};

class KSShellBacklightHost final : public KSBacklightHost {
public:
    bool isScreenFadingOut() override {
        return KSScreenFadeAnimationController::sharedInstance()->isFadeOutAnimationInProgress();
    }

    bool isScreenFadingIn() override {
        return KSScreenFadeAnimationController::sharedInstance()->isFadeInAnimationInProgress();
    }

    double screenFadeOutDurationForSource(KSBacklightChangeSource source) override {
        return KSScreenFadeAnimationController::backlightFadeDurationForSourceIsFadeIn(source, false);
    }

    bool isOverlayVisibleOverLockScreen() override {
        const auto notificationCenter = KSNotificationCenterController::sharedInstanceIfExists();
        const auto controlCenter = KSControlCenterController::sharedInstanceIfExists();
        return (notificationCenter && notificationCenter->isVisible()) || (controlCenter && controlCenter->isVisible());
    }

    bool isRestoringOrResetting() override {
        const auto sync = KSSyncController::sharedInstanceIfExists();
        return sync && (sync->isRestoring() || sync->isResetting());
    }

    bool bannersPreventAutomaticLock() override {
        const auto application = KSApp();
        const auto& dispatcher = application ? application->notificationDispatcher() : nullptr;
        const auto& banners = dispatcher ? dispatcher->bannerDestination() : nullptr;
        return banners && banners->isPreventingAutomaticLock();
    }

    bool isInSetupMode() override {
        const auto setup = KSSetupManager::sharedInstanceIfExists();
        return setup && setup->isInSetupMode();
    }

    bool allowsScreenshotOfDisplay(const std::shared_ptr<WKSDisplay>& display, std::string* explanation) override {
        const auto sceneManager = KSSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(display);
        if (!sceneManager) {
            *explanation = kNoSceneManagerExplanation;
            return false;
        }
        return sceneManager->policyAggregator()->allowsCapabilityExplanation(KSPolicyAggregatorCapability::Screenshot,
                                                                             explanation);
    }

    std::vector<std::shared_ptr<WKScene>>
    foregroundApplicationScenesOfDisplay(const std::shared_ptr<WKSDisplay>& display) override {
        const auto sceneManager = KSSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(display);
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
        const auto manager = KSCorvidScreenManager::sharedInstance();
        return manager ? manager->currentScreenController() : nullptr;
    }
};

class KSShellTelephonyHost final : public KSTelephonyHost {
public:
    void lockAfterCallDidEndForLockPress(bool forLockPress) override {
        if (const auto application = KSApp()) {
            application->lockAfterCallDidEndForLockPress(forLockPress);
        }
    }

    bool isShowingSheetsForApplication(const std::shared_ptr<KSApplication>& application) override {
        const auto sheets = KSSheetController::sharedInstanceIfExists();
        return sheets && sheets->isShowingSheetsForApplication(application);
    }

    bool isBluetoothTetheringConnected() override {
        const auto bluetooth = KSBluetoothController::sharedInstanceIfExists();
        return bluetooth && bluetooth->tetheringConnected();
    }

    std::function<bool()> wiFiInUseCheck() override {
        return [wifi = KSWiFiManager::sharedInstance()] {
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
    KSSettingsHost::setShared(std::make_shared<KSShellSettingsHost>());
    KSModelsHost::setShared(std::make_shared<KSShellModelsHost>());
    KSHomeScreenWallpaperSource::setShared(std::make_shared<KSWallpaperIconBackgroundSource>());
    KSWindowHost::setShared(std::make_shared<KSShellWindowHost>());
    KSStatusBarHost::setShared(std::make_shared<KSShellStatusBarHost>());
    KSAssistantCorvidScreenHost::setShared(std::make_shared<KSShellAssistantCorvidScreenHost>());
    KSAssistantNotificationCenterHost::setShared(std::make_shared<KSShellAssistantNotificationCenterHost>());
    KSAlertItemsSessionHost::setShared(std::make_shared<KSShellAlertItemsSessionHost>());
    KSModalBulletinAlertAgent::setShared(std::make_shared<KSShellModalBulletinAlertAgent>());
    KSInstallHomeScreenHosts();
    KSInstallFeatureHosts();
    KSTelephonyHost::setShared(std::make_shared<KSShellTelephonyHost>());
    KSBacklightHost::setShared(std::make_shared<KSShellBacklightHost>());
    KSLockScreenOverlaysHost::setShared(std::make_shared<KSShellLockScreenOverlaysHost>());
    KSHomeButtonReleaseHost::setShared(std::make_shared<KSShellHomeButtonReleaseHost>());
    KSControlCenterPresentationHost::setShared(std::make_shared<KSShellControlCenterPresentationHost>());
    KSLockScreenPolicyHost::setShared(std::make_shared<KSShellLockScreenPolicyHost>());
    KSNotificationsStatusBarHost::setShared(std::make_shared<KSShellNotificationsStatusBarHost>());
    KSInstallWorkspaceHosts();
    KSInstallHardwareHosts();
}
