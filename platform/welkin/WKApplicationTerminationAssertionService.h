#pragma once

#include "welkin/WKApplicationTerminationAssertionServiceDelegate.h"
#include "welkin/WKSystemServiceFacility.h"

#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// Reasons for a termination assertion. The service passes any reason to its
// delegate, which decides.
inline constexpr std::string_view WKSApplicationTerminationAssertionReasonCritical = "Critical";
inline constexpr std::string_view WKSApplicationTerminationAssertionReasonInstallation = "Installation";
inline constexpr std::string_view WKSApplicationTerminationAssertionReasonCacheDeletion = "CacheDeletion";

// A process's claim that an application must not run: while it is held the
// application is ended and may not launch.
class WKSApplicationTerminationAssertion final : public Object {
public:
    WKSApplicationTerminationAssertion(std::uint64_t identifier, std::string bundleID, std::string reason,
                                       pid_t clientPID);

    // Unique in the process; what the client names the assertion by.
    std::uint64_t identifier() const { return _identifier; }
    const std::string& bundleID() const { return _bundleID; }
    const std::string& reason() const { return _reason; }
    // The process that holds it.
    pid_t clientPID() const { return _clientPID; }

    // "<WKSApplicationTerminationAssertion: 0x...; bundleID = com.orvane.mail; reason = CacheDeletion; client = ...>"
    std::string description() const override;

private:
    std::uint64_t _identifier;
    std::string _bundleID;
    std::string _reason;
    pid_t _clientPID;
};

// The scene host's termination assertions: processes that must keep an
// application from running (installing it, deleting its caches) take one
// through this service and give it up when they are done; one a client still
// holds when it disconnects is given up for it. The delegate (the shell)
// decides each request and ends the application while an assertion holds it.
//
// Protocol (messages of the facility registered as kIdentifier; a client
// needs kClientEntitlement or to be a system client):
// - Acquire: "BundleIdentifier" (string), "Reason" (string). The reply holds
//   "AssertionIdentifier" (integer) when it was granted, else "Error" (a
//   WKSApplicationTerminationAssertionErrorCode).
// - Relinquish: "AssertionIdentifier"; only its holder may give it up. No reply.
// Without a delegate every request is denied.
class WKApplicationTerminationAssertionService final : public WKSystemServiceFacility {
public:
    static constexpr std::string_view kIdentifier = "com.orvane.welkin.termination-assertions";
    static constexpr std::string_view kQueueLabel = "com.orvane.welkin.termination-assertions";
    static constexpr std::string_view kClientEntitlement = "com.orvane.welkin.terminationassertions";

    enum class MessageType : std::int64_t { Acquire = 0, Relinquish = 1 };
    static constexpr std::string_view kBundleIdentifierKey = "BundleIdentifier";
    static constexpr std::string_view kReasonKey = "Reason";
    static constexpr std::string_view kAssertionIdentifierKey = "AssertionIdentifier";
    static constexpr std::string_view kErrorKey = "Error";

    static std::shared_ptr<WKApplicationTerminationAssertionService> sharedInstance();
    static std::shared_ptr<WKApplicationTerminationAssertionService> sharedInstanceIfExists();

    WKApplicationTerminationAssertionService();

    std::shared_ptr<WKApplicationTerminationAssertionServiceDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<WKApplicationTerminationAssertionServiceDelegate>& delegate);

    // The assertions held for the application, oldest first; from any thread.
    std::vector<std::shared_ptr<const WKSApplicationTerminationAssertion>>
    terminationAssertionsForBundleIdentifier(std::string_view bundleIdentifier) const;

protected:
    void noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                 std::int64_t type,
                                                 const std::shared_ptr<WKSystemServiceClient>& client) override;
    void noteClientDidDisconnect(const std::shared_ptr<WKSystemServiceClient>& client) override;

private:
    void _handleAcquireMessageFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                         const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleRelinquishMessageFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                            const std::shared_ptr<WKSystemServiceClient>& client);
    // Main thread.
    void _grantAssertion(const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion,
                         const std::shared_ptr<WKSystemServiceMessage>& message);
    // Takes the assertions `pick` chooses out of the held ones and tells the
    // delegate, on the main queue, that each was given up.
    template <class Pick>
    void _relinquishAssertionsWhere(Pick&& pick);

    mutable std::mutex _mutex;
    std::weak_ptr<WKApplicationTerminationAssertionServiceDelegate> _delegate;
    std::uint64_t _lastIdentifier = 0;
    // By identifier, so oldest first.
    std::map<std::uint64_t, std::shared_ptr<const WKSApplicationTerminationAssertion>> _assertions;
};
