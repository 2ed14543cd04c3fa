#pragma once

#include "foundation/Object.h"

#include <memory>

// The device's Wi-Fi: its enablement and the network picker's preferences.
// Made among the deferred start-up items. A registry singleton; main thread only.
class KSWiFiManager final : public Object {
public:
    static std::shared_ptr<KSWiFiManager> sharedInstance();
    static std::shared_ptr<KSWiFiManager> sharedInstanceIfExists();

    KSWiFiManager() = default;
};
