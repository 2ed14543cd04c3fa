#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>

// What the car's now-playing screen is to show: a state name the music UI
// service understands ("nowplaying", "current", ...) and the application it
// is about.
class KSSUICarNowPlayingStateContext final : public Object {
public:
    KSSUICarNowPlayingStateContext(std::optional<std::string> stateName,
                                   std::string associatedBundleIdentifier)
        : _stateName(std::move(stateName)),
          _associatedBundleIdentifier(std::move(associatedBundleIdentifier)) {}

    const std::optional<std::string>& stateName() const { return _stateName; }
    const std::string& associatedBundleIdentifier() const { return _associatedBundleIdentifier; }

private:
    std::optional<std::string> _stateName;
    std::string _associatedBundleIdentifier;
};

// What the car display's now-playing service offers its host.
class KSSUICarDisplayNowPlayingInterface {
public:
    virtual ~KSSUICarDisplayNowPlayingInterface() = default;
    virtual void switchToState(const std::shared_ptr<const KSSUICarNowPlayingStateContext>& context) = 0;
};

// What the host exports to the service: nothing so far.
class KSSUICarDisplayNowPlayingHostInterface {
public:
    virtual ~KSSUICarDisplayNowPlayingHostInterface() = default;
};
