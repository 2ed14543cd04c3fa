#pragma once

#include "foundation/Object.h"

#include <memory>
#include <mutex>
#include <string>

class ServiceConnection;
class ServiceListener;

class ServiceListenerDelegate {
public:
    virtual ~ServiceListenerDelegate() = default;
    // A client connected: answer whether to keep its connection. A kept
    // connection waits until it is resumed; a refused one is invalidated.
    virtual bool listenerShouldAcceptNewConnection(const std::shared_ptr<ServiceListener>& listener,
                                                   const std::shared_ptr<ServiceConnection>& connection) = 0;
};

// Serves a named service of the device: once resumed, every client that
// connects to the name reaches its delegate, on the main queue. A name that
// another listener already serves is refused (logged) and this one never
// listens. Invalidating it (or dropping it) frees the name; connections
// already made stay. Safe from any thread.
class ServiceListener final : public Object {
public:
    static std::shared_ptr<ServiceListener> listenerWithServiceName(std::string serviceName);

    explicit ServiceListener(std::string serviceName) : _serviceName(std::move(serviceName)) {}
    ~ServiceListener() override;

    const std::string& serviceName() const { return _serviceName; }
    void setDelegate(std::weak_ptr<ServiceListenerDelegate> delegate);
    // Answers whether it now serves its name.
    bool resume();
    void invalidate();
    bool isListening() const;

    // A client's end arrived (ServiceConnection::resume); main queue.
    static void _connectClient(const std::shared_ptr<ServiceConnection>& client, pid_t clientPID);

    std::string description() const override;

private:
    void _acceptClient(const std::shared_ptr<ServiceConnection>& client, pid_t clientPID);

    const std::string _serviceName;
    mutable std::mutex _mutex;
    std::weak_ptr<ServiceListenerDelegate> _delegate;
    bool _listening = false;
};
