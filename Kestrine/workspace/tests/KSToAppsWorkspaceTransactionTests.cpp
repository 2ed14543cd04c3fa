#include "assistant/KSCommandTabControllerTestApi.h"
#include "banners/KSBannerControllerTestApi.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSToAppsWorkspaceTransaction.h"

#include "animations/KSDismissOverlaysAnimationController.h"
#include "assistant/KSCommandTabController.h"
#include "banners/KSBannerController.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSAppToAppWorkspaceTransaction.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSTouchInjector.h"
#include "sillwork/SWTransactionAuditHistory.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKTouch.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kMaps = "com.example.maps";

// The audit lines of a transaction, in order.
std::vector<std::string> auditOf(const SWTransaction& transaction) {
    std::vector<std::string> lines;
    if (const auto* history = transaction.auditHistory()) {
        for (const auto& item : history->items()) {
            lines.push_back(item.text);
        }
    }
    return lines;
}

long countOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::ranges::count(lines, line);
}

class KSToAppsWorkspaceTransactionTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes, kMaps});
        workspace = KSShellServices::current().workspace().mainWorkspace();
        for (const auto name : {KSAppWillBecomeForegroundNotification, KSAppDidBecomeForegroundNotification,
                                KSHomescreenIconsWillAppearNotification, KSHomescreenIconsDidAppearNotification}) {
            tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                std::string(name), nullptr, nullptr, [this](const Notification& notification) {
                    const auto record = std::dynamic_pointer_cast<KSApplication>(notification.object());
                    posted.push_back(record ? notification.name() + " " + record->bundleIdentifier()
                                            : notification.name());
                }));
        }
    }

    void TearDown() override {
        for (const auto& token : tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token.get());
        }
    }

    // Runs the request's transaction to its end and answers it.
    std::shared_ptr<KSWorkspaceTransaction> runToEnd() {
        auto transaction = workspace->currentTransaction();
        RunLoop::advance(5);
        return transaction;
    }

    KSWorkspaceApplicationTransitionContext::ResultBlock recordResult() {
        return [this](const std::shared_ptr<const WKSOpenApplicationError>& error) {
            results.push_back(error ? static_cast<std::int64_t>(error->code()) : 0);
        };
    }

    std::shared_ptr<WKScene> sceneOf(const std::string& bundleIdentifier) const {
        return WKSceneManager::sharedInstance()->sceneWithIdentifier(bundleIdentifier);
    }

    std::shared_ptr<KSLayoutState> mainLayout() const {
        return KSShellServices::current()
            .scenes().sceneManagerCoordinator()
            ->mainDisplaySceneManager()
            ->layoutController()
            ->layoutState();
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
    std::vector<std::shared_ptr<Object>> tokens;
    std::vector<std::string> posted;
    std::vector<std::int64_t> results;
};

} // namespace

