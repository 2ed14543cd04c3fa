/*
 * Offers hand-overs and predictions to the two suggestion services and checks which one the
 * manager picks, what it posts and what feedback goes back to the source. The fixture boots an
 * unlocked phone, opens the clock and records each post; the lock screen tests boot a locked shell
 * of their own, and the test of suggestion kinds needs no shell. An offer is made through a static
 * call, the run loop then runs until idle, and only after that is the winner read. Offers are not
 * tied to a fixture, so a test that leaves one standing ends by offering null.
 */
#include "base/KSShellServices.h"
#include "switcher/KSAppSuggestionManager.h"

#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightController.h"
#include "homescreen/KSUIController.h"
#include "lock/KSEventObserverRegistry.h"
#include "switcher/KSAppSuggestions.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"

#include "augur/AGRPrediction.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSSEventObserver.h"
#include "pellis/PLSBestAppSuggestionManager.h"
#include "telephony/RadlCallCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kMaps = "com.orvane.maps";
const std::string kClock = "com.orvane.clock";
const std::string kCalendar = "com.orvane.calendar";
constexpr std::uint64_t kApplications = 2;

// Hand-overs are compared by identifier and not by application. A test that offers a second one
// therefore passes another identifier, such as A2 after A1, so that it counts as new.
std::shared_ptr<const PLSBestAppSuggestion> handOver(const std::string& bundleIdentifier, std::int64_t type = 0,
                                                     const std::string& identifier = "A1") {
    PLSBestAppSuggestion::Description description;
    description.uniqueIdentifier = identifier;
    description.bundleIdentifier = bundleIdentifier;
    description.originatingDeviceName = "Desk";
    description.type = type;
    return std::make_shared<PLSBestAppSuggestion>(std::move(description));
}

// The uuid decides whether two results are the same, even when their items differ. Tests that send
// several predictions in a row pass R2 and R3 for the later ones; two calls that keep the default
// R1 give equal results.
std::shared_ptr<const AGRPredictionResult> prediction(std::shared_ptr<const AGRItem> item, std::uint64_t reason = 0,
                                                      Value metadata = Value(), const std::string& uuid = "R1") {
    return std::make_shared<AGRPredictionResult>(uuid, reason, std::move(metadata),
                                                 std::vector<AGRPredictionResult::Entry>{{kApplications, std::move(item)}});
}

// The phone past its start-up with the clock open; every suggestion the manager posts is kept.
class KSAppSuggestionManagerTests : public ::testing::Test {
protected:
    // The observer is added before the clock is launched, so a suggestion posted during the launch
    // would be kept as well. The first test relies on there being none when it finds the list
    // empty after opening the switcher.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options()));
        RunLoop::advance(1.1);
        manager = KSShellServices::current().switcher().appSuggestionManager();
        token = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSAppSuggestionManager::kSuggestedAppChangedNotification), nullptr, nullptr,
            [this](const Notification& notification) {
                const Value& info = notification.userInfo();
                // A post without a dictionary is kept as a null entry and not skipped. The list
                // thus has one entry for each post, and a null at its end reads as "no winner".
                posted.push_back(info.isDictionary()
                                     ? info[KSAppSuggestionManager::kNewSuggestedAppKey].objectValueAs<KSBestAppSuggestion>()
                                     : nullptr);
            });
        const auto clock =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kClock);
        ASSERT_TRUE(clock);
        KSTestLaunch(clock);
        RunLoop::advance(10);
    }
    // The callback writes into this fixture, while the notification center is shared and lives on.
    // Without the removal a post in a later test would reach a destroyed object.
    void TearDown() override { NotificationCenter::defaultCenter()->removeObserver(token); }

    // The same call opens a closed switcher and closes an open one, so tests call this in pairs.
    // It returns void because ASSERT_TRUE can only be used in such a function.
    static void toggleSwitcher() {
        ASSERT_TRUE(
            KSShellServices::current().switcher().mainSwitcherViewController()->toggleSwitcherNoninteractively());
        // The transition runs on the run loop; the time given here lets it finish before the
        // caller looks at visibility or at the sources.
        RunLoop::advance(5);
    }

    // Declared first and therefore destroyed last, after the fixture has let go of its
    // suggestions, its token and its manager.
    KSTestShell shell;
    std::shared_ptr<KSAppSuggestionManager> manager;
    std::shared_ptr<Object> token;
    std::vector<std::shared_ptr<KSBestAppSuggestion>> posted;
};

} // namespace

