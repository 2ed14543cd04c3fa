/*
 * Builds application records from small profiles and checks what they answer about displays,
 * scenes, the volume display, entitlements, launch settings and activation counts. Records come
 * from record(), or from KSApplication::withApplicationInfo where a test needs a particular
 * subclass. Most tests question the record directly. Those that expect an announcement first set
 * up a PostedNotifications for that record, then make the call and count what was collected.
 */
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationActivationAssertion.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationTestApi.h"
#include "applications/KSCameraApplication.h"
#include "applications/tests/KSApplicationRecordTesting.h"
#include "core/Kestrine.h"
#include "workspace/KSWorkspaceApplication.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSMutableSceneSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using KSApplicationRecordTesting::PostedNotifications;
using KSApplicationRecordTesting::info;
using KSApplicationRecordTesting::profile;
using KSApplicationRecordTesting::record;

// Name and bounds are the same for each display, so two answers can differ only because of the
// type or the pid.
std::shared_ptr<WKSDisplay> display(WKSDisplayType type, std::int32_t pid = 0) {
    return std::make_shared<WKSDisplay>(type, "display", Rect::make(0, 0, 320, 568), pid);
}

// A record that counts how often it was activated and deactivated.
class CountingApplication final : public KSApplication {
public:
    using KSApplication::KSApplication;
    // Counts calls of the hook, not assertions: two assertions held together still leave this at
    // 1.
    int activations = 0;
    int deactivations = 0;

protected:
    // The base class is not called, so in these tests an activation changes the counter and
    // nothing else.
    void activate() override { ++activations; }
    void deactivate() override { ++deactivations; }
};

// Type 0 gives the bare bundle identifier, the one _isMainSceneID accepts. Other types append " -
// " and the type's name, so the car scene of com.example.notes is "com.example.notes - Car".
TEST(KSApplicationDisplays, ScenesOnOtherDisplaysAreNamedAfterTheDisplayType) {
    const auto application = record(profile("com.example.notes"));
    EXPECT_EQ(KSApplicationTestApi::sceneIdentifierForDisplayType(*application, 0), "com.example.notes");
    EXPECT_EQ(application->scenes().carSceneID(), "com.example.notes - Car");
    EXPECT_EQ(application->scenes().sceneIdentifierForDisplay(display(WKSDisplayType::External)),
              "com.example.notes - External");
    EXPECT_TRUE(application->scenes()._isMainSceneID("com.example.notes"));
    EXPECT_TRUE(application->scenes()._isCarSceneID("com.example.notes - Car"));
    EXPECT_FALSE(application->scenes()._isCarSceneID("com.example.notes"));
    // Asking for the car scene's identifier does not create the scene, so the pointer is still
    // null after the lookups above.
    EXPECT_EQ(application->scenes().carScene(), nullptr);

    // A number that matches no display type throws instead of yielding a made-up name. A null
    // display throws as well, whereas canAccessDisplay simply answers false for null.
    EXPECT_THROW(KSApplicationTestApi::sceneIdentifierForDisplayType(*application, 42),
                 InternalInconsistencyException);
    EXPECT_THROW(application->scenes().sceneIdentifierForDisplay(nullptr), InternalInconsistencyException);
}

TEST(KSApplicationDisplays, OnlyTheMainAndExternalDisplaysAdmitEveryApplication) {
    const auto application = record(profile("com.example.notes"));
    EXPECT_TRUE(application->scenes().canAccessDisplay(display(WKSDisplayType::Main)));
    EXPECT_TRUE(application->scenes().canAccessDisplay(display(WKSDisplayType::External)));
    // Without a process (pid -1) a process-owned display is refused, even one that names no process.
    EXPECT_FALSE(application->scenes().canAccessDisplay(display(WKSDisplayType::ProcessOwned, 0)));
    // The display's pid equals the record's own -1 here, so comparing the two pids alone would
    // admit it. Access has to depend on there being a process too.
    EXPECT_FALSE(application->scenes().canAccessDisplay(display(WKSDisplayType::ProcessOwned, -1)));
    EXPECT_FALSE(application->scenes().canAccessDisplay(display(WKSDisplayType::Music)));
    EXPECT_FALSE(application->scenes().canAccessDisplay(display(WKSDisplayType::MediaOutput)));
    EXPECT_FALSE(application->scenes().canAccessDisplay(display(WKSDisplayType::Car)));
    EXPECT_FALSE(application->scenes().canAccessDisplay(nullptr));
}

