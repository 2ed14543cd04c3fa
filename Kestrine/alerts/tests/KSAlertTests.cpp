/*
 * Tests a single KSAlert without a manager: its defaults, its settings records, and what it
 * reports to its delegate and observers. A recording delegate and small counting observers stand
 * at the receiving end. Many tests make the same call twice, because the rule they check is that
 * an unchanged value is reported once or not at all. Where activation is involved, the test has to
 * give the alert its target screen itself.
 */
#include "alerts/KSAlert.h"

#include "alerts/KSAlertDelegate.h"
#include "alerts/KSAlertObserver.h"
#include "alerts/tests/KSAlertTesting.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSDisplaySettings.h"
#include "applications/KSStateSettings.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWSettingFlag.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayLayoutElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records what an alert tells its delegate.
class RecordingAlertDelegate final : public Object, public KSAlertDelegate {
public:
    std::vector<std::string> calls;
    // Has one entry for each background style call, parallel to the "backgroundStyle" entries in
    // calls.
    std::vector<bool> forcedDuringCall;

    void alertRequestsBackgroundStyleChangeWithAnimationFactory(
        const std::shared_ptr<KSAlert>& alert, const std::shared_ptr<SWUIAnimationFactory>&) override {
        calls.emplace_back("backgroundStyle");
        // Sampled inside the callback because the alert holds this flag only for the length of a
        // forced change; read afterwards, it would be false.
        forcedDuringCall.push_back(alert->wantsCustomBackgroundStyleForAllWallpaperVariants());
    }
    void alertDidChangeOrientationEventsEnabled(const std::shared_ptr<KSAlert>&) override {
        calls.emplace_back("orientationEvents");
    }
    void alertDidChangeOccluding(const std::shared_ptr<KSAlert>&) override {
        calls.emplace_back("occluding");
    }
    void alertWillDismiss(const std::shared_ptr<KSAlert>&) override { calls.emplace_back("willDismiss"); }
    void alertIsReadyToBeDeactivated(const std::shared_ptr<KSAlert>&) override {
        calls.emplace_back("readyToBeDeactivated");
    }
    void alertIsReadyToBeRemovedFromView(const std::shared_ptr<KSAlert>&) override {
        calls.emplace_back("readyToBeRemoved");
    }
    // Leaves no entry, so the expected lists say nothing about wallpaper tunnel updates.
    void alertWantsToForceWallpaperTunnelUpdate(const std::shared_ptr<KSAlert>&) override {}
    bool defaultShouldAutorotateForAlert(const KSAlert*) const override { return false; }
    TKInterfaceOrientation defaultInterfaceOrientationForPresentationOfAlert(const KSAlert*) const override {
        return TKInterfaceOrientation::Portrait;
    }
    TKInterfaceOrientationMask defaultSupportedInterfaceOrientationsForAlert(const KSAlert*) const override {
        return TKInterfaceOrientationMaskPortrait;
    }
    void alertDidChangeFaceContactExpectation(const std::shared_ptr<KSAlert>&, bool) override {
        calls.emplace_back("faceContact");
    }
};

// Removes itself from the alert when told of its deactivation.
class SelfRemovingObserver final : public Object, public KSAlertObserver {
public:
    int deactivations = 0;
    void alertDidDeactivate(const std::shared_ptr<KSAlert>& alert) override {
        ++deactivations;
        // Changes the alert's observers while the alert is still going through them, which is the
        // situation the deactivation test needs. sharedFromThis requires that the observer is
        // owned by a shared pointer.
        alert->removeObserver(sharedFromThis<SelfRemovingObserver>());
    }
};

class CountingObserver final : public Object, public KSAlertObserver {
public:
    int deactivations = 0;
    int bannerChanges = 0;
    void alertDidDeactivate(const std::shared_ptr<KSAlert>&) override { ++deactivations; }
    void alertBannerSuppressionChanged(const std::shared_ptr<KSAlert>&) override { ++bannerChanges; }
};

} // namespace

