/*
 * Plays the part of client processes against the remote-alert server and checks what they are
 * told. A message goes through the system service facility to the server, and its notices land in
 * a list that the client shares with its connection. Nothing moves unless the run loop is turned
 * by hand: sending drains queued work, while settling also advances time, which a remote view
 * needs before it connects. A test therefore creates an alert, settles, then reads the workspace,
 * the tokens and the clients' lists. The last fixture tests and the configuration check skip the
 * messages and call the controller or the workspace functions directly.
 */
#include "alerts/KSRemoteAlertController.h"
#include "alerts/KSRemoteAlertServer.h"
#include "alerts/tests/KSRemoteAlertTesting.h"
#include "base/KSShellServices.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "alerts/KSWorkspaceRemoteAlertFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogCapture.h"
#include "foundation/PropertyList.h"
#include "kestrineservices/KSSRemoteAlertConfiguration.h"
#include "kestrineservices/KSSRemoteAlertServiceKeys.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWMachPortSendRight.h"
#include "sillwork/SWProcessTable.h"
#include "viewservices/TKViewServiceError.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSystemServiceClient.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace KSRemoteAlertTesting;

namespace {

using ClientType = KSSRemoteAlertServiceClientMessageType;
using Reason = KSSRemoteAlertInvalidationReason;

// One message the shell sent a client.
struct Notice {
    std::int64_t type;
    Value payload;
    // Names the alert the notice is about, through the token its client created it with. A payload
    // without a decodable token gives the null name, so a comparison with a real token's port
    // fails instead of dereferencing nothing.
    SWMachPortName port() const {
        const auto right = SWMachPortSendRight::decode(payload[kKSSRemoteAlertServiceMessageKeyHandleToken]);
        return right ? right->port() : SWMachPortNameNull;
    }
    // The tests below expect 1 for a create refused for want of the entitlement, 2 after a
    // client's invalidate, 3 when the service dismisses itself and 4 when the service cannot be
    // reached.
    std::int64_t reason() const {
        return payload[kKSSRemoteAlertServiceServerMessageKeyInvalidationReason].integerValue();
    }
};

// A process talking to the remote-alert facility; it writes down what it hears.
struct Client {
    std::shared_ptr<WKSystemServiceClient> connection;
    // Held by pointer because the connection's callback writes to it while tests hold Client by
    // value: a copy of a Client still reads the same list.
    std::shared_ptr<std::vector<Notice>> notices = std::make_shared<std::vector<Notice>>();

