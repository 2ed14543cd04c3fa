#include "testing/KSFakeDuolo.h"

#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalDuoloDefaults.h"
#include "base/KSShellServices.h"

#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSMiscellaneousDefaults.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <utility>

namespace {

bool fakeTriggersEnabled() {
    return KSShellServices::current().base().localDefaults()->miscellaneousDefaults()->fakeDuoloTriggers();
}

std::vector<std::string> listedApplications() {
    return KSShellServices::current().base().externalDefaults()->duoloDefaults()->duoloWhitelistedApps().value_or(
        std::vector<std::string>());
}

} // namespace

std::shared_ptr<KSFakeDuolo> KSFakeDuolo::create() {
    return std::make_shared<KSFakeDuolo>();
}

std::shared_ptr<KSFakeDuolo> KSTestingServices::fakeDuolo() {
    return _made(_fakeDuolo, &KSFakeDuolo::create);
}

void KSFakeDuolo::setAppLaunchRecommendationHandler(RecommendationHandler handler) {
    _recommendationHandler = std::move(handler);
}

void KSFakeDuolo::okToLaunchForReasonsWithHandler(const std::string& bundleIdentifier,
                                                  const std::vector<std::int64_t>& reasons,
                                                  LaunchAnswerHandler handler) {
    if (!handler) {
        return;
    }
    const auto listed = listedApplications();
    const bool allowed = std::ranges::find(reasons, kReasonPush) != reasons.end() && fakeTriggersEnabled() &&
                         std::ranges::find(listed, bundleIdentifier) != listed.end();
    DispatchQueue::main()->async(
        [handler = std::move(handler), allowed] { handler(allowed ? kAnswerYes : kAnswerLater); });
}

std::vector<std::string> KSFakeDuolo::recommendLaunches() {
    KS_ASSERT_MAIN_THREAD();
    const auto listed = listedApplications();
    if (!fakeTriggersEnabled() || listed.empty() || !_recommendationHandler) {
        return {};
    }
    return _recommendationHandler(listed);
}