// The steps build on each other on one record: nothing turned off, one category off, that category
// on again, then everything off. Reordering them changes what the later checks mean.
TEST(KSApplicationDisplays, TheVolumeDisplayCanBeTurnedOffPerCategoryOrForAll) {
    const auto application = record(profile("com.example.notes"));
    EXPECT_TRUE(application->showSystemVolumeHUDForCategory("Audio/Video"));

    application->setSystemVolumeHUDEnabledForCategory(false, "Audio/Video");
    EXPECT_FALSE(application->showSystemVolumeHUDForCategory("Audio/Video"));
    EXPECT_TRUE(application->showSystemVolumeHUDForCategory("Ringtone"));
    // This removes the only category that was turned off. The record must then show all categories
    // again and not keep an empty set, because an empty set stands for everything being off.
    application->setSystemVolumeHUDEnabledForCategory(true, "Audio/Video");
    EXPECT_TRUE(application->showSystemVolumeHUDForCategory("Audio/Video"));

    // No category: every category, including those never named.
    application->setSystemVolumeHUDEnabledForCategory(false, "");
    EXPECT_FALSE(application->showSystemVolumeHUDForCategory("Audio/Video"));
    EXPECT_FALSE(application->showSystemVolumeHUDForCategory("Ringtone"));
    // Enabling one category of an empty set removes nothing: the set is dropped and all show.
    application->setSystemVolumeHUDEnabledForCategory(true, "Ringtone");
    // Only Ringtone was enabled, yet Audio/Video shows as well: after turning everything off, a
    // single category cannot be turned on alone.
    EXPECT_TRUE(application->showSystemVolumeHUDForCategory("Audio/Video"));
}

// The entitlement counts only as a boolean true. The string "YES" is present but of the wrong
// kind, and is treated like a missing entitlement.
TEST(KSApplicationDisplays, TheNotificationCentreIsKeptAwayOnlyByATrueEntitlement) {
    EXPECT_FALSE(record(profile("com.example.notes"))->suppressesNotificationCenter());
    EXPECT_TRUE(record(profile("com.example.kiosk", 2, {},
                               {{"com.orvane.kestrine.disallowNotificationCenter", Value(true)}}))
                    ->suppressesNotificationCenter());
    EXPECT_FALSE(record(profile("com.example.text", 2, {},
                                {{"com.orvane.kestrine.disallowNotificationCenter", Value("YES")}}))
                     ->suppressesNotificationCenter());
    EXPECT_FALSE(record(profile("com.example.notes"))->suppressesBanners());
    EXPECT_TRUE(record(profile("com.example.notes"))->allowsEventOnlySuspension());
}

TEST(KSApplicationDisplays, ReachabilityIsSupportedUntilTheApplicationSaysOtherwise) {
    const auto application = record(profile("com.example.notes"));
    EXPECT_TRUE(application->isReachabilitySupported());
    application->setReachabilitySupported(false);
    EXPECT_FALSE(application->isReachabilitySupported());
    application->setReachabilitySupported(true);
    EXPECT_TRUE(application->isReachabilitySupported());
}

TEST(KSApplicationDisplays, OpeningAURLIsAnnouncedWithTheURLAndTheApplication) {
    const auto application = record(profile("com.example.notes"));
    // The collector has to exist before noteDidOpenURL is called, or the notification would go by
    // uncounted.
    PostedNotifications opened(KSApplicationURLDidOpenNotification, application);
    application->noteDidOpenURL("notes://today");
    // Stops the test on a wrong count, since front() on an empty list below would be undefined
    // behaviour.
    ASSERT_EQ(opened.posted().size(), 1u);
    const Value& userInfo = opened.posted().front().userInfo();
    EXPECT_EQ(userInfo[kKSNotificationKeyApplicationURL].stringValue(""), "notes://today");
    EXPECT_EQ(userInfo[kKSNotificationKeyDisplayIdentifier].stringValue(""), "com.example.notes");
}

