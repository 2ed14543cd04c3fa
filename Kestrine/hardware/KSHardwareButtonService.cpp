#include "hardware/KSHardwareButtonService.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "hardware/KSHardwareButtonsHost.h"
#include "hardware/KSHomeHardwareButton.h"

#include "kestrineservices/KSSSystemServiceKeys.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UUID.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "welkin/WKServiceClientAuthenticator.h"
#include "welkin/WKSystemServiceClient.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace {

std::shared_ptr<KSHomeHardwareButton> homeButton() {
    const auto& host = KSShellServices::current().hardware().hardwareButtonsHost();
    return host ? host->homeHardwareButton() : nullptr;
}

void logUnknownButtonKind(std::int64_t buttonKind) {
    KSLogCommon().error("unknown button kind:%d", buttonKind);
}

} // namespace

KSHomeHardwareButtonHintSuppressionAssertion::KSHomeHardwareButtonHintSuppressionAssertion(
    std::string identifier, pid_t pid, std::function<void()> didEnd)
    : WKSAction([](const std::shared_ptr<const WKSActionResponse>& /*response*/) {}),
      _assertionIdentifier(std::move(identifier)), _pid(pid), _didEnd(std::move(didEnd)) {}

SWDescriptionBuilder KSHomeHardwareButtonHintSuppressionAssertion::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = WKSAction::succinctDescriptionBuilder();
    builder.appendStringWithName(kName, "name");
    builder.appendStringWithName(_assertionIdentifier, "assertionIdentifier");
    builder.appendIntegerWithName(_pid, "pid");
    return builder;
}

void KSHomeHardwareButtonHintSuppressionAssertion::actionDidEnd() {
    if (auto didEnd = std::exchange(_didEnd, nullptr)) {
        didEnd();
    }
}

std::string KSButtonConsumerClientInfo::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendObjectWithName(_client, "systemServiceClient");
    builder.appendUnsignedIntegerWithName(_eventMask, "eventMask");
    builder.appendIntegerWithName(_eventPriority, "eventPriority");
    return builder.build();
}

std::shared_ptr<KSHardwareButtonService> KSHardwareButtonService::create() {
    auto service = std::make_shared<KSHardwareButtonService>();
    KSShellServices::current().hardware().systemServiceServer()->setHardwareButtonDelegate(service);
    return service;
}

std::shared_ptr<KSHardwareButtonService> KSHardwareServices::hardwareButtonService() {
    return _made(_hardwareButtonService, &KSHardwareButtonService::create);
}

KSHardwareButtonService::KSHardwareButtonService()
    : _hintSuppressionAuthenticator(std::make_shared<WKServiceClientAuthenticator>(
          std::string(KSSHardwareButtonServiceHomeHardwareButtonHintSuppressionEntitlement))),
      _eventConsumerAuthenticator(std::make_shared<WKServiceClientAuthenticator>(
          std::string(KSSHardwareButtonServiceEventConsumerEntitlement))) {}

bool KSHardwareButtonService::hasConsumersForHomeButtonPresses() const {
    KS_ASSERT_MAIN_THREAD();
    return std::ranges::any_of(_homeButtonClients,
                               [](const auto& info) { return !info->systemServiceClient()->isSuspended(); });
}

