/*
 * Drives the HID event server with buttons, keyboard keys, switches and hit test regions, and
 * checks what reaches the application object and the toolkit. A key call checks its input and
 * queues an event for the main queue, so a test must run the run loop before it looks at the
 * results. The application's hooks see an event first, and their answer decides whether it goes on
 * to the toolkit as a press or becomes a key event. Time is the run loop's own clock, which lets
 * held and repeated presses be checked against exact timestamps. The keyboard fixtures extend the
 * server fixture, and the last of them swaps the recording application for the base one so that
 * keys end up in a text field.
 */
#include "RWSHIDTestApplication.h"

#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHIDKeyboard.h"
#include "rearward/RWSHIDUsage.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSHitTestRegion.h"

#include "welkin/WKDisplayManager.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKTextFieldDelegate.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Installs an application that records each hook call in deliveries and each key event in
// keyEvents. Its flags physicalButtonsGoOn and keyHIDEventsUsedUp set how the hooks answer.
class RWSHIDEventServerTests : public ::testing::Test {
protected:
    void SetUp() override {
        application = RWSHIDTestApplication::install();
        server = RWSHIDEventServer::sharedInstance();
    }

    // The toolkit's presses of the application, by type.
    static std::vector<TKPressType> toolkitPresses() {
        std::vector<TKPressType> types;
        // The toolkit's event holds the presses in progress, so one that has ended or been
        // cancelled is no longer listed.
        for (const std::shared_ptr<TKPress>& press :
             TKEventDispatcher::sharedInstance()->pressesEvent()->allPresses()) {
            types.push_back(press->type());
        }
        return types;
    }

    std::shared_ptr<RWSHIDTestApplication> application;
    std::shared_ptr<RWSHIDEventServer> server;
};

TEST_F(RWSHIDEventServerTests, AHomePressReachesTheApplicationAsAPhysicalButtonEventThenItsRelease) {
    ASSERT_TRUE(server->buttonDown(RWSHIDButton::Home));
    EXPECT_TRUE(application->deliveries.empty()) << "delivered on the main queue, not inside the call";
    RunLoop::runUntilIdle();
    ASSERT_EQ(application->deliveries.size(), 1u);
    EXPECT_EQ(toolkitPresses(), std::vector<TKPressType>{TKPressType::HomeButton});

    // Moves the clock while the button is held, which gives the release its timestamp of 0.2.
    RunLoop::advance(0.2);
    ASSERT_TRUE(server->buttonUp(RWSHIDButton::Home));
    RunLoop::runUntilIdle();
    ASSERT_EQ(application->deliveries.size(), 2u);
    EXPECT_TRUE(toolkitPresses().empty());

    // Press and release must agree in everything but direction: index 0 is the press, index 1 the
    // release.
    for (std::size_t index = 0; index < 2; ++index) {
        const RWSHIDTestApplication::Delivery& delivery = application->deliveries[index];
        EXPECT_EQ(delivery.hook, "button");
        ASSERT_NE(delivery.event, nullptr);
        EXPECT_EQ(delivery.event->type(), RWSHIDEventType::Keyboard);
        // The Home button is sent as the menu usage, 0x40 on the consumer page 0x0C. The separate
        // consumer home usage is what a car's home key sends in a later test.
        EXPECT_EQ(delivery.event->usagePage(), 0x0Cu);
        EXPECT_EQ(delivery.event->usage(), 0x40u);
        EXPECT_EQ(delivery.event->isDown(), index == 0);
        EXPECT_EQ(RWSHIDEventGetSourceFromKeyboardEvent(delivery.event), 0);
        EXPECT_TRUE(delivery.event->displayIdentifier().empty());
        EXPECT_EQ(delivery.event->integerValueForField(RWSHIDEventField::KeyboardDown), index == 0 ? 1 : 0);
        EXPECT_EQ(delivery.event->integerValueForField(RWSHIDEventField::KeyboardPressCount), 0);
    }
    EXPECT_DOUBLE_EQ(application->deliveries[0].event->timestamp(), 0);
    EXPECT_DOUBLE_EQ(application->deliveries[1].event->timestamp(), 0.2);
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("keyDown").size(), 1u);
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("keyUp").size(), 1u);
}

