/*
 * Checks the way from desktop input to the simulated device: window pixels become points of a
 * display, pointer presses become touches, and keys become buttons, ringer flips, turns and steps
 * of the clock. The tests drive PointerFingers and WindowKeys directly instead of calling
 * DeviceWindows::open, and read the outcome from shared state: the touch history, the event
 * server, the orientation service and the test clock. As that history is shared, the fixture
 * empties it before a test and touchesTaken() empties it after reading, so a comparison covers
 * just the steps since the last one.
 */
#include "StandInShellTest.h"

#include "window/DeviceWindows.h"
#include "window/PointerFingers.h"
#include "window/WindowGeometry.h"
#include "window/WindowKeys.h"

#include "rearward/RWSDeviceOrientationEvent.h"
#include "rearward/RWSHIDButton.h"
#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSOrientationService.h"
#include "rearward/RWSTouchInjector.h"

#include "roadlink/RLSimulatedCar.h"
#include "welkin/WKSDisplay.h"

#include "harness/TestEnvironment.h"

#include "dispatch/RunLoop.h"
#include "foundation/LogFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The touches the event server took since the last call, without their
// times: "touchDown display=car-1 finger=0 x=10 y=20".
std::vector<std::string> touchesTaken() {
    // Arguments are appended in the order the dictionary gives them, and the expected strings in
    // the tests depend on that order. Numbers go through %g, so a whole coordinate such as 120.0
    // reads "120" and a finger number has no decimals.
    std::vector<std::string> touches;
    for (const RWSHistoryRecord& record : RWSHistory::sharedInstance()->recordsWithPrefix("touch")) {
        std::string touch = record.request;
        for (const auto& [key, value] : record.arguments.dictionaryValue()) {
            touch +=
                " " + key + "=" +
                (value.isString() ? value.stringValue() : LogFormat::format("%g", {value.doubleValue()}));
        }
        touches.push_back(touch);
    }
    // This drops the records of every kind, not just the touches returned. A test that wants other
    // records has to read them before it calls this.
    RWSHistory::sharedInstance()->removeAllRecords();
    return touches;
}

class WindowInputTests : public StandInShellTest {
protected:
    void SetUp() override {
        StandInShellTest::SetUp();
        // The history outlives a single test, so records left by the base class's set-up or an
        // earlier test would otherwise turn up in the first touchesTaken().
        RWSHistory::sharedInstance()->removeAllRecords();
    }
};

} // namespace

// A display keeps its own scale when both sides fit the room, and an exact fit counts. The phone
// needs 375 x 2 = 750 by 667 x 2 = 1334 pixels: a room 667 high is too low, so it falls to scale 1
// and 375 by 667. The tablet needs 1536 by 2048, and there the width of 768 alone forces scale 1.
TEST(WindowGeometryTests, TheDisplayIsDrawnAtItsOwnScaleUnlessThatDoesNotFit) {
    const struct {
        const char* what;
        Size display;
        double displayScale;
        // A room of {0, 0} means that the size is unknown, not that nothing fits: the display then
        // keeps its own scale. DisplayWindow::open() relies on this for its first window.
        Size room;
        double scale;
        int width;
        int height;
    } cases[] = {
        {"a phone on a large desktop", {375, 667}, 2, {3840, 2160}, 2, 750, 1334},
        {"exactly the room it needs", {375, 667}, 2, {750, 1334}, 2, 750, 1334},
        {"a phone on a desktop too low for it", {375, 667}, 2, {1920, 667}, 1, 375, 667},
        {"a tablet on a desktop too narrow for it", {768, 1024}, 2, {768, 2048}, 1, 768, 1024},
        {"a car display", {800, 480}, 1, {1920, 1080}, 1, 800, 480},
        {"a desktop that tells of no room", {375, 667}, 2, {0, 0}, 2, 750, 1334},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const WindowGeometry geometry = WindowGeometry::fitting(test.display, test.displayScale, test.room);
        EXPECT_DOUBLE_EQ(geometry.scale(), test.scale);
        EXPECT_EQ(geometry.pixelWidth(), test.width);
        EXPECT_EQ(geometry.pixelHeight(), test.height);
    }
}

// A pixel is divided by the scale and then kept within the display. At scale 2, {100, 201} gives
// {50, 100.5}, so half points survive; {-4, 2000} gives {-2, 1000}, which is held to {0, 667}. At
// scale 1 the pixel and the point are the same.
TEST(WindowGeometryTests, APixelOfTheWindowIsAPointOfTheDisplayKeptOnIt) {
    const WindowGeometry geometry = WindowGeometry::fitting({375, 667}, 2, {3840, 2160});
    EXPECT_EQ(geometry.pointAtPixel({100, 201}), (Point{50, 100.5}));
    EXPECT_EQ(geometry.pointAtPixel({-4, 2000}), (Point{0, 667}));
    const WindowGeometry fitted = WindowGeometry::fitting({375, 667}, 2, {1920, 667});
    EXPECT_EQ(fitted.pointAtPixel({100, 201}), (Point{100, 201}));
}

