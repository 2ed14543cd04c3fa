/*
 * Exercises system services from the client's message to the reply, with processes made up in the
 * system's process table. A message is looked up by the service's name, checked by its
 * authenticator if it has one, and handled on the service's queue; running the loop until idle
 * brings the handling and the reply about. The authenticators decide by what the process table and
 * the process manager know of the client's token, not by what the client says. The termination
 * assertion and application services are tested on top of this path, with delegates that write
 * down what reaches the shell's side.
 */
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationTerminationAssertionService.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKServiceClientAuthenticator.h"
#include "welkin/WKSystemServiceFacility.h"
#include "welkin/WKTKApplicationService.h"

#include "simulator/SimulatedDevice.h"

#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Two free pids for made-up processes. The expected error texts spell out 400 and 401, so a change
// here has to be made there too.
constexpr pid_t kDaemonPID = 400;
constexpr pid_t kToolPID = 401;
const std::string kApplication = "com.orvane.test.notes";
const std::string kEntitlement = "com.orvane.test.service";

// A facility that writes down what reaches it and where.
class RecordingFacility : public WKSystemServiceFacility {
public:
    // Copies out what a test needs, so the entries stay readable after the message and its client
    // are gone.
    struct Received {
        std::int64_t type;
        Value payload;
        pid_t pid;
        bool onQueue;
    };

    // Every facility gets a serial queue of its own, which is what keeps messages in order. With
    // no authenticator given, every client is heard.
    RecordingFacility(std::string identifier, std::shared_ptr<WKServiceClientAuthenticator> authenticator = nullptr)
        : WKSystemServiceFacility(std::move(identifier), DispatchQueue::serial("com.orvane.test.facility"),
                                  std::move(authenticator)) {}

    // Both lists are filled on the facility's queue, so a test reads them after running the loop
    // until idle.
    std::vector<Received> received;
    std::vector<pid_t> disconnected;

protected:
    void noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                 std::int64_t type,
                                                 const std::shared_ptr<WKSystemServiceClient>& client) override {
        received.push_back({type, message->payload(), client->pid(), queue()->isCurrent()});
        // Sends the payload back under "Echo". A payload {"n": 2} is answered with {"Echo": {"n":
        // 2}}, which lets a test match replies to messages.
        message->sendReplyMessageWithPacker([&](Value& reply) { reply.set("Echo", message->payload()); });
    }
    void noteClientDidDisconnect(const std::shared_ptr<WKSystemServiceClient>& client) override {
        // A disconnect noted off the queue is written as -1, which no test process has as its pid,
        // so one comparison checks both the client and the queue.
        disconnected.push_back(queue()->isCurrent() ? client->pid() : -1);
    }
};

// Adds a process to the system's table and answers a client for it.
std::shared_ptr<WKSystemServiceClient> clientForProcess(pid_t pid, std::optional<std::string> bundleIdentifier,
                                                        Value entitlements = Value::Dictionary(),
                                                        WKSystemServiceClient::MessageReceiver receiver = {}) {
    SWProcessTable::Process process;
    process.bundleIdentifier = std::move(bundleIdentifier);
    // Gives names such as "process401", which turn up in the authenticator's error texts.
    process.processName = "process" + std::to_string(pid);
    process.entitlements = std::move(entitlements);
    // Has to come before the token is made, since the token stands for the process that holds the
    // pid at that moment.
    SWProcessTable::sharedInstance()->addProcessWithPID(pid, process);
    return std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(pid), std::move(receiver));
}

// Replaces the whole profile with a device that has a single application, without entitlements.
// That application therefore cannot pass an entitlement check by accident.
void installDevice() {
    DeviceProfile device;
    ApplicationProfile notes;
    notes.bundleIdentifier = kApplication;
    notes.infoDictionary = Value{{std::string(ApplicationProfile::kBundleIdentifierKey), kApplication}};
    notes.entitlements = Value::Dictionary();
    device.applications.push_back(notes);
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
}

// Launches the test application in the host and answers a client for its process.
std::shared_ptr<WKSystemServiceClient> applicationClient() {
    // The application must be installed before a process is asked for, because the process is made
    // from the bundle identifier alone.
    installDevice();
    std::shared_ptr<WKApplicationProcess> process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(kApplication,
                                                                                                    nullptr);
    EXPECT_TRUE(process->launch());
    RunLoop::runUntilIdle();
    // The pid comes from the launched process and is not one of the constants above, so the
    // process manager knows this client as an application. A process merely added to the table is
    // not known that way.
    return std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(process->pid()));
}

