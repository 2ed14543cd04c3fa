/*
 * Checks that the telephony manager keeps its incoming, outgoing, active and held calls in step
 * with the call centre, and what it posts on the way. A test changes calls on RadlCallCenter, then
 * reads the manager's fields and the notifications gathered by the fixture's counter. The
 * conference manager is covered too, with its trace marks and its video calls.
 */
#include "base/KSShellServices.h"
#include "telephony/tests/KSTelephonyTesting.h"

#include "telephony/KSConferenceManager.h"

#include "base/KSTracePointSink.h"

#include "telephony/RadlCallCenter.h"

namespace {

class KSTelephonyCallTests : public KSTelephonyTestCase {
protected:
    void SetUp() override {
        KSTelephonyTestCase::SetUp();
        start();
        calls = RadlCallCenter::sharedInstance();
    }

    // The values the active-call announcements carried, in order.
    std::vector<bool> announced() const {
        // A name that was never posted has no entry in the counter, which gives an empty list
        // here.
        std::vector<bool> values;
        const auto found = posts.objects.find(std::string(KSActiveCallStateChangedNotification));
        if (found != posts.objects.end()) {
            for (const auto& object : found->second) {
                values.push_back(std::dynamic_pointer_cast<KSActiveCallState>(object)->boolValue());
            }
        }
        return values;
    }

    std::shared_ptr<RadlCallCenter> calls;
    // Made together with the fixture, before SetUp runs, so it also hears what start() posts.
    // Tests that need exact counts therefore clear it first.
    KSNotificationCounter posts{
        {std::string(KSActiveCallStateChangedNotification), "KSCallCountChangedNotification",
         std::string(KSIncomingCallPendingNotification), "KSLockScreenVidlinkCallUINeedsUpdateNotification",
         "KSVidlinkStateChangedNotification"}};
};

} // namespace

TEST_F(KSTelephonyCallTests, AnAnsweredIncomingCallIsAnnouncedAsActive) {
    posts.clear();
    const auto call = calls->receiveCall("5550123");
    EXPECT_EQ(manager->incomingCall(), call);
    // A ringing call is not yet a call the user is in.
    EXPECT_FALSE(manager->inCall());
    EXPECT_EQ(posts.count(std::string(KSIncomingCallPendingNotification)), 1);

    calls->setCallStatus(call, RadlCallStatus::Active);
    EXPECT_EQ(manager->activeCall(), call);
    // The call moves from one field to the other and is not held in both.
    EXPECT_EQ(manager->incomingCall(), nullptr);
    EXPECT_TRUE(manager->inCall());
    EXPECT_EQ(announced(), (std::vector<bool>{true}));
}

TEST_F(KSTelephonyCallTests, ARejectedRingingCallAnnouncesNothingButCountsTwice) {
    posts.clear();
    const auto call = calls->receiveCall("5550123");
    calls->disconnectCall(call);
    EXPECT_TRUE(announced().empty());
    // One post is for the call's arrival and one for its end. It was never active, so the list of
    // announcements stays empty.
    EXPECT_EQ(posts.count("KSCallCountChangedNotification"), 2);
    EXPECT_EQ(manager->incomingCall(), nullptr);
}

TEST_F(KSTelephonyCallTests, AnOutgoingCallIsAnnouncedOnceAndItsEndAsInactive) {
    posts.clear();
    const auto call = calls->placeCall("5550199");
    EXPECT_EQ(manager->outgoingCall(), call);
    // Placing the call already announces it as active. Its later change to Active adds nothing,
    // which is why the list at the end is true, false.
    EXPECT_EQ(announced(), (std::vector<bool>{true}));
    // A repeated "sending" report changes nothing and posts nothing.
    calls->setCallStatus(call, RadlCallStatus::Sending);
    EXPECT_EQ(announced().size(), 1u);
    EXPECT_EQ(posts.count("KSCallCountChangedNotification"), 1);

    calls->setCallStatus(call, RadlCallStatus::Active);
    EXPECT_EQ(manager->outgoingCall(), nullptr);
    calls->disconnectCall(call);
    EXPECT_EQ(manager->activeCall(), nullptr);
    EXPECT_FALSE(manager->inCall());
    EXPECT_EQ(announced(), (std::vector<bool>{true, false}));
}

