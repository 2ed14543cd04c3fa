/*
 * Drives the shell through its control channel one text line at a time, and checks both the reply
 * and what the command did to the services behind it. A command has finished when shell.run
 * answers, and the virtual clock has moved by the time it took, so clock readings add up within a
 * test. The wire form of a reply puts body lines behind "| " and ends with an "ok" or "error"
 * line, while text() is the message of that last line alone. Service state carries over from one
 * command to the next, so the order of lines matters.
 */
#include "RecentLogSink.h"
#include "StandInShellTest.h"
#include "commands/KeyCommands.h"

#include "backlight/KSHUDController.h"
#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSSwitchHUDs.h"
#include "base/KSShellServices.h"

#include "audio/AudioSystemController.h"
#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHIDKeyboard.h"
#include "rearward/RWSHIDUsage.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSOrientationService.h"
#include "rearward/RWSProximitySensor.h"
#include "rearward/RWSTouchInjector.h"

#include "simulator/SimulatedNowPlaying.h"
#include "simulator/SimulatedPowerSource.h"
#include "simulator/SimulatedThermalSensor.h"

#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrineui/KSUIRingerSwitch.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"

#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessManager.h"

#include "toolkit/TKTextField.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKWindow.h"

#include "graphics/TKColor.h"
#include "graphics/TKImage.h"

#include "harness/TestEnvironment.h"

#include "sillwork/SWStateCapture.h"

#include "tidings/TDObserver.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/SystemNotificationCenter.h"

#include <gmock/gmock.h>
#include "roadlink/RLCarDevice.h"
#include "telephony/RadlCallCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The lines the stand-in application logs for the keys it gets, in order.
std::vector<std::string> keysReceived() {
    std::vector<std::string> keys;
    for (const LogRecord& record :
         TestEnvironment::logs().recordsContaining("The stand-in application got the key")) {
        // Cuts the record down to its tail, such as "page 0xc usage 0x40 down from source 0". The
        // phrase searched for has no "page" in it, so the first hit is where the key's description
        // starts.
        keys.push_back(record.message.substr(record.message.find("page")));
    }
    return keys;
}

class ControlCommandsTests : public StandInShellTest {};

} // namespace

TEST_F(ControlCommandsTests, AdvanceRunsWhatFallsDueOnTheWay) {
    // Starts at a time the clock does not show, so a timer that did not run cannot pass for one
    // that did.
    TimeInterval firedAt = -1;
    // The timer reads the clock as it fires. 1.0 means the clock stopped at the due time on its
    // way; a jump straight to the end would have given 2.5.
    DispatchQueue::main()->after(1.0, [&] { firedAt = TestEnvironment::clock().mediaTime(); });
    EXPECT_EQ(shell.run("advance 2.5").wireText(), "ok clock at 2.500 s\n");
    EXPECT_DOUBLE_EQ(firedAt, 1.0);
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), 2.5);
    // Zero is a legal distance: the clock stays where it is and the reply still reports it.
    EXPECT_EQ(shell.run("advance 0").wireText(), "ok clock at 2.500 s\n");
}

TEST_F(ControlCommandsTests, CommandsThatTakeNoTimeLeaveTheClockAlone) {
    // The phone's downloads have progress steps waiting on the clock.
    ASSERT_FALSE(WKApplicationLibrary::sharedInstance()->allPlaceholders().empty());
    // Both commands answer without waiting, so the queue has no reason to move the clock on to the
    // progress steps, and exactly 0 must remain.
    EXPECT_TRUE(shell.run("remove com.example.weatherly").isOk());
    EXPECT_TRUE(shell.run("dump processes").isOk());
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), 0);
}

TEST_F(ControlCommandsTests, APressReachesTheApplicationThenItsRelease) {
    EXPECT_EQ(shell.run("press home").wireText(), "ok pressed home\n");
    // A press without --duration holds the button for 0.1 s, and the command ends with the
    // release.
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), 0.1);
    EXPECT_EQ(keysReceived(), (std::vector<std::string>{"page 0xc usage 0x40 down from source 0",
                                                        "page 0xc usage 0x40 up from source 0"}));

    EXPECT_EQ(shell.run("press volume-up --clicks 2 --duration 0.2").wireText(),
              "ok pressed volume-up 2 times\n");
    // The first 0.1 is the home press already made. Then come a hold of 0.2, a gap of 0.1 and a
    // second hold of 0.2, which makes 0.6 s; no gap follows the last click.
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), 0.1 + 0.2 + 0.1 + 0.2);
    // Two events from home, plus a down and an up for each of two clicks: 2 + 2 * 2 = 6.
    EXPECT_EQ(keysReceived().size(), 6u);
    EXPECT_EQ(keysReceived().back(), "page 0xc usage 0xe9 up from source 0");
}

TEST_F(ControlCommandsTests, HoldAndReleaseAreRefusedOutOfTurn) {
    EXPECT_EQ(shell.run("release lock").wireText(), "error the lock button is not down (hold it first)\n");
    EXPECT_EQ(shell.run("hold lock").wireText(), "ok holding lock\n");
    EXPECT_TRUE(RWSHIDEventServer::sharedInstance()->isKeyDown(0x0C, 0x30));
    EXPECT_EQ(shell.run("hold lock").wireText(), "error the lock button is already down (release it first)\n");
    // A press begins with a down of its own, so it needs the button to be up just as hold does.
    EXPECT_EQ(shell.run("press lock").wireText(), "error the lock button is already down (release it first)\n");
    EXPECT_EQ(shell.run("release lock").wireText(), "ok released lock\n");
    // Three of the five lines were refused, and none of them may have sent a key: only the
    // accepted hold and release show.
    EXPECT_EQ(keysReceived(), (std::vector<std::string>{"page 0xc usage 0x30 down from source 0",
                                                        "page 0xc usage 0x30 up from source 0"}));
}