TEST_F(KSToAppsWorkspaceTransactionTests, AnActivatedApplicationLaunchesComesToTheForegroundAndGoesBackHome) {
    const auto notes = registry->applicationWithBundleIdentifier(kNotes);
    ASSERT_TRUE(KSTestLaunch(notes, {}, recordResult()));
    const auto activation = runToEnd();
    ASSERT_NE(std::dynamic_pointer_cast<KSAppToAppWorkspaceTransaction>(activation), nullptr);
    EXPECT_EQ(activation->transitionRequest()->eventLabel(), "ActivateApplication = com.example.notes");
    EXPECT_TRUE(activation->isComplete());
    EXPECT_FALSE(activation->isFailed());
    EXPECT_EQ(workspace->currentTransaction(), nullptr);
    EXPECT_EQ(results, std::vector<std::int64_t>{0});
    const auto onScreen = mainLayout()->elementWithIdentifier(kNotes);
    ASSERT_NE(onScreen, nullptr) << mainLayout()->description();
    EXPECT_EQ(onScreen->layoutRole(), KSLayoutRole::Primary);

    const auto scene = sceneOf(kNotes);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isValid());
    EXPECT_FALSE(scene->settings()->isBackgrounded());
    ASSERT_NE(scene->clientProcess(), nullptr);
    EXPECT_GE(scene->clientProcess()->pid(), WKProcessManager::kFirstApplicationPID);
    EXPECT_EQ(posted, (std::vector<std::string>{"KSAppWillBecomeForeground com.example.notes",
                                                "KSAppDidBecomeForeground com.example.notes"}));

    const auto audit = auditOf(*activation);
    const std::vector<std::string> expected{"------ Will begin layout transition.", "Performing layout transition now.",
                                            "Sent activation result; error = " +
                                                WKSOpenApplicationErrorCodeToString(WKSOpenApplicationErrorCode::None),
                                            "------ Layout transition completed!"};
    auto position = audit.begin();
    for (const auto& line : expected) {
        position = std::find(position, audit.end(), line);
        EXPECT_NE(position, audit.end()) << "missing, or out of order: " << line;
    }

    posted.clear();
    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    const auto home = runToEnd();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->transitionRequest()->eventLabel(), "ActivateKestrine");
    EXPECT_TRUE(home->isComplete());
    EXPECT_TRUE(scene->settings()->isBackgrounded());
    EXPECT_TRUE(mainLayout()->elements().empty()) << mainLayout()->description();
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
    EXPECT_EQ(posted, (std::vector<std::string>{"KSHomescreenIconsWillAppearNotification",
                                                "KSHomescreenIconsDidAppearNotification"}));
    // Only applications left: the transition is played once more, and only once.
    const auto homeAudit = auditOf(*home);
    EXPECT_EQ(countOf(homeAudit, "Performing layout transition now."), 2);
    EXPECT_EQ(countOf(homeAudit, "------ Layout transition completed!"), 2);
}

TEST_F(KSToAppsWorkspaceTransactionTests, EveryApplicationWhoseLayoutRoleChangesIsAnnounced) {
    std::vector<std::string> changes;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSMainDisplaySceneLayoutViewController::kApplicationLayoutRoleChangedNotification), nullptr,
        nullptr, [&](const Notification& notification) {
            const auto record = std::dynamic_pointer_cast<KSApplication>(notification.object());
            const Value& info = notification.userInfo();
            changes.push_back(fmt::format("{} {}->{}", record ? record->bundleIdentifier() : "?",
                                          info[KSMainDisplaySceneLayoutViewController::kOldLayoutRoleKey].asInteger().value_or(-1),
                                          info[KSMainDisplaySceneLayoutViewController::kNewLayoutRoleKey].asInteger().value_or(-1)));
        });
    const auto statusBar = KSShellServices::current().statusBar().appStatusBarManager();
    ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier(kNotes)));
    runToEnd();
    EXPECT_TRUE(statusBar->isStatusBarHidden()) << "the shell's own status bar gives way to the application's";
    ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier(kMaps)));
    runToEnd();
    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    runToEnd();
    EXPECT_FALSE(statusBar->isStatusBarHidden());
    EXPECT_EQ(changes, (std::vector<std::string>{"com.example.notes 0->2", "com.example.notes 2->0",
                                                 "com.example.maps 0->2", "com.example.maps 2->0"}));
    NotificationCenter::defaultCenter()->removeObserver(token.get());
}

TEST_F(KSToAppsWorkspaceTransactionTests, TheShellsOwnStatusBarLeavesWithTheShellAndComesBackWithIt) {
    const TKStatusBar& statusBar = TKStatusBar::applicationStatusBar();
    ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier(kNotes)));
    runToEnd();
    EXPECT_TRUE(statusBar.isHidden());

    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    runToEnd();
    EXPECT_FALSE(statusBar.isHidden());
}