TEST(KSAlertTests, AFreshAlertSuppressesBannersOccludesAndNeedsAScreen) {
    const auto alert = std::make_shared<KSAlert>();
    EXPECT_TRUE(alert->suppressesBanners());
    EXPECT_TRUE(alert->_isOccluding());
    EXPECT_TRUE(alert->handleMenuButtonTap());
    EXPECT_FALSE(alert->handleLockButtonPressed());
    EXPECT_TRUE(alert->_shouldDismissSwitcherOnActivation());
    // All 64 bits are set, so by default every status bar style override is cancelled.
    EXPECT_EQ(alert->statusBarStyleOverridesToCancel(), ~std::uint64_t{0});
    EXPECT_EQ(alert->effectiveViewController(), alert);
    // No target screen has been set yet, and asking for one throws where a null pointer might be
    // expected.
    EXPECT_THROW(alert->_screen(), InternalInconsistencyException);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves open what follows 0x.
    EXPECT_EQ(alert->reasonForPendingAlerts().rfind("KSFullScreenAlertIsActive-KSAlert-0x", 0), 0U);
}

TEST(KSAlertTests, OrientationEventsFollowTheSupportedOrientationsUntilSet) {
    const auto alert = std::make_shared<KSTestAlert>("A");
    const auto delegate = std::make_shared<RecordingAlertDelegate>();
    alert->setAlertDelegate(delegate);
    // Until a value is set, the answer is worked out from the supported orientations on each call:
    // portrait alone gives false, all of them give true, with no setter called in between.
    alert->orientations = TKInterfaceOrientationMaskPortrait;
    EXPECT_FALSE(alert->orientationChangedEventsEnabled());
    alert->orientations = TKInterfaceOrientationMaskAll;
    EXPECT_TRUE(alert->orientationChangedEventsEnabled());
    // From here on the set value wins, although all orientations are still supported. The second,
    // identical call changes nothing, which is why a single delegate call is expected.
    alert->setOrientationChangedEventsEnabled(false);
    alert->setOrientationChangedEventsEnabled(false);
    EXPECT_FALSE(alert->orientationChangedEventsEnabled());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"orientationEvents"}));
}

TEST(KSAlertTests, TheNotSetFlagMakesNoRecord) {
    const auto alert = std::make_shared<KSAlert>();
    // Writing "not set" to an alert without activation settings must not create a record, so the
    // copy stays null. Reading from the missing record gives the not-set flag, or false as a bool.
    alert->setFlagForActivationSetting(SWSettingFlagNotSet, kKSAppActivationSettingNoAnimate);
    EXPECT_EQ(alert->copyActivationSettings(), nullptr);
    EXPECT_EQ(alert->flagForActivationSetting(kKSAppActivationSettingNoAnimate), SWSettingFlagNotSet);
    EXPECT_FALSE(alert->boolForActivationSetting(kKSAppActivationSettingNoAnimate));
    // With no state setting stored, the style falls back to the class default; storing 7 below
    // replaces it.
    EXPECT_EQ(alert->corvidStatusBarStyle(), KSAlert::kDefaultCorvidStatusBarStyle);

    alert->setObjectForStateSetting(Value(7), kKSStateSettingCorvidStatusBarStyle);
    alert->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertEventOnly);
    alert->setFlagForProcessSetting(SWSettingFlagYes, 1);
    EXPECT_EQ(alert->corvidStatusBarStyle(), 7);
    // The copied display settings take the deactivation flag along but leave out the process flag,
    // though both were set to Yes.
    const auto settings = alert->copyDisplaySettings();
    EXPECT_TRUE(settings->boolForDeactivationSetting(kKSDeactivationSettingAlertEventOnly));
    EXPECT_FALSE(settings->boolForProcessSetting(1));

    // Clearing empties the record but keeps it, so the copy is not null even though the flag now
    // reads as false.
    alert->clearDeactivationSettings();
    EXPECT_NE(alert->copyDeactivationSettings(), nullptr);
    EXPECT_FALSE(alert->boolForDeactivationSetting(kKSDeactivationSettingAlertEventOnly));
}

