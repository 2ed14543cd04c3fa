#pragma once

#include "alerts/KSAlertItem.h"

#include <optional>
#include <string>

// An alert item with a title, an optional body and one dismiss button.
class KSDismissOnlyAlertItem : public KSAlertItem {
public:
    KSDismissOnlyAlertItem(std::string title, std::optional<std::string> body)
        : _title(std::move(title)), _body(std::move(body)) {}

    std::string alertTitle() const override { return _title; }
    std::string alertMessage() const override { return _body.value_or(std::string()); }
    void performUnlockAction() override { deactivate(); }
    // Title and body; when not locked, the dismiss button.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    std::string _title;
    std::optional<std::string> _body;
};