TEST_F(KSToAppsWorkspaceTransactionTests, TheKeyboardSwitcherGoesWithTheTransitionItLedTo) {
    KSCommandTabControllerTestApi::showWindow(*KSShellServices::current().assistant().commandTabController(), true);
    ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier(kNotes)));
    runToEnd();
    EXPECT_FALSE(KSShellServices::current().assistant().commandTabController()->isVisible());
}

TEST_F(KSToAppsWorkspaceTransactionTests, ShownOverlaysGoFirstAndTheLaunchAnimatesBehindThem) {
    KSCommandTabControllerTestApi::showWindow(*KSShellServices::current().assistant().commandTabController(), true);
    ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier(kNotes)));
    const auto transaction = std::dynamic_pointer_cast<KSToAppsWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_NE(transaction, nullptr);
    std::shared_ptr<KSDismissOverlaysAnimationController> dismissal;
    for (int step = 0; step < 100 && !dismissal && !transaction->isComplete(); ++step) {
        RunLoop::advance(0.01);
        dismissal = std::dynamic_pointer_cast<KSDismissOverlaysAnimationController>(transaction->animationController());
    }
    ASSERT_NE(dismissal, nullptr) << "the keyboard switcher was up";
    EXPECT_EQ(dismissal->dismissOptions(), kKSOverlayDismissAll);
    runToEnd();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(KSShellServices::current().assistant().commandTabController()->isVisible());

    // Nothing floats over the screen: the launch animates on its own.
    ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier(kMaps)));
    const auto next = std::dynamic_pointer_cast<KSToAppsWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_NE(next, nullptr);
    for (int step = 0; step < 100 && !next->isComplete(); ++step) {
        RunLoop::advance(0.01);
        EXPECT_EQ(std::dynamic_pointer_cast<KSDismissOverlaysAnimationController>(next->animationController()),
                  nullptr);
    }
    // The swap of the two applications plays to its end.
    runToEnd();
    EXPECT_TRUE(next->isComplete());
}

TEST_F(KSToAppsWorkspaceTransactionTests, AnOverlayDismissalIsOnlyMadeWhenItsOptionsNameSomethingShown) {
    struct Case {
        const char* name;
        bool commandTabVisible;
        bool bannerShown;
        std::uint64_t options;
        bool dismisses;
    };
    const std::vector<Case> cases = {
        {"nothing shown", false, false, kKSOverlayDismissAll, false},
        {"the switcher, asked for", true, false, kKSOverlayDismissCommandTab, true},
        {"the switcher, not asked for", true, false,
         kKSOverlayDismissNotificationCenter | kKSOverlayDismissControlCenter, false},
        {"a banner, whatever the options", false, true, 0, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        KSCommandTabControllerTestApi::showWindow(*KSShellServices::current().assistant().commandTabController(),
                                                  testCase.commandTabVisible);
        const auto banners = KSShellServices::current().banners().bannerController();
        if (testCase.bannerShown) {
            KSBannerControllerTestApi::noteBannerShownModalBusy(*banners, false, false);
        } else {
            banners->dismissBannerWithAnimationReasonForceEvenIfBusy(false, 3, true);
        }
        EXPECT_EQ(KSDismissOverlaysAnimationController::willDismissOverlaysForDismissOptions(testCase.options),
                  testCase.dismisses);
    }
}

TEST_F(KSToAppsWorkspaceTransactionTests, AFailedLaunchFailsTheActivationAndFallsBackHome) {
    WKProcessManager::sharedInstance()->failNextLaunchesForBundleIdentifier(1, kMaps);
    auto request = workspace->createRequestWithOptions(0);
    request->setEventLabel("ActivateMaps");
    request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        context.setResultBlock(recordResult());
        context.setEntityForLayoutRole(
            KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kMaps)),
            KSLayoutRole::Primary);
    });
    ASSERT_TRUE(workspace->executeTransitionRequest(request));
    const auto transaction = runToEnd();
    ASSERT_NE(transaction, nullptr);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(results, std::vector<std::int64_t>{1});
    const auto audit = auditOf(*transaction);
    EXPECT_EQ(countOf(audit, "Sent activation result; error = " +
                                 WKSOpenApplicationErrorCodeToString(static_cast<WKSOpenApplicationErrorCode>(1))),
              1);
    // The contingency plan's follow-up took the failed application away;
    // the failed launch left no scene in the foreground to send away, so
    // the follow-up was played once.
    EXPECT_EQ(countOf(audit, "------ Layout transition completed!"), 2);
    EXPECT_EQ(mainLayout()->elementWithIdentifier(kMaps), nullptr);
    EXPECT_TRUE(std::ranges::none_of(posted, [](const std::string& line) {
        return line == "KSAppDidBecomeForeground com.example.maps";
    }));
}

