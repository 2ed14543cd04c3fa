/*
 * Checks how snapshot actions attached to a scene end: answered by the client, answered by their
 * own expiry, invalidated, or released. Time moves when a test advances the run loop, so expiry
 * and drawing delays are stepped through exactly. A shared response recorder collects the error
 * codes each handler receives, which lets a test tell no answer, one answer and a repeated answer
 * apart. The remaining tests cover request actions, which carry a type and a context, and the
 * responses built from error codes.
 */
#include "WKSceneTestFixture.h"

#include "welkin/WKSAction.h"
#include "welkin/WKSActionResponse.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneSnapshotAction.h"
#include "welkin/WKSSceneSnapshotRequest.h"
#include "welkin/WKSSceneSnapshotRequestAction.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKSceneSnapshotContext.h"

#include "simulator/SimulatedDevice.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;

using WKSceneSnapshotActionTests = SceneTest;

// Must stay longer than twice the mail client's latency, because one test waits that long and
// expects the action to be still open.
constexpr TimeInterval kExpiration = 5.0;

// The error codes of the responses an action's handler got, in order.
struct Responses {
    // Held by shared pointer so that a handler can outlive this recorder and still have a valid
    // vector to write to, and so that copies of the recorder see the same codes.
    std::shared_ptr<std::vector<std::int64_t>> codes = std::make_shared<std::vector<std::int64_t>>();

    WKSAction::ResponseHandler handler() const {
        // Captures the pointer, not the recorder. The response is dereferenced, so handlers made
        // here expect a non-null one.
        return [codes = codes](const std::shared_ptr<const WKSActionResponse>& response) {
            codes->push_back(response->errorCode());
        };
    }
    std::vector<std::int64_t> operator()() const { return *codes; }
};

std::shared_ptr<const WKSSceneSnapshotRequest> requestFor(const std::shared_ptr<WKScene>& scene) {
    return std::make_shared<const WKSSceneSnapshotRequest>(scene->settings());
}

// The expiry interval counts from this construction, not from the moment the action is sent. The
// caller has to keep the returned pointer: an action that nobody holds is destroyed without an
// answer.
std::shared_ptr<WKSSceneSnapshotAction> snapshotAction(const std::shared_ptr<WKScene>& scene,
                                                       const Responses& responses) {
    return std::make_shared<WKSSceneSnapshotAction>(
        scene, std::vector<std::shared_ptr<const WKSSceneSnapshotRequest>>{requestFor(scene)}, kExpiration,
        responses.handler());
}

// Sends the scene to the background with the actions in the update's transition context.
void backgroundWithActions(const std::shared_ptr<WKScene>& scene,
                           const std::vector<std::shared_ptr<WKSAction>>& actions) {
    auto context = std::make_shared<WKSSceneTransitionContext>();
    context->setActions(actions);
    // The block both edits the settings and returns the context, so the actions travel with the
    // very update that backgrounds the scene.
    scene->updateSettingsWithTransitionBlock([&](WKSMutableSceneSettings& settings) {
        settings.setBackgrounded(true);
        return context;
    });
}

TEST_F(WKSceneSnapshotActionTests, AnUnansweredSnapshotActionAnswersItselfAsExpiredAfterItsInterval) {
    std::shared_ptr<WKScene> scene = createScene(launchApplication(kMail), "mail");
    Responses responses;
    std::shared_ptr<WKSSceneSnapshotAction> action = snapshotAction(scene, responses);
    // Stops at 4.99 of 5 seconds, where the action must still be open; the next 0.01 reaches the
    // interval and triggers the expired response.
    RunLoop::advance(kExpiration - 0.01);
    EXPECT_TRUE(action->isValid());
    EXPECT_TRUE(responses().empty());
    RunLoop::advance(0.01);
    EXPECT_FALSE(action->isValid());
    EXPECT_EQ(responses(),
              std::vector<std::int64_t>{static_cast<std::int64_t>(WKSSceneSnapshotErrorCode::Expired)});
    // A long further wait shows that expiry answers once and does not repeat.
    RunLoop::advance(60);
    EXPECT_EQ(responses().size(), 1u);
}