TEST_F(ControlCommandsTests, RingerSwitch) {
    // This is accepted only because the switch starts in the on position. Asking for the position
    // it already has is an error, as the repeat below shows.
    EXPECT_EQ(shell.run("ringer off").wireText(), "ok ringer off\n");
    EXPECT_EQ(RWSHIDServicesGetRingerSwitchState(), 0);
    EXPECT_EQ(shell.run("ringer off").wireText(), "error the ringer switch is off already\n");
    EXPECT_EQ(shell.run("ringer on").wireText(), "ok ringer on\n");
    EXPECT_EQ(RWSHIDServicesGetRingerSwitchState(), 1);
}

TEST_F(ControlCommandsTests, TheRotationLockFollowsTheSideSwitchWithItsHUD) {
    const auto manager = KSShellServices::current().backlight().orientationLockManager();
    EXPECT_EQ(shell.run("rotation-lock on").wireText(), "ok rotation locked\n");
    EXPECT_TRUE(manager->isUserLocked());
    // The cast gives null both when no HUD is up and when the one showing is of another kind, so
    // the assertion has to come before any use of `hud`.
    const auto hud = std::dynamic_pointer_cast<KSRotationLockHUDView>(
        KSShellServices::current().backlight().hudController()->visibleHUDView());
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->isLocked());
    EXPECT_EQ(shell.run("rotation-lock on").wireText(), "error the rotation is locked already\n");
    EXPECT_EQ(shell.run("rotation-lock off").wireText(), "ok rotation unlocked\n");
    EXPECT_FALSE(manager->isUserLocked());
    // `hud` is still the view fetched after locking, so this checks that the same view is updated
    // in place.
    EXPECT_FALSE(hud->isLocked()) << "the HUD still up shows the new state";
}

TEST_F(ControlCommandsTests, TheUserChoosesWhatTheSideSwitchDoes) {
    // The setting starts out as the ringer, so the first command has to change it and the second
    // has to bring it back.
    EXPECT_FALSE(KSUIUseHIDRingerAsOrientationLock());
    EXPECT_EQ(shell.run("side-switch rotation-lock").wireText(), "ok side switch locks the rotation\n");
    EXPECT_TRUE(KSUIUseHIDRingerAsOrientationLock());
    EXPECT_EQ(shell.run("side-switch ringer").wireText(), "ok side switch silences the ringer\n");
    EXPECT_FALSE(KSUIUseHIDRingerAsOrientationLock());
}

TEST_F(ControlCommandsTests, AVolumeLimitHoldsTheMediaVolumeUntilLifted) {
    const auto audio = AudioSystemController::sharedInstance();
    EXPECT_EQ(shell.run("volume-limit 0.75").wireText(), "ok media volume limited to 0.75\n");
    EXPECT_TRUE(audio->isEUDevice());
    // 0.75 has an exact binary form, so the limit read from the text can be compared for equality
    // here.
    EXPECT_EQ(audio->EUVolumeLimit(), std::optional<float>(0.75F));
    EXPECT_TRUE(audio->isEUVolumeLimitEnforced());
    // 1 lifts the limit instead of storing a limit of 1: the optional becomes empty and
    // enforcement ends. At the other end, 0 is refused.
    EXPECT_EQ(shell.run("volume-limit 1").wireText(), "ok media volume not limited\n");
    EXPECT_FALSE(audio->EUVolumeLimit().has_value());
    EXPECT_FALSE(audio->isEUVolumeLimitEnforced());
    EXPECT_FALSE(shell.run("volume-limit 0").isOk());
}

TEST_F(ControlCommandsTests, FingersTakeTheirTimeAndAreRecorded) {
    EXPECT_EQ(shell.run("touch 100 200").wireText(), "ok touched {100, 200}\n");
    // Without --duration the finger goes down and lifts at the same clock time.
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), 0);
    EXPECT_TRUE(shell.run("touch 100 200 --duration 0.5").isOk());
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), 0.5);
    EXPECT_EQ(shell.run("swipe 10 300 300 300").wireText(), "ok swiped from {10, 300} to {300, 300}\n");
    // The swipe has a default length of 0.3 s: 0.5 + 0.3 = 0.8. The pinch then adds the full
    // second it is given, which makes 1.8.
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), 0.8);
    EXPECT_EQ(shell.run("pinch 180 300 50 150 --duration 1").wireText(),
              "ok pinched at {180, 300} from 50 to 150 points apart\n");
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), 1.8);
    EXPECT_FALSE(RWSHistory::sharedInstance()->recordsWithPrefix("touch").empty());
    // Held, moved and rested before it lifts.
    EXPECT_EQ(shell.run("drag 100 200 300 400 --hold 0.5 --rest 0.25").wireText(),
              "ok dragged from {100, 200} to {300, 400}\n");
    // The hold of 0.5 s, a default move of 0.5 s and the rest of 0.25 s add 1.25 s to 1.8.
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), 3.05);
    EXPECT_TRUE(shell.run("drag 10 20 30 40").isOk());
    // The rest before lifting is zero by default, so the drag takes 1 + 0.5 s: 3.05 + 1.5 = 4.55.
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), 4.55) << "a second's hold and half a second's move";
}

TEST_F(ControlCommandsTests, RotateAndProximity) {
    EXPECT_EQ(shell.run("rotate landscape-left").wireText(), "ok device LandscapeLeft\n");
    EXPECT_EQ(RWSOrientationService::sharedInstance()->currentDeviceOrientation(),
              RWSDeviceOrientation::LandscapeLeft);
    EXPECT_EQ(shell.run("rotate face-up").wireText(), "ok device FaceUp\n");
    // Face-up is a flat position, so it replaces the current orientation but not the last non-flat
    // one, which the service keeps beside it.
    EXPECT_EQ(RWSOrientationService::sharedInstance()->nonFlatDeviceOrientation(),
              RWSDeviceOrientation::LandscapeLeft);

    EXPECT_EQ(shell.run("proximity near").wireText(), "ok proximity near\n");
    EXPECT_TRUE(RWSProximitySensor::sharedInstance()->isObjectWithinProximity());
    EXPECT_EQ(shell.run("proximity far").wireText(), "ok proximity far\n");
    EXPECT_FALSE(RWSProximitySensor::sharedInstance()->isObjectWithinProximity());
}

