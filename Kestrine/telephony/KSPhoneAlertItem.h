#pragma once

#include "alerts/KSAlertItem.h"

#include <functional>

#include <string>

// A plain telephony alert: a title, a body and one dismiss button.
class KSPhoneAlertItem : public KSAlertItem {
public:
    KSPhoneAlertItem(std::string title, std::string bodyText)
        : _title(std::move(title)), _bodyText(std::move(bodyText)) {}

    std::string alertTitle() const override { return _title; }
    std::string alertMessage() const override { return _bodyText; }
    // Title and body; when not locked, the dismiss button.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

protected:
    void _setTitleBodyText(std::string title, std::string bodyText) {
        _title = std::move(title);
        _bodyText = std::move(bodyText);
    }
    // Adds an action of the default style that runs `action` and dismisses the item.
    void _addActionTitled(const std::string& title, std::function<void()> action);

private:
    std::string _title;
    std::string _bodyText;
};
