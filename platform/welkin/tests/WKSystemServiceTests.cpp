/*
 * Sends messages to the system service as a client process would, and checks both what its
 * delegate is asked and what the reply says. The fixture installs a delegate that records each
 * question and answers inside the call, and an exit function that only notes the status, so a test
 * can go on after the "process" has ended. Most tests go through send(), which runs the loop until
 * it is idle and returns the reply; results are then read under the service's result or error key.
 * The service is a shared instance, so a test that needs an unused one resets the singleton
 * registry and runs SetUp again.
 */
#include "welkin/WKSAction.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKSProcessHandle.h"
#include "welkin/WKSOpenApplicationRequest.h"
#include "welkin/WKSystemService.h"
#include "welkin/WKSystemServiceExit.h"

#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/SingletonRegistry.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Ties the process table entry, the audit token and the expected origins together: all of them are
// made from, or compared with, this number.
constexpr pid_t kRequesterPID = 300;
const std::string kRequester = "com.orvane.test.requester";

// The shell's side: answers what it is told to and writes down what it was asked.
class TestDelegate : public Object, public WKSystemServiceDelegate {
public:
    // Null means success. It is handed to the completion as it is, and the caller then finds no
    // error in the reply.
    std::shared_ptr<const WKSOpenApplicationError> answer;
    std::uint8_t canActivateAnswer = 0;
    // With 2, the same completion is called twice within one request, which is how a misbehaving
    // delegate is played.
    int timesToAnswer = 1;
    std::vector<std::shared_ptr<const WKSOpenApplicationRequest>> requests;
    // A question that named no application is kept as an empty entry, so the count still equals
    // the number of questions.
    std::vector<std::optional<std::string>> canActivateQuestions;
    std::vector<bool> preparations;
    // Stays true once a single call came from another thread. Just the open and can-activate
    // callbacks update it; the others leave it alone.
    bool askedOffTheMainThread = false;

    void systemServiceCanActivateApplicationWithResult(const std::shared_ptr<WKSystemService>&,
                                                       const std::optional<std::string>& bundleIdentifier,
                                                       const CanActivateResult& result) override {
        askedOffTheMainThread = askedOffTheMainThread || !DispatchQueue::isMainThread();
        canActivateQuestions.push_back(bundleIdentifier);
        result(canActivateAnswer);
    }
    void systemServiceHandleOpenApplicationRequestWithCompletion(
        const std::shared_ptr<WKSystemService>&, const std::shared_ptr<const WKSOpenApplicationRequest>& request,
        const OpenApplicationCompletion& completion) override {
        askedOffTheMainThread = askedOffTheMainThread || !DispatchQueue::isMainThread();
        requests.push_back(request);
        for (int time = 0; time < timesToAnswer; ++time) {
            completion(answer);
        }
    }
    void systemServicePrepareForExitAndRelaunch(const std::shared_ptr<WKSystemService>&, bool relaunch) override {
        preparations.push_back(relaunch);
    }
    // What the delegate says of other processes' requests.
    std::int64_t actionsAnswer = 0;
    // False by default, so another process's wish to prepare the exit is turned down until a test
    // allows it.
    bool mayExit = false;
    std::vector<std::vector<std::shared_ptr<WKSAction>>> actionBatches;
    std::vector<WKSDataResetRequest> resets;
    // Shared by actions, resets and exit questions, in the order they arrive. A test that mixes
    // these must tell the entries apart by position.
    std::vector<pid_t> origins;
    void systemServiceHandleActionsOriginWithResult(const std::shared_ptr<WKSystemService>&,
                                                   const std::vector<std::shared_ptr<WKSAction>>& actions,
                                                   const std::shared_ptr<WKSProcessHandle>& origin,
                                                   const HandleActionsResult& result) override {
        actionBatches.push_back(actions);
        origins.push_back(origin->pid());
        result(actionsAnswer);
    }
    void systemServiceDataResetOriginCompletion(const std::shared_ptr<WKSystemService>&,
                                               const WKSDataResetRequest& request,
                                               const std::shared_ptr<WKSProcessHandle>& origin,
                                               const std::function<void(bool)>& completion) override {
        resets.push_back(request);
        origins.push_back(origin->pid());
        // Reports success for whatever arrives, so a false in a reset's reply must come from the
        // service and not from here.
        completion(true);
    }
    bool systemServiceMayPrepareForExitFromOrigin(const std::shared_ptr<WKSystemService>&,
                                                  const std::shared_ptr<WKSProcessHandle>& origin) override {
        origins.push_back(origin->pid());
        return mayExit;
    }
};