TEST_F(ControlCommandsTests, TheThermalMonitorsPressureAndItsWarning) {
    EXPECT_EQ(shell.run("thermal 85").wireText(), "ok thermal pressure 85\n");
    EXPECT_EQ(SimulatedThermalSensor::sharedInstance()->state().level, 85);
    const auto center = SystemNotificationCenter::sharedInstance();
    EXPECT_EQ(shell.run("thermal 50 --warning show").wireText(), "ok thermal pressure 50, warning asked for\n");
    // The warning travels as the state of a system notification, 1 to ask for the alert and 0 to
    // take it back. The option sets it in the same command that reports the pressure.
    EXPECT_EQ(center->getState(ThermalSensor::kWarningAlertName), 1U);
    EXPECT_EQ(shell.run("thermal 10 --warning hide").wireText(), "ok thermal pressure 10, warning taken back\n");
    EXPECT_EQ(center->getState(ThermalSensor::kWarningAlertName), 0U);
    EXPECT_FALSE(shell.run("thermal 500").isOk());
}

TEST_F(ControlCommandsTests, TheBrightnessKeysReportOnTheConsumerPage) {
    const auto server = RWSHIDEventServer::sharedInstance();
    EXPECT_EQ(shell.run("key brightness-up --hold").wireText(), "ok holding brightness-up\n");
    // Hold and release are separate commands, so the key must stay down in the event server
    // between them. The page is part of the lookup: the same key filed under the keyboard page
    // would not be found here.
    EXPECT_TRUE(server->isKeyDown(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBrightnessUp));
    EXPECT_EQ(shell.run("key brightness-up --release").wireText(), "ok released brightness-up\n");
    EXPECT_FALSE(server->isKeyDown(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBrightnessUp));
}

TEST_F(ControlCommandsTests, TypeSendsTheKeyOfEachCharacterToTheFieldThatEdits) {
    const auto standIn = std::dynamic_pointer_cast<StandInApplication>(WKSystemApp::sharedApplication());
    ASSERT_NE(standIn, nullptr);
    const auto field = std::make_shared<TKTextField>(Rect::make(20, 300, 200, 30));
    standIn->window()->addSubview(field);
    // The command names no field: the typed keys go to whatever is editing, so the field has to
    // become first responder before the first key.
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(shell.run("type \"Hi there, 42!\"").wireText(), "ok typed 13 characters\n");
    EXPECT_EQ(field->text(), "Hi there, 42!");
    // The capital H and the closing exclamation mark need shift, so this checks that typing has
    // let go of it again at the end.
    EXPECT_FALSE(RWSHIDEventServer::sharedInstance()->isKeyDown(kRWSHIDPageKeyboard,
                                                                 RWSHIDKeyboardKeyNamed("shift")->usage));

    struct Case {
        std::string line;
        std::string error;
    };
    // A text is judged as a whole before a key is sent: the second case fails on its last letter,
    // yet the field's text at the end shows that not even the c was typed. A character that prints
    // is quoted in the error, while the tab is named by its code point. The last case is one
    // character over the limit.
    const std::vector<Case> refused = {
        {"type \"\"", "TEXT must be a word"},
        {"type caf\u00e9", "no key of the keyboard types \"\u00e9\""},
        {"type \"a\tb\"", "no key of the keyboard types U+0009"},
        {"type " + std::string(KeyCommands::kLongestTypedText + 1, 'a'), "one type sends at most 1000"},
    };
    for (const Case& c : refused) {
        const ControlReply reply = shell.run(c.line);
        // Failure messages show only the first 20 characters, as one of the lines is more than a
        // thousand long.
        EXPECT_EQ(reply.status(), ControlReply::Status::UsageError) << c.line.substr(0, 20);
        EXPECT_THAT(reply.wireText(), ::testing::HasSubstr(c.error)) << c.line.substr(0, 20);
    }
    // A shift key held by an earlier command would alter what the typed keys produce, so the
    // command refuses to type until it is released.
    ASSERT_TRUE(shell.run("key shift --hold").isOk());
    EXPECT_EQ(shell.run("type a").wireText(), "error the key shift is down (release it first)\n");
    ASSERT_TRUE(shell.run("key shift --release").isOk());
    EXPECT_EQ(field->text(), "Hi there, 42!") << "a refused text types nothing";
}

TEST_F(ControlCommandsTests, BatteryAndExternalPower) {
    EXPECT_EQ(shell.run("battery 40").wireText(), "ok battery at 40%, not charging, on battery\n");
    // Charging without external power is refused as a whole, and no power state is recorded for
    // it, as the count of six below shows.
    EXPECT_EQ(shell.run("battery 40 --charging").wireText(),
              "error the battery charges only on external power\n");
    // --charging holds for this one command, while the charger it plugs in stays: the next line,
    // without options, reports "not charging" but still external power.
    EXPECT_EQ(shell.run("battery 41 --charging --plugged").wireText(),
              "ok battery at 41%, charging, on external power\n");
    // Without --plugged or --unplugged the charger stays as it is.
    EXPECT_EQ(shell.run("battery 100").wireText(), "ok battery at 100%, not charging, on external power\n");
    EXPECT_EQ(shell.run("battery 20 --unplugged").wireText(),
              "ok battery at 20%, not charging, on battery\n");
    // The power command keeps the level of 20 and moves the other two values together: plugging in
    // starts the charging, unplugging ends it.
    EXPECT_EQ(shell.run("power plugged").wireText(), "ok battery at 20%, charging, on external power\n");
    EXPECT_EQ(shell.run("power unplugged").wireText(), "ok battery at 20%, not charging, on battery\n");
    EXPECT_EQ(SimulatedPowerSource::sharedInstance()->state(), (PowerState{20, false, false}));
    // Four battery lines and two power lines were accepted, which makes six records; the refused
    // line left none.
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("powerSource").size(), 6u);

    ControlReply both = shell.run("battery 50 --plugged --unplugged");
    EXPECT_EQ(both.status(), ControlReply::Status::UsageError);
    // text() is the bare message, without the "error " in front and the line end that wireText()
    // adds. A usage error carries the command's syntax after its message.
    EXPECT_EQ(both.text(), "battery: --plugged and --unplugged go one at a time (usage: battery PERCENT "
                           "[--charging] [--plugged] [--unplugged])");
}

