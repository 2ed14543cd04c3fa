#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

// A client's connection to the launch-statistics service (QuillaryService).
// The service recommends applications to launch for fetching, says whether an
// application may be launched for an incoming message, asks for parked work
// to run, and takes the client's reports of each background launch. Safe
// from any thread; handlers run where the comment of each says.
class QuillaryConnection final : public Object {
public:
    // Answers the bundle identifiers it launched out of those recommended.
    using RecommendationHandler =
        std::function<std::vector<std::string>(const std::vector<std::string>& bundleIdentifiers)>;
    using PendingWorkHandler = std::function<void(const std::string& bundleIdentifier)>;
    using LaunchAnswerHandler = std::function<void(std::int64_t answer)>;

    // Answers to okToLaunchForMessage.
    static constexpr std::int64_t kAnswerNo = 0;
    static constexpr std::int64_t kAnswerYes = 1;
    static constexpr std::int64_t kAnswerLater = 3;

    // Made connected to the shared service.
    static std::shared_ptr<QuillaryConnection> connect();
    ~QuillaryConnection() override;

    // Runs on the thread the service recommends on.
    void setRecommendationHandler(RecommendationHandler handler);
    // Runs on the main queue, once for each application whose parked work is due.
    void setPendingWorkHandler(PendingWorkHandler handler);
    // The applications with parked work, most recently parked first.
    void setPendingWorkQueue(std::vector<std::string> bundleIdentifiers);

    // Whether `bundleIdentifier` may be launched now for a message of the
    // given reasons (0: a push). The answer (kAnswerNo, kAnswerYes,
    // kAnswerLater) comes later on the main queue.
    void okToLaunchForMessage(const std::string& bundleIdentifier, const std::vector<std::int64_t>& reasons,
                              LaunchAnswerHandler handler);

    // A background launch began (result 0) or ended (0 new data, 1 none, 2 failed).
    void reportPrewarmStart(const std::string& bundleIdentifier, std::int64_t result, std::int64_t triggerType,
                            std::int32_t sequenceNumber);
    void reportPrewarmEnd(const std::string& bundleIdentifier, std::int64_t result, std::int64_t triggerType,
                          std::int32_t sequenceNumber);

    // The application is not to be launched again for this long.
    void setMinimumDelayForBundle(const std::string& bundleIdentifier, TimeInterval delay);

private:
    friend class QuillaryService;
    QuillaryConnection() = default;

    std::vector<std::string> _recommend(const std::vector<std::string>& bundleIdentifiers) const;
    void _performPendingWork(const std::string& bundleIdentifier) const;

    mutable std::mutex _mutex;
    RecommendationHandler _recommendationHandler;
    PendingWorkHandler _pendingWorkHandler;
};
