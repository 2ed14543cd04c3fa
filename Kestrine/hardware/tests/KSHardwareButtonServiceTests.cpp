#include "base/KSShellServices.h"
#include "hardware/KSHardwareButtonService.h"

#include "core/Kestrine.h"
#include "hardware/KSHomeHardwareButton.h"
#include "testsupport/KSTestShell.h"

#include "kestrinefoundation/KSFCredentialSet.h"
#include "kestrineservices/KSSSystemServiceKeys.h"
#include "kestrineuiservices/KSUIBiometricResource.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "welkin/WKSystemServiceClient.h"
#include "welkin/WKSystemServiceFacility.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int64_t kHome = 1;
constexpr std::uint64_t kSinglePressMask = 1 << 1;
constexpr std::uint64_t kDoublePressMask = 1 << 2;

// A process talking to the shell's system service; it writes down the
// events the shell sends it.
struct Consumer {
    std::shared_ptr<WKSystemServiceClient> client;
    std::shared_ptr<std::vector<std::int64_t>> events = std::make_shared<std::vector<std::int64_t>>();
};

Consumer consumerWithEntitlements(pid_t pid, Value entitlements) {
    SWProcessTable::Process process;
    process.processName = "consumer" + std::to_string(pid);
    process.entitlements = std::move(entitlements);
    SWProcessTable::sharedInstance()->addProcessWithPID(pid, process);
    Consumer made;
    made.client = std::make_shared<WKSystemServiceClient>(
        SWAuditToken::tokenForPID(pid), [events = made.events](std::int64_t type, const Value& payload) {
            EXPECT_EQ(type, kKSSHardwareButtonServiceEventMessageType);
            EXPECT_EQ(payload[kKSSHardwareButtonServiceMessageKeyButtonKind].integerValue(), kHome);
            events->push_back(payload[kKSSHardwareButtonServiceMessageKeyEventType].integerValue());
        });
    return made;
}

Consumer consumer(pid_t pid, bool entitled) {
    return consumerWithEntitlements(
        pid, entitled ? Value{{std::string(KSSHardwareButtonServiceEventConsumerEntitlement), true}}
                      : Value(Value::Dictionary()));
}

Consumer consumerEntitledTo(pid_t pid, std::string_view entitlement) {
    return consumerWithEntitlements(pid, Value{{std::string(entitlement), true}});
}

std::string refusalOf(const std::optional<Value>& reply) {
    return reply ? (*reply)[kKSSSystemServiceMessageKeyError].stringValue("") : "no reply";
}

std::optional<Value> send(KSSSystemServiceMessageType type, Value payload, const Consumer& from) {
    std::optional<Value> reply;
    EXPECT_TRUE(WKSystemServiceFacility::sendMessageToServiceFromClient(
        KSSSystemServiceIdentifier, static_cast<std::int64_t>(type), std::move(payload), from.client,
        [&reply](const Value& answer) { reply = answer; }));
    RunLoop::runUntilIdle();
    return reply;
}

void registerConsumer(const Consumer& from, std::uint64_t mask, std::int64_t priority,
                      std::int64_t kind = kHome) {
    send(KSSSystemServiceMessageType::SetHardwareButtonEventMask,
         Value{{std::string(kKSSHardwareButtonServiceMessageKeyEventMask), Value(mask)},
               {std::string(kKSSHardwareButtonServiceMessageKeyPriority), Value(priority)},
               {std::string(kKSSHardwareButtonServiceMessageKeyButtonKind), Value(kind)}},
         from);
}

bool logged(const std::string& message) {
    return TestEnvironment::logs().containsMessage(message);
}

bool loggedContaining(const std::string& fragment) {
    return !TestEnvironment::logs().recordsContaining(fragment).empty();
}

class KSHardwareButtonServiceTests : public ::testing::Test {
protected:
    void SetUp() override { service = KSShellServices::current().hardware().hardwareButtonService(); }

    std::shared_ptr<KSHardwareButtonService> service;
};

TEST_F(KSHardwareButtonServiceTests, WithoutConsumersNothingIsTaken) {
    EXPECT_FALSE(service->hasConsumersForHomeButtonPresses());
    EXPECT_FALSE(service->consumeHomeButtonSinglePressUpWithPriority(0));
    EXPECT_FALSE(service->consumeHomeButtonDoublePressDownWithPriority(0));
    EXPECT_FALSE(service->consumeHomeButtonTriplePressUpWithPriority(300));
}