TEST_F(KSAppSuggestionManagerTests, BothSourcesRunWhileTheSwitcherShowsAndAHandOverWins) {
    EXPECT_FALSE(manager->isListeningForPellisSuggestion());
    EXPECT_FALSE(manager->isListeningForAugurCenterSuggestion());
    toggleSwitcher();
    ASSERT_TRUE(KSShellServices::current().switcher().mainSwitcherViewController()->isVisible());
    EXPECT_TRUE(manager->isListeningForPellisSuggestion());
    EXPECT_TRUE(manager->isListeningForAugurCenterSuggestion());
    EXPECT_TRUE(manager->isHandOverUIVisible());
    EXPECT_TRUE(posted.empty()) << "starting a source picks nothing";

    AGRConsumer::predict(prediction(std::make_shared<AGRItem>(kCalendar)));
    PLSBestAppSuggestionManager::offerBestAppSuggestion(handOver(kMaps));
    // Both offers are already waiting when the loop runs, yet each leads to a post of its own. The
    // prediction becomes the winner first, giving the calendar at index 0, and the hand-over then
    // replaces it, giving Maps at index 1.
    RunLoop::runUntilIdle();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0]->bundleIdentifier(), kCalendar);
    // The class tells the two kinds apart: a hand-over is wrapped in KSJXBestAppSuggestion, a
    // prediction in KSAugurAppSuggestion.
    ASSERT_NE(std::dynamic_pointer_cast<KSJXBestAppSuggestion>(posted[1]), nullptr);
    EXPECT_EQ(manager->currentSuggestedApp()->bundleIdentifier(), kMaps);
    // The switcher's banner offers it.
    const auto& content = KSShellServices::current().switcher().mainSwitcherViewController()->contentViewController();
    ASSERT_NE(content, nullptr);
    ASSERT_NE(content->bestAppSuggestion(), nullptr);
    EXPECT_EQ(content->bestAppSuggestion()->bundleIdentifier(), kMaps);

    // A link handed over gives way to the prediction.
    PLSBestAppSuggestionManager::offerBestAppSuggestion(handOver(kMaps, PLSBestAppSuggestion::kTypeOpenURL, "A2"));
    // A2 takes the place of A1 as the hand-over, but an offer that opens a URL ranks below a
    // prediction. The calendar prediction was kept while Maps was winning, so it can win again
    // without being sent a second time.
    RunLoop::runUntilIdle();
    EXPECT_EQ(manager->currentSuggestedApp()->bundleIdentifier(), kCalendar);

    // Closing the switcher stops both sources and also takes back the winner. The manager
    // announces this with an empty post, which is how a listener learns that it must drop the
    // suggestion it shows.
    toggleSwitcher();
    EXPECT_FALSE(manager->isListeningForPellisSuggestion());
    EXPECT_FALSE(manager->isListeningForAugurCenterSuggestion());
    EXPECT_FALSE(manager->isHandOverUIVisible());
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), nullptr) << "the sources stopped: no winner";
    EXPECT_EQ(manager->currentSuggestedApp(), nullptr);
    // Takes back what was offered through the static calls, so that the next test does not start
    // with these offers.
    PLSBestAppSuggestionManager::offerBestAppSuggestion(nullptr);
    AGRConsumer::predict(nullptr);
}