// Sends one message and runs the loop until idle. An empty result means that no reply came, which
// is how a client that is not heard appears; a refusal that is answered comes back as a value.
std::optional<Value> sendAndRun(std::string_view identifier, std::int64_t type, Value payload,
                                const std::shared_ptr<WKSystemServiceClient>& client) {
    std::optional<Value> reply;
    // The reply is written into a local by reference, so this relies on it arriving before the
    // loop goes idle.
    WKSystemServiceFacility::sendMessageToServiceFromClient(identifier, type, std::move(payload), client,
                                                            [&](const Value& value) { reply = value; });
    RunLoop::runUntilIdle();
    return reply;
}

TEST(WKServiceFacilityTests, AFacilityIsFoundByItsNameUntilItGoesAway) {
    auto facility = std::make_shared<RecordingFacility>("com.orvane.test.echo");
    EXPECT_TRUE(facility->isRegistered());
    EXPECT_EQ(WKSystemServiceFacility::facilityWithIdentifier("com.orvane.test.echo"), facility);

    // The name is taken, so the second facility is built but not registered, and the first goes on
    // serving.
    auto second = std::make_shared<RecordingFacility>("com.orvane.test.echo");
    EXPECT_FALSE(second->isRegistered());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Refusing a second service registered as com.orvane.test.echo"));
    // An unregistered facility must not take the name away when it is destroyed; the lookup below
    // still has to find the first one.
    second.reset();
    EXPECT_EQ(WKSystemServiceFacility::facilityWithIdentifier("com.orvane.test.echo"), facility);

    // Dropping the last reference here unregisters the name, so the registry itself does not keep
    // a facility alive. Whoever creates a service has to hold it.
    facility.reset();
    EXPECT_EQ(WKSystemServiceFacility::facilityWithIdentifier("com.orvane.test.echo"), nullptr);
    // With no service under the name, the failure is told at once by the return value, not through
    // a reply.
    EXPECT_FALSE(WKSystemServiceFacility::sendMessageToServiceFromClient(
        "com.orvane.test.echo", 0, Value::Dictionary(), clientForProcess(kDaemonPID, std::nullopt), {}));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("No service is registered as com.orvane.test.echo"));
}

TEST(WKServiceFacilityTests, MessagesArriveOnTheQueueInOrderAndAreAnsweredOnce) {
    auto facility = std::make_shared<RecordingFacility>("com.orvane.test.echo");
    auto client = clientForProcess(kDaemonPID, std::nullopt);
    std::vector<Value> replies;
    for (int type = 0; type < 3; ++type) {
        WKSystemServiceFacility::sendMessageToServiceFromClient("com.orvane.test.echo", type, Value{{"n", type}},
                                                                client,
                                                                [&](const Value& reply) { replies.push_back(reply); });
    }
    // Sending only puts the messages on the queue. Nothing may be handled before the loop runs, so
    // a sender is never re-entered from its own call.
    EXPECT_TRUE(facility->received.empty());
    RunLoop::runUntilIdle();
    ASSERT_EQ(facility->received.size(), 3u);
    for (int type = 0; type < 3; ++type) {
        EXPECT_EQ(facility->received[type].type, type);
        EXPECT_EQ(facility->received[type].pid, kDaemonPID);
        EXPECT_TRUE(facility->received[type].onQueue);
        // The reply at each index carries that index back, so the replies came in the order of the
        // messages too.
        EXPECT_EQ(replies[type]["Echo"]["n"].integerValue(), type);
    }

    // This message is made by hand and never passes through a facility, so only its own guard
    // against a second reply is tested.
    auto message = std::make_shared<WKSystemServiceMessage>(9, Value::Dictionary(), [&](const Value& reply) {
        replies.push_back(reply);
    });
    message->sendReplyMessageWithPacker({});
    message->sendReplyMessageWithPacker({});
    // Three replies came from the loop above and one from here. The second send is dropped without
    // calling the handler, even though an empty packer is accepted.
    EXPECT_EQ(replies.size(), 4u);
    EXPECT_TRUE(message->hasSentReply());
}

