#include "ServicesCallerFixture.h"

#include "base/KSDateTimeController.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "statusbar/KSMediaController.h"
#include "wallpaper/KSWallpaperController.h"

#include "testsupport/KSTestShell.h"

#include "kestrineservices/KSSReplyFrame.h"

#include "quillary/QuillaryService.h"
#include "toolkit/TKMotionEffects.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"

#include "dispatch/DeadNameSource.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Calendar.h"
#include "foundation/DistributedNotificationCenter.h"
#include "foundation/LogCapture.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace servicestest;
using E = KSSMessageEncoding;

class KSShellStateRequestsTests : public KSServicesCallerTests {
protected:
    // The property list a data reply carries; null for empty data.
    Value listFrom(Caller caller, std::string_view name, const std::vector<KSSMessageValue>& arguments) {
        const auto decoded = KSSReplyFrame::decode(reply(caller, name, arguments), {E::Data});
        EXPECT_TRUE(decoded) << name;
        const Bytes& bytes = std::get<Bytes>(decoded->values.at(0));
        return bytes.empty() ? Value() : PropertyList::read(bytes).value;
    }
};

TEST_F(KSShellStateRequestsTests, AccessoryProtocolsAreTheApplicationsDeclaredOnes) {
    struct Case {
        std::string identifier;
        Value protocols;
    };
    // None declared: an empty array; no such application: empty data.
    const std::vector<Case> cases{
        {"com.example.maps", Value::array({Value("com.example.dock"), Value("com.example.radio")})},
        {"com.example.notes", Value::array({})},
        {"com.example.absent", Value()},
        {"\xff\xfe", Value()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listFrom(Caller::Daemon, "_KSXXGetExternalAccessoryProtocolsForDisplayIdentifier", {c.identifier}),
                  c.protocols)
            << c.identifier;
    }
    EXPECT_EQ(listFrom(Caller::Daemon, "_KSXXGetDisplayIdentifiersForExternalAccessoryProtocols",
                       {std::string("com.example.radio")}),
              Value::array({Value("com.example.maps")}));
    EXPECT_EQ(listFrom(Caller::Daemon, "_KSXXGetDisplayIdentifiersForExternalAccessoryProtocols",
                       {std::string("com.example.none")}),
              Value::array({}));
}

TEST_F(KSShellStateRequestsTests, AnEntitledProcessMarksAnApplicationConnectedToAnAccessory) {
    holdEntitlement("com.orvane.kestrine.appusingexternalaccessory");
    const pid_t pid = static_cast<pid_t>(_tokens.at(Caller::BackgroundApplication)[5]);
    EXPECT_EQ(send(Caller::NamedEntitlement, "_KSXXSetAppIsConnectedToEA", {std::int32_t(pid), std::uint8_t(1)}),
              KSSReturnSuccess);
    EXPECT_TRUE(WKProcessManager::sharedInstance()->applicationProcessForPID(pid)->isConnectedToExternalAccessory());
    // A pid of no application process changes nothing and is answered.
    EXPECT_EQ(send(Caller::NamedEntitlement, "_KSXXSetAppIsConnectedToEA", {std::int32_t(4242), std::uint8_t(1)}),
              KSSReturnSuccess);
}

TEST_F(KSShellStateRequestsTests, TheMediaVolumeIsHeldToItsRangeAndNoNumberIsRefused) {
    const auto volumeAfter = [&](float requested) {
        const std::int32_t code = send(Caller::Daemon, "_KSXXSetMediaVolume", {requested});
        RunLoop::advance(KSMediaController::kVolumeCommitDelay * 2);
        const auto decoded = KSSReplyFrame::decode(reply(Caller::Daemon, "_KSXXGetMediaVolume", {}), {E::Float});
        return std::pair(code, std::get<float>(decoded->values.at(0)));
    };
    EXPECT_EQ(volumeAfter(0.3F), std::pair(KSSReturnSuccess, 0.3F));
    EXPECT_EQ(volumeAfter(7.0F), std::pair(KSSReturnSuccess, 1.0F));
    EXPECT_EQ(volumeAfter(-2.0F), std::pair(KSSReturnSuccess, 0.0F));
    EXPECT_EQ(volumeAfter(0.6F).second, 0.6F);
    EXPECT_EQ(volumeAfter(std::numeric_limits<float>::quiet_NaN()), std::pair(KSSReturnRefused, 0.6F));
    EXPECT_EQ(volumeAfter(std::numeric_limits<float>::infinity()), std::pair(KSSReturnRefused, 0.6F));
}

