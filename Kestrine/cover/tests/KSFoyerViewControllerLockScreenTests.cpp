#include "KSFoyerTestControllers.h"

#include "base/KSPagedScrollView.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerDeviceBlockViewController.h"
#include "cover/KSFoyerEmergencyDialerViewController.h"
#include "cover/KSFoyerHostedAppViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerPasscodeViewController.h"
#include "cover/KSFoyerResetRestoreViewController.h"
#include "cover/KSFoyerTemperatureWarningViewController.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewController.h"

#include "alerts/KSAlertManager.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "cover/KSFoyerViewControllerTestApi.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSMediaController.h"
#include "telephony/KSTelephonyManager.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "update/KSSyncController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "legacylock/KSLockScreenEmergencyCallViewController.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKView.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKSDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kCamera = "com.orvane.camera";
constexpr const char* kCalculator = "com.orvane.calculator";
constexpr const char* kNotes = "com.orvane.notes";
constexpr const char* kMagnifier = "com.orvane.magnifier";

using Names = std::vector<std::string>;

// A page that records the events reaching it and takes buttons when told to.
class RecordingPage : public KSFoyerPageViewController {
public:
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override {
        KSFoyerPageViewController::handleEvent(event);
        events.emplace_back(KSFoyerEventTypeDescription(event->type()));
        values.push_back(event->value());
        return takesButtons && event->isConsumable();
    }
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>&) const override { return takesButtons; }
    bool takesButtons = false;
    Names events;
    std::vector<Value> values;
};

void installDevice() {
    DeviceProfile device;
    device.applications = {KSTestDevice::application(kCamera), KSTestDevice::application(kCalculator),
                           KSTestDevice::application(kNotes), KSTestDevice::application(kMagnifier)};
    SimulatedDevice::sharedInstance()->setProfile(device);
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    KSShellServices::current().applications().applicationController();
}

// The cover with a recording page on the left of the main page, shown as an alert.
class KSFoyerViewControllerLockScreenTests : public testing::Test {
protected:
    KSTestShell shell;
    void SetUp() override {
        installDevice();
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        RunLoop::runUntilIdle();
        cover = KSFoyerViewController::withPageViewControllers({left, main}, main);
        cover->outsideParties().registerExternalBehaviorProvider(restriction);
        KSWorkspaceMainAlertManager()->activate(cover);
        RunLoop::advance(1);
    }
    void TearDown() override {
        if (KSWorkspaceMainAlertManager()->containsAlert(cover)) {
            KSWorkspaceMainAlertManager()->deactivate(cover);
            RunLoop::advance(1);
        }
    }

    void restrict(KSFoyerCapability capabilities) {
        restriction->restricted = capabilities;
        cover->outsideParties().externalBehaviorProviderBehaviorChanged(restriction);
    }
    void settleOnLeft() {
        cover->transitions().transitionSourceWillBeginWithType(*cover->foyerView(),
                                                               KSFoyerTransitionTypePaging);
        cover->foyerView()->scrollView()->setVisiblePageRange(KSPagedScrollView::PageRange{0, 1});
        cover->transitions().transitionSourceDidEndWithContext(
            *cover->foyerView(), KSFoyerTransitionContextMake(SWInterval{1, true, 0, true}, 1, 0));
    }
    std::vector<std::string> modalIdentifiers() const {
        std::vector<std::string> identifiers;
        for (const auto& content : cover->layers().modalPresentationController()->contentViewControllers()) {
            identifiers.push_back(content->foyerIdentifier());
        }
        return identifiers;
    }

    std::shared_ptr<RecordingPage> left = std::make_shared<RecordingPage>();
    std::shared_ptr<KSFoyerMainPageViewController> main = std::make_shared<KSFoyerMainPageViewController>();
    std::shared_ptr<OutsideBehavior> restriction = std::make_shared<OutsideBehavior>();
    std::shared_ptr<KSFoyerViewController> cover;
};

} // namespace

