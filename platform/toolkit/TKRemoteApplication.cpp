/*
 * Records messages to applications as text lines in a shared map. Each public sender builds one
 * line for _send, and receivedMessages reads by the same key, so objects with equal bundle
 * identifiers share one inbox.
 */
#include "toolkit/TKRemoteApplication.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <fmt/format.h>

#include <map>

namespace {

struct Inboxes {
    std::map<std::string, std::vector<std::string>, std::less<>> messages;
};

Inboxes& inboxes() {
    // Sending and reading both pass through here, so this one check covers the map, which has no
    // lock.
    KS_ASSERT_MAIN_THREAD();
    return *SharedInstance<Inboxes>::get([] { return std::make_shared<Inboxes>(); });
}

} // namespace

void TKRemoteApplication::sheetWithRemoteViewIdentifierDidDismiss(const std::string& remoteViewIdentifier) const {
    _send("sheetWithRemoteViewIdentifierDidDismiss: " + remoteViewIdentifier);
}

void TKRemoteApplication::statusBarWillChangeOrientationDuration(std::int64_t orientation, double duration) const {
    _send(fmt::format("statusBarWillChangeOrientation: {} duration: {:g}", orientation, duration));
}

void TKRemoteApplication::applicationWakeTimerFired() const {
    _send("applicationWakeTimerFired");
}

std::vector<std::string> TKRemoteApplication::receivedMessages(const std::string& bundleIdentifier) {
    const auto& messages = inboxes().messages;
    // Looked up with find, since operator[] would add an empty inbox for an application that was
    // told nothing.
    const auto found = messages.find(bundleIdentifier);
    return found == messages.end() ? std::vector<std::string>() : found->second;
}

void TKRemoteApplication::_send(std::string message) const {
    inboxes().messages[_bundleIdentifier].push_back(std::move(message));
}