TEST_F(WKSceneSnapshotActionTests, AnActionAnsweredOrInvalidatedInTimeNeverExpires) {
    std::shared_ptr<WKScene> scene = createScene(launchApplication(kMail), "mail");
    // Both ways of ending an action early are run on the same scene: a response with code 4, and
    // an invalidation that tells the handler nothing.
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "invalidated");
        Responses responses;
        std::shared_ptr<WKSSceneSnapshotAction> action = snapshotAction(scene, responses);
        RunLoop::advance(1);
        if (answered) {
            EXPECT_TRUE(action->sendResponse(WKSSceneSnapshotActionResponseForErrorCode(4)));
        } else {
            action->invalidate();
        }
        RunLoop::advance(60);
        // After far more than the interval, the answered action has its one code and the
        // invalidated one has none, so ending an action also cancels its expiry.
        EXPECT_EQ(responses(), answered ? std::vector<std::int64_t>{4} : std::vector<std::int64_t>{});
    }
}

TEST_F(WKSceneSnapshotActionTests, AnActionReleasedBeforeItsExpiryGoesQuietly) {
    std::shared_ptr<WKScene> scene = createScene(launchApplication(kMail), "mail");
    Responses responses;
    // The returned pointer is dropped, so the action dies at the end of this statement. If the
    // pending expiry kept it alive, an expired code would appear during the wait.
    snapshotAction(scene, responses);
    RunLoop::advance(60);
    EXPECT_TRUE(responses().empty());
}

TEST_F(WKSceneSnapshotActionTests, ASnapshotActionNamesItsSceneAndKeepsItsRequests) {
    std::shared_ptr<WKScene> scene = createScene(launchApplication(kMail), "mail");
    Responses responses;
    std::shared_ptr<const WKSSceneSnapshotRequest> request = requestFor(scene);
    // The null entry is filtered out, so one request remains, and it is the same object that was
    // passed in.
    WKSSceneSnapshotAction action(scene, {request, nullptr}, kExpiration, responses.handler());
    EXPECT_EQ(action.sceneID(), "mail");
    ASSERT_EQ(action.requests().size(), 1u);
    EXPECT_EQ(action.requests()[0], request);
    EXPECT_TRUE(request->isEqual(WKSSceneSnapshotRequest(scene->settings())));
    EXPECT_NE(request->settings(), scene->settings()) << "the request keeps a copy";
    EXPECT_TRUE(action.expectsResponse());
    EXPECT_EQ(action.expirationInterval(), kExpiration);

    // The interval must be positive and finite. NaN needs its own attention, as it compares false
    // with everything and would slip through a plain test for zero or less.
    for (double interval :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(WKSSceneSnapshotAction(scene, {}, interval, responses.handler()),
                     InternalInconsistencyException)
            << interval;
    }
    EXPECT_THROW(WKSSceneSnapshotAction(nullptr, {}, kExpiration, responses.handler()),
                 InternalInconsistencyException);
    EXPECT_THROW(WKSSceneSnapshotRequest(nullptr), InternalInconsistencyException);
}

TEST_F(WKSceneSnapshotActionTests, TheClientAnswersTheSnapshotActionsForItsSceneOnceItHasDrawnTheChange) {
    std::shared_ptr<WKScene> mail = createScene(launchApplication(kMail), "mail");
    std::shared_ptr<WKScene> notes = createScene(launchApplication(kNotes), "notes");
    // Lets the notes client's latency pass before the frame count is read, so the count below
    // starts from a later, settled point.
    RunLoop::advance(kNotesLatency);
    Responses mailResponses;
    Responses notesResponses;
    std::shared_ptr<WKSSceneSnapshotAction> forMail = snapshotAction(mail, mailResponses);
    std::shared_ptr<WKSSceneSnapshotAction> forNotes = snapshotAction(notes, notesResponses);
    auto other = std::make_shared<WKSAction>();
    const long frames = mail->client()->frameCount();
    // The mail scene's own action comes last, behind a plain action and one for another scene, so
    // the client has to go through the whole list to find it.
    backgroundWithActions(mail, {other, forNotes, forMail});

    // Halfway through the latency the change is not drawn yet and the action must still be open.
    // The second half brings one new frame and the answer with code 0.
    RunLoop::advance(kMailLatency / 2);
    EXPECT_TRUE(forMail->isValid());
    RunLoop::advance(kMailLatency / 2);
    EXPECT_EQ(mail->client()->frameCount(), frames + 1);
    EXPECT_EQ(mailResponses(), std::vector<std::int64_t>{0});
    // What is not a snapshot action for its scene is not the client's to answer.
    EXPECT_TRUE(forNotes->isValid());
    EXPECT_TRUE(other->isValid());
}

