#pragma once

#include "alerts/KSAlertItem.h"

#include <string>

// Tells the user, on internal installations, that a process was ended for
// drawing while the screen was secure. Shown on the lock screen too; one at a time.
class KSInsecureDrawingAlertItem final : public KSAlertItem {
public:
    static constexpr const char* kTitle = "View Security Bug";
    static constexpr const char* kMessage = "Please file a bug with the crash log to the relevant component";

    const std::string& processName() const { return _processName; }
    void setProcessName(std::string name) { _processName = std::move(name); }

    bool shouldShowInLockScreen() const override { return true; }
    bool dismissOnLock() const override { return true; }
    bool ignoreIfAlreadyDisplaying() const override { return true; }
    // The process's name before the title, when it has one.
    std::string alertTitle() const override;
    std::string alertMessage() const override { return kMessage; }
    // The dismiss button, whose tap only dismisses.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    std::string _processName;
};