    // Flattens the notices into strings, so that one comparison checks their kind, order and
    // number: an activation followed by an invalidation for reason 2 reads "active(YES)",
    // "invalidated(2)". Whatever is not an invalidation is rendered as an activation change.
    std::vector<std::string> heard() const {
        std::vector<std::string> lines;
        for (const auto& notice : *notices) {
            lines.push_back(
                notice.type == static_cast<std::int64_t>(KSSRemoteAlertServiceServerMessageType::Invalidation)
                    ? "invalidated(" + std::to_string(notice.reason()) + ")"
                    : std::string("active(") +
                          (notice.payload[kKSSRemoteAlertServiceServerMessageKeyActive].boolValue() ? "YES"
                                                                                                    : "NO") +
                          ")");
        }
        return lines;
    }
};

// Puts a process with this pid into the shared process table and connects as it. The table
// outlives a single test, hence the different pids from test to test. An unentitled process gets
// an empty dictionary, not a missing one.
Client client(pid_t pid, bool entitled) {
    SWProcessTable::Process process;
    process.processName = "client" + std::to_string(pid);
    process.entitlements =
        entitled ? Value{{std::string(KSSRemoteAlertEntitlement), true}} : Value(Value::Dictionary());
    SWProcessTable::sharedInstance()->addProcessWithPID(pid, process);
    Client made;
    // The callback captures the list itself, not the local Client, which is gone or moved once
    // this function returns.
    made.connection = std::make_shared<WKSystemServiceClient>(
        SWAuditToken::tokenForPID(pid), [notices = made.notices](std::int64_t type, const Value& payload) {
            notices->push_back({type, payload});
        });
    return made;
}

// Makes a new object on each call, so tests that compare configurations exercise their contents
// and not their identity. The two empty optionals stay unset here; the matching test fills the
// second one to get a mismatch.
std::shared_ptr<KSSRemoteAlertConfiguration> configuration(bool forRoadlink = false,
                                                           const std::string& className = kClassName) {
    return std::make_shared<KSSRemoteAlertConfiguration>(kService, className, std::nullopt, std::nullopt,
                                                         forRoadlink);
}

class KSRemoteAlertServerTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    // The workspace starts with the service's application installed, and only then is the view
    // controller class registered and the server fetched from the running shell. Draining the loop
    // last lets work queued by the start finish before a test sends its first message.
    void SetUp() override {
        KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kService});
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        service.install();
        server = KSShellServices::current().alerts().remoteAlertServer();
        RunLoop::runUntilIdle();
    }

    // Sends one message as the given client and drains the loop, so what the server queues in
    // answer has run by the time this returns. An empty result means no reply came, which is
    // different from a reply that holds an empty list.
    std::optional<Value> send(ClientType type, Value payload, const Client& from) {
        std::optional<Value> reply;
        EXPECT_TRUE(WKSystemServiceFacility::sendMessageToServiceFromClient(
            KSSRemoteAlertServiceIdentifier, static_cast<std::int64_t>(type), std::move(payload),
            from.connection, [&reply](const Value& answer) { reply = answer; }));
        RunLoop::runUntilIdle();
        return reply;
    }

    // The client's token for a new alert; the remote view is not connected yet.
    std::shared_ptr<SWMachPortReceiveRight>
    create(const Client& from, std::shared_ptr<KSSRemoteAlertConfiguration> config = configuration()) {
        // The client makes the receive right itself and sends its encoded form; later messages and
        // notices name the alert by that same port. The right is returned even if the server
        // refuses the create, which lets tests watch when it stops being usable.
        auto token = SWMachPortReceiveRight::make();
        send(ClientType::Create,
             Value{
                 {std::string(kKSSRemoteAlertServiceClientMessageKeyConfiguration), Value(std::move(config))},
                 {std::string(kKSSRemoteAlertServiceClientMessageKeyRemoteAlertToken), token->encoded()}},
             from);
        return token;
    }

    // The handle infos of a lookup's reply.
    Value::Array lookup(const Client& from, bool createIfNone,
                        std::shared_ptr<KSSRemoteAlertConfiguration> config = configuration()) {
        const auto reply = send(
            ClientType::Lookup,
            Value{
                {std::string(kKSSRemoteAlertServiceClientMessageKeyConfiguration), Value(std::move(config))},
                {std::string(kKSSRemoteAlertServiceClientMessageKeyCreateIfNone), Value(createIfNone)}},
            from);
        // A lookup has to be answered even when it is refused or finds nothing. The fallback below
        // only keeps a missing reply from being dereferenced once this expectation has failed.
        EXPECT_TRUE(reply);
        return reply ? (*reply)[kKSSRemoteAlertServiceServerMessageKeyHandleInfos].arrayValue()
                     : Value::Array();
    }

    // Serves Activate and Invalidate, which carry nothing but the token. The right may be dead or
    // belong to no alert: tests pass such rights on purpose.
    void sendWithToken(ClientType type, const std::shared_ptr<SWMachPortSendRight>& handle,
                       const Client& from) {
        send(type, Value{{std::string(kKSSRemoteAlertServiceMessageKeyHandleToken), handle->encoded()}},
             from);
    }

    // Moves the loop's time forward and then drains what came due. The default of 2 is enough for
    // a remote view to connect and for its notices to arrive, yet shorter than the delay after
    // which an ended alert's token dies.
    static void settle(double seconds = 2) {
        RunLoop::advance(seconds);
        RunLoop::runUntilIdle();
    }

    // Its last member is the view controller most recently made for the default class, null until
    // a request has connected.
    Registration service;
    // Kept for reporting a client's disconnection, which tests deliver to the server directly and
    // not as a message.
    std::shared_ptr<KSRemoteAlertServer> server;
};

} // namespace