TEST_F(KSAppSuggestionManagerTests, ACallHandedOverIsLeftOutWhileTheTelephonyServiceOffersNone) {
    toggleSwitcher();
    PLSBestAppSuggestionManager::offerBestAppSuggestion(handOver(kMaps));
    RunLoop::runUntilIdle();
    ASSERT_EQ(manager->currentSuggestedApp()->bundleIdentifier(), kMaps);
    // The type keeps its default, so only the activity type can mark this hand-over as a call; the
    // other way, through kTypeCall, is checked with the suggestion kinds. The clock is named so
    // that a call that got through could be told from the Maps hand-over.
    const auto call = [](const std::string& identifier) {
        PLSBestAppSuggestion::Description description;
        description.uniqueIdentifier = identifier;
        description.bundleIdentifier = kClock;
        description.activityType = std::string(RadlCallCenter::kCallHandoffActivityType);
        return std::make_shared<PLSBestAppSuggestion>(std::move(description));
    };
    const auto calls = RadlCallCenter::sharedInstance();
    // While the telephony service shows no call hand-offs, a call is ignored on arrival and does
    // not count as an empty offer. An empty offer would clear the winner, whereas here Maps has to
    // stay.
    calls->setShowsCallHandoffs(false);
    PLSBestAppSuggestionManager::offerBestAppSuggestion(call("C1"));
    RunLoop::runUntilIdle();
    EXPECT_EQ(manager->currentSuggestedApp()->bundleIdentifier(), kMaps) << "the earlier hand-over stays";

    calls->setShowsCallHandoffs(true);
    PLSBestAppSuggestionManager::offerBestAppSuggestion(call("C2"));
    RunLoop::runUntilIdle();
    // Compares the identifier and not the application, since C1 and C2 both name the clock. Only
    // the call offered after the setting was turned on may win.
    ASSERT_EQ(manager->currentSuggestedApp()->uniqueIdentifier(), "C2");
    EXPECT_TRUE(manager->currentSuggestedApp()->isCallPellisSuggestion()) << "its activity type makes it a call";
    toggleSwitcher();
    PLSBestAppSuggestionManager::offerBestAppSuggestion(nullptr);
}

TEST_F(KSAppSuggestionManagerTests, TheSwitcherOffersAHandOverOnlyForAnApplicationOnTheDevice) {
    toggleSwitcher();
    // Read once while the switcher is open and used again after the second offer, so the test also
    // shows that a visible switcher follows the manager's changes.
    const auto& content = KSShellServices::current().switcher().mainSwitcherViewController()->contentViewController();
    ASSERT_NE(content, nullptr);
    // The check for an installed application is made by the switcher and not by the manager. This
    // identifier therefore becomes the current suggestion while the banner stays empty, and code
    // that reads the manager directly must be ready for an application that is not here.
    PLSBestAppSuggestionManager::offerBestAppSuggestion(handOver("com.example.elsewhere"));
    RunLoop::runUntilIdle();
    ASSERT_NE(manager->currentSuggestedApp(), nullptr) << "the manager keeps what the other device offers";
    EXPECT_EQ(content->bestAppSuggestion(), nullptr) << "nothing here could open it";

    PLSBestAppSuggestionManager::offerBestAppSuggestion(handOver(kMaps, 0, "A2"));
    RunLoop::runUntilIdle();
    ASSERT_NE(content->bestAppSuggestion(), nullptr);
    EXPECT_EQ(content->bestAppSuggestion()->bundleIdentifier(), kMaps);
    toggleSwitcher();
    PLSBestAppSuggestionManager::offerBestAppSuggestion(nullptr);
}

TEST_F(KSAppSuggestionManagerTests, APredictionOfAnApplicationWithoutAVisibleIconLeavesTheWinner) {
    toggleSwitcher();
    AGRConsumer::predict(prediction(std::make_shared<AGRItem>(kCalendar)));
    RunLoop::runUntilIdle();
    ASSERT_NE(manager->currentSuggestedApp(), nullptr);
    // Counting the posts is stricter than comparing the winner: a repeated post of the same
    // calendar suggestion would leave the winner as it is but raise the count.
    const std::size_t before = posted.size();
    // The new uuid R2 makes this a different result from R1, so it cannot be passed over merely
    // for being equal to the current one. What rules it out is the application, which has no
    // visible icon.
    AGRConsumer::predict(prediction(std::make_shared<AGRItem>("com.example.not-installed"), 0, Value(), "R2"));
    RunLoop::runUntilIdle();
    EXPECT_EQ(posted.size(), before);
    EXPECT_EQ(manager->currentSuggestedApp()->bundleIdentifier(), kCalendar);
    // A place predicted opens in its application.
    AGRConsumer::predict(prediction(
        std::make_shared<AGRLocationItem>(kMaps, "com.orvane.calendar", "maps://home", "Home"), 1u << 7, Value(), "R3"));
    RunLoop::runUntilIdle();
    // An AGRLocationItem has to become the location kind of suggestion; if the manager wrapped it
    // like a plain item, the cast would give null and the test would stop here.
    const auto place = std::dynamic_pointer_cast<const KSAugurLocationAppSuggestion>(manager->currentSuggestedApp());
    ASSERT_NE(place, nullptr);
    EXPECT_FALSE(place->isEligibleForLockScreen());
    EXPECT_TRUE(place->launchURLRequiresInboxCopy());
    EXPECT_EQ(place->suggestedLocationName(), "Home");
    // Exactly one of the three sources may answer true. With reason 1 << 7 that is source 0.
    EXPECT_TRUE(place->isLocationPredictionFromSource(0));
    EXPECT_FALSE(place->isLocationPredictionFromSource(1));
    EXPECT_FALSE(place->isLocationPredictionFromSource(2));
    toggleSwitcher();
    AGRConsumer::predict(nullptr);
}

