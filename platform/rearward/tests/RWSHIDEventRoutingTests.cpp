/*
 * Sends menu key events to simulated processes and checks which process receives them. An event
 * goes either to a given bundle identifier and pid or to whichever client has the focus, and the
 * router's list for each process shows where it ended up. The focus manager picks the focused
 * client from the foreground application, a switch that gives the main display to the shell, and
 * prioritised deferrals from one client to another. The exact counts below rely on the shared
 * router, history and log starting empty for each test.
 */
#include "rearward/RWSEventFocusDeferralProperties.h"
#include "rearward/RWSEventFocusManager.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventRouter.h"
#include "rearward/RWSHIDUsage.h"
#include "rearward/RWSHistory.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKMutableProcessExecutionContext.h"
#include "welkin/WKProcessManager.h"

#include "simulator/SimulatedDevice.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

const std::string kMail = "com.orvane.test.mail";
const std::string kNotes = "com.orvane.test.notes";

// The bundle identifier goes in twice, as the profile's own field and inside the info dictionary,
// so the two must be kept equal.
ApplicationProfile makeApplication(const std::string& bundleIdentifier) {
    ApplicationProfile application;
    application.bundleIdentifier = bundleIdentifier;
    application.infoDictionary =
        Value{{std::string(ApplicationProfile::kBundleIdentifierKey), bundleIdentifier}};
    application.entitlements = Value::Dictionary();
    application.bundlePath = "/Applications/" + bundleIdentifier;
    return application;
}

using Properties = RWSEventFocusDeferralProperties;

// Makes a new object on each call. The tests compare clients by value with isEqual, so a fresh one
// can serve as the expected result.
std::shared_ptr<const Properties> client(const std::string& identifier, pid_t pid,
                                         const std::string& display = {}, std::uint32_t context = 0) {
    return std::make_shared<const Properties>(identifier, pid, display, context);
}

class RWSHIDEventRoutingTests : public ::testing::Test {
protected:
    // The applications are put on the device here because launched() later asks for them by bundle
    // identifier.
    void SetUp() override {
        DeviceProfile device;
        device.applications = {makeApplication(kMail), makeApplication(kNotes)};
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
        router = RWSHIDEventRouter::sharedInstance();
        focus = RWSEventFocusManager::sharedInstance();
    }

    // Creates and launches a process, then moves the clock on so that the launch can play out
    // before a test reads the pid or the focus. It uses EXPECT because gtest's fatal assertions
    // only work in functions that return void.
    static std::shared_ptr<WKApplicationProcess> launched(const std::string& bundleIdentifier,
                                                          WKProcessLaunchIntent intent) {
        auto context = std::make_shared<WKMutableProcessExecutionContext>();
        context->setLaunchIntent(intent);
        std::shared_ptr<WKApplicationProcess> process =
            WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
                bundleIdentifier, context);
        // The null check comes first, so a process that could not be created fails the expectation
        // instead of being dereferenced.
        EXPECT_TRUE(process && process->launch());
        RunLoop::advance(0.5);
        return process;
    }

    // Fills in only the key, its direction and the display; the other fields keep their defaults.
    // The result is a shared pointer, which lets a test recognise the very same event later.
    static std::shared_ptr<const RWSHIDEvent> menuEvent(bool down, std::string display = {}) {
        RWSHIDKeyboardEventFields fields;
        fields.usagePage = kRWSHIDPageConsumer;
        fields.usage = kRWSHIDUsageConsumerMenu;
        fields.down = down;
        fields.displayIdentifier = std::move(display);
        return RWSHIDEvent::keyboardEvent(std::move(fields));
    }

    // Shared instances, fetched again in each SetUp. What one test sends or defers goes into these
    // same objects.
    std::shared_ptr<RWSHIDEventRouter> router;
    std::shared_ptr<RWSEventFocusManager> focus;
};

TEST_F(RWSHIDEventRoutingTests, AnEventSentToAnApplicationReachesThatProcessOnly) {
    const std::shared_ptr<WKApplicationProcess> mail = launched(kMail, WKProcessLaunchIntent::Foreground);
    const std::shared_ptr<WKApplicationProcess> notes = launched(kNotes, WKProcessLaunchIntent::Background);
    const auto down = menuEvent(true);
    const auto up = menuEvent(false);

    EXPECT_TRUE(RWSHIDEventSendToApplicationWithBundleIDAndPid(down, kMail, mail->pid()));
    EXPECT_TRUE(RWSHIDEventSendToApplicationWithBundleIDAndPid(up, kMail, mail->pid()));
    // Comparing vectors of shared pointers compares addresses, so this checks that the very events
    // sent have arrived, in the order they were sent.
    EXPECT_EQ(router->eventsReceivedByProcess(mail->pid()),
              (std::vector<std::shared_ptr<const RWSHIDEvent>>{down, up}));
    EXPECT_TRUE(router->eventsReceivedByProcess(notes->pid()).empty());
    EXPECT_TRUE(router->eventsReceivedByProcess(WKProcessManager::kSystemApplicationPID).empty());
}