// Follows one alert through its whole life: created, activated early, shown, dismissed by its own
// service, and finally cut off when its token dies.
TEST_F(KSRemoteAlertServerTests, ACreatedAlertIsShownOnActivateAndEndsWhenItsServiceAsksToGo) {
    const Client creator = client(4101, true);
    const auto token = create(creator);
    const auto handle = token->makeSendRight();
    // Activated before the remote view is there: held until it arrives.
    sendWithToken(ClientType::Activate, handle, creator);
    // Sending has already drained the loop, so a count of zero shows that the activation is
    // waiting and not merely queued.
    EXPECT_EQ(KSWorkspaceAlertCount(), 0u);
    settle();
    const auto alert = KSWorkspaceActiveAlert();
    ASSERT_TRUE(alert && alert->isRemote());
    ASSERT_TRUE(service.last);
    EXPECT_EQ(creator.heard(), std::vector<std::string>{"active(YES)"});
    EXPECT_EQ(creator.notices->back().port(), token->port());
    // The test service stores the preparation's completion and this test never runs it, so the
    // client was told of the activation without waiting for that completion.
    EXPECT_NE(std::ranges::find(service.last->calls, "prepare"), service.last->calls.end());

    service.last->host().dismiss();
    settle();
    EXPECT_FALSE(KSWorkspaceContainsAlert(alert));
    // The order matters: the alert is reported inactive before it is reported ended, so a client
    // never sees an alert end while it still counts as active.
    EXPECT_EQ(creator.heard(), (std::vector<std::string>{"active(YES)", "active(NO)", "invalidated(3)"}));
    // The client's rights stay usable a while after it heard of the end, then die.
    EXPECT_TRUE(handle->isUsable());
    // The settle after the dismissal already used up 2 seconds; advancing by the full delay on top
    // of that passes the deadline wherever in that interval it began.
    settle(KSRemoteAlertServer::kTokenInvalidationDelay);
    EXPECT_FALSE(handle->isUsable());
    // Capture starts only now, so the single record counted below must come from the message sent
    // with the dead token.
    const auto sink = LogCapture::begin();
    sendWithToken(ClientType::Activate, handle, creator);
    EXPECT_EQ(sink->recordsContaining("malformed or dead activate/invalidate message received and discarded")
                  .size(),
              1u);
    LogCapture::end();
}

// A refusal is a notice to the sender, carrying its own token, and not silence. The token then
// lives on for the usual delay, as it does for an alert that really existed.
TEST_F(KSRemoteAlertServerTests, ACreateFromAProcessWithoutTheEntitlementIsRefusedToItAlone) {
    const Client stranger = client(4102, false);
    // Hides the fixture's member of the same name. This one is a client with the test process's
    // own pid, which the server takes for the shell.
    const Client shell = client(getpid(), false);
    const auto sink = LogCapture::begin();
    const auto token = create(stranger);
    EXPECT_EQ(sink->recordsContaining("required to create remoteAlert").size(), 1u);
    LogCapture::end();
    EXPECT_EQ(stranger.heard(), std::vector<std::string>{"invalidated(1)"});
    EXPECT_EQ(stranger.notices->back().port(), token->port());
    EXPECT_TRUE(token->isUsable());
    settle(KSRemoteAlertServer::kTokenInvalidationDelay);
    EXPECT_FALSE(token->isUsable());
    // Nothing was made: the shell itself, which needs no entitlement, finds nothing.
    EXPECT_TRUE(lookup(shell, false).empty());
    // A lookup that finds nothing answers through its reply alone and sends no notice.
    EXPECT_TRUE(shell.notices->empty());
}