TEST(KSApplicationDisplays, TheMainSceneStartsWithTheApplicationsStatusBarAndBackground) {
    const auto application = record(profile("com.example.notes"));
    WKSMutableSceneSettings settings;
    // The orientation is set explicitly to show that it is carried from the scene settings into
    // the client settings, and that the status bar's hidden state is asked for that same
    // orientation.
    settings.setInterfaceOrientation(TKInterfaceOrientation::LandscapeLeft);
    const auto clientSettings = application->scenes().mainSceneInitialClientSettingsWithSettings(settings);
    ASSERT_TRUE(clientSettings);
    EXPECT_EQ(clientSettings->interfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(clientSettings->proximityDetectionModes(), 1u);
    // Compared with the record's own answers and not with constants, so the test checks that the
    // values are passed on, whatever the defaults are.
    EXPECT_EQ(clientSettings->defaultStatusBarStyle(), application->statusBar().defaultStatusBarStyle());
    EXPECT_EQ(clientSettings->statusBarHidden(),
              application->statusBar().statusBarHiddenForOrientation(static_cast<std::int64_t>(TKInterfaceOrientation::LandscapeLeft)));
    EXPECT_EQ(clientSettings->compatibilityMode(), application->classic().classicMode());
    EXPECT_EQ(clientSettings->defaultPNGExpirationTime(), 0);
}

TEST(KSApplicationDisplays, TheWatchdogAddsNothingForAnOrdinaryApplication) {
    EXPECT_EQ(record(profile("com.example.notes"))->watchdogExtension(), 0.0);
}

TEST(KSCameraApplication, TheCameraComesOnScreenLiveAtOnce) {
    const auto camera = KSApplication::withApplicationInfo<KSCameraApplication>(info(profile("com.orvane.camera", 1)));
    const auto notes = record(profile("com.example.notes"));
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->shouldLaunchWithLiveContentASAP());
    EXPECT_FALSE(notes->shouldLaunchWithLiveContentASAP());
    // The same answer is checked a second time as an activation setting, which shows that the
    // workspace entity made from the record takes it over.
    EXPECT_TRUE(KSWorkspaceApplication::entityForApplication(camera)->boolForActivationSetting(
        kKSAppActivationSettingAnimateLiveContentASAP));
    EXPECT_FALSE(KSWorkspaceApplication::entityForApplication(notes)->boolForActivationSetting(
        kKSAppActivationSettingAnimateLiveContentASAP));
}

// The count follows the assertions' lifetimes. Two constructions take it from 0 to 2 with one
// activate(), at the first; two releases take it back to 0 with one deactivate(), at the last.
TEST(KSApplicationActivationAssertion, TheFirstAssertionActivatesAndTheLastReleasedDeactivates) {
    const auto application =
        std::dynamic_pointer_cast<CountingApplication>(KSApplication::withApplicationInfo<CountingApplication>(
            info(profile("com.example.notes"))));
    ASSERT_TRUE(application);

    // Held by unique_ptr so that the test chooses the moment of each release with reset().
    auto first = std::make_unique<KSApplicationActivationAssertion>(application, "first");
    auto second = std::make_unique<KSApplicationActivationAssertion>(application, "second");
    EXPECT_EQ(application->activations, 1);
    EXPECT_EQ(application->_activationCount(), 2);
    EXPECT_EQ(second->application(), application);
    second->setName("renamed");
    EXPECT_EQ(second->name(), "renamed");

    first.reset();
    EXPECT_EQ(application->deactivations, 0);
    second.reset();
    EXPECT_EQ(application->deactivations, 1);
    EXPECT_EQ(application->_activationCount(), 0);
}

TEST(KSApplicationActivationAssertion, ACountBelowZeroIsAProgrammingError) {
    const auto application = record(profile("com.example.notes"));
    // A new record's count is 0, so this would make it -1. It throws and does not clamp to zero,
    // which exposes an unbalanced release.
    EXPECT_THROW(application->bumpActivationCountBy(-1), InternalInconsistencyException);
    // The constructor throws, so no assertion object comes into being and no destructor runs that
    // could lower a count.
    EXPECT_THROW(KSApplicationActivationAssertion(nullptr, "none"), InternalInconsistencyException);
}

// Marking a user application stores the mark and announces the change. For a system application,
// made here with type 1, the call is accepted without error but leaves no mark.
TEST(KSApplicationNewlyInstalled, TheMarkIsKeptForUserApplicationsOnly) {
    const auto user = record(profile("com.example.notes"));
    EXPECT_FALSE(KSApplicationTestApi::isNewlyInstalled(*user));
    PostedNotifications changed(KSLeafIconDataSourceDidChangeNotification, user);
    user->markNewlyInstalled();
    user->markNewlyInstalled();
    EXPECT_TRUE(KSApplicationTestApi::isNewlyInstalled(*user));
    // Two calls but one notification: marking an application that already has the mark announces
    // nothing.
    EXPECT_EQ(changed.posted().size(), 1u);
    // Read again from the store by a new record.
    EXPECT_TRUE(KSApplicationTestApi::isNewlyInstalled(*record(profile("com.example.notes"))));

    const auto system = record(profile("com.orvane.weather", 1));
    system->markNewlyInstalled();
    EXPECT_FALSE(KSApplicationTestApi::isNewlyInstalled(*system));
}

} // namespace
