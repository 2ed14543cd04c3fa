#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

// An activity the owner began on another device, as this device holds it
// once the offer's payload has come: its type and the information the other
// device put in it. It is fetched by its offer's unique identifier and
// invalidated when its taker is done with it; an invalidated activity can
// no longer be fetched. Main thread only.
class PLSUserActivity final : public Object {
public:
    PLSUserActivity(std::string uniqueIdentifier, std::string activityType, Value userInfo,
                    std::optional<std::string> webpageURL = std::nullopt);

    // The activity received under the identifier, or none (never received,
    // or invalidated since).
    static std::shared_ptr<PLSUserActivity> fetchUserActivityWithUUID(const std::string& uniqueIdentifier);
    // Simulation: another device sends the activity behind its offer; a
    // later one under the same identifier replaces it.
    static void receiveUserActivity(std::shared_ptr<PLSUserActivity> activity);

    const std::string& uniqueIdentifier() const { return _uniqueIdentifier; }
    const std::string& activityType() const { return _activityType; }
    // A dictionary, or null.
    const Value& userInfo() const { return _userInfo; }
    // The page the other device showed, for an activity a browser can go on with.
    const std::optional<std::string>& webpageURL() const { return _webpageURL; }

    void invalidate();
    bool isValid() const { return _valid; }

    std::string description() const override;

private:
    const std::string _uniqueIdentifier;
    const std::string _activityType;
    const Value _userInfo;
    const std::optional<std::string> _webpageURL;
    bool _valid = true;
};
