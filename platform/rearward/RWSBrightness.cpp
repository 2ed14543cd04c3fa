/*
 * Keeps two levels, the current brightness and the system brightness a restore goes back to, and
 * counts open transactions to decide when the first becomes the second. Levels pass through one
 * validation before they are stored. The minimum level is kept apart and applied only when the
 * effective brightness is read.
 */
#include "rearward/RWSBrightness.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSDisplayBrightnessTransaction.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The level as the display takes it, or none for one that is refused.
std::optional<float> validatedLevel(float level, const char* what) {
    // This must come before the clamp: comparisons with NaN are false, so std::clamp cannot bring
    // one into range. Infinities need no such test and clamp to 0 or 1.
    if (std::isnan(level)) {
        RWLogDisplay().error("Refusing a %s that is not a number", what);
        return std::nullopt;
    }
    return std::clamp(level, 0.0f, 1.0f);
}

} // namespace

std::shared_ptr<RWSBrightness> RWSBrightness::sharedInstance() {
    return SharedInstance<RWSBrightness>::get([] { return std::make_shared<RWSBrightness>(); });
}

std::shared_ptr<RWSBrightness> RWSBrightness::sharedInstanceIfExists() {
    return SharedInstance<RWSBrightness>::ifExists();
}

float RWSBrightness::effectiveBrightness() const {
    // With a brightness of 0.1 and a minimum of 0.3 this gives 0.3. The stored 0.1 is untouched,
    // so it shows again once the minimum drops.
    return std::max(_brightness, _minimumLevel);
}

void RWSBrightness::setBrightness(float level) {
    KS_ASSERT_MAIN_THREAD();
    const std::optional<float> valid = validatedLevel(level, "brightness");
    if (!valid) {
        return;
    }
    _brightness = *valid;
    if (_openTransactions == 0) {
        _systemBrightness = _brightness;
    }
}

void RWSBrightness::restoreSystemBrightness() {
    KS_ASSERT_MAIN_THREAD();
    // Open transactions stay open. From 0.5, a set to 0.8 inside one and then a restore give 0.5,
    // and the end settles on 0.5.
    _brightness = _systemBrightness;
}

std::shared_ptr<RWSDisplayBrightnessTransaction> RWSBrightness::beginTransaction() {
    KS_ASSERT_MAIN_THREAD();
    ++_openTransactions;
    return std::make_shared<RWSDisplayBrightnessTransaction>(sharedFromThis<RWSBrightness>());
}

void RWSBrightness::_transactionDidEnd() {
    // Must run exactly once for each beginTransaction. When transactions overlap, the earlier ends
    // only lower the count.
    if (--_openTransactions == 0) {
        _systemBrightness = _brightness;
    }
}

void RWSBrightness::setMinimumLevel(float level) {
    KS_ASSERT_MAIN_THREAD();
    if (const std::optional<float> valid = validatedLevel(level, "minimum brightness level")) {
        _minimumLevel = *valid;
    }
}

Value RWSBrightness::valueForm() const {
    KS_ASSERT_MAIN_THREAD();
    return Value{{"brightness", _brightness},
                 {"systemBrightness", _systemBrightness},
                 {"effectiveBrightness", effectiveBrightness()},
                 {"minimumLevel", _minimumLevel},
                 {"openTransactions", _openTransactions},
                 {"autoBrightness", _autoBrightnessEnabled}};
}