TEST_F(WKSceneSnapshotActionTests, AClientThatDoesNotAnswerSnapshotsLeavesTheActionToExpire) {
    DeviceProfile device;
    device.screenSize = kScreenSize;
    device.screenScale = 1;
    ApplicationProfile silent = makeApplication(kMail, "Mail", kMailLatency);
    silent.behavior.answersSnapshotRequests = false;
    device.applications.push_back(silent);
    // The profile is installed before the application is launched, so the launch below uses the
    // silent behaviour. The local device has been moved from and is not used again.
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    std::shared_ptr<WKScene> scene = createScene(launchApplication(kMail), "mail");
    Responses responses;
    std::shared_ptr<WKSSceneSnapshotAction> action = snapshotAction(scene, responses);
    backgroundWithActions(scene, {action});

    // Twice the latency gives the client ample time to draw and answer. It logs once that it
    // leaves the action, which stays open.
    RunLoop::advance(kMailLatency * 2);
    EXPECT_TRUE(action->isValid());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("leaves snapshot action").size(), 1u);
    // The clock started when the action was created, so a further full interval is certain to pass
    // the expiry.
    RunLoop::advance(kExpiration);
    EXPECT_EQ(responses(),
              std::vector<std::int64_t>{static_cast<std::int64_t>(WKSSceneSnapshotErrorCode::Expired)});
}

TEST_F(WKSceneSnapshotActionTests, ARequestActionCarriesItsTypeAndContextAndIsAnsweredOnce) {
    auto context = std::make_shared<WKSceneSnapshotContext>();
    context->setSceneID("mail");
    context->setFrame(Rect::make(0, 0, 120, 200));
    context->setScale(2);
    // The last value is cast from a bare 7, and the action must carry it unchanged just like the
    // named types.
    for (auto type :
         {WKSSceneSnapshotRequestActionType::Perform, WKSSceneSnapshotRequestActionType::Invalidate,
          static_cast<WKSSceneSnapshotRequestActionType>(7)}) {
        SCOPED_TRACE(static_cast<int>(type));
        Responses responses;
        WKSSceneSnapshotRequestAction action(type, context, responses.handler());
        EXPECT_EQ(action.type(), type);
        EXPECT_EQ(action.context()->sceneID(), "mail");
        EXPECT_EQ(action.context()->scale(), 2);
        EXPECT_NE(action.context(), context) << "the action keeps a copy";
        EXPECT_TRUE(action.expectsResponse());
        // The first response wins: the second call returns false, and the handler has received
        // code 3 alone.
        EXPECT_TRUE(action.sendResponse(WKSSceneSnapshotActionResponseForErrorCode(3)));
        EXPECT_FALSE(action.sendResponse(WKSSceneSnapshotActionResponseForErrorCode(0)));
        EXPECT_FALSE(action.isValid());
        EXPECT_EQ(responses(), std::vector<std::int64_t>{3});
    }

    // Without a handler the action expects no response, yet sending one still succeeds and ends
    // it.
    WKSSceneSnapshotRequestAction unanswered(WKSSceneSnapshotRequestActionType::Perform, context);
    EXPECT_FALSE(unanswered.expectsResponse());
    EXPECT_TRUE(unanswered.sendResponse(WKSSceneSnapshotActionResponseForErrorCode(0)));
    EXPECT_FALSE(unanswered.isValid());
    EXPECT_THROW(WKSSceneSnapshotRequestAction(WKSSceneSnapshotRequestActionType::Perform, nullptr),
                 InternalInconsistencyException);
}

TEST_F(WKSceneSnapshotActionTests, AResponseForAnErrorCodeCarriesThatCode) {
    // Covers 42 and -1 beside the small codes, all of which must come back unchanged in a
    // response.
    for (std::int64_t code : {0, 1, 2, 3, 4, 5, 42, -1}) {
        std::shared_ptr<const WKSActionResponse> response = WKSSceneSnapshotActionResponseForErrorCode(code);
        // Stops the test on null, since the next checks dereference the response.
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->errorCode(), code);
        EXPECT_TRUE(response->isEqual(WKSActionResponse(code)));
    }
}

} // namespace