TEST_F(RWSHIDEventServerTests, APressTheApplicationKeepsNeverReachesTheToolkit) {
    // The flag makes the application keep the press for itself, so the toolkit never gets to see
    // it begin.
    application->physicalButtonsGoOn = false;
    server->buttonDown(RWSHIDButton::Lock);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(toolkitPresses().empty());

    // A press the toolkit saw begin also ends there, whatever the release's answer.
    server->buttonUp(RWSHIDButton::Lock);
    // The release queued just above has not been delivered yet, so it too will be answered with
    // the flag on. It has no toolkit press to end, and only the new press shows up afterwards.
    application->physicalButtonsGoOn = true;
    server->buttonDown(RWSHIDButton::Lock);
    RunLoop::runUntilIdle();
    EXPECT_EQ(toolkitPresses(), std::vector<TKPressType>{TKPressType::LockButton});
    // The answer changes while the button is held. If the toolkit were not told of this release,
    // its lock press would stay down for good.
    application->physicalButtonsGoOn = false;
    server->buttonUp(RWSHIDButton::Lock);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(toolkitPresses().empty());
}

TEST_F(RWSHIDEventServerTests, KeysWithoutAPhysicalButtonGoToTheHIDEventHook) {
    struct Case {
        const char* name;
        std::uint32_t usagePage;
        std::uint32_t usage;
        RWSHIDInputOptions options;
    };
    const std::shared_ptr<WKSDisplay> car = WKDisplayManager::sharedInstance()->connectCarDisplay({800, 480});
    ASSERT_NE(car, nullptr);
    // The usage alone does not pick the hook. The menu usage with default options goes to the
    // button hook, but here it comes once from a keyboard source and once from a car display, and
    // both times it goes to the HID hook.
    const std::vector<Case> cases{
        {"volume up", kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeUp, {}},
        {"volume down", kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeDown, {}},
        {"headset", kRWSHIDPageTelephony, kRWSHIDUsageTelephonyFlash, {}},
        {"a keyboard's menu key",
         kRWSHIDPageConsumer,
         kRWSHIDUsageConsumerMenu,
         {kRWSHIDEventSourceKeyboard, {}}},
        {"a car's home key", kRWSHIDPageConsumer, kRWSHIDUsageConsumerHome, {0, car->identifier()}},
        {"a car's menu key", kRWSHIDPageConsumer, kRWSHIDUsageConsumerMenu, {0, car->identifier()}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Emptied for each case so that indexes 0 and 1 are the press and release of the key under
        // test.
        application->deliveries.clear();
        ASSERT_TRUE(server->keyDown(test.usagePage, test.usage, test.options));
        ASSERT_TRUE(server->keyUp(test.usagePage, test.usage, test.options));
        RunLoop::runUntilIdle();
        ASSERT_EQ(application->deliveries.size(), 2u);
        for (const RWSHIDTestApplication::Delivery& delivery : application->deliveries) {
            EXPECT_EQ(delivery.hook, "hid");
            EXPECT_EQ(delivery.event->usagePage(), test.usagePage);
            EXPECT_EQ(delivery.event->usage(), test.usage);
            EXPECT_EQ(delivery.event->source(), test.options.source);
            EXPECT_EQ(delivery.event->displayIdentifier(), test.options.displayIdentifier);
            // The sender is derived from the source: source 0 gives the base value itself, and
            // other sources are added to it.
            EXPECT_EQ(delivery.event->senderID(),
                      RWSHIDEventServer::kSenderIDBase + static_cast<std::uint64_t>(test.options.source));
        }
        EXPECT_TRUE(application->deliveries[0].event->isDown());
        EXPECT_FALSE(application->deliveries[1].event->isDown());
    }
    EXPECT_TRUE(toolkitPresses().empty());
}

TEST_F(RWSHIDEventServerTests, BadKeyInputIsRefusedWithALogLine) {
    // A release is refused unless the key is down, and a second press is refused until the key has
    // been released.
    EXPECT_FALSE(server->buttonUp(RWSHIDButton::VolumeUp));
    EXPECT_TRUE(server->buttonDown(RWSHIDButton::VolumeUp));
    EXPECT_FALSE(server->buttonDown(RWSHIDButton::VolumeUp));
    EXPECT_FALSE(server->buttonDown(RWSHIDButton::Home, {0, "no-such-display"}));
    const std::string mainDisplay = WKDisplayManager::sharedInstance()->mainDisplay()->identifier();
    // Naming the main display is refused just like an unknown one; its keys are sent without a
    // display identifier.
    EXPECT_FALSE(server->buttonDown(RWSHIDButton::Home, {0, mainDisplay}));
    RunLoop::runUntilIdle();
    // Of the five calls above only the first volume press was accepted. A refused call queues
    // nothing.
    EXPECT_EQ(application->deliveries.size(), 1u);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("it is not down").empty());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("it is already down").empty());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("no-such-display").empty());
}