TEST_F(KSToAppsWorkspaceTransactionTests, ALaunchCancelsTheTouchesOnTheMainDisplayUnlessAGestureMadeIt) {
    for (const auto source : {KSActivationSource::Unspecified, KSActivationSource::SystemGesture}) {
        SCOPED_TRACE(static_cast<int>(source));
        const auto finger = RWSTouchInjector::sharedInstance()->touchDown({10, 10});
        ASSERT_TRUE(finger);
        const std::shared_ptr<TKTouch> touch = RWSTouchInjector::sharedInstance()->touchForFinger(*finger);
        auto request = workspace->createRequestForApplicationActivationOptions(
            KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kNotes)), 0);
        request->setSource(source);
        ASSERT_TRUE(workspace->executeTransitionRequest(request));
        runToEnd();
        EXPECT_EQ(touch->phase() == TKTouchPhase::Cancelled, source != KSActivationSource::SystemGesture);
        RWSTouchInjector::sharedInstance()->cancelAllTouches();
        ASSERT_TRUE(KSWorkspaceActivateKestrine());
        runToEnd();
    }
}

TEST_F(KSToAppsWorkspaceTransactionTests, ALaunchWhileTheUserResizesCountsAsMadeByTheGesture) {
    const auto layoutController =
        KSShellServices::current().scenes().sceneManagerCoordinator()->mainDisplaySceneManager()->layoutController();
    for (const bool resizing : {false, true}) {
        SCOPED_TRACE(resizing);
        layoutController->setUserResizing(resizing);
        const auto finger = RWSTouchInjector::sharedInstance()->touchDown({10, 10});
        ASSERT_TRUE(finger);
        const std::shared_ptr<TKTouch> touch = RWSTouchInjector::sharedInstance()->touchForFinger(*finger);
        ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier(kNotes)));
        const auto launch = runToEnd();
        layoutController->setUserResizing(false);
        EXPECT_EQ(touch->phase() == TKTouchPhase::Cancelled, !resizing);
        EXPECT_EQ(countOf(auditOf(*launch), "Skipping animation."), resizing ? 1 : 0);
        RWSTouchInjector::sharedInstance()->cancelAllTouches();
        ASSERT_TRUE(KSWorkspaceActivateKestrine());
        runToEnd();
    }
}

TEST_F(KSToAppsWorkspaceTransactionTests, ReopeningTheFrontApplicationWithAURLSaysItOpenedTheURL) {
    const auto notes = registry->applicationWithBundleIdentifier(kNotes);
    ASSERT_TRUE(KSTestLaunch(notes));
    runToEnd();
    std::vector<std::string> opened;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSApplicationURLDidOpenNotification), notes, nullptr, [&](const Notification& notification) {
            opened.push_back(notification.userInfo()[kKSNotificationKeyApplicationURL].stringValue(""));
        });
    for (const std::string url : {"", "notes://today"}) {
        const auto entity = KSWorkspaceApplication::entityForApplication(notes);
        if (!url.empty()) {
            entity->setObjectForActivationSetting(Value(url), kKSAppActivationSettingURL);
        }
        ASSERT_TRUE(workspace->executeTransitionRequest(workspace->createRequestForApplicationActivationOptions(entity, 0)));
        runToEnd();
    }
    EXPECT_EQ(opened, std::vector<std::string>{"notes://today"});
    NotificationCenter::defaultCenter()->removeObserver(token.get());
}