// Bundle identifier and pid must both match a running process. The cases break one of the two at a
// time, and the end of the test uses a pair that was right until the process crashed.
TEST_F(RWSHIDEventRoutingTests, AnEventForAProcessThatDoesNotMatchIsRefused) {
    const std::shared_ptr<WKApplicationProcess> mail = launched(kMail, WKProcessLaunchIntent::Foreground);
    const auto event = menuEvent(true);
    struct Case {
        const char* name;
        std::string bundleIdentifier;
        pid_t pid;
    };
    for (const Case& test : {Case{"another bundle", kNotes, mail->pid()}, Case{"no such pid", kMail, 999},
                             Case{"no pid yet", kMail, -1}}) {
        EXPECT_FALSE(RWSHIDEventSendToApplicationWithBundleIDAndPid(event, test.bundleIdentifier, test.pid))
            << test.name;
    }
    EXPECT_TRUE(router->eventsReceivedByProcess(mail->pid()).empty());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Refusing to send").empty());
    // A refused send is recorded too, one record for each of the three cases, with its delivered
    // argument false.
    const auto records = RWSHistory::sharedInstance()->recordsForRequest("sendToApplication");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_FALSE(records[0].arguments["delivered"].boolValue(true));

    // Read before the crash, so that the last send uses the pid the process had while it was
    // running.
    const pid_t pid = mail->pid();
    mail->crash();
    RunLoop::advance(1);
    EXPECT_FALSE(RWSHIDEventSendToApplicationWithBundleIDAndPid(event, kMail, pid)) << "no longer running";
}

TEST_F(RWSHIDEventRoutingTests, TheMainDisplaysFocusFollowsTheForegroundApplicationUnlessTheShellTakesIt) {
    const auto shell = client("com.orvane.kestrine", WKProcessManager::kSystemApplicationPID);
    EXPECT_TRUE(focus->focusedClientForDisplay("")->isEqual(*shell)) << "nothing in the foreground";

    const std::shared_ptr<WKApplicationProcess> mail = launched(kMail, WKProcessLaunchIntent::Foreground);
    launched(kNotes, WKProcessLaunchIntent::Background);
    // Notes was launched after mail but in the background, so the focus stays with mail.
    EXPECT_TRUE(focus->focusedClientForDisplay("")->isEqual(*client(kMail, mail->pid())));
    EXPECT_TRUE(focus->focusedClientForDisplay("car")->isEqual(*client("com.orvane.kestrine", 50, "car")))
        << "other displays stay with the shell";

    // The switch overrides the foreground application without changing it: mail is still in front
    // and gets the focus back once the switch is off.
    focus->setSystemAppControlsFocusOnMainDisplay(true);
    EXPECT_TRUE(focus->focusedClientForDisplay("")->isEqual(*shell));

    // The press goes to the shell and the release to mail, because the focus is looked up at each
    // send. A single event in each list shows that neither was sent to both.
    RWSHIDEventSendToFocusedProcess(menuEvent(true));
    EXPECT_EQ(router->eventsReceivedByProcess(WKProcessManager::kSystemApplicationPID).size(), 1u);
    focus->setSystemAppControlsFocusOnMainDisplay(false);
    RWSHIDEventSendToFocusedProcess(menuEvent(false));
    EXPECT_EQ(router->eventsReceivedByProcess(mail->pid()).size(), 1u);
}

// No process is launched here: deferrals work on client properties alone, so the pids 100 and 101
// are free choices. The switch makes the shell the focused client, which is where each lookup
// starts.
TEST_F(RWSHIDEventRoutingTests, DeferralsRedirectAClientsEventsByPriority) {
    const auto shell = client("com.orvane.kestrine", 50);
    const auto sheet = client(kMail, 100);
    const auto tank = client(kNotes, 101, "", 7);
    focus->setSystemAppControlsFocusOnMainDisplay(true);

    focus->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(shell, sheet, 10);
    EXPECT_TRUE(focus->focusedClientForDisplay("")->isEqual(*sheet));
    focus->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(shell, tank, 20);
    EXPECT_TRUE(focus->focusedClientForDisplay("")->isEqual(*tank)) << "the higher priority wins";
    // A null target withdraws the shell's deferral at priority 20. The one at priority 10 was kept
    // all along and applies again.
    focus->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(shell, nullptr, 20);
    EXPECT_TRUE(focus->focusedClientForDisplay("")->isEqual(*sheet));

    // Deferrals chain; one that closes a cycle stops where it closes.
    focus->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(sheet, tank, 10);
    // The lookup now takes two steps, from the shell to sheet and from sheet to tank.
    EXPECT_TRUE(focus->focusedClientForDisplay("")->isEqual(*tank));
    // This closes the ring shell, sheet, tank, shell. The lookup stops at tank, the last client
    // before one would repeat, and logs the cycle instead of looping for ever.
    focus->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(tank, shell, 10);
    EXPECT_TRUE(focus->focusedClientForDisplay("")->isEqual(*tank));
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("run in a cycle").empty());

    // A deferral is of those exact properties: another context of the shell has none.
    EXPECT_TRUE(focus->deferralTargetForClient(client("com.orvane.kestrine", 50, "", 3))
                    ->isEqual(*client("com.orvane.kestrine", 50, "", 3)));
    // The three left are shell to sheet, sheet to tank and tank to shell. The withdrawn one at
    // priority 20 is gone, and the one that closes the cycle is kept.
    EXPECT_EQ(focus->valueForm()["deferrals"].count(), 3u);
}

} // namespace