TEST_F(ControlCommandsTests, ApplicationsAreInstalledAndRemoved) {
    std::shared_ptr<WKApplicationLibrary> library = WKApplicationLibrary::sharedInstance();
    EXPECT_EQ(shell.run("install com.example.weatherly").wireText(),
              "error com.example.weatherly is already installed\n");
    EXPECT_EQ(shell.run("remove com.example.weatherly").wireText(), "ok removed com.example.weatherly\n");
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier("com.example.weatherly"), nullptr);
    EXPECT_EQ(shell.run("remove com.example.weatherly").wireText(),
              "error com.example.weatherly is not installed\n");
    // The device profile still describes the application after its removal, so it can be installed
    // again. com.example.nothing, below, is not in the profile and cannot.
    EXPECT_EQ(shell.run("install com.example.weatherly").wireText(), "ok installed com.example.weatherly\n");
    EXPECT_NE(library->installedApplicationWithBundleIdentifier("com.example.weatherly"), nullptr);

    EXPECT_EQ(shell.run("install com.example.nothing").wireText(),
              "error the device profile of the device has no application com.example.nothing\n");
    // Here ".." is judged as the name of an embedded profile, while "missing/profile" is taken as
    // a path under the test's home folder. Only the start of that second error is compared, which
    // leaves the reason after the colon open.
    EXPECT_EQ(shell.run("install com.example.nothing ..").wireText(),
              "error \"..\" is not the name of an embedded device profile\n");
    EXPECT_TRUE(
        shell.run("install com.example.nothing missing/profile")
            .text()
            .starts_with("cannot read the device profile " + TestEnvironment::home() + "/missing/profile: "));
}

TEST_F(ControlCommandsTests, NowPlayingNamesARunningApplicationOrNone) {
    // Being installed is not enough: the service records the player by its pid, and without a
    // process there is none.
    EXPECT_EQ(shell.run("now-playing com.example.weatherly").wireText(), "error com.example.weatherly is not running\n");
    std::shared_ptr<WKApplicationProcess> process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
            "com.example.weatherly", nullptr);
    ASSERT_TRUE(process && process->launch());
    // Gives the launch a second of run-loop time, so that the application is running when the
    // command looks for it.
    RunLoop::advance(1);
    EXPECT_EQ(shell.run("now-playing com.example.weatherly --paused").wireText(), "ok com.example.weatherly paused\n");
    const auto service = SimulatedNowPlaying::sharedInstance();
    EXPECT_EQ(service->state().applicationPID, process->pid());
    EXPECT_FALSE(service->state().applicationIsPlaying);
    // Each command replaces the track information as a whole. This one leaves the fields at their
    // defaults, and the next fills in the artist alone.
    EXPECT_TRUE(service->state().info == NowPlayingInfo{}) << "no track named";
    EXPECT_EQ(shell.run("now-playing com.example.weatherly --artist \"The Quiet Tides\"").wireText(),
              "ok com.example.weatherly playing\n");
    EXPECT_TRUE(service->state().info == (NowPlayingInfo{.artist = "The Quiet Tides"})) << "the title is not named";
    EXPECT_EQ(shell.run("now-playing none").wireText(), "ok nothing plays\n");
    // A pid of 0 means that nothing plays; `none` is a word of the command's own, not an
    // application to look up.
    EXPECT_EQ(service->state().applicationPID, 0);
}

TEST_F(ControlCommandsTests, CrashEndsARunningApplication) {
    std::shared_ptr<WKApplicationProcess> process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
            "com.example.weatherly", nullptr);
    ASSERT_TRUE(process && process->launch());
    RunLoop::advance(1);
    ASSERT_TRUE(process->isRunning());

    // The reply is compared with its pid, so another launch ahead of this one in the test could
    // change the number expected here.
    EXPECT_EQ(shell.run("crash com.example.weatherly").wireText(),
              "ok crashed com.example.weatherly (pid 100)\n");
    EXPECT_FALSE(process->isRunning());
    EXPECT_EQ(shell.run("crash com.example.weatherly").wireText(),
              "error com.example.weatherly is not running\n");
    // The shell is a running process too, so it gets a refusal of its own and is not reported as
    // "not running".
    EXPECT_EQ(shell.run("crash com.orvane.kestrine").wireText(),
              "error the shell's own process is not crashed through the control channel\n");
}

TEST_F(ControlCommandsTests, ACallRingsIsAnsweredAndEnds) {
    const auto calls = RadlCallCenter::sharedInstance();
    // `reply` holds just the start of an expected answer, because usage errors go on with the
    // syntax of the command. The last number has 33 digits, one more than the 32 allowed.
    const struct {
        const char* line;
        const char* reply;
    } refusals[] = {
        {"call answer", "error no call is ringing\n"},
        {"call end", "error there is no call\n"},
        {"call incoming", "error call: call incoming needs the NUMBER the call comes from"},
        {"call answer 5550123", "error call: call answer takes no NUMBER"},
        {"call incoming 555;rm", "error call: NUMBER is digits, +, -, * and # (at most 32), not \"555;rm\""},
        {"call incoming 123456789012345678901234567890123", "error call: NUMBER is digits"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.line);
        const std::string reply = shell.run(refusal.line).wireText();
        EXPECT_TRUE(reply.starts_with(refusal.reply)) << reply;
    }
    // A refused line must leave no call behind, or the count of one below would not hold.
    EXPECT_TRUE(calls->currentCalls().empty());

    EXPECT_EQ(shell.run("call incoming +1-555-0123").wireText(), "ok call from +1-555-0123 ringing\n");
    // displayedCall() is dereferenced next, so the test stops here if no call came in.
    ASSERT_EQ(calls->currentCallCount(), 1u);
    EXPECT_EQ(calls->displayedCall()->status, RadlCallStatus::Ringing);
    EXPECT_EQ(shell.run("call answer").wireText(), "ok call with +1-555-0123 active\n");
    EXPECT_EQ(calls->displayedCall()->status, RadlCallStatus::Active);
    EXPECT_EQ(shell.run("call end").wireText(), "ok call with +1-555-0123 ended\n");
    EXPECT_TRUE(calls->currentCalls().empty());
}