// The suggestions are built by hand and never offered, and the switcher stays closed. Feedback
// thus depends only on the suggestion passed in and the source named, not on a current winner or a
// running source.
TEST_F(KSAppSuggestionManagerTests, OpeningOrLeavingASuggestionTellsItsSource) {
    const auto handedOver = std::make_shared<KSJXBestAppSuggestion>(handOver(kMaps));
    manager->noteActivatingForAppSuggestionFromSource(handedOver,
                                                      KSAppSuggestionManager::Source::AppSwitcher);
    manager->noteActivatingForAppSuggestionFromSource(handedOver, KSAppSuggestionManager::Source::LockScreen);
    manager->noteNotActivatingForAppSuggestionFromSource(handedOver,
                                                         KSAppSuggestionManager::Source::LockScreen);
    const auto& feedback = manager->pellisSuggestionManager()->feedback();
    // Three notes give three records in the order of the calls. The two openings differ only in
    // the lowest bit, which is set for the switcher and clear for the lock screen; leaving the
    // suggestion is recorded as cancelled.
    ASSERT_EQ(feedback.size(), 3u);
    EXPECT_EQ(feedback[0].interactionType, 0x20000001u);
    EXPECT_EQ(feedback[1].interactionType, 0x20000000u);
    EXPECT_EQ(feedback[2].kind, PLSBestAppSuggestionManager::Feedback::Kind::Cancelled);

    const auto predicted = std::make_shared<KSAugurAppSuggestion>(std::make_shared<AGRItem>(kCalendar),
                                                                  prediction(std::make_shared<AGRItem>(kCalendar)));
    manager->noteActivatingForAppSuggestionFromSource(predicted, KSAppSuggestionManager::Source::AppSwitcher);
    manager->noteNotActivatingForAppSuggestionFromSource(predicted,
                                                         KSAppSuggestionManager::Source::LockScreen);
    // This provider is a shared instance, and exactly two records are expected in it. The three
    // notes about the hand-over must not have reached it, because the kind of suggestion chooses
    // the service that is told.
    const auto& told = AGRFeedbackProvider::sharedInstance()->feedback();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[0].engaged);
    EXPECT_EQ(told[0].metadata[AGRFeedbackLaunchSourceKey].integerValue(), 8);
    EXPECT_FALSE(told[1].engaged);
    // Feedback about a prediction that was not opened names no item, although the suggestion was
    // made with one. The launch source is still sent: 4 for the lock screen, where the switcher
    // gave 8.
    EXPECT_EQ(told[1].item, nullptr);
    EXPECT_EQ(told[1].metadata[AGRFeedbackLaunchSourceKey].integerValue(), 4);
}

