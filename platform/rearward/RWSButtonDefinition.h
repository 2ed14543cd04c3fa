#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// How the event server counts one button's presses: how many presses and
// taps make one gesture, how long a press is held to be long, how far apart
// presses of one gesture may go down, and two hardware options (the haptic
// type and the click sensitivity) that the simulated device keeps but does
// not act on. Main thread only.
class RWSButtonDefinition final : public Object {
public:
    // A new definition of the home button with the event server's defaults.
    static std::shared_ptr<RWSButtonDefinition> definitionForHomeButton();

    std::int64_t maximumPressCount() const { return _maximumPressCount; }
    void setMaximumPressCount(std::int64_t count) { _maximumPressCount = count; }
    std::int64_t maximumTapCount() const { return _maximumTapCount; }
    void setMaximumTapCount(std::int64_t count) { _maximumTapCount = count; }
    TimeInterval minimumLongPressTimeInterval() const { return _minimumLongPressTimeInterval; }
    void setMinimumLongPressTimeInterval(TimeInterval interval) { _minimumLongPressTimeInterval = interval; }
    TimeInterval maximumLongPressTimeInterval() const { return _maximumLongPressTimeInterval; }
    void setMaximumLongPressTimeInterval(TimeInterval interval) { _maximumLongPressTimeInterval = interval; }
    TimeInterval minimumMultiplePressTimeInterval() const { return _minimumMultiplePressTimeInterval; }
    void setMinimumMultiplePressTimeInterval(TimeInterval interval) { _minimumMultiplePressTimeInterval = interval; }
    TimeInterval maximumMultiplePressTimeInterval() const { return _maximumMultiplePressTimeInterval; }
    void setMaximumMultiplePressTimeInterval(TimeInterval interval) { _maximumMultiplePressTimeInterval = interval; }
    std::int64_t stackshotType() const { return _stackshotType; }
    void setStackshotType(std::int64_t type) { _stackshotType = type; }
    std::int64_t screenshotType() const { return _screenshotType; }
    void setScreenshotType(std::int64_t type) { _screenshotType = type; }

    // "<RWSButtonDefinition: 0x...; presses = 2; taps = 1; long press = 0.2-0.5; multiple press = 0.25-0.35>"
    std::string description() const override;

private:
    std::int64_t _maximumPressCount = 2;
    std::int64_t _maximumTapCount = 1;
    TimeInterval _minimumLongPressTimeInterval = 0.2;
    TimeInterval _maximumLongPressTimeInterval = 0.5;
    TimeInterval _minimumMultiplePressTimeInterval = 0.25;
    TimeInterval _maximumMultiplePressTimeInterval = 0.35;
    std::int64_t _stackshotType = 0;
    std::int64_t _screenshotType = 0;
};

// The event server's side of the button definitions: the home button's
// presses are counted by the definition applied last (through the toolkit's
// home-button click recognizers). A singleton of the registry; main thread only.
class RWSButtonHardwareController final : public Object {
public:
    static std::shared_ptr<RWSButtonHardwareController> sharedInstance();

    // Applies each definition; a nullptr entry is refused with a log line.
    void applyDefinitions(const std::vector<std::shared_ptr<RWSButtonDefinition>>& definitions);
    // The home button's definition applied last; nullptr before the first.
    const std::shared_ptr<const RWSButtonDefinition>& homeButtonDefinition() const { return _homeButtonDefinition; }

private:
    std::shared_ptr<const RWSButtonDefinition> _homeButtonDefinition;
};