TEST_F(KSTelephonyCallTests, SwappingMovesTheHeldCallIntoTheActiveField) {
    const auto first = calls->placeCall("1");
    calls->setCallStatus(first, RadlCallStatus::Active);
    const auto second = calls->placeCall("2");
    // The first call is held before the second turns active, so there is no moment with two active
    // calls.
    calls->setCallStatus(first, RadlCallStatus::Held);
    calls->setCallStatus(second, RadlCallStatus::Active);
    EXPECT_EQ(manager->heldCall(), first);
    EXPECT_EQ(manager->activeCall(), second);
    EXPECT_TRUE(manager->multipleCallsExist());

    // Both fields change at once: the held call becomes the active one, and the active one is
    // held.
    manager->swapCalls();
    EXPECT_EQ(manager->activeCall(), first);
    EXPECT_EQ(manager->heldCall(), second);
    manager->disconnectAllCalls();
    // Held calls are ended along with the active one.
    EXPECT_EQ(manager->callCount(), 0u);
}

TEST_F(KSTelephonyCallTests, EmergencyCallsAreSupportedOnlyWithCellularTelephony) {
    calls->setCallStatus(calls->placeCall("911", true), RadlCallStatus::Active);
    EXPECT_TRUE(manager->isEmergencyCallActive());
    EXPECT_TRUE(manager->emergencyCallSupported());
}

TEST(KSTelephonyCallCapabilityTests, ADeviceWithoutTelephonySupportsNoEmergencyCall) {
    const auto manager = KSShellServices::current().telephony().telephonyManager();
    RunLoop::runUntilIdle();
    RadlCallCenter::sharedInstance()->placeCall("911", true);
    // The manager does see the emergency call, yet that says nothing about support, which depends
    // on the device.
    EXPECT_TRUE(manager->isEmergencyCallActive());
    EXPECT_FALSE(manager->emergencyCallSupported());
}

TEST_F(KSTelephonyCallTests, AControlFailureRebuildsTheFieldsFromTheCallCentre) {
    const auto call = calls->placeCall("5550199");
    calls->setCallStatus(call, RadlCallStatus::Active);
    // Cleared once the call is active, so that what is counted below comes from the failure alone.
    posts.clear();
    calls->post(Radl::CallControlFailure);
    EXPECT_EQ(manager->activeCall(), call);
    // The rebuild announces true twice although the call was active throughout, so a listener has
    // to bear repeated values.
    EXPECT_EQ(announced(), (std::vector<bool>{true, true}));
    EXPECT_EQ(posts.count("KSCallCountChangedNotification"), 1);
}

TEST(KSConferenceManagerTests, ItsMakingIsMarkedInTheTrace) {
    KSShellServices::current().telephony().conferenceManager();
    // The second request must find the manager made by the first, or the two codes would be
    // emitted again.
    KSShellServices::current().telephony().conferenceManager();
    EXPECT_EQ(KSShellServices::current().base().tracePointSink()->emittedCodes(),
              (std::vector<std::uint32_t>{730083216, 730083220}))
        << "once";
}

TEST_F(KSTelephonyCallTests, ARingingVideoCallCountsAsAVideoCall) {
    // Made before the counter is cleared, which keeps anything posted by its making out of the
    // counts.
    const auto conference = KSShellServices::current().telephony().conferenceManager();
    posts.clear();
    const auto video = calls->addVideoCall(RadlCallStatus::Ringing);
    EXPECT_TRUE(conference->inVidlink());
    EXPECT_FALSE(conference->canStartVidlink());
    EXPECT_TRUE(conference->vidlinkInvitationExists());
    // Unlike a ringing telephone call, which announces nothing until it is answered, a ringing
    // video call is announced as active at once.
    EXPECT_EQ(announced(), (std::vector<bool>{true}));
    EXPECT_EQ(posts.count("KSVidlinkStateChangedNotification"), 1);

    // A telephone call's change is not the conference manager's.
    calls->receiveCall("5550123");
    EXPECT_EQ(posts.count("KSVidlinkStateChangedNotification"), 1);

    // The call was still ringing, so ending also covers an invitation that nobody has answered.
    conference->endVidlink();
    EXPECT_FALSE(conference->inVidlink());
}
