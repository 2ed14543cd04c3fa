/*
 * Builds one snapshot of the display side for diagnosis. It asks five shared objects for their
 * value forms and adds the history records whose request name belongs to a display family, in the
 * order the history returns them.
 */
#include "rearward/RWSBacklightDump.h"

#include "rearward/RWSBacklight.h"
#include "rearward/RWSBrightness.h"
#include "rearward/RWSDisplayState.h"
#include "rearward/RWSHIDUIState.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSRenderOverlayRegistry.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The history families of the display side.
constexpr std::array<std::string_view, 6> kFamilies = {"backlight", "brightness", "screen",
                                                       "overlay",   "uiLocked",   "pocketTouches"};

bool isDisplayRequest(const std::string& request) {
    // Matching is by prefix: "brightness" takes in "brightnessSet" and "brightnessTransactionEnd",
    // and "overlay" takes in "overlayDismissed". A new request is listed without a change here as
    // long as its name starts with one of the families.
    return std::ranges::any_of(kFamilies,
                               [&](std::string_view family) { return request.starts_with(family); });
}

} // namespace

Value RWSBacklightDumpValueForm() {
    Value history = Value::array({});
    for (const RWSHistoryRecord& record : RWSHistory::sharedInstance()->records()) {
        if (isDisplayRequest(record.request)) {
            history.append(record.valueForm());
        }
    }
    return Value{{"backlight", RWSBacklight::sharedInstance()->valueForm()},
                 {"brightness", RWSBrightness::sharedInstance()->valueForm()},
                 {"screen", RWSDisplayState::sharedInstance()->valueForm()},
                 {"input", RWSHIDUIState::sharedInstance()->valueForm()},
                 {"overlays", RWSRenderOverlayRegistry::sharedInstance()->valueForm()},
                 {"history", std::move(history)}};
}