TEST(KSAlertTests, ARepeatedBackgroundStyleReachesTheDelegateOnceUnlessForced) {
    const auto alert = std::make_shared<KSAlert>();
    const auto delegate = std::make_shared<RecordingAlertDelegate>();
    alert->setAlertDelegate(delegate);
    // The first call changes the style and the second is swallowed as a repeat. Both forced calls
    // get through although the style is still 3, which gives false, true, true.
    alert->setBackgroundStyleWithAnimationFactory(3, nullptr);
    alert->setBackgroundStyleWithAnimationFactory(3, nullptr);
    alert->setBackgroundStyleWithAnimationFactoryForce(3, nullptr, true);
    alert->setBackgroundStyleWithAnimationFactoryForce(3, nullptr, true);
    EXPECT_EQ(delegate->forcedDuringCall, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(alert->wantsCustomBackgroundStyleForAllWallpaperVariants());
    EXPECT_TRUE(alert->wantsCustomBackgroundStyle());
    EXPECT_EQ(alert->customBackgroundStyle(), 3);

    alert->removeBackgroundStyleWithAnimationFactory(nullptr);
    // Only the first removal reaches the delegate, as by now there is no style left to remove.
    // That makes four calls in total.
    alert->removeBackgroundStyleWithAnimationFactory(nullptr);
    EXPECT_EQ(delegate->forcedDuringCall.size(), 4U);
    EXPECT_FALSE(alert->wantsCustomBackgroundStyle());
}

TEST(KSAlertTests, DismissingTellsTheDelegateAtOnceOrThroughTheDisplayView) {
    for (const bool withDisplay : {false, true}) {
        SCOPED_TRACE(withDisplay ? "with a display view" : "without a display view");
        const auto alert = std::make_shared<KSTestAlert>("A");
        const auto delegate = std::make_shared<RecordingAlertDelegate>();
        alert->setAlertDelegate(delegate);
        if (withDisplay) {
            // Setting the display also links the view back to the alert, and dismissal then takes
            // its way through that view.
            alert->setDisplay(alert->alertDisplayViewWithSize({10, 10}));
            EXPECT_EQ(alert->display()->alert(), alert);
        }
        alert->dismissAlert();
        // The delegate hears the same two calls in the same order on both routes, so it need not
        // know whether the alert has a view.
        EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willDismiss", "readyToBeDeactivated"}));
        EXPECT_TRUE(alert->_requestedDismissal());
    }
}

TEST(KSAlertTests, SettersReportOnlyChanges) {
    const auto alert = std::make_shared<KSAlert>();
    const auto delegate = std::make_shared<RecordingAlertDelegate>();
    const auto observer = std::make_shared<CountingObserver>();
    alert->setAlertDelegate(delegate);
    alert->addObserver(observer);
    // A null observer is accepted and must not disturb the banner notice sent further down.
    alert->addObserver(nullptr);
    // A new alert occludes and suppresses banners, so the first pass makes real changes and the
    // second repeats them. Each setter may therefore report once.
    for (int repeat = 0; repeat < 2; ++repeat) {
        alert->setOccluding(false);
        alert->setExpectsFaceContact(true);
        alert->setSuppressesBanners(false);
    }
    // Occlusion and face contact go to the delegate, while the banner change goes to the
    // observers.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"occluding", "faceContact"}));
    EXPECT_EQ(observer->bannerChanges, 1);
}

TEST(KSAlertTests, AnObserverThatLeavesDuringDeactivationDoesNotDisturbTheOthers) {
    const auto alert = std::make_shared<KSTestAlert>("A");
    // Without a target screen the alert throws when asked for its screen, so this comes before
    // activation.
    alert->_setTargetScreen(TKScreen::mainScreen());
    const auto leaving = std::make_shared<SelfRemovingObserver>();
    const auto staying = std::make_shared<CountingObserver>();
    // The leaving observer is added first, so its removal would shift the one after it if the
    // alert walked its live list.
    alert->addObserver(leaving);
    alert->addObserver(staying);
    alert->activate();
    alert->deactivate();
    // A second deactivation still notifies whoever is left: the leaving observer stays at 1 and
    // the staying one reaches 2.
    alert->deactivate();
    EXPECT_EQ(leaving->deactivations, 1);
    EXPECT_EQ(staying->deactivations, 2);
    EXPECT_FALSE(alert->_displayLayoutElement()->isActivated());
}

TEST(KSAlertTests, ChangingTheDisplayViewMovesTheAlertAcross) {
    const auto alert = std::make_shared<KSTestAlert>("A");
    const auto first = alert->alertDisplayViewWithSize({10, 10});
    const auto second = alert->alertDisplayViewWithSize({10, 10});
    alert->setDisplay(first);
    // Replacing the view has to undo the old link as well as make the new one, or the first view
    // would go on pointing to an alert that no longer shows it.
    alert->setDisplay(second);
    EXPECT_EQ(first->alert(), nullptr);
    EXPECT_EQ(second->alert(), alert);
    // Clearing drops the link from the view's side too. The test still owns the view, so the link
    // can be checked afterwards.
    alert->clearDisplay();
    EXPECT_EQ(second->alert(), nullptr);
}
