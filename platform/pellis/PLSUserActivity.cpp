/*
 * Holds the activities received from other devices in one shared map, keyed by unique identifier.
 * An activity enters through receiveUserActivity, can be fetched any number of times, and leaves
 * when it is invalidated or replaced.
 */
#include "pellis/PLSUserActivity.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <fmt/format.h>

#include <map>

namespace {

// The activities received from the owner's other devices, by identifier.
struct ReceivedActivities {
    std::map<std::string, std::shared_ptr<PLSUserActivity>> byIdentifier;
};

ReceivedActivities& received() {
    return *SharedInstance<ReceivedActivities>::get([] { return std::make_shared<ReceivedActivities>(); });
}

} // namespace

PLSUserActivity::PLSUserActivity(std::string uniqueIdentifier, std::string activityType, Value userInfo,
                                 std::optional<std::string> webpageURL)
    : _uniqueIdentifier(std::move(uniqueIdentifier)), _activityType(std::move(activityType)),
      _userInfo(std::move(userInfo)), _webpageURL(std::move(webpageURL)) {}

std::shared_ptr<PLSUserActivity> PLSUserActivity::fetchUserActivityWithUUID(const std::string& uniqueIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    const auto& activities = received().byIdentifier;
    const auto found = activities.find(uniqueIdentifier);
    return found == activities.end() ? nullptr : found->second;
}

void PLSUserActivity::receiveUserActivity(std::shared_ptr<PLSUserActivity> activity) {
    KS_ASSERT_MAIN_THREAD();
    // Refusing an invalidated activity keeps the rule that the map holds only valid ones, so a
    // fetch need not check.
    if (!activity || !activity->isValid()) {
        return;
    }
    // std::move is only a cast here; the pointer is emptied by the assignment, after the key has
    // been read.
    received().byIdentifier[activity->uniqueIdentifier()] = std::move(activity);
}

void PLSUserActivity::invalidate() {
    KS_ASSERT_MAIN_THREAD();
    if (!_valid) {
        return;
    }
    _valid = false;
    auto& activities = received().byIdentifier;
    const auto found = activities.find(_uniqueIdentifier);
    // The entry may be a newer activity. If A was replaced by B under the same identifier,
    // invalidating A finds B and must leave it fetchable.
    if (found != activities.end() && found->second.get() == this) {
        // The map may hold the last reference to this object, so no member may be touched after
        // the erase.
        activities.erase(found);
    }
}

std::string PLSUserActivity::description() const {
    return fmt::format("<PLSUserActivity {} type {}{}>", _uniqueIdentifier, _activityType, _valid ? "" : " invalidated");
}