TEST_F(ControlCommandsTests, TheCarDisplayComesAndGoes) {
    EXPECT_EQ(shell.run("detach car").wireText(), "error no car display is attached\n");
    EXPECT_EQ(shell.run("attach car --width 1024 --height 600").wireText(),
              "ok attached car display car-1 (1024 x 600 points)\n");
    // The main display and the car's make two.
    ASSERT_EQ(WKDisplayManager::sharedInstance()->displays().size(), 2u);
    EXPECT_EQ(shell.run("attach car").wireText(), "error a car display is already attached (car-1)\n");
    EXPECT_EQ(shell.run("detach car").wireText(), "ok detached car display car-1\n");
    // Numbers rise with each display attached and are not used again after a detach. The refused
    // attach took none, hence car-2 and not car-3. Without --width and --height the size is 800 x
    // 480.
    EXPECT_EQ(shell.run("attach car").wireText(), "ok attached car display car-2 (800 x 480 points)\n");
}

TEST_F(ControlCommandsTests, TheExternalDisplayComesChangesModeAndGoes) {
    EXPECT_EQ(shell.run("detach external").wireText(), "error no external display is attached\n");
    EXPECT_EQ(shell.run("mode-change external").wireText(), "error no external display is attached\n");
    EXPECT_EQ(shell.run("screenshot /tmp/x.png --display external").wireText(),
              "error no external display is attached\n");
    // The misplaced option fails the whole attach: no car display comes of this line, or the
    // attach further down would be refused as a second one.
    EXPECT_EQ(shell.run("attach car --kind music").wireText(),
              "error --kind names the kind of an external display, not of the car's\n");
    EXPECT_EQ(shell.run("attach external --kind music --width 640 --height 360").wireText(),
              "ok attached external display display-1 (640 x 360 points, the music display)\n");
    // A newly attached display stands at the end of the list, so back() is the one just made.
    const auto display = WKDisplayManager::sharedInstance()->displays().back();
    EXPECT_EQ(display->type(), WKSDisplayType::Music);
    EXPECT_EQ(shell.run("attach external").wireText(), "error an external display is already attached (display-1)\n");
    // The car and the external display are limited to one each, not to one between them, and are
    // numbered apart: after car-1 the next external display is still display-2.
    ASSERT_TRUE(shell.run("attach car").isOk()) << "a car beside it";
    EXPECT_EQ(shell.run("mode-change external").wireText(), "ok changed the mode of external display display-1\n");
    EXPECT_EQ(shell.run("detach external").wireText(), "ok detached external display display-1\n");
    // With the external display gone, the car's is last in the list, which shows that the right
    // one of the two was removed.
    EXPECT_EQ(WKDisplayManager::sharedInstance()->carDisplay(), WKDisplayManager::sharedInstance()->displays().back());
    EXPECT_EQ(shell.run("attach external").wireText(),
              "ok attached external display display-2 (1280 x 720 points, a screen for the application in front)\n");
    EXPECT_EQ(WKDisplayManager::sharedInstance()->displays().back()->type(), WKSDisplayType::External);
}

TEST_F(ControlCommandsTests, TheCarsKnobTurnsAndPresses) {
    EXPECT_EQ(shell.run("knob press").wireText(), "error no car is attached\n");
    // currentCarDevice() is dereferenced below, so the car has to be attached first, and the test
    // stops here if it is not.
    ASSERT_TRUE(shell.run("attach car").isOk());
    // Writes turns and presses into one list, so that their order can be checked along with their
    // values. Detents are signed: -3 turns the knob three steps the other way.
    struct Knob final : RLCarDeviceDelegate {
        void carDeviceKnobTurned(const std::shared_ptr<RLCarDevice>&, std::int64_t detents) override {
            heard.push_back("turn " + std::to_string(detents));
        }
        void carDeviceKnobPressed(const std::shared_ptr<RLCarDevice>&) override { heard.push_back("press"); }
        std::vector<std::string> heard;
    };
    // The test holds its own reference, so `heard` can be read at the end whatever the device does
    // with its delegate.
    const auto knob = std::make_shared<Knob>();
    RLCarDevice::currentCarDevice()->setDelegate(knob);
    EXPECT_EQ(shell.run("knob turn").wireText(), "ok turned the knob by 1\n");
    EXPECT_EQ(shell.run("knob turn -3").wireText(), "ok turned the knob by -3\n");
    EXPECT_EQ(shell.run("knob press").wireText(), "ok pressed the knob\n");
    EXPECT_FALSE(shell.run("knob turn 1000").isOk()) << "out of range";
    EXPECT_FALSE(shell.run("knob spin").isOk());
    // The turn without a number arrives as 1, and the two refused lines at the end have left
    // nothing in the list.
    EXPECT_EQ(knob->heard, (std::vector<std::string>{"turn 1", "turn -3", "press"}));
}

