/*
 * Checks how the orientation service keeps the device orientation, the interface orientation and
 * the orientation lock, and to whom it tells a turn. The fixture installs an application object
 * that lists the orientations it is given, and rotate turns the device and then runs the main
 * queue so that the events arrive. Which client is set, and whether events are enabled, decides if
 * the shell hears a turn, an application's delivery is recorded, or nobody is told. A turn made
 * under a lock is told at the unlock.
 */
#include "rearward/RWSDeviceOrientationEvent.h"
#include "rearward/RWSHIDServicesOrientation.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSOrientationService.h"

#include "welkin/WKSystemApp.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A shell application object that writes down the device orientations it is given.
class OrientationTestApplication final : public WKSystemApp {
public:
    std::vector<RWSDeviceOrientation> orientations;

    void _handleDeviceOrientationChangedEvent(
        const std::shared_ptr<const RWSDeviceOrientationEvent>& event) override {
        orientations.push_back(event->orientation());
    }
};

class RWSOrientationTests : public testing::Test {
protected:
    void SetUp() override {
        // The fixture keeps its own pointer, so a test can still read the list after taking the
        // object away as the shared application.
        application = std::make_shared<OrientationTestApplication>();
        WKSystemApp::_setSharedApplication(application);
        service = RWSOrientationService::sharedInstance();
    }

    void rotate(RWSDeviceOrientation orientation) {
        // The service takes a plain int and answers whether it was accepted, which lets other
        // tests pass numbers that are no orientation. Setting the orientation the device already
        // has is accepted too.
        EXPECT_TRUE(service->setDeviceOrientation(static_cast<int>(orientation)));
        RunLoop::runUntilIdle();
    }

    std::shared_ptr<OrientationTestApplication> application;
    std::shared_ptr<RWSOrientationService> service;
};

TEST_F(RWSOrientationTests, TheNonFlatOrientationIsTheLastUprightOne) {
    // Portrait is the orientation before any turn.
    EXPECT_EQ(RWHIDServicesGetCurrentDeviceOrientation(), RWSDeviceOrientation::Portrait);
    rotate(RWSDeviceOrientation::LandscapeLeft);
    rotate(RWSDeviceOrientation::FaceUp);
    EXPECT_EQ(RWHIDServicesGetCurrentDeviceOrientation(), RWSDeviceOrientation::FaceUp);
    // FaceUp is flat, so it changes the current orientation but not the non-flat one, which stays
    // at the turn before it.
    EXPECT_EQ(RWHIDServicesGetNonFlatDeviceOrientation(), RWSDeviceOrientation::LandscapeLeft);

    // Each refused number leaves the current orientation alone and writes one log record, hence
    // three below.
    for (int invalid : {-1, 7, 42}) {
        EXPECT_FALSE(service->setDeviceOrientation(invalid));
    }
    EXPECT_EQ(RWHIDServicesGetCurrentDeviceOrientation(), RWSDeviceOrientation::FaceUp);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("which is none").size(), 3u);
}

TEST_F(RWSOrientationTests, ChangesReachTheShellOnlyWhileItIsTheClientWithEventsEnabled) {
    // No client is set yet, so this turn reaches nobody; the next one reaches nobody because the
    // shell is the client with events disabled.
    rotate(RWSDeviceOrientation::LandscapeLeft);
    RWSHIDServicesSetOrientationEventsClient(WKSystemAppBundleID(), false);
    rotate(RWSDeviceOrientation::Portrait);
    RWSHIDServicesSetOrientationEventsClient(WKSystemAppBundleID(), true);
    // Called directly because rotate would run the queue at once, and the check below needs the
    // moment before delivery.
    service->setDeviceOrientation(static_cast<int>(RWSDeviceOrientation::LandscapeRight));
    // Events arrive on the main queue.
    EXPECT_TRUE(application->orientations.empty());
    RunLoop::runUntilIdle();
    // The device is already in this orientation, so no second event is sent and LandscapeRight is
    // listed once.
    rotate(RWSDeviceOrientation::LandscapeRight);
    rotate(RWSDeviceOrientation::FaceDown);
    // Without a client the enabled flag has no effect: the turn to Portrait is not heard.
    RWSHIDServicesSetOrientationEventsClient(std::nullopt, true);
    rotate(RWSDeviceOrientation::Portrait);
    EXPECT_EQ(application->orientations,
              (std::vector<RWSDeviceOrientation>{RWSDeviceOrientation::LandscapeRight,
                                                 RWSDeviceOrientation::FaceDown}));
}

TEST_F(RWSOrientationTests, WithoutAnApplicationObjectTheShellsEventIsDropped) {
    RWSHIDServicesSetOrientationEventsClient(WKSystemAppBundleID(), true);
    WKSystemApp::_setSharedApplication(nullptr);
    rotate(RWSDeviceOrientation::LandscapeLeft);
    EXPECT_TRUE(application->orientations.empty());
    // An event that finds no application object is logged and not kept for later.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("there is no application object yet").size(), 1u);
}