// The older lock screen's slide-up reaches the same manager through the switcher's group, and what it says
// counts as said from the lock screen.
TEST_F(KSAppSuggestionManagerTests, TheLockScreensFeedbackReachesTheManagerAsFromTheLockScreen) {
    const auto feedback = KSShellServices::current().switcher().lockScreenSuggestionFeedback();
    // The switcher's group hands out the manager itself under a narrower interface. The cast
    // converts the manager to that base, so the pointers can be compared and a separate object in
    // between would be noticed.
    ASSERT_EQ(feedback.get(), static_cast<KSLockScreenSuggestionFeedback*>(manager.get()));
    const auto handedOver = std::make_shared<KSJXBestAppSuggestion>(handOver(kMaps));
    // These two calls take no source, so the manager has to add the lock screen itself. The
    // records must match those of a direct note that names Source::LockScreen.
    feedback->lockScreenIsActivatingSuggestion(handedOver);
    feedback->lockScreenIsNotActivatingSuggestion(handedOver);
    const auto& told = manager->pellisSuggestionManager()->feedback();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].interactionType, 0x20000000u) << "opened from the lock screen, not from the switcher";
    EXPECT_EQ(told[1].kind, PLSBestAppSuggestionManager::Feedback::Kind::Cancelled);
}

TEST(KSAppSuggestionKindsTests, ReasonBitsAndDetailsSayWhyAnApplicationIsPredicted) {
    // The rows below fill these fields by position. A flag inserted in the middle shifts the
    // meaning of the values after it in each row.
    struct Case {
        std::uint64_t reason;
        bool headphones, bluetooth, bluetoothAudio, roadlink, firstWake, location;
    };
    // The bits are not independent. Reason 1 alone means headphones and 2 alone Bluetooth, but 3
    // means Bluetooth and Bluetooth audio and no longer headphones. Bits 4, 10 and 11 each make
    // the suggestion location-based. Reason 0 sets none of the flags, yet the suggestion is still
    // a prediction made on this device.
    const Case cases[] = {
        {1, true, false, false, false, false, false},
        {1u << 1, false, true, false, false, false, false},
        {0b11, false, true, true, false, false, false},
        {1u << 2, false, false, false, true, false, false},
        {1u << 5, false, false, false, false, true, false},
        {1u << 4, false, false, false, false, false, true},
        {1u << 10, false, false, false, false, false, true},
        {1u << 11, false, false, false, false, false, true},
        {0, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const KSAugurAppSuggestion suggestion(std::make_shared<AGRItem>(kMaps),
                                              prediction(std::make_shared<AGRItem>(kMaps), c.reason));
        EXPECT_EQ(suggestion.isHeadphonesPrediction(), c.headphones);
        EXPECT_EQ(suggestion.isBluetoothPrediction(), c.bluetooth);
        EXPECT_EQ(suggestion.isBluetoothAudioPrediction(), c.bluetoothAudio);
        EXPECT_EQ(suggestion.isRoadlinkPrediction(), c.roadlink);
        EXPECT_EQ(suggestion.isFirstWakePrediction(), c.firstWake);
        EXPECT_EQ(suggestion.isLocationBasedSuggestion(), c.location);
        EXPECT_TRUE(suggestion.isPrediction());
        EXPECT_TRUE(suggestion.isLocallyGeneratedSuggestion());
    }
    // The reason is 0, so only the metadata can decide. The helper serves the check for work as
    // well as the one for home.
    const auto atHome = [](Value metadata) {
        return KSAugurAppSuggestion(std::make_shared<AGRItem>(kMaps),
                                    prediction(std::make_shared<AGRItem>(kMaps), 0, std::move(metadata)));
    };
    // Home is stored as 0, so a missing key must not be read as the number 0. Otherwise a
    // prediction without metadata would count as an arrival at home.
    EXPECT_FALSE(atHome(Value()).isArrivedAtHomePrediction());
    EXPECT_TRUE(atHome(Value{{std::string(AGRReasonMetadataLocationOfInterestTypeKey), 0}}).isArrivedAtHomePrediction());
    EXPECT_TRUE(atHome(Value{{std::string(AGRReasonMetadataLocationOfInterestTypeKey), 1}}).isArrivedAtWorkPrediction());
    // Two predictions are the same when their results are; a hand-over by its identifier.
    const KSAugurAppSuggestion first(std::make_shared<AGRItem>(kMaps), prediction(std::make_shared<AGRItem>(kMaps)));
    // Another application, but again the default uuid R1, so the two count as equal.
    const KSAugurAppSuggestion again(std::make_shared<AGRItem>(kClock), prediction(std::make_shared<AGRItem>(kClock)));
    EXPECT_TRUE(first.isEqual(again));
    const KSJXBestAppSuggestion call(handOver(kMaps, PLSBestAppSuggestion::kTypeCall));
    EXPECT_TRUE(call.isCallPellisSuggestion());
    EXPECT_FALSE(call.isLocallyGeneratedSuggestion());
    EXPECT_FALSE(call.isEqual(first));
    // Hand-overs come from another device and are normally not local, as the call above shows. The
    // location-based type is the exception.
    EXPECT_TRUE(KSJXBestAppSuggestion(handOver(kMaps, PLSBestAppSuggestion::kTypeLocationBased)).isLocallyGeneratedSuggestion());
}

TEST(KSAppSuggestionLockScreenTests, OnTheLitLockScreenPredictionsComeFirstAndHandOversAfterTheOwnersFirstTouch) {
    // The fixture is of no use here, since its phone is already unlocked with an application open.
    // The sources are now governed by the backlight and the owner's touches, not by the switcher.
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withoutUnlocking()));
    RunLoop::advance(1.1);
    const auto manager = KSShellServices::current().switcher().appSuggestionManager();
    const auto center = NotificationCenter::defaultCenter();
    // Posts only the notification and does not ask the backlight controller to light the screen.
    // The manager has to go by the source given in the user info.
    const auto undim = [&](std::int64_t source) {
        center->post(std::string(KSBacklightWillTurnOnWhileUILockedNotification), nullptr,
                     Value{{std::string(KSBacklightChangeSourceKey), source}});
    };
    // The screen lit at launch counted as the owner's; it goes dark first.
    center->post(std::string(KSBacklightFadeFinishedNotification));
    // Lit by something else (a notification, say): predictions only, until the owner acts.
    undim(1);
    EXPECT_TRUE(manager->isScreenOnAndLookingForEvent());
    EXPECT_TRUE(manager->isListeningForAugurCenterSuggestion());
    EXPECT_FALSE(manager->isListeningForPellisSuggestion());
    center->post(std::string(KSUserEventOccurredNotification));
    EXPECT_FALSE(manager->isScreenOnAndLookingForEvent());
    // The expected value is read from the controller, because the posted notifications need not
    // agree with its own idea of the screen. After the touch the hand-over source may run only if
    // the controller says the screen is on.
    EXPECT_EQ(manager->isListeningForPellisSuggestion(),
              KSShellServices::current().backlight().backlightController()->screenIsOn());
    // Dimmed: nothing runs.
    center->post(std::string(KSBacklightFadeFinishedNotification));
    EXPECT_FALSE(manager->isListeningForAugurCenterSuggestion());
    EXPECT_FALSE(manager->isListeningForPellisSuggestion());
    // Lit by the owner (the lock button): both at once; no source named: nothing changes.
    undim(2);
    EXPECT_TRUE(manager->isScreenOnDueToUserEvent());
    EXPECT_TRUE(manager->isListeningForPellisSuggestion());
    EXPECT_TRUE(manager->isListeningForAugurCenterSuggestion());
    center->post(std::string(KSBacklightFadeFinishedNotification));
    // The fade just before has stopped both sources, so a notification without user info must
    // leave them stopped. Had they still been running, "nothing changes" could not be told from a
    // start.
    center->post(std::string(KSBacklightWillTurnOnWhileUILockedNotification));
    EXPECT_FALSE(manager->isListeningForAugurCenterSuggestion());
}

TEST(KSAppSuggestionLockScreenTests, ALockScreenUpAtLaunchCountsAsLitByTheOwner) {
    // No time is advanced and no notification is posted after the boot, so the state checked below
    // can come only from the launch.
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withoutUnlocking()));
    // Asked for the first time only now: the launch already told it.
    const auto manager = KSShellServices::current().switcher().appSuggestionManager();
    EXPECT_TRUE(manager->isScreenOnDueToUserEvent());
    EXPECT_TRUE(manager->isListeningForPellisSuggestion());
    EXPECT_TRUE(manager->isListeningForAugurCenterSuggestion());
}
