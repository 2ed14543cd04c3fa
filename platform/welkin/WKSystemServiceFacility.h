#pragma once

#include "welkin/WKSystemServiceClient.h"
#include "welkin/WKSystemServiceMessage.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DispatchQueue;
class Logger;
class WKServiceClientAuthenticator;

// The scene host's log of its services.
Logger& WKLogServices();

// A service other processes reach by name: it receives keyed messages, each
// with a numeric type, from its clients and answers them. Subclasses handle
// the messages (noteDidReceiveMessageWithTypeFromClient); every message and
// disconnect notice arrives on the facility's serial queue, one at a time, in
// the order the clients sent them.
//
// A facility registers under its identifier when it is made and leaves when
// it is destroyed. When an authenticator is given, only clients it passes are
// heard; the others' messages are dropped with a line in the log. Subclasses
// that check each request themselves pass none.
//
// Messages arrive through a transport: in process, deliverMessageFromClient
// (or sendMessageToServiceFromClient by name) stands in for a connection.
class WKSystemServiceFacility : public Object {
public:
    // A second facility for an identifier that is taken is refused with an
    // error in the log: it is not registered and hears from nobody by name.
    WKSystemServiceFacility(std::string identifier, std::shared_ptr<DispatchQueue> queue,
                            std::shared_ptr<WKServiceClientAuthenticator> clientAuthenticator);
    ~WKSystemServiceFacility() override;
    WKSystemServiceFacility(const WKSystemServiceFacility&) = delete;
    WKSystemServiceFacility& operator=(const WKSystemServiceFacility&) = delete;

    const std::string& identifier() const { return _identifier; }
    const std::shared_ptr<DispatchQueue>& queue() const { return _queue; }
    const std::shared_ptr<WKServiceClientAuthenticator>& clientAuthenticator() const { return _clientAuthenticator; }
    bool isRegistered() const { return _registered; }

    // The facility registered under `identifier`, or nullptr.
    static std::shared_ptr<WKSystemServiceFacility> facilityWithIdentifier(std::string_view identifier);

    // The in-process transport. Hands `message` from `client` to the facility
    // on its queue; from any thread.
    void deliverMessageFromClient(std::shared_ptr<WKSystemServiceMessage> message,
                                  std::shared_ptr<WKSystemServiceClient> client);
    // Tells the facility, on its queue, that `client` went away.
    void deliverClientDisconnect(std::shared_ptr<WKSystemServiceClient> client);
    // Sends a message of `type` with `payload` from `client` to the service
    // registered under `identifier`; `replyHandler` gets the reply (none: the
    // sender awaits no reply). False, with an error in the log, when no
    // service is registered under that name.
    static bool sendMessageToServiceFromClient(std::string_view identifier, std::int64_t type, Value payload,
                                               std::shared_ptr<WKSystemServiceClient> client,
                                               WKSystemServiceMessage::ReplyHandler replyHandler);

    // Sends a message of `type` with `payload` to each of `clients`.
    void sendMessageWithTypeToClients(std::int64_t type, const Value& payload,
                                      const std::vector<std::shared_ptr<WKSystemServiceClient>>& clients) const;

    std::string description() const override;

protected:
    // On the facility's queue. The base answers nothing and logs the message
    // as one nobody handles.
    virtual void noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                         std::int64_t type,
                                                         const std::shared_ptr<WKSystemServiceClient>& client);
    // On the facility's queue: the client is gone and hears nothing more.
    virtual void noteClientDidDisconnect(const std::shared_ptr<WKSystemServiceClient>& client);

private:
    const std::string _identifier;
    const std::shared_ptr<DispatchQueue> _queue;
    const std::shared_ptr<WKServiceClientAuthenticator> _clientAuthenticator;
    bool _registered = false;
};