TEST_F(WindowInputTests, AClickIsTheTapOfTheTouchCommand) {
    ASSERT_TRUE(shell.run("touch 120 300").isOk());
    // Reading the command's touches also clears them, so the later comparison sees the pointer's
    // touches alone. The check for an empty list keeps two empty lists from passing as equal.
    const std::vector<std::string> tapped = touchesTaken();
    ASSERT_FALSE(tapped.empty());

    PointerFingers pointer("", {375, 667});
    ASSERT_TRUE(pointer.press({120, 300}, false));
    EXPECT_TRUE(pointer.isDown());
    EXPECT_FALSE(pointer.press({10, 10}, false)) << "the pointer is one finger";
    pointer.release();
    EXPECT_FALSE(pointer.isDown());
    EXPECT_EQ(touchesTaken(), tapped);
}

// With a pinch the second finger sits opposite the first: its point is the display's size less the
// first finger's point. For {100, 200} on 375 by 667 that is {275, 467}, and after the move to
// {150, 300} it is {225, 367}. Finger 0 goes before finger 1 in the down, the move and the up.
TEST_F(WindowInputTests, ADragMovesTheFingerAndAPinchMirrorsItAboutTheCentre) {
    PointerFingers pointer("", {375, 667});
    ASSERT_TRUE(pointer.press({100, 200}, false));
    pointer.moveTo({100, 300});
    pointer.release();
    EXPECT_EQ(touchesTaken(),
              (std::vector<std::string>{"touchDown finger=0 x=100 y=200", "touchMove finger=0 x=100 y=300",
                                        "touchUp finger=0"}));

    ASSERT_TRUE(pointer.press({100, 200}, true));
    pointer.moveTo({150, 300});
    pointer.release();
    EXPECT_EQ(touchesTaken(),
              (std::vector<std::string>{"touchDown finger=0 x=100 y=200", "touchDown finger=1 x=275 y=467",
                                        "touchMove finger=0 x=150 y=300", "touchMove finger=1 x=225 y=367",
                                        "touchUp finger=0", "touchUp finger=1"}));
}

// A finger number alone does not tell whose finger it is, since a cancelled number is given out
// again. Here the pointer had finger 0, and after the cancellation another caller gets 0 too. The
// pointer must notice that its own touch is gone: its move and release then send nothing, and a
// new press is accepted.
TEST_F(WindowInputTests, FingersTheDeviceCancelledAreGoneEvenWhenTheirNumberIsTakenAgain) {
    PointerFingers pointer("", {375, 667});
    ASSERT_TRUE(pointer.press({100, 200}, false));
    RWSTouchInjector::sharedInstance()->cancelAllTouches();
    // The control channel's finger takes the number the pointer's had.
    ASSERT_EQ(RWSTouchInjector::sharedInstance()->touchDown({10, 10}), 0);
    EXPECT_FALSE(pointer.isDown());
    pointer.moveTo({100, 300});
    pointer.release();
    EXPECT_NE(RWSTouchInjector::sharedInstance()->touchForFinger(0), nullptr) << "not the pointer's to lift";
    EXPECT_EQ(touchesTaken(),
              (std::vector<std::string>{"touchDown finger=0 x=100 y=200", "touchDown finger=0 x=10 y=10"}));
    EXPECT_TRUE(pointer.press({50, 50}, false));
}

TEST_F(WindowInputTests, ThePointerOfTheCarDisplaysWindowTouchesTheCarDisplay) {
    std::shared_ptr<WKSDisplay> car = RLSimulatedCar::plugIn();
    ASSERT_NE(car, nullptr);
    // The identifier given to the pointer decides which display is touched, and it appears as
    // display=car-1 in the records. The empty identifier used in the other tests leaves that
    // argument out.
    PointerFingers pointer(car->identifier(), RLSimulatedCar::kDefaultSize);
    ASSERT_TRUE(pointer.press({700, 400}, false));
    pointer.release();
    EXPECT_EQ(touchesTaken(), (std::vector<std::string>{"touchDown display=car-1 finger=0 x=700 y=400",
                                                        "touchUp display=car-1 finger=0"}));
}

