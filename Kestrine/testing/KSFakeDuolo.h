#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The fake usage-prediction source of internal testing. While the fake
// triggers are on (the miscellaneous default "fakeDuoloTriggers") it
// recommends, and lets pushes launch, the applications of usage prediction's
// "DuoloWhitelistedApps". Main thread only.
class KSFakeDuolo final : public Object {
public:
    using RecommendationHandler =
        std::function<std::vector<std::string>(const std::vector<std::string>& bundleIdentifiers)>;
    using LaunchAnswerHandler = std::function<void(std::int64_t answer)>;

    static constexpr std::int64_t kAnswerYes = 1;
    static constexpr std::int64_t kAnswerLater = 3;
    // The reason of a launch for a push.
    static constexpr std::int64_t kReasonPush = 0;

    static std::shared_ptr<KSFakeDuolo> create();

    void setAppLaunchRecommendationHandler(RecommendationHandler handler);
    // kAnswerYes, on the main queue, when the reasons hold a push, the fake
    // triggers are on and the application is listed; else kAnswerLater.
    void okToLaunchForReasonsWithHandler(const std::string& bundleIdentifier, const std::vector<std::int64_t>& reasons,
                                         LaunchAnswerHandler handler);
    // Recommends the listed applications while the fake triggers are on;
    // answers those the handler launched.
    std::vector<std::string> recommendLaunches();

private:
    RecommendationHandler _recommendationHandler;
};