TEST_F(KSToAppsWorkspaceTransactionTests, ReopeningTheFrontApplicationFromABannerTakesTheBannerAway) {
    const auto notes = registry->applicationWithBundleIdentifier(kNotes);
    ASSERT_TRUE(KSTestLaunch(notes));
    runToEnd();
    const auto banners = KSShellServices::current().banners().bannerController();
    for (const bool fromBanner : {false, true}) {
        SCOPED_TRACE(fromBanner);
        KSBannerControllerTestApi::noteBannerShownModalBusy(*banners, false, false);
        const auto entity = KSWorkspaceApplication::entityForApplication(notes);
        entity->setFlagForActivationSetting(SWSettingFlagForBool(fromBanner), kKSAppActivationSettingFromBanner);
        ASSERT_TRUE(workspace->executeTransitionRequest(workspace->createRequestForApplicationActivationOptions(entity, 0)));
        runToEnd();
        // A shown banner goes before any launch; it was opened only when the
        // application came from it.
        EXPECT_FALSE(banners->isShowingBanner());
        EXPECT_EQ(banners->lastDismissReason(), std::optional<std::int64_t>(fromBanner ? 1 : 3));
    }
}

namespace {

// Records what the transactions tell the shell's orientation.
class RecordingOrientationHost final : public KSInterfaceOrientationHost {
public:
    std::vector<std::string> told;

    TKInterfaceOrientation activeInterfaceOrientationWithoutConsideringAlerts() override { return kPortrait; }
    TKInterfaceOrientation interfaceOrientationForCurrentDeviceOrientation() override { return kPortrait; }
    void noteInterfaceOrientationChanged(TKInterfaceOrientation, double, bool, const std::string& message) override {
        told.push_back("note " + message);
    }
    void noteInterfaceOrientationChangedLeavingMirroredDisplays(TKInterfaceOrientation orientation,
                                                                const std::string& message) override {
        told.push_back(fmt::format("note {} without mirrored displays {}", static_cast<int>(orientation), message));
    }
    void updateNativeOrientation(const std::string& message) override { told.push_back("native " + message); }
    void updateNativeOrientationAnimated(bool animated, const std::string& message) override {
        told.push_back(fmt::format("native animated {} {}", animated, message));
    }
    void updateMirroredDisplayOrientation(const std::string& message) override {
        told.push_back("mirrored " + message);
    }
    void updateNativeOrientationToOrientation(TKInterfaceOrientation, const std::string&) override {}
    void updateOrientationDetectionSettings() override {}
    void updateProximitySettings() override {}
    bool wantsOrientationEvents() override { return false; }
    void setWantsOrientationEvents(bool, const std::string&) override {}
    TKInterfaceOrientation statusBarOrientation() override { return kPortrait; }
    void setStatusBarOrientation(TKInterfaceOrientation, const std::string&) override {}
    std::shared_ptr<TKStatusBarWindow> statusBarWindow() override { return nullptr; }
    void rotateViewToOrientation(const std::shared_ptr<TKView>&, TKInterfaceOrientation) override {}
    std::optional<TKInterfaceOrientation> pluginInterfaceOrientationOverride() override { return std::nullopt; }
    void noteAlertWillChangeInterfaceOrientation(const std::shared_ptr<KSFullScreenAlert>&, TKInterfaceOrientation,
                                                 double) override {}
    void noteSceneLayoutDidUpdateOnDisplay(const std::shared_ptr<WKSDisplay>&) override {}
    bool addDisableActiveInterfaceOrientationChangeAssertion(
        const KSDisableActiveInterfaceOrientationChangeAssertion*) override {
        return false;
    }
    void removeDisableActiveInterfaceOrientationChangeAssertion(
        const KSDisableActiveInterfaceOrientationChangeAssertion*) override {}

private:
    static constexpr TKInterfaceOrientation kPortrait = TKInterfaceOrientation::Portrait;
};

} // namespace

