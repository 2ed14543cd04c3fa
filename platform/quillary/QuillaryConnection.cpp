/*
 * Passes a client's calls on to the one shared QuillaryService and brings the service's requests
 * back to the client's handlers. The handlers are the only state kept here; the mutex guards them,
 * and they are copied out before use. Recommendations run directly on the calling thread because
 * their result is returned, while launch answers and parked work are queued on the main queue.
 */
#include "quillary/QuillaryConnection.h"

#include "quillary/QuillaryService.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

std::shared_ptr<QuillaryConnection> QuillaryConnection::connect() {
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    std::shared_ptr<QuillaryConnection> connection(new QuillaryConnection());
    QuillaryService::sharedInstance()->_addConnection(connection);
    return connection;
}

QuillaryConnection::~QuillaryConnection() {
    // Uses ifExists so that destroying a connection does not create the service just to leave it.
    // A raw pointer is passed because no new shared_ptr to this object can be had during its
    // destruction.
    if (const auto service = SharedInstance<QuillaryService>::ifExists()) {
        service->_removeConnection(this);
    }
}

void QuillaryConnection::setRecommendationHandler(RecommendationHandler handler) {
    std::lock_guard lock(_mutex);
    _recommendationHandler = std::move(handler);
}

void QuillaryConnection::setPendingWorkHandler(PendingWorkHandler handler) {
    std::lock_guard lock(_mutex);
    _pendingWorkHandler = std::move(handler);
}

void QuillaryConnection::setPendingWorkQueue(std::vector<std::string> bundleIdentifiers) {
    QuillaryService::sharedInstance()->_setPendingWorkQueue(std::move(bundleIdentifiers));
}

void QuillaryConnection::okToLaunchForMessage(const std::string& bundleIdentifier,
                                              const std::vector<std::int64_t>& /*reasons*/,
                                              LaunchAnswerHandler handler) {
    if (!handler) {
        return;
    }
    // The answer is settled now and only its delivery waits, so a change in the service before the
    // main queue runs the handler is not reflected.
    const std::int64_t answer = QuillaryService::sharedInstance()->launchAnswerForBundle(bundleIdentifier);
    DispatchQueue::main()->async([handler = std::move(handler), answer] { handler(answer); });
}

void QuillaryConnection::reportPrewarmStart(const std::string& bundleIdentifier, std::int64_t result,
                                            std::int64_t triggerType, std::int32_t sequenceNumber) {
    QuillaryService::sharedInstance()->_addReport(
        {QuillaryService::Report::Kind::Start, bundleIdentifier, result, triggerType, sequenceNumber});
}

void QuillaryConnection::reportPrewarmEnd(const std::string& bundleIdentifier, std::int64_t result,
                                          std::int64_t triggerType, std::int32_t sequenceNumber) {
    QuillaryService::sharedInstance()->_addReport(
        {QuillaryService::Report::Kind::End, bundleIdentifier, result, triggerType, sequenceNumber});
}

void QuillaryConnection::setMinimumDelayForBundle(const std::string& bundleIdentifier, TimeInterval delay) {
    QuillaryService::sharedInstance()->_setMinimumDelay(bundleIdentifier, delay);
}

std::vector<std::string> QuillaryConnection::_recommend(const std::vector<std::string>& bundleIdentifiers) const {
    RecommendationHandler handler;
    {
        std::lock_guard lock(_mutex);
        // Copied under the lock but called outside it: the mutex is not recursive, so a handler
        // that set a new handler while it was held would deadlock. Without a handler the result is
        // an empty list.
        handler = _recommendationHandler;
    }
    return handler ? handler(bundleIdentifiers) : std::vector<std::string>();
}

void QuillaryConnection::_performPendingWork(const std::string& bundleIdentifier) const {
    PendingWorkHandler handler;
    {
        std::lock_guard lock(_mutex);
        handler = _pendingWorkHandler;
    }
    if (handler) {
        // The block owns its copies of the handler and identifier and does not touch the
        // connection, which may be gone by then. A handler replaced in the meantime still runs for
        // work already queued.
        DispatchQueue::main()->async([handler = std::move(handler), bundleIdentifier] { handler(bundleIdentifier); });
    }
}