// An action that carries one word.
class WordAction : public WKSAction {
public:
    explicit WordAction(std::string word) : word(std::move(word)) {}
    // Read by casting the decoded action back to this type, which also proves that the registered
    // decoder built it.
    const std::string word;
};

class WKSystemServiceTests : public ::testing::Test {
protected:
    // Runs before each test, and once more for each case of the exit code test. It therefore
    // fetches the shared instance anew instead of relying on the pointer from an earlier run.
    void SetUp() override {
        service = WKSystemService::sharedInstance();
        delegate = std::make_shared<TestDelegate>();
        service->setDelegate(delegate);
        // Noting the status instead of ending the process lets the code after an exit call run on.
        // Without this, no test could check that a second ending is ignored.
        WKSystemServiceSetExitFunction([this](int status) { exitStatuses.push_back(status); });
    }

    // Registers the requester under the fixed PID before making the token for that PID. The bundle
    // identifier and entitlements are given to the process table alone, so when a request shows
    // them, the service has looked them up there and not taken them from the payload. The default,
    // an empty dictionary, makes a requester with no entitlements.
    std::shared_ptr<WKSystemServiceClient> requester(Value entitlements = Value::Dictionary()) {
        SWProcessTable::Process process;
        process.bundleIdentifier = kRequester;
        process.processName = "Requester";
        process.entitlements = std::move(entitlements);
        SWProcessTable::sharedInstance()->addProcessWithPID(kRequesterPID, process);
        return std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(kRequesterPID));
    }

    // Sends the message and runs until it is answered; the reply, or nothing.
    std::optional<Value> send(WKSystemService::MessageType type, Value payload,
                              const std::shared_ptr<WKSystemServiceClient>& client) {
        std::optional<Value> reply;
        // Expected to be true for malformed payloads and for a service without a delegate too:
        // such requests are refused in the reply, not when they are sent.
        EXPECT_TRUE(WKSystemServiceFacility::sendMessageToServiceFromClient(
            WKSystemService::kIdentifier, static_cast<std::int64_t>(type), std::move(payload), client,
            [&](const Value& value) { reply = value; }));
        // The callback writes to the local above, so the loop has to run before that local is
        // returned. A reply that has still not come leaves it empty.
        RunLoop::runUntilIdle();
        return reply;
    }

    // Null can come from a reply without an error or from no reply at all. The expectation on the
    // reply fails the test in the second case, so in a passing test null means success.
    std::shared_ptr<const WKSOpenApplicationError> openApplication(Value payload,
                                                                  const std::shared_ptr<WKSystemServiceClient>& client) {
        std::optional<Value> reply = send(WKSystemService::MessageType::OpenApplication, std::move(payload), client);
        EXPECT_TRUE(reply.has_value());
        return reply ? WKSOpenApplicationError::withDictionaryRepresentation((*reply)[WKSystemService::kErrorKey])
                     : nullptr;
    }

    std::shared_ptr<WKSystemService> service;
    std::shared_ptr<TestDelegate> delegate;
    std::vector<int> exitStatuses;
};

TEST_F(WKSystemServiceTests, AnOpenApplicationRequestsErrorReachesItsCaller) {
    // The placeholder is filled in when the error is created: "identifier %@." with "com.nope"
    // becomes "identifier com.nope.". The caller gets the finished sentence after it has travelled
    // through the reply as a dictionary.
    delegate->answer = WKSOpenApplicationErrorCreate(WKSOpenApplicationErrorCode::UnknownApplication,
                                                     "Unknown application display identifier %@.", "com.nope");
    std::shared_ptr<const WKSOpenApplicationError> error =
        openApplication(Value{{"BundleIdentifier", "com.nope"}}, requester());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), WKSOpenApplicationErrorCode::UnknownApplication);
    EXPECT_EQ(error->localizedFailureReason(), "Unknown application display identifier com.nope.");
    EXPECT_FALSE(delegate->askedOffTheMainThread);

    // The same delegate now answers without an error, which shows that the earlier one is not kept
    // for the next request.
    delegate->answer = nullptr;
    EXPECT_EQ(openApplication(Value{{"BundleIdentifier", "com.orvane.test.notes"}}, requester()), nullptr);
}

