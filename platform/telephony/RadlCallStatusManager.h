#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <string_view>

// Posted in process, on the main thread, when the call's short status-bar
// text (the call's duration, "Calling…") changes.
inline constexpr std::string_view RadlCallStatusBarTextChangedNotification =
    "RadlCallStatusBarTextChangedNotification";

// The call-handling library's status-bar text for the current call, in its
// abbreviated form for narrow bars. A registry singleton; main thread only.
class RadlCallStatusManager final : public Object {
public:
    static std::shared_ptr<RadlCallStatusManager> sharedInstance();
    static std::shared_ptr<RadlCallStatusManager> sharedInstanceIfExists();

    // Empty while there is no call.
    const std::string& abbreviatedStatusBarText() const { return _abbreviatedStatusBarText; }
    // Simulation: the call's text changes.
    void setAbbreviatedStatusBarText(std::string text);

private:
    std::string _abbreviatedStatusBarText;
};