// Runs the same message past the authenticator twice, first from a client without the entitlement
// and then from one that holds it.
TEST(WKServiceFacilityTests, AFacilityWithAnAuthenticatorHearsOnlyTheClientsItPasses) {
    auto facility = std::make_shared<RecordingFacility>(
        "com.orvane.test.guarded", std::make_shared<WKServiceClientAuthenticator>(kEntitlement));
    // A client that does not pass gets no reply at all, not an error value, and the handler never
    // sees the message; only the log tells.
    EXPECT_EQ(sendAndRun("com.orvane.test.guarded", 1, Value::Dictionary(), clientForProcess(kDaemonPID, std::nullopt)),
              std::nullopt);
    EXPECT_TRUE(facility->received.empty());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("the client is not authenticated").empty());

    auto entitled = clientForProcess(kToolPID, std::nullopt, Value{{kEntitlement, true}});
    EXPECT_NE(sendAndRun("com.orvane.test.guarded", 1, Value::Dictionary(), entitled), std::nullopt);
    EXPECT_EQ(facility->received.size(), 1u);
}

TEST(WKServiceFacilityTests, DisconnectsArriveOnTheQueueAndMessagesReachClients) {
    auto facility = std::make_shared<RecordingFacility>("com.orvane.test.echo");
    std::vector<std::pair<std::int64_t, Value>> heard;
    auto client = clientForProcess(kDaemonPID, std::nullopt, Value::Dictionary(),
                                   [&](std::int64_t type, const Value& payload) { heard.emplace_back(type, payload); });
    // The null entry in the list is skipped. The receiver is called within this call, unlike
    // messages to a facility, which wait for the queue.
    facility->sendMessageWithTypeToClients(4, Value{{"active", true}}, {client, nullptr});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, 4);
    EXPECT_TRUE(heard[0].second["active"].boolValue());

    // Like a message, a disconnect is put on the queue, so it cannot overtake messages sent before
    // it.
    facility->deliverClientDisconnect(client);
    EXPECT_TRUE(facility->disconnected.empty());
    RunLoop::runUntilIdle();
    EXPECT_EQ(facility->disconnected, std::vector<pid_t>{kDaemonPID});
}

// Puts each kind of client before each kind of authenticator where the outcome tells something,
// and asks through both the direct call and the one with a callback.
TEST(WKServiceFacilityAuthenticatorTests, ClientsAreJudgedByWhatTheSystemKnowsOfThem) {
    std::shared_ptr<WKSystemServiceClient> app = applicationClient();
    auto daemon = clientForProcess(kDaemonPID, std::nullopt);
    // Has a bundle identifier, so it is no system client, and was not launched by the process
    // manager, so it is no application either. The entitlement is all it can pass with.
    auto entitledTool = clientForProcess(kToolPID, "com.orvane.test.tool", Value{{kEntitlement, true}});
    // The shell's process is not added to the table here; its token is made from the pid the
    // process manager defines for it.
    auto shell = std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(WKProcessManager::kSystemApplicationPID));

    const auto system = WKServiceClientAuthenticator::sharedSystemClientAuthenticator();
    const auto uiApplication = WKServiceClientAuthenticator::sharedUIAppClientAuthenticator();
    const auto entitlement = std::make_shared<WKServiceClientAuthenticator>(kEntitlement);
    // Either ground is enough: the daemon passes as a system client without the entitlement. The
    // application has neither and is turned away.
    const auto entitlementOrSystem =
        std::make_shared<WKServiceClientAuthenticator>(kEntitlement, WKServiceClientCredentialSystemClient);
    struct Case {
        const char* name;
        std::shared_ptr<WKServiceClientAuthenticator> authenticator;
        std::shared_ptr<WKSystemServiceClient> client;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"system: the shell", system, shell, true},
        {"system: a daemon", system, daemon, true},
        {"system: an application", system, app, false},
        {"system: an entitled tool", system, entitledTool, false},
        {"ui: an application", uiApplication, app, true},
        {"ui: the shell", uiApplication, shell, true},
        {"ui: a daemon", uiApplication, daemon, false},
        {"entitlement: the entitled tool", entitlement, entitledTool, true},
        {"entitlement: a daemon", entitlement, daemon, false},
        {"entitlement or system: a daemon", entitlementOrSystem, daemon, true},
        {"entitlement or system: an application", entitlementOrSystem, app, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.authenticator->authenticateClient(c.client), c.passes);
        // Starts as the opposite of what is expected, so a callback that is never called fails the
        // check below.
        bool authenticated = !c.passes;
        std::string description;
        c.authenticator->authenticateAuditTokenWithResult(c.client->auditToken(),
                                                          [&](bool result, const std::string& client) {
                                                              authenticated = result;
                                                              description = client;
                                                          });
        EXPECT_EQ(authenticated, c.passes);
        // The callback is told who was judged whether or not the client passed, and the text has
        // to name the pid.
        EXPECT_NE(description.find(std::to_string(c.client->pid())), std::string::npos);
    }
}

