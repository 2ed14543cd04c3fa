/*
 * Keeps what clients of the launch service report, and passes recommendations and due work out to
 * their connections. Connections add and remove themselves through the private methods and are
 * held weakly, so the service doesn't keep them alive. One mutex guards all the stored state.
 * Calls out to connections go over a snapshot from _liveConnections, with the mutex already
 * released.
 */
#include "quillary/QuillaryService.h"

#include "quillary/QuillaryConnection.h"

#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <utility>

std::shared_ptr<QuillaryService> QuillaryService::sharedInstance() {
    return SharedInstance<QuillaryService>::get([] { return std::make_shared<QuillaryService>(); });
}

std::vector<std::string> QuillaryService::recommendLaunches(const std::vector<std::string>& bundleIdentifiers) {
    std::vector<std::string> launched;
    // An application launched through two connections appears twice in the result, since nothing
    // here removes duplicates.
    for (const auto& connection : _liveConnections()) {
        for (auto& identifier : connection->_recommend(bundleIdentifiers)) {
            launched.push_back(std::move(identifier));
        }
    }
    return launched;
}

void QuillaryService::setLaunchAnswerForBundle(const std::string& bundleIdentifier, std::int64_t answer) {
    std::lock_guard lock(_mutex);
    _launchAnswers[bundleIdentifier] = answer;
}

std::int64_t QuillaryService::launchAnswerForBundle(const std::string& bundleIdentifier) const {
    std::lock_guard lock(_mutex);
    const auto found = _launchAnswers.find(bundleIdentifier);
    // Looked up with find, because operator[] would insert a 0 for an unknown bundle and isn't
    // available in a const method.
    return found == _launchAnswers.end() ? QuillaryConnection::kAnswerYes : found->second;
}

void QuillaryService::performPendingWorkForBundle(const std::string& bundleIdentifier) {
    for (const auto& connection : _liveConnections()) {
        connection->_performPendingWork(bundleIdentifier);
    }
}

std::vector<QuillaryService::Report> QuillaryService::reports() const {
    std::lock_guard lock(_mutex);
    return _reports;
}

std::vector<std::string> QuillaryService::pendingWorkQueue() const {
    std::lock_guard lock(_mutex);
    return _pendingWorkQueue;
}

TimeInterval QuillaryService::minimumDelayForBundle(const std::string& bundleIdentifier) const {
    std::lock_guard lock(_mutex);
    const auto found = _minimumDelays.find(bundleIdentifier);
    // -1 stands for "never set", which keeps it apart from a stored delay of 0.
    return found == _minimumDelays.end() ? -1 : found->second;
}

void QuillaryService::_addConnection(const std::shared_ptr<QuillaryConnection>& connection) {
    std::lock_guard lock(_mutex);
    _connections.push_back(connection);
}

// Matches by address. Expired entries go in the same pass, which also covers a connection already
// being destroyed, whose weak pointer no longer locks.
void QuillaryService::_removeConnection(const QuillaryConnection* connection) {
    std::lock_guard lock(_mutex);
    std::erase_if(_connections, [connection](const std::weak_ptr<QuillaryConnection>& held) {
        const auto live = held.lock();
        return !live || live.get() == connection;
    });
}

// The strong pointers returned keep each connection alive while the caller loops over them. The
// mutex is released on return, so a connection may call back into the service; the mutex is not
// recursive and would deadlock if still held.
std::vector<std::shared_ptr<QuillaryConnection>> QuillaryService::_liveConnections() const {
    std::lock_guard lock(_mutex);
    std::vector<std::shared_ptr<QuillaryConnection>> live;
    for (const auto& held : _connections) {
        if (auto connection = held.lock()) {
            live.push_back(std::move(connection));
        }
    }
    return live;
}

void QuillaryService::_addReport(Report report) {
    std::lock_guard lock(_mutex);
    _reports.push_back(std::move(report));
}

void QuillaryService::_setPendingWorkQueue(std::vector<std::string> bundleIdentifiers) {
    std::lock_guard lock(_mutex);
    // Replaces the whole queue rather than appending, so an empty list clears it.
    _pendingWorkQueue = std::move(bundleIdentifiers);
}

void QuillaryService::_setMinimumDelay(const std::string& bundleIdentifier, TimeInterval delay) {
    std::lock_guard lock(_mutex);
    _minimumDelays[bundleIdentifier] = delay;
}