TEST_F(WKSystemServiceTests, TheDelegateGetsTheRequestWithTheRequesterTheSystemKnows) {
    // Holds no URL on purpose. The URL travels beside the options, and the checks below want it
    // from url() while dictionary() still equals exactly this value.
    const Value options{{std::string(WKSOpenApplicationOptionKeyActivateSuspended), true}};
    openApplication(Value{{"BundleIdentifier", "com.orvane.test.notes"},
                          {"URL", "notes://today"},
                          {"Options", options}},
                    requester(Value{{std::string(WKSystemService::kTrustedClientEntitlement), true}}));
    ASSERT_EQ(delegate->requests.size(), 1u);
    const auto& request = delegate->requests[0];
    EXPECT_EQ(request->bundleIdentifier(), "com.orvane.test.notes");
    EXPECT_EQ(request->options()->url(), "notes://today");
    EXPECT_EQ(request->options()->dictionary(), options);
    // Nothing in the payload speaks of trust; the entitlement given to requester() decides it.
    EXPECT_TRUE(request->isTrusted());
    // The process handle must lead back to the registered requester in three ways: by its own PID,
    // by the bundle identifier from the process table and by the PID in its audit token.
    EXPECT_EQ(request->clientProcess()->pid(), kRequesterPID);
    EXPECT_EQ(request->clientProcess()->bundleIdentifier(), kRequester);
    EXPECT_EQ(request->clientProcess()->auditToken()->pid(), kRequesterPID);
}

TEST_F(WKSystemServiceTests, ARequestWithoutTheEntitlementIsUntrustedAndMayNameNoApplication) {
    // Two departures that are tolerated: the bundle identifier is missing, and the options are a
    // string. The request still reaches the delegate.
    openApplication(Value{{"URL", "https://example.org"}, {"Options", "not a dictionary"}}, requester());
    ASSERT_EQ(delegate->requests.size(), 1u);
    const auto& request = delegate->requests[0];
    EXPECT_EQ(request->bundleIdentifier(), std::nullopt);
    EXPECT_FALSE(request->isTrusted());
    // Options of the wrong type are replaced by an empty dictionary, so the delegate can read them
    // as a dictionary without checking first.
    EXPECT_TRUE(request->options()->dictionary().isDictionary());
    EXPECT_EQ(request->options()->dictionary().count(), 0u);
}

TEST_F(WKSystemServiceTests, MalformedRequestsAreRefusedWithoutAskingTheDelegate) {
    struct Case {
        const char* name;
        Value payload;
    };
    // A missing identifier is allowed, as the test above shows, but one that is present must be a
    // string that is not empty. The empty string is therefore refused and not read as "no
    // application".
    const std::vector<Case> cases = {
        {"not a dictionary", Value("open notes")},
        {"bundle identifier not a string", Value{{"BundleIdentifier", 12}}},
        {"empty bundle identifier", Value{{"BundleIdentifier", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<const WKSOpenApplicationError> error = openApplication(c.payload, requester());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->code(), WKSOpenApplicationErrorCode::InvalidRequest);
        // The same payload goes out a second time as a question, because both message types must
        // apply the same checks.
        std::optional<Value> reply = send(WKSystemService::MessageType::CanOpenApplication, c.payload, requester());
        ASSERT_TRUE(reply.has_value());
        // The question is answered with the bare number of an error code; 2 is "invalid request"
        // in the table of texts below.
        EXPECT_EQ((*reply)[WKSystemService::kResultKey].integerValue(), 2);
    }
    // Checked after the loop, so one request slipping through in any of the cases is enough to
    // fail.
    EXPECT_TRUE(delegate->requests.empty());
    EXPECT_TRUE(delegate->canActivateQuestions.empty());
}

TEST_F(WKSystemServiceTests, WithoutADelegateRequestsAreNotPossibleNow) {
    // Takes away the delegate that SetUp installed, leaving the service with nobody to ask. It has
    // to answer by itself, or the caller would wait for a reply.
    service->setDelegate(nullptr);
    std::shared_ptr<const WKSOpenApplicationError> error =
        openApplication(Value{{"BundleIdentifier", "com.orvane.test.notes"}}, requester());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), WKSOpenApplicationErrorCode::NotPossibleNow);
    std::optional<Value> reply = send(WKSystemService::MessageType::CanOpenApplication,
                                      Value{{"BundleIdentifier", "com.orvane.test.notes"}}, requester());
    ASSERT_TRUE(reply.has_value());
    // 6 is the number of "not possible now", the same code the open request above got as a full
    // error.
    EXPECT_EQ((*reply)[WKSystemService::kResultKey].integerValue(), 6);
}