bool KSHardwareButtonService::_sendEventWithPriority(std::int64_t eventType, std::int64_t priority) const {
    KS_ASSERT_MAIN_THREAD();
    for (const std::shared_ptr<KSButtonConsumerClientInfo>& info : _homeButtonClients) {
        if (info->eventPriority() < priority) {
            KSLogCommon().info("Client priority %d < required %d: %{public}@", info->eventPriority(),
                               priority, info->description());
            continue;
        }
        if (info->systemServiceClient()->isSuspended()) {
            KSLogCommon().info("Client suspended: %{public}@", info->description());
            continue;
        }
        KSLogCommon().info("Sending event:%d to %{public}@", eventType, info->description());
        if (info->eventMask() & (std::uint64_t{1} << eventType)) {
            KSLogCommon().info("Sending %d", eventType);
        } else if (info->eventMask() & kAnyEventMask) {
            KSLogCommon().info("Sending any");
        } else {
            KSLogCommon().info("Client doesn't handle this event");
            continue;
        }
        KSShellServices::current().hardware().systemServiceServer()->sendMessageWithTypeToClients(
            kKSSHardwareButtonServiceEventMessageType,
            Value{{std::string(kKSSHardwareButtonServiceMessageKeyEventType), Value(eventType)},
                  {std::string(kKSSHardwareButtonServiceMessageKeyButtonKind), Value(kButtonKindHome)},
                  {std::string(kKSSHardwareButtonServiceMessageKeyPriority), Value(priority)}},
            {info->systemServiceClient()});
        KSLogCommon().debug("XPC send success:%d client:%{public}@", 1,
                            info->systemServiceClient()->description());
        return true;
    }
    return false;
}

bool KSHardwareButtonService::_authenticateConsumer(const std::shared_ptr<WKSystemServiceClient>& client,
                                                    const char* operation) const {
    if (_eventConsumerAuthenticator->authenticateClient(client)) {
        return true;
    }
    KSLogCommon().error(
        "Authentication failure: %{public}@ is not permitted to call %{public}@. Ignoring request.",
        client->description(), std::string(operation));
    return false;
}

void KSHardwareButtonService::systemServiceServerClientDidDisconnect(
    const std::shared_ptr<KSSystemServiceServer>& /*server*/,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    const std::weak_ptr<KSHardwareButtonService> weakSelf = sharedFromThis<KSHardwareButtonService>();
    DispatchQueue::main()->async([weakSelf, pid = client->pid()] {
        if (auto self = weakSelf.lock()) {
            self->_removeClientsOfProcess(pid);
        }
    });
}

void KSHardwareButtonService::systemServiceServerClientAcquireAssertionOfTypeForReason(
    const std::shared_ptr<KSSystemServiceServer>& /*server*/,
    const std::shared_ptr<WKSystemServiceClient>& client, std::uint64_t assertionType,
    const std::string& reason, AssertionCompletion completion) {
    if (assertionType != kAssertionTypeHintSuppression) {
        // Answered all the same, so that the client does not wait for nothing.
        KSLogCommon().error("unknown assertion type:%d", assertionType);
        completion(nullptr, kKSSystemServiceRefusalUnsupportedAssertionType);
        return;
    }
    if (!_hintSuppressionAuthenticator->authenticateClient(client)) {
        KSLogCommon().error("[%{public}@] Client process [%@] is not entitled to aquire hardware button "
                            "assertion. Ignoring request.",
                            className(), client->process()->description());
        completion(nullptr, kKSSystemServiceRefusalNotEntitled);
        return;
    }
    // The assertion takes itself off the home button when it ends.
    const auto self = std::make_shared<std::weak_ptr<KSHomeHardwareButtonHintSuppressionAssertion>>();
    const auto assertion = std::make_shared<KSHomeHardwareButtonHintSuppressionAssertion>(
        fmt::format("{}-{}", UUID().UUIDString(), reason), client->pid(), [self] {
            DispatchQueue::main()->async([self] {
                const auto ended = self->lock();
                const auto button = homeButton();
                if (ended && button) {
                    button->removeHintSuppressionAssertion(ended);
                }
            });
        });
    *self = assertion;
    DispatchQueue::main()->async([assertion, completion = std::move(completion)] {
        if (const auto button = homeButton()) {
            button->addHintSuppressionAssertion(assertion);
        }
        completion(assertion, {});
    });
}