TEST_F(RWSHIDEventServerTests, AnEventBeforeTheApplicationExistsIsDropped) {
    // The event is queued as usual and dropped when its turn comes, because no shared application
    // exists then. The fixture still holds the recording application, whose empty list shows that
    // it was not used instead.
    WKSystemApp::_setSharedApplication(nullptr);
    server->buttonDown(RWSHIDButton::Home);
    RunLoop::runUntilIdle();
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("dropEvent").size(), 1u);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("there is no application object yet").empty());
    EXPECT_TRUE(application->deliveries.empty());
}

TEST_F(RWSHIDEventServerTests, MultiClicksPlayOnTheClock) {
    // Held 0.1 s, the next one 0.2 s after the release.
    ASSERT_TRUE(server->clickButton(RWSHIDButton::Home, 3, 0.1, 0.2));
    RunLoop::advance(2);
    std::vector<std::pair<bool, TimeInterval>> presses;
    for (const RWSHIDTestApplication::Delivery& delivery : application->deliveries) {
        presses.emplace_back(delivery.event->isDown(), delivery.event->timestamp());
    }
    // One round takes 0.1 held plus 0.2 waiting, so presses fall at 0, 0.3 and 0.6 and each
    // release comes 0.1 later. The last release, at 0.7, is well within the 2 seconds played.
    const std::vector<std::pair<bool, TimeInterval>> expected{{true, 0.0},  {false, 0.1}, {true, 0.3},
                                                              {false, 0.4}, {true, 0.6},  {false, 0.7}};
    ASSERT_EQ(presses.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(presses[index].first, expected[index].first) << index;
        // The times are sums of decimal steps that doubles cannot hold exactly, hence the small
        // tolerance.
        EXPECT_NEAR(presses[index].second, expected[index].second, 1e-6) << index;
    }
    // Key state is kept by page and usage, so the Home button has to be asked for as the menu key.
    EXPECT_FALSE(server->isKeyDown(kRWSHIDPageConsumer, kRWSHIDUsageConsumerMenu));
}

TEST_F(RWSHIDEventServerTests, AHeldPressComesUpAfterItsDuration) {
    ASSERT_TRUE(server->pressButton(RWSHIDButton::Lock, 1.5));
    // Stops just short of the release: 1.49 leaves the button down, and the next 0.01 reaches 1.5
    // and lets it up. The lock button is tracked as the consumer power usage.
    RunLoop::advance(1.49);
    EXPECT_TRUE(server->isKeyDown(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPower));
    RunLoop::advance(0.01);
    EXPECT_FALSE(server->isKeyDown(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPower));
    ASSERT_EQ(application->deliveries.size(), 2u);
    EXPECT_NEAR(application->deliveries[1].event->timestamp(), 1.5, 1e-6);
}

