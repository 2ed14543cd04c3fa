#include "alerts/KSRemoteAlertServer.h"

#include "alerts/KSRemoteAlertController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSSRemoteAlertActivationContext.h"
#include "kestrineservices/KSSRemoteAlertConfiguration.h"
#include "kestrineservices/KSSRemoteAlertServiceKeys.h"
#include "sillwork/SWMachPortSendRight.h"
#include "viewservices/TKViewServiceError.h"

#include <fmt/format.h>

#include <vector>

namespace {

std::string payloadDescription(const std::shared_ptr<WKSystemServiceMessage>& message) {
    return message->payload().description();
}

// The error as a property list, for a client to read back; empty without one.
Value encodedError(const std::shared_ptr<const TKViewServiceError>& error) {
    if (!error)
        return Value();
    const auto written = PropertyList::write(Value{{"domain", Value(error->domain())},
                                                   {"code", Value(error->code())},
                                                   {"reason", Value(error->reason())}},
                                             PropertyList::Format::Binary);
    return written ? Value(written.bytes) : Value();
}

std::shared_ptr<SWMachPortSendRight> sendRightFor(const std::shared_ptr<SWMachPortReceiveRight>& token) {
    auto sendRight = token ? token->makeSendRight() : nullptr;
    KS_ASSERT(sendRight && sendRight->isUsable(), "failed to get a handleToken");
    return sendRight;
}

} // namespace

std::shared_ptr<KSRemoteAlertServer> KSRemoteAlertServer::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSRemoteAlertServer>();
}

std::shared_ptr<KSRemoteAlertServer> KSAlertServices::remoteAlertServer() {
    return _made(_remoteAlertServer, &KSRemoteAlertServer::create);
}

// Any process may connect: each message is checked for itself.
KSRemoteAlertServer::KSRemoteAlertServer()
    : WKSystemServiceFacility(std::string(kIdentifier), DispatchQueue::serial(std::string(kQueueLabel)),
                              nullptr) {}

void KSRemoteAlertServer::noteDidReceiveMessageWithTypeFromClient(
    const std::shared_ptr<WKSystemServiceMessage>& message, std::int64_t type,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    using Type = KSSRemoteAlertServiceClientMessageType;
    if (type == static_cast<std::int64_t>(Type::Activate) ||
        type == static_cast<std::int64_t>(Type::Invalidate)) {
        _queue_handleTokenMessage(message, type);
        return;
    }
    if (type != static_cast<std::int64_t>(Type::Lookup) && type != static_cast<std::int64_t>(Type::Create)) {
        KSLogCommon().info(" ****==== %s client=%@ type=%lli payload=%@",
                           "-[KSRemoteAlertServer noteDidReceiveMessage:withType:fromClient:]",
                           client->description(), type, payloadDescription(message));
        return;
    }
    const auto configuration = message->payload()[kKSSRemoteAlertServiceClientMessageKeyConfiguration]
                                   .objectValueAs<KSSRemoteAlertConfiguration>();
    const bool allowed =
        KSRemoteAlertController::isConfigurationAllowedForAuditToken(configuration, client->auditToken());
    if (type == static_cast<std::int64_t>(Type::Create)) {
        _queue_handleCreate(message, configuration, allowed, client);
    } else {
        _queue_handleLookup(message, configuration, allowed, client);
    }
}

void KSRemoteAlertServer::_queue_handleTokenMessage(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                    std::int64_t type) {
    const Value& payload = message->payload();
    const auto handleToken =
        SWMachPortSendRight::decode(payload[kKSSRemoteAlertServiceMessageKeyHandleToken]);
    if (!handleToken || !handleToken->isUsable()) {
        KSLogCommon().info(
            "malformed or dead activate/invalidate message received and discarded -> payload=%@",
            payloadDescription(message));
        return;
    }
    // The name alone is easy to guess; the right must really be one made from the alert's token.
    const auto found = _tokenPortToControllerMap.find(handleToken->port());
    if (found == _tokenPortToControllerMap.end() ||
        !_tokenPortToToken[found->first]->isReceiveRightFor(*handleToken)) {
        KSLogCommon().info("no controller found for activate/invalidate message -> payload=%@",
                           payloadDescription(message));
        return;
    }
    const auto controller = found->second;
    if (type == static_cast<std::int64_t>(KSSRemoteAlertServiceClientMessageType::Activate)) {
        controller->queue_activateWithContext(payload[kKSSRemoteAlertServiceClientMessageKeyActivationOptions]
                                                  .objectValueAs<KSSRemoteAlertActivationContext>());
    } else {
        controller->queue_invalidate();
        queue_remoteAlertControllerDidInvalidateWithReasonUnderlyingError(
            controller, static_cast<std::int64_t>(KSSRemoteAlertInvalidationReason::ClientInvalidated),
            nullptr);
    }
}

