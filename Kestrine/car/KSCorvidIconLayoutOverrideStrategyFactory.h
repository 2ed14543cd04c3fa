#pragma once

#include <memory>

class KSApplication;
class KSCorvidScreenController;
class KSIconLayoutOverrideStrategy;

// The launcher's layout while an application zooms in or out of the car
// screen.
class KSCorvidIconLayoutOverrideStrategyFactory final {
public:
    KSCorvidIconLayoutOverrideStrategyFactory() = delete;

    // For an application that does without the screen's frame on the car
    // display, the launcher's layout reaches under the status bar's area
    // while the current list stays where it is; nothing for any other.
    static std::shared_ptr<const KSIconLayoutOverrideStrategy>
    overrideStrategyForApplicationAnimation(const KSApplication* application,
                                            const KSCorvidScreenController& screenController);
};