TEST_F(RWSHIDEventServerTests, TimedPressesRefuseBadArguments) {
    struct Case {
        int count;
        TimeInterval hold;
        TimeInterval interval;
    };
    // In turn: a count of zero, a count one above the maximum, a negative hold, a negative
    // interval and an infinite hold.
    for (const Case& test : std::vector<Case>{{0, 0.1, 0.1},
                                              {RWSHIDEventServer::kMaximumClickCount + 1, 0.1, 0.1},
                                              {2, -0.1, 0.1},
                                              {2, 0.1, -1},
                                              {1, std::numeric_limits<double>::infinity(), 0}}) {
        EXPECT_FALSE(server->clickButton(RWSHIDButton::Home, test.count, test.hold, test.interval))
            << test.count << " " << test.hold << " " << test.interval;
    }
    server->buttonDown(RWSHIDButton::Home);
    EXPECT_FALSE(server->pressButton(RWSHIDButton::Home, 0.1)) << "the button is already down";
    RunLoop::advance(1);
    // The plain press is the only delivery. Had the refused pressButton still scheduled its
    // release, a second one would have arrived within this second.
    EXPECT_EQ(application->deliveries.size(), 1u);
}

TEST_F(RWSHIDEventServerTests, ACancelledPressEndsInTheToolkitAndItsReleaseIsNotDelivered) {
    server->buttonDown(RWSHIDButton::Home);
    RunLoop::runUntilIdle();
    ASSERT_EQ(toolkitPresses(), std::vector<TKPressType>{TKPressType::HomeButton});
    // Held on to here because the toolkit drops a cancelled press from its list, and its phase is
    // checked after that.
    const std::shared_ptr<TKPress> press =
        TKEventDispatcher::sharedInstance()->pressesEvent()->allPresses().front();

    // Cancelling works once per press. The key itself still counts as down until buttonUp is
    // called.
    EXPECT_TRUE(server->cancelPhysicalButtonEvents(kRWSHIDPageConsumer, kRWSHIDUsageConsumerMenu, ""));
    EXPECT_FALSE(server->cancelPhysicalButtonEvents(kRWSHIDPageConsumer, kRWSHIDUsageConsumerMenu, ""))
        << "already cancelled";
    RunLoop::runUntilIdle();
    EXPECT_EQ(press->phase(), TKPressPhase::Cancelled);
    EXPECT_TRUE(toolkitPresses().empty());

    // The release is accepted, since the key was down, and it clears that state. It is recorded as
    // cancelledKeyUp and not delivered, so the count stays at 1.
    EXPECT_TRUE(server->buttonUp(RWSHIDButton::Home));
    RunLoop::runUntilIdle();
    EXPECT_EQ(application->deliveries.size(), 1u);
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("cancelledKeyUp").size(), 1u);

    // The next press is an ordinary one again.
    server->buttonDown(RWSHIDButton::Home);
    server->buttonUp(RWSHIDButton::Home);
    RunLoop::runUntilIdle();
    // The first press, then the press and release of the new click: the cancellation did not
    // outlast the press it was made for.
    EXPECT_EQ(application->deliveries.size(), 3u);
}

TEST_F(RWSHIDEventServerTests, CancellingAKeyThatIsNotDownChangesNothing) {
    // The request goes into the history although there is nothing to cancel, and the click that
    // follows still delivers both of its events.
    RWHIDServicesCancelPhysicalButtonEvents(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBack, "car");
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("cancelPhysicalButtonEvents").size(), 1u);
    server->buttonDown(RWSHIDButton::VolumeDown);
    server->buttonUp(RWSHIDButton::VolumeDown);
    RunLoop::runUntilIdle();
    EXPECT_EQ(application->deliveries.size(), 2u);
}