// Covers both uses of a lookup: finding alerts by configuration, and joining their clients so as
// to hear what happens to them afterwards.
TEST_F(KSRemoteAlertServerTests, LookupsFindMatchingAlertsAndCreateOnlyWhenAskedAndAllowed) {
    const Client creator = client(4103, true);
    const Client watcher = client(4104, true);
    const Client stranger = client(4105, false);
    EXPECT_TRUE(lookup(watcher, false).empty());
    // A refused lookup makes nothing, even when asked to.
    EXPECT_TRUE(lookup(stranger, true).empty());
    // Asked again by an entitled client, because an empty reply to the stranger would look the
    // same if an alert had been made behind its back.
    EXPECT_TRUE(lookup(watcher, false).empty());

    // Three alerts are created below but one uses this second class, so a lookup for the default
    // class must find two. Without it, a lookup that ignored the class would pass.
    Registration otherClass;
    otherClass.className = "OtherViewController";
    otherClass.install();
    const auto first = create(creator);
    const auto second = create(creator);
    create(creator, configuration(false, otherClass.className));
    settle();
    auto infos = lookup(watcher, false);
    // Stops the test here on a wrong count, since the entries are indexed next. They are expected
    // in order of creation.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(SWMachPortSendRight::decode(infos[0][kKSSRemoteAlertServiceMessageKeyHandleToken])->port(),
              first->port());
    EXPECT_EQ(SWMachPortSendRight::decode(infos[1][kKSSRemoteAlertServiceMessageKeyHandleToken])->port(),
              second->port());
    // Created but never activated: a lookup also finds alerts that are off screen and reports
    // their state.
    EXPECT_FALSE(infos[0][kKSSRemoteAlertServiceServerMessageKeyActive].boolValue());
    // Looking up again adds the watcher once.
    EXPECT_EQ(lookup(watcher, true).size(), 2u);

    // An invalidate tells every client of the alert, the sender too, once each.
    sendWithToken(ClientType::Invalidate, first->makeSendRight(), creator);
    EXPECT_EQ(creator.heard(), std::vector<std::string>{"invalidated(2)"});
    // The watcher never created anything; its lookups alone made it a client of this alert. A
    // second notice here would mean that the repeated lookup had added it twice.
    EXPECT_EQ(watcher.heard(), std::vector<std::string>{"invalidated(2)"});
    // Only the named alert ended: the second one, of the same configuration, can still be found.
    EXPECT_EQ(lookup(watcher, false).size(), 1u);
}

// Walks through four ways for a message to fail, each with its own log text or count, and ends by
// checking that none of them reached a client or the workspace.
TEST_F(KSRemoteAlertServerTests, MessagesThatNameNoAlertOrNoKnownTypeAreDroppedWithALogLine) {
    const Client creator = client(4106, true);
    const auto sink = LogCapture::begin();
    const auto stray = SWMachPortReceiveRight::make();
    // This token is live and well formed, but no create ever used it, so it passes decoding and
    // fails only at the search for a controller.
    sendWithToken(ClientType::Activate, stray->makeSendRight(), creator);
    EXPECT_EQ(sink->recordsContaining("no controller found for activate/invalidate message").size(), 1u);
    // A number is no encoded right, so this one already fails at decoding and logs the other text.
    send(ClientType::Invalidate, Value{{std::string(kKSSRemoteAlertServiceMessageKeyHandleToken), Value(17)}},
         creator);
    EXPECT_EQ(sink->recordsContaining("malformed or dead activate/invalidate message").size(), 1u);
    // The configuration is good but the token is left out. Without a token there is no port by
    // which a notice could name the alert.
    send(ClientType::Create,
         Value{{std::string(kKSSRemoteAlertServiceClientMessageKeyConfiguration), Value(configuration())}},
         creator);
    EXPECT_EQ(sink->recordsContaining("malformed or dead create message").size(), 1u);
    send(static_cast<ClientType>(7), Value(), creator);
    EXPECT_EQ(sink->recordsContaining("type=7").size(), 1u);
    LogCapture::end();
    // Unlike a create refused for its entitlement, a dropped message gives the sender no
    // invalidation notice.
    EXPECT_TRUE(creator.notices->empty());
    EXPECT_EQ(KSWorkspaceAlertCount(), 0u);
}

