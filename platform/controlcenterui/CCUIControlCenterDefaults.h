#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string_view>

// The control-centre library's own preferences, in its domain
// "com.orvane.controlcenter". Safe from any thread.
class CCUIControlCenterDefaults final : public Object {
public:
    static constexpr std::string_view kDomain = "com.orvane.controlcenter";
    static constexpr std::string_view kShouldAlwaysBeEnabledKey = "ShouldAlwaysBeEnabled";

    static std::shared_ptr<CCUIControlCenterDefaults> standardDefaults();

    CCUIControlCenterDefaults() = default;

    // Whether control centre stays available where the shell would otherwise
    // keep it away (setup, the store demo); NO unless set.
    bool shouldAlwaysBeEnabled() const;
};
