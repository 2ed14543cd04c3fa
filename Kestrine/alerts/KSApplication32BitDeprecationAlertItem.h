#pragma once

#include "alerts/KSAlertItem.h"

#include "toolkit/TKAlertController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KSApplication;

// Tells the user that an application is built for the outdated 32-bit
// processor mode; the acknowledge button runs the raiser's handler.
class KSApplication32BitDeprecationAlertItem final : public KSAlertItem {
public:
    KSApplication32BitDeprecationAlertItem(const std::shared_ptr<KSApplication>& application,
                                           std::function<void()> dismissalHandler)
        : _associatedDisplay(application), _manualDismissalHandler(std::move(dismissalHandler)) {}

    std::shared_ptr<KSApplication> associatedDisplay() const { return _associatedDisplay.lock(); }
    void setAssociatedDisplay(const std::shared_ptr<KSApplication>& application) { _associatedDisplay = application; }
    const std::function<void()>& manualDismissalHandler() const { return _manualDismissalHandler; }
    void setManualDismissalHandler(std::function<void()> handler) { _manualDismissalHandler = std::move(handler); }

    bool dismissOnLock() const override { return true; }
    // The device model's variant of the title, with the application's name.
    std::string alertTitle() const override { return _title(); }
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

    std::string _title() const;
    std::vector<std::shared_ptr<TKAlertAction>> _actions();

private:
    std::weak_ptr<KSApplication> _associatedDisplay;
    std::function<void()> _manualDismissalHandler;
};