TEST_F(KSToAppsWorkspaceTransactionTests, TheShellTurnsWithTheApplicationsItBringsAndBackWithTheHomeScreen) {
    const auto host = std::make_shared<RecordingOrientationHost>();
    const auto previousHost = KSShellServices::current().workspace().interfaceOrientationHost();
    KSShellServices::current().workspace().setInterfaceOrientationHost(host);
    const auto told = [&](const std::string& line) { return std::ranges::count(host->told, line); };

    auto request = workspace->createRequestForApplicationActivationOptions(
        KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kNotes)), 0);
    request->applicationContext()->setInterfaceOrientation(TKInterfaceOrientation::LandscapeLeft);
    ASSERT_TRUE(workspace->executeTransitionRequest(request));
    runToEnd();
    // The layout changed: the shell stands in the orientation the application
    // comes in at, and the mirrored displays follow once its scene is updated.
    EXPECT_EQ(told("note 4 without mirrored displays ToApps performing transition"), 1);
    EXPECT_GE(told("mirrored Workspace will update scene with identifier com.example.notes"), 1);
    EXPECT_EQ(told("native animated true ToApps -performToAppStateCleanup"), 0);

    // Back on the home screen the shell turns to how the device is held.
    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    runToEnd();
    EXPECT_EQ(told("native animated true ToApps -performToAppStateCleanup"), 1);
    KSShellServices::current().workspace().setInterfaceOrientationHost(previousHost);
}


// The display's lowest backlight level follows the brightest floor the
// applications coming to the front ask for, and falls back to none at home.
TEST(KSToAppsWorkspaceTransactionBrightnessTests, TheBacklightFloorIsTheHighestTheComingApplicationsAskFor) {
    KSTestShell shell;
    struct Case {
        const char* bundleIdentifier;
        Value level;
        float expected;
    };
    const std::vector<Case> cases{
        {"com.example.reader", Value(0.35), 0.35F},
        {"com.example.torch", Value(7), 1.0F},
        {"com.example.night", Value(-0.5), 0.0F},
        {"com.example.words", Value("bright"), 0.0F},
        {kNotes, Value(), 0.0F},
    };
    std::vector<ApplicationProfile> profiles;
    for (const Case& c : cases) {
        ApplicationProfile profile = KSTestDevice::application(c.bundleIdentifier);
        if (!c.level.isNull()) {
            Value::Dictionary info = profile.infoDictionary.isDictionary() ? profile.infoDictionary.dictionaryValue()
                                                                           : Value::Dictionary{};
            info["TKMinimumBrightnessLevel"] = c.level;
            profile.infoDictionary = Value(std::move(info));
        }
        profiles.push_back(std::move(profile));
    }
    const auto registry = KSWorkspaceTestingApplications::installProfilesAndStartWorkspace(shell, std::move(profiles));
    const auto lastFloor = [] {
        const auto records = RWSHistory::sharedInstance()->recordsForRequest("brightnessMinimumLevel");
        return records.empty() ? std::optional<Value>() : std::optional<Value>(records.back().arguments);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundleIdentifier);
        ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier(c.bundleIdentifier)));
        RunLoop::advance(5);
        const auto launched = lastFloor();
        ASSERT_TRUE(launched);
        EXPECT_FLOAT_EQ((*launched)["level"].doubleValue(), c.expected);
        // Faded in as a phone fades.
        EXPECT_FLOAT_EQ((*launched)["duration"].doubleValue(), 0.4F);
        ASSERT_TRUE(KSWorkspaceActivateKestrine());
        RunLoop::advance(5);
        const auto home = lastFloor();
        ASSERT_TRUE(home);
        EXPECT_FLOAT_EQ((*home)["level"].doubleValue(), 0.0F);
    }
}