TEST_F(KSShellStateRequestsTests, NothingIsPlayingAndNothingIsUp) {
    const auto text = KSSReplyFrame::decode(reply(Caller::Daemon, "_KSXXGetNowPlayingAppBundleIdentifier", {}), {E::String});
    EXPECT_EQ(text->returnCode, KSSReturnSuccess);
    EXPECT_EQ(std::get<std::string>(text->values.at(0)), "");
    for (const std::string_view name :
         {"_KSXXIsShowingLockScreenMediaControls", "_KSXXIsControlCenterVisible", "_KSXXHasAlerts"}) {
        const auto flag = KSSReplyFrame::decode(reply(Caller::BackgroundApplication, name, {}), {E::UInt8});
        EXPECT_EQ(std::get<std::uint8_t>(flag->values.at(0)), 0) << name;
    }
}

TEST_F(KSShellStateRequestsTests, TheDisplayedDateIsOverriddenOnlyByADateOfTheForm) {
    holdEntitlement("com.orvane.kestrine.overrideDisplayedDate");
    const auto controller = KSShellServices::current().base().dateTimeController();
    DateComponents components;
    components.year = 2030;
    components.month = 4;
    components.day = 30;
    components.hour = 9;
    components.minute = 41;
    components.second = 5;
    const Date expected = *Calendar::currentCalendar().dateFromComponents(components);

    EXPECT_EQ(send(Caller::NamedEntitlement, "_KSXXOverrideDisplayedDate", {std::string("2030-04-30 09:41:05")}),
              KSSReturnSuccess);
    EXPECT_EQ(controller->currentDate(), expected);
    // Each of these removes the override again.
    for (const std::string text : {"", "2030-04-31 09:41:05", "2030/04/30 09:41:05", "2030-04-30 24:00:00",
                                   "2030-04-30 09:41:05 extra", "\xff"}) {
        EXPECT_EQ(send(Caller::NamedEntitlement, "_KSXXOverrideDisplayedDate", {std::string("2030-04-30 09:41:05")}),
                  KSSReturnSuccess);
        EXPECT_EQ(send(Caller::NamedEntitlement, "_KSXXOverrideDisplayedDate", {text}), KSSReturnSuccess) << text;
        EXPECT_NE(controller->currentDate(), expected) << text;
    }
}

TEST_F(KSShellStateRequestsTests, AFetchIntervalThatIsNegativeOrNoNumberIsRefused) {
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXSetMinimumBackgroundFetchInterval", {900.0}), KSSReturnSuccess);
    for (const double interval : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXSetMinimumBackgroundFetchInterval", {interval}),
                  KSSReturnRefused)
            << interval;
    }
    RunLoop::runUntilIdle();
    EXPECT_EQ(QuillaryService::sharedInstance()->minimumDelayForBundle("com.example.maps"), 900.0);
}

TEST_F(KSShellStateRequestsTests, ASheetThatNeedsAnApplicationInFrontIsNotPresentedWithoutOne) {
    EXPECT_EQ(send(Caller::SystemApplication, "_KSXXPresentSheetView",
                   {std::string("panel"), std::uint8_t(1), std::uint8_t(0)}),
              1);
    EXPECT_EQ(send(Caller::SystemApplication, "_KSXXPresentSheetView",
                   {std::string("\xff"), std::uint8_t(0), std::uint8_t(0)}),
              1);
    EXPECT_EQ(send(Caller::ForegroundApplication, "_KSXXPresentSheetView",
                   {std::string("panel"), std::uint8_t(0), std::uint8_t(0)}),
              KSSReturnRefused);
}

TEST_F(KSShellStateRequestsTests, TheWallpaperAnimationStaysSuspendedUntilItsLastHolderEnds) {
    holdEntitlement("com.orvane.kestrine.wallpaperAnimationSuspension");
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    const auto suspend = [&](std::uint32_t port) {
        return send(Caller::NamedEntitlement, "_KSXXAddWallpaperAnimationSuspensionAssertion",
                    {std::string("recording"), KSSMessagePort{port}});
    };
    const std::uint32_t first = SendRights::insert();
    const std::uint32_t second = SendRights::insert();
    EXPECT_EQ(suspend(first), KSSReturnSuccess);
    EXPECT_EQ(suspend(second), KSSReturnSuccess);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(wallpaper->isWallpaperAnimationSuspended());
    EXPECT_TRUE(TKMotionEffects::sharedInstance()->isSuspended());

    SendRights::noteDead(first);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(wallpaper->isWallpaperAnimationSuspended()) << "the other holder keeps it";
    SendRights::noteDead(second);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(wallpaper->isWallpaperAnimationSuspended());
    EXPECT_FALSE(TKMotionEffects::sharedInstance()->isSuspended());
    EXPECT_FALSE(SendRights::isValid(first));
    EXPECT_FALSE(SendRights::isValid(second));

    // A reason that is no text is refused, and the right let go.
    const std::uint32_t third = SendRights::insert();
    EXPECT_EQ(send(Caller::NamedEntitlement, "_KSXXAddWallpaperAnimationSuspensionAssertion",
                   {std::string("\xff"), KSSMessagePort{third}}),
              KSSReturnRefused);
    EXPECT_FALSE(SendRights::isValid(third));
}