void KSRemoteAlertServer::_queue_handleCreate(
    const std::shared_ptr<WKSystemServiceMessage>& message,
    const std::shared_ptr<const KSSRemoteAlertConfiguration>& configuration, bool allowed,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    const auto token = SWMachPortReceiveRight::decode(
        message->payload()[kKSSRemoteAlertServiceClientMessageKeyRemoteAlertToken]);
    if (!token || !token->isUsable()) {
        KSLogCommon().info("malformed or dead create message received and discarded -> payload=%@",
                           payloadDescription(message));
        return;
    }
    if (allowed) {
        _queue_addControllerWithConfigurationTokenForClient(configuration, token, client);
    } else {
        _queue_notifyClientsRemoteAlertForTokenDidInvalidateWithReasonUnderlyingError(
            {client}, token, static_cast<std::int64_t>(KSSRemoteAlertInvalidationReason::CreateRefused),
            nullptr);
    }
}

void KSRemoteAlertServer::_queue_handleLookup(
    const std::shared_ptr<WKSystemServiceMessage>& message,
    const std::shared_ptr<const KSSRemoteAlertConfiguration>& configuration, bool allowed,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    std::vector<std::shared_ptr<KSRemoteAlertController>> found;
    if (allowed) {
        for (const auto& [port, controller] : _tokenPortToControllerMap) {
            if (controller->queue_matchesConfiguration(*configuration)) {
                _tokenPortToClientsMap[port].insert(client);
                found.push_back(controller);
            }
        }
        if (found.empty() &&
            message->payload()[kKSSRemoteAlertServiceClientMessageKeyCreateIfNone].boolValue())
            found.push_back(
                _queue_addControllerWithConfigurationTokenForClient(configuration, nullptr, client));
    }
    Value::Array handleInfos;
    for (const auto& controller : found) {
        const auto& token = _tokenPortToToken[controller->queue_tokenPort()];
        const auto handleToken = token ? token->makeSendRight() : nullptr;
        KS_ASSERT(handleToken && handleToken->isUsable(),
                  fmt::format("handleToken for lookups must be valid at the time of sending : handleToken={} "
                              "controller={} token={}",
                              handleToken ? handleToken->description() : "(null)", controller->description(),
                              token ? token->description() : "(null)"));
        handleInfos.push_back(
            Value{{std::string(kKSSRemoteAlertServiceMessageKeyHandleToken), handleToken->encoded()},
                  {std::string(kKSSRemoteAlertServiceServerMessageKeyActive),
                   Value(controller->queue_isActive())}});
    }
    message->sendReplyMessageIfExpectedWithPacker([&handleInfos](Value& reply) {
        reply.set(std::string(kKSSRemoteAlertServiceServerMessageKeyHandleInfos), Value(handleInfos));
    });
}

std::shared_ptr<KSRemoteAlertController>
KSRemoteAlertServer::_queue_addControllerWithConfigurationTokenForClient(
    std::shared_ptr<const KSSRemoteAlertConfiguration> configuration,
    std::shared_ptr<SWMachPortReceiveRight> token, const std::shared_ptr<WKSystemServiceClient>& client) {
    if (!token)
        token = SWMachPortReceiveRight::make();
    KS_ASSERT(token->isUsable(), "the token must be valid at this point");
    const SWMachPortName port = token->port();
    auto controller = KSRemoteAlertController::withConfigurationTokenPortQueueDelegate(
        std::move(configuration), port, queue(), sharedFromThis<KSRemoteAlertServer>());
    _tokenPortToToken[port] = std::move(token);
    _tokenPortToControllerMap[port] = controller;
    _tokenPortToClientsMap[port] = Clients{client};
    return controller;
}