TEST_F(WKSystemServiceTests, ADelegateThatAnswersTwiceIsHeardOnce) {
    delegate->timesToAnswer = 2;
    delegate->answer = WKSOpenApplicationErrorCreate(WKSOpenApplicationErrorCode::NotPermitted, "no");
    int replies = 0;
    // Sent directly and not through send(), which keeps just the latest value and so could not
    // tell one reply from two.
    WKSystemServiceFacility::sendMessageToServiceFromClient(
        WKSystemService::kIdentifier, static_cast<std::int64_t>(WKSystemService::MessageType::OpenApplication),
        Value{{"BundleIdentifier", "com.orvane.test.notes"}}, requester(), [&](const Value&) { ++replies; });
    RunLoop::runUntilIdle();
    EXPECT_EQ(replies, 1);
    // The second answer is not swallowed silently; the log has to show that it was dropped.
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Dropping a second reply").empty());
}

TEST_F(WKSystemServiceTests, CanOpenApplicationAsksTheDelegate) {
    // Any number but 0, the default, would do here. It comes back as 5, so the service passes the
    // delegate's answer on unchanged.
    delegate->canActivateAnswer = 5;
    std::optional<Value> reply = send(WKSystemService::MessageType::CanOpenApplication,
                                      Value{{"BundleIdentifier", "com.orvane.test.notes"}}, requester());
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)[WKSystemService::kResultKey].integerValue(), 5);
    // An empty dictionary is a valid question about no particular application. It reaches the
    // delegate as an empty identifier, unlike the malformed payloads, which never do.
    send(WKSystemService::MessageType::CanOpenApplication, Value::Dictionary(), requester());
    EXPECT_EQ(delegate->canActivateQuestions,
              (std::vector<std::optional<std::string>>{"com.orvane.test.notes", std::nullopt}));
}

TEST_F(WKSystemServiceTests, ExitAndRelaunchPreparesOnceThenEndsTheProcessOnce) {
    service->prepareForExitAndRelaunch(true);
    // The first call decides. This one, with the opposite flag, neither reaches the delegate nor
    // changes what was prepared.
    service->prepareForExitAndRelaunch(false);
    EXPECT_EQ(delegate->preparations, std::vector<bool>{true});
    EXPECT_TRUE(exitStatuses.empty());

    // The preparation has been made already, so this goes straight to the exit function; the last
    // check of the test still finds a single preparation.
    service->exitAndRelaunch(true);
    EXPECT_EQ(exitStatuses, std::vector<int>{static_cast<int>(WKSystemServiceExitCode::Relaunch)});
    // A real process would be gone by now. As the exit function returns here, the service itself
    // must remember that it has ended, and ignore both another exit and a shutdown.
    service->exitAndRelaunch(false);
    service->shutdownWithOptions(WKSystemServiceShutdownOptions::PowerOff);
    EXPECT_EQ(exitStatuses.size(), 1u);
    EXPECT_EQ(delegate->preparations, std::vector<bool>{true});
}