TEST(WKServiceFacilityAuthenticatorTests, ATokenOfAProcessThatWentAwayPassesNothing) {
    auto daemon = clientForProcess(kDaemonPID, std::nullopt, Value{{kEntitlement, true}});
    // Held on its own, since the process behind it is about to be replaced.
    std::shared_ptr<const SWAuditToken> token = daemon->auditToken();
    std::string error;
    EXPECT_TRUE(WKServiceClientAuthenticator::authenticateAuditTokenForEntitlementError(token, kEntitlement, &error));

    // The pid goes to another process: the old token names nothing.
    clientForProcess(kDaemonPID, std::nullopt, Value{{kEntitlement, true}});
    EXPECT_FALSE(WKServiceClientAuthenticator::validateAuditTokenError(token, &error));
    EXPECT_EQ(error, "The audit token of pid 400 names no running process.");
    // The place for the error may be null, for callers that need only the outcome.
    EXPECT_FALSE(WKServiceClientAuthenticator::sharedSystemClientAuthenticator()->authenticateAuditTokenError(token,
                                                                                                            nullptr));
    // A missing token is reported with its own text and is not mistaken for a process that has
    // gone.
    EXPECT_FALSE(WKServiceClientAuthenticator::validateAuditTokenError(nullptr, &error));
    EXPECT_EQ(error, "The client has no audit token.");

    auto plain = clientForProcess(kToolPID, "com.orvane.test.tool");
    EXPECT_FALSE(
        WKServiceClientAuthenticator::authenticateAuditTokenForEntitlementError(plain->auditToken(), kEntitlement, &error));
    // The client is named as process name, colon, pid: "process401" and 401.
    EXPECT_EQ(error, "The client process401:401 does not hold the entitlement com.orvane.test.service.");
}

// The shell's side of the termination assertions.
class AssertionDelegate : public Object, public WKApplicationTerminationAssertionServiceDelegate {
public:
    // Empty means that the assertion may be acquired; an error code refuses it with that code.
    // Tests set it before they send a request.
    std::optional<WKSApplicationTerminationAssertionErrorCode> answer;
    std::vector<std::string> events;

    void serviceCanAcquireTerminationAssertionCompletionHandler(
        const std::shared_ptr<WKApplicationTerminationAssertionService>&,
        const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion,
        const CanAcquireCompletion& completion) override {
        // " off main" is added only when the call comes on another thread, so comparing the events
        // exactly also checks that the shell is asked on the main thread.
        events.push_back("can " + assertion->reason() + (DispatchQueue::isMainThread() ? "" : " off main"));
        completion(answer);
    }
    void serviceDidAcquireTerminationAssertion(const std::shared_ptr<WKApplicationTerminationAssertionService>&,
                                               const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion) override {
        events.push_back("acquired " + assertion->bundleID());
    }
    void serviceDidRelinquishTerminationAssertion(
        const std::shared_ptr<WKApplicationTerminationAssertionService>&,
        const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion) override {
        events.push_back("relinquished " + assertion->bundleID());
    }
};

// Each test gets a new delegate, and thus an empty list of events, on the one shared service.
class WKServiceFacilityTerminationAssertionTests : public ::testing::Test {
protected:
    void SetUp() override {
        service = WKApplicationTerminationAssertionService::sharedInstance();
        delegate = std::make_shared<AssertionDelegate>();
        service->setDelegate(delegate);
        // Has neither bundle identifier nor entitlement and is heard as a system client.
        cleaner = clientForProcess(kDaemonPID, std::nullopt);
    }

    // Asks on behalf of the client for an assertion on the test application. The reply holds
    // "AssertionIdentifier" when it is granted and "Error" when refused; an empty result means the
    // client was not heard.
    std::optional<Value> acquire(const std::string& reason, const std::shared_ptr<WKSystemServiceClient>& client) {
        return sendAndRun(WKApplicationTerminationAssertionService::kIdentifier,
                          static_cast<std::int64_t>(WKApplicationTerminationAssertionService::MessageType::Acquire),
                          Value{{"BundleIdentifier", kApplication}, {"Reason", reason}}, client);
    }