TEST_F(KSHardwareButtonServiceTests, TheNewestConsumerThatTakesTheEventAtThePriorityGetsIt) {
    const Consumer older = consumer(501, true);
    const Consumer newer = consumer(502, true);
    registerConsumer(older, kSinglePressMask, 500);
    registerConsumer(newer, kDoublePressMask, 0);
    ASSERT_EQ(service->homeButtonClients().size(), 2U);
    EXPECT_EQ(service->homeButtonClients().front()->systemServiceClient(), newer.client);
    EXPECT_TRUE(service->hasConsumersForHomeButtonPresses());

    // The newer one takes no single press, so the older one is tried.
    EXPECT_TRUE(service->consumeHomeButtonSinglePressUpWithPriority(0));
    EXPECT_TRUE(service->consumeHomeButtonDoublePressDownWithPriority(0));
    // At 300 the newer one is below the offer and the older one takes no double press.
    EXPECT_FALSE(service->consumeHomeButtonDoublePressDownWithPriority(300));
    EXPECT_TRUE(logged("Client doesn't handle this event"));
    EXPECT_FALSE(service->consumeHomeButtonTriplePressUpWithPriority(0));
    EXPECT_EQ(*older.events, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(*newer.events, (std::vector<std::int64_t>{2}));

    // A second registration changes the mask only: the priority stays 0.
    registerConsumer(newer, KSHardwareButtonService::kAnyEventMask, 1000);
    ASSERT_EQ(service->homeButtonClients().size(), 2U);
    EXPECT_EQ(service->homeButtonClients().front()->eventPriority(), 0);
    EXPECT_FALSE(service->consumeHomeButtonTriplePressUpWithPriority(300));
    EXPECT_TRUE(service->consumeHomeButtonTriplePressUpWithPriority(0));
    EXPECT_EQ(*newer.events, (std::vector<std::int64_t>{2, 3})) << "any-event consumers get the real event";

    registerConsumer(older, 0, 0);
    ASSERT_EQ(service->homeButtonClients().size(), 1U);
    WKSystemServiceFacility::facilityWithIdentifier(KSSSystemServiceIdentifier)
        ->deliverClientDisconnect(newer.client);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(service->homeButtonClients().empty());
    EXPECT_FALSE(service->hasConsumersForHomeButtonPresses());
}

TEST_F(KSHardwareButtonServiceTests, RefusedAndMalformedRequestsChangeNothing) {
    const Consumer stranger = consumer(601, false);
    registerConsumer(stranger, kSinglePressMask, 0);
    EXPECT_TRUE(service->homeButtonClients().empty());
    EXPECT_TRUE(
        loggedContaining("is not permitted to call setEventMask:buttonKind:priority:. Ignoring request."));
    const std::optional<Value> refused =
        send(KSSSystemServiceMessageType::GetHardwareButtonHapticType,
             Value{{std::string(kKSSHardwareButtonServiceMessageKeyButtonKind), Value(kHome)}}, stranger);
    ASSERT_TRUE(refused);
    EXPECT_EQ((*refused)[kKSSHardwareButtonServiceMessageKeyHapticType].integerValue(-1), 0);

    const Consumer entitled = consumer(602, true);
    registerConsumer(entitled, kSinglePressMask, 0, 2);
    EXPECT_TRUE(service->homeButtonClients().empty());
    EXPECT_TRUE(logged("Unsupported button type:2"));
    const std::optional<Value> otherKind =
        send(KSSSystemServiceMessageType::GetHardwareButtonHapticType,
             Value{{std::string(kKSSHardwareButtonServiceMessageKeyButtonKind), Value(2)}}, entitled);
    ASSERT_TRUE(otherKind);
    EXPECT_EQ((*otherKind)[kKSSHardwareButtonServiceMessageKeyHapticType].integerValue(-1), 0);
    EXPECT_TRUE(logged("unknown button kind:2"));
    const std::optional<Value> notADictionary =
        send(KSSSystemServiceMessageType::GetHardwareButtonHapticType, Value(7), entitled);
    ASSERT_TRUE(notADictionary);
    EXPECT_EQ((*notADictionary)[kKSSHardwareButtonServiceMessageKeyHapticType].integerValue(-1), 0);

    // Mask 0 from a client that never registered changes nothing.
    registerConsumer(entitled, 0, 0);
    EXPECT_TRUE(service->homeButtonClients().empty());
    EXPECT_FALSE(loggedContaining("Removing button event consumer"));

    // Every request that awaits an answer gets one, with the reason of a refusal.
    EXPECT_EQ(refusalOf(send(static_cast<KSSSystemServiceMessageType>(5), Value::Dictionary(), entitled)),
              "unknown message type");
    EXPECT_TRUE(loggedContaining("sent a message with an unknown format. Ignoring request."));
    EXPECT_EQ(refusalOf(refused), "not entitled");
    EXPECT_EQ(refusalOf(otherKind), "unsupported button kind");
    EXPECT_EQ(refusalOf(notADictionary), "malformed request");
    EXPECT_EQ(refusalOf(send(KSSSystemServiceMessageType::SetHardwareButtonHapticType, Value(3), entitled)),
              "malformed request");
    EXPECT_EQ(refusalOf(send(KSSSystemServiceMessageType::SetHardwareButtonEventMask,
                             Value{{std::string(kKSSHardwareButtonServiceMessageKeyEventMask),
                                    Value(kSinglePressMask)},
                                   {std::string(kKSSHardwareButtonServiceMessageKeyButtonKind), Value(kHome)}},
                             stranger)),
              "not entitled");
    const std::optional<Value> accepted =
        send(KSSSystemServiceMessageType::SetHardwareButtonHapticType,
             Value{{std::string(kKSSHardwareButtonServiceMessageKeyHapticType), Value(2)},
                   {std::string(kKSSHardwareButtonServiceMessageKeyButtonKind), Value(kHome)}},
             entitled);
    ASSERT_TRUE(accepted);
    EXPECT_FALSE((*accepted)[kKSSSystemServiceMessageKeyError].isString());
}

TEST_F(KSHardwareButtonServiceTests, ARegistrationWithoutAPriorityHasPriorityZero) {
    const Consumer entitled = consumer(701, true);
    send(KSSSystemServiceMessageType::SetHardwareButtonEventMask,
         Value{{std::string(kKSSHardwareButtonServiceMessageKeyEventMask), Value(kSinglePressMask)},
               {std::string(kKSSHardwareButtonServiceMessageKeyButtonKind), Value(kHome)}},
         entitled);
    ASSERT_EQ(service->homeButtonClients().size(), 1U);
    EXPECT_EQ(service->homeButtonClients().front()->eventPriority(), 0);
    EXPECT_FALSE(service->consumeHomeButtonSinglePressUpWithPriority(300));
    EXPECT_TRUE(service->consumeHomeButtonSinglePressUpWithPriority(0));
}

class KSSystemServiceServerShellTests : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(shell.boot(KSTestShell::Options().withoutUnlocking())); }

    static Value assertionRequest(std::uint64_t type) {
        return Value{{std::string(kKSSSystemHardwareButtonServiceClientMessageKeyAssertionType), Value(type)},
                     {std::string(kKSSSystemHardwareButtonServiceClientMessageKeyAssertionReason),
                      Value("showing a walkthrough")}};
    }

    KSTestShell shell;
};