KSSystemServiceRefusal KSHardwareButtonService::systemServiceServerClientSetEventMaskButtonKindPriority(
    const std::shared_ptr<KSSystemServiceServer>& /*server*/,
    const std::shared_ptr<WKSystemServiceClient>& client, std::uint64_t eventMask, std::int64_t buttonKind,
    std::int64_t priority) {
    if (!_authenticateConsumer(client, "setEventMask:buttonKind:priority:")) {
        return kKSSystemServiceRefusalNotEntitled;
    }
    if (buttonKind != kButtonKindHome) {
        KSLogCommon().log("Unsupported button type:%d", buttonKind);
        return kKSSystemServiceRefusalUnsupportedButtonKind;
    }
    const std::weak_ptr<KSHardwareButtonService> weakSelf = sharedFromThis<KSHardwareButtonService>();
    DispatchQueue::main()->async([weakSelf, client, eventMask, priority] {
        if (auto self = weakSelf.lock()) {
            self->_setSystemServiceClient(client, eventMask, priority);
        }
    });
    return {};
}

KSSystemServiceRefusal KSHardwareButtonService::systemServiceServerClientSetHapticTypeButtonKind(
    const std::shared_ptr<KSSystemServiceServer>& /*server*/,
    const std::shared_ptr<WKSystemServiceClient>& client, std::int64_t hapticType, std::int64_t buttonKind) {
    if (!_authenticateConsumer(client, "setHapticType:buttonKind:")) {
        return kKSSystemServiceRefusalNotEntitled;
    }
    if (buttonKind != kButtonKindHome) {
        logUnknownButtonKind(buttonKind);
        return kKSSystemServiceRefusalUnsupportedButtonKind;
    }
    DispatchQueue::main()->async([hapticType] {
        if (const auto button = homeButton()) {
            button->setHapticType(hapticType);
        }
    });
    return {};
}

void KSHardwareButtonService::systemServiceServerClientFetchHapticTypeForButtonKind(
    const std::shared_ptr<KSSystemServiceServer>& /*server*/,
    const std::shared_ptr<WKSystemServiceClient>& client, std::int64_t buttonKind,
    HapticTypeCompletion completion) {
    KS_PARAMETER_ASSERT(completion);
    if (!_authenticateConsumer(client, "fetchHapticTypeForButtonKind:completion:")) {
        completion(0, kKSSystemServiceRefusalNotEntitled);
        return;
    }
    if (buttonKind != kButtonKindHome) {
        logUnknownButtonKind(buttonKind);
        completion(0, kKSSystemServiceRefusalUnsupportedButtonKind);
        return;
    }
    DispatchQueue::main()->async([completion = std::move(completion)] {
        const auto button = homeButton();
        completion(button ? button->hapticType() : 0, {});
    });
}

void KSHardwareButtonService::_setSystemServiceClient(const std::shared_ptr<WKSystemServiceClient>& client,
                                                      std::uint64_t eventMask, std::int64_t priority) {
    KS_ASSERT_MAIN_THREAD();
    const auto existing = std::ranges::find_if(
        _homeButtonClients, [&client](const auto& info) { return info->systemServiceClient() == client; });
    if (eventMask != 0) {
        std::shared_ptr<KSButtonConsumerClientInfo> info;
        if (existing == _homeButtonClients.end()) {
            info = std::make_shared<KSButtonConsumerClientInfo>(client, eventMask, priority);
            KSLogCommon().info("Client add: %{public}@", info->description());
            _homeButtonClients.insert(_homeButtonClients.begin(), info);
        } else {
            // A client keeps the priority of its first registration.
            info = *existing;
            info->setEventMask(eventMask);
        }
        KSLogCommon().log("Updated button event consumer:%{public}@", info->description());
    } else if (existing != _homeButtonClients.end()) {
        KSLogCommon().log("Removing button event consumer:%{public}@", (*existing)->description());
        KSLogCommon().info("Client remove: %{public}@", (*existing)->description());
        _homeButtonClients.erase(existing);
    }
}

void KSHardwareButtonService::_removeClientsOfProcess(pid_t pid) {
    KS_ASSERT_MAIN_THREAD();
    std::erase_if(_homeButtonClients, [pid](const auto& info) {
        if (info->systemServiceClient()->pid() != pid) {
            return false;
        }
        KSLogCommon().info("Client remove: %{public}@", info->description());
        return true;
    });
}