TEST_F(ControlCommandsTests, InputAndScreenshotsOfTheCarDisplay) {
    // Keys, touches and screenshots each fail when the display is absent. The exact counts of keys
    // and touches further down also show that these lines sent nothing.
    EXPECT_EQ(shell.run("press home --display car").wireText(), "error no car display is attached\n");
    EXPECT_EQ(shell.run("touch 10 10 --display car").wireText(), "error no car display is attached\n");
    EXPECT_EQ(shell.run("screenshot car.png --display car").wireText(), "error no car display is attached\n");
    ASSERT_TRUE(shell.run("attach car").isOk());
    std::shared_ptr<WKDisplayManager> displays = WKDisplayManager::sharedInstance();
    auto window = std::make_shared<TKWindow>(Rect{{0, 0}, {800, 480}});
    // The window goes onto the car's screen, covers its 800 x 480 points and is filled with red, a
    // colour that is easy to recognise in the picture taken later.
    window->setScreen(displays->screenForDisplay(displays->carDisplay()));
    window->setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    window->setHidden(false);

    EXPECT_EQ(shell.run("press home --display car").wireText(), "ok pressed home on car-1\n");
    // Keys sent to the car carry the display's name at the end of the record; keys for the main
    // display have no such ending.
    EXPECT_EQ(keysReceived(),
              (std::vector<std::string>{"page 0xc usage 0x40 down from source 0 on display car-1",
                                        "page 0xc usage 0x40 up from source 0 on display car-1"}));
    EXPECT_EQ(shell.run("hold lock --display car").wireText(), "ok holding lock on car-1\n");
    // This lookup names no display and does not see the button held on the car. The release below
    // is still accepted, so the hold is remembered for car-1 apart from the main display.
    EXPECT_FALSE(RWSHIDEventServer::sharedInstance()->isKeyDown(0x0C, 0x30));
    EXPECT_EQ(shell.run("release lock --display car").wireText(), "ok released lock on car-1\n");

    // The same point is touched first on the main display and then on the car's, so their records
    // have to be told apart by the display argument.
    EXPECT_EQ(shell.run("touch 700 400 --duration 0.2").wireText(), "ok touched {700, 400}\n");
    EXPECT_EQ(shell.run("touch 700 400 --display car --duration 0.2").wireText(),
              "ok touched {700, 400} on car-1\n");
    EXPECT_EQ(shell.run("swipe 700 400 100 400 --display car").wireText(),
              "ok swiped from {700, 400} to {100, 400} on car-1\n");
    const std::vector<RWSHistoryRecord> downs = RWSHistory::sharedInstance()->recordsForRequest("touchDown");
    // One touch-down for each of the two touches and one for the swipe, in the order sent. The
    // main display's record has no display argument at all, instead of one that says "main".
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_FALSE(downs[0].arguments.contains("display"));
    EXPECT_EQ(downs[1].arguments["display"].stringValue(), "car-1");

    // A relative file name in the command ends up in the test's home folder, and the reply gives
    // the full path.
    const std::string path = FileManager::join(TestEnvironment::home(), "car.png");
    EXPECT_EQ(shell.run("screenshot car.png --display car").wireText(),
              "ok wrote " + path + " (800 x 480 pixels)\n");
    std::shared_ptr<TKImage> image = TKImage::imageWithContentsOfFile(path, StoredFileKind::Picture);
    ASSERT_NE(image, nullptr);
    // Pure red in the corner shows that the picture came from the car's screen. It has one pixel
    // to a point, while the main display has two: 375 x 667 points become 750 x 1334 pixels.
    EXPECT_EQ(image->pixelBuffer()->pixelAt(0, 0), (TKPixel{255, 0, 0, 255}));
    // The main display is the default, and may be named.
    EXPECT_EQ(shell.run("screenshot main.png --display main").wireText(),
              "ok wrote " + FileManager::join(TestEnvironment::home(), "main.png") +
                  " (750 x 1334 pixels)\n");
}

TEST_F(ControlCommandsTests, AScreenshotShowsTheApplicationsWindow) {
    const std::string shots = FileManager::join(TestEnvironment::home(), "shots");
    // No folder is made for a screenshot: it goes only into one that exists.
    EXPECT_EQ(shell.run("screenshot shots/home.png").wireText(),
              "error cannot write " + shots + "/home.png: there is no folder " + shots + "\n");
    EXPECT_FALSE(FileManager::fileExists(shots));
    EXPECT_EQ(shell.run("screenshot /nowhere-at-all/home.png").wireText(),
              "error cannot write /nowhere-at-all/home.png: there is no folder /nowhere-at-all\n");
    EXPECT_FALSE(FileManager::fileExists("/nowhere-at-all"));
    // createDirectory answers an error or nothing, so nullopt is success. The command that failed
    // above is then repeated word for word, which leaves the missing folder as the cause of the
    // failure.
    ASSERT_EQ(FileManager::createDirectory(shots), std::nullopt);
    const std::string path = FileManager::join(shots, "home.png");
    EXPECT_EQ(shell.run("screenshot shots/home.png").wireText(),
              "ok wrote " + path + " (750 x 1334 pixels)\n");
    std::shared_ptr<TKImage> image = TKImage::imageWithContentsOfFile(path, StoredFileKind::Picture);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 750);
    EXPECT_EQ(image->pixelHeight(), 1334);
    // The stand-in's background, not the black of an empty screen.
    const TKPixel corner = image->pixelBuffer()->pixelAt(0, 0);
    EXPECT_EQ(corner, (TKPixel{25, 35, 56, 255})) << corner.description();

    // A plain file stands where the folder should be. The path exists, so a mere check for
    // existence would let it through; the command has to see that it is not a folder.
    const std::string blocker = FileManager::join(TestEnvironment::home(), "blocker");
    ASSERT_EQ(FileManager::writeAtomically(blocker, std::string("a file, not a folder")), std::nullopt);
    EXPECT_EQ(shell.run("screenshot blocker/home.png").wireText(),
              "error cannot write " + blocker + "/home.png: there is no folder " + blocker + "\n");
}