TEST_F(KSShellStateRequestsTests, AnApplicationThatIsNotInFrontSetsNoSuppressionContexts) {
    const auto maps = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.example.maps");
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXSetAlertSuppressionContexts",
                   {iconStateData(Value::array({Value("driving")}))}),
              KSSReturnRefused);
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXSetAlertSuppressionContexts", {Bytes{}}), KSSReturnRefused);
    EXPECT_FALSE(maps->shouldSuppressAlertForSuppressionContextsSectionIdentifier({"driving"}, "com.example.maps"));
}

TEST_F(KSShellStateRequestsTests, OnlySystemApplicationsAndEntitledProcessesEnableLockScreenPlugins) {
    const Bytes info = iconStateData(Value{{"reason", Value("test")}});
    const std::vector<KSSMessageValue> arguments{std::uint8_t(1), std::string("TestPlugin"), info};
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXEnableLockScreenBundle", arguments), KSSReturnRefused);
    EXPECT_EQ(send(Caller::Daemon, "_KSXXEnableLockScreenBundle", arguments), KSSReturnRefused);
    EXPECT_EQ(send(Caller::SystemApplication, "_KSXXEnableLockScreenBundle", arguments), KSSReturnSuccess);
    holdEntitlement("com.orvane.kestrine.activateawayviewplugins");
    EXPECT_EQ(send(Caller::NamedEntitlement, "_KSXXEnableLockScreenBundle", arguments), KSSReturnSuccess);
    // Data that is no dictionary, or no property list at all, is no user info, and no name does nothing.
    for (const Bytes& data : {iconStateData(Value::array({Value(1)})), Bytes{1, 2, 3}, Bytes{}}) {
        EXPECT_EQ(send(Caller::NamedEntitlement, "_KSXXEnableLockScreenBundle",
                       {std::uint8_t(0), std::string("TestPlugin"), data}),
                  KSSReturnSuccess);
    }
    EXPECT_EQ(send(Caller::NamedEntitlement, "_KSXXEnableLockScreenBundle", {std::uint8_t(1), std::string(), info}),
              KSSReturnSuccess);
}

TEST_F(KSShellStateRequestsTests, AnApplicationCountsItsModalAlertsAndNeverBelowZero) {
    const auto maps = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.example.maps");
    for (const std::string_view name :
         {"_KSXXIncrementModalAlertCount", "_KSXXIncrementModalAlertCount", "_KSXXDecrementModalAlertCount"}) {
        EXPECT_EQ(send(Caller::BackgroundApplication, name, {}), KSSReturnSuccess);
    }
    EXPECT_EQ(maps->modalAlertCount(), 1);
    EXPECT_EQ(send(Caller::Daemon, "_KSXXIncrementModalAlertCount", {}), KSSReturnSuccess);
    EXPECT_EQ(maps->modalAlertCount(), 1);
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXDecrementModalAlertCount", {}), KSSReturnSuccess);
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXDecrementModalAlertCount", {}), KSSReturnSuccess);
    EXPECT_EQ(maps->modalAlertCount(), 0);
}

TEST_F(KSShellStateRequestsTests, ADrawingFenceIsLetGoWhoeverSendsIt) {
    for (const Caller caller : {Caller::ForegroundApplication, Caller::Daemon}) {
        const std::uint32_t fence = SendRights::insert();
        EXPECT_EQ(send(caller, "_KSXXSynchronizeDrawing", {KSSMessagePort{fence}}), KSSReturnSuccess);
        EXPECT_FALSE(SendRights::isValid(fence)) << nameOf(caller);
    }
    EXPECT_EQ(send(Caller::ForegroundApplication, "_KSXXSynchronizeDrawing", {KSSMessagePort{SendRights::kDeadName}}),
              KSSReturnSuccess);
}