TEST_F(KSFoyerViewControllerLockScreenTests, ThePasscodeIsShownOnceInTheModalLayerAndHiddenAgain) {
    int completions = 0;
    cover->setPasscodeLockVisibleAnimatedCompletion(true, false, [&] { ++completions; });
    cover->setPasscodeLockVisibleAnimatedCompletion(true, false, [&] { ++completions; });
    RunLoop::advance(1);
    EXPECT_TRUE(cover->isPasscodeLockVisible());
    EXPECT_EQ(modalIdentifiers(), (Names{KSFoyerPasscodeViewController::kFoyerIdentifier}));
    EXPECT_EQ(completions, 1) << "a second show while it is up does nothing";
    EXPECT_TRUE(cover->suppressesControlCenter());
    EXPECT_FALSE(cover->shouldUnlockUIOnKeyDownEvent());

    cover->setPasscodeLockVisibleAnimatedCompletion(false, false, [&] { ++completions; });
    RunLoop::advance(1);
    EXPECT_FALSE(cover->isPasscodeLockVisible());
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(cover->suppressesControlCenter());
    EXPECT_TRUE(cover->shouldUnlockUIOnKeyDownEvent());
}

// The modal layer is a child of the cover only while it holds a card;
// showing it takes the application below the cover away.
TEST_F(KSFoyerViewControllerLockScreenTests, TheModalLayerIsAChildOnlyWhileItHoldsACardAndCoversTheBottomLayer) {
    const auto modal = cover->layers().modalPresentationController();
    EXPECT_EQ(modal->parentViewController(), nullptr);
    EXPECT_EQ(cover->foyerView()->modalPresentationView(), nullptr);
    KSFoyerViewControllerTestApi::setBottomPresentationControllerVisibility(*cover, true);
    const auto bottom = cover->layers().bottomPresentationController();
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->parentViewController(), cover);
    EXPECT_EQ(cover->foyerView()->bottomPage(), bottom->view());

    cover->setPasscodeLockVisibleAnimatedCompletion(true, false, nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(modal->parentViewController(), cover);
    EXPECT_EQ(cover->foyerView()->modalPresentationView(), modal->view());
    EXPECT_EQ(cover->layers().bottomPresentationController(), nullptr);
    EXPECT_EQ(bottom->parentViewController(), nullptr);
    EXPECT_EQ(cover->foyerView()->bottomPage(), nullptr);

    cover->setPasscodeLockVisibleAnimatedCompletion(false, false, nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(modal->parentViewController(), nullptr) << "the empty layer goes";
    EXPECT_EQ(cover->foyerView()->modalPresentationView(), nullptr);

    int completions = 0;
    KSFoyerViewControllerTestApi::dismissModalViewControllersWithIdentifierAnimatedCompletion(
        *cover, "NoSuchCard", false, [&] { ++completions; });
    EXPECT_EQ(completions, 1) << "nothing to dismiss completes at once";
}

TEST_F(KSFoyerViewControllerLockScreenTests, WhileUnlockIsRestrictedNothingUnlocksAndThePasscodeIsNotShown) {
    restrict(KSFoyerCapabilityUnlock);
    EXPECT_TRUE(cover->isUnlockDisabled());
    for (int value = 0; value <= 30; ++value) {
        const std::optional<KSUnlockSource> source = KSUnlockSourceFromValue(value);
        if (!source) {
            continue;
        }
        EXPECT_FALSE(cover->canUIUnlockFromSource(*source)) << value;
        EXPECT_FALSE(cover->canBeDeactivatedForUIUnlockFromSource(*source)) << value;
    }
    bool completed = false;
    cover->setPasscodeLockVisibleAnimatedCompletion(true, false, [&] { completed = true; });
    RunLoop::advance(1);
    EXPECT_FALSE(cover->isPasscodeLockVisible());
    EXPECT_FALSE(completed);
    EXPECT_THROW(cover->finishUIUnlockFromSource(KSUnlockSource::DeviceUnlockRequest),
                 InternalInconsistencyException);
}

TEST_F(KSFoyerViewControllerLockScreenTests, UnlockSourcesAreAnsweredByTheirRules) {
    struct Case {
        KSUnlockSource source;
        KSFoyerCapability restricted;
        bool passcode;
        bool pageTakesHome;
        bool answer;
    };
    const std::vector<Case> cases = {
        {KSUnlockSource::Keyboard, 0, false, false, true},
        {KSUnlockSource::DeviceUnlockRequest, 0, false, false, true},
        {KSUnlockSource::LockButton, 0, false, false, false},
        {KSUnlockSource::LiftToWake, 0, false, false, false},
        {KSUnlockSource::ChargingAccessory, 0, false, false, false},
        {KSUnlockSource::HomeButton, 0, false, false, true},
        {KSUnlockSource::HomeButton, 0, false, true, false},
        {KSUnlockSource::Tessel, 0, false, false, true},
        {KSUnlockSource::Tessel, KSFoyerCapabilityTapmark, false, false, false},
        {KSUnlockSource::Tessel, KSFoyerCapabilityTapmark, true, false, true},
    };
    settleOnLeft();
    for (const auto& c : cases) {
        restrict(c.restricted);
        left->takesButtons = c.pageTakesHome;
        cover->setPasscodeLockVisibleAnimatedCompletion(c.passcode, false, nullptr);
        RunLoop::advance(1);
        EXPECT_EQ(cover->canUIUnlockFromSource(c.source), c.answer)
            << "source " << KSUnlockSourceValue(c.source);
    }
}

TEST_F(KSFoyerViewControllerLockScreenTests, EachButtonBecomesItsEventAndIsConsumedOnlyWhenTaken) {
    settleOnLeft();
    struct Case {
        std::function<bool()> press;
        const char* event;
    };
    const std::vector<Case> cases = {
        {[&] { return cover->handleLockButtonPressed(); }, "LockButton"},
        {[&] { return cover->handleVolumeUpButtonPressed(); }, "VolumeUpButton"},
        {[&] { return cover->handleVolumeDownButtonPressed(); }, "VolumeDownButton"},
        {[&] { return cover->handleHeadsetButtonPressed(false); }, "HeadsetButton"},
        {[&] { return cover->handleHeadsetButtonPressed(true); }, "HeadsetButtonHeld"},
        {[&] { return cover->handleMenuButtonTap(); }, "HomeButton"},
    };
    for (const bool takes : {false, true}) {
        left->takesButtons = takes;
        for (const auto& c : cases) {
            left->events.clear();
            EXPECT_EQ(c.press(), takes) << c.event;
            EXPECT_EQ(left->events, (Names{c.event}));
        }
    }
}

TEST_F(KSFoyerViewControllerLockScreenTests, BacklightAndScreenChangesReachTheParticipantsOnlyWhenTheyChange) {
    left->events.clear();
    cover->setBacklightLevel(0.5);
    cover->setBacklightLevel(0.5);
    ASSERT_EQ(left->events, (Names{"BacklightChanged"}));
    EXPECT_EQ(left->values.back().doubleValue(), 0.5);

    settleOnLeft();
    left->events.clear();
    cover->setInScreenOffMode(true);
    cover->setInScreenOffMode(true);
    // The idle timer is held off before the participants hear of the screen.
    EXPECT_EQ(left->events, (Names{"IdleTimerWillRefresh", "Screen Off"}));
    EXPECT_TRUE(cover->isInScreenOffMode());
    EXPECT_TRUE(cover->isMainPageVisible()) << "the pages go back to the main page";

    left->events.clear();
    cover->setInScreenOffMode(false);
    // The reset of the screen coming on finds the timer still held; the
    // screen-on event then lets it run again.
    EXPECT_EQ(left->events,
              (Names{"IdleTimerWillRefresh", "IdleTimerWillRefresh", "IdleTimerDidRefresh", "Screen On"}));
}

TEST_F(KSFoyerViewControllerLockScreenTests, AuthenticationChangesAreAnnouncedWithTheFlag) {
    left->events.clear();
    cover->setAuthenticated(true);
    EXPECT_TRUE(cover->isAuthenticated());
    // The main page restarts the idle timer when authentication changes.
    ASSERT_EQ(left->events, (Names{"AuthenticationChanged", "IdleTimerWillRefresh", "IdleTimerDidRefresh"}));
    EXPECT_TRUE(left->values[left->values.size() - 3].boolValue());
}

TEST_F(KSFoyerViewControllerLockScreenTests, TheEmergencyDialerOpensOnceAndTheHomeButtonClosesIt) {
    // A phone: it makes emergency calls.
    DeviceProfile profile = *SimulatedDevice::sharedInstance()->profile();
    profile.capabilities.set("CellularTelephonyCapability", Value(true));
    SimulatedDevice::sharedInstance()->setProfile(profile);
    ASSERT_TRUE(KSShellServices::current().telephony().telephonyManager()->emergencyCallSupported());
    cover->launchEmergencyDialer();
    cover->launchEmergencyDialer();
    RunLoop::advance(1);
    EXPECT_EQ(modalIdentifiers(), (Names{KSFoyerEmergencyDialerViewController::kFoyerIdentifier}));
    EXPECT_TRUE(cover->isMakingEmergencyCall());

    EXPECT_TRUE(cover->handleMenuButtonTap());
    RunLoop::advance(1);
    EXPECT_FALSE(cover->isMakingEmergencyCall());

    // From the passcode's emergency button, and away again by request.
    cover->setPasscodeLockVisibleAnimatedCompletion(true, false, nullptr);
    RunLoop::advance(1);
    const auto passcode = std::dynamic_pointer_cast<KSFoyerPasscodeViewController>(
        cover->layers().modalPresentationController()->contentViewControllers().front());
    ASSERT_TRUE(passcode);
    passcode->passcodeLockView()->pressEmergencyCallButton();
    RunLoop::advance(1);
    EXPECT_TRUE(cover->isMakingEmergencyCall());
    EXPECT_TRUE(cover->isPasscodeLockVisible()) << "the passcode stays behind the dialer";
    cover->exitEmergencyDialerAnimated(false);
    RunLoop::advance(1);
    EXPECT_FALSE(cover->isMakingEmergencyCall());
    EXPECT_TRUE(cover->isPasscodeLockVisible());
}

TEST_F(KSFoyerViewControllerLockScreenTests, TheDialerStaysThroughScreenOffOnlyDuringAnEmergencyCall) {
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    cover->launchEmergencyDialer();
    RunLoop::advance(1);
    const auto dialer = std::dynamic_pointer_cast<KSFoyerEmergencyDialerViewController>(
        cover->layers().modalPresentationController()->contentViewControllers().front());
    ASSERT_TRUE(dialer);
    ASSERT_TRUE(dialer->controller());
    ASSERT_TRUE(dialer->controller()->viewController()) << "the dialer is embedded once it answered";
    EXPECT_EQ(dialer->controller()->viewController()->view()->superview(), dialer->view());
    EXPECT_EQ(dialer->controller()->viewController()->view()->alpha(), 1);
    EXPECT_EQ(dialer->behavior()->idleTimerDuration(), KSFoyerIdleTimerDuration::DeepInteraction);

    telephony->setEmergencyCallActive(true);
    RunLoop::advance(1);
    EXPECT_EQ(dialer->behavior()->idleTimerDuration(), KSFoyerIdleTimerDuration::NoTimeout);
    EXPECT_EQ(dialer->behavior()->proximityDetectionMode(), KSFoyerProximityDetectionMode::FaceContact);
    cover->setInScreenOffMode(true);
    RunLoop::advance(1);
    EXPECT_TRUE(cover->isMakingEmergencyCall());

    // After the call, in the callback mode: still never idle, no face detection.
    cover->setInScreenOffMode(false);
    telephony->setEmergencyCallbackModeEnabled(true);
    telephony->setEmergencyCallActive(false);
    RunLoop::advance(1);
    EXPECT_EQ(dialer->behavior()->idleTimerDuration(), KSFoyerIdleTimerDuration::NoTimeout);
    EXPECT_EQ(dialer->behavior()->proximityDetectionMode(), KSFoyerProximityDetectionMode::Inherit);

    telephony->setEmergencyCallbackModeEnabled(false);
    RunLoop::advance(1);
    cover->setInScreenOffMode(true);
    RunLoop::advance(1);
    EXPECT_FALSE(cover->isMakingEmergencyCall());
}

TEST_F(KSFoyerViewControllerLockScreenTests, ADialerThatCannotBeHadDismissesItself) {
    KSLockScreenEmergencyCallViewController::setAvailable(false);
    cover->launchEmergencyDialer();
    RunLoop::advance(1);
    KSLockScreenEmergencyCallViewController::setAvailable(true);
    EXPECT_FALSE(cover->isMakingEmergencyCall());
}

TEST_F(KSFoyerViewControllerLockScreenTests, OnlyLockOutApplicationsFromTheRightSourcesAreTaken) {
    const auto registry = KSShellServices::current().applications().applicationController();
    const auto display = std::make_shared<WKSDisplay>(WKSDisplayType::Main, "main", Rect{{0, 0}, {375, 667}});
    struct Case {
        const char* bundleIdentifier;
        KSActivationSource source;
        bool fromService;
        bool trusted;
        bool taken;
    };
    const std::vector<Case> cases = {
        {kCamera, KSActivationSource::HomeScreen, false, false, false},
        {kNotes, KSActivationSource::ControlCenter, false, false, false},
        {kCamera, KSActivationSource::WKSystemService, true, false, false},
        {kCalculator, KSActivationSource::ControlCenter, false, false, true},
        {kCamera, KSActivationSource::WKSystemService, true, true, true},
    };
    for (const auto& c : cases) {
        const auto request = KSMainWorkspaceTransitionRequest::withDisplay(display);
        request->setSource(c.source);
        const auto application = KSWorkspaceApplication::entityForApplication(
            registry->applicationWithBundleIdentifier(c.bundleIdentifier));
        application->setFlagForActivationSetting(SWSettingFlagForBool(c.fromService),
                                                 kKSAppActivationSettingFromSystemServiceRequest);
        application->setFlagForActivationSetting(SWSettingFlagForBool(c.trusted),
                                                 kKSAppActivationSettingFromTrustedSystemServiceRequest);
        request->modifyApplicationContext(
            [&](KSWorkspaceApplicationTransitionContext& context) { context.setActivatingApplication(application); });
        EXPECT_EQ(KSFoyerViewControllerTestApi::canHandleTransitionRequest(*cover, request), c.taken)
            << c.bundleIdentifier;
    }
}

TEST_F(KSFoyerViewControllerLockScreenTests, AnApplicationOpenedFromTheLockScreenShowsBelowTheCoverOneAtATime) {
    const auto registry = KSShellServices::current().applications().applicationController();
    const auto display = std::make_shared<WKSDisplay>(WKSDisplayType::Main, "main", Rect{{0, 0}, {375, 667}});
    const auto open = [&](const char* bundleIdentifier) {
        const auto request = KSMainWorkspaceTransitionRequest::withDisplay(display);
        request->setSource(KSActivationSource::ControlCenter);
        const auto application = KSWorkspaceApplication::entityForApplication(
            registry->applicationWithBundleIdentifier(bundleIdentifier));
        request->modifyApplicationContext(
            [&](KSWorkspaceApplicationTransitionContext& context) { context.setActivatingApplication(application); });
        const bool taken = cover->workspaceRequests().handleTransitionRequest(request);
        RunLoop::advance(1);
        return taken;
    };
    const auto shown = [&] {
        Names identifiers;
        const auto bottom = cover->layers().bottomPresentationController();
        for (const auto& content : bottom ? bottom->presentedViewControllers() : KSFoyerPresentationViewController::ContentViewControllers{}) {
            const auto sliding = std::dynamic_pointer_cast<KSFoyerSlidingAppViewController>(content);
            identifiers.push_back(sliding ? sliding->bundleIdentifier() : content->foyerIdentifier());
        }
        return identifiers;
    };

    ASSERT_TRUE(open(kCalculator));
    EXPECT_EQ(shown(), Names{kCalculator});
    EXPECT_EQ(cover->foyerView()->bottomPage(), cover->layers().bottomPresentationController()->view());
    const auto first = cover->layers().bottomPresentationController()->presentedViewControllers().front();
    EXPECT_TRUE(cover->isHostingAnApp());

    ASSERT_TRUE(open(kCalculator));
    EXPECT_EQ(cover->layers().bottomPresentationController()->presentedViewControllers().front(), first)
        << "the application already shown is reused";

    ASSERT_TRUE(open(kMagnifier));
    EXPECT_EQ(shown(), Names{kMagnifier}) << "another application replaces the first";
    const auto hosters = KSFoyerViewControllerTestApi::applicationHosters(*cover);
    EXPECT_EQ(std::count_if(hosters.begin(), hosters.end(),
                            [](const auto& hoster) {
                                return std::dynamic_pointer_cast<KSFoyerSlidingAppViewController>(hoster) != nullptr;
                            }),
              1)
        << "the first application no longer counts among the hosters";

    int completions = 0;
    EXPECT_TRUE(
        KSFoyerViewControllerTestApi::dismissAppBelowFoyerCompletion(*cover, false, [&] { ++completions; }));
    RunLoop::advance(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(cover->layers().bottomPresentationController(), nullptr);
    EXPECT_FALSE(
        KSFoyerViewControllerTestApi::dismissAppBelowFoyerCompletion(*cover, false, [&] { ++completions; }));
    EXPECT_EQ(completions, 2) << "nothing to dismiss completes at once";

    // The screen going off takes it away too.
    ASSERT_TRUE(open(kCalculator));
    cover->setInScreenOffMode(true);
    RunLoop::advance(1);
    EXPECT_EQ(cover->layers().bottomPresentationController(), nullptr);
}

TEST_F(KSFoyerViewControllerLockScreenTests, OnlyTheCoversOwnSourceAutoUnlocksAndOnlyOverAnEmptyCover) {
    EXPECT_TRUE(cover->shouldAutoUnlockForSource(KSUnlockSource::Cover));
    EXPECT_FALSE(cover->shouldAutoUnlockForSource(KSUnlockSource::HomeButton));
    cover->setPasscodeLockVisibleAnimatedCompletion(true, false, nullptr);
    RunLoop::advance(1);
    EXPECT_FALSE(cover->shouldAutoUnlockForSource(KSUnlockSource::Cover))
        << "the modal layer shows the passcode";
}

TEST_F(KSFoyerViewControllerLockScreenTests, DeviceStatesBringTheirCardsAndTheFrontOneWins) {
    const std::string temperature = "KSFoyerTemperatureWarningViewController";
    const std::string block = "KSFoyerDeviceBlockViewController";
    const std::string restore = "KSFoyerResetRestoreViewController";
    const auto lockOut = KSFLockOutController::sharedInstance();
    const auto sync = KSShellServices::current().update().syncController();
    const auto front = [this] {
        const auto presented = cover->layers().modalPresentationController()->presentedViewControllers();
        return presented.empty() ? std::string() : presented.back()->foyerIdentifier();
    };

    // Too hot counts as blocked, but shows only the temperature warning.
    lockOut->setThermallyBlocked(true);
    cover->noteDeviceBlockedStatusUpdated();
    RunLoop::advance(1);
    EXPECT_EQ(modalIdentifiers(), (Names{temperature}));
    EXPECT_TRUE(cover->isShowingOverheatUI());
    EXPECT_TRUE(cover->isUnlockDisabled());

    // A restore comes in front and gives the warning back when it ends.
    sync->setRestoring(true);
    cover->noteResetRestoreStateUpdated();
    RunLoop::advance(1);
    EXPECT_EQ(modalIdentifiers().size(), 2u);
    EXPECT_EQ(front(), restore);
    sync->setRestoring(false);
    cover->noteResetRestoreStateUpdated();
    RunLoop::advance(1);
    EXPECT_EQ(modalIdentifiers(), (Names{temperature}));
    EXPECT_EQ(front(), temperature);

    lockOut->setThermallyBlocked(false);
    cover->noteDeviceBlockedStatusUpdated();
    RunLoop::advance(1);
    EXPECT_TRUE(modalIdentifiers().empty());
    EXPECT_FALSE(cover->isUnlockDisabled());

    // Turning the test switch on shows the block card on a free device and stops the music.
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
    const auto media = KSShellServices::current().statusBar().mediaController();
    media->setPlaying(true);
    settings->showBlockedUI = true;
    RunLoop::advance(1);
    EXPECT_EQ(modalIdentifiers(), (Names{block}));
    EXPECT_FALSE(media->isPlaying());
    settings->showBlockedUI = false;
    RunLoop::advance(1);
    EXPECT_TRUE(modalIdentifiers().empty());
}
