/*
 * Holds the press-counting settings of the home button and hands them to the toolkit's click
 * sequence. A caller takes a definition with defaults, changes it and passes it to the controller,
 * which keeps a copy and sets the shared timing from it. Changes to a definition have no effect on
 * the timing until it is applied again.
 */
#include "rearward/RWSButtonDefinition.h"

#include "rearward/RWSLogHID.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKHBClickGestureRecognizer.h"

#include <fmt/format.h>

std::shared_ptr<RWSButtonDefinition> RWSButtonDefinition::definitionForHomeButton() {
    return std::make_shared<RWSButtonDefinition>();
}

std::string RWSButtonDefinition::description() const {
    // The g format drops trailing zeros, so 0.20 prints as 0.2. The stackshot and screenshot types
    // are not printed.
    return fmt::format("<RWSButtonDefinition: {}; presses = {}; taps = {}; long press = {:g}-{:g}; "
                       "multiple press = {:g}-{:g}>",
                       static_cast<const void*>(this), _maximumPressCount, _maximumTapCount,
                       _minimumLongPressTimeInterval, _maximumLongPressTimeInterval,
                       _minimumMultiplePressTimeInterval, _maximumMultiplePressTimeInterval);
}

std::shared_ptr<RWSButtonHardwareController> RWSButtonHardwareController::sharedInstance() {
    return SharedInstance<RWSButtonHardwareController>::get(
        [] { return std::make_shared<RWSButtonHardwareController>(); });
}

void RWSButtonHardwareController::applyDefinitions(
    const std::vector<std::shared_ptr<RWSButtonDefinition>>& definitions) {
    KS_ASSERT_MAIN_THREAD();
    // Each entry overwrites the copy and the timing of the one before, so the last non-null entry
    // decides. An empty list leaves both as they were.
    for (const auto& definition : definitions) {
        if (!definition) {
            RWSLogHID().error("Refusing a button definition that is null");
            continue;
        }
        // Kept as it is now: later changes to the caller's object apply nothing.
        _homeButtonDefinition = std::make_shared<const RWSButtonDefinition>(*definition);
        // Only the two counts and the two maximum intervals reach the click sequence; the minimum
        // intervals stay in the kept copy.
        TKHBClickSequence::Timing timing;
        timing.maximumPressCount = static_cast<long>(definition->maximumPressCount());
        timing.maximumTapCount = static_cast<long>(definition->maximumTapCount());
        timing.maximumMultiplePressInterval = definition->maximumMultiplePressTimeInterval();
        timing.maximumLongPressInterval = definition->maximumLongPressTimeInterval();
        TKHBClickSequence::sharedInstance()->setTiming(timing);
        RWSLogHID().info("Applied button definition %@", definition->description());
    }
}