TEST_F(KSShellStateRequestsTests, AnApplicationReportsAndReadsItsOwnNetworkUse) {
    const auto usage = [&](Caller caller) {
        const auto background = KSSReplyFrame::decode(reply(caller, "_KSXXGetNetworkUsage", {}), {E::UInt8});
        const auto networks =
            KSSReplyFrame::decode(reply(caller, "_KSXXGetNetworkUsageForDisplayIdentifier", {}), {E::UInt8, E::UInt8});
        return std::tuple(std::get<std::uint8_t>(background->values.at(0)), std::get<std::uint8_t>(networks->values.at(0)),
                          std::get<std::uint8_t>(networks->values.at(1)));
    };
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXSetNetworkUsage", {std::uint8_t(1), std::uint8_t(1)}),
              KSSReturnSuccess);
    EXPECT_EQ(usage(Caller::BackgroundApplication), std::tuple(0, 1, 2));
    // false without background networking leaves the count alone: one true then sets it.
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXSetUsesBackgroundNetwork", {std::uint8_t(0)}), KSSReturnSuccess);
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXSetUsesBackgroundNetwork", {std::uint8_t(1)}), KSSReturnSuccess);
    EXPECT_EQ(usage(Caller::BackgroundApplication), std::tuple(8, 1, 2));
    EXPECT_EQ(usage(Caller::ForegroundApplication), std::tuple(0, 0, 0));
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXSetUsesBackgroundNetwork", {std::uint8_t(0)}), KSSReturnSuccess);
    EXPECT_EQ(usage(Caller::BackgroundApplication), std::tuple(0, 1, 2));
}

TEST_F(KSShellStateRequestsTests, AWiFiApplicationAskingBeforeItsLaunchIsLeftAlone) {
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXSetNetworkUsage", {std::uint8_t(0), std::uint8_t(1)}),
              KSSReturnSuccess);
    // Counted from here: the record announces the change of its use itself.
    int posted = 0;
    const auto observer = std::make_shared<Object>();
    NotificationCenter::defaultCenter()->addObserver(observer, "KSApplicationNetworkFlagsChangedNotification", nullptr,
                                                     [&](const Notification&) { ++posted; });
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXCheckNetworkForLaunch", {std::uint8_t(1)}), KSSReturnSuccess);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXCheckNetworkForLaunch", {std::uint8_t(0)}), KSSReturnSuccess);
    EXPECT_EQ(send(Caller::ForegroundApplication, "_KSXXCheckNetworkForLaunch", {std::uint8_t(1)}), KSSReturnSuccess);
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(send(Caller::Daemon, "_KSXXCheckNetworkForLaunch", {std::uint8_t(0)}), KSSReturnSuccess);
    EXPECT_EQ(posted, 2);
}

TEST_F(KSShellStateRequestsTests, ARemoteAlertPostsOnlyNoticesUnderItsCallersOwnName) {
    holdEntitlement("com.orvane.kestrine.activateRemoteAlert");
    const auto present = [&](const Value& options, const std::string& activated, const std::string& deactivated) {
        const Bytes data = options.isNull() ? Bytes{} : iconStateData(options);
        return send(Caller::NamedEntitlement, "_KSXXPresentRemoteAlert",
                    {std::string("com.example.alert"), data, activated, deactivated});
    };
    struct Case {
        std::string activated;
        std::string deactivated;
        std::int32_t code;
    };
    // The holder's bundle identifier is com.example.holder.
    const std::vector<Case> cases{
        {"com.example.holder.alertShown", "com.example.holder.alertGone", KSSReturnSuccess},
        {"KSSUINullNotificationName", "KSSUINullNotificationName", KSSReturnSuccess},
        {"", "", KSSReturnSuccess},
        {"com.orvane.kestrine.lockstate", "", KSSReturnRefused},
        {"", "com.example.holderSpoof.gone", KSSReturnRefused},
        {"com.example.other.shown", "com.example.holder.alertGone", KSSReturnRefused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(present(Value(), c.activated, c.deactivated), c.code) << c.activated << " / " << c.deactivated;
    }
    // The car display takes the car entitlement, which the holder lacks.
    EXPECT_EQ(present(Value{{"carDisplay", Value(true)}}, "", ""), KSSReturnRefused);
    holdEntitlement("com.orvane.kestrine.corvid.activateRemoteAlert");
    EXPECT_EQ(present(Value{{"carDisplay", Value(true)}}, "", ""), KSSReturnSuccess);
    EXPECT_EQ(present(Value(), "", ""), KSSReturnRefused);
}

// Other processes hear of the alert by the names the caller gave, each with
// its state under its own key; an alert no process serves reports both with
// NO.
TEST(KSRemoteAlertRequestsTests, TheAlertsNoticesCarryTheirStateUnderTheirOwnKeys) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    RunLoop::runUntilIdle();
    SWProcessTable::Process holder;
    holder.bundleIdentifier = "com.example.holder";
    holder.processName = "tool";
    holder.entitlements = Value{{"com.orvane.kestrine.activateRemoteAlert", Value(true)}};
    SWProcessTable::sharedInstance()->addProcessWithPID(7001, holder);
    std::vector<std::string> heard;
    const auto center = DistributedNotificationCenter::sharedInstance();
    std::vector<int> observers;
    for (const char* name : {"com.example.holder.alertShown", "com.example.holder.alertGone"}) {
        observers.push_back(center->addObserver(name, "", DispatchQueue::main(),
                                                [&heard](const DistributedNotification& notification) {
                                                    EXPECT_TRUE(notification.object.empty());
                                                    heard.push_back(notification.name + " " +
                                                                    notification.userInfo.description());
                                                }));
    }
    const Bytes options = iconStateData(Value{{"viewControllerClass", Value("ExampleAlertViewController")}});
    const auto reply = serveRequest(SWAuditToken::tokenForPID(7001)->auditToken(), "_KSXXPresentRemoteAlert",
                                    {std::string("com.example.alert"), options,
                                     std::string("com.example.holder.alertShown"),
                                     std::string("com.example.holder.alertGone")});
    EXPECT_EQ(KSSReplyFrame::decode(reply, {})->returnCode, KSSReturnSuccess);
    RunLoop::advance(3);
    RunLoop::runUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "com.example.holder.alertShown " + Value{{"activated", Value(false)}}.description(),
                         "com.example.holder.alertGone " + Value{{"deactivated", Value(false)}}.description()}));
    for (const int observer : observers) {
        center->removeObserver(observer);
    }
}

