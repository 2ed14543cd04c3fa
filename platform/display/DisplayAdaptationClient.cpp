/*
 * Keeps the simulated state of the display's white-point adaptation: a strength for each mode, the
 * mode in force and a log of changes. The three methods that change the mode first reduce their
 * arguments to valid modes, then pass through _record, which updates the mode and the log
 * together.
 */
#include "display/DisplayAdaptationClient.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

namespace {

// Keeps every index into `_strengths` in range: 5 stays 5, while 6 and -1 become 0.
int validMode(int mode) {
    return mode >= 0 && mode < DisplayAdaptationClient::kModeCount ? mode : 0;
}

} // namespace

std::shared_ptr<DisplayAdaptationClient> DisplayAdaptationClient::sharedInstance() {
    return SharedInstance<DisplayAdaptationClient>::get(
        [] { return std::make_shared<DisplayAdaptationClient>(); });
}

DisplayAdaptationClient::DisplayAdaptationClient() : _strengths{0.0F, 0.2F, 0.6F, 0.1F, 0.1F, 0.3F} {}

bool DisplayAdaptationClient::isSupported() {
    const Value answer = DeviceInfo::capabilityAnswer(kDisplayWhitePointAdaptationCapability);
    // The type is tested first, so an answer that is not a boolean counts as unsupported.
    return answer.isBoolean() && answer.boolValue();
}

bool DisplayAdaptationClient::isBlueLightReductionSupported() {
    const Value answer = DeviceInfo::capabilityAnswer(kDisplayBlueLightReductionCapability);
    return answer.isBoolean() && answer.boolValue();
}

void DisplayAdaptationClient::setEnabled(bool enabled) {
    KS_ASSERT_MAIN_THREAD();
    _enabled = enabled;
}

void DisplayAdaptationClient::overrideStrengthForMode(float strength, int mode) {
    KS_ASSERT_MAIN_THREAD();
    // An out-of-range mode changes the strength of mode 0. The mode in force is not chosen anew.
    _strengths[validMode(mode)] = strength;
}

void DisplayAdaptationClient::setModeWithPeriod(int mode, float period) {
    KS_ASSERT_MAIN_THREAD();
    _record(_currentMode, validMode(mode), 1, period);
}

void DisplayAdaptationClient::setWeakestModeWithPeriod(const std::vector<int>& modes, float period) {
    KS_ASSERT_MAIN_THREAD();
    if (!modes.empty()) {
        _record(_currentMode, _weakestMode(modes), 1, period);
    }
}

void DisplayAdaptationClient::animateFromWeakestModeToWeakestModeWithProgressPeriod(
    const std::vector<int>& fromModes, const std::vector<int>& toModes, float progress, float period) {
    KS_ASSERT_MAIN_THREAD();
    // An empty list falls back to the mode in force before _record replaces it.
    const int from = fromModes.empty() ? _currentMode : _weakestMode(fromModes);
    const int to = toModes.empty() ? _currentMode : _weakestMode(toModes);
    _record(from, to, progress, period);
}

int DisplayAdaptationClient::_weakestMode(const std::vector<int>& modes) const {
    int weakest = validMode(modes.front());
    for (const int mode : modes) {
        // The strict comparison keeps the first of equals: with the initial strengths {3, 4} gives
        // 3, both being 0.1, and {2, 5, 1} gives 1.
        if (_strengths[validMode(mode)] < _strengths[weakest]) {
            weakest = validMode(mode);
        }
    }
    return weakest;
}

void DisplayAdaptationClient::_record(int fromMode, int toMode, float progress, float period) {
    // The target becomes the mode in force even at a progress of 0.5, so the next change starts
    // from it.
    _currentMode = toMode;
    _changes.push_back(Change{fromMode, toMode, progress, period});
}