TEST_F(WKSystemServiceTests, EachWayOfEndingGivesItsExitCode) {
    struct Case {
        const char* name;
        std::function<void(WKSystemService&)> end;
        WKSystemServiceExitCode code;
        // What the delegate should hear when nothing was prepared beforehand. Leaving through
        // exitAndRelaunch prepares first, with the same flag; the three shutdowns do not call the
        // delegate to prepare, so their lists are empty.
        std::vector<bool> preparations;
    };
    const std::vector<Case> cases = {
        {"exit", [](WKSystemService& s) { s.exitAndRelaunch(false); }, WKSystemServiceExitCode::Exit, {false}},
        {"relaunch", [](WKSystemService& s) { s.exitAndRelaunch(true); }, WKSystemServiceExitCode::Relaunch, {true}},
        {"power off", [](WKSystemService& s) { s.shutdownWithOptions(WKSystemServiceShutdownOptions::PowerOff); },
         WKSystemServiceExitCode::PowerOff, {}},
        {"reboot", [](WKSystemService& s) { s.shutdownWithOptions(WKSystemServiceShutdownOptions::Reboot); },
         WKSystemServiceExitCode::Reboot, {}},
        {"dark reboot", [](WKSystemService& s) { s.shutdownWithOptions(WKSystemServiceShutdownOptions::RebootDark); },
         WKSystemServiceExitCode::DarkReboot, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A process ends once: each way starts from a fresh service.
        SingletonRegistry::resetAll();
        // After the reset, the fixture still points at the old service. SetUp fetches the new one
        // and gives it a new delegate, whose list of preparations starts empty.
        SetUp();
        // SetUp does not renew this list, so the status of the case before would otherwise be
        // counted with this one.
        exitStatuses.clear();
        c.end(*service);
        EXPECT_EQ(exitStatuses, std::vector<int>{static_cast<int>(c.code)});
        EXPECT_EQ(delegate->preparations, c.preparations);
    }
}

TEST_F(WKSystemServiceTests, UnknownShutdownOptionsAreRefused) {
    // 7 matches none of the options used above. The cast is needed to get such a value past the
    // enum's type.
    service->shutdownWithOptions(static_cast<WKSystemServiceShutdownOptions>(7));
    EXPECT_TRUE(exitStatuses.empty());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Refusing to shut down with unknown options 7"));
    // A refused shutdown does not count as the one ending a process has, so a valid request after
    // it must still work.
    service->shutdownWithOptions(WKSystemServiceShutdownOptions::Reboot);
    EXPECT_EQ(exitStatuses, std::vector<int>{static_cast<int>(WKSystemServiceExitCode::Reboot)});
}

TEST(WKSystemServiceOpenApplicationErrorTests, CodesHaveTheirTextsAndSuccessHasNoError) {
    // The numbers are written out because they travel in replies: other tests here expect 2 and 6
    // as plain integers. Renumbering the enum fails in this table. The last row goes one past the
    // known codes, and its text must carry the number.
    const std::vector<std::pair<std::int64_t, std::string>> texts = {
        {0, "none"},
        {1, "URL not handled"},
        {2, "invalid request"},
        {3, "not permitted"},
        {4, "unknown application"},
        {5, "unsupported or restricted"},
        {6, "not possible now"},
        {7, "device locked or in setup"},
        {8, "unknown (8)"},
    };
    for (const auto& [code, text] : texts) {
        EXPECT_EQ(WKSOpenApplicationErrorCodeToString(static_cast<WKSOpenApplicationErrorCode>(code)), text);
    }
    // The code None creates no object even when a text is given, so wherever an error is not null,
    // something failed.
    EXPECT_EQ(WKSOpenApplicationErrorCreate(WKSOpenApplicationErrorCode::None, "fine"), nullptr);
}

TEST(WKSystemServiceOpenApplicationErrorTests, AnErrorTravelsAsADictionaryAndADamagedOneIsNoSuccess) {
    auto error = WKSOpenApplicationErrorCreate(WKSOpenApplicationErrorCode::DeviceLockedOrInSetup,
                                               "Unable to launch %@ because the device was not, or could not be, "
                                               "unlocked.",
                                               "com.orvane.test.notes");
    // Goes out and back through the dictionary form, as an error does in a reply. The text must
    // arrive with the identifier already filled in.
    auto copy = WKSOpenApplicationError::withDictionaryRepresentation(error->dictionaryRepresentation());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEqual(*error));
    EXPECT_EQ(copy->localizedFailureReason(),
              "Unable to launch com.orvane.test.notes because the device was not, or could not be, unlocked.");

    // An empty value means that there was no error, which is how a successful reply reads.
    EXPECT_EQ(WKSOpenApplicationError::withDictionaryRepresentation(Value()), nullptr);
    // A dictionary is there, but its code is not a number. Returning null would report success for
    // a request that failed, so an error comes out all the same, with URLNotHandled as its code.
    auto damaged = WKSOpenApplicationError::withDictionaryRepresentation(Value{{"Code", "four"}});
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->code(), WKSOpenApplicationErrorCode::URLNotHandled);
}

} // namespace

