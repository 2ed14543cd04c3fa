#pragma once

#include "hardware/KSSystemServiceServer.h"

#include "foundation/Object.h"
#include "welkin/WKSAction.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WKServiceClientAuthenticator;

// Keeps the home button's hint from showing for as long as it is valid; the
// process that asked for it owns it, and invalidating it lifts the
// suppression.
class KSHomeHardwareButtonHintSuppressionAssertion final : public WKSAction {
public:
    static constexpr const char* kName = "HomeHardwareButtonHintSuppressionAssertion";

    // `identifier` is unique ("<UUID>-<reason>"); `didEnd` runs once, when
    // the assertion is answered or invalidated.
    KSHomeHardwareButtonHintSuppressionAssertion(std::string identifier, pid_t pid,
                                                 std::function<void()> didEnd);

    const std::string& assertionIdentifier() const { return _assertionIdentifier; }
    pid_t pid() const { return _pid; }

    SWDescriptionBuilder succinctDescriptionBuilder() const override;

protected:
    void actionDidEnd() override;

private:
    const std::string _assertionIdentifier;
    const pid_t _pid;
    std::function<void()> _didEnd;
};

// One process registered to take home-button events: its connection, the
// events it takes and its priority. A client has one record at most.
class KSButtonConsumerClientInfo final : public Object {
public:
    KSButtonConsumerClientInfo(std::shared_ptr<WKSystemServiceClient> client, std::uint64_t eventMask,
                               std::int64_t eventPriority)
        : _client(std::move(client)), _eventMask(eventMask), _eventPriority(eventPriority) {}

    const std::shared_ptr<WKSystemServiceClient>& systemServiceClient() const { return _client; }
    std::uint64_t eventMask() const { return _eventMask; }
    void setEventMask(std::uint64_t eventMask) { _eventMask = eventMask; }
    std::int64_t eventPriority() const { return _eventPriority; }

    std::string description() const override;

private:
    std::shared_ptr<WKSystemServiceClient> _client;
    std::uint64_t _eventMask;
    std::int64_t _eventPriority;
};

// Lets other processes take home-button presses away from the shell: an
// entitled process registers, through the shell's system-service facility,
// with an event mask and a priority, and the home button's actions offer
// each single, double and triple press to the registered consumers before
// acting on it; at most one consumer gets a press. An entitled process may
// also read and set the home button's haptic type, and a process with the
// second entitlement may suppress the home button's hint. Requests arrive on the
// facility's queue; the registry lives on the main queue.
class KSHardwareButtonService final : public Object, public KSSystemServiceServerHardwareButtonDelegate {
public:
    // Home-button events, and the mask bit that takes every event.
    static constexpr std::int64_t kEventSinglePressUp = 1;
    static constexpr std::int64_t kEventDoublePressDown = 2;
    static constexpr std::int64_t kEventTriplePressUp = 3;
    static constexpr std::uint64_t kAnyEventMask = std::uint64_t{1} << 16;
    static constexpr std::int64_t kButtonKindHome = 1;
    static constexpr std::uint64_t kAssertionTypeHintSuppression = 0;

    // Made on first use; becomes the facility's hardware-button delegate.
    static std::shared_ptr<KSHardwareButtonService> create();

    KSHardwareButtonService();

    // Main thread. A consumer that is not suspended is registered.
    bool hasConsumersForHomeButtonPresses() const;
    // Main thread. true when a consumer at or above `priority` took the press.
    bool consumeHomeButtonSinglePressUpWithPriority(std::int64_t priority) {
        return _sendEventWithPriority(kEventSinglePressUp, priority);
    }
    bool consumeHomeButtonDoublePressDownWithPriority(std::int64_t priority) {
        return _sendEventWithPriority(kEventDoublePressDown, priority);
    }
    bool consumeHomeButtonTriplePressUpWithPriority(std::int64_t priority) {
        return _sendEventWithPriority(kEventTriplePressUp, priority);
    }

    // Newest first.
    const std::vector<std::shared_ptr<KSButtonConsumerClientInfo>>& homeButtonClients() const {
        return _homeButtonClients;
    }

    // KSSystemServiceServerHardwareButtonDelegate
    void
    systemServiceServerClientDidDisconnect(const std::shared_ptr<KSSystemServiceServer>& server,
                                           const std::shared_ptr<WKSystemServiceClient>& client) override;
    void systemServiceServerClientAcquireAssertionOfTypeForReason(
        const std::shared_ptr<KSSystemServiceServer>& server,
        const std::shared_ptr<WKSystemServiceClient>& client, std::uint64_t assertionType,
        const std::string& reason, AssertionCompletion completion) override;
    KSSystemServiceRefusal systemServiceServerClientSetEventMaskButtonKindPriority(
        const std::shared_ptr<KSSystemServiceServer>& server,
        const std::shared_ptr<WKSystemServiceClient>& client, std::uint64_t eventMask,
        std::int64_t buttonKind, std::int64_t priority) override;
    KSSystemServiceRefusal
    systemServiceServerClientSetHapticTypeButtonKind(const std::shared_ptr<KSSystemServiceServer>& server,
                                                     const std::shared_ptr<WKSystemServiceClient>& client,
                                                     std::int64_t hapticType,
                                                     std::int64_t buttonKind) override;
    void systemServiceServerClientFetchHapticTypeForButtonKind(
        const std::shared_ptr<KSSystemServiceServer>& server,
        const std::shared_ptr<WKSystemServiceClient>& client, std::int64_t buttonKind,
        HapticTypeCompletion completion) override;

private:
    bool _authenticateConsumer(const std::shared_ptr<WKSystemServiceClient>& client,
                               const char* operation) const;
    bool _sendEventWithPriority(std::int64_t eventType, std::int64_t priority) const;
    void _setSystemServiceClient(const std::shared_ptr<WKSystemServiceClient>& client, std::uint64_t eventMask,
                                 std::int64_t priority);
    void _removeClientsOfProcess(pid_t pid);

    std::shared_ptr<WKServiceClientAuthenticator> _hintSuppressionAuthenticator;
    std::shared_ptr<WKServiceClientAuthenticator> _eventConsumerAuthenticator;
    std::vector<std::shared_ptr<KSButtonConsumerClientInfo>> _homeButtonClients;
};