TEST_F(RWSOrientationTests, AnApplicationClientsEventsAreRecordedAndTheShellHearsNothing) {
    RWSHIDServicesSetOrientationEventsClient(std::string("com.orvane.test.maps"), true);
    rotate(RWSDeviceOrientation::LandscapeLeft);
    EXPECT_TRUE(application->orientations.empty());
    const std::vector<RWSHistoryRecord> delivered =
        RWSHistory::sharedInstance()->recordsForRequest("orientationEventDelivered");
    ASSERT_EQ(delivered.size(), 1u);
    // A delivery to another client is written to the history with the orientation as a number;
    // LandscapeLeft is 3 as a device orientation.
    EXPECT_EQ(delivered[0].arguments, (Value{{"client", "com.orvane.test.maps"}, {"orientation", 3}}));
}

TEST_F(RWSOrientationTests, TheLockIsReportedWithItsOrientationUntilUnlocked) {
    // Starts at a real orientation so that the check can see the call overwrite it with Unknown
    // when there is no lock.
    TKInterfaceOrientation locked = TKInterfaceOrientation::LandscapeLeft;
    EXPECT_FALSE(RWSHIDServicesIsOrientationLockedWithOrientation(&locked));
    EXPECT_EQ(locked, TKInterfaceOrientation::Unknown);

    // The second argument says whether the user made the lock; isUserLocked reports it until the
    // unlock.
    RWSHIDServicesLockOrientation(TKInterfaceOrientation::LandscapeRight, true);
    EXPECT_TRUE(RWSHIDServicesIsOrientationLockedWithOrientation(&locked));
    EXPECT_EQ(locked, TKInterfaceOrientation::LandscapeRight);
    EXPECT_TRUE(service->isUserLocked());
    // The out parameter may be null when only the yes or no answer is wanted.
    EXPECT_TRUE(RWSHIDServicesIsOrientationLockedWithOrientation(nullptr));

    // A lock to no orientation is refused and leaves the lock as it was.
    RWSHIDServicesLockOrientation(TKInterfaceOrientation::Unknown, false);
    EXPECT_TRUE(RWSHIDServicesIsOrientationLockedWithOrientation(&locked));
    EXPECT_EQ(locked, TKInterfaceOrientation::LandscapeRight);

    RWSHIDServicesUnlockOrientation();
    EXPECT_FALSE(RWSHIDServicesIsOrientationLockedWithOrientation(&locked));
    EXPECT_FALSE(service->isUserLocked());
    // Two records for one lock that took effect: the refused lock to Unknown is written to the
    // history as well.
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("orientationLock").size(), 2u);
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("orientationUnlock").size(), 1u);
}

TEST_F(RWSOrientationTests, ATurnWhileLockedReachesTheClientAtTheUnlock) {
    RWSHIDServicesSetOrientationEventsClient(std::string(WKSystemAppBundleID()), true);

    // Unlocked without a turn: nothing is told again.
    RWSHIDServicesLockOrientation(TKInterfaceOrientation::Portrait, false);
    RWSHIDServicesUnlockOrientation();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(application->orientations.empty());

    // Turned (and turned on) while locked: the unlock tells the last orientation once.
    RWSHIDServicesLockOrientation(TKInterfaceOrientation::Portrait, false);
    rotate(RWSDeviceOrientation::LandscapeRight);
    rotate(RWSDeviceOrientation::LandscapeLeft);
    // Throws away whatever came in during the lock, so that the list afterwards holds only what
    // the unlock itself told.
    application->orientations.clear();
    RWSHIDServicesUnlockOrientation();
    RunLoop::runUntilIdle();
    EXPECT_EQ(application->orientations, std::vector<RWSDeviceOrientation>{RWSDeviceOrientation::LandscapeLeft});
    // The turn was told at the first unlock, so a second one has nothing left to tell.
    RWSHIDServicesUnlockOrientation();
    RunLoop::runUntilIdle();
    EXPECT_EQ(application->orientations.size(), 1u);

    // Nobody takes the events: a turn while locked is not told.
    RWSHIDServicesSetOrientationEventsClient(std::nullopt, false);
    RWSHIDServicesLockOrientation(TKInterfaceOrientation::LandscapeRight, false);
    rotate(RWSDeviceOrientation::Portrait);
    RWSHIDServicesUnlockOrientation();
    RunLoop::runUntilIdle();
    // The list was not cleared since the last check, so a count of 1 means that nothing new
    // arrived.
    EXPECT_EQ(application->orientations.size(), 1u);
}

TEST_F(RWSOrientationTests, TheShellsInterfaceOrientationIsKept) {
    RWSHIDServicesSetDeviceInterfaceOrientation(TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(service->deviceInterfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    // LandscapeLeft is 4 as an interface orientation but 3 as a device orientation, so a number
    // from one enum must not be read as the other.
    EXPECT_EQ(service->valueForm()["deviceInterfaceOrientation"].integerValue(), 4);
}

TEST(RWSDeviceOrientationNameTests, NamesEachOrientationAndMarksOthersInvalid) {
    EXPECT_EQ(RWSDeviceOrientationName(RWSDeviceOrientation::LandscapeLeft), "LandscapeLeft");
    EXPECT_EQ(RWSDeviceOrientationName(RWSDeviceOrientation::FaceDown), "FaceDown");
    // An enum class can hold any number of its underlying type, so the name function has to answer
    // for values without an enumerator; it puts the number in the text.
    EXPECT_EQ(RWSDeviceOrientationName(static_cast<RWSDeviceOrientation>(9)), "Invalid (9)");
}

} // namespace