TEST_F(ControlCommandsTests, DumpsOfTheProgramsState) {
    EXPECT_EQ(shell.run("dump processes").wireText(),
              "| 50 com.orvane.kestrine Kestrine running foreground\nok 1 process\n");
    ControlReply scenes = shell.run("dump scenes");
    EXPECT_EQ(scenes.text(), "1 scene");
    ASSERT_EQ(scenes.body().size(), 1u);
    // Only the start is compared, up to the word "frame", so the scene's geometry is left open.
    EXPECT_TRUE(scenes.body()[0].starts_with("com.orvane.kestrine display main pid 50 frame "))
        << scenes.body()[0];

    ControlReply windows = shell.run("dump windows");
    ASSERT_EQ(windows.body().size(), 1u);
    // Context numbers are process-wide, so the window's depends on the tests run before.
    EXPECT_THAT(windows.body()[0],
                ::testing::MatchesRegex(
                    "TKWindow context [0-9]+ level 0 frame \\{\\{0, 0\\}, \\{375, 667\\}\\} key"));
    EXPECT_EQ(windows.text(), "1 window");

    // The block answers one string with a line break in it. The dump sets the title above it and
    // splits it into two body lines, each with its own "| ".
    auto handle =
        SWLogAddStateCaptureBlockWithTitle("Sample", [] { return std::optional<std::string>("one\ntwo"); });
    EXPECT_EQ(shell.run("dump state").wireText(),
              "| ==== Sample ====\n| one\n| two\nok 1 state-capture block\n");
    // Withdraws the block, so that later dumps do not show it.
    handle->invalidate();

    ControlReply layout = shell.run("dump layout");
    EXPECT_EQ(layout.text(), "1 display");
    ASSERT_FALSE(layout.body().empty());
    EXPECT_EQ(layout.body().front(), "==== main ====");

    ControlReply backlight = shell.run("dump backlight");
    EXPECT_TRUE(backlight.isOk());
    // Accepts the word in any line, so the rest of the dump and its order can change without
    // failing the test.
    EXPECT_TRUE(std::any_of(backlight.body().begin(), backlight.body().end(), [](const std::string& line) {
        return line.find("history") != std::string::npos;
    }));

    // COUNT has a place in the syntax of dump but belongs to `logs` alone, so giving it with
    // another dump still counts as a usage error.
    EXPECT_EQ(shell.run("dump processes 3").wireText(),
              "error dump: COUNT is only for dump logs (usage: dump "
              "processes|scenes|windows|layout|backlight|icons|state|logs [COUNT])\n");
    EXPECT_EQ(shell.run("dump processes 3").status(), ControlReply::Status::UsageError);
}

TEST_F(ControlCommandsTests, ExpectPassesOnlyWhenTheDumpHasTheText) {
    // A failed expect sends the dump as the body of its reply, so the reader sees what was there;
    // one that passes has only its status line.
    const std::string processes = "| 50 com.orvane.kestrine Kestrine running foreground\n";
    struct Case {
        std::string line;
        std::string reply;
    };
    const std::vector<Case> cases = {
        {"expect processes \"Kestrine running\"", "ok found \"Kestrine running\" in dump processes\n"},
        {"expect processes --not Greetel", "ok no \"Greetel\" in dump processes\n"},
        {"expect processes Greetel", processes + "error expect: \"Greetel\" not found in dump processes:\n"},
        {"expect processes --not foreground",
         processes + "error expect: \"foreground\" found in dump processes:\n"},
    };
    for (const Case& check : cases) {
        EXPECT_EQ(shell.run(check.line).wireText(), check.reply) << check.line;
    }
    // A text that is not found is a Failure: the line was well formed but the state was not as
    // expected. An unknown dump, as in the last line, is a UsageError.
    EXPECT_EQ(shell.run("expect processes Greetel").status(), ControlReply::Status::Failure);
    // This test adds no log sink, so there are no lines to search, and that is reported as such
    // and not as a text that was not found.
    EXPECT_EQ(shell.run("expect logs anything").wireText(),
              "error expect: this program keeps no recent log lines\n");
    EXPECT_EQ(shell.run("expect pixels red").status(), ControlReply::Status::UsageError);
}

TEST_F(ControlCommandsTests, ThePasscodeIsSetAndClearedThroughTheKeyStoreAndNeverRepeated) {
    const auto keyStore = KSFUserAuthenticationController::sharedInstance();
    const std::string usage = " (usage: passcode set|clear [CODE])\n";
    struct Case {
        std::string line;
        std::string reply;
    };
    // The lengths lie just outside the range of 4 to 16: 3 digits and 17. A missing code and one
    // with a letter get the same message. None of these replies quotes the code that was sent.
    const std::vector<Case> refused = {
        {"passcode set", "error passcode: CODE must be 4 to 16 digits" + usage},
        {"passcode set 123", "error passcode: CODE must be 4 to 16 digits" + usage},
        {"passcode set 12345678901234567", "error passcode: CODE must be 4 to 16 digits" + usage},
        {"passcode set 12a4", "error passcode: CODE must be 4 to 16 digits" + usage},
        {"passcode clear", "error the device has no passcode\n"},
    };
    for (const Case& check : refused) {
        EXPECT_EQ(shell.run(check.line).wireText(), check.reply) << check.line;
    }
    EXPECT_FALSE(keyStore->hasPasscodeSet());

    EXPECT_EQ(shell.run("passcode set 2468").wireText(), "ok passcode set\n");
    EXPECT_TRUE(keyStore->hasPasscodeSet());
    // Setting it leaves the unlocked device as it was: the next lock asks for it.
    EXPECT_TRUE(keyStore->isAuthenticated());
    // The owner who set it has proved who they are since the device started:
    // what waits for a first unlock does not wait for the code to be typed.
    EXPECT_TRUE(keyStore->hasAuthenticatedAtLeastOnceSinceBoot());
    // `clear` takes no code. The refused line must leave the passcode in place, which the next
    // line shows, since clearing an absent one is an error.
    EXPECT_EQ(shell.run("passcode clear 2468").status(), ControlReply::Status::UsageError);
    EXPECT_EQ(shell.run("passcode clear").wireText(), "ok passcode cleared\n");
    EXPECT_FALSE(keyStore->hasPasscodeSet());
}