TEST_F(RWSHIDEventServerTests, TheRingerSwitchAndTheCoverReportTheirStates) {
    const std::shared_ptr<SystemNotificationCenter> center = SystemNotificationCenter::sharedInstance();
    std::vector<std::string> posted;
    for (std::string_view name :
         {kRWSHIDServicesRingerStateChangedNotification, kRWSHIDServicesCoverStateChangedNotification}) {
        // The handlers run on the main queue, so posted stays empty until the run loop runs below,
        // after all the changes have been made.
        center->registerDispatch(std::string(name), DispatchQueue::main(),
                                 [&posted, name](int) { posted.emplace_back(name); });
    }
    // The ringer starts on and the cover open. Setting the state that already holds returns false,
    // and the three notifications and three deliveries counted at the end show that it also sends
    // nothing.
    EXPECT_EQ(RWSHIDServicesGetRingerSwitchState(), 1);
    EXPECT_FALSE(RWSHIDServicesIsCoverClosed());
    EXPECT_FALSE(server->setRingerSwitchOn(true)) << "already on";
    EXPECT_FALSE(server->setCoverClosed(false)) << "already open";

    ASSERT_TRUE(server->setRingerSwitchOn(false));
    ASSERT_TRUE(server->setCoverClosed(true));
    EXPECT_EQ(RWSHIDServicesGetRingerSwitchState(), 0);
    EXPECT_TRUE(RWSHIDServicesIsCoverClosed());
    // The new state can be read from the notification center at once, before any handler has run:
    // 0 for ringer off, 1 for cover closed.
    EXPECT_EQ(center->getState(kRWSHIDServicesRingerStateChangedNotification), 0u);
    EXPECT_EQ(center->getState(kRWSHIDServicesCoverStateChangedNotification), 1u);
    ASSERT_TRUE(server->setCoverClosed(false));
    EXPECT_EQ(center->getState(kRWSHIDServicesCoverStateChangedNotification), 0u);
    RunLoop::runUntilIdle();

    // Closing and opening the cover gives two posts even though both happened before the handlers
    // ran; they are not merged into one.
    EXPECT_EQ(posted, (std::vector<std::string>{std::string(kRWSHIDServicesRingerStateChangedNotification),
                                                std::string(kRWSHIDServicesCoverStateChangedNotification),
                                                std::string(kRWSHIDServicesCoverStateChangedNotification)}));
    ASSERT_EQ(application->deliveries.size(), 3u);
    // Checks one delivery; the index is attached to each expectation so that a failure tells which
    // of the three events was wrong.
    const auto expectEvent = [&](std::size_t index, std::uint32_t page, std::uint32_t usage, bool down) {
        const RWSHIDTestApplication::Delivery& delivery = application->deliveries[index];
        EXPECT_EQ(delivery.hook, "hid") << index;
        EXPECT_EQ(delivery.event->usagePage(), page) << index;
        EXPECT_EQ(delivery.event->usage(), usage) << index;
        EXPECT_EQ(delivery.event->isDown(), down) << index;
    };
    // Turning the ringer off arrives as a key going up. The cover uses two usages on one page:
    // closing it sends usage 2 as a press, and opening it sends usage 1 as a release.
    expectEvent(0, 0x0B, 0x2E, false);
    expectEvent(1, 0xFF09, 2, true);
    expectEvent(2, 0xFF09, 1, false);
}

TEST_F(RWSHIDEventServerTests, TheButtonPrecedenceKeepsTheLastValidValue) {
    RWSHIDServicesSetVolumeAndPowerButtonPrecedence(2);
    EXPECT_EQ(server->volumeAndPowerButtonPrecedence(), 2u);
    // Values outside 0 to 2 are logged and leave the earlier setting alone. The refused call is
    // still recorded, which makes two history records.
    RWSHIDServicesSetVolumeAndPowerButtonPrecedence(3);
    EXPECT_EQ(server->volumeAndPowerButtonPrecedence(), 2u);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("it is 0, 1 or 2").empty());
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("setVolumeAndPowerButtonPrecedence").size(),
              2u);
}

