#include "hardware/KSSystemGestureRecognizerDelegate.h"

#include "toolkit/TKGestureRecognizer.h"

#include <algorithm>

void KSSetStylusTouchesAllowed(TKGestureRecognizer& recognizer, bool allowed) {
    std::vector<TKTouchType> types = recognizer.allowedTouchTypes();
    const bool present = std::find(types.begin(), types.end(), TKTouchType::Stylus) != types.end();
    if (allowed == present) {
        return;
    }
    if (allowed) {
        types.push_back(TKTouchType::Stylus);
    } else {
        std::erase(types, TKTouchType::Stylus);
    }
    recognizer.setAllowedTouchTypes(std::move(types));
}