// The keypad that asks for the code shows as many places as it has.
TEST_F(ControlCommandsTests, ThePasscodesLengthChoosesTheKeypadsStyle) {
    // A new code replaces the old one without a clear between them. The list ends on six digits,
    // so the four-digit style expected after clearing cannot be left over from the last code.
    const std::vector<std::pair<std::string, KSUIPasscodeStyle>> cases = {
        {"123456", KSUIPasscodeStyleSixDigits},
        {"12345678", KSUIPasscodeStyleNumeric},
        {"1234", KSUIPasscodeStyleFourDigits},
        {"654321", KSUIPasscodeStyleSixDigits},
    };
    for (const auto& [code, style] : cases) {
        ASSERT_EQ(shell.run("passcode set " + code).wireText(), "ok passcode set\n");
        EXPECT_EQ(KSUICurrentPasscodeStyleForUser(), style) << code.size() << " digits";
    }
    EXPECT_EQ(shell.run("passcode clear").wireText(), "ok passcode cleared\n");
    EXPECT_EQ(KSUICurrentPasscodeStyleForUser(), KSUIPasscodeStyleFourDigits);
}

TEST_F(ControlCommandsTests, DumpLogsShowsTheLatestLines) {
    EXPECT_EQ(shell.run("dump logs").wireText(), "error this program keeps no recent log lines\n");
    auto sink = std::make_shared<RecentLogSink>();
    // The sink must be in place before the press whose lines are wanted, and must stay until the
    // dump has been made.
    Log::addSink(sink);
    shell.run("press home");
    ControlReply logs = shell.run("dump logs 2");
    // Comes before the assertions because a failed ASSERT leaves the test at once, and the sink
    // would then stay registered.
    Log::removeSink(sink);
    EXPECT_EQ(logs.text(), "2 log lines");
    ASSERT_EQ(logs.body().size(), 2u);
    // The older of the two lines stands first, so the down precedes the up. ends_with leaves open
    // what the log puts in front of the message.
    EXPECT_TRUE(logs.body()[0].ends_with(
        "The stand-in application got the key page 0xc usage 0x40 down from source 0"))
        << logs.body()[0];
    EXPECT_TRUE(
        logs.body()[1].ends_with("The stand-in application got the key page 0xc usage 0x40 up from source 0"))
        << logs.body()[1];
}

TEST_F(ControlCommandsTests, PostedBulletinsReachTheBulletinServersObservers) {
    class Recorder final : public Object, public TDObserverDelegate {
    public:
        void observerAddBulletinForFeed(TDObserver&, const TDBulletinRef& bulletin, std::uint64_t) override {
            added.push_back(bulletin);
        }
        std::vector<TDBulletinRef> added;
    };
    auto recorder = std::make_shared<Recorder>();
    auto observer = std::make_shared<TDObserver>();
    // The delegate is set before a feed is chosen, so it is there for the first bulletin the feed
    // reports.
    observer->setDelegate(recorder);
    observer->setObserverFeed(TDObserverFeedNotifications);

    const ControlReply full =
        shell.run("post bulletin com.example.weatherly Rain \"Take an umbrella\" --sound 1007 --realert 2");
    const ControlReply plain = shell.run("post bulletin com.example.weatherly Sun");
    // The size is asserted first because added[0] and added[1] are dereferenced below.
    ASSERT_EQ(recorder->added.size(), 2u);
    const TDBulletin& first = *recorder->added[0];
    // The test does not choose the bulletin's ID, so the expected reply is built from the one the
    // observer received, and the two must agree.
    EXPECT_EQ(full.wireText(), "ok posted bulletin " + first.bulletinID + " for com.example.weatherly\n");
    EXPECT_EQ(first.sectionID, "com.example.weatherly");
    EXPECT_EQ(first.title, "Rain");
    EXPECT_EQ(first.message, "Take an umbrella");
    EXPECT_EQ(first.sound, TDSound{1007});
    EXPECT_EQ(first.realertCount, 2u);
    // A second post is a bulletin of its own, without sound or re-alerts unless asked.
    const TDBulletin& second = *recorder->added[1];
    EXPECT_TRUE(plain.isOk());
    EXPECT_NE(second.bulletinID, first.bulletinID);
    EXPECT_EQ(second.message, "");
    EXPECT_EQ(second.sound, std::nullopt);
    EXPECT_EQ(second.realertCount, 0u);

    EXPECT_EQ(shell.run("post bulletin com.example.nothing Hello").wireText(),
              "error com.example.nothing is not installed\n");
    EXPECT_EQ(shell.run("post bulletin com.example.weatherly Hello --realert -1").status(),
              ControlReply::Status::UsageError);
    // Still two: neither the post for an application that is not installed nor the one with a
    // negative re-alert count reached the observer.
    EXPECT_EQ(recorder->added.size(), 2u);
    observer->invalidate();
}

TEST_F(ControlCommandsTests, LinesThatAreNoCommandAreUsageErrors) {
    EXPECT_EQ(shell.run("press").status(), ControlReply::Status::UsageError);
    // The open quote keeps the line from being split into words, so the reply speaks of the line
    // and not of the usage of `press`.
    EXPECT_EQ(shell.run("press \"home").wireText(), "error cannot read the line: a quote is not closed\n");
    // The same kind of relative file name is accepted in the tests that leave the second argument
    // out; with nullopt there is no folder to resolve it against.
    EXPECT_EQ(shell.run("screenshot home.png", std::nullopt).status(), ControlReply::Status::UsageError);
}

TEST_F(ControlCommandsTests, AVideoThatMayFloatIsRefusedOnADeviceWithoutPictureInPicture) {
    // The application has not been launched here, yet the reply is about the device, so the
    // missing feature is reported ahead of anything about the application.
    EXPECT_EQ(shell.run("video com.example.weatherly").wireText(), "error the device has no picture in picture\n");
}