    std::shared_ptr<WKApplicationTerminationAssertionService> service;
    std::shared_ptr<AssertionDelegate> delegate;
    std::shared_ptr<WKSystemServiceClient> cleaner;
};

// Follows one assertion from the request to its end, using the identifier from the reply to give
// it up.
TEST_F(WKServiceFacilityTerminationAssertionTests, AGrantedAssertionIsHeldUntilItsHolderGivesItUp) {
    std::optional<Value> reply = acquire(std::string(WKSApplicationTerminationAssertionReasonCacheDeletion), cleaner);
    ASSERT_TRUE(reply.has_value());
    ASSERT_TRUE((*reply)["AssertionIdentifier"].isInteger());
    ASSERT_EQ(service->terminationAssertionsForBundleIdentifier(kApplication).size(), 1u);
    EXPECT_EQ(service->terminationAssertionsForBundleIdentifier(kApplication)[0]->clientPID(), kDaemonPID);

    // Only the holder may give it up.
    auto other = clientForProcess(kToolPID, std::nullopt);
    const Value relinquish{{"AssertionIdentifier", (*reply)["AssertionIdentifier"]}};
    const auto relinquishType =
        static_cast<std::int64_t>(WKApplicationTerminationAssertionService::MessageType::Relinquish);
    sendAndRun(WKApplicationTerminationAssertionService::kIdentifier, relinquishType, relinquish, other);
    EXPECT_EQ(service->terminationAssertionsForBundleIdentifier(kApplication).size(), 1u);
    sendAndRun(WKApplicationTerminationAssertionService::kIdentifier, relinquishType, relinquish, cleaner);
    EXPECT_TRUE(service->terminationAssertionsForBundleIdentifier(kApplication).empty());
    // There is one "relinquished" after two requests, so the vain attempt by the other client did
    // not reach the delegate.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"can CacheDeletion", "acquired " + kApplication,
                                                          "relinquished " + kApplication}));
}

TEST_F(WKServiceFacilityTerminationAssertionTests, ARefusalReachesTheClientAndNothingIsHeld) {
    delegate->answer = WKSApplicationTerminationAssertionErrorCode::NoSuchApplication;
    std::optional<Value> reply = acquire(std::string(WKSApplicationTerminationAssertionReasonCacheDeletion), cleaner);
    ASSERT_TRUE(reply.has_value());
    // The delegate's code travels to the client as a plain integer, here -2 for NoSuchApplication.
    // Changing the enumerator's value changes what clients receive.
    EXPECT_EQ((*reply)["Error"].integerValue(), -2);
    EXPECT_TRUE(service->terminationAssertionsForBundleIdentifier(kApplication).empty());

    // With nobody to ask, the service refuses by itself with -1 instead of granting or staying
    // silent.
    service->setDelegate(nullptr);
    reply = acquire(std::string(WKSApplicationTerminationAssertionReasonCritical), cleaner);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)["Error"].integerValue(), -1);
    // Only the first request is listed: the delegate that was taken away is not asked again.
    EXPECT_EQ(delegate->events, std::vector<std::string>{"can CacheDeletion"});
}

TEST_F(WKServiceFacilityTerminationAssertionTests, AClientThatDisconnectsGivesUpWhatItHeld) {
    // Two assertions by one client on the same application exist side by side, each with its own
    // reason.
    acquire(std::string(WKSApplicationTerminationAssertionReasonInstallation), cleaner);
    acquire(std::string(WKSApplicationTerminationAssertionReasonCritical), cleaner);
    ASSERT_EQ(service->terminationAssertionsForBundleIdentifier(kApplication).size(), 2u);
    // Only queued by this call; the run loop turn below is what makes the service release the
    // assertions.
    service->deliverClientDisconnect(cleaner);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(service->terminationAssertionsForBundleIdentifier(kApplication).empty());
    // The delegate hears of each assertion separately, so the shell can balance every "acquired"
    // with a "relinquished".
    EXPECT_EQ(std::count(delegate->events.begin(), delegate->events.end(), "relinquished " + kApplication), 2);
}

TEST_F(WKServiceFacilityTerminationAssertionTests, OnlyEntitledOrSystemClientsAreHeard) {
    // The bundle identifier makes this process something other than a system client, and it holds
    // no entitlement. The request is dropped before the delegate is asked.
    auto application = clientForProcess(kToolPID, "com.orvane.test.tool");
    EXPECT_EQ(acquire(std::string(WKSApplicationTerminationAssertionReasonCritical), application), std::nullopt);
    EXPECT_TRUE(delegate->events.empty());
}

