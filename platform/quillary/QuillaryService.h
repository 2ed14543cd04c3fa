#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QuillaryConnection;

// The simulated launch-statistics service of the device. Tests and the
// control channel make it recommend launches, set its answer for messages
// per application and make parked work due; it keeps what its clients told
// it. A registry singleton; safe from any thread.
class QuillaryService final : public Object {
public:
    struct Report {
        enum class Kind { Start, End };
        Kind kind;
        std::string bundleIdentifier;
        std::int64_t result;
        std::int64_t triggerType;
        std::int32_t sequenceNumber;
        bool operator==(const Report& other) const = default;
    };

    static std::shared_ptr<QuillaryService> sharedInstance();

    // Recommends the applications to every connection that has a handler;
    // answers the ones launched, in order, over all connections.
    std::vector<std::string> recommendLaunches(const std::vector<std::string>& bundleIdentifiers);
    // The answer for messages to an application; kAnswerYes unless set.
    void setLaunchAnswerForBundle(const std::string& bundleIdentifier, std::int64_t answer);
    std::int64_t launchAnswerForBundle(const std::string& bundleIdentifier) const;
    // The parked work of an application is due: every connection's handler hears of it.
    void performPendingWorkForBundle(const std::string& bundleIdentifier);

    std::vector<Report> reports() const;
    // The last pending-work queue a client set.
    std::vector<std::string> pendingWorkQueue() const;
    // The last minimum delay set for the application; negative when none was.
    TimeInterval minimumDelayForBundle(const std::string& bundleIdentifier) const;

private:
    friend class QuillaryConnection;

    void _addConnection(const std::shared_ptr<QuillaryConnection>& connection);
    void _removeConnection(const QuillaryConnection* connection);
    std::vector<std::shared_ptr<QuillaryConnection>> _liveConnections() const;
    void _addReport(Report report);
    void _setPendingWorkQueue(std::vector<std::string> bundleIdentifiers);
    void _setMinimumDelay(const std::string& bundleIdentifier, TimeInterval delay);

    mutable std::mutex _mutex;
    std::vector<std::weak_ptr<QuillaryConnection>> _connections;
    std::map<std::string, std::int64_t> _launchAnswers;
    std::map<std::string, TimeInterval> _minimumDelays;
    std::vector<Report> _reports;
    std::vector<std::string> _pendingWorkQueue;
};
