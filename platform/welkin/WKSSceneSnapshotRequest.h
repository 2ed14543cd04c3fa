#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <memory>
#include <string>

class WKSSceneSettings;

// One picture the host asks a scene's client to prepare for it: the scene
// as it would look with these settings (frame, orientation, ...). Carried by
// a WKSSceneSnapshotAction. A value: hold it as
// std::shared_ptr<const WKSSceneSnapshotRequest>.
class WKSSceneSnapshotRequest final : public Object {
public:
    // `settings` must be given; the request keeps an immutable copy.
    explicit WKSSceneSnapshotRequest(const std::shared_ptr<const WKSSceneSettings>& settings);

    const std::shared_ptr<const WKSSceneSettings>& settings() const { return _settings; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<WKSSceneSnapshotRequest: 0x...; settings = <WKSSceneSettings: ...>>"
    std::string description() const override;

private:
    const std::shared_ptr<const WKSSceneSettings> _settings;
};