// Both messages are sent before the first settle, so the server handles them while the remote view
// is still on its way.
TEST_F(KSRemoteAlertServerTests, AnInvalidateBeforeTheRemoteViewArrivesDropsTheHeldActivation) {
    const Client creator = client(4107, true);
    const auto token = create(creator);
    sendWithToken(ClientType::Activate, token->makeSendRight(), creator);
    sendWithToken(ClientType::Invalidate, token->makeSendRight(), creator);
    settle();
    EXPECT_EQ(KSWorkspaceAlertCount(), 0u);
    // No "active(YES)" comes first: the held activation went with the alert and did not fire when
    // the view arrived late.
    EXPECT_EQ(creator.heard(), std::vector<std::string>{"invalidated(2)"});
}

// The service named here is not among the applications installed in SetUp, so the request for its
// view fails. The create itself is accepted, and the failure comes later as a notice.
TEST_F(KSRemoteAlertServerTests, AServiceThatCannotBeReachedEndsTheAlertWithTheRequestsError) {
    const Client creator = client(4108, true);
    const auto token = SWMachPortReceiveRight::make();
    send(ClientType::Create,
         Value{{std::string(kKSSRemoteAlertServiceClientMessageKeyConfiguration),
                Value(std::make_shared<KSSRemoteAlertConfiguration>("com.orvane.test.nosuchservice",
                                                                    kClassName))},
               {std::string(kKSSRemoteAlertServiceClientMessageKeyRemoteAlertToken), token->encoded()}},
         creator);
    settle();
    // An assertion and not an expectation, because the last notice is read right after it.
    ASSERT_EQ(creator.heard(), std::vector<std::string>{"invalidated(4)"});
    const Value& error =
        creator.notices->back().payload[kKSSRemoteAlertServiceServerMessageKeyInvalidationUnderlyingError];
    // The error travels as property-list data and not as an object, so it has to be decoded before
    // its domain can be compared.
    ASSERT_TRUE(error.isData());
    const auto decoded = PropertyList::read(error.dataValue());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.value["domain"].stringValue(), TKViewServiceError::kErrorDomain);
}

// One of two clients leaves. The alert survives because the watcher still holds it; the expiry
// test at the end covers the case where nobody does.
TEST_F(KSRemoteAlertServerTests, AClientThatGoesAwayEndsNothingAndHearsNoMore) {
    const Client creator = client(4109, true);
    const Client watcher = client(4110, true);
    const auto token = create(creator);
    settle();
    // This lookup is also what makes the watcher a client; without it, the disconnect below would
    // leave the alert with no holder.
    ASSERT_EQ(lookup(watcher, false).size(), 1u);
    server->deliverClientDisconnect(creator.connection);
    RunLoop::runUntilIdle();
    // The watcher activates an alert that another process created: holding the token is enough.
    sendWithToken(ClientType::Activate, token->makeSendRight(), watcher);
    settle();
    const auto alert = KSWorkspaceActiveAlert();
    ASSERT_TRUE(alert && alert->isRemote());
    EXPECT_TRUE(creator.notices->empty());
    EXPECT_EQ(watcher.heard(), std::vector<std::string>{"active(YES)"});
    // Dismissed from the shell's side, the alert only goes inactive and can come back.
    ASSERT_TRUE(KSWorkspaceDeactivateAlert(alert));
    settle();
    sendWithToken(ClientType::Activate, token->makeSendRight(), watcher);
    settle();
    // The very same alert object returns, so taking it down did not end it and no second one was
    // made.
    EXPECT_EQ(KSWorkspaceActiveAlert(), alert);
    EXPECT_EQ(watcher.heard(), (std::vector<std::string>{"active(YES)", "active(NO)", "active(YES)"}));
}