void KSRemoteAlertServer::_queue_notifyClientsRemoteAlertForTokenDidInvalidateWithReasonUnderlyingError(
    const Clients& clients, const std::shared_ptr<SWMachPortReceiveRight>& token, std::int64_t reason,
    const std::shared_ptr<const TKViewServiceError>& underlyingError) {
    const auto handleToken = sendRightFor(token);
    Value notice{{std::string(kKSSRemoteAlertServiceMessageKeyHandleToken), handleToken->encoded()},
                 {std::string(kKSSRemoteAlertServiceServerMessageKeyInvalidationReason), Value(reason)}};
    if (Value error = encodedError(underlyingError); !error.isNull())
        notice.set(std::string(kKSSRemoteAlertServiceServerMessageKeyInvalidationUnderlyingError),
                   std::move(error));
    sendMessageWithTypeToClients(
        static_cast<std::int64_t>(KSSRemoteAlertServiceServerMessageType::Invalidation), notice,
        std::vector(clients.begin(), clients.end()));
    // The clients' send rights go dead a little later, once they had time to hear of the end.
    queue()->after(kTokenInvalidationDelay, [token] { token->invalidate(); });
}

void KSRemoteAlertServer::queue_remoteAlertControllerDidInvalidateWithReasonUnderlyingError(
    const std::shared_ptr<KSRemoteAlertController>& controller, std::int64_t reason,
    const std::shared_ptr<const TKViewServiceError>& underlyingError) {
    const SWMachPortName port = controller->queue_tokenPort();
    const auto clients = _tokenPortToClientsMap.find(port);
    if (clients != _tokenPortToClientsMap.end() && !clients->second.empty()) {
        _queue_notifyClientsRemoteAlertForTokenDidInvalidateWithReasonUnderlyingError(
            clients->second, _tokenPortToToken[port], reason, underlyingError);
    }
    _queue_forget(port);
}

void KSRemoteAlertServer::queue_remoteAlertControllerDidChangeActivationState(
    const std::shared_ptr<KSRemoteAlertController>& controller) {
    const SWMachPortName port = controller->queue_tokenPort();
    const auto clients = _tokenPortToClientsMap.find(port);
    if (clients == _tokenPortToClientsMap.end())
        return;
    if (clients->second.empty()) {
        _queue_expireIfUnheld(port);
        return;
    }
    const auto handleToken = sendRightFor(_tokenPortToToken[port]);
    const Value notice{
        {std::string(kKSSRemoteAlertServiceMessageKeyHandleToken), handleToken->encoded()},
        {std::string(kKSSRemoteAlertServiceServerMessageKeyActive), Value(controller->queue_isActive())}};
    sendMessageWithTypeToClients(
        static_cast<std::int64_t>(KSSRemoteAlertServiceServerMessageType::ActivationState), notice,
        std::vector(clients->second.begin(), clients->second.end()));
}

void KSRemoteAlertServer::noteClientDidDisconnect(const std::shared_ptr<WKSystemServiceClient>& client) {
    // The client's alerts go on while someone holds them or they are on screen; they just stop
    // telling it anything.
    std::vector<SWMachPortName> unheld;
    for (auto& [port, clients] : _tokenPortToClientsMap) {
        if (clients.erase(client) && clients.empty())
            unheld.push_back(port);
    }
    for (const SWMachPortName port : unheld)
        _queue_expireIfUnheld(port);
}

void KSRemoteAlertServer::_queue_forget(SWMachPortName port) {
    _tokenPortToToken.erase(port);
    _tokenPortToControllerMap.erase(port);
    _tokenPortToClientsMap.erase(port);
}

void KSRemoteAlertServer::_queue_expireIfUnheld(SWMachPortName port) {
    const auto controller = _tokenPortToControllerMap.find(port);
    if (controller == _tokenPortToControllerMap.end() || controller->second->queue_isActive() ||
        !_tokenPortToClientsMap[port].empty())
        return;
    KSLogCommon().info("remote alert no client holds any longer expired -> controller=%@",
                       controller->second->description());
    controller->second->queue_invalidate();
    _tokenPortToToken[port]->invalidate();
    _queue_forget(port);
}
