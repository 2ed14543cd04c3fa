#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class KSSStatusBarStyleOverridesAssertion;

// The shell's style-override service, and what its clients must hold to use it.
inline constexpr std::string_view KSSStatusBarStyleOverridesServiceName = "com.orvane.kestrine.statusbarservices";
inline constexpr std::string_view KSSStatusBarStyleOverridesEntitlement = "com.orvane.kestrine.statusbarstyleoverrides";

using KSSStatusBarStyleOverridesAssertions = std::set<std::shared_ptr<KSSStatusBarStyleOverridesAssertion>>;
using KSSStatusBarStyleOverridesAssertionIdentifiers = std::set<std::string>;

// What the service answers, on the connection of a client.
class KSStatusBarStyleOverridesAssertionServer {
public:
    using ActivationReply = std::function<void(const std::map<std::string, bool>& activatedByIdentifier)>;

    virtual ~KSStatusBarStyleOverridesAssertionServer() = default;
    // The reply tells, per identifier, whether the assertion now holds; an
    // identifier left out changed nothing.
    virtual void activateStatusBarStyleOverridesAssertionsReply(KSSStatusBarStyleOverridesAssertions assertions,
                                                                ActivationReply reply) = 0;
    virtual void
    deactivateStatusBarStyleOverridesAssertionsWithIdentifiers(KSSStatusBarStyleOverridesAssertionIdentifiers identifiers) = 0;
    virtual void setStatusStringForAssertionWithIdentifier(std::optional<std::string> statusString,
                                                           std::string identifier) = 0;
};

// What a client answers: the service tells it that some of its assertions
// no longer hold.
class KSStatusBarStyleOverridesAssertionClient {
public:
    virtual ~KSStatusBarStyleOverridesAssertionClient() = default;
    virtual void
    invalidateStatusBarStyleOverridesAssertionsWithIdentifiers(KSSStatusBarStyleOverridesAssertionIdentifiers identifiers) = 0;
};