// Runs without the fixture, since the check is static and needs only the process table. The
// verdict and the log line are tested apart, because one kind of refusal is silent.
TEST(KSRemoteAlertControllerTests, TheConfigurationCheck) {
    SWProcessTable::Process entitled;
    entitled.processName = "entitled";
    entitled.entitlements = Value{{std::string(KSSRemoteAlertEntitlement), true},
                                  {std::string(KSSRemoteCarAlertEntitlement), true}};
    SWProcessTable::sharedInstance()->addProcessWithPID(4201, entitled);
    SWProcessTable::Process plain;
    plain.processName = "plain";
    plain.entitlements = Value(Value::Dictionary());
    SWProcessTable::sharedInstance()->addProcessWithPID(4202, plain);
    SWProcessTable::Process shell;
    shell.processName = "kestrine";
    shell.entitlements = Value(Value::Dictionary());
    // Deliberately has no entitlements, so that the shell can be allowed only for being the
    // calling process itself.
    SWProcessTable::sharedInstance()->addProcessWithPID(getpid(), shell);
    struct Case {
        const char* name;
        std::shared_ptr<const KSSRemoteAlertConfiguration> configuration;
        pid_t pid;
        bool allowed;
        bool logged;
    };
    // Entitlement comes before the display: the entitled process with a car alert is refused
    // without a log line, while the unentitled one gets the line about the entitlement even though
    // no display is there for either. A null configuration is refused and logged whoever asks.
    const std::vector<Case> cases = {
        {"no configuration", nullptr, 4201, false, true},
        {"an entitled process", configuration(), 4201, true, false},
        {"the shell itself", configuration(), getpid(), true, false},
        {"a process without the entitlement", configuration(), 4202, false, true},
        // No car display is connected on the test device: refused, quietly.
        {"a car alert from an entitled process", configuration(true), 4201, false, false},
        {"a car alert from a process without the entitlement", configuration(true), 4202, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A capture of its own for each case, so that a line logged by one refusal cannot count
        // for the next.
        const auto sink = LogCapture::begin();
        EXPECT_EQ(KSRemoteAlertController::isConfigurationAllowedForAuditToken(
                      test.configuration, SWAuditToken::tokenForPID(test.pid)),
                  test.allowed);
        EXPECT_EQ(!sink->recordsContaining("required to create remoteAlert").empty(), test.logged);
        LogCapture::end();
    }
}

// Makes a controller directly, without the server, and compares it with configurations that differ
// from its own in a single respect. Were one of these ignored, a lookup could hand a client
// somebody else's alert.
TEST_F(KSRemoteAlertServerTests, ConfigurationsMatchOnServiceClassCarApplicationAndCarFlag) {
    struct Delegate final : KSRemoteAlertControllerDelegate {
        void queue_remoteAlertControllerDidChangeActivationState(
            const std::shared_ptr<KSRemoteAlertController>&) override {}
        void queue_remoteAlertControllerDidInvalidateWithReasonUnderlyingError(
            const std::shared_ptr<KSRemoteAlertController>&, std::int64_t,
            const std::shared_ptr<const TKViewServiceError>&) override {}
    };
    const auto delegate = std::make_shared<Delegate>();
    const auto queue = DispatchQueue::serial("test.remote-alert");
    // A dead port name breaks the factory's precondition and throws, so no controller exists
    // without a token it could be named by.
    EXPECT_THROW(KSRemoteAlertController::withConfigurationTokenPortQueueDelegate(
                     configuration(), SWMachPortNameDead, queue, delegate),
                 InternalInconsistencyException);
    const auto controller = KSRemoteAlertController::withConfigurationTokenPortQueueDelegate(
        configuration(), 0x1001, queue, delegate);
    // This is a separate object with equal contents, so the match goes by value.
    EXPECT_TRUE(controller->queue_matchesConfiguration(*configuration()));
    EXPECT_FALSE(controller->queue_matchesConfiguration(*configuration(true)));
    EXPECT_FALSE(controller->queue_matchesConfiguration(*configuration(false, "OtherViewController")));
    EXPECT_FALSE(controller->queue_matchesConfiguration(
        KSSRemoteAlertConfiguration(kService, kClassName, std::nullopt, std::string("com.orvane.car.maps"))));
    // Ends the controller before the loop advances; the settle and the count then show that
    // nothing appears on screen afterwards.
    controller->queue_invalidate();
    settle();
    EXPECT_EQ(KSWorkspaceAlertCount(), 0u);
}

// An activation can be refused for lack of an alert, of a screen or of a known workspace type.
// Each refusal returns false and leaves the workspace as it was.
TEST_F(KSRemoteAlertServerTests, AnActivationWithoutAnAlertOrAScreenForItsWorkspaceTypeDoesNothing) {
    const auto sink = LogCapture::begin();
    EXPECT_FALSE(KSWorkspaceActivateAlertForWorkspaceType(KSWorkspaceTypeMainDisplay, nullptr, nullptr));
    EXPECT_EQ(sink->recordsContaining("Cannot activate a nil remote alert").size(), 1u);
    LogCapture::end();
    // Requests an adapter straight from the service, without server or token, so that the next
    // refusals are due to the workspace type and not to a missing alert.
    const auto adapter = connect(Value());
    ASSERT_TRUE(adapter);
    // No car display is connected; 7 names no workspace.
    EXPECT_FALSE(KSWorkspaceActivateAlertForWorkspaceType(KSWorkspaceTypeCorvidDisplay, adapter, nullptr));
    EXPECT_FALSE(KSWorkspaceActivateAlertForWorkspaceType(7, adapter, nullptr));
    settle();
    EXPECT_EQ(KSWorkspaceAlertCount(), 0u);
    // The refusal comes before the service is involved: its view exists, yet it was never asked to
    // prepare.
    EXPECT_TRUE(std::ranges::find(service.last->calls, "prepare") == service.last->calls.end());
}

// With its last client gone, an alert lasts only as long as it is on screen. Two alerts of one
// creator show both sides: one idle, one shown.
TEST_F(KSRemoteAlertServerTests, AnAlertNoConnectedClientHoldsExpiresOnceItIsOffScreen) {
    const Client creator = client(4111, true);
    const Client watcher = client(4112, true);
    // A class of its own for the alert on screen, so that a lookup can ask for either alert
    // without finding the other.
    Registration shownClass;
    shownClass.className = "ShownViewController";
    shownClass.install();
    const auto idle = create(creator);
    const auto shown = create(creator, configuration(false, shownClass.className));
    settle();
    sendWithToken(ClientType::Activate, shown->makeSendRight(), creator);
    settle();
    const auto alert = KSWorkspaceActiveAlert();
    ASSERT_TRUE(alert && alert->isRemote());

    server->deliverClientDisconnect(creator.connection);
    RunLoop::runUntilIdle();
    // The alert off screen is gone with its token; the one on screen stays there.
    EXPECT_FALSE(idle->isUsable());
    // The watcher is connected but has joined neither alert, so it keeps nothing alive. An empty
    // result here does not make it a holder either.
    EXPECT_TRUE(lookup(watcher, false).empty());
    EXPECT_TRUE(shown->isUsable());
    EXPECT_EQ(KSWorkspaceActiveAlert(), alert);

    // Taken down from the shell's side with nobody left to bring it back, it expires too.
    ASSERT_TRUE(KSWorkspaceDeactivateAlert(alert));
    settle();
    // The token is dead without the delay that follows a reported end: nobody is left to be told.
    EXPECT_FALSE(shown->isUsable());
    EXPECT_TRUE(lookup(watcher, false, configuration(false, shownClass.className)).empty());
    // The creator heard of the activation before it went, and nothing after.
    EXPECT_EQ(creator.heard(), std::vector<std::string>{"active(YES)"});
}