TEST_F(RWSHIDEventServerTests, HitTestRegionsAreKeptPerDisplayAsTheyWereSent) {
    auto left = std::make_shared<RWSHitTestRegion>(Rect{{0, 0}, {500, 768}});
    // The sub rect is given in fractions of the region, so 0.92 of a width of 500 covers the first
    // 460.
    left->setExclusiveTouchNormalizedSubRect({{0, 0}, {0.92, 1}});
    auto right = std::make_shared<RWSHitTestRegion>(Rect{{510, 0}, {514, 768}});
    RWSHIDServicesSetHitTestRegionsForDisplay({left, right}, "main");
    // Changing a region after sending it does not change what the server has.
    left->setExclusiveTouchNormalizedSubRect({{0, 0}, {1, 1}});

    // The regions come back in the order sent, and the first still has the 0.92 width from before
    // the later change, so the server holds a copy. A display that was sent nothing has an empty
    // list.
    const auto regions = server->hitTestRegionsForDisplay("main");
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0]->exclusiveTouchNormalizedSubRect(), (Rect{{0, 0}, {0.92, 1}}));
    EXPECT_TRUE(regions[1]->isEqual(*right));
    EXPECT_TRUE(server->hitTestRegionsForDisplay("car").empty());

    // Sending a list replaces the earlier one, so an empty list clears the display.
    RWSHIDServicesSetHitTestRegionsForDisplay({}, "main");
    EXPECT_TRUE(server->hitTestRegionsForDisplay("main").empty());
}

} // namespace

namespace {

// Adds named keys to the server fixture. Keys come from the built-in keyboard source unless a test
// passes other options.
class RWSHIDKeyboardRoutingTests : public RWSHIDEventServerTests {
protected:
    static constexpr RWSHIDInputOptions kKeyboard{kRWSHIDEventSourceKeyboard, {}};