// A button key holds its button from keyDown() to keyUp(), or until releaseAll(). The result of
// keyDown() tells whether the key belongs to the device, not whether something changed: a second H
// while H is held still gives true, and Q gives false.
TEST_F(WindowInputTests, AButtonIsDownForAsLongAsItsKey) {
    WindowKeys keys(shell.queue());
    std::shared_ptr<RWSHIDEventServer> server = RWSHIDEventServer::sharedInstance();
    const RWSHIDButtonUsage home = RWSHIDButtonGetUsage(RWSHIDButton::Home);
    ASSERT_TRUE(keys.keyDown(SDLK_h, ""));
    EXPECT_TRUE(server->isKeyDown(home.usagePage, home.usage));
    EXPECT_TRUE(keys.keyDown(SDLK_h, "")) << "a key already down does nothing";
    keys.keyUp(SDLK_h);
    EXPECT_FALSE(server->isKeyDown(home.usagePage, home.usage));
    EXPECT_FALSE(keys.keyDown(SDLK_q, "")) << "not one of the device's keys";

    // A button held when the window loses the keyboard goes up.
    const RWSHIDButtonUsage volume = RWSHIDButtonGetUsage(RWSHIDButton::VolumeUp);
    ASSERT_TRUE(keys.keyDown(SDLK_UP, ""));
    EXPECT_TRUE(server->isKeyDown(volume.usagePage, volume.usage));
    keys.releaseAll();
    EXPECT_FALSE(server->isKeyDown(volume.usagePage, volume.usage));

    // The car display's window presses the car display's buttons.
    std::shared_ptr<WKSDisplay> car = RLSimulatedCar::plugIn();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(keys.keyDown(SDLK_h, car->identifier()));
    EXPECT_TRUE(server->isKeyDown(home.usagePage, home.usage, car->identifier()));
    // The state of a button is kept for each display, so Home held on the car display leaves the
    // main display's Home up. keyUp() is given no display and still lifts the button on the one
    // where it went down.
    EXPECT_FALSE(server->isKeyDown(home.usagePage, home.usage));
    keys.keyUp(SDLK_h);
    EXPECT_FALSE(server->isKeyDown(home.usagePage, home.usage, car->identifier()));
}

TEST_F(WindowInputTests, KeysFlipTheRingerTurnTheDeviceAndMoveTheVirtualClock) {
    WindowKeys keys(shell.queue());
    std::shared_ptr<RWSHIDEventServer> server = RWSHIDEventServer::sharedInstance();
    // R acts on keyDown() alone. Unlike H, it flips again without a keyUp() between, so the state
    // goes to 0 and then back to 1.
    keys.keyDown(SDLK_r, "");
    EXPECT_EQ(server->ringerSwitchState(), 0);
    keys.keyDown(SDLK_r, "");
    EXPECT_EQ(server->ringerSwitchState(), 1);

    std::shared_ptr<RWSOrientationService> orientation = RWSOrientationService::sharedInstance();
    std::vector<RWSDeviceOrientation> turns;
    // Four left turns go once round and end at Portrait; one right turn from there gives
    // LandscapeRight, the reverse of the last left turn.
    for (SDL_Keycode key : {SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_RIGHT}) {
        keys.keyDown(key, "");
        keys.keyUp(key);
        turns.push_back(orientation->currentDeviceOrientation());
    }
    EXPECT_EQ(turns,
              (std::vector{RWSDeviceOrientation::LandscapeLeft, RWSDeviceOrientation::PortraitUpsideDown,
                           RWSDeviceOrientation::LandscapeRight, RWSDeviceOrientation::Portrait,
                           RWSDeviceOrientation::LandscapeRight}));
    // Lying flat, the device turns from the way it was held.
    ASSERT_TRUE(shell.run("rotate face-up").isOk());
    keys.keyDown(SDLK_RIGHT, "");
    EXPECT_EQ(orientation->currentDeviceOrientation(), RWSDeviceOrientation::PortraitUpsideDown);

    // The clock keys wait their turn in the commands' queue.
    const TimeInterval before = TestEnvironment::clock().mediaTime();
    keys.keyDown(SDLK_t, "");
    keys.keyDown(SDLK_i, "");
    // The keys have only queued their steps so far, so the clock must still stand where it was.
    // Running the queue then adds 1 s for T and 60 s for I, 61 s in all.
    EXPECT_EQ(TestEnvironment::clock().mediaTime(), before);
    shell.queue()->runPendingOnVirtualClock();
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), before + 61);
}

TEST(WindowTitleTests, TheTitleListsTheKeysAndTheClockKeysOnlyOnTheVirtualClock) {
    EXPECT_EQ(DeviceWindows::titleForDisplay("Handra", true),
              "Kestrine Handra: H home, L lock, \u2191 volume up, \u2193 volume down, R ringer, "
              "\u2190 turn left, \u2192 turn right, T +1 s, I +60 s, Ctrl-drag pinch");
    EXPECT_EQ(DeviceWindows::titleForDisplay("car-1", false),
              "Kestrine car-1: H home, L lock, \u2191 volume up, \u2193 volume down, R ringer, "
              "\u2190 turn left, \u2192 turn right, Ctrl-drag pinch");
}