// The shell's side of the toolkit application service.
class ApplicationServiceDelegate : public Object, public WKTKApplicationServiceDelegate {
public:
    std::vector<std::string> events;
    // Keeps the last value set and hands it back on request, so a reply shows which of several
    // settings got through.
    Value badge;

    void applicationServiceSetBadgeValueForBundleIdentifier(const std::shared_ptr<WKTKApplicationService>&,
                                                            const Value& badgeValue,
                                                            const std::string& bundleIdentifier) override {
        badge = badgeValue;
        events.push_back("badge " + bundleIdentifier + " " + badgeValue.description());
    }
    void applicationServiceGetBadgeValueForBundleIdentifierWithCompletion(
        const std::shared_ptr<WKTKApplicationService>&, const std::string& bundleIdentifier,
        const BadgeValueCompletion& completion) override {
        events.push_back("get badge " + bundleIdentifier);
        completion(badge);
    }
    void
    applicationServiceDeleteAllSnapshotsForBundleIdentifier(const std::shared_ptr<WKTKApplicationService>&,
                                                            const std::string& bundleIdentifier) override {
        events.push_back("delete snapshots " + bundleIdentifier);
    }
    void applicationServiceSetNextWakeDateForBundleIdentifier(const std::shared_ptr<WKTKApplicationService>&,
                                                              const std::optional<Date>& nextWakeDate,
                                                              const std::string& bundleIdentifier) override {
        // An empty date means that no wake is wanted any more, and is passed on as a change of its
        // own.
        events.push_back("wake " + bundleIdentifier + (nextWakeDate ? " at a date" : " never"));
    }
    void
    applicationServiceSuspendApplicationWithBundleIdentifier(const std::shared_ptr<WKTKApplicationService>&,
                                                             const std::string& bundleIdentifier) override {
        events.push_back("suspend " + bundleIdentifier + (DispatchQueue::isMainThread() ? "" : " off main"));
    }
};

// Sends every request from one launched application, then compares the complete list of events, so
// a request that is dropped or delivered twice shows up.
TEST(WKServiceFacilityTKApplicationTests,
     AnApplicationsRequestsAreAboutItselfAndReachTheDelegateOnTheMainThread) {
    std::shared_ptr<WKSystemServiceClient> app = applicationClient();
    auto service = WKTKApplicationService::sharedInstance();
    auto delegate = std::make_shared<ApplicationServiceDelegate>();
    service->setDelegate(delegate);
    // No payload names an application. The bundle identifier the delegate hears is worked out from
    // the client, so an application cannot speak for another one.
    auto send = [&](WKTKApplicationService::MessageType type, Value payload) {
        return sendAndRun(WKTKApplicationService::kIdentifier, static_cast<std::int64_t>(type),
                          std::move(payload), app);
    };
    send(WKTKApplicationService::MessageType::SetBadgeValue, Value{{"BadgeValue", 3}});
    // An array is no badge value and is dropped by the service: the events list only the badge 3,
    // and the reply further down still gives 3.
    send(WKTKApplicationService::MessageType::SetBadgeValue, Value{{"BadgeValue", Value::array({1})}});
    std::optional<Value> reply =
        send(WKTKApplicationService::MessageType::GetBadgeValue, Value::Dictionary());
    send(WKTKApplicationService::MessageType::DeleteAllSnapshots, Value::Dictionary());
    send(WKTKApplicationService::MessageType::SetNextWakeDate, Value{{"NextWakeDate", Date()}});
    // With the key left out, the delegate gets an empty date, written down as "never".
    send(WKTKApplicationService::MessageType::SetNextWakeDate, Value::Dictionary());
    send(WKTKApplicationService::MessageType::SuspendApplication, Value::Dictionary());

    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)["BadgeValue"].integerValue(), 3);
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"badge " + kApplication + " 3", "get badge " + kApplication,
                                        "delete snapshots " + kApplication, "wake " + kApplication + " at a date",
                                        "wake " + kApplication + " never", "suspend " + kApplication}));

    // A process the host does not run as an application is not heard.
    auto daemon = clientForProcess(kDaemonPID, "com.orvane.test.pretender");
    EXPECT_EQ(sendAndRun(WKTKApplicationService::kIdentifier,
                         static_cast<std::int64_t>(WKTKApplicationService::MessageType::GetBadgeValue),
                         Value::Dictionary(), daemon),
              std::nullopt);
}

} // namespace