    // Finds the usage by key name, sends one press or release and lets it be delivered before
    // returning, so the next key meets up-to-date modifiers. A failed ASSERT here leaves only this
    // helper; the calling test goes on.
    void key(std::string_view name, bool down, const RWSHIDInputOptions& options = kKeyboard) {
        const RWSHIDKeyboardKey* found = RWSHIDKeyboardKeyNamed(name);
        ASSERT_NE(found, nullptr) << name;
        ASSERT_TRUE(down ? server->keyDown(kRWSHIDPageKeyboard, found->usage, options)
                         : server->keyUp(kRWSHIDPageKeyboard, found->usage, options));
        RunLoop::runUntilIdle();
    }
};

// One row per expected key event: input is the text with shift applied, unmodifiedInput the bare
// key's text, and modifiers what is held once the event has taken effect.
struct ExpectedKey {
    bool down;
    std::string input;
    std::string unmodifiedInput;
    TKKeyModifierFlags modifiers;
};

TEST_F(RWSHIDKeyboardRoutingTests, KeysReachTheApplicationAsKeyEventsWithTheModifiersHeldAfterThem) {
    key("command", true);
    key("shift", true);
    key("grave", true);
    key("grave", false);
    key("shift", false);
    key("tab", true);
    key("command", false);
    key("tab", false);
    // A modifier's own event already counts itself: pressing command shows command, releasing it
    // shows 0. Grave with shift gives a tilde as input and a backquote unmodified. Command goes up
    // before tab does, so tab's release carries no modifiers.
    const std::vector<ExpectedKey> expected = {
        {true, "", "", TKKeyModifierCommand},
        {true, "", "", TKKeyModifierCommand | TKKeyModifierShift},
        {true, "~", "`", TKKeyModifierCommand | TKKeyModifierShift},
        {false, "~", "`", TKKeyModifierCommand | TKKeyModifierShift},
        {false, "", "", TKKeyModifierCommand},
        {true, "\t", "\t", TKKeyModifierCommand},
        {false, "", "", 0},
        {false, "\t", "\t", 0},
    };
    ASSERT_EQ(application->keyEvents.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const TKKeyEvent& event = application->keyEvents[index];
        EXPECT_EQ(event.down, expected[index].down) << index;
        EXPECT_EQ(event.input, expected[index].input) << index;
        EXPECT_EQ(event.unmodifiedInput, expected[index].unmodifiedInput) << index;
        EXPECT_EQ(event.modifierFlags, expected[index].modifiers) << index;
        EXPECT_EQ(event.source, kRWSHIDEventSourceKeyboard) << index;
    }
    ASSERT_EQ(application->deliveries.size(), expected.size());
    EXPECT_EQ(application->deliveries.front().hook, "key") << "the application sees the HID event first";
}

TEST_F(RWSHIDKeyboardRoutingTests, AKeyUsedUpGoesNoFurtherYetItsModifierStillCountsAsReleased) {
    // The application now uses up the HID events, so no key events come of them. The server side
    // must still follow both: if only command's press were counted, the h below would arrive with
    // command held.
    application->keyHIDEventsUsedUp = true;
    key("command", true);
    key("command", false);
    application->keyHIDEventsUsedUp = false;
    key("h", true);
    ASSERT_EQ(application->keyEvents.size(), 1u);
    EXPECT_EQ(application->keyEvents[0].input, "h");
    EXPECT_EQ(application->keyEvents[0].modifierFlags, 0u);
}

TEST_F(RWSHIDKeyboardRoutingTests, EachKeyboardHasItsOwnModifiersAndAnUnknownKeyMakesNoKeyEvent) {
    // Pressed on the accessory keyboard, while the a after it comes from the built-in one.
    // Modifiers are kept per source, so the a carries none.
    key("command", true, {kRWSHIDEventSourceKeyboardAccessory, {}});
    key("a", true);
    // Calls the server directly because key() needs a name, and usage 0x99 has no entry in the key
    // table.
    ASSERT_TRUE(server->keyDown(kRWSHIDPageKeyboard, 0x99, kKeyboard));
    RunLoop::runUntilIdle();
    ASSERT_EQ(application->keyEvents.size(), 2u);
    EXPECT_EQ(application->keyEvents[1].modifierFlags, 0u) << "the other keyboard's command key";
    EXPECT_EQ(application->deliveries.size(), 3u) << "the unknown key still reaches the HID hook";
}

// The application object's own key handling, as the base has it, on a key
// window with a text field that edits.
class RWSHIDKeyboardTypingTests : public RWSHIDKeyboardRoutingTests {
protected:
    // Gives up first responder from inside the return callback, so editing ends while the field is
    // still handling the key.
    class ReturnEndsEditing final : public TKTextFieldDelegate {
    public:
        bool textFieldShouldReturn(TKTextField& field) override {
            field.resignFirstResponder();
            return true;
        }
    };

    void SetUp() override {
        RWSHIDKeyboardRoutingTests::SetUp();
        // Takes the place of the recording application that the base SetUp installed. The
        // application member still exists, but it gets no deliveries in these tests.
        WKSystemApp::_setSharedApplication(std::make_shared<WKSystemApp>());
        field->setDelegate(delegate);
        window->addSubview(field);
        window->makeKeyAndVisible();
    }

    // Presses the modifiers before the key and releases them after it, so they are held for both
    // of the key's events. They go up in the order they went down.
    void type(std::string_view name, std::vector<std::string_view> modifiers = {}) {
        for (std::string_view modifier : modifiers) {
            key(modifier, true);
        }
        key(name, true);
        key(name, false);
        for (std::string_view modifier : modifiers) {
            key(modifier, false);
        }
    }

