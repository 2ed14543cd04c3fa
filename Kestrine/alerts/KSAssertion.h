#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class DeadNameSource;
class KSAssertion;

class KSAssertionDelegate {
public:
    virtual ~KSAssertionDelegate() = default;
    virtual void assertionExpired(const std::shared_ptr<KSAssertion>& assertion) = 0;
};

// An assertion another process holds through a send right to a port of its
// own: it lasts until that port dies (the delegate is told once, on the main
// queue) and carries the reason the client gave. The assertion owns the send
// right and releases it when it goes.
class KSAssertion final : public Object {
public:
    // nullptr for port 0 or when the port's death cannot be watched.
    static std::shared_ptr<KSAssertion> withClientPortReason(std::uint32_t clientPort, std::string reason);
    ~KSAssertion() override;

    std::weak_ptr<KSAssertionDelegate> delegate() const { return _delegate; }
    void setDelegate(std::weak_ptr<KSAssertionDelegate> delegate) { _delegate = std::move(delegate); }
    const std::string& reason() const { return _reason; }
    std::uint32_t clientPort() const { return _clientPort; }

    // "<KSAssertion 0x...: port=N reason=...>".
    std::string description() const override;

    KSAssertion(std::uint32_t clientPort, std::string reason);

private:
    void _portDied();

    std::weak_ptr<KSAssertionDelegate> _delegate;
    const std::string _reason;
    std::uint32_t _clientPort;
    std::shared_ptr<DeadNameSource> _source;
};