TEST_F(KSSystemServiceServerShellTests, AHintSuppressionAssertionHoldsTheHintOffUntilItIsInvalidated) {
    const auto homeButton = shell.application()->homeHardwareButton();
    const Consumer entitled =
        consumerEntitledTo(801, KSSHardwareButtonServiceHomeHardwareButtonHintSuppressionEntitlement);
    const std::optional<Value> granted =
        send(KSSSystemServiceMessageType::AcquireHardwareButtonAssertion, assertionRequest(0), entitled);
    ASSERT_TRUE(granted);
    const auto assertion = (*granted)[kKSSSystemHardwareButtonServiceServerMessageKeyAction]
                               .objectValueAs<KSHomeHardwareButtonHintSuppressionAssertion>();
    ASSERT_TRUE(assertion);
    EXPECT_EQ(assertion->pid(), 801);
    EXPECT_TRUE(assertion->assertionIdentifier().ends_with("-showing a walkthrough"));
    EXPECT_TRUE(homeButton->isHintSuppressed());

    assertion->invalidate();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(homeButton->isHintSuppressed());

    // Another type, or a client without the entitlement, is answered with no assertion.
    EXPECT_EQ(refusalOf(send(KSSSystemServiceMessageType::AcquireHardwareButtonAssertion, assertionRequest(1),
                             entitled)),
              "unsupported assertion type");
    EXPECT_EQ(refusalOf(send(KSSSystemServiceMessageType::AcquireHardwareButtonAssertion, assertionRequest(0),
                             consumer(802, true))),
              "not entitled");
    EXPECT_FALSE(homeButton->isHintSuppressed());
}

TEST_F(KSSystemServiceServerShellTests, OnlyEntitledClientsGetTheUnlockCredentialSetAndNothingLogsIt) {
    const Value::Bytes secret{0xC0, 0xFF, 0xEE, 0x42};
    auto credentials = std::make_shared<KSFCredentialSet>(KSFCredentialSet::Credentials{{1, secret}});
    KSUIBiometricResource::sharedInstance()->setUnlockCredentialSet(credentials);

    const Consumer entitled = consumerEntitledTo(901, KSSBiometricsServiceUnlockCredentialEntitlement);
    const std::optional<Value> answer =
        send(KSSSystemServiceMessageType::FetchUnlockCredentialSet, Value::Dictionary(), entitled);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[kKSSSystemBiometricsServiceMessageKeyCredentialSet].dataValue(),
              credentials->serializedCredentialSet());

    const std::optional<Value> refused =
        send(KSSSystemServiceMessageType::FetchUnlockCredentialSet, Value::Dictionary(), consumer(902, true));
    EXPECT_EQ(refusalOf(refused), "not entitled");
    EXPECT_FALSE((*refused)[kKSSSystemBiometricsServiceMessageKeyCredentialSet].isData());
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("C0FF").empty());
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("c0ff").empty());
}

} // namespace