    // Created with the fixture, before SetUp runs; the window is shown only after the base
    // application has become the shared one.
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKTextField> field = std::make_shared<TKTextField>(Rect::make(10, 40, 200, 30));
    std::shared_ptr<ReturnEndsEditing> delegate = std::make_shared<ReturnEndsEditing>();
};

TEST_F(RWSHIDKeyboardTypingTests, TheKeysReachTheFieldThatEditsInTheKeyWindowAndReturnEndsIt) {
    type("o");
    EXPECT_EQ(field->text(), "") << "nothing edits yet";

    ASSERT_TRUE(field->becomeFirstResponder());
    // The text grows step by step: shift-o gives O, k gives Ok, command-a adds nothing, backspace
    // leaves O, k gives Ok again, and shift-1 adds the exclamation mark.
    type("o", {"shift"});
    type("k");
    type("a", {"command"});
    type("backspace");
    type("k");
    type("1", {"shift"});
    EXPECT_EQ(field->text(), "Ok!") << "command-A is no typing";

    // A field in a window that is not the key window gets no keys.
    const auto other = std::make_shared<TKWindow>();
    // Takes key status from the first window. The field is not told to stop editing, so the key
    // window alone decides that the x is lost.
    other->makeKeyAndVisible();
    type("x");
    EXPECT_EQ(field->text(), "Ok!");
    // Hiding the other window hands key status back, which the return key below needs to reach the
    // field.
    other->setHidden(true);
    ASSERT_TRUE(window->isKeyWindow());

    type("return");
    EXPECT_FALSE(field->isEditing());
    type("x");
    EXPECT_EQ(field->text(), "Ok!") << "editing ended";
}

TEST(RWSHIDKeyboardTests, KeysAreFoundByNameAndByUsage) {
    const RWSHIDKeyboardKey* tab = RWSHIDKeyboardKeyNamed("tab");
    ASSERT_NE(tab, nullptr);
    // The numbers are usages of the HID keyboard page, where a is 0x04, 0 is 0x27 and tab is 0x2B.
    EXPECT_EQ(tab->usage, 0x2Bu);
    EXPECT_EQ(RWSHIDKeyboardKeyForUsage(0x04)->name, "a");
    EXPECT_EQ(RWSHIDKeyboardKeyForUsage(0x27)->input, "0");
    EXPECT_EQ(RWSHIDKeyboardKeyNamed("3")->shiftedInput, "#");
    EXPECT_EQ(RWSHIDKeyboardKeyNamed("command")->modifier, TKKeyModifierCommand);
    EXPECT_EQ(RWSHIDKeyboardKeyNamed("escape")->input, TKKeyInputEscape);
    // Names are matched exactly, including case. An unknown name or usage gives null, so callers
    // have to check before using the key.
    EXPECT_EQ(RWSHIDKeyboardKeyNamed("Tab"), nullptr);
    EXPECT_EQ(RWSHIDKeyboardKeyForUsage(0x99), nullptr);
}

TEST(RWSHIDKeyboardTests, EachPrintableCharacterHasTheStrokeThatTypesIt) {
    struct Case {
        std::string_view character;
        std::string_view key;
        bool shifted;
    };
    // A shifted character maps to the key that carries it plus the shift flag: Q is the q key with
    // shift, and the opening bracket is the 9 key with shift.
    for (const Case& c : std::vector<Case>{{"a", "a", false}, {"Q", "q", true}, {"7", "7", false},
                                           {"(", "9", true}, {" ", "space", false}, {"?", "slash", true},
                                           {"~", "grave", true}}) {
        const std::optional<RWSHIDKeyboardStroke> stroke = RWSHIDKeyboardStrokeTyping(c.character);
        ASSERT_TRUE(stroke) << c.character;
        EXPECT_EQ(stroke->key->name, c.key) << c.character;
        EXPECT_EQ(stroke->shifted, c.shifted) << c.character;
    }
    // Exactly one printable character is accepted. Tab has a key whose input is that very
    // character, yet as a control character it gets no stroke. Longer text, the accented letter
    // and the vertical bar have none either.
    for (std::string_view untyped : {"", "\r", "\t", "ab", "\u00e9", "|", "\x7f"}) {
        EXPECT_FALSE(RWSHIDKeyboardStrokeTyping(untyped)) << untyped;
    }
}

} // namespace