TEST_F(WKSystemServiceTests, ABatchOfActionsReachesTheDelegateDecodedWithTheSender) {
    // Called for entries whose "Type" is the name given here. Returning null tells the service
    // that the entry cannot be used.
    service->registerActionDecoder("Word", [](const Value& dictionary) -> std::shared_ptr<WKSAction> {
        const auto word = dictionary["Word"].asString();
        return word ? std::make_shared<WordAction>(*word) : nullptr;
    });
    delegate->actionsAnswer = 3;
    // Of the four entries, two survive: the first gives "one"; the second has a type without a
    // decoder; the third has the right type but no word, so its decoder returns null; the fourth
    // gives "two".
    const std::optional<Value> reply =
        send(WKSystemService::MessageType::HandleActions,
             Value{{"Actions", Value::array({Value{{"Type", "Word"}, {"Word", "one"}}, Value{{"Type", "Unknown"}},
                                             Value{{"Type", "Word"}}, Value{{"Type", "Word"}, {"Word", "two"}}})}},
             requester());
    ASSERT_TRUE(reply.has_value());
    // The delegate's own answer, not the number of actions: two were decoded, yet the reply says
    // 3.
    EXPECT_EQ((*reply)[WKSystemService::kResultKey].asInteger(), 3);
    // The whole message makes one call to the delegate, not one call per action.
    ASSERT_EQ(delegate->actionBatches.size(), 1u);
    std::vector<std::string> words;
    for (const auto& action : delegate->actionBatches[0]) {
        words.push_back(std::dynamic_pointer_cast<WordAction>(action)->word);
    }
    EXPECT_EQ(words, (std::vector<std::string>{"one", "two"})) << "entries no decoder takes are skipped";
    EXPECT_EQ(delegate->origins, std::vector<pid_t>{kRequesterPID});
}

TEST_F(WKSystemServiceTests, AResetRequestReachesTheDelegateAndAMalformedOneDoesNot) {
    std::optional<Value> reply = send(WKSystemService::MessageType::DataReset,
                                      Value{{"Mode", 3}, {"Options", 2}, {"Reason", "Remote wipe"}}, requester());
    ASSERT_TRUE(reply.has_value());
    // True because the delegate completed with true.
    EXPECT_EQ((*reply)[WKSystemService::kResultKey].asBool(), true);
    ASSERT_EQ(delegate->resets.size(), 1u);
    EXPECT_EQ(delegate->resets[0].mode, 3);
    EXPECT_EQ(delegate->resets[0].options, 2);
    EXPECT_EQ(delegate->resets[0].reason, "Remote wipe");

    // A mode that is not a number is refused by the service itself: the reply is false, and the
    // count of resets below stays at 1.
    reply = send(WKSystemService::MessageType::DataReset, Value{{"Mode", "all"}}, requester());
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)[WKSystemService::kResultKey].asBool(), false);
    EXPECT_EQ(delegate->resets.size(), 1u);
}

TEST_F(WKSystemServiceTests, AnotherProcessPreparesTheExitOnlyWhenTheDelegateLetsIt) {
    // The delegate's mayExit is still false, so the sender gets a false reply and nothing is
    // prepared.
    std::optional<Value> reply = send(WKSystemService::MessageType::PrepareForExit, Value{{"Relaunch", true}}, requester());
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)[WKSystemService::kResultKey].asBool(), false);
    EXPECT_TRUE(delegate->preparations.empty());

    delegate->mayExit = true;
    // The same message again. A refusal leaves no trace that would stop a later attempt.
    reply = send(WKSystemService::MessageType::PrepareForExit, Value{{"Relaunch", true}}, requester());
    EXPECT_EQ((*reply)[WKSystemService::kResultKey].asBool(), true);
    EXPECT_EQ(delegate->preparations, std::vector<bool>{true});
    EXPECT_TRUE(exitStatuses.empty()) << "preparing ends nothing";
}