TEST(KSLockRequestsTests, LockingTheDeviceRevokesAuthenticationOnlyWhenAsked) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withPasscode("1234")));
    RunLoop::runUntilIdle();
    SWProcessTable::Process daemon;
    daemon.processName = "tool";
    SWProcessTable::sharedInstance()->addProcessWithPID(7003, daemon);
    const auto token = SWAuditToken::tokenForPID(7003)->auditToken();
    const auto code = [&](std::string_view name, const std::vector<KSSMessageValue>& arguments) {
        return KSSReplyFrame::decode(serveRequest(token, name, arguments), {})->returnCode;
    };
    const auto locked = [&] {
        const auto decoded = KSSReplyFrame::decode(serveRequest(token, "_KSXXIsDeviceLockedOrLockedOut", {}),
                                                   {E::UInt8, E::UInt8});
        return std::pair(std::get<std::uint8_t>(decoded->values.at(0)), std::get<std::uint8_t>(decoded->values.at(1)));
    };
    ASSERT_EQ(locked(), std::pair(std::uint8_t(0), std::uint8_t(0)));

    // Authenticated already: the lock manager settles the request at once.
    EXPECT_EQ(code("_KSXXApplicationRequestedDeviceUnlock", {std::uint8_t(1)}), KSSReturnRefused);

    const auto logs = LogCapture::begin();
    const std::string revoked = "KSS External Client (pid: 7003) - LockDeviceAndFeatures";
    EXPECT_EQ(code("_KSXXLockDeviceAndFeatures", {std::uint8_t(0), std::uint8_t(0)}), KSSReturnSuccess);
    RunLoop::advance(1);
    EXPECT_EQ(locked().first, 1);
    EXPECT_TRUE(logs->recordsContaining(revoked).empty()) << "no revoke was asked for";

    shell.turnOnScreenAndUnlock();
    ASSERT_EQ(locked(), std::pair(std::uint8_t(0), std::uint8_t(0)));
    EXPECT_EQ(code("_KSXXLockDeviceAndFeatures", {std::uint8_t(1), std::uint8_t(0)}), KSSReturnSuccess);
    RunLoop::advance(1);
    EXPECT_EQ(locked(), std::pair(std::uint8_t(1), std::uint8_t(1)));
    EXPECT_EQ(logs->recordsContaining(revoked).size(), 1U);
    LogCapture::end();

    // The lock button's request locks even when it asks for no revoke.
    shell.turnOnScreenAndUnlock();
    EXPECT_EQ(code("_KSXXLockDevice", {std::uint8_t(0)}), KSSReturnSuccess);
    RunLoop::advance(1);
    EXPECT_EQ(locked().first, 1);
}

} // namespace
